#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 6160 ("Service"): the result code in its field, "%d".
class ComServiceDlgC : public TableMsgBoxC
{
public:
    explicit ComServiceDlgC(std::int32_t code);
    ~ComServiceDlgC() override;
};
