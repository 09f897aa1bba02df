#pragma once
#include <string>

// One instrument per root: an exclusive lock on a file that the process
// holds until it ends (the host frees it even after a crash).
namespace plat
{

// The locks of an instrument root (files in its top folder): the supervising
// starter holds the first, the instrument process the second.
inline constexpr const char* STARTER_LOCK_FILE = ".Orla_Starter.lock";
inline constexpr const char* INSTRUMENT_LOCK_FILE = ".Orla_Instrument.lock";

class InstanceLockC
{
public:
    enum ResultT
    {
        ACQUIRED,
        // Another process holds the lock.
        HELD_ELSEWHERE,
        // The lock file cannot be created or opened (a read-only folder, a
        // folder in its place, ...): nothing says another process runs.
        CANNOT_OPEN,
    };

    InstanceLockC() = default;
    ~InstanceLockC();
    InstanceLockC(const InstanceLockC&) = delete;
    InstanceLockC& operator=(const InstanceLockC&) = delete;

    // Creates the host file when missing and takes the lock without waiting.
    // For CANNOT_OPEN, reason (when given) receives the host's explanation.
    ResultT tryAcquire(const std::string& hostPath, std::string* reason = nullptr);
    // True only for ACQUIRED.
    bool acquire(const std::string& hostPath) { return tryAcquire(hostPath) == ACQUIRED; }
    void release();
    bool held() const { return m_fd >= 0; }
    // True when another process holds the lock of that file (taken and
    // given back at once to find out; a missing file is held by nobody).
    static bool heldElsewhere(const std::string& hostPath);

private:
    int m_fd = -1;
};

} // namespace plat
