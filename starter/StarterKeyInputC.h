#pragma once
#include <cstdint>
#include <functional>

#include "starter/StarterKeyTableC.h"

// Key presses of the window turned into device events: keys go at key-up,
// the system key at key-down, and Enter held for 3 s becomes the power-off
// request in place of an Enter key. Time comes from the caller, so the hold
// is tested without waiting.
class StarterKeyInputC
{
public:
    static constexpr std::uint32_t ENTER_HOLD_MS = 3000;

    // (kind, a, b): kind 0 a key (code, second value), 7 the power-off request.
    using SinkT = std::function<void(int kind, double a, double b)>;

    explicit StarterKeyInputC(SinkT sink);

    void onKeyDown(int virtualKey, std::uint64_t nowMs);
    void onKeyUp(int virtualKey, std::uint64_t nowMs);
    // Fires the Enter timer once its time has come.
    void onTick(std::uint64_t nowMs);
    // Milliseconds until the Enter timer fires; -1 when it does not run.
    std::int64_t msToNextTick(std::uint64_t nowMs) const;

    const StarterKeyTableC& table() const { return m_table; }

private:
    SinkT m_sink;
    StarterKeyTableC m_table;
    bool m_enterHeld = false;
    bool m_enterTimer = false;
    std::uint64_t m_enterDue = 0;
};
