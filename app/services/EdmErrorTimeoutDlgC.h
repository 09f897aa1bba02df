#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6880 ("EDM timeout"): the EDM's error number in its field, "(%d)".
class EdmErrorTimeoutDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorTimeoutDlgC(std::int32_t number);
    ~EdmErrorTimeoutDlgC() override;
};
