#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace plat
{

// The simulated battery behind the extended power-status query. The record
// is the platform's 56-byte power-status record; this machine fills the AC
// line status (byte 0), the battery flag (byte 1) and the battery life
// percentage (byte 2, 255 = unknown) and zeroes the rest.
class PowerStatusC
{
public:
    static constexpr uint32_t RECORD_SIZE = 56;
    static constexpr uint8_t PERCENT_UNKNOWN = 255;

    // The query's signature: fills up to length bytes of the record and
    // answers the bytes filled, 0 on failure.
    using QueryT = uint32_t (*)(void* record, uint32_t length, bool update);

    static PowerStatusC& instance();

    // The query looked up by name in the core library, or null when the
    // library has no such export (as configured with setAvailable).
    static QueryT lookupQuery(const char* library, const char* name);

    // Test controls. Initially available, 85 percent, answering.
    void setAvailable(bool available);
    void setPercent(uint8_t percent);
    void setFailing(bool failing);
    int queryCount() const;
    void reset();

private:
    static uint32_t query(void* record, uint32_t length, bool update);

    mutable std::mutex m_mutex;
    bool m_available = true;
    uint8_t m_percent = 85;
    bool m_failing = false;
    int m_queries = 0;
};

} // namespace plat
