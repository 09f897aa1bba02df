// The stake-out calculation: its formulas on a table of cases, the readings
// and their failures, the target from the job (coordinates, height only,
// direction only), the staked point id and the records of a staked point
// over real job files. A sweep of stations, targets and measured points in
// both faces and both Hz directions goes to a file (ORLA_STAKEOUT_OUT) for
// the independent script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>

#include "SurveyFixture.h"
#include "app/services/StakeoutCalcC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISConnectionC.h"

namespace
{
using namespace survey;

const double STAKEOUTCALCTEST_PI = 4.0 * std::atan(1.0);

// INVALID_DOUBLE is the sentinel for a missing value and sorts above real results, so one
// comparison tells them apart. NaN fails as well, because comparisons with it are false.
bool stakeoutCalcTestValid(double v)
{
    return v < INVALID_DOUBLE;
}

// The station, target and measured point set directly.
void stakeoutPlace(StakeoutCalcC& c, double se, double sn, double te, double tn, double me, double mn)
{
    // Coordinates are given as easting, northing, height. The fixed heights make the target 0.5
    // above the measured point (12.0 - 11.5), the height difference several tests expect.
    c.m_station = {se, sn, 10.0};
    c.m_target = {te, tn, 12.0};
    c.m_measured = {me, mn, 11.5};
    c.m_hz = 0.0;
    // 1.5 lies below pi, which with m_secondFaceAbovePi true means first face, so the Hz reading
    // is compared as it stands unless a test changes either value.
    c.m_v = 1.5;
    c.m_projectionPpm = 0.0;
    c.m_heightReductionPpm = 0.0;
    // The distance is derived from the same plan coordinates as the points, so distance and
    // coordinate results cannot contradict each other. With both ppm values at zero nothing scales
    // it.
    c.m_horizDist = std::hypot(me - se, mn - sn);
    c.m_heightAddend = 0.0;
    c.m_secondFaceAbovePi = true;
}

TEST(StakeoutCalc, AlongAcrossAndPlanDifferences)
{
    struct RowT
    {
        double se, sn, te, tn, me, mn, along, across;
    };
    // First row by hand: the line of sight is (8, 9) with length sqrt(145) = 12.041595 and the gap
    // to the target is (2, 1). Along is (2*8 + 1*9) / 12.041595 = 2.076137, across is (2*9 - 1*8)
    // / 12.041595 = 0.830455. Across is positive to the right of the line, negative to the left.
    const RowT rows[] = {
        {0, 0, 10, 10, 8, 9, 2.076137, 0.830455},
        // On the line of sight beyond the reflector: across 0, along the gap.
        {0, 0, 0, 30, 0, 20, 10.0, 0.0},
        // To the right of the line station -> reflector (east of north).
        {100, 100, 103, 120, 100, 120, 0.0, 3.0},
        {100, 100, 97, 120, 100, 120, 0.0, -3.0},
    };
    for (const RowT& r : rows)
    {
        StakeoutCalcC c;
        stakeoutPlace(c, r.se, r.sn, r.te, r.tn, r.me, r.mn);
        // An assertion that ends the test here: without a successful computation the members
        // checked below would say nothing about the formulas.
        ASSERT_TRUE(c.computeDifferences());
        EXPECT_NEAR(c.m_deltaAlong, r.along, 1e-6) << r.te << "," << r.tn;
        EXPECT_NEAR(c.m_deltaAcross, r.across, 1e-6) << r.te << "," << r.tn;
        // Differences are target minus measured, that is, the way the reflector still has to go.
        // Each is a single subtraction, so no wider tolerance is needed.
        EXPECT_DOUBLE_EQ(c.m_deltaEasting, r.te - r.me);
        EXPECT_DOUBLE_EQ(c.m_deltaNorthing, r.tn - r.mn);
        EXPECT_DOUBLE_EQ(c.m_deltaHeight, 0.5);
    }
}

TEST(StakeoutCalc, AngleDifferenceWrapsIntoTheHalfOpenCircle)
{
    const double pi = STAKEOUTCALCTEST_PI;
    for (double a : {0.0, 1.0, 3.0, 5.5})
    {
        // The difference is the second angle minus the first, brought into (-pi, pi]. Here it is
        // -pi, which has to come out as +pi: a half turn has one representation, not two.
        EXPECT_NEAR(StakeoutCalcC::angleDifference(a, a - pi), pi, 1e-12) << a;
        EXPECT_NEAR(StakeoutCalcC::angleDifference(a, a + pi), pi, 1e-12) << a;
        // Just past the half turn the sign flips: pi + 1e-9 loses a full circle and becomes -pi +
        // 1e-9, a turn the other way.
        EXPECT_NEAR(StakeoutCalcC::angleDifference(a, a + pi + 1e-9), -pi + 1e-9, 1e-12) << a;
    }
    // A missing input has to come back as exactly the sentinel. Ordinary arithmetic on it would
    // give a large number that no longer compares equal to INVALID_DOUBLE.
    EXPECT_EQ(StakeoutCalcC::angleDifference(INVALID_DOUBLE, 1.0), INVALID_DOUBLE);
    EXPECT_EQ(StakeoutCalcC::horizontalDistance(0, 0, INVALID_DOUBLE, 1.0), INVALID_DOUBLE);
}

TEST(StakeoutCalc, FaceDecidesWhichReadingIsCompared)
{
    const double pi = STAKEOUTCALCTEST_PI;
    struct RowT
    {
        double v;
        bool secondFaceAbovePi;
        bool secondFace;
    };
    // Status 121 = 0 (above pi is the second face), then 121 = 1.
    const RowT rows[] = {{pi, true, false}, {pi + 0.1, true, true}, {pi, false, true}, {pi + 0.1, false, false}};
    // The reading counts as second face when (v > pi) equals secondFaceAbovePi. The rows at
    // exactly pi pin the strict comparison: pi belongs to the lower half under both settings.
    for (const RowT& r : rows)
    {
        StakeoutCalcC c;
        // Target and reflector are both due north of the station, so the target azimuth is 0 and
        // the expected turn depends on the Hz reading alone.
        stakeoutPlace(c, 0, 0, 0, 10, 0, 5);
        c.m_hz = 0.2;
        c.m_v = r.v;
        c.m_secondFaceAbovePi = r.secondFaceAbovePi;
        c.computeDifferences();
        // In the second face the reading is half a circle off, so pi is added before comparing: 0
        // - (0.2 + pi) wraps to pi - 0.2, about 2.9416. In the first face it stays 0 - 0.2.
        const double expected = r.secondFace ? StakeoutCalcC::angleDifference(0.2 + pi, 0.0) : -0.2;
        EXPECT_NEAR(c.m_deltaHz, expected, 1e-12) << r.v << " " << r.secondFaceAbovePi;
    }
}

TEST(StakeoutCalc, HeightOnlyAndDirectionOnlyTargets)
{
    StakeoutCalcC height;
    // Both plan coordinates are missing while the height from stakeoutPlace (12.0) stays, which is
    // enough for a target that is staked by height.
    stakeoutPlace(height, 0, 0, INVALID_DOUBLE, INVALID_DOUBLE, 3, 4);
    height.m_targetId.assignNarrow("H1");
    EXPECT_TRUE(height.isPointReady());
    height.computeDifferences();
    EXPECT_DOUBLE_EQ(height.m_deltaHeight, 0.5);
    // Everything that needs a plan position must be the sentinel, not a value computed from
    // missing coordinates.
    for (double result : {height.m_deltaHz, height.m_deltaHorizDist, height.m_deltaAlong, height.m_deltaAcross,
                          height.m_deltaEasting, height.m_deltaNorthing, height.m_targetHorizDist})
        EXPECT_EQ(result, INVALID_DOUBLE);

    StakeoutCalcC direction;
    stakeoutPlace(direction, 0, 0, INVALID_DOUBLE, INVALID_DOUBLE, 3, 4);
    // With the height removed too, the given azimuth is all that is left of this target.
    // m_azimuthGiven is what makes it count and keeps computeDifferences from replacing it.
    direction.m_target.h = INVALID_DOUBLE;
    direction.m_targetId.assignNarrow("BS");
    direction.m_targetAzimuth = 1.0;
    direction.m_azimuthGiven = true;
    direction.m_hz = 0.25;
    EXPECT_TRUE(direction.isPointReady());
    direction.computeDifferences();
    // Given azimuth minus reading: 1.0 - 0.25 = 0.75.
    EXPECT_NEAR(direction.m_deltaHz, 0.75, 1e-12);
    EXPECT_DOUBLE_EQ(direction.m_targetAzimuth, 1.0) << "the given azimuth is kept";
    for (double result : {direction.m_deltaHeight, direction.m_deltaHorizDist, direction.m_deltaAlong,
                          direction.m_deltaEasting})
        EXPECT_EQ(result, INVALID_DOUBLE);

    StakeoutCalcC nothing;
    // The height of 12.0 is still valid here, so the refusal comes from the half plan position: a
    // target with one plan coordinate does not fall back to height only.
    stakeoutPlace(nothing, 0, 0, INVALID_DOUBLE, 5, 3, 4);
    nothing.m_targetId.assignNarrow("X");
    EXPECT_FALSE(nothing.isPointReady()) << "N without E";
    nothing.m_targetId.assignNarrow("A*");
    // Complete coordinates leave the wildcard in the id as the sole reason for the refusal.
    nothing.m_target = {1, 1, 1};
    EXPECT_FALSE(nothing.isPointReady()) << "a pattern is no point id";
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the cases that need the
// fixture's device, statuses and readings get a suite of their own.
class StakeoutCalcDeviceTest : public SurveyFixture
{
};

TEST_F(StakeoutCalcDeviceTest, BearingEntryCountedCounterClockwiseTakesTheLiteralFullCircle)
{
    StakeoutCalcC c;
    stakeoutPlace(c, 0, 0, 0, 0, 3, 4);
    c.m_hz = 0.3;
    c.m_polarBearing = 1.1;
    c.m_polarDistance = 20.0;
    ASSERT_EQ(devSetStatus(171, 1), 0);
    c.computeElements();
    // With status 171 at 1 the bearing is taken from the full circle and the turn is negated:
    // 6.28318530717958 - 1.1 - 0.3 wraps to -1.4, giving 1.4. The comparison below has no
    // tolerance, so the calculation has to use this same shortened literal rather than a more
    // exact 2 pi.
    const double expected = -StakeoutCalcC::angleDifference(0.3, 6.28318530717958 - 1.1);
    EXPECT_EQ(c.m_deltaHz, expected);
    // The counting direction changes the turn but not the target's position: the easting still
    // uses the bearing as entered. The distance left is 20 - 5 = 15, since the reflector at (3, 4)
    // is 5 from the station.
    EXPECT_NEAR(c.m_polarTarget.e, 20.0 * std::sin(1.1), 1e-12);
    EXPECT_NEAR(c.m_deltaHorizDist, 15.0, 1e-12);
    ASSERT_EQ(devSetStatus(171, 0), 0);
    // The same object is computed again, so the status has to be read on each call and not kept
    // from the first. Clockwise, the turn is simply 1.1 - 0.3 = 0.8.
    c.computeElements();
    EXPECT_NEAR(c.m_deltaHz, 0.8, 1e-12);
}

TEST_F(StakeoutCalcDeviceTest, ReadMeasurementFailsInModeOneOnlyAndKeepsTheFailedValueMissing)
{
    // Value 81 is the easting of the measured point. Its failure must not stop the other readings:
    // the northing is still expected, even though mode 1 reports the whole reading as failed.
    m_observation->failing[81] = 1;
    StakeoutCalcC c;
    EXPECT_FALSE(c.readMeasurement(1));
    EXPECT_EQ(c.m_measured.e, INVALID_DOUBLE);
    EXPECT_DOUBLE_EQ(c.m_measured.n, 2020.0);
    // Mode 0 tolerates the same failure and returns true, so a caller in that mode has to check
    // the values themselves for the sentinel.
    EXPECT_TRUE(c.readMeasurement(0));
    EXPECT_EQ(c.m_measured.e, INVALID_DOUBLE);
    EXPECT_DOUBLE_EQ(c.m_hz, 0.5);
    EXPECT_DOUBLE_EQ(c.m_slopeDistKept, c.m_slopeDistAtDistance);
}

TEST_F(StakeoutCalcDeviceTest, StakedPointIdFollowsStatus301AndTheAffix)
{
    struct RowT
    {
        short mode;
        const char* affix;
        const char* id;
        const char* expected;
    };
    // Mode 1 puts the affix in front, mode 2 behind. An id holds 16 characters, and when the two
    // do not fit, the id loses its leading characters: "S" leaves room for the last 15. A
    // seven-letter affix contributes its first five. Mode 3 gives an empty id.
    const RowT rows[] = {
        {0, "S", "P100", "P100"},
        {1, "S", "ABCDEFGHIJKLMNOP", "SBCDEFGHIJKLMNOP"},
        {2, "S", "ABCDEFGHIJKLMNOP", "BCDEFGHIJKLMNOPS"},
        {2, "-ST", "P7", "P7-ST"},
        {1, "ABCDEFG", "P7", "ABCDEP7"},
        {3, "S", "P100", ""},
    };
    for (const RowT& r : rows)
    {
        ASSERT_EQ(devSetStatus(301, r.mode), 0);
        setText(405, r.affix);
        StakeoutPointRecT point;
        point.clear();
        point.setPointId(r.id);
        // Sixteen characters and the terminator. The leading 'x' makes the empty result of mode 3
        // meaningful: it passes only if the function writes the buffer.
        char out[17] = {'x'};
        StakeoutCalcC::buildStakedPointId(out, point);
        EXPECT_STREQ(out, r.expected) << r.mode << " " << r.affix << " " << r.id;
    }
}

class StakeoutRecordTest : public SurveyFixture
{
protected:
    // Takes the readings first, then sets the target by hand and computes last, because the
    // differences need both. Measured (1010, 2020, 101) against this target gives 2.0, 1.0 and
    // 0.5, the values the record tests look for.
    static void ready(StakeoutCalcC& c)
    {
        EXPECT_TRUE(c.update(1));
        c.m_target = {1012.0, 2021.0, 101.5};
        c.m_targetId.assignNarrow("D1");
        c.computeDifferences();
    }
    // The point handed to recordResult, with the same id and coordinates as the target in ready().
    // Keep the two in step, since one stake-out is recorded from both.
    static StakeoutPointRecT point()
    {
        StakeoutPointRecT p;
        p.clear();
        p.setPointId("D1");
        p.easting = 1012.0;
        p.northing = 2021.0;
        p.height = 101.5;
        return p;
    }
};

TEST_F(StakeoutRecordTest, RecordsGivenPointMeasurementAndResult)
{
    ASSERT_EQ(devSetStatus(301, 2), 0);
    setText(405, "S");
    StakeoutCalcC c;
    ready(c);
    const std::size_t before = rows().size();
    ASSERT_TRUE(c.recordResult(point(), 106));
    const std::vector<RecordingRowT> all = rows();
    // Ends the test on a wrong count, so that the indexing below cannot run past the end of the
    // vector.
    ASSERT_EQ(all.size(), before + 3);
    // The order is part of the contract: given point (14), measurement (10), result (15). Given
    // point and measurement carry the staked id, here "D1" with "S" behind it.
    EXPECT_EQ(all[before].type, 14);
    EXPECT_EQ(all[before + 1].type, 10);
    EXPECT_EQ(all[before + 2].type, 15);
    FSStakeoutGivenPointC given;
    ASSERT_TRUE(given.load(refOf(all[before])));
    EXPECT_STREQ(given.getPointId(), "D1S");
    EXPECT_EQ(given.getAppId(), 106);
    EXPECT_DOUBLE_EQ(given.getEasting(), 1012.0);
    FSMeasurementC m;
    ASSERT_TRUE(m.load(refOf(all[before + 1])));
    EXPECT_STREQ(m.getPointId(), "D1S");
    EXPECT_EQ(m.getFace(), 1);
    FSStakeoutResultC result;
    ASSERT_TRUE(result.load(refOf(all[before + 2])));
    EXPECT_DOUBLE_EQ(result.getDeltaEasting(), 2.0);
    EXPECT_DOUBLE_EQ(result.getDeltaNorthing(), 1.0);
    EXPECT_DOUBLE_EQ(result.getDeltaHeight(), 0.5);
    EXPECT_EQ(result.getAppId(), 106);
}

TEST_F(StakeoutRecordTest, SerialModeStoresNoMeasurementAndAFailedMeasurementStoresNoResult)
{
    StakeoutCalcC c;
    ready(c);
    ASSERT_EQ(devSetStatus(76, 1), 0);
    // The offset is active, yet no offset record (22) is expected either: with status 76 at 1 just
    // the given point and the result reach the job.
    ASSERT_EQ(devSetStatus(168, 1), 0);
    std::size_t before = rows().size();
    ASSERT_TRUE(c.recordResult(point(), 106));
    std::vector<RecordingRowT> all = rows();
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before].type, 14);
    EXPECT_EQ(all[before + 1].type, 15);

