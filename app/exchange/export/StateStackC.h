#pragma once
#include <cstdint>

// The pending states of a step-wise exporter: a ring of twelve, read at the
// head, added at the tail. An exporter handles the head state on each step
// and queues what a record needs; at most eleven wait at once.
class StateStackC
{
public:
    static constexpr int RING_SIZE = 12;
    // What getState answers for an empty ring; never stored.
    static constexpr std::int32_t STATE_EMPTY = 11;

    StateStackC() = default;
    virtual ~StateStackC() = default;

    std::int32_t getState() const { return m_head == m_tail ? STATE_EMPTY : m_ring[m_head]; }
    // Inline, as getState: an export steps through several states a record.
    // Replaces the head state; nothing on an empty ring.
    void setState(std::int32_t state)
    {
        if (m_head != m_tail)
            m_ring[m_head] = state;
    }
    // A twelfth pending state would make the ring look empty: refused.
    bool pushState(std::int32_t state)
    {
        const std::uint16_t next = static_cast<std::uint16_t>((m_tail + 1) % RING_SIZE);
        if (next == m_head)
            return false;
        m_ring[m_tail] = state;
        m_tail = next;
        return true;
    }
    void popState()
    {
        if (m_head != m_tail)
            m_head = static_cast<std::uint16_t>((m_head + 1) % RING_SIZE);
    }
    void clear() { m_head = m_tail = 0; }
    bool isEmpty() const { return m_head == m_tail; }
    std::int32_t getCurrentState() const { return m_current; }

protected:
    std::int32_t m_current = STATE_EMPTY;

private:
    std::int32_t m_ring[RING_SIZE] = {};
    std::uint16_t m_head = 0;
    std::uint16_t m_tail = 0;
};
