#pragma once
#include <string>

// One instrument per root: an exclusive lock on a file that the process
// holds until it ends (the host frees it even after a crash).
namespace plat
{

class InstanceLockC
{
public:
    InstanceLockC() = default;
    ~InstanceLockC();
    InstanceLockC(const InstanceLockC&) = delete;
    InstanceLockC& operator=(const InstanceLockC&) = delete;

    // Creates the host file when missing and takes the lock without waiting;
    // false when another process holds it or the file cannot be opened.
    bool acquire(const std::string& hostPath);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace plat
