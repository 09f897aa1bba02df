#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "devices/channels/ComChannelC.h"
#include "platform/StreamDeviceC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

struct ByteRingT;

// The channel of the Bluetooth master module on "COM8:". Its reader hands
// received text to the module manager's command ring while the module is in
// command mode; once a peripheral is connected, whole lines that do not
// begin with '+' go to the channel's remote command dispatcher instead.
// It keeps the radio power driver "BTM1:" open.
class BtMasterChannelC : public ComChannelC
{
public:
    static constexpr uint32_t BAUD = 115200;
    static constexpr uint32_t READ_CONSTANT_MS = 5;
    static constexpr size_t RECEIVE_BYTES = 3073;
    // Received text is handed on in a text of this size: more before a line
    // end is dropped, never written past it.
    static constexpr size_t TEXT_BYTES = 1024;

    static BtMasterChannelC* getInstance();
    ~BtMasterChannelC() override;

    // First call only: the port (115,200 baud, 8N1, 5 ms read constant) and
    // the handler's reply channel. True.
    bool init() override;
    // Once initialised and not started: opens the port and starts the
    // reader. The started flag.
    bool start() override;
    // Only while initialised and started; true.
    bool stop() override;

    bool isInitialised() const { return m_initialised; }
    bool isStarted() const { return m_started.load(); }
    plat::StreamDeviceC& controlDevice() { return m_control; }

    void setCommandRing(ByteRingT* ring) { m_ring.store(ring); }
    ByteRingT* commandRing() const { return m_ring.load(); }
    void setCommandMode(bool on) { m_commandMode.store(on); }
    bool isCommandMode() const { return m_commandMode.load(); }
    // Set whenever bytes went into the command ring.
    const plat::SyncEventC& receiveEvent() const { return m_receiveEvent; }

    // New line speed for the open port, kept for the next open; false while
    // the port is closed or refuses it.
    virtual bool setLineSpeed(uint32_t baud, uint8_t dataBits, uint8_t parity);
    // What the reader does with the text it received (whole lines and the
    // rest): see the class comment. Bytes it keeps for later stay in the
    // reader's buffer; returns how many of the given bytes were taken.
    size_t takeReceived(const char* bytes, size_t count);

    // A received or sent text for the trace: a PIN after "AT+PIN" or
    // "+PIN=" becomes "***".
    static void maskPin(const char* text, char* out, size_t size);
    // "%2d:%2d:%2d:%3d-" of the local time.
    static void timePrefix(char* out, size_t size);

protected:
    BtMasterChannelC();
    // The reader thread, once; true when it runs. (The receive event is
    // made with the channel.)
    virtual bool startReader();
    virtual void stopReader();

private:
    void readerThreadProc(plat::ThreadC& thread);
    void toRing(const char* text, size_t length);

    plat::StreamDeviceC m_control;
    bool m_initialised = false;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopFlag{false};
    std::atomic<bool> m_commandMode{true};
    std::atomic<ByteRingT*> m_ring{nullptr};
    plat::SyncEventC m_receiveEvent;
    plat::ThreadC m_reader{plat::ThreadC::SERVICE_STACK_BYTES};
    char m_received[RECEIVE_BYTES + 1] = {};
    size_t m_fill = 0;
};
