#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6800 ("Measurement error"): the result code in its field, "%d".
class TmcErrorGeneralDlgC : public TableMsgBoxC
{
public:
    explicit TmcErrorGeneralDlgC(std::int32_t code);
    ~TmcErrorGeneralDlgC() override;
};
