#pragma once
#include <string>

// One instrument per root: an exclusive lock on a file that the process
// holds until it ends (the host frees it even after a crash).
namespace plat
{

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

private:
    int m_fd = -1;
};

} // namespace plat
