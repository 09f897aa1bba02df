#include "sim/SimEdmC.h"
#include "sim/SimSightC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/InstrumentRoot.h"
#include "platform/PseudoTerminalC.h"
#include "sim/SimMainBoardC.h"

namespace
{
constexpr double EDM_PI = 3.14159265358979323846;
// A master side that fails a read is tried again after this pause.
constexpr int EDM_READ_RETRY_MS = 50;
constexpr size_t EDM_RECEIVED_KEPT = 1000;
constexpr int EDM_WRITE_TRIES = 200;
// YMODEM framing.
constexpr unsigned char EDM_SOH = 0x01;
constexpr unsigned char EDM_STX = 0x02;
constexpr unsigned char EDM_EOT = 0x04;
constexpr size_t EDM_VERSION_DIGITS = 4;

uint16_t edmCrc16(const unsigned char* data, size_t length)
{
    // CRC-16/XMODEM: polynomial 0x1021, no reflection, start 0.
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        crc = uint16_t(crc ^ (data[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// "SIMEDM_FWVnnnn" when the image begins so, else "".
std::string edmFirmwareVersion(const std::string& image)
{
    const std::string prefix = SimEdmC::FIRMWARE_PREFIX;
    if (image.size() < prefix.size() + EDM_VERSION_DIGITS || image.compare(0, prefix.size(), prefix) != 0)
        return "";
    for (size_t i = 0; i < EDM_VERSION_DIGITS; ++i)
        if (image[prefix.size() + i] < '0' || image[prefix.size() + i] > '9')
            return "";
    return image.substr(0, prefix.size() + EDM_VERSION_DIGITS);
}

struct EdmVectorT
{
    double e = 0.0, n = 0.0, h = 0.0;
};

EdmVectorT edmMinus(const EdmVectorT& a, const EdmVectorT& b)
{
    return {a.e - b.e, a.n - b.n, a.h - b.h};
}

double edmDot(const EdmVectorT& a, const EdmVectorT& b)
{
    return a.e * b.e + a.n * b.n + a.h * b.h;
}

EdmVectorT edmCross(const EdmVectorT& a, const EdmVectorT& b)
{
    return {a.n * b.h - a.h * b.n, a.h * b.e - a.e * b.h, a.e * b.n - a.n * b.e};
}

double edmLength(const EdmVectorT& a)
{
    return std::sqrt(edmDot(a, a));
}

// The absolute constant of a prism type, as the instrument's prism table
// has it; the user types (0 and 8) take the scene's.
double edmAbsoluteConstant(int type, double userConstant)
{
    switch (type)
    {
    case 0:
    case 8:
        return userConstant;
    case 1:
        return 0.0;
    case 2:
        return 0.0175;
    case 3:
        return 0.0231;
    case 7:
        return 0.030;
    default:
        return SimEdmC::STANDARD_CONSTANT;
    }
}

// The distance along the ray to where it meets the surface; false when it
// does not (parallel, behind, outside the polygon).
bool edmHitSurface(const SimSceneC::SurfaceT& s, const EdmVectorT& origin, const EdmVectorT& dir, double& t)
{
    const std::vector<double>& v = s.values;
    const EdmVectorT p0{v[0], v[1], v[2]};
    EdmVectorT normal;
    if (s.polygon)
    {
        // Newell's normal: robust for any simple polygon.
        const size_t corners = v.size() / 3;
        for (size_t i = 0; i < corners; ++i)
        {
            const size_t j = (i + 1) % corners;
            normal.e += (v[3 * i + 1] - v[3 * j + 1]) * (v[3 * i + 2] + v[3 * j + 2]);
            normal.n += (v[3 * i + 2] - v[3 * j + 2]) * (v[3 * i] + v[3 * j]);
            normal.h += (v[3 * i] - v[3 * j]) * (v[3 * i + 1] + v[3 * j + 1]);
        }
    }
    else
    {
        normal = {v[3], v[4], v[5]};
    }
    const double denominator = edmDot(normal, dir);
    if (edmLength(normal) == 0.0 || std::fabs(denominator) < 1e-12)
        return false;
    t = edmDot(normal, edmMinus(p0, origin)) / denominator;
    if (!(t > 0.0))
        return false;
    if (!s.polygon)
        return true;
    // Inside: the point lies on the same side of every edge (convex or not,
    // by the winding number in the polygon's plane).
    const EdmVectorT hit{origin.e + t * dir.e, origin.n + t * dir.n, origin.h + t * dir.h};
    const size_t corners = v.size() / 3;
    double winding = 0.0;
    for (size_t i = 0; i < corners; ++i)
    {
        const size_t j = (i + 1) % corners;
        const EdmVectorT a = edmMinus({v[3 * i], v[3 * i + 1], v[3 * i + 2]}, hit);
        const EdmVectorT b = edmMinus({v[3 * j], v[3 * j + 1], v[3 * j + 2]}, hit);
        const double la = edmLength(a), lb = edmLength(b);
        if (la < 1e-9 || lb < 1e-9)
            return true;
        const double sign = edmDot(edmCross(a, b), normal) >= 0.0 ? 1.0 : -1.0;
        winding += sign * std::acos(std::fmax(-1.0, std::fmin(1.0, edmDot(a, b) / (la * lb))));
    }
    return std::fabs(winding) > EDM_PI;
}
} // namespace

SimEdmC::SimEdmC(plat::PseudoTerminalC& port, const SimSceneC& scene, const SimMainBoardC& board)
    : m_port(port), m_scene(scene), m_board(board)
{
    // The firmware an earlier update left is the one this EDM runs.
    std::ifstream in(firmwarePath(), std::ios::binary);
    std::string head(sizeof FIRMWARE_PREFIX - 1 + EDM_VERSION_DIGITS, '\0');
    if (in && in.read(&head[0], std::streamsize(head.size())))
        m_firmwareVersion = edmFirmwareVersion(head);
}

std::string SimEdmC::firmwarePath()
{
    return plat::instrumentRoot() + "/sim/edm-firmware.bin";
}

std::string SimEdmC::versionLine() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_firmwareVersion.empty())
        return VERSION_LINE;
    return "#MAFV," + m_firmwareVersion + ",BOOT0100,HW0002";
}

bool SimEdmC::isIdle() const
{
    // Busy is raised before a read, so bytes are either still on the line
    // or being answered.
    return !m_busy.load() && !m_port.waitMaster(0);
}

SimEdmC::~SimEdmC()
{
    stop();
}

void SimEdmC::start()
{
    if (m_thread.isRunning())
        return;
    m_stop.store(false);
    m_port.clearInterrupt();
    m_thread.start([this](plat::ThreadC&) { serve(); });
}

void SimEdmC::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop.store(true);
    }
    m_wake.notify_all();
    m_port.interruptWait();
}

