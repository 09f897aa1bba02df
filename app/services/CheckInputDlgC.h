#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11375: an entered value is not acceptable (a negative distance, or
// another input check of the calling program).
class CheckInputDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11375;

    CheckInputDlgC();
    ~CheckInputDlgC() override;
};
