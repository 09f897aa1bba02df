#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6860: the EDM cannot measure the return signal; the EDM's
// number (424, 425, 426) picks the text that says why.
class EdmErrorSignalDlgC : public TableMsgBoxC
{
public:
    explicit EdmErrorSignalDlgC(std::int32_t number);
    ~EdmErrorSignalDlgC() override;
};
