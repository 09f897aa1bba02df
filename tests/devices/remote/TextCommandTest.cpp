// The 59 text commands through a channel's reader, on the real pools.
#include "RemoteFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/CoreTypes.h"
#include "torvane/Torvane.h"

namespace
{
constexpr double TEXT_PI = 3.14159265358979323846;

// A measurement manager whose distance results a test sets. Clearing the
// distance (program 3) clears the offset status 168, as the EDM does.
class DistanceD : public TMCMgrIC
{
public:
    // Logs the program and the wait flag, so that a test can compare the exact order of calls.
    // Only program 14, the measurement itself, hands back the start code; a clearing with program
    // 3 answers 0 even while a failing start is set.
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        calls.push_back("measDist " + std::to_string(int(program)) + (wait ? " wait" : ""));
        if (program == TMC_MEASURE_PRG(3))
            CPLMgr::getInstance()->setStatus(168, 0);
        return program == TMC_MEASURE_PRG(14) ? start : 0;
    }
    short waitOnDist(long) override
    {
        calls.push_back("waitOnDist");
        return result;
    }
    // From here on the overrides do nothing, and they leave no entry in the call list. A test that
    // compares the list therefore sees distance calls only.
    short measAngle() override { return 0; }
    short measIncl(double&, double&) override { return 0; }
    short offsetDist(bool, double, double, double) override { return 0; }
    void requestEdmVersion() override {}
    void setElectricBubbleMode(bool) override {}
    short setHzAngle(double) override { return 0; }
    // The code with which a measurement starts, and below it the code the wait ends with. Both are
    // 0 for success, so a test sets just the one it wants to fail.
    short start = 0;
    short result = 0;
    std::vector<std::string> calls;
};

// One request and its exact reply. The step in "before" may be null; otherwise it runs right
// before the request is sent, to put the pools in the state the row needs.
struct TextCaseT
{
    const char* line;
    const char* reply;
    std::function<void(RemoteFixture&)> before;
};

class TextCommands : public RemoteFixture
{
protected:
    // Sends the rows in order on one fixture, so state carries over: a GET row often reads what
    // the SET row above it stored. Moving or removing a row can change the replies of later ones.
    // The line end is added to the request here, but the expected reply must spell out its own.
    void run(const std::vector<TextCaseT>& cases)
    {
        for (const TextCaseT& c : cases)
        {
            if (c.before)
                c.before(*this);
            EXPECT_EQ(exchange(std::string(c.line) + "\r\n"), c.reply) << c.line;
            m_seen.insert(wordOf(c.line));
        }
    }
    // Cuts the parameters off: "SET/PPM/999" has two slashes and becomes "SET/PPM", while
    // "GET/PPM" has one and stays whole.
    static std::string wordOf(const std::string& line)
    {
        const size_t slashes = size_t(std::count(line.begin(), line.end(), '/'));
        return slashes < 2 ? line : line.substr(0, line.rfind('/'));
    }
    // Stores the value under the last-measurement relation, which is where the distance replies
    // below take their number from. The assertion leaves only this helper when it fails; the test
    // itself goes on.
    void setLast(unsigned short id, double v)
    {
        ASSERT_EQ(SPLMgrC::getInstance()->setSysValue(id, v, false, SPLMgrIC::CALLER_INSIDE, VALUE_LAST_MEASUREMENT),
                  0);
    }
    std::set<std::string> m_seen;
};

