#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31576 of the offsets program, closing itself after 800 ms: nothing could be recorded.
class OCNErrInfoC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31576;

    OCNErrInfoC();
    ~OCNErrInfoC() override;
};
