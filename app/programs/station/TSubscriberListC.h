#pragma once
#include <cstdint>

class SubscriberIC;

// A fixed list of at most N subscribers, in the order they came.
template <std::int32_t N>
class TSubscriberListC
{
public:
    TSubscriberListC() = default;
    virtual ~TSubscriberListC() = default;
    virtual bool isValid() const { return m_count >= 0 && m_count <= N; }

    // No subscriber: true and nothing added. Refused when full or already listed.
    bool add(SubscriberIC* subscriber)
    {
        if (subscriber == nullptr)
            return true;
        if (m_count >= N || contains(subscriber))
            return false;
        m_entries[m_count++] = subscriber;
        return true;
    }
    // False when the subscriber is not listed.
    bool remove(SubscriberIC* subscriber)
    {
        for (std::int32_t i = 0; i < m_count; ++i)
        {
            if (m_entries[i] != subscriber)
                continue;
            for (std::int32_t j = i; j + 1 < m_count; ++j)
                m_entries[j] = m_entries[j + 1];
            m_entries[--m_count] = nullptr;
            return true;
        }
        return false;
    }
    bool contains(const SubscriberIC* subscriber) const
    {
        for (std::int32_t i = 0; i < m_count; ++i)
        {
            if (m_entries[i] == subscriber)
                return true;
        }
        return false;
    }
    std::int32_t count() const { return m_count; }
    SubscriberIC* at(std::int32_t index) const { return index >= 0 && index < m_count ? m_entries[index] : nullptr; }

private:
    SubscriberIC* m_entries[N] = {};
    std::int32_t m_count = 0;
};