TEST_F(TextCommands, SettingsReadAndWrittenWithTheirBoundsAndLists)
{
    // The bounds are inclusive: 999 ppm is taken and 999.5 refused, and a refused SET leaves the
    // stored value as it was. Whole-number settings drop the fraction and keep 16 bits before the
    // check, so 1.9 is stored as 1 and 65536 as 0. A surplus field is ignored for TEMP_PRESSURE
    // but refused for LASER_PLUMB. COMPENSATOR and TILT_CORRECTION are two words for one setting,
    // so each reads back what the other wrote.
    run({
        {"SET/STATION_COOR/99999999.999,-99999999.999,9999.999", "?\r\n", nullptr},
        {"GET/STATION_COOR", "99999999.999000,-99999999.999000,9999.999000\r\n", nullptr},
        {"SET/STATION_COOR/100000000,0,0", "@E103\r\n", nullptr},
        {"SET/STATION_COOR/1,2,10000", "@E103\r\n", nullptr},
        {"SET/STATION_COOR/1,2", "@E103\r\n", nullptr},
        // No point measured yet: refused, never the missing-value marker.
        {"GET/POINT_COOR", "@E103\r\n",
         [](RemoteFixture& f) {
             // One missing coordinate is enough: 81 and 83 hold numbers here, and still the whole
             // reply is refused. The TRACKING_DATA_COOR row that follows relies on the same three
             // values.
             f.setValue(81, 1.0);
             f.setValue(82, INVALID_DOUBLE);
             f.setValue(83, 3.5);
         }},
        {"GET/TRACKING_DATA_COOR", "@E103\r\n", nullptr},
        {"GET/POINT_COOR", "1.000000,2.000000,3.500000\r\n",
         [](RemoteFixture& f) {
             f.setValue(81, 1.0);
             f.setValue(82, 2.0);
             f.setValue(83, 3.5);
         }},
        {"GET/TRACKING_DATA_COOR", "1.000000,2.000000,3.500000\r\n", nullptr},
        {"SET/PPM/999", "?\r\n", nullptr},
        {"SET/PPM/999.5", "@E103\r\n", nullptr},
        {"SET/PPM/-999", "?\r\n", nullptr},
        {"GET/PPM", "-999.000000\r\n", nullptr},
        {"SET/TARGET_H/99.999", "?\r\n", nullptr},
        {"SET/TARGET_H/100", "@E103\r\n", nullptr},
        {"SET/TARGET_H/-99.999", "?\r\n", nullptr},
        {"GET/TARGET_H", "-99.999000\r\n", nullptr},
        {"SET/INSTRUMENT_H/1.55", "?\r\n", nullptr},
        {"SET/INSTRUMENT_H/-100", "@E103\r\n", nullptr},
        {"GET/INSTRUMENT_H", "1.550000\r\n", nullptr},
        {"SET/COMPENSATOR/2", "?\r\n", nullptr},
        {"GET/COMPENSATOR", "2\r\n", nullptr},
        {"GET/TILT_CORRECTION", "2\r\n", nullptr},
        {"SET/TILT_CORRECTION/1", "?\r\n", nullptr},
        {"GET/COMPENSATOR", "1\r\n", nullptr},
        {"SET/COMPENSATOR/3", "@E103\r\n", nullptr},
        {"SET/COMPENSATOR/-1", "@E103\r\n", nullptr},
        {"SET/LASER_POINTER/65536", "?\r\n", nullptr},
        {"GET/LASER_POINTER", "0\r\n", nullptr},
        {"SET/LASER_POINTER/1.9", "?\r\n", nullptr},
        {"GET/LASER_POINTER", "1\r\n", nullptr},
        {"SET/LASER_POINTER/2", "@E103\r\n", nullptr},
        {"SET/LASER_PLUMB/1", "?\r\n", nullptr},
        {"SET/LASER_PLUMB/1,1", "@E103\r\n", nullptr},
        {"GET/LASER_PLUMB", "1\r\n", nullptr},
        {"SET/LASER_PL_INTENSITY/3", "?\r\n", nullptr},
        {"GET/LASER_PL_INTENSITY", "3\r\n", nullptr},
        {"SET/LASER_PL_INTENSITY/5", "@E103\r\n", nullptr},
        {"SET/LASER_PL_INTENSITY/0", "@E103\r\n", nullptr},
        {"SET/TEMP_PRESSURE/-50,1300,9", "?\r\n", nullptr},
        {"GET/TEMP_PRESSURE", "-50.000000,1300.000000\r\n", nullptr},
        {"SET/TEMP_PRESSURE/70.1,1000", "@E103\r\n", nullptr},
        {"SET/TEMP_PRESSURE/20,299", "@E103\r\n", nullptr},
        {"SET/TEMP_PRESSURE/20", "@E103\r\n", nullptr},
        {"SET/REFRACTION_COEFF/0.16", "?\r\n", nullptr},
        {"SET/REFRACTION_COEFF/0.161", "@E103\r\n", nullptr},
        {"SET/REFRACTION_COEFF/0.059", "@E103\r\n", nullptr},
        {"GET/REFRACTION_COEFF", "0.160000\r\n", nullptr},
        {"SET/DISPLAY_CONTRAST_ILLU/7,1", "?\r\n", nullptr},
        {"GET/DISPLAY_CONTRAST_ILLU", "7,1\r\n", nullptr},
        {"SET/DISPLAY_CONTRAST_ILLU/11,1", "@E103\r\n", nullptr},
        {"SET/DISPLAY_CONTRAST_ILLU/7,2", "@E103\r\n", nullptr},
        {"SET/DISPLAY_CONTRAST_ILLU/7", "@E103\r\n", nullptr},
        {"SET/DISPLAY_ILLUMINATION/5", "?\r\n", nullptr},
        {"GET/DISPLAY_ILLUMINATION", "5\r\n", nullptr},
        {"SET/DISPLAY_ILLUMINATION/0", "@E103\r\n", nullptr},
        {"SET/DISPLAY_ILLUMINATION/6", "@E103\r\n", nullptr},
        {"GET/DISPLAY_ILLUMINATION", "5\r\n", nullptr},
        {"GET/DISPLAY_ILLUMINATION", "0\r\n", [](RemoteFixture& f) { f.setStatus(32, 70); }},
        {"SET/ANGLE_UNIT/3", "?\r\n", nullptr},
        {"SET/ANGLE_UNIT/4", "@E103\r\n", nullptr},
        {"GET/ANGLE_UNIT", "3\r\n", nullptr},
        {"SET/DISTANCE_UNIT/7", "?\r\n", nullptr},
        {"SET/DISTANCE_UNIT/3", "@E103\r\n", nullptr},
        {"GET/DISTANCE_UNIT", "7\r\n", nullptr},
        {"SET/PRESSURE_UNIT/4", "?\r\n", nullptr},
        {"SET/PRESSURE_UNIT/3", "@E103\r\n", nullptr},
        {"GET/PRESSURE_UNIT", "4\r\n", nullptr},
        {"SET/TEMP_UNIT/1", "?\r\n", nullptr},
        {"SET/TEMP_UNIT/2", "@E103\r\n", nullptr},
        {"GET/TEMP_UNIT", "1\r\n", nullptr},
        {"SET/HZ_CORRECTION/1", "?\r\n", nullptr},
        {"SET/HZ_CORRECTION/2", "@E103\r\n", nullptr},
        {"GET/HZ_CORRECTION", "1\r\n", nullptr},
        {"SET/HZ_DIRECTION/1", "?\r\n", nullptr},
        {"SET/HZ_DIRECTION/-1", "@E103\r\n", nullptr},
        {"GET/HZ_DIRECTION", "1\r\n", nullptr},
        {"GET/CURRENT_FACE", "1\r\n", [](RemoteFixture& f) { f.setStatus(170, 1); }},
    });
    // The 70 was put there by the last illumination row. GET answered 0 for it, since it is none
    // of the levels that SET stores, and reading left it alone.
    EXPECT_EQ(status(32), 70);
    EXPECT_EQ(status(33), 100);
    EXPECT_EQ(status(105), 75);
    // The serial number comes from the factory block of the data flash, where
    // the factory writes it (seven characters, zero-padded to 128 bytes); the
    // pool only reads it, and answers it in seven digits.
    const auto factorySerial = [](const char* digits) {
        // Makes the step that writes one serial number. The lambda keeps the pointer and not the
        // text, so it must be given a string that outlives the run, such as a literal. The zeroed
        // block supplies the padding behind the digits.
        return [digits](RemoteFixture&) {
            uint8_t block[128] = {};
            std::memcpy(block, digits, std::strlen(digits));
            ASSERT_TRUE(DataFlashMgr::getInstance()->write(block, sizeof block));
        };
    };
    // The first row has to come before any write, as it expects the serial number of a block that
    // holds none. "12345" then shows the zeros being added on the left, and "1234567" that seven
    // digits go out unchanged.
    run({
        {"GET/SN", "0000000\r\n", nullptr},
        {"GET/SN", "0012345\r\n", factorySerial("12345")},
        {"GET/SN", "1234567\r\n", factorySerial("1234567")},
    });
    // An outside pool write does not change it.
    (void)SPLMgrC::getInstance()->setSysValue(12, 99.0, false, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT);
    EXPECT_EQ(exchange("GET/SN\r\n"), "1234567\r\n");
    // The pressure from the accepted "-50,1300,9". The three refused TEMP_PRESSURE lines after it
    // have changed nothing.
    EXPECT_EQ(value(531), 1300.0);
    EXPECT_EQ(status(178), 0);
    EXPECT_EQ(status(173), 1);
    // The model text goes out cut to 20 characters; the battery as a number.
    const std::string model = exchange("GET/INSTRUMENT_MODEL\r\n");
    // 22 is the 20 characters of text plus "\r\n".
    EXPECT_LE(model.size(), 22u);
    EXPECT_EQ(model.substr(model.size() - 2), "\r\n");
    const std::string battery = exchange("GET/BATTERY_LEVEL\r\n");
    // The level itself is not known here, so only its form is checked: turned into an integer and
    // back, the reply must be the same text. Leading zeros, decimals or a unit would fail.
    EXPECT_EQ(std::to_string(std::atoi(battery.c_str())) + "\r\n", battery);
    m_seen.insert({"GET/INSTRUMENT_MODEL", "GET/BATTERY_LEVEL"});
    EXPECT_TRUE(lines().empty());
}

