/*
 * Adds an owner id and a depth count to a recursive mutex, so that leave can refuse a thread that
 * does not hold it.
 */
#include "platform/CriticalSectionC.h"

namespace plat
{

void CriticalSectionC::enter()
{
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
    ++m_depth;
}

bool CriticalSectionC::tryEnter()
{
    if (!m_mutex.try_lock())
        return false;
    m_owner.store(std::this_thread::get_id());
    ++m_depth;
    return true;
}

bool CriticalSectionC::leave()
{
    if (!isOwnedByCurrentThread())
        return false;
    // Cleared before the unlock, as a later store could overwrite the next owner's id.
    if (--m_depth == 0)
        m_owner.store(std::thread::id());
    m_mutex.unlock();
    return true;
}

bool CriticalSectionC::isOwnedByCurrentThread() const
{
    return m_owner.load() == std::this_thread::get_id();
}

} // namespace plat
