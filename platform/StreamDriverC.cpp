/*
 * Puts the checks common to the simulated drivers in front of the device's own handle method. A
 * request runs completely under the driver's lock, so the test controls take effect between
 * requests and not within one.
 */
#include "platform/StreamDriverC.h"

namespace plat
{

bool StreamDriverC::ioControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                              uint32_t* bytesReturned)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint32_t returned = 0;
    // The order matters: a request to an absent or refusing device never reaches handle, so it
    // cannot change the device's state or counters.
    bool ok = m_present && !m_refusing && m_refusedCodes.count(code) == 0 &&
              handle(code, in, inSize, out, outSize, returned);
    // A count that handle set before it failed is not passed on.
    if (bytesReturned != nullptr)
        *bytesReturned = ok ? returned : 0;
    return ok;
}

void StreamDriverC::setPresent(bool present)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present = present;
}

bool StreamDriverC::isPresent() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_present;
}

void StreamDriverC::setRefusing(bool refusing)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_refusing = refusing;
}

void StreamDriverC::refuseCode(uint32_t code, bool refuse)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (refuse)
        m_refusedCodes.insert(code);
    else
        m_refusedCodes.erase(code);
}

int StreamDriverC::openCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_openCount;
}

void StreamDriverC::reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_present = true;
    m_refusing = false;
    m_refusedCodes.clear();
    m_openCount = 0;
    // Called with the lock held; the mutex is recursive, so an override may call methods that lock
    // again.
    resetState();
}

} // namespace plat
