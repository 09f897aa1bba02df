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
    // The cable's "%R1Q," listener: the peers' requests are answered as there.
    void addListeners() override;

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

    // Radio fields of the data path.
    static constexpr int RADIO_NONE = 0;
    static constexpr int RADIO_WIFI = 1;
    static constexpr int RADIO_BLE = 2;
    bool isAtMode() const { return !isDataMode(); }
    // Set while AT text is written: the port then writes it unchanged.
    void setRawWrite(bool raw) { m_rawWrite.store(raw); }
    bool isRawWrite() const { return m_rawWrite.load(); }
    int getMtu() const { return int(mtu()); }
    // 0 none, 1 WiFi (replies go out with "AT+CIPSEND"), 2 BLE (indications).
    int getRadioMode() const { return m_radioMode.load(); }
    void setRadioMode(int mode) { m_radioMode.store(mode); }
    // The TCP link replies go to.
    void setReplyLink(uint8_t link) { m_replyLink.store(link); }
    uint8_t replyLink() const { return m_replyLink.load(); }
    // The length the last send command announced (low 8 bits).
    void setPendingLength(uint8_t length) { m_pendingLength.store(length); }
    uint8_t pendingLength() const { return m_pendingLength.load(); }
    // The send-start flag and event: clears both; waits up to ms on the
    // current clock for the event and answers the flag.
    void resetSendStart();
    bool waitSendStart(uint32_t ms);
    void clearSendStart() { m_sendPrompt.store(false); }
    // The same for the send-complete result ("SEND OK" 1, "SEND FAIL" 0);
    // false also when nothing came within ms.
    void resetSendComplete();
    bool waitSendComplete(uint32_t ms);
    // The port's write through the module (radio mode 1 or 2): true when the
    // block reached the module. None in the channel itself.
    virtual bool sendThroughModule(int mode, const void* data, unsigned long length, unsigned long& written)
    {
        (void)mode;
        (void)data;
        (void)length;
        written = 0;
        return false;
    }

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
    std::atomic<bool> m_rawWrite{false};
    std::atomic<int> m_radioMode{RADIO_NONE};
    std::atomic<uint8_t> m_replyLink{0};
    std::atomic<uint8_t> m_pendingLength{0};
    std::atomic<bool> m_sendCompleted{false};
};
