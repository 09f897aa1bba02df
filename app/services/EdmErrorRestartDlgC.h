#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6840 ("EDM"): the EDM's error number in its field, "(%d)".
class EdmErrorRestartDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorRestartDlgC(std::int32_t number);
    ~EdmErrorRestartDlgC() override;
};
