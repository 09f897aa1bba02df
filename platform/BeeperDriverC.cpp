/*
 * Keeps the tone patterns and the volume level that device requests carry, so that they can be
 * read back later. Requests reach handle, which copies their input into the members; beeps and
 * level hand out copies under the inherited recursive mutex.
 */
#include "platform/BeeperDriverC.h"

#include <cstring>

namespace plat
{

BeeperDriverC& BeeperDriverC::instance()
{
    static BeeperDriverC* s_driver = new BeeperDriverC;
    return *s_driver;
}

std::vector<BeeperDriverC::PatternT> BeeperDriverC::beeps() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_beeps;
}

void BeeperDriverC::clearBeeps()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_beeps.clear();
}

int BeeperDriverC::level() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_level;
}

bool BeeperDriverC::handle(uint32_t code, const void* in, size_t inSize, void*, size_t, uint32_t&)
{
    if (code == IOCTL_BEEP)
    {
        // Longer input passes and only its first 72 bytes count; shorter input is refused before
        // anything is stored.
        if (in == nullptr || inSize < PATTERN_WORDS * 4)
            return false;
        PatternT pattern{};
        std::memcpy(pattern.data(), in, PATTERN_WORDS * 4);
        m_beeps.push_back(pattern);
        return true;
    }
    if (code == IOCTL_SET_LEVEL)
    {
        if (in == nullptr || inSize < 4)
            return false;
        uint32_t level = 0;
        std::memcpy(&level, in, 4);
        m_level = int(level);
        return true;
    }
    return false;
}

void BeeperDriverC::resetState()
{
    m_beeps.clear();
    m_level = -1;
}

} // namespace plat