void SimEdmC::stop()
{
    requestStop();
    m_thread.join();
}

std::vector<std::string> SimEdmC::received() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

void SimEdmC::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
}

// ---- measuring ----------------------------------------------------------------------------

namespace
{
// Where a point of the scene (its offset from the tilting axis) appears
// to the instrument: along its zenith angle as read over the curved earth
// through air of coefficient k, at its slope distance as read.
EdmVectorT edmApparent(const EdmVectorT& offset, double k)
{
    const double horizontal = std::hypot(offset.e, offset.n);
    double slope = 0.0, zenith = 0.0;
    SimSightC::readings(horizontal, offset.h, k, slope, zenith);
    const double across = slope * std::sin(zenith);
    if (horizontal == 0.0)
        return {0.0, 0.0, slope * std::cos(zenith)};
    return {across * offset.e / horizontal, across * offset.n / horizontal, slope * std::cos(zenith)};
}

EdmVectorT edmAlong(double azimuth, double zenith)
{
    return {std::sin(zenith) * std::sin(azimuth), std::sin(zenith) * std::cos(azimuth), std::cos(zenith)};
}

// The slope distance read to where the line of sight meets a surface: the
// sight of zenith z is the straight ray of a zenith lower by the bend of the
// sight at the point it meets (found again from that point, twice).
bool edmHitSurfaceRead(const SimSceneC::SurfaceT& s, const EdmVectorT& origin, double azimuth, double zenith,
                       double k, double& slope)
{
    double ray = zenith;
    EdmVectorT seen;
    for (int round = 0; round < 3; ++round)
    {
        const EdmVectorT dir = edmAlong(azimuth, ray);
        double t = 0.0;
        if (!edmHitSurface(s, origin, dir, t))
            return false;
        const EdmVectorT point{t * dir.e, t * dir.n, t * dir.h};
        seen = edmApparent(point, k);
        const double bend = std::atan2(std::hypot(seen.e, seen.n), seen.h) - ray;
        ray = zenith - bend;
    }
    slope = edmLength(seen);
    return true;
}
} // namespace