// The constants go in and out as the EDM settings show them: relative to
// the standard prism, as value 58 holds them for every type.
TEST_F(TextCommands, PrismConstantModeAndTypeFollowEachOther)
{
    // The type rows depend on the mode rows before them: type 1 is refused in mode 7 and type 2 in
    // mode 9, while in mode 1 type 5 is refused and type 7 taken. Constants travel in millimetres
    // and are answered with six decimals.
    run({
        {"SET/PRISM_CONS/0", "?\r\n", [](RemoteFixture& f) { f.setStatus(130, 0); }},
        {"GET/PRISM_TYPECONS", "0,0.000000\r\n", nullptr},
        {"SET/PRISM_CONS/-34.4", "?\r\n", nullptr},
        {"GET/PRISM_TYPECONS", "0,-34.400000\r\n", nullptr},
        {"SET/PRISM_CONS/999", "?\r\n", nullptr},
        {"SET/PRISM_CONS/-999.001", "@E103\r\n", nullptr},
        {"GET/PRISM_TYPECONS", "0,999.000000\r\n", nullptr},
        {"SET/EDM_MODE/7", "?\r\n", [](RemoteFixture& f) { f.setStatus(161, 0); }},
        {"GET/EDM_MODE", "7\r\n", nullptr},
        {"SET/PRISM_TYPE/1", "@E103\r\n", nullptr},
        {"SET/EDM_MODE/10", "?\r\n", nullptr},
        {"SET/EDM_MODE/6", "@E103\r\n", nullptr},
        {"SET/EDM_MODE/9", "?\r\n", [](RemoteFixture& f) { f.setStatus(161, 0); }},
        {"SET/PRISM_TYPE/2", "@E103\r\n", nullptr},
        {"SET/EDM_MODE/1", "?\r\n", nullptr},
        {"SET/PRISM_TYPE/5", "@E103\r\n", nullptr},
        {"SET/PRISM_TYPE/7", "?\r\n", nullptr},
    });
    EXPECT_EQ(status(130), 7);
    // Value 422 keeps the user prism's constant in metres, so 999 mm is 0.999. The changes of mode
    // and type since then have not touched it, and going back to type 0 brings it into value 58
    // again.
    EXPECT_NEAR(value(422), 0.999, 1e-12);
    setStatus(130, 0);
    EXPECT_NEAR(value(58), 0.999, 1e-12) << "the user prism's constant";

    // Mode and prism type before the request, the mode requested, and the type expected after it.
    // Going from mode 0 to 7 turns type 1 into 5; going back from 7 to 0 gives type 0, as the
    // earlier type is not remembered. Between 7 and 9 type 5 stays, and from mode 1 to 10 type 2
    // becomes 4.
    struct
    {
        short before;
        short type;
        short mode;
        short expected;
    } rules[] = {
        {0, 1, 7, 5}, {0, 1, 9, 5},  {7, 5, 0, 0}, {9, 5, 1, 0}, {7, 5, 9, 5}, {7, 5, 10, 0},
        {0, 1, 1, 1}, {0, 4, 5, 0}, {0, 2, 0, 2}, {1, 2, 10, 4},
    };
    for (const auto& r : rules)
    {
        // Both are set afresh for each row, so the rows do not build on one another as the table
        // above does.
        setStatus(161, r.before);
        setStatus(130, r.type);
        EXPECT_EQ(exchange("SET/EDM_MODE/" + std::to_string(r.mode) + "\r\n"), "?\r\n");
        EXPECT_EQ(status(130), r.expected) << r.before << " -> " << r.mode;
    }
    // For another type the user prism's constant is written, but only
    // type 0 copies it over again.
    setStatus(130, 3);
    EXPECT_EQ(exchange("SET/PRISM_CONS/-11.3\r\n"), "?\r\n");
    // -11.3 is also the fixed constant of type 3, so this reply looks the same with or without the
    // write. That the write reached the user prism shows in value 422: -11.3 mm held as -0.0113.
    EXPECT_EQ(exchange("GET/PRISM_TYPECONS\r\n"), "3,-11.300000\r\n");
    EXPECT_NEAR(value(422), -0.0113, 1e-12);
    setStatus(130, 0);
    EXPECT_NEAR(value(58), -0.0113, 1e-12);
    m_seen.insert("SET/EDM_MODE");
}

