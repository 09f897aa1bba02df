#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31323: the transmission runs; no buttons, it closes itself
// after 800 ms (answer 0), escape closes it earlier.
class RodRunMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31323;

    RodRunMsgBoxC();
    ~RodRunMsgBoxC() override;
};
