#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ThreadC.h"
#include "sim/SimSceneC.h"

namespace plat
{
class PseudoTerminalC;
}
class SimMainBoardC;

// The simulated EDM on the master side of the "COM3:" pseudo-terminal. It
// measures along the line of sight of the simulated telescope (the main
// board's pose): in prism mode the nearest prism target within the beam,
// reflectorless the nearest surface or target the beam meets. A reading
// carries the target's prism constant and the scene's atmosphere as a real
// EDM's does, so the instrument's corrections give the true distance back
// when its settings match the scene.
//
// One reply line per command; tracking and the signal-level readout stream
// a line every STREAM_MS until the next command arrives.
class SimEdmC
{
public:
    static constexpr char VERSION_LINE[] = "#MAFV,SIMEDM_FWV0123,BOOT0100,HW0002";
    // The firmware update: after this command the EDM takes a YMODEM-1K
    // transfer instead of command lines, answering ACK_BYTE to each good
    // block and NAK_BYTE to a bad one, and keeps the image it got as
    // firmwarePath(). An image that begins "SIMEDM_FWVnnnn" gives the
    // version the EDM reports, also at the next start.
    static constexpr char UPDATE_COMMAND[] = "EDM,EDMUPD01,SET,UPDT:0";
    static constexpr char FIRMWARE_PREFIX[] = "SIMEDM_FWV";
    static constexpr unsigned char ACK_BYTE = 0x06;
    static constexpr unsigned char NAK_BYTE = 0x15;
    static constexpr char ACK_LINE[] = "EOK";
    // The EDM's own error numbers ("%E" and four digits); a measurement
    // fails with the numbers the instrument has boxes for: no return signal
    // (nothing hit) with "signal too weak", a target beyond the mode's range
    // with "range exceeded".
    static constexpr int ERROR_UNKNOWN_COMMAND = 1;
    static constexpr int ERROR_NO_SIGNAL = 424;
    static constexpr int ERROR_OUT_OF_RANGE = 405;
    static constexpr double BEAM_RADIUS = 0.025;
    static constexpr double PRISM_RANGE = 3000.0;
    static constexpr double REFLECTORLESS_RANGE = 1000.0;
    // The absolute constant of the standard prism, which the EDM is
    // calibrated to: a reading carries a prism's constant relative to it
    // (a reflectorless reading none).
    static constexpr double STANDARD_CONSTANT = 0.0344;
    static constexpr int STREAM_MS = 400;
    static constexpr size_t LINE_LIMIT = 1024;

    SimEdmC(plat::PseudoTerminalC& port, const SimSceneC& scene, const SimMainBoardC& board);
    ~SimEdmC();
    SimEdmC(const SimEdmC&) = delete;
    SimEdmC& operator=(const SimEdmC&) = delete;

    void start();
    // Ends the serving thread's waits at once; stop then only joins it.
    void requestStop();
    void stop();

    // What the beam meets now: the true slope distance from the instrument
    // and the constant the reading carries (relative to the standard prism);
    // false when nothing is hit within range (error: ERROR_NO_SIGNAL or
    // ERROR_OUT_OF_RANGE).
    bool measure(bool prism, double& distance, double& constant, int& error) const;
    // The atmospheric correction of the scene's air (ppm).
    static double atmosphericPpm(double pressure, double temperature, double humidity);
    // The reply line (without CR LF) a measurement gives now.
    std::string distanceLine(bool prism) const;
    std::string signalLine() const;
    // The reply to a command that is not a continuous one ("" none).
    std::string answer(const std::string& command);

    // "<root>/sim/edm-firmware.bin".
    static std::string firmwarePath();
    // The version line the EDM reports now.
    std::string versionLine() const;
    // True while a firmware transfer runs (from the update command to the
    // closing block).
    bool isUpdating() const { return m_updating.load(); }
    // Nothing waits on the EDM: no byte unread on its line and none being
    // answered. A test's manual clock may move then without running a
    // time-out the EDM would have answered in time.
    bool isIdle() const;

    // What it was told, for tests.
    std::vector<std::string> received() const;
    void clearReceived();
    uint32_t speed() const { return m_speed.load(); }
    uint64_t linesSent() const { return m_linesSent.load(); }

private:
    enum StreamT
    {
        STREAM_NONE,
        STREAM_DISTANCE,
        STREAM_SIGNAL,
    };

    void serve();
    // The transfer's bytes; back to command lines after the closing block.
    void receiveUpdate(std::string& pending);
    void finishUpdate();
    void sendByte(unsigned char byte);
    void send(const std::string& line);
    bool waitFor(std::chrono::steady_clock::time_point until);

    plat::PseudoTerminalC& m_port;
    SimSceneC m_scene;
    const SimMainBoardC& m_board;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<std::string> m_received;
    std::atomic<uint32_t> m_speed{115200};
    std::atomic<uint64_t> m_linesSent{0};
    // Serving thread only.
    StreamT m_stream = STREAM_NONE;
    bool m_streamPrism = true;
    std::atomic<bool> m_prismSignal{true};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_updating{false};
    std::string m_firmwareVersion; // "SIMEDM_FWVnnnn"; under m_lock
    // The transfer (serving thread only): the header's length once read,
    // the next block's number, the image so far, refusals made.
    long m_updateLength = -1;
    unsigned m_updateNext = 0;
    bool m_updateEnded = false;
    std::string m_updateImage;
    int m_updateRefused = 0;
};
