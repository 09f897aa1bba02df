// The free station's data record: target checks, plan position, height and
// orientation through the processors and the library, the settings handed
// to the instrument, and the records stored into a real job.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "app/programs/station/FreeStationDataT.h"
#include "app/programs/station/FreeStationRecords.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "platform/FileSystem.h"
#include "support/TempRootC.h"
#include "FreeStationScene.h"
#include "StationDoubles.h"

namespace
{
using stationtest::FreeStationSceneT;
constexpr double FSDATA_PI = std::numbers::pi;

// Joins a made-up scene, whose station and orientation are known, to a fresh data record: a test
// lets the scene write readings into the record, runs the computation, and compares the solution
// with the scene's own numbers. The record never sees the scene's station, only the sights to its
// targets.
class FreeStationDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must equal the scene's height, which went into the vertical angles; a difference would
        // reappear as an error in the computed station height.
        m_data.solution.instrumentHeight = m_scene.instrumentHeight;
        m_data.solution.stationId.assignNarrow("STN1");
    }
    // Three targets around the station, each with a direction and a distance
    // in face I.
    void threeTargets(int face = 1)
    {
        // Seen from the station at 1000, 2000 the plan sights are about 141 m, 180 m and 158 m
        // long, so T2 is the longest; the orientation tests rely on that.
        m_scene.observe(m_data, 0, "T1", 1100.0, 2100.0, 105.0, face, true);
        m_scene.observe(m_data, 1, "T2", 900.0, 2150.0, 98.0, face, true);
        m_scene.observe(m_data, 2, "T3", 1050.0, 1850.0, 101.0, face, true);
    }
    // Checks plan position and orientation only, since the station height comes from a separate
    // computation and is compared by the tests that run it.
    void expectSolvedStation()
    {
        // The library's reduction takes the earth's curvature off the sights
        // (a few hundredths of a millimetre here), which the scene leaves out.
        EXPECT_NEAR(m_data.solution.easting, m_scene.easting, 1e-4);
        EXPECT_NEAR(m_data.solution.northing, m_scene.northing, 1e-4);
        EXPECT_NEAR(m_data.solution.orientation, m_scene.orientation, 1e-6);
    }
    // Declared before the scene and the data, so it is constructed first and destroyed last.
    stationtest::InstalledPoolsT m_pools;
    FreeStationSceneT m_scene;
    FreeStationDataT m_data;
};

// Runs the target check over the combinations of measured faces and point ids. One missing face
// sets a flag (2 without face II, 4 without face I) yet passes, while no face at all (8) or an id
// with an asterisk (1) fails. An empty id is accepted.
TEST_F(FreeStationDataTest, TargetCheckFlags)
{
    const struct
    {
        const char* id;
        int faces;  // bit 0 face I, bit 1 face II
        bool passes;
        std::uint16_t flags;
    } cases[] = {
        {"T1", 3, true, 0}, {"T1", 1, true, 2}, {"T1", 2, true, 4}, {"T1", 0, false, 8}, {"T*1", 3, false, 1},
        {"", 3, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " faces " + std::to_string(c.faces));
        resetFreeStationData(m_data);
        if (c.faces & 1)
            m_scene.observe(m_data, 0, c.id, 1100.0, 2100.0, 105.0, 1, true);
        if (c.faces & 2)
            m_scene.observe(m_data, 0, c.id, 1100.0, 2100.0, 105.0, 2, true);
        if (c.faces == 0)
        {
            // The point and its readings are filled in as usual and only the measured mark is
            // taken back, so the missing measurement is the sole reason for flag 8.
            m_scene.observe(m_data, 0, c.id, 1100.0, 2100.0, 105.0, 1, true);
            m_data.targets[0].faceOne.setMeasured(false);
        }
        EXPECT_EQ(processCurrentTarget(m_data), c.passes);
        EXPECT_EQ(m_data.check.flags, c.flags);
    }
    // Both faces give their differences; an unknown easting flags the point.
    m_scene.observe(m_data, 0, "T1", 1100.0, 2100.0, 105.0, 1, true);
    m_data.targets[0].faceTwo.hz += 0.001;
    m_data.targets[0].point.setEast(INVALID_DOUBLE);
    EXPECT_FALSE(processCurrentTarget(m_data));
    // The same flag as for the bad id: flag 1 stands for a fault in the point, not in its
    // measurement.
    EXPECT_EQ(m_data.check.flags, 1);
    // The differences are worked out even though the check fails, and the half turn between the
    // faces is already taken off.
    EXPECT_NEAR(m_data.check.values.hz, 0.001, 1e-9);
    EXPECT_EQ(m_data.check.values.kind, MeasValuesT::KIND_DIFFERENCE);
}

