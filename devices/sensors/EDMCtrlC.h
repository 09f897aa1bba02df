#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "devices/TMCMgr/TmcRecords.h"
#include "devices/sensors/EDMCtrlIC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

class ComPortC;
class TMCMgrC;

// The EDM controller: owns "COM3:" and the EDM thread, which works off the
// measurement manager's request queue, turns each request into EDM commands,
// cuts the EDM's reply lines out of what arrives and hands each to the reply
// handler of the request's slot. Tracking and the signal-level readout keep
// the thread until a newer request is queued.
//
// The port belongs to the EDM thread while it runs; the firmware loader
// stops the thread before it borrows the port (writeRaw, waitForAck).
class EDMCtrlC : public EDMCtrlIC
{
public:
    static constexpr size_t BUFFER_CAPACITY = 1024;
    static constexpr uint32_t STOP_WAIT_MS = 2000;
    static constexpr uint32_t IDLE_POLL_MS = 60;
    static constexpr int32_t STARTUP_TIMEOUT_MS = 3000;
    // The EDM is silent (TMCMgrC::setBoardSilent) after this many reads
    // without a line (about 3 s of 40 ms reads), or a request of at least
    // SILENT_AFTER_MS that got no line in its whole wait (a single read does
    // not count); its next line ends it.
    static constexpr int SILENT_AFTER_READS = 75;
    static constexpr int32_t SILENT_AFTER_MS = 3000;
    static constexpr uint32_t TRACK_FIRST_LINE_MS = 4000;
    static constexpr int32_t TRACK_TIMEOUT_MS = 80000;
    static constexpr uint32_t TRACK_BEEP_MS = 499;
    static constexpr uint32_t ABORT_LINE_MS = 1000;
    static constexpr uint32_t PRISM_SETTLE_MS = 500;
    static constexpr uint32_t DIMM_SETTLE_MS = 1200;
    static constexpr double MIN_DISTANCE = 0.3;
    static constexpr unsigned short ERROR_TOO_SHORT = 600;
    static constexpr int MESSAGE_OVERFLOW = 9;

    // Results of request and readReply.
    static constexpr int RESULT_REPLY = 0;
    static constexpr int RESULT_ABANDONED = 1;
    static constexpr int RESULT_TIMEOUT = 2;
    static constexpr int RESULT_NO_LINE = 3;

    // Created on first call and installed as the EDM provider.
    static EDMCtrlC* getInstance();
    static EDMCtrlC* existingInstance();
    static void destroyInstance();

    // EDMCtrlIC.
    bool isBusy() override { return m_loaderHolds.load(); }
    bool isVersionKnown() override { return m_versionKnown.load(); }
    // Opens the port; true when it opened.
    bool init() override;
    // Creates the EDM thread once; true when it runs. Without a port there is
    // no EDM to talk to and no thread is started (true: the system goes on).
    bool startThread() override;
    // Ends the thread (2 s); the port stays open for the loader.
    bool stop() override;
    void destroy() override;

    // For the EDM firmware loader, with the thread stopped.
    bool writeRaw(const void* bytes, unsigned long length, unsigned long& count);
    // Reads until a byte 6 (ACK) arrives (true) or the time has run out.
    bool waitForAck(uint32_t ms);

    // One request's exchange: 0 reply passed on, 1 abandoned for a newer
    // request, 2 time-out. Runs on the EDM thread (public for tests).
    int request(const char* command, size_t length, const TmcRequestT& request);
    // One read step: 0 a reply was handled, 1 a newer request waits, 3 no
    // complete line yet. With yieldToNewer false it reads even while a newer
    // request waits.
    int readReply(const TmcRequestT& request, bool yieldToNewer = true);
    void dispatchReply(const char* reply, const TmcRequestT& request);
    void onMeasureReply(const char* reply, const TmcRequestT& request);
    void onTextReply(const char* reply, const TmcRequestT& request);
    static bool isContinuousCommand(const char* command);

    // Line settings of the port (the EDM's speed change); false while closed.
    bool applyPortSettings(uint32_t baud, uint8_t dataBits, uint8_t parity);

    bool isThreadRunning() const { return m_thread.isRunning(); }
    bool isPortOpen() const;
    bool continuousFlag() const { return m_continuous.load(); }
    // For tests: the port to use instead of "COM3:" (before init).
    void setPort(std::unique_ptr<ComPortC> port);

private:
    EDMCtrlC();
    ~EDMCtrlC() override;
    EDMCtrlC(const EDMCtrlC&) = delete;
    EDMCtrlC& operator=(const EDMCtrlC&) = delete;

    void pollThreadProc();
    void runRequest(TmcRequestT& request);
    void measureByMode(TmcRequestT& request);
    void track(const char* command, TmcRequestT& request);
    void signalLevel(const char* command, TmcRequestT& request);
    bool waitForLine(uint32_t ms);
    // After each read: whether a line came; tells the manager of a change.
    void noteSilence(bool line);
    bool write(const char* text);
    void clearBuffer();
    void purge();
    // Sleeps on the clock; false when the thread is told to stop.
    bool pause(uint32_t ms);
    void beep();

    std::unique_ptr<ComPortC> m_port;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_versionKnown{false};
    std::atomic<bool> m_loaderHolds{false};
    // A continuous command was written and not yet ended.
    std::atomic<bool> m_continuous{false};
    // EDM thread only: reads since the last line, whether silence was told.
    int m_readsWithoutLine = 0;
    bool m_silent = false;
    plat::SyncEventC m_wake{true, false};
    // EDM thread only.
    char m_buffer[BUFFER_CAPACITY + 1] = {};
    size_t m_length = 0;
    uint32_t m_lastBeep = 0;
    // Last: destroyed first, so a thread still running ends before the
    // members it uses go.
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
};
