#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6850 ("EDM"): the EDM's error number in its field, "(%d)".
class EdmErrorRemeasDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorRemeasDlgC(std::int32_t number);
    ~EdmErrorRemeasDlgC() override;
};
