/*
 * Answers the temperature query with a copy of four stored words, which tests set through
 * setReading. Readings and the query count share the base class's lock.
 */
#include "platform/TemperatureDriverC.h"

#include <cstring>

namespace plat
{

TemperatureDriverC& TemperatureDriverC::instance()
{
    // Never deleted, so handles closed late in the process's exit still find it.
    static TemperatureDriverC* s_driver = new TemperatureDriverC;
    return *s_driver;
}

void TemperatureDriverC::setReading(bool valid1, int value1, bool valid2, int value2)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_words[0] = valid1 ? 1 : 0;
    m_words[1] = value1;
    m_words[2] = valid2 ? 1 : 0;
    m_words[3] = value2;
}

int TemperatureDriverC::queryCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_queries;
}

bool TemperatureDriverC::handle(uint32_t code, const void*, size_t, void* out, size_t outSize,
                                uint32_t& bytesReturned)
{
    // A larger buffer is accepted, but 16 bytes are written and reported. A refused request is not
    // counted.
    if (code != IOCTL_QUERY || out == nullptr || outSize < sizeof m_words)
        return false;
    ++m_queries;
    std::memcpy(out, m_words, sizeof m_words);
    bytesReturned = sizeof m_words;
    return true;
}

void TemperatureDriverC::resetState()
{
    // Takes the lock a second time when called from reset, which the recursive mutex allows.
    setReading(true, 20, true, 21);
    m_queries = 0;
}

} // namespace plat
