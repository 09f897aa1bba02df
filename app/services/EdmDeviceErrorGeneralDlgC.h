#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6000 ("EDM error"): the result code in its field, "%d".
class EdmDeviceErrorGeneralDlgC : public TableMsgBoxC
{
public:
    explicit EdmDeviceErrorGeneralDlgC(std::int32_t code);
    ~EdmDeviceErrorGeneralDlgC() override;
};
