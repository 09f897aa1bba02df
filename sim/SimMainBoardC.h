#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/ThreadC.h"
#include "sim/SimSceneC.h"

namespace plat
{
class PseudoTerminalC;
}

// The simulated main board on the master side of the "COM2:"
// pseudo-terminal. One reply line per command and nothing unsolicited:
// "@OK" to PM, TS, MD, LP, RF and UP, "$FV:" with the firmware version,
// "$T1:" with the scene's temperature, "$AT:" with the raw circle readings
// and tilts of the telescope's pose (at most the scene's rate a second), a
// parameter store of five tables (S1 to S5 "key,value" store, G1 to G5
// "key" answer "$Gn:" and the value, "0" when never set), a data block
// (SF "name,length" announces it, SD "check,data" brings it: the check is
// the exclusive-or of the data's bytes as a signed byte, written as an
// unsigned 32-bit number in ten digits), framed payloads of the kept block
// ("$GF:" its data, "$RD:" its name, each "length,check,text"), "@E" and a
// number for anything else.
//
// The readings are what a real board reads: the pose with the scene's
// instrument errors applied and the axis tilt resolved along the alidade,
// such that the instrument's angle computation, given the matching
// calibration values, gives the pose back.
class SimMainBoardC
{
public:
    static constexpr char FIRMWARE[] = "SMM_1.0.2.7";
    // What a reading is rounded to (rad); the lines print that many decimals.
    static constexpr double ENCODER_RESOLUTION = 1e-7;
    static constexpr int ERROR_UNKNOWN_COMMAND = 1;
    static constexpr int ERROR_BAD_ARGUMENT = 2;
    static constexpr int ERROR_NO_BLOCK = 3;
    static constexpr int ERROR_BLOCK_LENGTH = 4;
    static constexpr int ERROR_BLOCK_CHECK = 5;
    static constexpr int PARAMETER_TABLES = 5;
    // A data block line ("SD:") is long; the instrument's request lines end near 3 KiB.
    static constexpr size_t LINE_LIMIT = 4096;

    SimMainBoardC(plat::PseudoTerminalC& port, const SimSceneC& scene);
    ~SimMainBoardC();
    SimMainBoardC(const SimMainBoardC&) = delete;
    SimMainBoardC& operator=(const SimMainBoardC&) = delete;

    void start();
    // Ends the serving thread's waits at once; stop then only joins it, so
    // several boards are told first and joined after.
    void requestStop();
    void stop();

    // The telescope. Angles are circle readings in radians, V a zenith
    // angle (above pi: face II).
    void aim(double hz, double v);
    // At a target of the scene in face I or II; false for an unknown id.
    bool aimAtTarget(const std::string& id, bool faceTwo);
    // Carries the instrument to a set-up of the scene, as a surveyor moves
    // it to the next station: the telescope keeps its pose on the circle,
    // whose zero is now the set-up's orientation. False for an unknown id.
    bool moveToSetup(const std::string& id);
    // Where the instrument stands now: station, instrument height and the
    // grid azimuth of the circle's zero.
    void station(double& easting, double& northing, double& height, double& instrumentHeight,
                 double& orientation) const;
    void turn(double dHz, double dV);
    void pose(double& hz, double& v) const;
    // The direction (circle reading, zenith angle) from the instrument to a
    // point of the scene; what the instrument shows when aimed there in face I.
    void direction(const SimSceneC::TargetT& target, double& hz, double& v) const;

    // What it was told and did, for tests.
    int measuringMode() const { return m_measuringMode.load(); }
    int laserPlummet() const { return m_laserPlummet.load(); }
    uint64_t angleLines() const { return m_angleLines.load(); }
    // No byte unread on the board's line and none being answered (see
    // SimEdmC::isIdle).
    bool isIdle() const;
    std::vector<std::string> received() const;
    // The data block kept last ("" none) and its name; a parameter ("" unset).
    std::string blockData() const;
    std::string blockName() const;
    std::string parameter(int table, const std::string& key) const;
    void clearReceived();
    const SimSceneC& scene() const { return m_scene; }
    // The line answering a command (without its CR LF), as the board would.
    std::string answer(const std::string& command);

private:
    void serve();
    std::string angleLine();
    // Under the lock: the answers of the parameter store and the data block.
    std::string storeAnswer(const std::string& name, const std::string& argument);
    std::string blockAnswer(const std::string& name, const std::string& argument);
    double quantise(double value);

    plat::PseudoTerminalC& m_port;
    SimSceneC m_scene;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    double m_hz = 0.0;
    double m_v = 0.0;
    std::mt19937 m_noise;
    std::vector<std::string> m_received;
    std::map<std::string, std::string> m_parameters[PARAMETER_TABLES];
    std::string m_announcedName;
    long m_announcedLength = -1;
    std::string m_blockName;
    std::string m_blockData;
    std::atomic<int> m_measuringMode{0};
    std::atomic<int> m_laserPlummet{0};
    std::atomic<uint64_t> m_angleLines{0};
    std::chrono::steady_clock::time_point m_lastAngles{};
};