// Each fixed type: what GET/PRISM_TYPECONS answers is the constant the EDM
// settings show for it (they set the type and read value 58, in mm).
TEST_F(TextCommands, FixedPrismTypesAnswerTheConstantTheEdmSettingsShow)
{
    // Type 0 is left out because its constant is the user's and not a fixed one.
    struct
    {
        short type;
        const char* reply;
    } types[] = {{1, "1,-34.400000"}, {2, "2,-16.900000"}, {3, "3,-11.300000"}, {4, "4,0.000000"},
                 {5, "5,0.000000"},   {6, "6,0.000000"},   {7, "7,-4.400000"},  {9, "9,0.000000"},
                 {10, "10,0.000000"}};
    setValue(58, 0.0123); // the user prism's constant plays no part
    for (const auto& t : types)
    {
        // Has to come before value 58 is read, since that value follows the type.
        setStatus(130, t.type);
        char settings[32];
        // Metres to millimetres, in the same form as the reply. The reply is compared with the
        // pool and the pool with the table, so a wrong constant is noticed even if the command and
        // the pool agree on it.
        std::snprintf(settings, sizeof settings, "%d,%f", int(t.type), value(58) * 1000.0);
        EXPECT_EQ(exchange("GET/PRISM_TYPECONS\r\n"), std::string(settings) + "\r\n") << t.type;
        EXPECT_EQ(std::string(settings), t.reply);
    }
}

