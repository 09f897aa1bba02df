#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 12535: the chainage is not valid.
class InvalidChainageDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 12535;

    InvalidChainageDlgC();
    ~InvalidChainageDlgC() override;
};
