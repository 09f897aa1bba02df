#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11385: the two computed points were given the same point id.
class CheckPtNDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11385;

    CheckPtNDlgC();
    ~CheckPtNDlgC() override;
};