TEST_F(FreeStationDataTest, PlanPositionHeightAndOrientationOfThreeTargets)
{
    threeTargets();
    // Three targets with a direction and a distance each give six observations.
    ASSERT_EQ(m_data.targetSet.countObservations(), 6);
    ASSERT_TRUE(computePlanPosition(m_data));
    EXPECT_EQ(m_data.solution.resultFlags, StationSolutionT::FLAG_SUCCESS);
    expectSolvedStation();
    // The readings carry no errors, so the adjustment has next to nothing to spread and the
    // deviation stays close to zero.
    EXPECT_LT(m_data.solution.sdEasting, 1e-4);
    // Runs after the plan position, as the tests here do throughout; the plan computation does not
    // have its height checked.
    ASSERT_TRUE(computeStationHeight(m_data));
    EXPECT_NEAR(m_data.solution.height, m_scene.height, 1e-4);
    for (int i = 0; i < 3; ++i)
    {
        // Residuals are asked for by the target's place in the record. They vanish because the
        // sights fit the station; the transverse one is only required to exist.
        const ResidualBlockT r = residualsOfTarget(m_data, static_cast<std::int16_t>(i));
        EXPECT_NEAR(r.direction, 0.0, 1e-6);
        EXPECT_NEAR(r.distance, 0.0, 1e-4);
        EXPECT_NEAR(r.height, 0.0, 1e-4);
        EXPECT_TRUE(isValidDouble(r.transverse));
    }
    // The longest sight orients; the azimuth is that of its target.
    ASSERT_TRUE(selectOrientationTarget(m_data));
    EXPECT_EQ(m_data.orientationTarget.index, 1);  // T2, 180 m
    EXPECT_EQ(m_data.orientationTarget.faceOne, 1);
    // atan2 gives about -0.588 for T2, which lies west of north, while the record keeps azimuths
    // from zero to a full turn: -0.588 + 6.283 = 5.695.
    EXPECT_NEAR(m_data.orientationTarget.azimuth, std::atan2(-100.0, 150.0) + 2.0 * FSDATA_PI, 1e-6);
}

// A station has three unknowns in plan, easting, northing and orientation, and two directions give
// only two equations. The failed run must report a reason without touching the coordinates.
TEST_F(FreeStationDataTest, TooFewObservationsLeaveTheSolutionAsItWas)
{
    threeTargets();
    ASSERT_TRUE(computePlanPosition(m_data));
    // Two directions without distances cannot fix a station.
    resetFreeStationData(m_data);
    // A marker value far from any solution of the scene: finding exactly 5.0 afterwards proves
    // that the failed run wrote no easting.
    m_data.solution.easting = 5.0;
    m_scene.observe(m_data, 0, "T1", 1100.0, 2100.0, 105.0, 1, false);
    m_scene.observe(m_data, 1, "T2", 900.0, 2150.0, 98.0, 1, false);
    EXPECT_FALSE(computePlanPosition(m_data));
    EXPECT_EQ(m_data.solution.easting, 5.0);
    EXPECT_NE(m_data.solution.resultFlags, StationSolutionT::FLAG_SUCCESS);
    // Zero would mean that no result was noted, so a failure has to leave a code that is neither
    // success nor zero.
    EXPECT_NE(m_data.solution.resultFlags, 0);
}

