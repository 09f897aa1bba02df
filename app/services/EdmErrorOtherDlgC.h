#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6940 ("EDM error"): the EDM's error number in its field, "(%d)".
class EdmErrorOtherDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorOtherDlgC(std::int32_t number);
    ~EdmErrorOtherDlgC() override;
};