    // Records to the job again; the memory fills after the given point,
    // when the measurement's flags are read: no measurement, no result, and
    // the given point goes with them.
    ASSERT_EQ(devSetStatus(76, 0), 0);
    m_observation->values[58] = 0.0;
    // The hook fills the memory in the middle of recordResult, once the given point is already
    // written. Setting it beforehand would test a refusal at the start instead of the undoing of a
    // partial stake-out.
    m_observation->onRead = [](unsigned short id) {
        if (id == 58)
            FSStorageC::getInstance()->setMemoryFull(true);
    };
    before = rows().size();
    // Starts as the opposite of the expected answer, so the check fails if the call never assigns
    // it.
    bool recorded = true;
    boxesOf([&] { recorded = c.recordResult(point(), 106); });
    EXPECT_FALSE(recorded);
    // The storage is a singleton, so the flag is taken back before anything else reads or writes
    // through it.
    FSStorageC::getInstance()->setMemoryFull(false);
    m_observation->onRead = nullptr;
    EXPECT_EQ(rows().size(), before);
}

// A once-only offset ends with the stake-out recorded with it; a stake-out
// the medium refuses (its result) keeps it for the next try.
TEST_F(StakeoutRecordTest, OffsetEndsWithTheRecordOnlyWhenAskedTo)
{
    struct RowT
    {
        short ends;
        bool refused;
        short active; // 168 after the record
        short endsAfter; // 214 after the record
    };
    // Asked to end, the offset goes and the request is cleared; not asked, it stays active;
    // refused, both statuses keep their values so that the next try records the same offset.
    for (const RowT& row : {RowT{1, false, 0, 0}, RowT{0, false, 1, 0}, RowT{1, true, 1, 1}})
    {
        SCOPED_TRACE(std::to_string(row.ends) + (row.refused ? " refused" : ""));
        ASSERT_EQ(devSetStatus(168, 1), 0);
        ASSERT_EQ(devSetStatus(214, row.ends), 0);
        StakeoutCalcC c;
        ready(c);
        const std::vector<RecordingRowT> before = rows();
        // The result (15) is the last record of a stake-out, so refusing it proves that the
        // records written before it are undone as well.
        if (row.refused)
            ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 15"));
        bool recorded = false;
        boxesOf([&] { recorded = c.recordResult(point(), 106); });
        allowWrites();
        EXPECT_EQ(recorded, !row.refused);
        if (row.refused)
            EXPECT_EQ(rows(), before);
        EXPECT_EQ(status(168), row.active);
        EXPECT_EQ(status(214), row.endsAfter);
    }
}

