#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The checks at the end of a cycle (31661): the 2C line and the vertical
// index line each passed (31707) or failed (31708), and the overall line,
// within tolerance (31710) or not (31709).
class SoaCheckTolMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31661;
    static constexpr TEXT_ID TEXT_PASSED = 31707;
    static constexpr TEXT_ID TEXT_FAILED = 31708;
    static constexpr TEXT_ID TEXT_NOT_ALL_PASSED = 31709;
    static constexpr TEXT_ID TEXT_ALL_PASSED = 31710;

    SoaCheckTolMsgBoxC(std::int16_t collimationFailed, std::int16_t indexFailed, std::int16_t allPassed);
    ~SoaCheckTolMsgBoxC() override;
};
