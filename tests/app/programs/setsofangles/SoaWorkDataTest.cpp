// The sets-of-angles work data on real job files: the face means of one
// target, the result of a target over the stored cycles, the lookups by
// station, the target table, the reset at the end of a run and the limits
// read from a code list filled from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SoaFixture.h"
#include "app/programs/traverse/setsofangles/SoaJobRecords.h"
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/DebugOutput.h"

namespace
{
using namespace soatest;

// Checks the sets-of-angles work data with known readings, against numbers worked out by hand and
// against Python scripts run as separate processes. For one target, faces() stores six readings in
// work() and has them combined in place, and entry() reads the means back. Tests over several
// cycles first store job records through the fixture, then set station and cycle count on work(),
// because computeTargetResult() is given only a target number and takes the rest from that state.
// INVALID_DOUBLE marks a value as unset throughout, so many checks ask which fields hold it and
// which do not.
class SoaWorkDataTest : public SoaFixture
{
protected:
    // The cycle-result entry of the target with the two faces' readings.
    void faces(int target, double hz1, double hz2, double z1, double z2, double d1, double d2)
    {
        // Only the six readings are filled in; the means, 2C and index keep their unset default
        // until combineFaces() derives them.
        FSSoaResultForCycleC r;
        r.m_value1 = hz1;
        r.m_value2 = hz2;
        r.m_value5 = z1;
        r.m_value6 = z2;
        r.m_value8 = d1;
        r.m_value9 = d2;
        // A failed ASSERT in a helper leaves only the helper, not the calling test, so the checks
        // after a failed faces() call still run and report as well.
        ASSERT_EQ(work().storeCycleResult(target, r), 1);
        ASSERT_EQ(work().combineFaces(target), 1);
    }
    // Reads the work data anew on each call, so it shows what the last faces() call for that
    // target left there.
    const FSSoaResultForCycleC& entry(int target) { return work().getCycleResult(target); }
};

TEST_F(SoaWorkDataTest, FaceMeansOfTheBranchesAndAcrossNorth)
{
    // These fifteen digits lie slightly below the double nearest to pi. The first case sits
    // exactly on this value, so writing more digits here would move it off the boundary it is
    // meant to hit.
    const double pi = 3.14159265358979;
    struct CaseT
    {
        const char* what;
        double hz1, hz2;
        double mean, twoC;
    } cases[] = {
        // Face II at the literal pi: the second branch.
        {"Hz II = pi", 0.25, pi, (0.25 + pi - pi) * 0.5, 0.25 - (pi - pi)},
        {"Hz II below pi", 3.5, 0.36, (3.5 + 0.36 + pi) * 0.5, 3.5 - (0.36 + pi)},
        // Near north the mean stays at north and 2C small.
        {"near north", dms(0, 0, 3.6), dms(179, 59, 56.4), 0.0, arcsec(7.2)},
        {"near north, west side", dms(359, 59, 58.0), dms(180, 0, 4.0), dms(0, 0, 1.0), arcsec(-6.0)},
    };
    // Near north the turned face II can land on the other side of zero. For 3.6" and 179°59'56.4"
    // it becomes 359°59'56.4", and a plain average would give 180° instead of 0°. On the west side
    // -2" and +4" give a mean of 1" and a 2C of -6".
    for (const CaseT& c : cases)
    {
        // The zeniths and distances are fixed fillers here; this loop looks only at the direction
        // values.
        faces(1, c.hz1, c.hz2, 1.5, 4.7, 10.0, 10.0);
        EXPECT_NEAR(entry(1).m_value3, c.mean, 1e-12) << c.what;
        EXPECT_NEAR(entry(1).m_value11, c.twoC, 1e-12) << c.what;
    }
    // Zenith pi/2 - a and 3pi/2 + a: elevation a, index 0.
    const double a = 0.0123;
    // The two zenith constants are one half and three halves of the shortened pi above. The fuller
    // pi differs by about 3e-15, so mixing the two forms could already exceed the 1e-15 allowed
    // below. The elevation is (zenith II - zenith I - pi) / 2, here (pi + 2a - pi) / 2 = a.
    faces(2, 1.0, 1.0 + pi, 1.570796326794895 - a, 4.712388980384685 + a, 50.0, 50.002);
    EXPECT_NEAR(entry(2).m_value7, a, 1e-15);
    EXPECT_NEAR(entry(2).m_value12, 0.0, 1e-15);
    EXPECT_NEAR(entry(2).m_value10, 50.001, 1e-12);
    // A face without a value leaves its means unset.
    faces(3, 1.0, INVALID_DOUBLE, 1.5, 4.7, INVALID_DOUBLE, 5.0);
    EXPECT_EQ(entry(3).m_value3, INVALID_DOUBLE);
    EXPECT_EQ(entry(3).m_value11, INVALID_DOUBLE);
    EXPECT_EQ(entry(3).m_value10, INVALID_DOUBLE);
    // INVALID_DOUBLE is the largest finite double, so "less than" means "was computed". Both
    // zeniths are present, so the elevation does not depend on the gaps in the other groups.
    EXPECT_LT(entry(3).m_value7, INVALID_DOUBLE);
}

TEST_F(SoaWorkDataTest, OneCycleOfThreeTargets)
{
    // Target 1 traced: the turned face II is 14", so the mean is 12" and 2C is 10 - 14 = -4". The
    // zeniths add up to 360°00'04", which gives an index of -2", half the amount missing to a full
    // turn. Their difference less 180° is 24", so the elevation is 12".
    faces(1, dms(0, 0, 10), dms(180, 0, 14), dms(89, 59, 50), dms(270, 0, 14), 100.002, 100.004);
    faces(2, dms(45, 0, 20), dms(225, 0, 22), dms(85, 0, 0), dms(275, 0, 4), 150.010, 150.012);
    // The zenith is beyond 90° here, so the elevation turns negative: 264°59'56" - 95° - 180° =
    // -10°00'04", halved to -5°00'02". The zeniths sum to 4" less than a full turn, which makes
    // the index positive.
    faces(3, dms(90, 0, 30), dms(270, 0, 28), dms(95, 0, 0), dms(264, 59, 56), 80.000, 80.001);
    struct ExpectedT
    {
        double mean, twoC, index, elevation, distance;
    } expected[] = {
        {dms(0, 0, 12), arcsec(-4), arcsec(-2), dms(0, 0, 12), 100.0030},
        {dms(45, 0, 21), arcsec(-2), arcsec(-2), dms(5, 0, 2), 150.0110},
        {dms(90, 0, 29), arcsec(2), arcsec(2), -dms(5, 0, 2), 80.0005},
    };
    for (int t = 1; t <= 3; ++t)
    {
        const ExpectedT& e = expected[t - 1];
        EXPECT_NEAR(entry(t).m_value3, e.mean, 1e-10) << t;
        EXPECT_NEAR(entry(t).m_value11, e.twoC, 1e-10) << t;
        EXPECT_NEAR(entry(t).m_value12, e.index, 1e-10) << t;
        EXPECT_NEAR(entry(t).m_value7, e.elevation, 1e-10) << t;
        EXPECT_NEAR(entry(t).m_value10, e.distance, 1e-9) << t;
    }
}

TEST_F(SoaWorkDataTest, TargetResultOverTheStoredCycles)
{
    storeStation("S1", 1.55, 3, 3, 0);
    storeTarget("S1", "T2", 1.3, 2);
    // Cycle 2 not stored; another station's cycle 2 is, and must not count.
    storeCycle("S1", 2, 1, 0.5, 0.01, 100.0);
    // With cycle 2 absent the means must be divided by the two records found, not by the cycle
    // count of three: 0.5 and 0.50002 give 0.50001, and 100.000 and 100.004 give 100.002.
    storeCycle("S1", 2, 3, 0.5 + 2e-5, 0.03, 100.004);
    // The id begins with "S1", so a comparison by prefix would take this record for the missing
    // cycle 2 and pull the direction mean to about 1.33.
    storeCycle("S10", 2, 2, 3.0, 0.5, 7.0);
    work().setStation(fix("S1"));
    // computeTargetResult() looks for cycles 1 up to this count, so it has to be set before the
    // call.
    work().setCycleCount(3);
    FSSoaResultC r = work().computeTargetResult(2);
    EXPECT_STREQ(r.m_id1, "S1");
    EXPECT_STREQ(r.m_id2, "T2");
    EXPECT_NEAR(r.m_result1, 0.5 + 1e-5, 1e-12);
    EXPECT_NEAR(r.m_result2, 0.02, 1e-12);
    EXPECT_NEAR(r.m_result3, 100.002, 1e-12);
    for (double unset : {r.m_result4, r.m_result5, r.m_result6})
        EXPECT_EQ(unset, INVALID_DOUBLE);
    // These two come from the station and target records, not from the cycles.
    EXPECT_EQ(r.m_result7, 1.55);
    EXPECT_EQ(r.m_result8, 1.3);

    // Directions on both sides of north average next to north, not at pi.
    storeCycle("S1", 1, 1, 6.2831852, 0.0, 1.0);
    // A plain average of 6.2831852 and 0.0000001 is about 3.1416, pointing the opposite way.
    storeCycle("S1", 1, 2, 0.0000001, 0.0, 1.0);
    work().setCycleCount(2);
    r = work().computeTargetResult(1);
    const double turn = 6.28318530717958;
    // The remainder folds the result to the nearest multiple of a full turn, so a mean just below
    // 2 pi passes as well as one just above 0.
    EXPECT_LT(std::fabs(std::remainder(r.m_result1, turn)), 1e-6) << r.m_result1;
    // No cycle stored at all: unset means.
    r = work().computeTargetResult(3);
    EXPECT_EQ(r.m_result1, INVALID_DOUBLE);
    EXPECT_EQ(r.m_result3, INVALID_DOUBLE);
}

TEST_F(SoaWorkDataTest, FaceMeansAndTargetResultsAgreeWithAnIndependentComputation)
{
    std::ostringstream lines;
    // Seventeen significant digits carry a double through text unchanged, so the script works on
    // exactly the values used here.
    lines.precision(17);
    // The cycle of three targets, and one whose reference target reads
    // around zero.
    const double cycles[2][3][6] = {
        {{dms(0, 0, 10), dms(180, 0, 14), dms(89, 59, 50), dms(270, 0, 14), 100.002, 100.004},
         {dms(45, 0, 20), dms(225, 0, 22), dms(85, 0, 0), dms(275, 0, 4), 150.010, 150.012},
         {dms(90, 0, 30), dms(270, 0, 28), dms(95, 0, 0), dms(264, 59, 56), 80.000, 80.001}},
        {{dms(359, 59, 57.3), dms(180, 0, 1.9), dms(91, 12, 3), dms(268, 47, 59), 42.117, 42.118},
         {dms(0, 0, 2.2), dms(179, 59, 55.4), dms(88, 1, 0), dms(271, 59, 2), 61.5, 61.502},
         {dms(179, 59, 59.1), dms(0, 0, 3.3), dms(92, 30, 0), dms(267, 30, 4), 12.345, 12.344}}};
    for (const auto& cycle : cycles)
        for (int t = 1; t <= 3; ++t)
        {
            const double* f = cycle[t - 1];
            faces(t, f[0], f[1], f[2], f[3], f[4], f[5]);
            const FSSoaResultForCycleC& r = entry(t);
            // A face line holds the six readings, then direction mean, 2C, elevation, index and
            // distance mean. The script reads plain numbers without labels, so the order must stay
            // in step with it.
            lines << "face";
            for (double v : {f[0], f[1], f[2], f[3], f[4], f[5], r.m_value3, r.m_value11, r.m_value7, r.m_value12,
                             r.m_value10})
                lines << ' ' << v;
            lines << '\n';
        }
    // Target results over fixture cycle records, the directions of one
    // target on both sides of north.
    work().setStation(fix("S1"));
    storeStation("S1", 1.5, 2, 4, 1);
    // The first row lies on both sides of north, the second is an ordinary spread of directions.
    const double reduced[2][4] = {{6.2831852, 0.0000001, 6.2831849, 0.0000004}, {1.2345678, 1.2345701, 1.2345655,
                                                                                1.2345690}};
    for (int t = 1; t <= 2; ++t)
        for (int c = 1; c <= 4; ++c)
            storeCycle("S1", t, c, reduced[t - 1][c - 1], 0.01 * c + t * 1e-7, 50.0 + 0.001 * c * t);
    work().setCycleCount(4);
    for (int t = 1; t <= 2; ++t)
    {
        const FSSoaResultC r = work().computeTargetResult(t);
        // The 4 is the number of cycles, not of the target: it is the same for both targets and
        // matches the four triples that follow.
        lines << "target 4";
        // The elevation and distance expressions repeat those passed to storeCycle() above.
        // Changing only one of the places would have the script check other inputs than the ones
        // stored.
        for (int c = 1; c <= 4; ++c)
            lines << ' ' << reduced[t - 1][c - 1] << ' ' << 0.01 * c + t * 1e-7 << ' ' << 50.0 + 0.001 * c * t;
        lines << ' ' << r.m_result1 << ' ' << r.m_result2 << ' ' << r.m_result3 << '\n';
    }
    const std::string path = m_root.host("soa_check.txt");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script opens it.
    std::ofstream(path) << lines.str();
    // -B keeps Python from writing bytecode files into the source tree, and 2>&1 brings a
    // traceback into the output shown on failure.
    const std::string command =
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/programs/setsofangles/python/soa_check.py '" + path + "' 2>&1";
    FILE* check = ::popen(command.c_str(), "r");
    ASSERT_NE(check, nullptr);
    std::string output;
    char buffer[256];
    // The output is read to its end before pclose(), so the script is not cut off while it is
    // still writing.
    while (std::fgets(buffer, sizeof buffer, check) != nullptr)
        output += buffer;
    EXPECT_EQ(::pclose(check), 0) << output;
}

// One record of each kind is written, then read twice: through the program's own iterators and by
// a separate Python decoder. Almost every number within a record differs from its neighbours, so
// two swapped fields show up. The comparisons are exact, because storing must not alter a value.
TEST_F(SoaWorkDataTest, EveryRecordKindKeepsEachValueInItsField)
{
    // Station and target as the dialogs write them; a pointing, a cycle
    // result and the target's result as the program holds them.
    storeStation("S1", 1.55, 3, 2, 0);
    storeTarget("S1", "T2", 1.3, 2);
    FSSoaMeasC pointing;
    std::strcpy(pointing.m_id1, "S1");
    std::strcpy(pointing.m_id2, "zero");
    pointing.m_set = 2;
    pointing.m_number2 = 1;
    pointing.m_number3 = 0;
    const double readings[6] = {0.11, 0.12, 1.51, 1.52, 20.001, 20.002};
    double* fields[6] = {&pointing.m_angle1, &pointing.m_angle2, &pointing.m_angle3,
                         &pointing.m_angle4, &pointing.m_value5, &pointing.m_value6};
    // The pointer table and the later array of values read back list the fields in the same order;
    // index k has to mean the same field in both.
    for (int k = 0; k < 6; ++k)
        *fields[k] = readings[k];
    ASSERT_TRUE(soaWritePointing(fix(job().c_str()), pointing));
    FSSoaResultForCycleC cycle;
    std::strcpy(cycle.m_id, "S1");
    cycle.m_cycle = 2;
    cycle.m_number2 = 3;
    double* values[12] = {&cycle.m_value1, &cycle.m_value2, &cycle.m_value3,  &cycle.m_value4,
                          &cycle.m_value5, &cycle.m_value6, &cycle.m_value7,  &cycle.m_value8,
                          &cycle.m_value9, &cycle.m_value10, &cycle.m_value11, &cycle.m_value12};
    for (int k = 0; k < 12; ++k)
        *values[k] = 0.5 + k;
    ASSERT_TRUE(soaWriteCycleResult(fix(job().c_str()), cycle));
    FSSoaResultC result;
    std::strcpy(result.m_id1, "S1");
    std::strcpy(result.m_id2, "T2");
    // Results 4 to 6 are left out on purpose of the check further down: they must come back as
    // unset, not as zero.
    result.m_result1 = 0.7;
    result.m_result2 = 0.02;
    result.m_result3 = 150.011;
    result.m_result7 = 1.55;
    result.m_result8 = 1.3;
    ASSERT_TRUE(soaWriteTargetResult(fix(job().c_str()), result));

    const auto st = stations();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_STREQ(st[0].m_stationId, "S1");
    EXPECT_EQ(st[0].m_value1, 1.55);
    EXPECT_EQ(st[0].m_count1, 3);
    EXPECT_EQ(st[0].m_count2, 2);
    EXPECT_EQ(st[0].m_number, 0);
    EXPECT_EQ(st[0].m_value2, 1234567.0);
    EXPECT_FALSE(st[0].getTimeStamp().isValid());
    const auto tg = targets();
    ASSERT_EQ(tg.size(), 1u);
    EXPECT_STREQ(tg[0].m_id1, "S1");
    EXPECT_STREQ(tg[0].m_id2, "T2");
    EXPECT_EQ(tg[0].m_value, 1.3);
    EXPECT_EQ(tg[0].m_number, 2);
    const auto me = stored<FSSoaMeasIteratorC, FSSoaMeasC>();
    ASSERT_EQ(me.size(), 1u);
    EXPECT_STREQ(me[0].m_id1, "S1");
    EXPECT_STREQ(me[0].m_id2, "zero");
    EXPECT_EQ(me[0].m_set, 2);
    EXPECT_EQ(me[0].m_number2, 1);
    EXPECT_EQ(me[0].m_number3, 0);
    const double got[6] = {me[0].m_angle1, me[0].m_angle2, me[0].m_angle3,
                           me[0].m_angle4, me[0].m_value5, me[0].m_value6};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(got[k], readings[k]) << k;
    EXPECT_TRUE(me[0].getTimeStamp().isValid()) << "only the pointing is stamped";
    const auto cy = cycleResults();
    ASSERT_EQ(cy.size(), 1u);
    EXPECT_STREQ(cy[0].m_id, "S1");
    EXPECT_EQ(cy[0].m_cycle, 2);
    EXPECT_EQ(cy[0].m_number2, 3);
    const double cycleGot[12] = {cy[0].m_value1, cy[0].m_value2, cy[0].m_value3,  cy[0].m_value4,
                                 cy[0].m_value5, cy[0].m_value6, cy[0].m_value7,  cy[0].m_value8,
                                 cy[0].m_value9, cy[0].m_value10, cy[0].m_value11, cy[0].m_value12};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(cycleGot[k], 0.5 + k) << k;
    EXPECT_FALSE(cy[0].getTimeStamp().isValid());
    const auto re = stored<FSSoaResultIteratorC, FSSoaResultC>();
    ASSERT_EQ(re.size(), 1u);
    EXPECT_STREQ(re[0].m_id1, "S1");
    EXPECT_STREQ(re[0].m_id2, "T2");
    const double resultGot[8] = {re[0].m_result1, re[0].m_result2, re[0].m_result3, re[0].m_result4,
                                 re[0].m_result5, re[0].m_result6, re[0].m_result7, re[0].m_result8};
    const double resultWant[8] = {0.7, 0.02, 150.011, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 1.55, 1.3};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(resultGot[k], resultWant[k]) << "result " << k + 1;
    EXPECT_FALSE(re[0].getTimeStamp().isValid());
    // The same fields by the independent reader of the job file.
    const std::string db =
        m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job(), FS_CONTENT_FIXPOINT));
    const std::string script = m_root.host("decode.py");
    // Prints one line per record: the type, then the tokens after the first three. A token
    // starting with "d:" holds the 64 bits of a double in hexadecimal, so 3ff8000000000000 becomes
    // 1.5; an empty token is printed as "-". repr() gives the shortest text that reads back to the
    // same double, which is why 1.55 can be compared as text.
    std::ofstream(script) << "import sqlite3, struct, sys\n"
                             "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                             "from read_records import decode\n"
                             "for (blob,) in sqlite3.connect(sys.argv[1]).execute("
                             "'SELECT fs_object FROM fs_main WHERE fs_itemtype >= 105 ORDER BY fs_recid'):\n"
                             "    t, tokens = decode(blob)\n"
                             "    out = [str(t)] + [repr(struct.unpack('<d', struct.pack('<Q', int(k[2:], 16)))[0])\n"
                             "                      if k.startswith('d:') else (k[2:] or '-') for k in tokens[3:]]\n"
                             "    print(' '.join(out))\n";
    // The database path contains a space, so the quotes are needed to pass it as one argument.
    FILE* reader = ::popen(("/usr/bin/python3 -B '" + script + "' '" + db + "' 2>&1").c_str(), "r");
    ASSERT_NE(reader, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
        output += buffer;
    EXPECT_EQ(::pclose(reader), 0) << output;
    // The lines follow the record ids, thus the order of writing: the cycle result, type 109,
    // comes before the target result, type 108. The three values of 1.7976931348623157e+308 are
    // the unset results 4 to 6.
    EXPECT_EQ(output,
              "105 S1 1.55 3 2 0 1234567.0 - -\n"
              "106 S1 T2 1.3 2 - -\n"
              "107 S1 zero 2 1 0 0.11 0.12 1.51 1.52 20.001 20.002 - -\n"
              "109 S1 2 3 0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5 11.5\n"
              "108 S1 T2 0.7 0.02 150.011 1.7976931348623157e+308 1.7976931348623157e+308 "
              "1.7976931348623157e+308 1.55 1.3\n");
}