// A stake-out recorded inside an action whose transaction then rolls back
// (the action's own record after it refused): the once-only offset it ended
// is given back and the job is unchanged; the same action with room stores
// the stake-out with its offset once and ends the offset.
TEST_F(StakeoutRecordTest, AStakeOutInsideAnActionGivesItsOnceOnlyOffsetBackOnARollback)
{
    // The outer transaction encloses recordResult and the station record. If the station cannot be
    // stored, commit() is not reached and leaving the scope has to undo everything, including the
    // stake-out that had already reported success.
    const auto action = []() {
        FSWriteTransactionC whole("SITE", {FS_CONTENT_MEASUREMENT});
        StakeoutCalcC c;
        ready(c);
        ASSERT_TRUE(c.recordResult(point(), 106));
        // The action's own record after the stake-out.
        FSStationC station;
        station.setJobName("SITE");
        station.setPointId("ST");
        if (station.store())
            whole.commit();
    };
    // SQLite treats the two differently: FAIL stops the statement and leaves the transaction open
    // for the guard to roll back, while ROLLBACK ends the transaction at once, before the guard is
    // destroyed. The offset has to come back either way.
    for (const char* raise : {"FAIL", "ROLLBACK"})
    {
        SCOPED_TRACE(raise);
        ASSERT_EQ(devSetStatus(168, 1), 0);
        ASSERT_EQ(devSetStatus(214, 1), 0);
        const std::vector<RecordingRowT> before = rows();
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 2", false, raise));
        boxesOf(action);
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(status(168), 1);
        EXPECT_EQ(status(214), 1);
    }
    // No status is set again here: this run relies on the offset statuses that the rollbacks
    // restored, and it stores the offset record (22) exactly once.
    const std::vector<RecordingRowT> before = rows();
    boxesOf(action);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), before.size() + 5);
    EXPECT_EQ(types({after.begin() + static_cast<long>(before.size()), after.end()}),
              (std::vector<int>{14, 22, 10, 15, 2}));
    EXPECT_EQ(status(168), 0);
    EXPECT_EQ(status(214), 0);
}