double SimEdmC::atmosphericPpm(double pressure, double temperature, double humidity)
{
    // Group refractivity of the carrier near 658 nm with the humidity term
    // of Magnus' vapour pressure.
    const double expansion = 1.0 + temperature / 273.15;
    const double x = 7.5 * temperature / (237.3 + temperature) + 0.7857;
    return 286.34 - (0.29525 * pressure / expansion - 4.126e-4 * humidity / expansion * std::pow(10.0, x));
}

bool SimEdmC::measure(bool prism, double& distance, double& constant, int& error) const
{
    double hz = 0.0, v = 0.0;
    m_board.pose(hz, v);
    // From where the board stands now (a set-up may have moved it).
    double easting = 0.0, northing = 0.0, height = 0.0, instrumentHeight = 0.0, orientation = 0.0;
    m_board.station(easting, northing, height, instrumentHeight, orientation);
    // Face II looks the other way round.
    double azimuth = orientation + hz;
    double zenith = v;
    if (v > EDM_PI)
    {
        azimuth += EDM_PI;
        zenith = 2.0 * EDM_PI - v;
    }
    const EdmVectorT origin{easting, northing, height + instrumentHeight};
    const EdmVectorT dir = edmAlong(azimuth, zenith);
    const double k = m_scene.refraction;
    bool hit = false;
    double best = 0.0;
    // The EDM is calibrated to the standard prism: a reading carries the
    // target's constant relative to it (reflectorless: none).
    double bestConstant = 0.0;
    for (const SimSceneC::TargetT& t : m_scene.targets)
    {
        if (prism && t.prismType == SimSceneC::REFLECTORLESS)
            continue;
        // The beam meets the prism where it appears (within the beam's
        // radius of the line of sight) and reads its slope distance.
        const EdmVectorT offset =
            edmApparent(edmMinus({t.easting, t.northing, t.height + t.reflectorHeight}, origin), k);
        const double along = edmDot(offset, dir);
        if (along <= 0.0)
            continue;
        const EdmVectorT across{offset.e - along * dir.e, offset.n - along * dir.n, offset.h - along * dir.h};
        if (edmLength(across) > BEAM_RADIUS)
            continue;
        const double d = edmLength(offset);
        if (!hit || d < best)
        {
            hit = true;
            best = d;
            bestConstant =
                prism ? edmAbsoluteConstant(t.prismType, m_scene.prismConstant) - STANDARD_CONSTANT : 0.0;
        }
    }
    if (!prism)
    {
        for (const SimSceneC::SurfaceT& s : m_scene.surfaces)
        {
            double d = 0.0;
            if (edmHitSurfaceRead(s, origin, azimuth, zenith, k, d) && (!hit || d < best))
            {
                hit = true;
                best = d;
                bestConstant = 0.0;
            }
        }
    }
    if (!hit)
    {
        error = ERROR_NO_SIGNAL;
        return false;
    }
    if (best > (prism ? PRISM_RANGE : REFLECTORLESS_RANGE))
    {
        error = ERROR_OUT_OF_RANGE;
        return false;
    }
    distance = best;
    constant = bestConstant;
    error = 0;
    return true;
}

std::string SimEdmC::distanceLine(bool prism) const
{
    double distance = 0.0, constant = 0.0;
    int error = 0;
    char line[64];
    if (!measure(prism, distance, constant, error))
    {
        std::snprintf(line, sizeof line, "%%E%04d", error);
        return line;
    }
    // What the EDM reads: the light path shortened by the air, plus the
    // prism's constant relative to the standard one.
    const double ppm = atmosphericPpm(m_scene.pressure, m_scene.temperature, m_scene.humidity);
    const double reading = distance / (1.0 + ppm * 1e-6) + constant;
    // Nine characters: five decimals below 1,000 m, four beyond.
    std::snprintf(line, sizeof line, reading < 999.99999 ? "#DIST,%09.5f" : "#DIST,%09.4f", reading);
    return line;
}

std::string SimEdmC::signalLine() const
{
    double distance = 0.0, constant = 0.0;
    int error = 0;
    const bool prism = m_prismSignal.load();
    long a = 0;
    if (measure(prism, distance, constant, error))
    {
        const double range = prism ? PRISM_RANGE : REFLECTORLESS_RANGE;
        a = std::lround(2400.0 * std::fmax(0.05, 1.0 - distance / range));
    }
    char line[64];
    std::snprintf(line, sizeof line, "#SLRV,%04ld,0000", a);
    return line;
}

// ---- the protocol ----------------------------------------------------------------------------