// Works close to height zero, where a target may lie below it. It follows the offset that keeps
// such heights usable, then which targets receive a height residual.
TEST_F(FreeStationDataTest, HeightOffsetAndWhichTargetsGiveHeights)
{
    m_scene.height = 2.0;
    m_scene.observe(m_data, 0, "T1", 1100.0, 2100.0, 12.0, 1, true);
    m_scene.observe(m_data, 1, "T2", 900.0, 2150.0, -3.0, 1, true);
    m_scene.observe(m_data, 2, "T3", 1050.0, 1850.0, 1.0, 1, true);
    // The lowest target lies at -3.0, and an offset of 4.0 lifts it to 1.0, clear of zero. The
    // offset must be taken off again from the library's result.
    EXPECT_EQ(stationHeightOffset(m_data), 4.0);
    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(computeStationHeight(m_data));
    EXPECT_NEAR(m_data.solution.height, 2.0, 1e-4) << "the library's height less the offset";

    // With distances to some targets only those give height differences;
    // without any distance all do, from the coordinates.
    const struct
    {
        // The distance column says which targets keep their slope distance, the height column
        // which of them must then have a valid height residual.
        bool distance[3];
        bool height[3];
    } cases[] = {
        {{true, false, false}, {true, false, false}},
        {{false, false, false}, {true, true, true}},
        {{true, true, false}, {true, true, false}},
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (!c.distance[i])
                m_data.targets[i].faceOne.slopeDistance = INVALID_DOUBLE;
        }
        ASSERT_TRUE(computeStationHeight(m_data));
        EXPECT_NEAR(m_data.solution.height, 2.0, 1e-3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(isValidDouble(m_data.solution.residuals[i].height), c.height[i]) << i;
        // Puts back the distances removed above, because the next row only clears distances and
        // never restores one.
        m_scene.observe(m_data, 0, "T1", 1100.0, 2100.0, 12.0, 1, true);
        m_scene.observe(m_data, 1, "T2", 900.0, 2150.0, -3.0, 1, true);
        m_scene.observe(m_data, 2, "T3", 1050.0, 1850.0, 1.0, 1, true);
    }

    // A height of exactly 0.0 counts as unknown.
    m_scene.observe(m_data, 2, "T3", 1050.0, 1850.0, 0.0, 1, true);
    ASSERT_TRUE(computeStationHeight(m_data));
    // T3 has a valid distance here, so its missing residual comes from the height of 0.0 alone.
    EXPECT_FALSE(isValidDouble(m_data.solution.residuals[2].height));
    // The lowest height is still the -3.0 of T2, so the offset does not change.
    EXPECT_EQ(stationHeightOffset(m_data), 4.0);

    // Refused without the run bit or with the refuse bit.
    m_data.heightProcessor.setData(&m_data.solution);
    EXPECT_FALSE(m_data.heightProcessor.process(m_data.targetSet, 0, 3, 0.0, 0));
    // The value 3 sets both bits, run (1) and refuse (2), and the refuse bit wins.
    EXPECT_FALSE(m_data.heightProcessor.process(m_data.targetSet, 0, 3, 0.0, 3));
    // The run bit alone is set this time, so the refusal comes from the 5 and 6, which lie beyond
    // the three targets.
    EXPECT_FALSE(m_data.heightProcessor.process(m_data.targetSet, 5, 6, 0.0, 1));
}