TEST_F(StakeoutRecordTest, AStakeOutWhoseOffsetCannotBeStoredStoresNothing)
{
    // Target offsets active: the offset record goes with the stake-out.
    ASSERT_EQ(devSetStatus(168, 1), 0);
    // Not a once-only offset, so it stays active for the second round of the loop.
    ASSERT_EQ(devSetStatus(214, 0), 0);
    m_observation->values[570] = 0.25;
    m_observation->values[571] = -0.5;
    m_observation->values[572] = 0.1;
    for (const bool offsetFails : {true, false})
    {
        SCOPED_TRACE(offsetFails ? "offset store fails" : "offset stored");
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        if (offsetFails)
        {
            // Only the offset's insert fails, as on a full medium: a trigger
            // of the connection's own temporary schema, the job file untouched.
            std::string alias;
            int jobId = 0;
            // The job's file is attached to the connection under an alias, which the trigger needs
            // to name the right fs_main table.
            ASSERT_TRUE(FSStorageC::getInstance()->getDatabase().findJob("SITE", FS_CONTENT_MEASUREMENT, alias, jobId));
            // ABORT undoes the failing insert alone and keeps the transaction with its earlier
            // records. The given point is already in by then, so its removal has to come from
            // recordResult itself.
            ASSERT_EQ(connection.exec("CREATE TEMP TRIGGER offset_fails BEFORE INSERT ON " + alias +
                                      ".fs_main WHEN new.fs_itemtype = " + std::to_string(FS_ITEM_3D_OFFSET) +
                                      " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"),
                      ISConnectionC::RC_OK);
        }
        StakeoutCalcC c;
        ready(c);
        const std::size_t before = rows().size();
        bool recorded = !offsetFails;
        // The caller shows the memory box for the whole action: none here.
        EXPECT_TRUE(boxesOf([&] { recorded = c.recordResult(point(), 106); }).empty());
        // Removed before the checks, so the trigger is gone even if one of them ends the test, and
        // the second round can store its offset.
        if (offsetFails)
            connection.exec("DROP TRIGGER temp.offset_fails;");
        EXPECT_EQ(recorded, !offsetFails);
        const std::vector<RecordingRowT> all = rows();
        if (offsetFails)
        {
            // Neither the given point nor the measurement and result without it.
            EXPECT_EQ(all.size(), before);
            continue;
        }
        ASSERT_EQ(all.size(), before + 4);
        EXPECT_EQ(types({all.begin() + static_cast<long>(before), all.end()}), (std::vector<int>{14, 22, 10, 15}));
    }
}

