#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "devices/remote/FieldListC.h"
#include "devices/sensors/SMMCtrlIC.h"
#include "devices/sensors/SmmCommandT.h"
#include "platform/CriticalSectionC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

class ComPortC;

// The main-board controller: owns "COM2:" and the one thread that talks to
// the board. The thread asks for angles and tilts ("AT:0") again and again
// and hands each line to the measurement manager; commands of other threads
// are queued and sent one at a time between two angle queries.
//
// "ready" admits one caller's command at a time, "done" wakes that caller;
// the lock guards the caller queue and the counter. The reader's own queue
// and the receive buffer belong to the reader thread alone.
class SMMCtrlC : public SMMCtrlIC
{
public:
    static constexpr size_t PREFIX_SIZE = 257;
    // Results of splitLine besides the splitter's.
    static constexpr short SPLIT_NO_COLON = 2;
    static constexpr short SPLIT_NO_LINE_END = 3;

    static constexpr size_t BUFFER_CAPACITY = 8192;
    // The port's read time (a real wait of the port's, ms). For test runs
    // ORLA_MAIN_BOARD_READ_MS (READ_MIN_MS to READ_MS) shortens it.
    static constexpr uint32_t READ_MS = 20;
    static constexpr uint32_t READ_MIN_MS = 2;
    static constexpr const char* READ_MS_ENV = "ORLA_MAIN_BOARD_READ_MS";
    static constexpr int START_ATTEMPTS = 5;
    static constexpr int START_READS = 300;
    static constexpr int CALLER_READS = 200;
    static constexpr int STREAM_READS = 30;
    static constexpr uint32_t STOP_WAIT_MS = 2000;
    // A board without a line for this many reads (about 3 s, five angle
    // queries) is silent: the measurement manager's waits then end at once
    // (TMCMgrC::setBoardSilent).
    static constexpr int SILENT_AFTER_READS = 150;
    static constexpr uint32_t RESULT_DONE = 0;
    static constexpr uint32_t RESULT_TIMEOUT = 258;
    // Results of a command reply.
    static constexpr long RC_REPLY_NO_COLON = 1002;
    static constexpr long RC_REPLY_TOO_SHORT = 1003;
    static constexpr long RC_PAYLOAD_CHECKSUM = 29955;
    // The device message of a start-up command the board did not acknowledge.
    static constexpr int MESSAGE_NOT_ACKNOWLEDGED = 5;
    static constexpr unsigned short STATUS_BOARD_TEMPERATURE = 91;

    // Created on first call and installed as the main-board provider.
    static SMMCtrlC* getInstance();
    static SMMCtrlC* existingInstance();
    static void destroyInstance();

    // Opens the port; true when it opened.
    bool init() override;
    // Starts the reader (opening the port again after a stop). Without a
    // port there is no board to talk to: no reader runs and queued commands
    // answer 258 at once.
    bool startReader() override;
    // Stops the reader (2 s), forgets the commands it did not send and
    // closes the port.
    bool stop() override;
    void destroy() override;

    // sendQueued of the text as a stream command.
    short queueCommand(const char* text, unsigned long waitMs) override;
    // 0 when the reader sent the command and handled its reply, 258 when the
    // wait ran out, when the board gave no line within the reader's reads,
    // on the reader thread itself (the command goes out on its next pass),
    // and when no reader runs.
    uint32_t sendQueued(SmmCommandT command, unsigned long waitMs);
    // Nothing to start: the reader polls anyway.
    bool startStream() { return true; }

    // A stream line is a four-character prefix ending in ":" ("$AT:"), then
    // fields separated by ",", then CR LF. Copies the prefix into the prefix
    // buffer (PREFIX_SIZE bytes), copies the fields into the work buffer and
    // lists them there. 2 when the fourth character is not ":", 3 when the
    // line does not end in CR LF or its fields do not fit the work buffer,
    // otherwise the result of splitFields (0 on success).
    static short splitLine(const char* line, char* prefix, char* work, size_t workSize, FieldListC& fields);
    // "L,C,DATA" CR LF: 0 when L is the length of DATA and C the exclusive-or
    // of its bytes, 29955 for a wrong checksum, 1002 for anything else.
    static long checkFramedPayload(const char* text);

    // The handling of one reply line (reader thread; public for tests).
    void dispatchLine(const char* line, const SmmCommandT& command);
    void onStreamLine(const char* line);
    // The result code; the reply goes to the command's channel only while no
    // newer command was queued.
    long onCommandReply(const char* line, const SmmCommandT& command);

    bool isReaderRunning() const { return m_reader.isRunning(); }
    bool isPortOpen() const;
    int32_t commandCounter();
    // For tests: the port to use instead of "COM2:" (before init).
    void setPort(std::unique_ptr<ComPortC> port);

private:
    SMMCtrlC();
    ~SMMCtrlC() override;
    SMMCtrlC(const SMMCtrlC&) = delete;
    SMMCtrlC& operator=(const SMMCtrlC&) = delete;

    void readerThreadProc();
    bool sendCommand(const char* text);
    bool exchange(const SmmCommandT& command, int reads);
    // One read after what is buffered; true once the buffer holds CR LF.
    bool readMore();
    void clearBuffer();
    bool onReaderThread() const;
    // After each read: whether it completed a line; tells the measurement
    // manager when the board falls silent and when it answers again.
    void noteSilence(bool line);

    std::atomic<bool> m_stop{false};
    std::unique_ptr<ComPortC> m_port;
    std::atomic<uint32_t> m_readerId{0};
    std::deque<SmmCommandT> m_callerQueue;
    std::deque<SmmCommandT> m_ownQueue;
    plat::CriticalSectionC m_lock;
    char m_buffer[BUFFER_CAPACITY + 1] = {};
    size_t m_length = 0;
    // Reader thread only: reads since the last line, whether silence was told.
    int m_readsWithoutLine = 0;
    bool m_silent = false;
    plat::SyncEventC m_ready{false, false};
    plat::SyncEventC m_done{false, false};
    // Set while no reader runs: callers waiting for the reader give up.
    plat::SyncEventC m_readerGone{true, true};
    int32_t m_counter = 0;
    // Whether the last caller's command got a line from the board.
    bool m_callerAnswered = false;
    // Last: destroyed first, so a reader still running ends before the
    // members it uses go.
    plat::ThreadC m_reader{plat::ThreadC::SERVICE_STACK_BYTES};
};