TEST_F(SoaWorkDataTest, LookupsMatchTheWholeStationIdAndTheFirstRecord)
{
    storeStation("S10", 1.1, 2, 1, 1);
    storeTarget("S10", "A", 1.0, 1);
    storeCycle("S10", 1, 1, 0.1, 0.2, 3.0);
    // No match: the default record, not the one read last.
    FSSoaStnInfoC station = work().findStationInfo(fix("S1"));
    // "S10" is the only station stored, so asking for "S1" must yield the default record with an
    // empty id. Callers can recognise a failed lookup by that.
    EXPECT_STREQ(station.m_stationId, "");
    EXPECT_EQ(station.m_value1, INVALID_DOUBLE);
    EXPECT_STREQ(work().findTargetInfo(fix("S1"), 1).m_id2, "");
    EXPECT_EQ(work().findCycleResult(fix("S1"), 1, 1).m_value4, INVALID_DOUBLE);
    // The first of two matches.
    storeStation("S1", 1.2, 3, 2, 0);
    storeStation("S1", 1.9, 4, 2, 0);
    station = work().findStationInfo(fix("S1"));
    EXPECT_STREQ(station.m_stationId, "S1");
    EXPECT_EQ(station.m_value1, 1.2);
    EXPECT_EQ(station.m_count1, 3);
    EXPECT_EQ(work().findCycleResult(fix("S10"), 1, 1).m_value4, 0.1);
    // A flagged record is passed over.
    std::vector<FSSoaStnInfoC> all = stations();
    ASSERT_EQ(all.size(), 3u);
    // The stations come back in stored order, S10 first, so index 1 is the S1 record with 1.2.
    // Once its flag is written to the job, the lookup moves on to the second S1 record with 1.9.
    all[1].setFlagBits(1);
    ASSERT_TRUE(all[1].addFlags());
    station = work().findStationInfo(fix("S1"));
    EXPECT_EQ(station.m_value1, 1.9);
    // A cycle result for S10 is stored, but only one of the two numbers asked for fits it, which
    // is not enough for a match.
    EXPECT_EQ(work().findCycleResult(fix("S10"), 1, 2).m_value4, INVALID_DOUBLE);
}

