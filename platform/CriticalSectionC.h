#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace plat
{

// A recursive lock: the owning thread may enter again and must leave as many
// times as it entered. A leave by a thread that does not own it is refused
// (it would otherwise free a lock another thread holds).
class CriticalSectionC
{
public:
    CriticalSectionC() = default;
    CriticalSectionC(const CriticalSectionC&) = delete;
    CriticalSectionC& operator=(const CriticalSectionC&) = delete;

    void enter();
    bool tryEnter();
    // False when the calling thread does not own the section.
    bool leave();
    bool isOwnedByCurrentThread() const;

private:
    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    uint32_t m_depth = 0; // touched only by the owner
};

// Holds a critical section for a scope.
class CriticalSectionLockC
{
public:
    explicit CriticalSectionLockC(CriticalSectionC& section) : m_section(section) { m_section.enter(); }
    ~CriticalSectionLockC() { m_section.leave(); }
    CriticalSectionLockC(const CriticalSectionLockC&) = delete;
    CriticalSectionLockC& operator=(const CriticalSectionLockC&) = delete;

private:
    CriticalSectionC& m_section;
};

} // namespace plat
