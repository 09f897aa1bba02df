// Values that are not finite through the remote setters, and what a restart
// loads after them: the request table through a channel's reader on the
// real pools and measurement manager, restarted through the pool files.
#include "RemoteFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "devices/TMCMgr/CalPointSetsC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double GUARD_TWO_PI = 6.28318530717958647692;
// 400 nines pass the text commands' numeric test and read as infinity.
const std::string GUARD_NINES(400, '9');

class ValueGuards : public RemoteFixture
{
protected:
    // The horizontal angle an angle line gives now (the same reading each time).
    double hzNow()
    {
        EXPECT_EQ(m_tmc->parseAngleLine("$AT:1.0,1.5,0,0,0,0,0,7\r\n"), 0);
        return value(21);
    }
    // Sets the angle the reading of hzNow gives.
    std::string setHz(double angle)
    {
        hzNow();
        return exchangeOnClock("%F1Q,12007:" + std::to_string(angle) + "\r\n");
    }
    // Saves the pools as the save request does and starts the pools and the
    // measurement manager again from their files.
    void restart()
    {
        ASSERT_EQ(exchange("%F1Q,12030:\r\n"), "%F1P,0,0:0\r\n");
        TMCMgrC::destroyInstance();
        SPLMgrC::destroyInstance();
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        m_tmc = TMCMgrC::getInstance();
        ASSERT_TRUE(m_tmc->init());
    }
};

