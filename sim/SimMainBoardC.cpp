/*
 * Answers a line protocol as an instrument's main board would, from the pose of a telescope and a
 * scene of instrument errors. serve runs on its own thread: it gathers bytes from the port, cuts
 * them at line feeds, passes each command to answer and writes the reply back, holding angle
 * replies to the scene's rate. Calls from other threads share the pose, station, parameters and
 * data block with answer under m_lock. That mutex is not recursive, so storeAnswer, blockAnswer
 * and angleLine rely on the lock answer holds and must not take it again.
 */
#include "sim/SimMainBoardC.h"
#include "sim/SimSightC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/DebugOutput.h"
#include "platform/PseudoTerminalC.h"

namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
// A master side that fails a read is tried again after this pause.
constexpr int READ_RETRY_MS = 50;
constexpr size_t RECEIVED_KEPT = 1000;
constexpr int WRITE_TRIES = 200;

double wrap(double a)
{
    // fmod keeps the sign of its argument: -0.1 stays -0.1 and the addition below makes it 6.1832.
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0)
        r += TWO_PI;
    // A tiny negative angle plus two pi can round to two pi itself; this turns it into 0, so the
    // result stays below two pi.
    return r >= TWO_PI ? r - TWO_PI : r;
}

// A whole number from 0 to limit and nothing else; -1 otherwise.
int smallNumber(const std::string& text, int limit)
{
    // Three digits at most, so atoi cannot overflow.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    int value = std::atoi(text.c_str());
    return value <= limit ? value : -1;
}
} // namespace

// The scene is copied, so moveToSetup changes this board's station only; the port is held by
// reference and must outlive the board.
SimMainBoardC::SimMainBoardC(plat::PseudoTerminalC& port, const SimSceneC& scene)
    : m_port(port), m_scene(scene), m_hz(wrap(scene.startHz)), m_v(wrap(scene.startV)), m_noise(scene.noiseSeed)
{
}

SimMainBoardC::~SimMainBoardC()
{
    stop();
}

void SimMainBoardC::start()
{
    if (m_thread.isRunning())
        return;
    // Reset before the thread starts: with m_stop still set from an earlier stop, serve would
    // leave its loop at once.
    m_stop.store(false);
    m_port.clearInterrupt();
    m_thread.start([this](plat::ThreadC&) { serve(); });
}

void SimMainBoardC::requestStop()
{
    {
        // Set under the lock, so a wait on m_wake that has just tested the flag cannot miss the
        // notification that follows.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop.store(true);
    }
    m_wake.notify_all();
    m_port.interruptWait();
}

void SimMainBoardC::stop()
{
    requestStop();
    m_thread.join();
}

// ---- the telescope ------------------------------------------------------------------------

void SimMainBoardC::aim(double hz, double v)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_hz = wrap(hz);
    m_v = wrap(v);
}

void SimMainBoardC::turn(double dHz, double dV)
{
    // Through the zenith the V reading runs on past 0 (or 2 pi) into the
    // other face; the alidade stays where it is.
    std::lock_guard<std::mutex> lock(m_lock);
    m_hz = wrap(m_hz + dHz);
    // V 0.1 turned by -0.3 becomes 6.0832, which is 0.2 short of a full circle, in face II.
    m_v = wrap(m_v + dV);
}

void SimMainBoardC::pose(double& hz, double& v) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    hz = m_hz;
    v = m_v;
}

void SimMainBoardC::direction(const SimSceneC::TargetT& target, double& hz, double& v) const
{
    double easting = 0.0, northing = 0.0, height = 0.0, instrumentHeight = 0.0, orientation = 0.0;
    // station takes the lock and releases it, so direction must be called without holding it.
    station(easting, northing, height, instrumentHeight, orientation);
    const double dE = target.easting - easting;
    const double dN = target.northing - northing;
    const double dH = (target.height + target.reflectorHeight) - (height + instrumentHeight);
    // atan2 with east first gives the azimuth clockwise from north: a target due east has pi/2,
    // and with an orientation of pi/6 the circle reads pi/3.
    hz = wrap(std::atan2(dE, dN) - orientation);
    // Where the target appears: the zenith angle read over the curved
    // earth through the scene's air.
    double slope = 0.0;
    SimSightC::readings(std::hypot(dE, dN), dH, m_scene.refraction, slope, v);
}

