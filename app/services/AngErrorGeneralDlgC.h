#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6790 ("Angle error"): the result code in its field, "%d".
class AngErrorGeneralDlgC : public TableMsgBoxC
{
public:
    explicit AngErrorGeneralDlgC(std::int32_t code);
    ~AngErrorGeneralDlgC() override;
};