// Mended: "nan", "inf" and 400 nines answered success and locked the circle
// at nan. Each setter of an angle, distance, coordinate, height, temperature
// or pressure refuses them with its family's answer and changes nothing.
TEST_F(ValueGuards, NotFiniteValuesAreRefusedAndChangeNothing)
{
    // Values the refused setters write, each with a value of its own (the
    // instrument errors among them act on the angle set below).
    const unsigned short watched[] = {426, 934, 935, 946, 963, 964, 4000, 4003, 4004, 4005, 4006,
                                      84,  85,  86,  87,  88,  525, 58,  422, 531, 532, 538, 522};
    std::vector<double> before;
    for (unsigned short id : watched)
    {
        setValue(id, 0.001 * id);
        before.push_back(value(id));
    }
    ASSERT_EQ(setHz(1.25), "%F1P,0,0:0\r\n");
    ASSERT_NEAR(hzNow(), 1.25, 1e-9);
    const std::string offset = exchange("%F1Q,12006:\r\n");
    TmcRequestT request;
    while (m_tmc->takeRequest(request))
    {
    }
    struct
    {
        std::string line;
        const char* reply;
    } cases[] = {
        {"%F1Q,12007:nan", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12007:inf", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12007:-inf", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12007:" + GUARD_NINES, "%F1P,0,0:1002\r\n"},
        {"%F1Q,12007:1e999", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12022:NAN", "%F1P,0,0:1002\r\n"},
        {"SET/HZ_ANGLE/" + GUARD_NINES, "@E103\r\n"},
        {"SET/HZ_ANGLE/-" + GUARD_NINES, "@E103\r\n"},
        {"%F1Q,12009:inf", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12013:nan", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12015:-inf", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12011:inf", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12017:0.5,nan", "%F1P,0,0:1002\r\n"},
        {"%F1Q,12021:1,2,inf,4", "%F1P,0,0:1002\r\n"},
        {"SET/STATION_COOR/" + GUARD_NINES + ",0,0", "@E103\r\n"},
        {"SET/STATION_COOR/0,0,-" + GUARD_NINES, "@E103\r\n"},
        {"SET/TARGET_H/" + GUARD_NINES, "@E103\r\n"},
        {"SET/INSTRUMENT_H/-" + GUARD_NINES, "@E103\r\n"},
        {"SET/PPM/" + GUARD_NINES, "@E103\r\n"},
        {"SET/PRISM_CONS/" + GUARD_NINES, "@E103\r\n"},
        {"SET/TEMP_PRESSURE/" + GUARD_NINES + ",1000", "@E103\r\n"},
        {"SET/TEMP_PRESSURE/20," + GUARD_NINES, "@E103\r\n"},
        {"SET/REFRACTION_COEFF/" + GUARD_NINES, "@E103\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line.substr(0, 40));
        EXPECT_EQ(exchange(c.line + "\r\n"), c.reply);
        EXPECT_EQ(exchange("%F1Q,12006:\r\n"), offset);
        const double hz = hzNow();
        EXPECT_TRUE(std::isfinite(hz));
        EXPECT_NEAR(hz, 1.25, 1e-9);
        for (size_t i = 0; i < std::size(watched); ++i)
            EXPECT_EQ(value(watched[i]), before[i]) << watched[i];
        EXPECT_FALSE(m_tmc->hasPendingRequest()) << "no distance cleared";
    }
    // The valid set takes.
    EXPECT_EQ(setHz(0.75), "%F1P,0,0:0\r\n");
    EXPECT_NEAR(hzNow(), 0.75, 1e-9);
    EXPECT_TRUE(lines().empty());
}

// Mended: the instrument errors took any finite number (a V index of 36
// gon), and the calibration's own setters cached or stored what the pool
// would not keep. Every setter of an instrument error or constant, remote
// or local, refuses a value out of its range and writes nothing; after a
// restart V and Hz read as before.
TEST_F(ValueGuards, InstrumentErrorsOutOfTheirRangeAreRefusedRemotelyAndLocally)
{
    const double v0 = [&] {
        hzNow();
        return value(22);
    }();
    const unsigned short watched[] = {934, 935, 946, 963, 964, 4000, 4001, 4002, 4003, 4004, 4005, 4006};
    std::vector<double> before;
    for (unsigned short id : watched)
        before.push_back(value(id));
    const auto unchanged = [&] {
        for (size_t i = 0; i < std::size(watched); ++i)
            EXPECT_EQ(value(watched[i]), before[i]) << watched[i];
    };
    const char* const lines[] = {"%F1Q,12009:0.58",         "%F1Q,12009:1.7976931348623157e308",
                                 "%F1Q,12013:-0.0101",      "%F1Q,12015:3.2",
                                 "%F1Q,12017:0.0005,0.002", "%F1Q,12017:-0.01,0"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(exchange(std::string(line) + "\r\n"), "%F1P,0,0:2\r\n");
        unchanged();
    }
    // In range: taken.
    EXPECT_EQ(exchange("%F1Q,12009:0.0099\r\n"), "%F1P,0,0:0\r\n");
    EXPECT_EQ(value(946), 0.0099);
    EXPECT_EQ(exchange("%F1Q,12009:0\r\n"), "%F1P,0,0:0\r\n");

    CalPointSetsC* cal = CalPointSetsC::getInstance();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(cal->setAngleConstant(nan), DEV_RC_INVALID);
    EXPECT_EQ(cal->setConstantPair(1.0, INVALID_DOUBLE), DEV_RC_INVALID);
    const double four[4] = {1.0, 2.0, -std::numeric_limits<double>::infinity(), 4.0};
    EXPECT_EQ(cal->setFourConstants(four), DEV_RC_INVALID);
    unchanged();
    EXPECT_EQ(cal->getAngleConstant(), before[5]);

    restart();
    hzNow();
    EXPECT_EQ(value(22), v0);
    unchanged();
}

// Mended: after a restart the saved offset came back as the largest double.
// Refused sets leave nothing to save; a value saved outside its range (the
// marker an earlier build wrote for one that was not finite) loads as its
// default, through the real pool files.
TEST_F(ValueGuards, ARestartKeepsHzAndLoadsSavedValuesOutsideTheirRangeAsTheirDefaults)
{
    ASSERT_EQ(setHz(1.25), "%F1P,0,0:0\r\n");
    for (const char* line : {"%F1Q,12007:nan", "%F1Q,12022:-inf", "%F1Q,12011:inf", "%F1Q,12009:nan"})
        EXPECT_EQ(exchange(std::string(line) + "\r\n"), "%F1P,0,0:1002\r\n") << line;
    EXPECT_EQ(exchange("SET/HZ_ANGLE/" + GUARD_NINES + "\r\n"), "@E103\r\n");
    restart();
    EXPECT_NEAR(hzNow(), 1.25, 1e-9);
    const double offset = value(5000);
    EXPECT_TRUE(offset >= 0.0 && offset <= GUARD_TWO_PI) << offset;
    EXPECT_EQ(m_tmc->getHzOffset(), offset);

    struct
    {
        unsigned short id;
        double saved;
        double loaded;
    } rows[] = {
        {5000, INVALID_DOUBLE, 0.0},
        {5000, -INVALID_DOUBLE, 0.0},
        {5000, 7.0, 0.0},
        {5000, -0.5, 0.0},
        {5000, 2.5, 2.5},
        {426, INVALID_DOUBLE, 0.0},
        {426, -7.5, -7.5},
        {946, INVALID_DOUBLE, 0.0},
        {963, -INVALID_DOUBLE, 0.0},
        {4000, INVALID_DOUBLE, 0.0},
        {4005, 1e-7, 1e-7},
        // A missing height is the marker on purpose; no range to leave.
        {87, INVALID_DOUBLE, INVALID_DOUBLE},
        {531, 900.0, 900.0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.id) + " saved " + std::to_string(r.saved));
        setValue(r.id, r.saved);
        restart();
        EXPECT_EQ(value(r.id), r.loaded);
    }
    // The offset loaded as 0: the angle is the reading itself again, finite.
    setValue(5000, INVALID_DOUBLE);
    restart();
    EXPECT_EQ(m_tmc->getHzOffset(), 0.0);
    EXPECT_NEAR(hzNow(), 1.0, 1e-9);
}
} // namespace