// Mended: the temperature and pressure changed, the atmospheric ppm the
// distance carries did not. It follows as the atmosphere settings compute
// it (pressure, dry temperature, the wet temperature of value 533).
TEST_F(TextCommands, TemperatureAndPressureRecomputeTheAtmosphericPpm)
{
    // The real corrections are needed for the ppm to be computed at all, as the end of this test
    // shows. The instance found here is kept so that it can be put back.
    UnitConversionIC* before = UnitConversionIC::instance();
    UnitConversionIC::install(UnitConversionC::getInstance());
    // The request carries only the dry temperature and the pressure. This wet temperature must be
    // the same 25.0 that is passed to the library below, or the two results would differ.
    setValue(533, 25.0);
    struct
    {
        double temperature, pressure;
    } airs[] = {{35.0, 850.0}, {-10.0, 1050.0}, {20.0, 1013.25}};
    for (const auto& air : airs)
    {
        char line[64];
        // %g prints six significant digits. 1013.25 has exactly six; a longer figure would reach
        // the command rounded, while the expected ppm is computed from the full one.
        std::snprintf(line, sizeof line, "SET/TEMP_PRESSURE/%g,%g\r\n", air.temperature, air.pressure);
        EXPECT_EQ(exchange(line), "?\r\n") << line;
        double ppm = 0.0;
        // The expected value comes straight from the library, which takes the pressure first,
        // whereas the request names the temperature first.
        ASSERT_EQ(TorvaneAtmosphericCorrection(air.pressure, air.temperature, 25.0, &ppm), 0);
        EXPECT_NEAR(value(522), ppm, 1e-9) << line;
        // Guards the comparison above against passing on two values near zero: each of these airs
        // must give a correction of more than 1 ppm.
        EXPECT_GT(std::fabs(value(522)), 1.0) << line;
    }
    // Refused: nothing changes.
    const double ppm = value(522);
    // 71 is above the upper limit for the temperature, while the pressure of 850 alone would be
    // taken. The pair is refused as a whole, so the ppm must be exactly the old one.
    EXPECT_EQ(exchange("SET/TEMP_PRESSURE/71,850\r\n"), "@E103\r\n");
    EXPECT_EQ(value(522), ppm);
    // Without the corrections the values are still taken, the ppm stays.
    UnitConversionIC::install(nullptr);
    EXPECT_EQ(exchange("SET/TEMP_PRESSURE/0,1000\r\n"), "?\r\n");
    EXPECT_EQ(value(532), 0.0);
    EXPECT_EQ(value(522), ppm);
    UnitConversionIC::install(before);
}