bool SimMainBoardC::moveToSetup(const std::string& id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const SimSceneC::SetupT* to = m_scene.setup(id);
    if (to == nullptr)
        return false;
    m_scene.stationEasting = to->easting;
    m_scene.stationNorthing = to->northing;
    m_scene.stationHeight = to->height;
    m_scene.instrumentHeight = to->instrumentHeight;
    m_scene.orientation = to->orientation;
    return true;
}

void SimMainBoardC::station(double& easting, double& northing, double& height, double& instrumentHeight,
                            double& orientation) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    easting = m_scene.stationEasting;
    northing = m_scene.stationNorthing;
    height = m_scene.stationHeight;
    instrumentHeight = m_scene.instrumentHeight;
    orientation = m_scene.orientation;
}

bool SimMainBoardC::aimAtTarget(const std::string& id, bool faceTwo)
{
    const SimSceneC::TargetT* t = m_scene.target(id);
    if (t == nullptr)
        return false;
    double hz = 0.0, v = 0.0;
    direction(*t, hz, v);
    // Face II sees the same point with Hz turned by half a circle and V mirrored: 1.0 and 1.5
    // become 4.1416 and 4.7832.
    if (faceTwo)
        aim(hz + PI, TWO_PI - v);
    else
        aim(hz, v);
    return true;
}

// ---- the protocol ----------------------------------------------------------------------------

std::vector<std::string> SimMainBoardC::received() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

void SimMainBoardC::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
}

double SimMainBoardC::quantise(double value)
{
    return std::round(value / ENCODER_RESOLUTION) * ENCODER_RESOLUTION;
}

std::string SimMainBoardC::angleLine()
{
    // The lock is held by the caller.
    const SimSceneC& s = m_scene;
    const double alidade = s.orientation + m_hz;
    // The tilt along the line of sight and across it: at alidade 0 they are tiltNorth and
    // tiltEast, at pi/2 tiltEast and -tiltNorth.
    const double along = s.tiltNorth * std::cos(alidade) + s.tiltEast * std::sin(alidade);
    const double cross = s.tiltEast * std::cos(alidade) - s.tiltNorth * std::sin(alidade);
    double vReading = m_v - s.verticalIndex - along;
    const double sinV = std::sin(m_v);
    double hzReading = m_hz;
    // At sin V of exactly 0 the terms are left out, as the division has no value. In face II the
    // collimation and tilting-axis terms change sign and so cancel in the mean of both faces;
    // cross changes sign as well, so its term does not.
    if (sinV != 0.0)
        hzReading += s.collimation / sinV + (s.tiltingAxis + cross) * std::cos(m_v) / sinV;
    if (s.noise > 0.0)
    {
        // The distribution needs a deviation above zero, hence the test. The draws come from the
        // seeded generator, so one seed and one sequence of commands give the same readings again.
        std::normal_distribution<double> gauss(0.0, s.noise);
        hzReading += gauss(m_noise);
        vReading += gauss(m_noise);
    }
    char line[160];
    std::snprintf(line, sizeof line, "$AT:%.7f,%.7f,%.7f,%.7f,0,0,0,0", quantise(wrap(hzReading)),
                  quantise(wrap(vReading)), quantise(along + s.tiltIndexFirst), quantise(cross + s.tiltIndexSecond));
    return line;
}