TEST_F(SoaWorkDataTest, LoadTargetsAddsTheClosingEntryOnlyFromStoredTargets)
{
    FSSoaTgInfoC kept;
    std::strcpy(kept.m_id2, "KEPT");
    // Every entry gets a marker first, so that one left alone can be told from one overwritten or
    // emptied.
    for (int t = 1; t <= 9; ++t)
        work().setTarget(t, kept);
    work().setTargetCount(3);
    // No target is stored yet, so even entry 4, the place of the closing entry for three targets,
    // must keep its marker.
    work().loadTargets(fix("S1"));
    for (int t = 1; t <= 9; ++t)
        EXPECT_STREQ(work().getTarget(t).m_id2, "KEPT") << t;

    storeTarget("S1", "T1", 1.1, 1);
    storeTarget("S1", "T2", 1.2, 2);
    storeTarget("S1", "T3", 1.3, 3);
    // Same target number as T1 but another station; it must not replace entry 1.
    storeTarget("S2", "X1", 9.9, 1);
    work().loadTargets(fix("S1"));
    EXPECT_STREQ(work().getTarget(1).m_id2, "T1");
    EXPECT_STREQ(work().getTarget(3).m_id2, "T3");
    // The closing entry follows the last target and repeats target 1, with its value 1.1 and
    // number 1, under the id "zero". Entry 5 lies beyond it and keeps its marker.
    EXPECT_STREQ(work().getTarget(4).m_id2, "zero");
    EXPECT_EQ(work().getTarget(4).m_value, 1.1);
    EXPECT_EQ(work().getTarget(4).m_number, 1);
    EXPECT_STREQ(work().getTarget(5).m_id2, "KEPT");
}

