#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6910 ("EDM"): the EDM's error number in its field, "(%d)".
class EdmErrorRemeasorRestartDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorRemeasorRestartDlgC(std::int32_t number);
    ~EdmErrorRemeasorRestartDlgC() override;
};
