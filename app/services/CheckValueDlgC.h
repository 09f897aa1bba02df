#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 11378: a value of the calculation is missing.
class CheckValueDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11378;

    CheckValueDlgC();
    ~CheckValueDlgC() override;
};