std::string SimEdmC::answer(const std::string& command)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_received.size() >= EDM_RECEIVED_KEPT)
            m_received.erase(m_received.begin());
        m_received.push_back(command);
    }
    if (command == "a")
        return "?";
    if (command == "EDM,GET,MAFV:0")
        return versionLine();
    if (command == "EDM,GET,DISP:0" || command == "EDM,GET,DISP:3")
    {
        m_prismSignal.store(true);
        return distanceLine(true);
    }
    if (command == "EDM,GET,DISN:0" || command == "EDM,GET,DISN:3")
    {
        m_prismSignal.store(false);
        return distanceLine(false);
    }
    if (command == "EDM,GET,SLRV:0")
        return ACK_LINE;
    if (command.rfind("EDM,SET,", 0) == 0)
    {
        if (command == "EDM,SET,PRIS:1")
            m_prismSignal.store(true);
        else if (command == "EDM,SET,PRIS:0")
            m_prismSignal.store(false);
        return ACK_LINE;
    }
    // The line speed change: 11 characters, "670" to "672" from the sixth,
    // the speed's digit tenth.
    if (command.size() == 11)
    {
        const std::string family = command.substr(5, 3);
        const char digit = command[9];
        if ((family == "670" || family == "671" || family == "672") && digit >= '0' && digit <= '2')
        {
            static const uint32_t speeds[] = {19200, 38400, 57600};
            m_speed.store(speeds[digit - '0']);
            return ACK_LINE;
        }
    }
    char line[16];
    std::snprintf(line, sizeof line, "%%E%04d", ERROR_UNKNOWN_COMMAND);
    return line;
}

void SimEdmC::send(const std::string& text)
{
    const std::string line = text + "\r\n";
    size_t sent = 0;
    for (int tries = 0; sent < line.size() && tries < EDM_WRITE_TRIES && !m_stop.load(); ++tries)
    {
        size_t taken = 0;
        if (!m_port.writeMaster(line.data() + sent, line.size() - sent, taken))
            break;
        sent += taken;
        if (sent < line.size())
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_stop.load(); });
        }
    }
    ++m_linesSent;
}

bool SimEdmC::waitFor(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return !m_wake.wait_until(lock, until, [this] { return m_stop.load(); });
}

void SimEdmC::serve()
{
    using ClockT = std::chrono::steady_clock;
    std::string pending;
    ClockT::time_point nextStream{};
    const auto delay = std::chrono::milliseconds(m_scene.edmDelayMs);
    while (!m_stop.load())
    {
        // Quiet until a line comes or the stop ends the wait; streaming,
        // until the next line is due.
        int waitMs = -1;
        if (m_stream != STREAM_NONE)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextStream - ClockT::now()).count();
            if (left <= 0)
            {
                send(m_stream == STREAM_DISTANCE ? distanceLine(m_streamPrism) : signalLine());
                nextStream = ClockT::now() + std::chrono::milliseconds(STREAM_MS);
                continue;
            }
            waitMs = int(left);
        }
        m_busy.store(false);
        if (!m_port.waitMaster(waitMs))
            continue;
        m_busy.store(true);
        char chunk[1100];
        size_t got = 0;
        if (!m_port.readMaster(chunk, sizeof chunk, got))
        {
            waitFor(ClockT::now() + std::chrono::milliseconds(EDM_READ_RETRY_MS));
            continue;
        }
        pending.append(chunk, got);
        if (m_updating.load())
        {
            receiveUpdate(pending);
            continue;
        }
        size_t end = 0;
        while (!m_updating.load() && (end = pending.find('\n')) != std::string::npos && !m_stop.load())
        {
            std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!command.empty() && command.back() == '\r')
                command.pop_back();
            // Any command ends what streams.
            m_stream = STREAM_NONE;
            const bool track = command == "EDM,GET,DISP:2" || command == "EDM,GET,DISN:2";
            const bool signal = command == "EDM,GET,SLRV:2" || command == "EDM,GET,SLRV:1";
            if (track || signal)
            {
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (m_received.size() >= EDM_RECEIVED_KEPT)
                        m_received.erase(m_received.begin());
                    m_received.push_back(command);
                }
                m_stream = track ? STREAM_DISTANCE : STREAM_SIGNAL;
                if (track)
                {
                    m_streamPrism = command == "EDM,GET,DISP:2";
                    m_prismSignal.store(m_streamPrism);
                }
                // The first line comes after the measuring delay.
                nextStream = ClockT::now() + delay;
                continue;
            }
            if (command == UPDATE_COMMAND)
            {
                // From here the line carries the transfer; what came with
                // the command is its beginning.
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (m_received.size() >= EDM_RECEIVED_KEPT)
                        m_received.erase(m_received.begin());
                    m_received.push_back(command);
                }
                m_updateLength = -1;
                m_updateNext = 0;
                m_updateEnded = false;
                m_updateImage.clear();
                m_updateRefused = 0;
                            m_updating.store(true);
                receiveUpdate(pending);
                break;
            }
            const bool measuring = command.rfind("EDM,GET,DIS", 0) == 0;
            if (measuring && delay.count() > 0 && !waitFor(ClockT::now() + delay))
                break;
            send(answer(command));
        }
        if (!m_updating.load() && pending.size() > LINE_LIMIT)
            pending.clear();
    }
    m_busy.store(false);
}

