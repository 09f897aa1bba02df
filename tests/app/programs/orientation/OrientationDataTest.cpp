// The working data of the set orientation: azimuths, the face combination,
// the orientation mean and its residuals, the target bookkeeping, the
// circle value and the records it writes into a real job.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "OrientationScene.h"
#include "RecordingFixture.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorMeasureDlgC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResidualC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"

namespace
{
using namespace recording;
using namespace orientationtest;

TEST(OrientationMath, AzimuthsClockwiseFromNorth)
{
    struct RowT
    {
        double dE, dN, azimuth;
    };
    const RowT rows[] = {
        {0.0, 10.0, 0.0},        {0.0, -10.0, PI},         {-10.0, 0.0, 1.5 * PI}, {0.0, 0.0, 0.0},
        {10.0, 0.0, PI / 2.0},   {10.0, 10.0, PI / 4.0},   {-10.0, 10.0, 1.75 * PI}, {-10.0, -10.0, 1.25 * PI},
    };
    for (const RowT& r : rows)
        EXPECT_NEAR(sorAzimuth(r.dE, r.dN), r.azimuth, 1e-15) << r.dE << " " << r.dN;
}

// Face I only is copied; face II only is turned to face I; both faces give
// their mean, also when face I lies just under pi and face II has wrapped
// past 0 (the half-sum formula lands a half turn off there).
TEST(OrientationMath, FaceCombination)
{
    struct RowT
    {
        bool one, two;
        double hz1, v1, hz2, v2, hz, v;
    };
    const RowT rows[] = {
        {true, false, 0.7, 1.5, 0.0, 0.0, 0.7, 1.5},
        {false, true, 0.0, 0.0, 0.7, 4.7, 0.7 + PI, TWO_PI - 4.7},
        {true, true, 0.1, 1.5, PI + 0.1, TWO_PI - 1.5, 0.1, 1.5},
        {true, true, 3.1415, 1.5, 0.00001, TWO_PI - 1.5, (3.1415 + 0.00001 + PI) / 2.0, 1.5},
        {true, true, 0.00002, 1.5, PI - 0.00002, TWO_PI - 1.5002, 0.0, 1.5001},
    };
    for (const RowT& r : rows)
    {
        SorObservationT one, two, out;
        one.valid = r.one;
        one.hz = r.hz1;
        one.v = r.v1;
        one.slopeDistance = 100.0;
        one.distanceMeasured = 1;
        two.valid = r.two;
        two.hz = r.hz2;
        two.v = r.v2;
        two.slopeDistance = r.one ? 100.2 : 100.0;
        ASSERT_TRUE(combineFaces(out, one, two));
        EXPECT_NEAR(std::remainder(out.hz - r.hz, TWO_PI), 0.0, 1e-12) << r.hz1 << " " << r.hz2;
        EXPECT_NEAR(out.v, r.v, 1e-12) << r.v1 << " " << r.v2;
        EXPECT_EQ(out.valid, 1);
        EXPECT_NEAR(out.slopeDistance, r.one && r.two ? 100.1 : 100.0, 1e-12);
    }
    SorObservationT one, two, out;
    one.valid = two.valid = 1;
    one.hz = 3.1415;
    two.hz = 0.00001;
    ASSERT_TRUE(combineFaces(out, one, two));
    EXPECT_NEAR(out.hz, 3.14155, 2e-6);
    SorObservationT none;
    EXPECT_FALSE(combineFaces(out, none, none));
    EXPECT_EQ(out.hz, INVALID_DOUBLE);
}

TEST(OrientationMath, FaceDifferencesAgainstTheLimit)
{
    struct RowT
    {
        double hzOffset;
        bool within;
    };
    // The limit itself passes; a full gon (pi / 200) is above it.
    const RowT rows[] = {{0.01570796, true}, {-0.01570796, true}, {PI / 200.0, false}, {-PI / 200.0, false}};
    for (const RowT& r : rows)
    {
        SorObservationT one, two, out;
        one.valid = two.valid = 1;
        one.hz = 1.0;
        two.hz = 1.0 + PI + r.hzOffset;
        one.v = 1.5;
        two.v = TWO_PI - 1.5;
        compareFaces(out, one, two);
        EXPECT_NEAR(out.hz, std::fabs(r.hzOffset), 1e-15);
        EXPECT_EQ(SorMeasureDlgC::areFaceDifferencesWithinLimits(out), r.within) << r.hzOffset << " " << out.hz;
    }
}

class OrientationDataTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        m_data.loadSystemValues();
        m_scene.setStation(m_data);
    }
    void storeStation(const char* id)
    {
        ASSERT_TRUE(storeStationRecord("SITE", id, m_scene.easting, m_scene.northing));
    }
    std::vector<int> typesOfJob() { return types(rows()); }
    // Targets round the station, each in both faces with the Hz error.
    void observeTargets(int count, const double* errors = nullptr)
    {
        const double positions[][3] = {{1100.0, 2050.0, 101.0}, {950.0, 2120.0, 99.5}, {900.0, 1900.0, 100.5},
                                       {1080.0, 1870.0, 102.0}, {1010.0, 2200.0, 98.0}};
        for (int i = 0; i < count; ++i)
        {
            const std::string id = "T" + std::to_string(i + 1);
            const double e = errors != nullptr ? errors[i] : 0.0;
            for (int face : {1, 2})
                ASSERT_GT(m_scene.observe(m_data, id.c_str(), positions[i][0], positions[i][1], positions[i][2], face, e),
                          0);
        }
    }

    OrientationSceneT m_scene;
    SetOrientationDataT m_data{107};
};