TEST_F(StakeoutRecordTest, TargetsFromTheJob)
{
    // The order decides which point init() selects: F1 is recorded first and so becomes the first
    // target.
    ASSERT_EQ(devSetStatus(303, 1), 0); // oldest first
    ASSERT_TRUE(recordFixedPoint("F1", "SITE", 1010.0, 2030.0, 99.0, "C").isValid());
    ASSERT_TRUE(recordFixedPoint("HT", "SITE", INVALID_DOUBLE, INVALID_DOUBLE, 98.0, "").isValid());
    StakeoutCalcC c;
    c.init();
    EXPECT_TRUE(c.m_targetFound);
    EXPECT_EQ(c.m_targetId.length(), 2u);
    char id[18] = {};
    c.m_targetId.toNarrow(id, sizeof id);
    EXPECT_STREQ(id, "F1") << "the first point of the job";
    EXPECT_DOUBLE_EQ(c.m_target.e, 1010.0);
    EXPECT_FALSE(c.m_coordSourceText.isEmpty());
    ASSERT_GE(c.m_lookup.getIterator().getCount(), 2);
    ASSERT_NE(c.m_lookup.nextPoint(), 0);
    // The empty reference means the point the lookup stands on, so nextPoint() has to come first.
    // It moved from F1 to HT, which has a height and no plan position.
    ASSERT_TRUE(c.readTargetAndCompute(FSRecordRefT::empty()));
    EXPECT_TRUE(c.isPointReady()) << "height only";
    EXPECT_DOUBLE_EQ(c.m_target.h, 98.0);
    EXPECT_EQ(c.m_deltaEasting, INVALID_DOUBLE);

    // No such record exists. The failed read must also clear the previous target; otherwise "HT"
    // would stay on as a target that was not asked for.
    EXPECT_FALSE(c.readTargetPoint(FSRecordRefT::make(1, 9999, 18)));
    EXPECT_TRUE(c.m_targetId.isEmpty());
    EXPECT_EQ(c.m_target.e, INVALID_DOUBLE);
}

