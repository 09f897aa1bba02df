// The angle computation (ordinal 1) and the calibration computations
// (ordinals 8 to 11): the worked example, the result codes, the properties
// the device services rely on, and the table an independent Python
// recomputation checks (tests/torvane/reference_angles.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "torvane/Torvane.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

// The zeroed struct leaves tilts, corrections, heights and coordinates at 0, so a test sets just
// the values it is about. Tests of the angle line clear newDistance again.
TmcCalcInputT distanceInput()
{
    TmcCalcInputT in{};
    in.compensatorMode = 1;
    in.refraction = 0.13;
    in.newDistance = 1;
    return in;
}

TEST(TorvaneAngleComputation, WorkedExampleOfTheReduction)
{
    // V 1.0, S 100 m, k 0.13, station height 10, instrument 1.5, reflector 1.8.
    TmcCalcInputT in = distanceInput();
    in.vReading = 1.0;
    in.slopeDistance = 100.0;
    in.stationHeight = 10.0;
    in.instrumentHeight = 1.5;
    in.reflectorHeight = 1.8;
    TmcCalcOutputT out{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
    // 100 * sin(1.0) is 84.1470985, and the curvature and refraction term takes off 0.0006665. A
    // plain sine would miss the tolerance by far.
    EXPECT_NEAR(out.horizontalDistance, 84.1464320, 5e-8);
    // 100 * cos(1.0) is 54.0302306, the heights 1.5 - 1.8 take off 0.3, and curvature and
    // refraction add 0.0004829.
    EXPECT_NEAR(out.heightDifference, 53.7307135, 5e-8);
    EXPECT_NEAR(out.targetHeight, 63.7307135, 5e-8);
    // With no prism constant and no ppm the slope distance must come through unchanged, so the
    // comparison is exact.
    EXPECT_EQ(out.slopeDistance, 100.0);
    EXPECT_EQ(out.v, 1.0);
}

TEST(TorvaneAngleComputation, DistanceCarriesPrismConstantAndTheTwoDevicePpmOnly)
{
    TmcCalcInputT in = distanceInput();
    // A level sight.
    in.vReading = PI / 2;
    in.slopeDistance = 200.0;
    in.prismConstant = -0.0344; // system value 58 negated
    in.ppmAtmospheric = 12.0;
    in.ppmIndividual = -2.0;
    in.ppm523 = 300.0; // applied by the programs, never here
    in.ppm524 = -150.0;
    TmcCalcOutputT out{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
    // The constant is added before the scaling: 199.9656 times 1 + (12 - 2) * 1e-6 gives 199.9676.
    // Had ppm523 and ppm524 been applied, their sum of 150 ppm would add about 0.03 m.
    EXPECT_NEAR(out.slopeDistance, (200.0 - 0.0344) * (1 + 10e-6), 1e-12);
}

TEST(TorvaneAngleComputation, DistancesOnlyWithTheNewDistanceFlag)
{
    TmcCalcInputT in = distanceInput();
    // distanceValid stays 0 from the zeroed struct, so neither a new nor an earlier distance is on
    // offer.
    in.newDistance = 0;
    in.vReading = 1.2;
    in.slopeDistance = 100.0;
    TmcCalcOutputT out{};
    // Marker values that no computation here would give. They must survive the call, while V is
    // still written.
    out.slopeDistance = 42.0;
    out.targetEasting = 43.0;
    ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
    EXPECT_EQ(out.slopeDistance, 42.0);
    EXPECT_EQ(out.targetEasting, 43.0);
    EXPECT_EQ(out.v, 1.2);
}

TEST(TorvaneAngleComputation, WithoutNewDistanceValuesFollowTheAnglesWhileTheDistanceIsValid)
{
    // Last horizontal distance 50 m; the telescope turned to V 1.2, Hz 0.3.
    TmcCalcInputT in = distanceInput();
    in.newDistance = 0;
    in.distanceValid = 1;
    in.lastHorizontalDistance = 50.0;
    in.vReading = 1.2;
    in.hzReading = 0.3;
    in.stationEasting = 100.0;
    in.stationNorthing = 200.0;
    in.stationHeight = 10.0;
    in.instrumentHeight = 1.5;
    in.reflectorHeight = 1.8;
    TmcCalcOutputT out{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
    // The slope distance reduces to the horizontal distance as a measured one
    // does (the earth's curvature and refraction included), the height
    // difference is that slope distance's.
    const double r = TORVANE_ANGLE_EARTH_RADIUS;
    // The forward reduction, with z the zenith angle and 0.13 the refraction from distanceInput().
    // The function has to go from horizontal to slope, and the test checks that by reducing its
    // answer again.
    const auto horizontal = [r](double s, double z) {
        return s * std::sin(z) - s * s * (2.0 - 0.13) * std::sin(2.0 * z) / (4.0 * r);
    };
    const auto height = [r](double s, double z) {
        return s * std::cos(z) + s * s * std::sin(z) * std::sin(z) * (1.0 - 0.13) / (2.0 * r) + 1.5 - 1.8;
    };
    EXPECT_NEAR(horizontal(out.slopeDistance, 1.2), 50.0, 1e-9);
    // 50 / sin(1.2) is about 53.6458, and the reduction's term adds some 0.00015 m to it, well
    // above the limit of 0.00001.
    EXPECT_GT(out.slopeDistance - 50.0 / std::sin(1.2), 1e-5); // the reduction's term is not left out
    const double dh = height(out.slopeDistance, 1.2);
    EXPECT_NEAR(out.horizontalDistance, 50.0, 1e-12);
    EXPECT_NEAR(out.heightDifference, dh, 1e-9);
    // Hz counts clockwise from north, so the sine goes to the easting and the cosine to the
    // northing: about 114.776 and 247.767.
    EXPECT_NEAR(out.targetEasting, 100.0 + 50.0 * std::sin(0.3), 1e-9);
    EXPECT_NEAR(out.targetNorthing, 200.0 + 50.0 * std::cos(0.3), 1e-9);
    EXPECT_NEAR(out.targetHeight, 10.0 + dh, 1e-9);

    // Turned in V, the horizontal distance stays.
    in.vReading = 1.1;
    // A fresh output, because out is still needed below for the comparison with face II.
    TmcCalcOutputT turned{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &turned, 1), 0);
    EXPECT_NEAR(horizontal(turned.slopeDistance, 1.1), 50.0, 1e-9);
    EXPECT_NEAR(turned.heightDifference, height(turned.slopeDistance, 1.1), 1e-9);

    // Face II looks the other way along the same vertical plane.
    in.vReading = 2 * PI - 1.2;
    in.hzReading = 0.3 + PI;
    TmcCalcOutputT faceTwo{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &faceTwo, 1), 0);
    EXPECT_NEAR(faceTwo.heightDifference, dh, 1e-9);
    EXPECT_NEAR(faceTwo.targetEasting, out.targetEasting, 1e-9);
}

// A measurement record takes the current values, which the next angle line
// may already have computed again: with the telescope where it measured, that
// line gives the measured values to the last bit, whatever the distance and
// the zenith angle (steep, level, face II), its corrections and the height
// difference's sign.
TEST(TorvaneAngleComputation, TheLineAfterADistanceKeepsItsValuesWhileTheTelescopeStands)
{
    struct CaseT
    {
        double slope, v, prismConstant, ppm;
    };
    // The first V lies just below the horizon and gives a height difference near -2.60 m, the
    // second just above it and gives about +0.45 m. The fifth is a face II reading.
    const CaseT cases[] = {
        {129.79015, 1.5912242, 0.0, 10.5}, {120.24404, 1.567478, -0.0344, 0.0}, {2999.1234, 1.2, 0.0175, -35.0},
        {0.75, 0.3, 0.0, 0.0},             {850.5, 2 * PI - 1.45, 0.0, 522.0},  {47.2189, PI / 2, 0.0, 4.2},
    };
    for (const CaseT& c : cases)
    {
        TmcCalcInputT in = distanceInput();
        in.vReading = c.v;
        in.hzReading = 0.7;
        in.slopeDistance = c.slope;
        in.prismConstant = c.prismConstant;
        in.ppmAtmospheric = c.ppm;
        in.distanceValid = 1;
        in.stationEasting = 2600.0;
        in.stationNorthing = 4050.0;
        in.stationHeight = 352.4;
        in.instrumentHeight = 1.55;
        in.reflectorHeight = 1.5;
        TmcCalcOutputT measured{};
        ASSERT_EQ(TorvaneAngleComputation(&in, &measured, 1), 0);
        // From here the input is that of the next angle line: no new distance, and the horizontal
        // distance just computed handed back as the last one.
        in.newDistance = 0;
        in.lastHorizontalDistance = measured.horizontalDistance;
        TmcCalcOutputT next = measured;
        // Cleared so that a value merely left over from the copy cannot pass for a computed one.
        next.slopeDistance = next.heightDifference = next.targetHeight = 0.0;
        ASSERT_EQ(TorvaneAngleComputation(&in, &next, 1), 0);
        // EXPECT_EQ on purpose: a difference in the last bit is a failure, so a tolerance here
        // would give up what the test is for.
        EXPECT_EQ(next.slopeDistance, measured.slopeDistance) << c.slope << " " << c.v;
        EXPECT_EQ(next.horizontalDistance, measured.horizontalDistance) << c.slope << " " << c.v;
        EXPECT_EQ(next.heightDifference, measured.heightDifference) << c.slope << " " << c.v;
        EXPECT_EQ(next.targetEasting, measured.targetEasting) << c.slope << " " << c.v;
        EXPECT_EQ(next.targetNorthing, measured.targetNorthing) << c.slope << " " << c.v;
        EXPECT_EQ(next.targetHeight, measured.targetHeight) << c.slope << " " << c.v;
    }
}

TEST(TorvaneAngleComputation, WithoutAValidDistanceNothingButTheAnglesChange)
{
    TmcCalcInputT in = distanceInput();
    in.newDistance = 0;
    in.lastHorizontalDistance = 50.0;
    in.vReading = 1.2;
    // Two ways to have no usable distance: the flag is off although 50 m is stored, or the flag is
    // on and the stored distance is 0. The second pass overwrites the 50 m, so the order of the
    // two matters.
    for (const uint8_t valid : {uint8_t(0), uint8_t(1)})
    {
        in.distanceValid = valid;
        if (valid != 0)
            in.lastHorizontalDistance = 0.0; // no distance measured yet
        TmcCalcOutputT out{};
        out.heightDifference = 42.0;
        ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
        EXPECT_EQ(out.heightDifference, 42.0) << int(valid);
    }
}

TEST(TorvaneAngleComputation, HzIsTheCorrectedDirectionLessTheOffsetModuloTwoPi)
{
    TmcCalcInputT in{};
    in.vReading = 1.3;
    // Makes the corrected direction differ from the reading of 0, so the offset is seen to come
    // off the corrected value. Tilts and compensator are left at 0.
    in.collimation = 0.0002;
    TmcCalcOutputT out{};
    ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
    // Taken with an offset of 0, as the base for the loop.
    const double corrected = out.hz;
    for (double offset : {0.0, 1.0, 5.5, -2.0, 20.0})
    {
        in.hzOffset = offset;
        ASSERT_EQ(TorvaneAngleComputation(&in, &out, 1), 0);
        // fmod keeps the sign of its first argument, so a turn is added and the remainder taken
        // again. For offset 20 the inner result is about -1.15, which becomes about 5.13.
        const double expected = std::fmod(std::fmod(corrected - offset, 2 * PI) + 2 * PI, 2 * PI);
        EXPECT_NEAR(out.hz, expected, 1e-14) << offset;
        EXPECT_GE(out.hz, 0.0);
        // The range is half open: a full turn must come out as 0.
        EXPECT_LT(out.hz, 2 * PI);
    }
}

TEST(TorvaneAngleComputation, TiltCodesAndCompensatorSwitches)
{
    struct CaseT
    {
        const char* what;
        // The two tilts of the line, stored in lineFields[0] and lineFields[1].
        double first, second;
        uint8_t mode;
        int compensate;
        short rc;
        double v; // the zenith angle that comes out of a reading of 1.0
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first tilt goes into V: 1.0 + 0.001 gives 1.001. Beyond the range the call answers 1283
    // but still corrects V, to 1.0018, while an unreadable tilt answers 1284 and leaves V at 1.0.
    // With either switch off, a tilt of 0.003 is neither reported nor applied.
    const CaseT cases[] = {
        {"within range", 0.001, -0.0015, 1, 1, 0, 1.001},
        {"first beyond", 0.0018, 0.0, 1, 1, 1283, 1.0018},
        {"second beyond", 0.0, -0.0018, 1, 1, 1283, 1.0},
        {"unreadable", nan, 0.0, 1, 1, 1284, 1.0},
        {"compensator off", 0.003, nan, 0, 1, 0, 1.0},
        {"not compensated", 0.003, 0.0, 1, 0, 0, 1.0},
    };
    for (const auto& c : cases)
    {
        TmcCalcInputT in{};
        in.vReading = 1.0;
        in.lineFields[0] = c.first;
        in.lineFields[1] = c.second;
        in.compensatorMode = c.mode;
        TmcCalcOutputT out{};
        EXPECT_EQ(TorvaneAngleComputation(&in, &out, c.compensate), c.rc) << c.what;
        EXPECT_NEAR(out.v, c.v, 1e-15) << c.what;
    }
}

TEST(TorvaneAngleComputation, RefusesWhatItCannotCompute)
{
    TmcCalcInputT in{};
    TmcCalcOutputT out{};
    // Hz results lie below 2 pi, so 9.0 can be no result and shows that the refused call wrote
    // nothing.
    out.hz = 9.0;
    EXPECT_EQ(TorvaneAngleComputation(nullptr, &out, 1), TORVANE_ERR_NULL_OUTPUT);
    EXPECT_EQ(TorvaneAngleComputation(&in, nullptr, 1), TORVANE_ERR_NULL_OUTPUT);
    in.hzReading = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TorvaneAngleComputation(&in, &out, 1), TORVANE_ERR_NOT_FINITE);
    EXPECT_EQ(out.hz, 9.0);
}

TEST(TorvaneCalibration, RefusesSetsThatAreNotOneFaceOfEach)
{
    using ProcT = short (*)(const TmcCalSetT*, double*, double*);
    // The four procedures share one signature, so one loop can put the same bad sets to each.
    const ProcT procs[] = {TorvaneHzCollimation, TorvaneTiltingAxis, TorvaneVerticalIndex, TorvaneCompensatorIndex};
    TmcCalSetT sameFace{};
    sameFace.face[0] = {1.0, 1.2, 0, 0};
    sameFace.face[1] = {1.0 + PI, 1.3, 0, 0};
    TmcCalSetT empty{};
    // The zenith angles 1.2 and 2 pi - 1.2 form a proper pair of faces. The direction that is not
    // a number is thus the sole reason to refuse.
    TmcCalSetT notFinite{};
    notFinite.face[0] = {std::nan(""), 1.2, 0, 0};
    notFinite.face[1] = {1.0 + PI, 2 * PI - 1.2, 0, 0};
    double value = 5, second = 5;
    for (ProcT proc : procs)
    {
        EXPECT_EQ(proc(&sameFace, &value, &second), TORVANE_ERR_OUT_OF_RANGE);
        EXPECT_EQ(proc(&empty, &value, &second), TORVANE_ERR_OUT_OF_RANGE);
        EXPECT_EQ(proc(&notFinite, &value, &second), TORVANE_ERR_NOT_FINITE);
        EXPECT_EQ(proc(nullptr, &value, &second), TORVANE_ERR_NULL_OUTPUT);
        EXPECT_EQ(proc(&sameFace, nullptr, &second), TORVANE_ERR_NULL_OUTPUT);
    }
    // Looked at once after the loop: none of the refused calls may have written the value.
    EXPECT_EQ(value, 5.0);
    // The tilting axis cannot be found from a horizontal pointing.
    TmcCalSetT flat{};
    // The tilting axis acts on Hz with the cotangent of the zenith angle, which is 0 at pi / 2.
    flat.face[0] = {1.0, PI / 2, 0, 0};
    flat.face[1] = {1.0 + PI + 0.0002, 3 * PI / 2, 0, 0};
    EXPECT_EQ(TorvaneTiltingAxis(&flat, &value, &second), TORVANE_ERR_OUT_OF_RANGE);
    // The same set is good enough for the collimation, so the refusal above belongs to the tilting
    // axis and not to the set.
    EXPECT_EQ(TorvaneHzCollimation(&flat, &value, &second), 0);
    // The directions differ by pi + 0.0002, and the result is half of that excess with its sign
    // turned: -0.0001.
    EXPECT_NEAR(value, -0.0001, 1e-15);
}

// ---- the table the Python recomputation reads -------------------------------------

double lcg(uint64_t& state, double low, double high)
{
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on. The shift below keeps
    // the top 53 bits, as many as a double holds exactly, so the fraction lies from 0 up to but
    // not including 1.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * double(state >> 11) / double(1ULL << 53);
}

// Writes the bytes as they lie in memory, padding included. The reader must know the struct layout
// and the byte order, and a changed field in either struct changes the table's format.
void writeHex(std::ofstream& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Two digits and the terminating zero.
    char buf[3];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        out << buf;
    }
}