TEST_F(TextCommands, AnglesTiltsAndMeasurements)
{
    DistanceD distance;
    // This table still runs on the fixture's own manager. ANGLE_DEGREE writes degrees, minutes and
    // seconds: 1 rad is 57 degrees 17 minutes 44.8 seconds and goes out as 57.1744, with the
    // seconds cut and not rounded. The same angle is 63.661977 gon, the figure in the
    // TRACKING_DATA_ALL replies. The angles set here stay in force for the rest of the test.
    run({
        {"MEAS/ANGLE_DEGREE", "180.0000,90.0000\r\n",
         [](RemoteFixture& f) {
             f.setValue(21, TEXT_PI);
             f.setValue(22, TEXT_PI / 2.0);
         }},
        {"MEAS/ANGLE_GON", "200.0000,100.0000\r\n", nullptr},
        {"MEAS/ANGLE_DEGREE", "57.1744,57.1744\r\n",
         [](RemoteFixture& f) {
             f.setValue(21, 1.0);
             f.setValue(22, 1.0);
         }},
        {"MEAS/TILT_ALL", "0.000100,-0.000200\r\n",
         [](RemoteFixture& f) {
             f.setValue(61, 0.0001);
             f.setValue(62, -0.0002);
         }},
        // Mended: the invalid value is finite, yet no tilt.
        {"MEAS/TILT_ALL", "@E103\r\n", [](RemoteFixture& f) { f.setValue(62, INVALID_DOUBLE); }},
        {"GET/TRACKING_DATA", "0.000000\r\n", nullptr},
        {"GET/TRACKING_DATA_ALL", "0.000000,63.661977,63.661977\r\n", nullptr},
        {"MEAS/STOP_TRACKING", "?\r\n", nullptr},
    });
    // STOP_TRACKING was answered with "?" and left a request with the manager. The test takes it
    // out itself to look at its kind and slot.
    TmcRequestT stop;
    ASSERT_TRUE(m_tmc->takeRequest(stop));
    EXPECT_EQ(stop.kind, 0);
    EXPECT_EQ(stop.slot, 1);

    // Until now the tracking replies gave 0.000000 for the distance; with a last measurement
    // stored they give that one.
    setLast(31, 123.456789);
    EXPECT_EQ(exchange("GET/TRACKING_DATA\r\n"), "123.456789\r\n");
    EXPECT_EQ(exchange("GET/TRACKING_DATA_ALL\r\n"), "123.456789,63.661977,63.661977\r\n");

    // From here on the measuring commands meet the scripted manager, whose start and result are
    // both 0, so a measurement succeeds at once.
    TMCMgrIC::install(&distance);
    setValue(81, 10.0);
    setValue(82, 20.0);
    setValue(83, 30.0);
    setStatus(161, 0);
    // With status 174 at 2 all three measuring commands answer "@E151". The fourth row sets it to
    // 1, and the same commands then succeed.
    setStatus(174, 2);
    run({
        {"MEAS/DISTANCE_S", "@E151\r\n", nullptr},
        {"MEAS/POINT_COOR", "@E151\r\n", nullptr},
        {"MEAS/ALL", "@E151\r\n", nullptr},
        {"MEAS/DISTANCE_S", "123.456789\r\n", [](RemoteFixture& f) { f.setStatus(174, 1); }},
        {"MEAS/POINT_COOR", "10.000000,20.000000,30.000000\r\n", nullptr},
        {"MEAS/ALL", "123.456789,63.661977,63.661977\r\n", nullptr},
    });
    // Drops the calls logged by the successful rows, as the comparisons below expect the calls of
    // a single command.
    distance.calls.clear();
    // Nothing hit: the measurement fails, the last distance is cleared.
    distance.result = 1292;
    // Set to 1 so that a restore can be seen: the clearing with program 3 puts 168 to 0, and the 1
    // found afterwards means the command saved the status and wrote it back.
    setStatus(168, 1);
    EXPECT_EQ(exchange("MEAS/DISTANCE_S\r\n"), "@E139\r\n");
    EXPECT_EQ(distance.calls, (std::vector<std::string>{"measDist 14", "waitOnDist", "measDist 3 wait"}));
    EXPECT_EQ(status(168), 1);
    // Tilt out of range: no clearing.
    distance.calls.clear();
    distance.result = 1283;
    EXPECT_EQ(exchange("MEAS/POINT_COOR\r\n"), "@E139\r\n");
    EXPECT_EQ(distance.calls, (std::vector<std::string>{"measDist 14", "waitOnDist"}));
    // Aborted at the start: no wait.
    distance.calls.clear();
    distance.start = 8;
    EXPECT_EQ(exchange("MEAS/ALL\r\n"), "@E139\r\n");
    EXPECT_EQ(distance.calls, (std::vector<std::string>{"measDist 14"}));
    // Reflectorless beyond the range class (status 110: 2 for 30 m, 3 for 400 m).
    distance.start = 0;
    distance.result = 0;
    // The range check follows value 31 and not the figure in the reply. 35 m is beyond the 30 m
    // class but within the 400 m one, where the answer is still the last measurement of
    // 123.456789; 400.5 m is beyond both.
    setStatus(161, 7);
    setValue(31, 35.0);
    setStatus(110, 2);
    EXPECT_EQ(exchange("MEAS/DISTANCE_S\r\n"), "@E139\r\n");
    setStatus(110, 3);
    EXPECT_EQ(exchange("MEAS/DISTANCE_S\r\n"), "123.456789\r\n");
    setValue(31, 400.5);
    EXPECT_EQ(exchange("MEAS/DISTANCE_S\r\n"), "@E139\r\n");
    // A negative distance is refused: cleared, the offset status put back
    // and the failure marked in the temporary pool (entry 1001).
    setStatus(161, 0);
    setStatus(168, 1);
    setValue(32, -1.0);
    // The entry is created with 0.0 first, so the 1.0 read back at the end can only come from the
    // refused measurement.
    ASSERT_EQ(TPLMgrC::getInstance()->setData(1001, nullptr, 0.0, SPL_UNIT(3), 0, false), 0);
    // Start and result are 0 again, so this measurement succeeds and it is the negative value 32
    // that gets it refused. The list therefore shows a full measurement followed by the clearing.
    distance.calls.clear();
    EXPECT_EQ(exchange("MEAS/POINT_COOR\r\n"), "@E139\r\n");
    EXPECT_EQ(distance.calls, (std::vector<std::string>{"measDist 14", "waitOnDist", "measDist 3 wait"}));
    EXPECT_EQ(status(168), 1);
    char* marked = nullptr;
    double display = 0.0;
    double system = 0.0;
    SPL_UNIT kind = SPL_UNIT(0);
    char precision = 0;
    ASSERT_EQ(TPLMgrC::getInstance()->getData(1001, marked, display, system, kind, precision), 0);
    EXPECT_EQ(system, 1.0);
    // The scripted manager is a local object, so the fixture's own one has to be back in place
    // before it goes out of scope.
    TMCMgrIC::install(m_tmc);
    EXPECT_TRUE(lines().empty());
}

