#pragma once
#include "devices/SystemMgr/SystemMgrIC.h"
#include "platform/MsgQueueC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

#include <atomic>
#include <cstdint>

// Brings the device-services library up and down: creates the folders of
// internal memory, initialises every manager in a fixed order, starts and
// halts their threads, and runs the system thread (volume notifications,
// battery query, power-off requests) and the 10 s system tick (pool backups,
// power-information stamp, automatic power-off, keyboard illumination).
//
// Managers of the sensor, channel and radio subsystems are reached through
// their interfaces; one that is not built in is skipped with a trace, one
// that is built in and fails a required step fails Init.
class SystemMgrC : public SystemMgrIC
{
public:
    static constexpr uint32_t TICK_MS = 10000;
    static constexpr uint32_t TICK_RESOLUTION_MS = 10;
    static constexpr int TICK_SECONDS = 10;
    static constexpr uint32_t THREAD_STOP_MS = 2000;
    static constexpr int DEVICE_MESSAGE_SLOTS = 28;
    static constexpr uint32_t DEVICE_MESSAGE_INTERVAL_MS = 60000;
    static constexpr int POWER_INFO_SECONDS = 1800;
    static constexpr int AUTO_OFF_SECONDS = 900;
    static constexpr const char* QUEUE_NAME = "SYSTEMMGR_MSG_QUEUE";
    static constexpr uint32_t QUEUE_MESSAGE_SIZE = 292;
    static constexpr const char* STOP_EVENT = "StopSystemMgrThreadEvent";
    static constexpr const char* BATTERY_EVENT = "BAT_QUERY_EVENT"; // raised by the battery driver's poll
    static constexpr const char* TEMPERATURE_EVENT = "TEMP_EVENT";

    // Device messages posted for volumes.
    static constexpr int MESSAGE_VOLUME_MOUNTED = 16;
    static constexpr int MESSAGE_VOLUME_REMOVED = 18;

    // Created on first call and installed as the system-manager provider.
    static SystemMgrC* getInstance();
    static SystemMgrC* existingInstance();

    bool Init() override;
    bool Start() override;
    bool Stop() override;
    bool Run() { return true; }
    bool Cleanup();
    // Frees the managers in order, and last the system manager itself.
    void destroyAll() override;

    // Queues a device message, at most once a minute for the same code 0..27.
    bool postDeviceMessage(int code) override;

    bool SysMgrStart();
    void SysMgrThreadProc(plat::ThreadC& self);
    static void tickCallback(uint32_t timerId, uint32_t msg, uintptr_t user, uintptr_t, uintptr_t);
    // One tick's work (what the timer runs every 10 s).
    void tick();
    // The tick's pool backup alone: changed statuses and values to their files.
    void backUpPools() override;

    bool isThreadRunning() const { return m_thread.isRunning(); }
    uint32_t tickTimer() const { return m_tickTimer.load(); }

private:
    SystemMgrC() = default;
    ~SystemMgrC() override;
    SystemMgrC(const SystemMgrC&) = delete;
    SystemMgrC& operator=(const SystemMgrC&) = delete;

    void postVolumeMessage(int code);
    void readVolumeNotification();
    void tickIllumination();
    void closeHandles();

    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::SyncEventC m_stopEvent;
    plat::SyncEventC m_batteryEvent;
    plat::SyncEventC m_temperatureEvent;
    // Set by the tick when automatic power-off is due: the power-off runs on
    // the system thread, never on the timer thread that every timer shares.
    plat::SyncEventC m_powerOffEvent;
    plat::MsgQueueC m_queue;
    uint32_t m_deviceRegistration = 0;
    std::atomic<uint32_t> m_tickTimer{0};
    std::atomic<uint32_t> m_lastPosted[DEVICE_MESSAGE_SLOTS] = {};

    // Tick counters in seconds; touched only by the tick.
    int m_powerInfoSeconds = 0;
    int m_autoOffSeconds = 0;
    int m_lightSeconds[2] = {0, 0};
};