// Each line: "1 <input hex> <flag> <rc> <output hex>" for ordinal 1, or
// "<ordinal> <set hex> <rc> <value hex> <second hex>" for 8 to 11.
TEST(TorvaneReferenceTable, WriteForTheIndependentRecomputation)
{
    // The table is written on request only; an ordinary run skips the test.
    const char* path = std::getenv("ORLA_ANGLE_TABLE_OUT");
    if (path == nullptr)
        GTEST_SKIP() << "ORLA_ANGLE_TABLE_OUT not set";
    std::ofstream out(path);
    ASSERT_TRUE(out.good()) << path;
    // A fixed start gives the same table on every run. Each draw moves the state on, so adding,
    // removing or reordering a draw changes all the values after it.
    uint64_t state = 27;
    int lines = 0;
    for (int i = 0; i < 400; ++i)
    {
        TmcCalcInputT in{};
        // Odd rows are face II. Together with the periods 7, 3 and 5 used below for compensator,
        // new distance and flag, which share no factor, each combination turns up within 210 rows.
        const bool faceTwo = i % 2 == 1;
        const double z = lcg(state, 0.2, PI - 0.2);
        in.hzReading = lcg(state, 0.0, 2 * PI);
        in.vReading = faceTwo ? 2 * PI - z : z;
        // The span of 0.002 goes past the 0.0018 that answers 1283 above, so the table can hold
        // rows with that code too.
        in.lineFields[0] = lcg(state, -0.002, 0.002);
        in.lineFields[1] = lcg(state, -0.002, 0.002);
        in.tiltIndexSecond = lcg(state, -1e-4, 1e-4);
        in.tiltIndexFirst = lcg(state, -1e-4, 1e-4);
        in.compensatorMode = uint8_t(i % 7 == 0 ? 0 : 1);
        in.collimation = lcg(state, -5e-4, 5e-4);
        in.tiltingAxis = lcg(state, -5e-4, 5e-4);
        in.hzOffset = lcg(state, -1.0, 7.0);
        in.vIndex = lcg(state, -5e-4, 5e-4);
        // distanceValid is never set, so in the rows without a new distance the distance results
        // stay at the zeros of result{}.
        in.newDistance = uint8_t(i % 3 != 0);
        in.prismConstant = lcg(state, -0.04, 0.04);
        in.ppmAtmospheric = lcg(state, -50, 50);
        in.ppm523 = lcg(state, -300, 300);
        in.ppmIndividual = lcg(state, -20, 20);
        in.ppm524 = lcg(state, -300, 300);
        in.refraction = lcg(state, 0.0, 0.2);
        in.stationEasting = lcg(state, -1000, 1000);
        in.stationNorthing = lcg(state, -1000, 1000);
        in.stationHeight = lcg(state, -50, 500);
        in.reflectorHeight = lcg(state, 0, 3);
        in.instrumentHeight = lcg(state, 1, 2);
        in.slopeDistance = lcg(state, 0.5, 3000);
        const int flag = i % 5 == 0 ? 0 : 1;
        TmcCalcOutputT result{};
        const short rc = TorvaneAngleComputation(&in, &result, flag);
        out << "1 ";
        writeHex(out, &in, sizeof in);
        out << ' ' << flag << ' ' << rc << ' ';
        writeHex(out, &result, sizeof result);
        out << '\n';
        ++lines;
    }
    for (int i = 0; i < 200; ++i)
    {
        TmcCalSetT set{};
        const double z = lcg(state, 0.3, PI - 0.3);
        const double theta = lcg(state, 0, 2 * PI);
        // The values in braces are evaluated from left to right, which fixes the order of the
        // draws. As arguments of an ordinary function call they could be drawn in another order.
        set.face[0] = {theta + lcg(state, -1e-3, 1e-3), z + lcg(state, -1e-3, 1e-3), lcg(state, -1e-3, 1e-3),
                       lcg(state, -1e-3, 1e-3)};
        // The same target in face II: half a turn on in direction and 2 pi - z in zenith angle,
        // with errors of its own of up to 0.001.
        set.face[1] = {std::fmod(theta + PI, 2 * PI) + lcg(state, -1e-3, 1e-3), 2 * PI - z + lcg(state, -1e-3, 1e-3),
                       lcg(state, -1e-3, 1e-3), lcg(state, -1e-3, 1e-3)};
        // One set goes through all four procedures and gives four lines.
        for (int ordinal : {8, 9, 10, 11})
        {
            const auto proc = reinterpret_cast<TorvaneCalibrationProcT>(TorvaneGetProc(ordinal));
            // Set to 0 again for each call, so a line never shows the result of the procedure
            // before it.
            double value = 0, second = 0;
            const short rc = proc(&set, &value, &second);
            out << ordinal << ' ';
            writeHex(out, &set, sizeof set);
            out << ' ' << rc << ' ';
            writeHex(out, &value, sizeof value);
            out << ' ';
            writeHex(out, &second, sizeof second);
            out << '\n';
            ++lines;
        }
    }
    // 400 angle lines and 200 sets of 4 lines each.
    EXPECT_EQ(lines, 1200);
}
} // namespace
