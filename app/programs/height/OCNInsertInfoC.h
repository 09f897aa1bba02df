#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31575 of the offsets program, closing itself after 800 ms: a value the method needs is missing.
class OCNInsertInfoC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31575;

    OCNInsertInfoC();
    ~OCNInsertInfoC() override;
};
