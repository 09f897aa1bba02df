#pragma once
#include "platform/MsgQueueC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

#include <atomic>
#include <cstdint>

// The power monitor: a small thread that takes the platform's power
// notifications and records an orderly power transition in "SysInfo.sys",
// so that the next start can tell an abnormal shut-down. Started by the
// system manager; it keeps running for the life of the process.
class CheckPowerC
{
public:
    static constexpr const char* TERMINATE_EVENT = "SOFTWARE/PMTestPrograms/PMMON/Terminate";
    static constexpr const char* POWER_QUEUE = "PMMON/PowerNotifications";
    static constexpr const char* SECOND_QUEUE = "PMMON/Messages";
    static constexpr uint32_t POWER_QUEUE_MESSAGES = 3;
    static constexpr uint32_t POWER_QUEUE_MESSAGE_SIZE = 216;
    static constexpr uint32_t SECOND_QUEUE_MESSAGE_SIZE = 864;
    static constexpr uint32_t PASS_PAUSE_MS = 50;

    // Created on first use and never freed.
    static CheckPowerC* getInstance();

    // False when another monitor runs (its terminate event exists: it is
    // signalled) or a queue or the thread cannot be made. A monitor that
    // this object already runs is left running and answers true.
    bool Start();
    bool isRunning() const { return m_thread.isRunning(); }

    void MonThreadProc(plat::ThreadC& self);
    void ProcessPowerNotification(plat::MsgQueueC& queue);

    // Number of notifications taken (tests wait on it).
    uint32_t processedCount() const { return m_processed.load(); }

private:
    CheckPowerC() = default;
    // Undoes a start that failed half-way, so a later start may try again.
    void abandon();

    plat::MsgQueueC m_powerQueue;
    plat::MsgQueueC m_secondQueue;
    plat::SyncEventC m_terminate;
    uint32_t m_registration = 0;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<uint32_t> m_processed{0};
};
