/*
 * Looks host keys up in the key table and passes them to the sink as device events. Only Enter
 * keeps state between calls: a press sets a deadline, and onTick or the release, whichever first
 * finds it passed, sends the power-off request.
 */
#include "starter/StarterKeyInputC.h"

#include <utility>

StarterKeyInputC::StarterKeyInputC(SinkT sink) : m_sink(std::move(sink))
{
    m_table.build();
}

void StarterKeyInputC::onKeyDown(int virtualKey, std::uint64_t nowMs)
{
    if (virtualKey == StarterKeyTableC::VK_SYSTEM) {
        m_sink(0, StarterKeyTableC::SYSTEM_KEY, 1);
        return;
    }
    if (virtualKey == StarterKeyTableC::VK_RETURN) {
        m_enterHeld = false;
        m_enterTimer = true;
        // A repeated key-down starts the hold again: presses at 1000 and 2000 make it due at 5000.
        m_enterDue = nowMs + ENTER_HOLD_MS;
    }
}

void StarterKeyInputC::onKeyUp(int virtualKey, std::uint64_t nowMs)
{
    if (virtualKey == StarterKeyTableC::VK_RETURN) {
        // A release that comes after the hold time, before the timer was
        // served, still counts as the hold.
        onTick(nowMs);
        m_enterTimer = false;
        if (m_enterHeld) {
            m_enterHeld = false;
            return;
        }
    }
    // VK_SYSTEM has no table entry, so its release sends nothing more.
    DEVICE_KEY_CODE code = m_table.lookup(virtualKey);
    if (code != StarterKeyTableC::NO_KEY)
        m_sink(0, code, 0);
}

void StarterKeyInputC::onTick(std::uint64_t nowMs)
{
    if (!m_enterTimer || nowMs < m_enterDue)
        return;
    m_enterHeld = true;
    m_enterTimer = false;
    m_sink(7, 0, 0);
}

std::int64_t StarterKeyInputC::msToNextTick(std::uint64_t nowMs) const
{
    if (!m_enterTimer)
        return -1;
    // Comparing first keeps the unsigned difference from wrapping once the deadline has passed.
    return nowMs >= m_enterDue ? 0 : static_cast<std::int64_t>(m_enterDue - nowMs);
}