// Solves the same station from either face alone. The solution must not depend on the face, but
// the circle set on the instrument must differ by half a turn, and status 121 must tell which face
// was used.
TEST_F(FreeStationDataTest, FaceTwoOnlyTurnsTheCircleByHalfATurn)
{
    m_pools.values.put(21, 1.0);
    struct
    {
        int face;
        double turn;
        short status121;
    } cases[] = {{1, 0.0, 0}, {2, FSDATA_PI, 1}};
    for (const auto& c : cases)
    {
        resetFreeStationData(m_data);
        threeTargets(c.face);
        ASSERT_TRUE(computePlanPosition(m_data));
        expectSolvedStation();
        ASSERT_TRUE(selectOrientationTarget(m_data));
        EXPECT_EQ(m_data.orientationTarget.faceOne, c.face == 1 ? 1 : 0);
        // Setting the circle overwrites value 21, so it starts again from 1.0 in each case;
        // otherwise the second case would begin at 1.3.
        m_pools.values.put(21, 1.0);
        m_pools.sensors.programs.clear();
        ASSERT_TRUE(setInstrumentHz(m_data.solution.orientation, m_data.orientationTarget.faceOne != 0));
        // The orientation is added to the present reading: 1.0 + 0.3 = 1.3 for face I, and 1.3 +
        // 3.142 = 4.442 for face II.
        EXPECT_NEAR(m_pools.values.current(21), std::fmod(1.0 + m_scene.orientation + c.turn, 2.0 * FSDATA_PI), 1e-6);
        EXPECT_EQ(m_pools.statuses.values[121], c.status121);
        ASSERT_EQ(m_pools.sensors.programs.size(), 1u);
        EXPECT_EQ(m_pools.sensors.programs[0], std::make_pair(3, true)) << "the old distance is cleared";
    }
    // Nothing written for a missing orientation or an unreadable Hz.
    m_pools.values.writes.clear();
    EXPECT_FALSE(setInstrumentHz(INVALID_DOUBLE, true));
    m_pools.values.fail(21, 1290);
    EXPECT_FALSE(setInstrumentHz(0.5, true));
    EXPECT_FALSE(m_pools.values.written(21));
}

// Each target's direction residual against the solved station, computed here.
double ownDirectionResidual(const FreeStationDataT& data, int index)
{
    const TargetMeasT& t = data.targets[index];
    MeasValuesT mean;
    reduceTargetMean(t, mean, 0);
    const double computed = std::atan2(t.point.getEast() - data.solution.easting,
                                       t.point.getNorth() - data.solution.northing) -
                            data.solution.orientation;
    // The two directions may lie a full turn apart: for T2 the reading is about 5.395 and the
    // computed one -0.888. The remainder brings that 6.283 to zero and keeps small residuals of
    // either sign.
    return std::remainder(mean.hz - computed, 2.0 * FSDATA_PI);
}