// A pool that holds the given tilts (first 61, second 62); every other value
// as its double.
class TiltPoolD : public doubles::SPLMgrD
{
public:
    explicit TiltPoolD(doubles::CallLogC& log) : SPLMgrD(log) {}
    // The base class makes the call first, so its log entry and return code stay as they are. Only
    // then are both the display and the system value of 61 and 62 replaced, which hands the
    // command a tilt no parser has filtered.
    short getSysValue(unsigned short id, double& display, double& system, int caller, VALUE_RELATION rel) override
    {
        const short rc = SPLMgrD::getSysValue(id, display, system, caller, rel);
        if (id == 61 || id == 62)
            system = display = id == 61 ? first : second;
        return rc;
    }
    double first = 0.0;
    double second = 0.0;
};

// Mended: a tilt of minus infinity went out as "-inf". Whatever is not a
// finite number answers "@E103": a tilt line's field the measurement
// manager publishes as the missing value, and a pool's value either way.
TEST_F(TextCommands, TiltAllAnswersNoNumberForATiltThatIsNotFinite)
{
    // The tilts are the third and fourth fields. They are put out in reverse order: the good line
    // below carries 0.0001,-0.0002 and the reply reads -0.000200,0.000100. The bad fields are
    // placed on either side so that both positions are tried.
    const char* lines[] = {"$AT:1.0,1.5,0.0001,-inf,0,0,0,7\r\n", "$AT:1.0,1.5,inf,0.0001,0,0,0,7\r\n",
                           "$AT:1.0,1.5,nan,0.0001,0,0,0,7\r\n"};
    for (const char* line : lines)
    {
        // A good line goes before each bad one. It shows that the refusal comes from the bad line
        // itself, and that a valid tilt is answered again after the previous refusal.
        m_tmc->parseAngleLine("$AT:1.0,1.5,0.0001,-0.0002,0,0,0,7\r\n");
        EXPECT_EQ(exchange("MEAS/TILT_ALL\r\n"), "-0.000200,0.000100\r\n");
        m_tmc->parseAngleLine(line);
        EXPECT_EQ(exchange("MEAS/TILT_ALL\r\n"), "@E103\r\n") << line;
    }
    doubles::CallLogC log;
    TiltPoolD pool(log);
    // Second half: the values now reach the command straight from the pool, without the line
    // parser in between, so the command's own check is what is tested.
    SPLMgrIC::install(&pool);
    const double inf = std::numeric_limits<double>::infinity();
    // The last two are finite, so a test for infinity and NaN alone would let them through; the
    // marker has to be refused with either sign.
    const double tilts[] = {-inf, inf, std::nan(""), -INVALID_DOUBLE, INVALID_DOUBLE};
    for (double tilt : tilts)
    {
        // The other tilt is kept valid in each pass, so one bad value in either position must be
        // enough to refuse the line.
        pool.first = 0.0001;
        pool.second = tilt;
        EXPECT_EQ(exchange("MEAS/TILT_ALL\r\n"), "@E103\r\n") << tilt;
        pool.first = tilt;
        pool.second = 0.0001;
        EXPECT_EQ(exchange("MEAS/TILT_ALL\r\n"), "@E103\r\n") << tilt;
    }
    // The second tilt is still the 0.0001 of the last pass. With both finite the reply is a pair
    // of numbers again, so the refusals left nothing behind.
    pool.first = -0.001;
    EXPECT_EQ(exchange("MEAS/TILT_ALL\r\n"), "-0.001000,0.000100\r\n");
    // The pool above is local as well, and the real one has to return before it is destroyed.
    SPLMgrIC::install(SPLMgrC::getInstance());
}

