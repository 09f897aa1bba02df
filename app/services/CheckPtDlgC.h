#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11108: a point id is missing.
class CheckPtDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11108;

    CheckPtDlgC();
    ~CheckPtDlgC() override;
};
