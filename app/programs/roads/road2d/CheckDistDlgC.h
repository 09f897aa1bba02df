#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 16140: no distance was measured.
class CheckDistDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 16140;

    CheckDistDlgC();
    ~CheckDistDlgC() override;
};