TEST_F(OrientationDataTest, OneTargetGivesItsValueAndNoDeviation)
{
    observeTargets(1);
    ASSERT_TRUE(computeOrientation(m_data));
    EXPECT_NEAR(m_data.orientation, m_scene.orientation, 1e-12);
    EXPECT_EQ(m_data.orientationDeviation, 0.0);
    EXPECT_EQ(m_data.heightDeviation, 0.0);
    EXPECT_NEAR(m_data.targets[0].angularResidual, 0.0, 1e-12);
    // The reduction's height term: 0.8 m up over 111.8 m.
    const double grid = std::hypot(100.0, 50.0);
    EXPECT_NEAR(m_data.targets[0].distanceResidual, grid * 0.8 / (0.8 + 12756000.0), 1e-9);
    EXPECT_NEAR(m_data.targets[0].heightResidual, 0.0, 1e-9);
    EXPECT_NEAR(m_data.runningOrientation, m_scene.orientation, 1e-12);
    EXPECT_NEAR(m_data.backsightAzimuth, sorAzimuth(100.0, 50.0), 1e-15);
}

// Values either side of north average near north, not near south: each is
// first moved within a half turn of the first target's.
TEST_F(OrientationDataTest, ValuesAcrossNorthAverageNearNorth)
{
    m_scene.orientation = 0.001;
    observeTargets(1);
    m_scene.orientation = 6.282;
    const double positions[] = {950.0, 2120.0, 99.5};
    m_scene.observe(m_data, "T2", positions[0], positions[1], positions[2], 1);
    ASSERT_TRUE(computeOrientation(m_data));
    EXPECT_NEAR(m_data.orientation, TWO_PI - 0.0000926536, 1e-9);
    EXPECT_NEAR(m_data.runningOrientation, -0.0000926536, 1e-9);
    EXPECT_NEAR(m_data.targets[0].angularResidual, 0.0010926536, 1e-9);
    EXPECT_NEAR(m_data.orientationDeviation, std::sqrt(2.0) * 0.0010926536, 1e-9);
}

// Without a height at one target the height mean and deviation are over the
// targets that have a height residual.
TEST_F(OrientationDataTest, HeightDeviationOverTargetsWithAHeightResidual)
{
    observeTargets(3);
    m_data.targets[0].point.height += 0.01;
    m_data.targets[1].point.height -= 0.01;
    m_data.targets[2].point.height = INVALID_DOUBLE;
    ASSERT_TRUE(computeOrientation(m_data));
    EXPECT_EQ(m_data.targets[2].heightResidual, INVALID_DOUBLE);
    EXPECT_NEAR(m_data.heightDeviation, std::sqrt(2.0 * 0.01 * 0.01), 1e-9);
    m_data.targets[1].point.height = INVALID_DOUBLE;
    ASSERT_TRUE(computeOrientation(m_data));
    EXPECT_EQ(m_data.heightDeviation, 0.0);
}