// Guards the link between a target's place and its residual. Disabled targets give no
// observations, so places and observations no longer run in step once a disabled target stands
// before an enabled one.
TEST_F(FreeStationDataTest, ResidualsFollowTheTargetsWhenOneIsEnabledBehindADisabledOne)
{
    const char* ids[] = {"T1", "T2", "T3", "T4", "T5"};
    const double coords[][2] = {{1100.0, 2100.0}, {900.0, 2150.0}, {1050.0, 1850.0}, {850.0, 1900.0},
                                {1150.0, 1950.0}};
    for (int i = 0; i < 5; ++i)
        m_scene.observe(m_data, i, ids[i], coords[i][0], coords[i][1], 100.0, 1, true);
    // Small distinct errors so each target has a residual of its own.
    const double errors[] = {2e-5, -3e-5, 1e-5, 4e-5, -2e-5};
    for (int i = 0; i < 5; ++i)
        m_data.targets[i].faceOne.hz += errors[i];

    auto expectOwnResiduals = [&](const char* when) {
        SCOPED_TRACE(when);
        // The plan is solved anew at every call because the disabled marks have changed. A failed
        // assertion here leaves only the lambda, not the test.
        ASSERT_TRUE(computePlanPosition(m_data));
        for (int i = 0; i < 5; ++i)
        {
            const ResidualBlockT r = residualsOfTarget(m_data, static_cast<std::int16_t>(i));
            if (m_data.targets[i].disabled != 0)
                EXPECT_FALSE(isValidDouble(r.direction)) << m_data.targets[i].point.getPointId();
            else
                EXPECT_NEAR(r.direction, ownDirectionResidual(m_data, i), 2e-8)
                    << m_data.targets[i].point.getPointId();
        }
    };
    expectOwnResiduals("all enabled");
    // Disable T2 and T3; the set is reordered enabled first.
    m_data.targets[1].disabled = 1;
    m_data.targets[2].disabled = 1;
    moveDisabledTargetsToEnd(m_data);
    // Both groups keep their inner order: T1, T4, T5 enabled, then T2, T3 disabled.
    const char* order[] = {"T1", "T4", "T5", "T2", "T3"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(m_data.targets[i].point.getPointId(), order[i]);
    expectOwnResiduals("two disabled");
    // T3 enabled again behind the disabled T2 (enabling does not reorder).
    m_data.targets[4].disabled = 0;
    expectOwnResiduals("one enabled behind a disabled one");
    // Four enabled targets, T1, T4, T5 and T3, with two observations each.
    EXPECT_EQ(m_data.targetSet.countEnabledObservations(), 8);
}

// Adds a temporary root with a stored job to the data fixture, so that records are really written
// and read back through their references.
class FreeStationRecordsTest : public FreeStationDataTest
{
protected:
    void SetUp() override
    {
        FreeStationDataTest::SetUp();
        ASSERT_TRUE(m_root.valid());
        FSMgrC::getInstance();
        ASSERT_EQ(plat::createDirectoryTree(u"\\Internal Memory\\DB"), plat::Rc::Ok);
        FSJobC job;
        job.setName("FIELD");
        job.setCreationTime(TimeStampT::fromDate(2026, 12, 1, 8, 0, 0));
        ASSERT_TRUE(job.store());
        // Must match the name of the job stored above; the store functions take the job from the
        // data record.
        m_data.jobName.assignNarrow("FIELD");
    }
    // Runs before the fixture's members are destroyed, so the storage is gone before its temporary
    // root is.
    void TearDown() override { FSStorageC::destroyInstance(); }
    // Reads a stored record back as the expected type. The answer is null if nothing could be
    // created or the record is of another type, which the callers assert on.
    template <class RecordT>
    std::unique_ptr<RecordT> load(const FSRecordRefT& ref)
    {
        std::unique_ptr<FSItemC> item = createItemFromRef(ref);
        auto* record = dynamic_cast<RecordT*>(item.get());
        if (record == nullptr)
            return nullptr;
        // Ownership passes to the typed pointer returned below; without the release both pointers
        // would delete the same record.
        item.release();
        return std::unique_ptr<RecordT>(record);
    }
    TempRootC m_root;
};

TEST_F(FreeStationRecordsTest, StoreOperationsWriteThePartsRecords)
{
    threeTargets();
    m_scene.observe(m_data, 1, "T2", 900.0, 2150.0, 98.0, 2, true);
    m_data.targets[1].point.setCode("PEG");
    m_data.solution.stationCode.assignNarrow("STCODE");
    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(computeStationHeight(m_data));
    ASSERT_TRUE(selectOrientationTarget(m_data));
    // Replaces the computed deviations with a 3-4-5 triangle, so the stored position sigma is
    // exactly 0.005.
    m_data.solution.sdEasting = 0.003;
    m_data.solution.sdNorthing = 0.004;
    // Value 58 returns as the reflector constant of the stored measurement, and status 130 below
    // as its reflector kind.
    m_pools.values.put(58, -0.0175);
    m_pools.statuses.values[161] = 1;
    m_pools.statuses.values[130] = 2;

    FSRecordRefT ref;
    ASSERT_TRUE(storeStation(m_data, 105, 0, &ref));
    auto station = load<FSStationC>(ref);
    ASSERT_TRUE(station);
    EXPECT_STREQ(station->getPointId(), "STN1");
    EXPECT_STREQ(station->getCode(), "STCODE");
    EXPECT_NEAR(station->getEasting(), m_scene.easting, 1e-4);
    EXPECT_NEAR(station->getHeight(), m_scene.height, 1e-4);
    EXPECT_EQ(station->getInstrumentHeight(), 1.6);
    EXPECT_EQ(station->getAppId(), 105);
    EXPECT_EQ(station->getAppSubId(), 0);

    ASSERT_TRUE(storeFreeStationTarget(m_data, 1, 105, 0, &ref));
    auto target = load<FSFreeStationTargetPointC>(ref);
    ASSERT_TRUE(target);
    EXPECT_STREQ(target->getPointId(), "T2");
    EXPECT_STREQ(target->getCode(), "PEG");
    EXPECT_STREQ(target->getStationId(), "STN1");
    EXPECT_EQ(target->getNorthing(), 2150.0);

    ASSERT_TRUE(storeStationResult(m_data, 105, 0, &ref));
    auto result = load<FSStationResultC>(ref);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->getSigmaPosition(), 0.005);
    EXPECT_EQ(result->getSigmaNorthing(), 0.004);

    ASSERT_TRUE(storeStationResidual(m_data, 1, 105, 0, &ref));
    auto residual = load<FSStationResidualC>(ref);
    ASSERT_TRUE(residual);
    EXPECT_STREQ(residual->getPointId(), "T2");
    EXPECT_EQ(residual->getHzResidual(), m_data.solution.residuals[1].direction);
    EXPECT_EQ(residual->getHeightResidual(), m_data.solution.residuals[1].height);
    // The fourth and sixth values have no source in the residuals and are stored as invalid rather
    // than as zero.
    EXPECT_EQ(residual->getFourthValue(), INVALID_DOUBLE);
    EXPECT_EQ(residual->getSixthValue(), INVALID_DOUBLE);

    ASSERT_TRUE(storeOrientationTarget(m_data, 105, 0, &ref));
    auto orientationTarget = load<FSOrientationTargetPointC>(ref);
    ASSERT_TRUE(orientationTarget);
    EXPECT_STREQ(orientationTarget->getPointId(), "T2");
    EXPECT_STREQ(orientationTarget->getCode(), "PEG");
    EXPECT_EQ(orientationTarget->getEasting(), 900.0);

    // The measurement of the orientation target: the mean of both faces.
    ASSERT_TRUE(storeOrientationMeasurement(m_data, 105, 5, &ref));
    auto measurement = load<FSMeasurementC>(ref);
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->getAppSubId(), 5);
    EXPECT_STREQ(measurement->getPointId(), "T2");
    EXPECT_NEAR(measurement->getHz(), m_data.targets[1].faceOne.hz, 1e-12);
    EXPECT_NEAR(measurement->getV(), m_data.targets[1].faceOne.v, 1e-12);
    EXPECT_TRUE(measurement->hasDistance());
    EXPECT_EQ(measurement->getReflectorConstant(), -0.0175);
    EXPECT_EQ(measurement->getReflectorKind(), 2);

    ASSERT_TRUE(storeOrientationResult(m_data, 105, 0, &ref));
    auto orientation = load<FSOrientationResultC>(ref);
    ASSERT_TRUE(orientation);
    EXPECT_STREQ(orientation->getPointId(), "T2");
    EXPECT_NEAR(orientation->getAzimuth(), m_data.orientationTarget.azimuth, 1e-12);
    EXPECT_NEAR(orientation->getResultValue(), m_scene.orientation, 1e-6);
    EXPECT_EQ(orientation->getSecondResultValue(), m_data.solution.sdOrientation);
    EXPECT_EQ(orientation->getSetupMethod(), 3);
    EXPECT_EQ(orientation->getTargetCount(), 3);
    EXPECT_TRUE(orientation->getOrientationFlag());

    // Without a job name nothing is stored, and the failure is answered.
    m_data.jobName.clear();
    EXPECT_FALSE(storeStation(m_data, 105, 0));
}

