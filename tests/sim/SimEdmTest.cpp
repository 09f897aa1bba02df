/*
 * Checks the simulated EDM at three levels: direct calls of measure() and answer(), the geometry
 * of its readings over a curved earth, and the firmware update sent as bytes over a
 * pseudo-terminal. The board supplies the aim and the scene supplies targets and air, so both are
 * built before the EDM. In the update tests the EDM runs its own thread while the test plays the
 * instrument at the other end of the line. Each block sent there is followed by a wait for the
 * reply byte, which keeps the two sides in step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/PseudoTerminalC.h"
#include "sim/SimEdmC.h"
#include "sim/SimMainBoardC.h"
#include "support/TempRootC.h"

namespace
{
constexpr double SIMEDM_PI = 3.14159265358979323846;

// The station stands at the origin with its axis at height 0. PR and BEHIND share the line due
// north at 100 m and 150 m, P7 lies 100 m east, FAR 3,500 m south and SPOT 100 m west. The plane
// is level ground at -10. The polygon is an upright wall at easting 50, from northing 50 to 60 and
// from height -5 to 5.
const char* const SIMEDM_SCENE = R"(station 0 0 0 0
prism-constant 0.0344
target PR 0 100 0 0 0
target P7 100 0 0 7 0
target BEHIND 0 150 0 2 0
target FAR 0 -3500 0 3 0
target SPOT -100 0 0 reflectorless 0
plane 0 0 -10 0 0 1
polygon 50 50 -5  50 60 -5  50 60 5  50 50 5
)";

// Opens both pseudo-terminals and builds scene, board and EDM in that order. Members are destroyed
// in reverse, so the EDM goes before the board, the scene and the terminals it was given; keep the
// declarations in this order. A failed ASSERT in SetUp() keeps the test body from running.
class SimEdmFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_boardPty.open(), plat::Rc::Ok);
        ASSERT_EQ(m_edmPty.open(), plat::Rc::Ok);
        std::istringstream in(SIMEDM_SCENE);
        std::string error;
        ASSERT_TRUE(m_scene.parse(in, error)) << error;
        m_board = std::make_unique<SimMainBoardC>(m_boardPty, m_scene);
        m_edm = std::make_unique<SimEdmC>(m_edmPty, m_scene, *m_board);
    }
    // Aims along a grid azimuth (degrees) and zenith angle.
    void aim(double azimuth, double zenith = 90.0)
    {
        m_board->aim(azimuth * SIMEDM_PI / 180.0, zenith * SIMEDM_PI / 180.0);
    }

    plat::PseudoTerminalC m_boardPty;
    plat::PseudoTerminalC m_edmPty;
    SimSceneC m_scene;
    std::unique_ptr<SimMainBoardC> m_board;
    std::unique_ptr<SimEdmC> m_edm;
};

TEST_F(SimEdmFixture, TheBeamFindsWhatEachModeLooksFor)
{
    // At 100 m the beam takes a prism 0.02 m off its axis (0.0115 degrees) and misses one 0.03 m
    // off (0.0172 degrees). Aimed 45 degrees down, it meets the ground 10 m below after 10 *
    // sqrt(2) = 14.14 m. The wall is hit at easting 50, northing 55, which is azimuth 42.3 degrees
    // and 74.33 m away. At azimuth 35 the beam crosses easting 50 at northing 71.4, beyond the
    // wall's end at 60.
    struct
    {
        const char* name;
        double azimuth;
        double zenith;
        // True measures in prism mode, false reflectorless.
        bool prism;
        bool hit;
        double distance;
        // Relative to the standard prism, which therefore gives 0.
        double constant;
        int error;
    } cases[] = {
        {"prism ahead hides the one behind", 0, 90, true, true, 100.0, 0.0, 0},
        {"within the beam", std::atan(0.02 / 100.0) * 180.0 / SIMEDM_PI, 90, true, true, 100.0, 0.0, 0},
        {"beside the beam", std::atan(0.03 / 100.0) * 180.0 / SIMEDM_PI, 90, true, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"type 7 constant", 90, 90, true, true, 100.0, 0.030 - SimEdmC::STANDARD_CONSTANT, 0},
        // 3.5 km away the prism appears (1 - k) D / 2R below the horizon.
        {"prism beyond range", 180, 90 + 0.87 * 3500.0 / (2.0 * 6378000.0) * 180.0 / SIMEDM_PI, true, false, 0, 0,
         SimEdmC::ERROR_OUT_OF_RANGE},
        {"prism mode ignores the spot", 270, 90, true, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"reflectorless spot", 270, 90, false, true, 100.0, 0.0, 0},
        {"reflectorless prism", 0, 90, false, true, 100.0, 0.0, 0},
        // Read over the curved earth: micrometres off the straight line.
        {"ground plane", 0, 135, false, true, 10.0 * std::sqrt(2.0), 0.0, 0},
        {"polygon wall", std::atan2(50.0, 55.0) * 180.0 / SIMEDM_PI, 90, false, true, std::hypot(50.0, 55.0), 0.0, 0},
        {"beside the polygon", 35, 90, false, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"sky", 0, 30, false, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        aim(c.azimuth, c.zenith);
        // Starting values that no hit expects: a measure() that returns true without writing one
        // of them fails the comparison.
        double distance = -1.0, constant = -1.0;
        int error = -1;
        EXPECT_EQ(m_edm->measure(c.prism, distance, constant, error), c.hit);
        EXPECT_EQ(error, c.error);
        if (c.hit)
        {
            // The distance tolerance leaves room for the curved earth's micrometres; the constant
            // has no such effect and is held far tighter.
            EXPECT_NEAR(distance, c.distance, 1e-5);
            EXPECT_NEAR(constant, c.constant, 1e-12);
        }
    }
}

TEST_F(SimEdmFixture, RepliesFollowTheWireFormat)
{
    aim(0);
    // The reply carries the distance before the air correction, so multiplying by 1 + ppm * 1e-6
    // must give the 100 m back. For 10 ppm the line would read about 99.999.
    const double ppm = SimEdmC::atmosphericPpm(m_scene.pressure, m_scene.temperature, m_scene.humidity);
    const std::string line = m_edm->answer("EDM,GET,DISP:0");
    // answer() returns the line without its ending, for which the 2 is added: 15 characters, of
    // which "#DIST," takes six and the number nine. The DISN reply below has the same 15.
    ASSERT_EQ(line.size() + 2, 17u) << line;
    EXPECT_EQ(line.substr(0, 6), "#DIST,");
    // What the instrument undoes: the air, then the constant.
    EXPECT_NEAR(std::stod(line.substr(6)) * (1.0 + ppm * 1e-6), 100.0, 2e-5);
    EXPECT_EQ(m_edm->answer("EDM,GET,DISN:3").size(), 15u);

    // Aimed at the sky there is nothing to measure: the distance request turns into an error line
    // and both signal fields read zero.
    aim(0, 30);
    EXPECT_EQ(m_edm->answer("EDM,GET,DISN:0"), "%E0424");
    EXPECT_EQ(m_edm->signalLine(), "#SLRV,0000,0000");
    aim(0);
    EXPECT_EQ(m_edm->answer("EDM,SET,PRIS:1"), "EOK");
    EXPECT_EQ(m_edm->signalLine().substr(0, 6), "#SLRV,");
    // The six characters of "#SLRV," come first, so characters 6 to 9 are the first of the two
    // four-digit fields.
    EXPECT_GT(std::stoi(m_edm->signalLine().substr(6, 4)), 2000);

    const std::string version = m_edm->answer("EDM,GET,MAFV:0");
    EXPECT_GE(version.size() + 2, 25u);
    // The digits start four characters after the place of "_F", since "_FWV" stands before them.
    EXPECT_EQ(version.substr(version.find("_F") + 4, 4), "0123");
    EXPECT_EQ(m_edm->answer("EDM,SET,DIST:0"), "EOK");
    EXPECT_EQ(m_edm->answer("EDM,GET,SLRV:0"), "EOK");
    EXPECT_EQ(m_edm->answer("bogus"), "%E0001");
    // The line speed change is acknowledged and noted.
    EXPECT_EQ(m_edm->speed(), 115200u);
    EXPECT_EQ(m_edm->answer("EDM,S671,2X"), "EOK");
    EXPECT_EQ(m_edm->speed(), 57600u);
    // A speed command it does not know is refused and leaves the 57600 of the command before in
    // force.
    EXPECT_EQ(m_edm->answer("EDM,S680,2X"), "%E0001");
    EXPECT_EQ(m_edm->speed(), 57600u);
}

// The readings over the curved earth: aimed at a prism (level, steep, far
// below, straight up), the telescope's zenith angle and the EDM's slope
// distance give the scene's horizontal distance and height difference back
// through the instrument's reduction with the scene's coefficient, for the
// default air and for one of another coefficient. Against the flat scene
// the level prism at 150 m reads (1 - k) D / 2R lower.
TEST(SimEdmScene, ReadingsReduceToTheSceneWithItsCoefficient)
{
    // Must agree with the radius the simulated geometry uses, or the reduction below does not lead
    // back to the scene.
    const double r = 6378000.0;
    const struct
    {
        const char* name;
        // The targets are written with reflector height 0, so h is the prism centre itself. The
        // axis height is the station's 10 plus the instrument height 1.5.
        double e, n, h; // prism centre; the station stands at 0 0 10, axis 11.5
    } prisms[] = {
        {"L", 0.0, 150.0, 11.5},
        {"S", 150.0, 0.0, 41.5},
        {"F", -1500.0, -1500.0, -30.0},
        {"U", 0.0, 0.0, 40.0},
    };
    for (const char* air : {"", "refraction -0.5\n"})
    {
        SCOPED_TRACE(air);
        std::string text = std::string("station 0 0 10 1.5\n") + air;
        for (const auto& p : prisms)
            text += std::string("target ") + p.name + " " + std::to_string(p.e) + " " + std::to_string(p.n) + " " +
                    std::to_string(p.h) + " 1 0\n";
        SimSceneC scene;
        std::string error;
        std::istringstream in(text);
        ASSERT_TRUE(scene.parse(in, error)) << error;
        // The first character of an empty string is its terminator, so the run without a
        // refraction item expects the default coefficient 0.13.
        const double k = *air != 0 ? -0.5 : 0.13;
        EXPECT_EQ(scene.refraction, k);
        plat::PseudoTerminalC boardPty, edmPty;
        ASSERT_EQ(boardPty.open(), plat::Rc::Ok);
        ASSERT_EQ(edmPty.open(), plat::Rc::Ok);
        SimMainBoardC board(boardPty, scene);
        SimEdmC edm(edmPty, scene, board);
        for (const auto& p : prisms)
        {
            SCOPED_TRACE(p.name);
            ASSERT_TRUE(board.aimAtTarget(p.name, false));
            double hz = 0.0, z = 0.0, s = 0.0, constant = 0.0;
            int code = 0;
            board.pose(hz, z);
            ASSERT_TRUE(edm.measure(true, s, constant, code)) << code;
            // Slope distance and zenith angle are reduced to horizontal distance d and height
            // difference v, with curvature and refraction in the terms in s * s. For L with k =
            // 0.13 the zenith angle is 1.023e-5 rad past level: s * cos(z) gives -1.535 mm, the
            // curvature term gives +1.535 mm, and v comes out as 0, as 11.5 - 11.5 demands.
            const double d = s * std::sin(z) - s * s * (2.0 - k) * std::sin(2.0 * z) / (4.0 * r);
            const double v = s * std::cos(z) + s * s * std::sin(z) * std::sin(z) * (1.0 - k) / (2.0 * r);
            EXPECT_NEAR(d, std::hypot(p.e, p.n), 1e-7);
            EXPECT_NEAR(v, p.h - 11.5, 1e-7);
            // Only the level prism has such a simple expected angle: 0.87 * 150 / 12756000 =
            // 1.023e-5 rad, or 1.764e-5 rad for k = -0.5.
            if (std::string(p.name) == "L")
                EXPECT_NEAR(z - SIMEDM_PI / 2.0, (1.0 - k) * 150.0 / (2.0 * r), 1e-9);
        }
    }
    // The coefficient's range is the instrument's.
    SimSceneC scene;
    std::string error;
    // Both ends of the range belong to it: 1 and -1 are read, 1.01 is refused.
    for (const char* good : {"refraction 1\n", "refraction -1\n", "refraction 0\n"})
    {
        std::istringstream in(good);
        EXPECT_TRUE(scene.parse(in, error)) << good << error;
    }
    for (const char* bad : {"refraction 1.01\n", "refraction -2\n", "refraction\n", "refraction k\n"})
    {
        std::istringstream in(bad);
        EXPECT_FALSE(scene.parse(in, error)) << bad;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the line number.
        EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
    }
}

TEST(SimEdmScene, EdmItemsAndTheirLimits)
{
    SimSceneC scene;
    std::string error;
    std::istringstream good("humidity 40\nprism-constant 0.03\nedm-delay 0\n");
    ASSERT_TRUE(scene.parse(good, error)) << error;
    EXPECT_EQ(scene.humidity, 40.0);
    EXPECT_EQ(scene.prismConstant, 0.03);
    // Zero is a legal delay, meaning no wait; -1 below is refused.
    EXPECT_EQ(scene.edmDelayMs, 0);
    for (const char* bad : {"humidity 101\n", "edm-delay -1\n", "prism-constant x\n"})
    {
        std::istringstream in(bad);
        EXPECT_FALSE(scene.parse(in, error)) << bad;
        EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
    }
    // At the reference air the correction is small.
    EXPECT_NEAR(SimEdmC::atmosphericPpm(1013.25, 12.0, 60.0), 0.1, 0.2);
}
} // namespace

// ---- the firmware update ---------------------------------------------------------------------

namespace
{
// The instrument's end of the EDM's line, opened as a port opens it.
class EdmLineEndC
{
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal. A
    // failed open leaves -1, which valid() reports and the destructor passes over.
    explicit EdmLineEndC(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~EdmLineEndC()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }
    void write(const std::string& bytes) const
    {
        size_t sent = 0;
        // A write may take only part of the bytes, so the loop goes on from what was sent. An
        // error ends it without a report; the caller notices by the reply that fails to come.
        while (sent < bytes.size())
        {
            const ssize_t n = ::write(m_fd, bytes.data() + sent, bytes.size() - sent);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }
    // The EDM's answer to what was written: one byte, or 0 when none came.
    // Real time: the simulated EDM's own thread answers; 5 s only bounds a
    // failure.
    unsigned char reply(int timeoutMs = 5000) const
    {
        pollfd p{m_fd, POLLIN, 0};
        unsigned char byte = 0;
        // poll also wakes for a hang-up or an error, so the byte counts only if read really
        // delivered one.
        if (::poll(&p, 1, timeoutMs) == 1 && ::read(m_fd, &byte, 1) == 1)
            return byte;
        return 0;
    }

private:
    int m_fd;
};

// CRC-16 with polynomial 0x1021 and start value 0, high bit first, as YMODEM uses it. Each byte
// enters at the top and is shifted out in eight steps. For the single byte 0x01 the register holds
// 0x0100, reaches 0x8000 after seven shifts, and the eighth drops the top bit and leaves 0x1021.
// The casts cut off the seventeenth bit that a shift in int would keep.
uint16_t ymodemCrc(const std::string& data)
{
    uint16_t crc = 0;
    for (unsigned char c : data)
    {
        crc = uint16_t(crc ^ (c << 8));
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// Start byte (0x02 for 1,024 data bytes, otherwise 0x01), block number, its complement, data, then
// the CRC with the high byte first. Number 2 goes out as 02 FD, and a 128-byte block is 133 bytes
// long. Short data is padded with fill, longer data is cut to size, and the CRC covers the
// padding. Numbers wrap after 255.
std::string ymodemBlock(unsigned number, std::string data, size_t size, char fill = 0x1A)
{
    data.resize(size, fill);
    const uint16_t crc = ymodemCrc(data);
    return std::string(1, size == 1024 ? 0x02 : 0x01) + char(number & 0xFF) + char(~number & 0xFF) + data +
           char(crc >> 8) + char(crc & 0xFF);
}

// A file that cannot be opened reads as empty, so comparing with a real image also fails when the
// file is missing.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds a temporary root and the instrument's end of the line. SetUp() builds an EDM that is never
// started; startWith() replaces it by one with the wanted scene items and starts that. Call
// startWith() before header(), which writes through m_line.
class SimEdmUpdate : public SimEdmFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        SimEdmFixture::SetUp();
    }
    void startWith(const char* sceneItems)
    {
        // parse() replaces what the scene held, so the basic scene is read again together with the
        // added items.
        std::istringstream in(std::string(SIMEDM_SCENE) + sceneItems);
        std::string error;
        ASSERT_TRUE(m_scene.parse(in, error)) << error;
        m_edm = std::make_unique<SimEdmC>(m_edmPty, m_scene, *m_board);
        m_edm->start();
        m_line = std::make_unique<EdmLineEndC>(m_edmPty.devicePath());
        ASSERT_TRUE(m_line->valid());
    }
    // Sends a header for `length` bytes; the EDM's answer.
    unsigned char header(size_t length)
    {
        // The command line and block 0 go out together and get a single reply. Block 0 holds the
        // file name, a zero byte and the length in decimal, padded with zeros; the '\0' is added
        // by itself because a string literal would end there.
        m_line->write(std::string(SimEdmC::UPDATE_COMMAND) + "\r\n");
        m_line->write(ymodemBlock(0, std::string("Hesk_EDM.fw") + '\0' + std::to_string(length), 128, 0));
        return m_line->reply();
    }

    TempRootC m_root;
    std::unique_ptr<EdmLineEndC> m_line;
};

TEST_F(SimEdmUpdate, KeepsExactlyTheImageAndReportsItsVersionAlsoAfterARestart)
{
    startWith("");
    // The image begins with the version text that the EDM must report once the update is done.
    std::string image = "SIMEDM_FWV0150";
    // The letters repeat every 23 bytes, which does not divide 128, so a block lost, doubled or
    // misplaced changes the file.
    while (image.size() < 1500)
        image += char('A' + image.size() % 23);
    ASSERT_EQ(header(image.size()), SimEdmC::ACK_BYTE);
    EXPECT_TRUE(m_edm->isUpdating());
    // What the instrument sends: one 1,024 block, then 128 blocks, the last
    // padded.
    std::vector<std::string> blocks = {ymodemBlock(1, image.substr(0, 1024), 1024)};
    // After the first 1,024 bytes 476 remain: three full blocks and one of 92 bytes padded with
    // 36, numbered 2 to 5. The length 1500 from the header is what lets the EDM drop the padding.
    for (size_t at = 1024, n = 2; at < image.size(); at += 128, ++n)
        blocks.push_back(ymodemBlock(unsigned(n), image.substr(at, 128), 128));
    ASSERT_EQ(blocks.size(), 5u);
    // The first three bytes are the block's head, so byte 10 is data. Its CRC stays as it was and
    // no longer fits.
    std::string damaged = blocks[2];
    damaged[10] ^= 0x40;
    m_line->write(blocks[0]);
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    m_line->write(blocks[1]);
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    // A damaged block is refused; a block sent again after a lost
    // acknowledgement is acknowledged and taken once.
    m_line->write(damaged);
    EXPECT_EQ(m_line->reply(), SimEdmC::NAK_BYTE);
    m_line->write(blocks[1]);
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    for (size_t i = 2; i < blocks.size(); ++i)
    {
        m_line->write(blocks[i]);
        EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE) << i;
    }
    m_line->write("\x04");
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    // An empty block 0 says that no further file follows. The EDM leaves the update only after
    // this, not at the end-of-file byte before it.
    m_line->write(ymodemBlock(0, "", 128, 0));
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    EXPECT_FALSE(m_edm->isUpdating());
    EXPECT_EQ(fileText(SimEdmC::firmwarePath()), image);
    EXPECT_EQ(m_edm->answer("EDM,GET,MAFV:0"), "#MAFV,SIMEDM_FWV0150,BOOT0100,HW0002");
    // Back to command lines.
    m_line->write("EDM,GET,MAFV:0\r\n");
    // Only the first byte is read; '#' already tells a value reply from an error line, which
    // starts with '%'.
    EXPECT_EQ(m_line->reply(), '#');

    // The next start runs the kept firmware.
    m_edm.reset();
    // This one is never started and received no update itself, so the version can only come from
    // the file that was kept.
    SimEdmC again(m_edmPty, m_scene, *m_board);
    EXPECT_EQ(again.answer("EDM,GET,MAFV:0"), "#MAFV,SIMEDM_FWV0150,BOOT0100,HW0002");
}

TEST_F(SimEdmUpdate, SceneItemsMakeItSilentOrRefuseABlock)
{
    // Block 2 is refused twice and then taken. The 300 bytes need three blocks (128 + 128 + 44)
    // and the third is never sent, so the transfer stays open.
    startWith("edm-update nak 2 2\n");
    ASSERT_EQ(header(300), SimEdmC::ACK_BYTE);
    const std::string image(300, 'x');
    m_line->write(ymodemBlock(1, image.substr(0, 128), 128));
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    for (int refusal = 0; refusal < 2; ++refusal)
    {
        m_line->write(ymodemBlock(2, image.substr(128, 128), 128));
        EXPECT_EQ(m_line->reply(), SimEdmC::NAK_BYTE) << refusal;
    }
    m_line->write(ymodemBlock(2, image.substr(128, 128), 128));
    EXPECT_EQ(m_line->reply(), SimEdmC::ACK_BYTE);
    // A transfer that never ends keeps nothing.
    EXPECT_FALSE(std::filesystem::exists(SimEdmC::firmwarePath()));

    // Both go before startWith(), which parses m_scene anew while a running EDM would still be
    // using it.
    m_edm.reset();
    m_line.reset();
    startWith("edm-update silent\n");
    m_line->write(std::string(SimEdmC::UPDATE_COMMAND) + "\r\n");
    m_line->write(ymodemBlock(0, std::string("Hesk_EDM.fw") + '\0' + "10", 128, 0));
    // Real time: nothing is to come; a short look is enough.
    EXPECT_EQ(m_line->reply(200), 0);
    // Silent means no reply, not deafness: the command was taken in and the EDM is in its update.
    EXPECT_TRUE(m_edm->isUpdating());

    SimSceneC scene;
    std::string error;
    // A refusal needs a block number of at least 1 and a count; silent takes no further word.
    for (const char* bad : {"edm-update quiet\n", "edm-update nak 0 1\n", "edm-update nak 3\n", "edm-update silent 2\n"})
    {
        std::istringstream in(bad);
        EXPECT_FALSE(scene.parse(in, error)) << bad;
        EXPECT_EQ(error.rfind("line 1: edm-update", 0), 0u) << error;
    }
}
} // namespace