TEST_F(OrientationDataTest, TargetBookkeeping)
{
    observeTargets(5);
    ASSERT_EQ(m_data.completedTargets, 5);
    SOR_CoordPointC sixth;
    sixth.setPointId("T6");
    sixth.easting = 1.0;
    sixth.northing = 2.0;
    m_data.selectTarget(2);
    EXPECT_EQ(m_data.addTarget(sixth), -1);
    EXPECT_EQ(m_data.enteredTargets, 5);
    EXPECT_EQ(m_data.currentTarget, 2);
    SOR_CoordPointC again;
    again.setPointId("T4");
    again.easting = 1080.0;
    again.northing = 1870.0;
    EXPECT_EQ(m_data.addTarget(again), 4);
    EXPECT_EQ(m_data.currentTarget, 4);
    EXPECT_EQ(m_data.enteredTargets, 5);
    EXPECT_EQ(m_data.countMeasuredTargets(), 5);
    EXPECT_EQ(m_data.countFaceOneTargets(), 5);
    // A new target after an entered one that was not completed replaces it.
    SetOrientationDataT fresh(107);
    m_scene.setStation(fresh);
    m_scene.observe(fresh, "A", 1100.0, 2050.0, 101.0, 1);
    SOR_CoordPointC b;
    b.setPointId("B");
    EXPECT_EQ(fresh.addTarget(b), 2);
    SOR_CoordPointC c;
    c.setPointId("C");
    EXPECT_EQ(fresh.addTarget(c), 2);
    EXPECT_STREQ(fresh.targets[1].point.pointId, "C");
}

// The circle value makes the line of sight read its azimuth; with the
// face-I flag clear it is a half turn away.
TEST_F(OrientationDataTest, CircleValueAndTheFaceFlag)
{
    observeTargets(2);
    ASSERT_TRUE(computeOrientation(m_data));
    m_observation->values[21] = 1.0;
    m_observation->values[22] = 1.5;
    const double faceOne = m_data.computeCircleValue();
    EXPECT_NEAR(faceOne, m_scene.orientation + 1.0, 1e-12);
    m_data.faceOneFlag = 0;
    EXPECT_NEAR(std::remainder(m_data.computeCircleValue() - faceOne - PI, TWO_PI), 0.0, 1e-12);
    m_observation->failing[21] = 5;
    EXPECT_EQ(m_data.computeCircleValue(), INVALID_DOUBLE);
}

TEST_F(OrientationDataTest, ApplyingSetsTheCircleAndTheBacksight)
{
    observeTargets(2);
    ASSERT_TRUE(computeOrientation(m_data));
    ASSERT_EQ(devSetStatus(121, 1), 0);
    m_observation->values[21] = 1.0;
    m_observation->values[22] = 1.5;
    ASSERT_NEAR(m_data.computeCircleValue(), m_scene.orientation + 1.0, 1e-12);
    ASSERT_TRUE(m_data.applyToInstrument());
    EXPECT_NEAR(value(426), m_data.backsightAzimuth, 1e-12);
    EXPECT_EQ(status(121), 0);
    EXPECT_EQ(text(72), "T1");
}

TEST_F(OrientationDataTest, StoringResults)
{
    observeTargets(1);
    ASSERT_TRUE(computeOrientation(m_data));
    // No station record of the station's id: nothing is stored.
    storeStation("OTHER");
    const std::size_t before = rows().size();
    EXPECT_FALSE(m_data.storeResults());
    EXPECT_EQ(rows().size(), before);

    storeStation("ST1");
    ASSERT_TRUE(m_data.storeResults());
    std::vector<int> t = typesOfJob();
    ASSERT_EQ(t.size(), 3u);
    FSOrientationResultC result;
    ASSERT_TRUE(result.load(refOf(rows().back())));
    EXPECT_EQ(result.getSetupMethod(), 2);
    EXPECT_EQ(result.getAppSubId(), 5);
    EXPECT_EQ(result.getAppId(), 107);
    EXPECT_EQ(result.getTargetCount(), 1);
    EXPECT_STREQ(result.getPointId(), "T1");
    EXPECT_NEAR(result.getResultValue(), m_scene.orientation, 1e-12);

    observeTargets(5);
    ASSERT_TRUE(computeOrientation(m_data));
    const std::size_t count = rows().size();
    ASSERT_TRUE(m_data.storeResults());
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), count + 6);
    FSOrientationResultC five;
    ASSERT_TRUE(five.load(refOf(after[count])));
    EXPECT_EQ(five.getTargetCount(), 5);
    for (int k = 0; k < 5; ++k)
    {
        FSOrientationResidualC residual;
        ASSERT_TRUE(residual.load(refOf(after[count + 1 + static_cast<std::size_t>(k)])));
        EXPECT_EQ(residual.getPointId(), "T" + std::to_string(k + 1));
        EXPECT_NEAR(residual.getAngleResidual(), m_data.targets[k].angularResidual, 1e-15);
        EXPECT_EQ(residual.getAppSubId(), 5);
    }
}