TEST_F(StakeoutRecordTest, OrientationTargetWithoutCoordinatesTakesItsResultsAzimuth)
{
    const FSRecordRefT target = recordDirectionTarget("SITE", "BS", 1.25);
    ASSERT_TRUE(target.isValid());
    StakeoutCalcC c;
    // Supplies the Hz reading of 0.5 that the stored azimuth is compared with: 1.25 - 0.5 = 0.75.
    c.update(1);
    ASSERT_TRUE(c.readTargetAndCompute(target));
    EXPECT_TRUE(c.m_azimuthGiven);
    EXPECT_TRUE(c.isPointReady());
    EXPECT_NEAR(c.m_deltaHz, StakeoutCalcC::angleDifference(0.5, 1.25), 1e-12);
    EXPECT_EQ(c.m_deltaHorizDist, INVALID_DOUBLE);
}

// The sweep for the independent script: each line the inputs and the
// results of both computations.
TEST_F(StakeoutCalcDeviceTest, SweepForTheIndependentCheck)
{
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged when read, so the script compares
    // with the exact inputs.
    out << std::setprecision(17);
    int cases = 0;
    const double stations[][2] = {{0, 0}, {1000.5, -250.25}, {-3, 7}};
    // Targets are relative to the station and the offsets below are relative to the target, so the
    // same geometry is repeated at each station.
    const double targets[][2] = {{10, 10}, {-40, 3}, {5, -60}, {0.001, 80}};
    const double offsets[][2] = {{-2, -1}, {0.3, 4}, {12, -7}};
    for (const auto& s : stations)
        for (const auto& t : targets)
            for (const auto& o : offsets)
                for (int face121 : {0, 1})
                    for (int dir171 : {0, 1})
                        for (double v : {1.4, 4.9})
                        {
                            StakeoutCalcC c;
                            stakeoutPlace(c, s[0], s[1], s[0] + t[0], s[1] + t[1], s[0] + t[0] + o[0],
                                          s[1] + t[1] + o[1]);
                            // The running case number feeds the angles, which gives each case
                            // another reading and bearing within the full circle without a further
                            // loop. Reordering the loops therefore changes the data.
                            c.m_hz = std::fmod(0.7 * (cases + 1), 2.0 * STAKEOUTCALCTEST_PI);
                            c.m_v = v;
                            // Same meaning as in the face test: 0 puts the second face above pi.
                            // The zenith values 1.4 and 4.9 lie on either side of pi, so both
                            // faces occur under both settings.
                            c.m_secondFaceAbovePi = face121 == 0;
                            c.m_projectionPpm = 12.0;
                            c.m_heightReductionPpm = -3.5;
                            c.m_polarBearing = std::fmod(1.3 * (cases + 2), 2.0 * STAKEOUTCALCTEST_PI);
                            c.m_polarDistance = 5.0 + cases % 17;
                            ASSERT_EQ(devSetStatus(171, static_cast<short>(dir171)), 0);
                            c.computeDifferences();
                            // Copied before computeElements() runs, because that call writes its
                            // results into the same members.
                            const double diff[] = {c.m_deltaHz,     c.m_deltaHorizDist, c.m_deltaAlong,
                                                   c.m_deltaAcross, c.m_deltaEasting,   c.m_deltaNorthing,
                                                   c.m_deltaHeight};
                            c.computeElements();
                            const double elem[] = {c.m_deltaHz,     c.m_deltaHorizDist, c.m_deltaAlong,
                                                   c.m_deltaAcross, c.m_deltaEasting,   c.m_deltaNorthing};
                            // A line holds these 15 inputs, then 7 differences and 6 elements, 28
                            // columns in all. The two ppm values are not among them, and the order
                            // is what a reader of the file has to rely on.
                            out << c.m_station.e << ' ' << c.m_station.n << ' ' << c.m_target.e << ' '
                                << c.m_target.n << ' ' << c.m_target.h << ' ' << c.m_measured.e << ' '
                                << c.m_measured.n << ' ' << c.m_measured.h << ' ' << c.m_hz << ' ' << c.m_v << ' '
                                << face121 << ' ' << dir171 << ' ' << c.m_horizDist << ' ' << c.m_polarBearing
                                << ' ' << c.m_polarDistance;
                            for (double d : diff)
                                out << ' ' << d;
                            for (double d : elem)
                                out << ' ' << d;
                            out << '\n';
                            for (double d : diff)
                                ASSERT_TRUE(stakeoutCalcTestValid(d));
                            ++cases;
                        }
    // 3 stations, 4 targets, 3 offsets and 8 combinations of face status, direction status and
    // zenith angle: 288 cases.
    EXPECT_EQ(cases, 3 * 4 * 3 * 8);
    // Without the variable the sweep still runs and checks its results for missing values; it just
    // writes no file.
    if (const char* path = std::getenv("ORLA_STAKEOUT_OUT"))
    {
        std::ofstream file(path);
        file << out.str();
        ASSERT_TRUE(file.good()) << path;
    }
}
} // namespace