std::string SimMainBoardC::answer(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The oldest command goes first, so the list holds the latest 1000, refused ones included.
    if (m_received.size() >= RECEIVED_KEPT)
        m_received.erase(m_received.begin());
    m_received.push_back(command);
    char reply[64];
    std::snprintf(reply, sizeof reply, "@E%d", ERROR_UNKNOWN_COMMAND);
    if (command.size() < 3 || command[2] != ':')
        return reply;
    const std::string name = command.substr(0, 2);
    const std::string argument = command.substr(3);
    if (name == "PM" || name == "TS" || name == "RF")
        return "@OK";
    if (name == "UP")
    {
        if (argument.size() != 7)
        {
            std::snprintf(reply, sizeof reply, "@E%d", ERROR_BAD_ARGUMENT);
            return reply;
        }
        return "@OK";
    }
    // Only digits 1 to 5 pass, which keeps storeAnswer's table index within 0 to 4.
    if (name.size() == 2 && (name[0] == 'G' || name[0] == 'S') && name[1] >= '1' && name[1] < '1' + PARAMETER_TABLES)
        return storeAnswer(name, argument);
    if (name == "SF" || name == "SD" || name == "GF" || name == "RD")
        return blockAnswer(name, argument);
    if (name == "MD" || name == "LP")
    {
        // MD takes 1 or 2, LP 0 to 4; smallNumber gives -1 for the rest.
        int value = smallNumber(argument, name == "MD" ? 2 : 4);
        if (value < 0 || (name == "MD" && value == 0))
        {
            std::snprintf(reply, sizeof reply, "@E%d", ERROR_BAD_ARGUMENT);
            return reply;
        }
        (name == "MD" ? m_measuringMode : m_laserPlummet).store(value);
        // The modes it keeps, for whoever watches the instrument's traces.
        plat::debugOutput("sim/SimMainBoardC.cpp", "SIM", "main board: %s\n", command.c_str());
        return "@OK";
    }
    if (name == "FV")
        return std::string("$FV:") + FIRMWARE;
    if (name == "T1")
    {
        // One signed byte, sent as its unsigned value.
        long t = std::lround(m_scene.temperature);
        // Clamped to a signed byte, then negatives wrap: -5 is sent as 0251, 21.6 as 0022.
        t = t < -128 ? -128 : t > 127 ? 127 : t;
        std::snprintf(reply, sizeof reply, "$T1:%04ld", t < 0 ? t + 256 : t);
        return reply;
    }
    if (name == "AT")
    {
        ++m_angleLines;
        return angleLine();
    }
    return reply;
}

namespace
{
std::string simFramed(const char* prefix, const std::string& text)
{
    // The text "AB" behind "$GF:" becomes "$GF:2,3,AB", since 0x41 xor 0x42 is 3.
    unsigned char x = 0;
    for (char c : text)
        x = static_cast<unsigned char>(x ^ static_cast<unsigned char>(c));
    return std::string(prefix) + std::to_string(text.size()) + "," + std::to_string(unsigned(x)) + "," + text;
}

std::string simError(int code)
{
    return "@E" + std::to_string(code);
}
} // namespace

std::string SimMainBoardC::storeAnswer(const std::string& name, const std::string& argument)
{
    std::map<std::string, std::string>& table = m_parameters[name[1] - '1'];
    if (name[0] == 'G')
    {
        // find instead of [], so asking for an unknown key does not create it.
        auto it = table.find(argument);
        return "$" + name + ":" + (it == table.end() ? std::string("0") : it->second);
    }
    // Split at the first comma only: "k,1,2" stores "1,2" under "k".
    const size_t comma = argument.find(',');
    if (comma == std::string::npos || comma == 0)
        return simError(ERROR_BAD_ARGUMENT);
    table[argument.substr(0, comma)] = argument.substr(comma + 1);
    return "@OK";
}