TEST_F(SoaWorkDataTest, ResetMeasurementKeepsWhatOutlivesARun)
{
    SoaLimitsT limits;
    limits.values[SoaLimitsT::HZ_DIFF] = 7.0;
    work().setLimits(limits);
    work().setStation(fix("S1"));
    work().setTargetsSet(true);
    work().setTargetCount(3);
    work().setCycleCount(2);
    // The values set here differ from those expected after the reset, closure mode 0 against 1 and
    // pending 0 against 1; otherwise the checks would pass without any reset.
    work().setClosureMode(0);
    work().setStarted(true);
    work().setCycleCheckFailed(true);
    work().addRedoCycle(2);
    work().setOutOfTolFlag(2, 1, 0);
    work().setCyclePending(1, 0);
    FSSoaTgInfoC target;
    std::strcpy(target.m_id2, "T1");
    work().setTarget(1, target);
    work().resetMeasurement();
    // Limits, target table, redo list and started flag survive. Code that starts another run must
    // not count on resetMeasurement() to empty the redo list.
    EXPECT_TRUE(work().isLimitsSet());
    EXPECT_EQ(work().getLimits().values[SoaLimitsT::HZ_DIFF], 7.0);
    EXPECT_STREQ(work().getTarget(1).m_id2, "T1");
    EXPECT_EQ(work().getRedoCount(), 1);
    EXPECT_TRUE(work().isStarted());
    EXPECT_FALSE(work().isStationSet());
    EXPECT_FALSE(work().isTargetsSet());
    EXPECT_FALSE(work().isCycleCheckFailed());
    EXPECT_TRUE(work().getStationId().isEmpty());
    EXPECT_EQ(work().getTargetCount(), SoaWorkDataC::UNSET);
    EXPECT_EQ(work().getCycleCount(), SoaWorkDataC::UNSET);
    EXPECT_EQ(work().getClosureMode(), 1);
    EXPECT_FALSE(work().getOutOfTolFlag(2, 1, 0));
    EXPECT_EQ(work().getCyclePending(1), 1);
}