// Measuring a face again replaces its record; the target point is written
// once per choice of the target.
TEST_F(OrientationDataTest, AFaceMeasuredAgainReplacesItsRecord)
{
    m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 1);
    ASSERT_TRUE(m_data.storeCurrentObservation());
    const FSRecordRefT first = m_data.targets[0].observations[0].recordRef;
    ASSERT_TRUE(first.isValid());
    m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 1, 0.001);
    ASSERT_TRUE(m_data.storeCurrentObservation());
    FSMeasurementC old;
    EXPECT_FALSE(old.load(first));
    const std::vector<int> t = typesOfJob();
    // The target point (stored again after addTarget) and the one measurement.
    EXPECT_EQ(std::count(t.begin(), t.end(), 10), 1);
    FSMeasurementC now;
    ASSERT_TRUE(now.load(m_data.targets[0].observations[0].recordRef));
    EXPECT_EQ(now.getFace(), 1);
    EXPECT_EQ(now.getAppSubId(), 5);
    EXPECT_NEAR(now.getHz(), m_data.targets[0].observations[0].hz, 1e-12);
    EXPECT_EQ(m_data.lastStoredFace, 0);

    m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 2);
    ASSERT_EQ(devSetStatus(122, 1), 0);
    ASSERT_TRUE(m_data.storeCurrentObservation());
    FSMeasurementC two;
    ASSERT_TRUE(two.load(m_data.targets[0].observations[1].recordRef));
    EXPECT_EQ(two.getFace(), 2);
    EXPECT_TRUE(m_data.deleteCurrentObservations());
    const std::vector<int> left = typesOfJob();
    EXPECT_EQ(std::count(left.begin(), left.end(), 10), 0);
}

// An old record whose delete the medium refuses stays, and so does
// everything else: measuring the face again (the old observation), or the
// target chosen again (the old target point), stores nothing and says so
// with false, the references as they were; the face's delete keeps its
// reference. Taken, the new records replace the old ones, once.
TEST_F(OrientationDataTest, AnOldRecordThatCannotBeDeletedFailsItsReplacement)
{
    const auto rowOf = [](const FSRecordRefT& ref) {
        for (const RecordingRowT& row : rows())
            if (refOf(row).key == ref.key)
                return row.row;
        return -1;
    };
    struct CaseT
    {
        const char* what;
        bool targetAgain;
    } cases[] = {{"the face measured again", false}, {"the target chosen again", true}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 1);
        ASSERT_TRUE(m_data.storeCurrentObservation());
        const FSRecordRefT observation = m_data.targets[0].observations[0].recordRef;
        const FSRecordRefT point = m_data.targets[0].point.recordRef;
        m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 1, 0.001);
        if (c.targetAgain)
            m_data.targetStored = 0;
        ASSERT_NO_FATAL_FAILURE(refuseWrites(
            "SITE", FS_CONTENT_MEASUREMENT,
            "OLD.fs_recid = " + std::to_string(rowOf(c.targetAgain ? point : observation)), true));
        const std::vector<RecordingRowT> before = rows();
        const std::uint8_t targetStored = m_data.targetStored;
        EXPECT_FALSE(m_data.storeCurrentObservation());
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(m_data.targets[0].observations[0].recordRef.key, observation.key);
        EXPECT_EQ(m_data.targets[0].point.recordRef.key, point.key);
        EXPECT_EQ(m_data.targetStored, targetStored);
        allowWrites();

        EXPECT_TRUE(m_data.storeCurrentObservation());
        FSMeasurementC old;
        EXPECT_FALSE(old.load(observation));
        const std::vector<int> t = typesOfJob();
        EXPECT_EQ(std::count(t.begin(), t.end(), FS_ITEM_MEASUREMENT), 1);
        EXPECT_EQ(std::count(t.begin(), t.end(), FS_ITEM_ORIENTATION_TARGET), 1);

        // The face's delete refused: false, the record and its reference
        // stay; taken, both go.
        const FSRecordRefT now = m_data.targets[0].observations[0].recordRef;
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_recid = " + std::to_string(rowOf(now)), true));
        EXPECT_FALSE(m_data.deleteObservationRecord(0));
        EXPECT_EQ(m_data.targets[0].observations[0].recordRef.key, now.key);
        FSMeasurementC kept;
        EXPECT_TRUE(kept.load(now));
        allowWrites();
        EXPECT_TRUE(m_data.deleteObservationRecord(0));
        EXPECT_FALSE(kept.load(now));
        EXPECT_FALSE(m_data.targets[0].observations[0].recordRef.isValid());
        // The next case on a job without the target's records.
        FSOrientationTargetPointC target;
        ASSERT_TRUE(target.load(m_data.targets[0].point.recordRef));
        ASSERT_TRUE(target.deleteStored());
        m_data.targetStored = 0;
        m_data.targets[0].point.recordRef = FSRecordRefT::empty();
    }
}