// ---- the firmware update ---------------------------------------------------------------------

void SimEdmC::sendByte(unsigned char byte)
{
    if (m_scene.edmUpdateSilent)
        return;
    size_t taken = 0;
    for (int tries = 0; taken == 0 && tries < EDM_WRITE_TRIES && !m_stop.load(); ++tries)
        if (!m_port.writeMaster(&byte, 1, taken))
            break;
}

void SimEdmC::receiveUpdate(std::string& pending)
{
    while (!pending.empty() && m_updating.load() && !m_stop.load())
    {
        const unsigned char first = static_cast<unsigned char>(pending[0]);
        if (first == EDM_EOT)
        {
            pending.erase(0, 1);
            // The end of the data; the closing block follows.
            if (m_updateLength >= 0)
                m_updateEnded = true;
            sendByte(m_updateLength >= 0 ? ACK_BYTE : NAK_BYTE);
            continue;
        }
        if (first != EDM_SOH && first != EDM_STX)
        {
            // Noise between blocks: a real receiver skips it.
            pending.erase(0, 1);
            continue;
        }
        const size_t size = first == EDM_STX ? 1024 : 128;
        if (pending.size() < size + 5)
            return;
        const auto* bytes = reinterpret_cast<const unsigned char*>(pending.data());
        const unsigned number = bytes[1];
        const bool framed = (bytes[1] ^ bytes[2]) == 0xFF;
        const uint16_t crc = uint16_t(bytes[3 + size] << 8 | bytes[4 + size]);
        const bool intact = framed && edmCrc16(bytes + 3, size) == crc;
        const std::string data(pending, 3, size);
        pending.erase(0, size + 5);
        if (!intact)
        {
            sendByte(NAK_BYTE);
            continue;
        }
        if (number == 0 && m_updateLength < 0)
        {
            // The header: the file's name, NUL, its length in decimal digits.
            const size_t nul = data.find('\0');
            long length = -1;
            if (nul != std::string::npos && nul > 0 && nul + 1 < data.size() && data[nul + 1] >= '0' &&
                data[nul + 1] <= '9')
                length = std::strtol(data.c_str() + nul + 1, nullptr, 10);
            if (length < 0)
            {
                sendByte(NAK_BYTE);
                continue;
            }
            m_updateLength = length;
            m_updateNext = 1;
            sendByte(ACK_BYTE);
            continue;
        }
        if (number == 0 && m_updateEnded)
        {
            // The closing block: the transfer is over; acknowledged once the
            // image is kept.
            finishUpdate();
            sendByte(ACK_BYTE);
            continue;
        }
        if (m_updateLength < 0 || m_updateEnded)
        {
            sendByte(NAK_BYTE);
            continue;
        }
        if (number == ((m_updateNext - 1) & 0xFF))
        {
            // Its acknowledgement was lost: taken already.
            sendByte(ACK_BYTE);
            continue;
        }
        if (number != (m_updateNext & 0xFF))
        {
            sendByte(NAK_BYTE);
            continue;
        }
        if (int(m_updateNext) == m_scene.edmUpdateNakBlock && m_updateRefused < m_scene.edmUpdateNakCount)
        {
            ++m_updateRefused;
            sendByte(NAK_BYTE);
            continue;
        }
        m_updateImage += data;
        ++m_updateNext;
        sendByte(ACK_BYTE);
    }
}

void SimEdmC::finishUpdate()
{
    m_updating.store(false);
    // The image is the header's length of what came; the rest is padding.
    if (m_updateLength < 0 || m_updateImage.size() < size_t(m_updateLength) || m_scene.edmUpdateSilent)
        return;
    m_updateImage.resize(size_t(m_updateLength));
    const std::string path = firmwarePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(m_updateImage.data(), std::streamsize(m_updateImage.size()));
        if (!out.flush())
            return;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_firmwareVersion = edmFirmwareVersion(m_updateImage);
}