TEST_F(SoaWorkDataTest, GroupsOfAPointingAndOfACycleResultAreClearedApart)
{
    FSSoaMeasC pointing;
    pointing.m_number3 = 0;
    pointing.m_angle1 = 1.0;
    pointing.m_angle2 = 1.1;
    pointing.m_angle3 = 1.5;
    pointing.m_angle4 = 1.6;
    pointing.m_value5 = 20.0;
    pointing.m_value6 = 20.1;
    for (int group = SoaWorkDataC::GROUP_HZ; group <= SoaWorkDataC::GROUP_SD; ++group)
    {
        // Stored again in each round, because the round before cleared one group and set the
        // measure-again mark.
        ASSERT_EQ(work().storePointing(5, pointing), 1);
        work().markPointingForRedo(5, group);
        const FSSoaMeasC& p = work().getPointing(5);
        const double values[6] = {p.m_angle1, p.m_angle2, p.m_angle3, p.m_angle4, p.m_value5, p.m_value6};
        // The six values lie in pairs, so k / 2 is the group number: k = 3 gives 1, the zenith
        // group, and m_angle4 must be cleared exactly when that group was marked.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(values[k] == INVALID_DOUBLE, k / 2 == group) << group << " " << k;
        EXPECT_EQ(p.m_number3, 1) << group;
        for (int other = SoaWorkDataC::GROUP_HZ; other <= SoaWorkDataC::GROUP_SD; ++other)
            EXPECT_EQ(work().isPointingGroupUnset(5, other), other == group ? 1 : 0) << group << " " << other;
    }
    // Hz I, Hz II, mean and reduced direction; zeniths and elevation;
    // distances and their mean. 2C and the index stay.
    const int groups[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 0}, {8, 9, 10, 0}};
    for (int group = 0; group <= 2; ++group)
    {
        FSSoaResultForCycleC r;
        double* v[12] = {&r.m_value1, &r.m_value2, &r.m_value3, &r.m_value4,  &r.m_value5,  &r.m_value6,
                         &r.m_value7, &r.m_value8, &r.m_value9, &r.m_value10, &r.m_value11, &r.m_value12};
        // Each value equals its field number, so an unexpected result tells which field it came
        // from.
        for (int k = 0; k < 12; ++k)
            *v[k] = k + 1.0;
        ASSERT_EQ(work().storeCycleResult(2, r), 1);
        work().clearCycleResultGroup(2, group);
        const FSSoaResultForCycleC& e = work().getCycleResult(2);
        const double got[12] = {e.m_value1, e.m_value2, e.m_value3, e.m_value4,  e.m_value5,  e.m_value6,
                                e.m_value7, e.m_value8, e.m_value9, e.m_value10, e.m_value11, e.m_value12};
        for (int k = 0; k < 12; ++k)
        {
            bool cleared = false;
            // The table counts fields from 1 and fills short rows with 0, which k + 1 never
            // equals.
            for (int member : groups[group])
                cleared = cleared || member == k + 1;
            EXPECT_EQ(got[k] == INVALID_DOUBLE, cleared) << group << " value " << k + 1;
        }
    }
    // A group number outside 0 to 2 is accepted without effect; value 11 still holds what the last
    // round stored.
    work().clearCycleResultGroup(2, 7);
    EXPECT_EQ(work().getCycleResult(2).m_value11, 11.0);
}

