#pragma once
#include <atomic>

#include "devices/channels/ComChannelC.h"
#include "platform/StreamDeviceC.h"
#include "platform/SyncEventC.h"

// The channel of the radio module: its port is the module's serial port
// "COM5:", and it keeps the module's control device "BTM1:" open for the
// module managers, which derive from it and own its reader.
struct ByteRingT;

class BtmChannelC : public ComChannelC
{
public:
    static constexpr int EVENT_COUNT = 3;
    static constexpr int EVENT_DATA_ARRIVED = 0;
    static constexpr int EVENT_SEND_START = 1;
    static constexpr int EVENT_SEND_COMPLETE = 2;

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
    // Sets one of the three events (nothing before the channel started).
    void signalEvent(int index);

    // The ring the reader fills; none while the module is closed (what
    // arrives then is dropped).
    void setReceiveRing(ByteRingT* ring) { m_ring.store(ring); }
    ByteRingT* receiveRing() const { return m_ring.load(); }
    // AT mode from opening; data mode after the module's serial profile
    // started.
    void enterAtMode() { m_dataMode.store(false); }
    void enterDataMode() { m_dataMode.store(true); }
    bool isDataMode() const { return m_dataMode.load(); }
    // The module asked for the data of a send ('>').
    void notifySendPrompt();
    // "SEND OK" (true) or "SEND FAIL" (false).
    void notifySendResult(bool ok);
    bool sendPromptSeen() const { return m_sendPrompt.load(); }
    bool lastSendOk() const { return m_sendOk.load(); }
    void setMtu(uint16_t mtu) { m_mtu.store(mtu); }
    uint16_t mtu() const { return m_mtu.load(); }

protected:
    BtmChannelC();
    // The module manager's reader; none in the channel itself.
    virtual bool startModuleReader() { return true; }
    virtual void stopModuleReader() {}

private:
    plat::StreamDeviceC m_control;
    bool m_initialised = false;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopFlag{false};
    plat::SyncEventC m_events[EVENT_COUNT];
    std::atomic<ByteRingT*> m_ring{nullptr};
    std::atomic<bool> m_dataMode{false};
    std::atomic<bool> m_sendPrompt{false};
    std::atomic<bool> m_sendOk{false};
    std::atomic<uint16_t> m_mtu{0};
};
