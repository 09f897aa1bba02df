/*
 * Keeps one slot of the ring unused, so that equal head and tail can only mean empty, and wraps
 * both indices from 11 to 0.
 */
#include "app/exchange/export/StateStackC.h"

void StateStackC::setState(std::int32_t state)
{
    if (m_head != m_tail)
        m_ring[m_head] = state;
}

bool StateStackC::pushState(std::int32_t state)
{
    const std::uint16_t next = static_cast<std::uint16_t>((m_tail + 1) % RING_SIZE);
    if (next == m_head)
        return false;
    m_ring[m_tail] = state;
    m_tail = next;
    return true;
}

void StateStackC::popState()
{
    if (m_head != m_tail)
        m_head = static_cast<std::uint16_t>((m_head + 1) % RING_SIZE);
}
