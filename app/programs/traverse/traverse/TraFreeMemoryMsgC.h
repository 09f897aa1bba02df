#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Box 17370: little job memory is left; shows the free percentage ("%d").
// 1 goes on, 0 or ESC does not start the traverse.
class TraFreeMemoryMsgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17370;
    explicit TraFreeMemoryMsgC(std::int32_t percentFree);
    ~TraFreeMemoryMsgC() override;
};