TEST_F(SoaWorkDataTest, LimitsFromAnImportedCodeTakeOnlyFiniteNumbers)
{
    FSCodelistC code;
    code.setCode("SOA");
    // The eight attributes and the description carry the nine limits in order, the description
    // being the last, SD_DIF_C. The first and the last text are not usable numbers.
    const char* texts[8] = {"nan", "14.0000000000", "11", "7.5", "5", "12", "16", "0.003"};
    for (int k = 0; k < 8; ++k)
        code.setAttributeValue(k, texts[k]);
    code.setDescription("12abc");
    ASSERT_TRUE(code.store());
    std::vector<std::string> lines;
    plat::setDebugSink([&lines](const std::string& line) { lines.push_back(line); });
    // Returns 1 although two of the texts are rejected: a bad text costs only its own limit, which
    // falls back to its default, here 3.0 and 0.005.
    EXPECT_EQ(loadSoaToleranceSet(work()), 1);
    // The sink refers to the local vector, so it has to be removed before the test ends. Only an
    // EXPECT stands in between, which does not return early.
    plat::setDebugSink({});
    const SoaLimitsT& l = work().getLimits();
    EXPECT_EQ(l.values[SoaLimitsT::HZ_DIFF], 3.0);
    EXPECT_EQ(l.values[SoaLimitsT::SD_DIF_C], 0.005);
    EXPECT_EQ(l.values[SoaLimitsT::HZ_2C_DIF], 14.0);
    EXPECT_EQ(l.values[SoaLimitsT::HZ_DIF_C], 11.0);
    EXPECT_EQ(l.values[SoaLimitsT::MIS_CL], 7.5);
    EXPECT_EQ(l.values[SoaLimitsT::V_DIF], 5.0);
    EXPECT_EQ(l.values[SoaLimitsT::VX_DIF], 12.0);
    EXPECT_EQ(l.values[SoaLimitsT::V_DIF_C], 16.0);
    EXPECT_EQ(l.values[SoaLimitsT::SD_DIF], 0.003);
    EXPECT_STREQ(l.getName(0), "HzDiff");
    EXPECT_STREQ(l.getName(8), "SdDifC");
    EXPECT_STREQ(l.title, "");
    // One message per rejected text, naming the limit and quoting the text. The ASSERT guards the
    // indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("HzDiff"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"nan\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("SdDifC"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"12abc\""), std::string::npos) << lines[1];

    // Neither infinity, an empty text nor a number beyond doubles.
    SoaLimitsT read;
    for (const char* bad : {"inf", "-Infinity", "", "1e999", "3 "})
    {
        FSCodelistC other;
        for (int k = 0; k < 8; ++k)
            other.setAttributeValue(k, "9");
        // Only the first attribute is bad and the others are "9", so MIS_CL at 9.0 shows that
        // reading goes on past it. "1e999" is written like a number but exceeds the range of a
        // double.
        other.setAttributeValue(0, bad);
        other.setDescription("0.001");
        readSoaToleranceCode(other, read);
        EXPECT_EQ(read.values[SoaLimitsT::HZ_DIFF], 3.0) << '"' << bad << '"';
        EXPECT_EQ(read.values[SoaLimitsT::MIS_CL], 9.0) << bad;
    }
}
} // namespace
