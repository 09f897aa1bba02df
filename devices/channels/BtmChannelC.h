#pragma once
#include <atomic>

#include "devices/channels/ComChannelC.h"
#include "platform/StreamDeviceC.h"
#include "platform/SyncEventC.h"

// The channel of the radio module: its port is the module's serial port
// "COM5:", and it keeps the module's control device "BTM1:" open for the
// module managers, which derive from it and own its reader.
class BtmChannelC : public ComChannelC
{
public:
    static constexpr int EVENT_COUNT = 3;

    ~BtmChannelC() override;

    // First call only: listeners, the port and the handler's reply channel.
    bool init() override;
    // Once initialised and not started: opens the port; on success starts
    // the module's reader and makes the three events. The started flag.
    bool start() override;
    // Only while initialised and started; always true.
    bool stop() override;

    bool isInitialised() const { return m_initialised; }
    bool isStarted() const { return m_started.load(); }
    bool stopRequested() const { return m_stopFlag.load(); }
    // The control device "BTM1:" (open when the module is there).
    plat::StreamDeviceC& controlDevice() { return m_control; }
    const plat::SyncEventC& event(int index) const { return m_events[index]; }

protected:
    BtmChannelC();
    // The module manager's reader; none in the channel itself.
    virtual bool startModuleReader() { return true; }

private:
    plat::StreamDeviceC m_control;
    bool m_initialised = false;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopFlag{false};
    plat::SyncEventC m_events[EVENT_COUNT];
};
