#pragma once
#include "app/services/TableMsgBoxC.h"

// Box 31578 of the offsets program, closing itself after 800 ms: the telescope is not on the cylinder's bisector.
class OCNNotPosC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31578;

    OCNNotPosC();
    ~OCNNotPosC() override;
};