TEST_F(OrientationDataTest, RecordsGoingToTheSerialPortWriteNothing)
{
    ASSERT_EQ(devSetStatus(76, 1), 0);
    m_scene.observe(m_data, "T1", 1100.0, 2050.0, 101.0, 1);
    FSRecordRefT ref;
    EXPECT_TRUE(m_data.storeObservationRecord(0, 0, ref));
    EXPECT_FALSE(ref.isValid());
    const std::vector<int> t = typesOfJob();
    EXPECT_EQ(std::count(t.begin(), t.end(), 10), 0);
}

// The reduced distance and the height residual over a sweep of slope
// distance, zenith angle, refraction and scales, written for the
// independent recomputation (reference_orientation.py) when
// ORLA_ORIENTATION_OUT names a file.
TEST_F(OrientationDataTest, ReducedDistanceSweepForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_ORIENTATION_OUT");
    std::ofstream file;
    if (out != nullptr)
        file.open(std::string(out) + ".dm");
    file.precision(17);
    int rows = 0;
    for (double slope : {2.0, 150.0, 2500.0, 9000.0})
        for (double v : {0.3, 1.2, 1.5707963267948966, 1.9, 2.8})
            for (double k : {-0.5, 0.13, 1.0})
                for (double ppm : {-120.0, 0.0, 45.5})
                {
                    SetOrientationDataT data(107);
                    m_scene.setStation(data);
                    data.corrections = SorCorrectionsT{ppm, -ppm / 3.0, k};
                    SOR_CoordPointC p;
                    p.setPointId("P");
                    p.easting = 1000.0 + 300.0;
                    p.northing = 2000.0 + 400.0;
                    p.height = 120.0;
                    ASSERT_EQ(data.addTarget(p), 1);
                    MeasurementC m;
                    m.setHz(0.2);
                    m.setV(v);
                    m.setSlopeDistance(slope);
                    m.setReflectorHeight(1.7);
                    data.storeObservation(1, m, SorMeasConditionsT{});
                    data.markTargetCompleted();
                    ASSERT_TRUE(computeOrientation(data));
                    const SorTargetT& t = data.targets[0];
                    ASSERT_LT(t.distanceResidual, INVALID_DOUBLE);
                    ASSERT_LT(t.heightResidual, INVALID_DOUBLE);
                    file << "dm " << slope << ' ' << v << ' ' << k << ' ' << ppm << ' ' << -ppm / 3.0 << ' '
                         << 500.0 - t.distanceResidual << ' ' << t.heightResidual << '\n';
                    ++rows;
                }
    EXPECT_EQ(rows, 180);
}
}  // namespace