std::string SimMainBoardC::blockAnswer(const std::string& name, const std::string& argument)
{
    const size_t comma = argument.find(',');
    if (name == "SF")
    {
        const std::string digits = comma == std::string::npos ? "" : argument.substr(comma + 1);
        if (comma == 0 || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return simError(ERROR_BAD_ARGUMENT);
        // Only the announcement changes here; the block kept so far stays until an SD passes every
        // check.
        m_announcedName = argument.substr(0, comma);
        m_announcedLength = std::atol(digits.c_str());
        return "@OK";
    }
    if (name == "SD")
    {
        // -1 means nothing is announced. A refused SD leaves the announcement standing, so the
        // block can be sent again without a new SF.
        if (m_announcedLength < 0)
            return simError(ERROR_NO_BLOCK);
        if (comma != 10 || argument.substr(0, 10).find_first_not_of("0123456789") != std::string::npos)
            return simError(ERROR_BAD_ARGUMENT);
        const std::string data = argument.substr(comma + 1);
        if (long(data.size()) != m_announcedLength)
            return simError(ERROR_BLOCK_LENGTH);
        signed char x = 0;
        for (char c : data)
            x = static_cast<signed char>(x ^ c);
        // The signed byte is widened with its sign: a result of 0xF0 is -16 and must be written
        // 4294967280.
        if (std::strtoul(argument.substr(0, 10).c_str(), nullptr, 10) != uint32_t(int32_t(x)))
            return simError(ERROR_BLOCK_CHECK);
        m_blockName = m_announcedName;
        m_blockData = data;
        m_announcedLength = -1;
        return "@OK";
    }
    // GF and RD end up here. SF refuses an empty name, so an empty m_blockName means no block was
    // kept.
    if (m_blockName.empty())
        return simError(ERROR_NO_BLOCK);
    return name == "GF" ? simFramed("$GF:", m_blockData) : simFramed("$RD:", m_blockName);
}

std::string SimMainBoardC::blockData() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_blockData;
}

std::string SimMainBoardC::blockName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_blockName;
}

std::string SimMainBoardC::parameter(int table, const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (table < 1 || table > PARAMETER_TABLES)
        return "";
    auto it = m_parameters[table - 1].find(key);
    return it == m_parameters[table - 1].end() ? "" : it->second;
}

bool SimMainBoardC::isIdle() const
{
    // Busy is raised before a read, so bytes are either still on the line
    // or being answered.
    return !m_busy.load() && !m_port.waitMaster(0);
}

void SimMainBoardC::serve()
{
    std::string pending;
    while (!m_stop.load())
    {
        // Until a line comes or the stop ends the wait.
        m_busy.store(false);
        if (!m_port.waitMaster(-1))
            continue;
        m_busy.store(true);
        char chunk[256];
        size_t got = 0;
        if (!m_port.readMaster(chunk, sizeof chunk, got))
        {
            // A wait on m_wake instead of a sleep, so requestStop ends the pause at once.
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(READ_RETRY_MS), [this] { return m_stop.load(); });
            continue;
        }
        pending.append(chunk, got);
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos && !m_stop.load())
        {
            std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!command.empty() && command.back() == '\r')
                command.pop_back();
            if (command.rfind("AT:", 0) == 0 && m_scene.rate > 0.0)
            {
                // No faster than the board's rate.
                const auto due = m_lastAngles + std::chrono::microseconds(long(1e6 / m_scene.rate));
                // A rate of 10 makes lines due 100000 microseconds apart; a due time already past
                // does not wait.
                std::unique_lock<std::mutex> lock(m_lock);
                m_wake.wait_until(lock, due, [this] { return m_stop.load(); });
            }
            if (m_stop.load())
                break;
            std::string reply = answer(command) + "\r\n";
            if (command.rfind("AT:", 0) == 0)
                m_lastAngles = std::chrono::steady_clock::now();
            // The port may take part of a reply, so the rest is offered again, up to 200 times
            // with a pause of 1 ms between.
            size_t sent = 0;
            for (int tries = 0; sent < reply.size() && tries < WRITE_TRIES && !m_stop.load(); ++tries)
            {
                size_t taken = 0;
                if (!m_port.writeMaster(reply.data() + sent, reply.size() - sent, taken))
                    break;
                sent += taken;
                if (sent < reply.size())
                {
                    // The instrument does not read: give it a moment, then drop the line.
                    std::unique_lock<std::mutex> lock(m_lock);
                    m_wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_stop.load(); });
                }
            }
        }
        // A line that never ends is noise.
        if (pending.size() > LINE_LIMIT)
            pending.clear();
    }
    m_busy.store(false);
}
