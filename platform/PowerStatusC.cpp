/*
 * Simulates a battery status query that callers obtain by name through lookupQuery and then call
 * as a plain function pointer. Both static functions work on the single instance, whose mutex also
 * guards the setters, so settings may change between queries from another thread.
 */
#include "platform/PowerStatusC.h"

#include <cstring>

namespace plat
{

PowerStatusC& PowerStatusC::instance()
{
    static PowerStatusC* s_status = new PowerStatusC;
    return *s_status;
}

PowerStatusC::QueryT PowerStatusC::lookupQuery(const char* library, const char* name)
{
    PowerStatusC& self = instance();
    std::lock_guard<std::mutex> lock(self.m_mutex);
    if (!self.m_available || library == nullptr || name == nullptr)
        return nullptr;
    if (std::strcmp(library, "coredll.dll") != 0 || std::strcmp(name, "GetSystemPowerStatusEx2") != 0)
        return nullptr;
    return &PowerStatusC::query;
}

uint32_t PowerStatusC::query(void* record, uint32_t length, bool)
{
    PowerStatusC& self = instance();
    std::lock_guard<std::mutex> lock(self.m_mutex);
    // Counted before the checks, so failed queries are included.
    ++self.m_queries;
    // Bytes 0 to 2 are written without further checks, so a shorter record is refused.
    if (self.m_failing || record == nullptr || length < 3)
        return 0;
    uint32_t n = length < RECORD_SIZE ? length : RECORD_SIZE;
    uint8_t* r = static_cast<uint8_t*>(record);
    std::memset(r, 0, n);
    r[0] = 0;                                  // on battery
    // Unknown is tested first because 255 would also pass the comparison: 34 gives 0x01, 33 gives
    // 0x02.
    r[1] = self.m_percent == PERCENT_UNKNOWN ? 0xFF : (self.m_percent > 33 ? 0x01 : 0x02);
    r[2] = self.m_percent;
    return n;
}

void PowerStatusC::setAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_available = available;
}

void PowerStatusC::setPercent(uint8_t percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_percent = percent;
}

void PowerStatusC::setFailing(bool failing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failing = failing;
}

int PowerStatusC::queryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

void PowerStatusC::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_available = true;
    m_percent = 85;
    m_failing = false;
    m_queries = 0;
}

} // namespace plat