// Uses face II sights only, with T1 disabled but left at place 0, so the enabled targets stand
// behind it.
TEST_F(FreeStationRecordsTest, ResidualOfAFaceTwoOnlyOrientationTargetAndADisabledTarget)
{
    threeTargets(2);
    m_data.targets[0].disabled = 1;
    m_scene.observe(m_data, 3, "T4", 850.0, 1900.0, 100.0, 2, true);
    // Opposite errors on T4 and T2 give the targets residuals of their own, so one stored under
    // the wrong place would show.
    m_data.targets[3].faceTwo.hz += 3e-5;
    m_data.targets[1].faceTwo.hz -= 2e-5;
    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(selectOrientationTarget(m_data));
    FSRecordRefT ref;
    ASSERT_TRUE(storeStationResidual(m_data, 0, 105, 0, &ref));
    auto residual = load<FSStationResidualC>(ref);
    ASSERT_TRUE(residual);
    EXPECT_EQ(residual->getHzResidual(), INVALID_DOUBLE) << "a disabled target has no residuals";
    // T4 stands behind the disabled T1: it stores its own residual.
    ASSERT_TRUE(storeStationResidual(m_data, 3, 105, 0, &ref));
    residual = load<FSStationResidualC>(ref);
    ASSERT_TRUE(residual);
    EXPECT_STREQ(residual->getPointId(), "T4");
    EXPECT_NEAR(residual->getHzResidual(), ownDirectionResidual(m_data, 3), 2e-8);
    // A target measured in face II only keeps its face II readings.
    ASSERT_TRUE(storeOrientationMeasurement(m_data, 105, 5, &ref));
    auto measurement = load<FSMeasurementC>(ref);
    ASSERT_TRUE(measurement);
    // Looked up by index, as T2 and T4 both lie about 180.3 m away in plan and differ only
    // slightly in slope.
    const TargetMeasT& chosen = m_data.targets[m_data.orientationTarget.index];
    // Compared exactly: the readings are stored as measured in face II, not turned into face I.
    EXPECT_EQ(measurement->getHz(), chosen.faceTwo.hz);
    EXPECT_EQ(measurement->getV(), chosen.faceTwo.v);
}