TEST_F(TextCommands, HorizontalAngleIsSetThroughTheManager)
{
    DistanceD manager;
    TMCMgrIC::install(&manager);
    setStatus(122, 1);
    // Starts at 0 so that the 1 expected after the request is known to come from it.
    setStatus(121, 0);
    EXPECT_EQ(exchange("SET/HZ_ANGLE/1.5\r\n"), "?\r\n");
    EXPECT_EQ(value(426), 1.5);
    EXPECT_EQ(status(121), 1);
    EXPECT_EQ(exchange("SET/HZ_ANGLE/1,2\r\n"), "@E103\r\n");
    // Mended: 400 nines read as infinity and locked the circle. Refused
    // before anything: no distance cleared, no angle set.
    EXPECT_EQ(exchange("SET/HZ_ANGLE/" + std::string(400, '9') + "\r\n"), "@E103\r\n");
    // Still the angle of the first request: neither the one with two fields nor the one that
    // overflows a double has replaced it.
    EXPECT_EQ(value(426), 1.5);
    // One entry for three requests: the accepted angle cleared the distance once, and the two
    // refused ones never got as far as the manager's distance call.
    EXPECT_EQ(manager.calls, std::vector<std::string>{"measDist 3 wait"});
    TMCMgrIC::install(m_tmc);
}

TEST_F(TextCommands, TheTableHoldsExactlyTheFiftyNineWords)
{
    const std::vector<std::string> words = m_channel->msgHandler().textCommands().words();
    EXPECT_EQ(words.size(), 59u);
    size_t set = 0, get = 0, meas = 0;
    for (const std::string& w : words)
    {
        // Finding the prefix at position 0 means that the word starts with it, and the comparison
        // adds 1 or 0. As 23, 29 and 7 make 59, no word can start with anything else; a new
        // command has to be added to the total and to its group.
        set += w.rfind("SET/", 0) == 0;
        get += w.rfind("GET/", 0) == 0;
        meas += w.rfind("MEAS/", 0) == 0;
    }
    EXPECT_EQ(set, 23u);
    EXPECT_EQ(get, 29u);
    EXPECT_EQ(meas, 7u);
}
} // namespace