// Follows a solved station out to the value pools and back into a second record. Station, height
// and orientation target must be computed first, since the apply functions only hand on what the
// record holds.
TEST_F(FreeStationDataTest, InstrumentReceivesStationAndOrientation)
{
    threeTargets();
    m_data.targets[1].point.setCode("PEG");
    ASSERT_TRUE(computePlanPosition(m_data));
    ASSERT_TRUE(computeStationHeight(m_data));
    ASSERT_TRUE(selectOrientationTarget(m_data));
    m_pools.values.put(21, 0.5);
    ASSERT_TRUE(applyStationToInstrument(m_data));
    ASSERT_TRUE(applyOrientationToInstrument(m_data));
    stationtest::ValuePoolD& v = m_pools.values;
    EXPECT_NEAR(v.current(84), m_scene.easting, 1e-4);
    EXPECT_NEAR(v.current(85), m_scene.northing, 1e-4);
    EXPECT_NEAR(v.current(86), m_scene.height, 1e-4);
    EXPECT_EQ(v.current(88), 1.6);
    EXPECT_EQ(v.texts[912], "STN1");
    EXPECT_EQ(v.texts[72], "T2");
    EXPECT_EQ(v.texts[73], "PEG");
    EXPECT_EQ(m_pools.temp.values[424], 2150.0);
    EXPECT_NEAR(v.current(426), m_data.orientationTarget.azimuth, 1e-12);
    // The circle read 0.5 beforehand and the orientation of 0.3 is added, giving 0.8.
    EXPECT_NEAR(v.current(21), 0.5 + m_scene.orientation, 1e-6);

    // Loaded back from the instrument.
    FreeStationDataT other;
    ASSERT_TRUE(loadStationFromInstrument(other));
    // The 1.6 comes from the pool, where applying the station wrote it under 88.
    EXPECT_EQ(other.solution.instrumentHeight, 1.6);
    v.texts[913] = "FIELD";
    EXPECT_TRUE(loadCurrentJob(other));
    FixStringT field;
    field.assignNarrow("FIELD");
    EXPECT_TRUE(other.jobName.equals(field));
    // An empty job name counts as no job, so the load reports failure, yet the record still passes
    // the validity check below.
    v.texts[913] = "";
    EXPECT_FALSE(loadCurrentJob(other));
    EXPECT_TRUE(isFreeStationDataValid(other));
}

}  // namespace
