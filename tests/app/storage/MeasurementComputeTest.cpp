// The measurement's reduction from its linked corrections, station and
// orientation records.
#include <cmath>
#include <filesystem>
#include <functional>

#include "RecordCases.h"
#include "StorageFixture.h"

using namespace storagetest;

namespace
{

// Checks how a measurement is reduced to a horizontal distance, a height and coordinates from the
// records it links to. The helpers store corrections, station and orientation records in one job
// and hand back their references, so a record has to be stored before a measurement can link to
// it. The tests then set the raw values, run computeCoordinates or a getter, and compare both the
// figures and the state reached, which runs from 0 to 3 for full coordinates. The last test also
// covers records kept loaded from one measurement to the next, which have to follow changes made
// in storage.
class MeasurementComputeTest : public StorageTest
{
protected:
    // Stores the records a measurement links to, in the job "Calc".
    FSRecordRefT corrections(double k, double projectionPpm = 0.0, double heightPpm = 0.0, double individual = 0.0)
    {
        FSCorrectionsC c;
        c.setJobName("Calc");
        c.setRefractionCoefficient(k);
        c.setProjectionPpm(projectionPpm);
        c.setHeightReductionPpm(heightPpm);
        c.setIndividualPpm(individual);
        c.setAtmosphericPpm(40.0); // never applied here
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void;
        // after a failed store the test therefore goes on with whatever reference the record
        // holds.
        EXPECT_TRUE(c.store());
        return c.getRecordRef();
    }
    FSRecordRefT station(double e, double n, double h, double ih)
    {
        FSStationC s;
        s.setJobName("Calc");
        s.setPointId("ST");
        s.setEasting(e);
        s.setNorthing(n);
        s.setHeight(h);
        s.setInstrumentHeight(ih);
        EXPECT_TRUE(s.store());
        return s.getRecordRef();
    }
    FSRecordRefT orientation(bool faceOne)
    {
        FSOrientationResultC o;
        o.setJobName("Calc");
        o.setOrientationFlag(faceOne);
        EXPECT_TRUE(o.store());
        return o.getRecordRef();
    }
};

TEST_F(MeasurementComputeTest, TheWorkedExampleGivesTheFiguresOfTheReduction)
{
    FSMeasurementC m;
    m.setV(1.0);
    m.setSlopeDistance(100.0);
    m.setTargetHeight(1.8);
    m.setHz(0.5);
    m.setCorrectionsRef(corrections(0.13));
    m.setStationRef(station(1000.0, 2000.0, 10.0, 1.5));
    m.setOrientationRef(orientation(true));

    // The angle correction for the height: 0.87 is 1 minus the refraction coefficient 0.13 stored
    // below as the corrections. It is worked out here independently of the class, so the literals
    // further down can be traced.
    const double dV = 0.87 * 100.0 * std::sin(1.0) / 12756000.0;
    EXPECT_NEAR(dV, 5.739101e-06, 5e-13);
    EXPECT_NEAR(100.0 * std::cos(1.0 - dV), 54.0307135, 5e-8);

    EXPECT_EQ(m.computeCoordinates(), FSMeasurementC::COMPUTED_COORDINATES);
    // Not simply 100 * sin(1 - dV), which would be 84.1467884: the distance takes a larger
    // correction than the height does, and the tolerance of 5e-8 tells the two apart.
    EXPECT_NEAR(m.getHorizontalDistance(), 84.1464320, 5e-8);
    // 54.0307135 plus the instrument height 1.5 minus the target height 1.8; adding the station
    // height 10 gives the 63.7307135 below.
    EXPECT_NEAR(m.getHeightDifference(), 53.7307135, 5e-8);
    EXPECT_NEAR(m.getHeight(), 63.7307135, 5e-8);
    // 1000 + 84.1464320 * sin(0.5), and for the northing 2000 + 84.1464320 * cos(0.5). Hz enters
    // unturned, as V 1.0 belongs to the same face as the orientation.
    EXPECT_NEAR(m.getEasting(), 1040.3419485, 5e-8);
    EXPECT_NEAR(m.getNorthing(), 2073.8454413, 5e-8);
    EXPECT_EQ(m.getComputedState(), 3);
}

TEST_F(MeasurementComputeTest, EachMissingLinkStopsTheComputationAtItsState)
{
    const FSRecordRefT c = corrections(0.13);
    const FSRecordRefT s = station(1000.0, 2000.0, 10.0, 1.5);
    const FSRecordRefT o = orientation(true);
    FSStationC noHeight;
    noHeight.setJobName("Calc");
    // The station exists and can be loaded, so this row differs from the one without a station: a
    // missing value ends in state 0, a missing record in state 1.
    noHeight.setInstrumentHeight(INVALID_DOUBLE);
    ASSERT_TRUE(noHeight.store());
    FSCorrectionsC gone;
    gone.setJobName("Calc");
    ASSERT_TRUE(gone.store());
    // The reference is copied before the deletion, so the row links to a record that once existed
    // rather than to an empty reference.
    const FSRecordRefT deleted = gone.getRecordRef();
    gone.deleteStored();

    // Each row takes away one input and names the state and the results that must remain. The
    // state alone does not tell whether a distance is there: without a target height it is 0
    // although the distance is valid, while without corrections it is 0 and the distance is
    // invalid too.
    struct RowT
    {
        const char* what;
        double s;
        FSRecordRefT c, st, o;
        double targetHeight;
        int state;
        bool distance, height, plan;
    };
    const FSRecordRefT none = FSRecordRefT::empty();
    const RowT rows[] = {
        {"no distance", INVALID_DOUBLE, c, s, o, 1.8, 0, false, false, false},
        {"no corrections", 100.0, none, s, o, 1.8, 0, false, false, false},
        {"corrections deleted", 100.0, deleted, s, o, 1.8, 0, false, false, false},
        {"no station", 100.0, c, none, o, 1.8, 1, true, false, false},
        {"station without instrument height", 100.0, c, noHeight.getRecordRef(), o, 1.8, 0, true, false, false},
        {"no target height", 100.0, c, s, o, INVALID_DOUBLE, 0, true, false, false},
        {"no orientation", 100.0, c, s, none, 1.8, 2, true, true, false},
        {"everything", 100.0, c, s, o, 1.8, 3, true, true, true},
    };
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(row.what);
        FSMeasurementC m;
        m.setV(1.0);
        m.setSlopeDistance(row.s);
        m.setTargetHeight(row.targetHeight);
        m.setCorrectionsRef(row.c);
        m.setStationRef(row.st);
        m.setOrientationRef(row.o);
        EXPECT_EQ(m.computeCoordinates(), row.state);
        EXPECT_EQ(isValidDouble(m.getHorizontalDistance()), row.distance);
        EXPECT_EQ(isValidDouble(m.getHeightDifference()), row.height);
        EXPECT_EQ(isValidDouble(m.getHeight()), row.height);
        EXPECT_EQ(isValidDouble(m.getEasting()), row.plan);
        EXPECT_EQ(isValidDouble(m.getNorthing()), row.plan);
    }
}

// The orientation holds for the face it was taken in: a measurement in the
// other face gets pi added to its Hz.
TEST_F(MeasurementComputeTest, TheFaceRuleTurnsMeasurementsOfTheOtherFace)
{
    const FSRecordRefT c = corrections(0.0);
    // With the station at the origin, the computed easting and northing are themselves the vector
    // to the target, so atan2 gives its direction directly.
    const FSRecordRefT s = station(0.0, 0.0, 0.0, 0.0);
    struct RowT
    {
        bool orientationFaceOne;
        double v;
        bool turned;
    };
    // V 1.2 lies below pi and counts as face one, 5.0 lies above it and counts as the other face;
    // Hz is turned only where this differs from the orientation's face. As sin(5.0) is negative,
    // the rows with 5.0 also require a positive distance: a signed one would reverse the direction
    // and fail both.
    const RowT rows[] = {{true, 1.2, false}, {true, 5.0, true}, {false, 1.2, true}, {false, 5.0, false}};
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "face I orientation " << row.orientationFaceOne << ", V " << row.v);
        FSMeasurementC m;
        m.setHz(0.3);
        m.setV(row.v);
        m.setSlopeDistance(50.0);
        m.setCorrectionsRef(c);
        m.setStationRef(s);
        m.setOrientationRef(orientation(row.orientationFaceOne));
        ASSERT_EQ(m.computeCoordinates(), 3);
        const double direction = std::atan2(m.getEasting(), m.getNorthing());
        // The turned direction 0.3 + pi lies outside the range of atan2, which returns the same
        // direction as 0.3 - pi, about -2.84.
        const double expected = row.turned ? 0.3 - M_PI : 0.3;
        EXPECT_NEAR(direction, expected, 1e-9);
    }
}

TEST_F(MeasurementComputeTest, GettersComputeOnDemandAndKeepTheStateUntilInvalidated)
{
    FSMeasurementC m;
    m.setV(1.0);
    m.setSlopeDistance(100.0);
    m.setTargetHeight(1.8);
    m.setCorrectionsRef(corrections(0.13));
    m.setStationRef(station(1000.0, 2000.0, 10.0, 1.5));
    EXPECT_EQ(m.getComputedState(), 0);
    // The getter runs the computation itself; with no orientation linked it gets as far as the
    // height, hence state 2.
    EXPECT_NEAR(m.getHeight(), 63.7307135, 5e-8);
    EXPECT_EQ(m.getComputedState(), 2);
    EXPECT_FALSE(isValidDouble(m.getEasting())); // no orientation: tried again, still 2
    m.setSlopeDistance(200.0);              // a change alone does not recompute
    EXPECT_NEAR(m.getHeight(), 63.7307135, 5e-8);
    m.invalidateComputed();
    // 0.3 is the target height 1.8 less the instrument height 1.5. The curvature term left out is
    // about 0.0019 at 200 m, within the tolerance of 0.005, while the old height of 63.73 would be
    // far off.
    EXPECT_NEAR(m.getHeight(), 10.0 - 0.3 + 200.0 * std::cos(1.0), 5e-3); // plus the curvature term
}

TEST_F(MeasurementComputeTest, GridDistanceCarriesProjectionAndHeightPpmButNotTheOthers)
{
    FSMeasurementC plain;
    FSMeasurementC scaled;
    const FSRecordRefT s = station(0.0, 0.0, 0.0, 0.0);
    const FSRecordRefT o = orientation(true);
    plain.setCorrectionsRef(corrections(0.0));
    // Projection 30 and height reduction -10 make 20 ppm, or 0.02 m on 1000 m. If the individual
    // 99 and the helper's atmospheric 40 were applied as well, it would be 159 ppm.
    scaled.setCorrectionsRef(corrections(0.0, 30.0, -10.0, 99.0));
    for (FSMeasurementC* m : {&plain, &scaled})
    {
        m->setV(M_PI / 2);
        m->setSlopeDistance(1000.0);
        m->setStationRef(s);
        m->setOrientationRef(o);
        ASSERT_EQ(m->computeCoordinates(), 3);
    }
    // The ratio cancels everything but the scale. The tolerance also requires the two ppm values
    // to be added: multiplying 1 + 30e-6 by 1 - 10e-6 differs from 1 + 20e-6 by 3e-10.
    EXPECT_NEAR(scaled.getNorthing() / plain.getNorthing(), 1.0 + 20e-6, 1e-12);
    // The scale goes into the coordinates only; the horizontal distance stays unscaled.
    EXPECT_DOUBLE_EQ(scaled.getHorizontalDistance(), plain.getHorizontalDistance());
}

TEST_F(MeasurementComputeTest, RemovingTheIndividualPpm)
{
    FSMeasurementC m;
    double out = 0.0;
    EXPECT_FALSE(m.removeIndividualPpm(100.001, out)); // no corrections link
    // On failure the input is handed through unchanged, so the caller's variable still holds a
    // usable distance; an invalid input comes back as invalid below.
    EXPECT_EQ(out, 100.001);
    m.setCorrectionsRef(corrections(0.13, 0.0, 0.0, 10.0));
    ASSERT_TRUE(m.removeIndividualPpm(100.001, out));
    // The ppm is divided out: 100.001 / (1 + 10e-6) is 100. Multiplying by 1 - 10e-6 instead would
    // be 1e-8 short, outside the tolerance.
    EXPECT_NEAR(out, 100.000, 1e-9);
    EXPECT_FALSE(m.removeIndividualPpm(INVALID_DOUBLE, out));
    EXPECT_EQ(out, INVALID_DOUBLE);
}

// A record rewritten in its row, as the programs that change one do.
template <class RecordT>
struct Rewritten : RecordT
{
    using RecordT::updateInJob;
};

// The corrections, station and orientation a measurement links to are kept
// loaded while they repeat (a job's measurements share them): a change made
// to them meanwhile, rolled back, their job deleted, or other job files under
// a new storage object are still seen by the next computation and by the
// corrections in force.
TEST_F(MeasurementComputeTest, RecordsInForceKeptBetweenMeasurementsSeeChangesMadeMeanwhile)
{
    namespace fs = std::filesystem;
    struct CaseT
    {
        const char* name;
        // Changes the station (easting 1000) and the corrections (individual
        // ppm 10) the measurement links to.
        std::function<void(const FSRecordRefT& c, const FSRecordRefT& s)> change;
        // What a new measurement must give after the change. INVALID_DOUBLE as easting means no
        // coordinates, and as ppm that no corrections are in force at all.
        int state;
        double easting;
        double individualPpm;
    };
    // A failed ASSERT in these lambdas leaves only the lambda; the case carries on and its later
    // checks run as well.
    auto updateStation = [](const FSRecordRefT& s, double easting) {
        Rewritten<FSStationC> station;
        ASSERT_TRUE(station.load(s));
        station.setEasting(easting);
        ASSERT_TRUE(station.updateInJob());
    };
    auto updateCorrections = [](const FSRecordRefT& c, double ppm) {
        Rewritten<FSCorrectionsC> corrections;
        ASSERT_TRUE(corrections.load(c));
        corrections.setIndividualPpm(ppm);
        ASSERT_TRUE(corrections.updateInJob());
    };
    const fs::path saved = m_root.host("saved");
    const fs::path db = m_root.host("Internal Memory/DB");
    const CaseT cases[] = {
        {"unchanged", [](const FSRecordRefT&, const FSRecordRefT&) {}, 3, 1000.0, 10.0},
        {"updated",
         [&](const FSRecordRefT& c, const FSRecordRefT& s) {
             updateStation(s, 3000.0);
             updateCorrections(c, 20.0);
         },
         3, 3000.0, 20.0},
        {"rolled back",
         [&](const FSRecordRefT& c, const FSRecordRefT& s) {
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
             updateStation(s, 4000.0);
             updateCorrections(c, 30.0);
             // This measurement loads the changed records inside the transaction, so the values
             // about to be rolled back are the ones kept loaded. Without it the case would not
             // show whether they are dropped again.
             FSMeasurementC inside;
             inside.setV(M_PI / 2);
             inside.setSlopeDistance(100.0);
             inside.setCorrectionsRef(c);
             inside.setStationRef(s);
             inside.setOrientationRef(orientation(true));
             ASSERT_EQ(inside.computeCoordinates(), 3);
             ASSERT_NEAR(inside.getEasting(), 4000.0, 1e-6);
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
         },
         3, 1000.0, 10.0},
        {"station deleted",
         [](const FSRecordRefT&, const FSRecordRefT& s) {
             FSStationC station;
             ASSERT_TRUE(station.load(s));
             station.deleteStored();
         },
         1, INVALID_DOUBLE, 10.0},
        {"job deleted",
         [this](const FSRecordRefT&, const FSRecordRefT&) {
             const std::string job = "Calc";
             // Takes the linked corrections and station along with the job, so not even the
             // distance can be computed and no corrections are in force.
             ASSERT_TRUE(storage()->deleteJobs(&job, FS_CONTENT_MEASUREMENT));
         },
         0, INVALID_DOUBLE, INVALID_DOUBLE},
        // The job's earlier files again under a new storage object, which
        // counts its changes from the start as the one before did.
        {"earlier files, new storage",
         [&](const FSRecordRefT& c, const FSRecordRefT& s) {
             // The storage object is closed before its files are copied. The copy holds easting
             // 1000 and ppm 10; the updates after it reach only the live files.
             FSStorageC::destroyInstance();
             // The target has to be gone first, because a recursive copy without an overwrite
             // option fails on files that already exist.
             fs::remove_all(saved);
             fs::copy(db, saved, fs::copy_options::recursive);
             updateStation(s, 5000.0);
             updateCorrections(c, 50.0);
             reopen();
             FSMeasurementC changed;
             changed.setV(M_PI / 2);
             changed.setSlopeDistance(100.0);
             changed.setCorrectionsRef(c);
             changed.setStationRef(s);
             // State 2 is enough here, as no orientation is linked: the aim is to have the station
             // and corrections with the changed values loaded before the files are swapped back.
             ASSERT_EQ(changed.computeCoordinates(), 2);
             // The curvature adds about 0.0008 at 100 m, which the tolerance of 0.001 lets
             // through.
             ASSERT_NEAR(changed.getHeight(), 10.0 + 1.5, 1e-3);
             ASSERT_NE(changed.getCorrectionsInForce(), nullptr);
             FSStorageC::destroyInstance();
             fs::remove_all(db);
             fs::copy(saved, db, fs::copy_options::recursive);
         },
         3, 1000.0, 10.0},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        reopen();
        // The local variable hides the helper of the same name even in its own initializer, so the
        // call needs this->.
        const FSRecordRefT corrections = this->corrections(0.0, 0.0, 0.0, 10.0);
        const FSRecordRefT station = this->station(1000.0, 2000.0, 10.0, 1.5);
        const FSRecordRefT orientation = this->orientation(true);
        // Due north of the station at 100 m: easting as the station's.
        auto measured = [&](double expectEasting, double expectPpm, int expectState) {
            // A new measurement each time, since one that was already computed would return its
            // own stored results and hide whether the linked records are current.
            FSMeasurementC m;
            m.setV(M_PI / 2);
            m.setSlopeDistance(100.0);
            m.setTargetHeight(1.5);
            m.setCorrectionsRef(corrections);
            m.setStationRef(station);
            m.setOrientationRef(orientation);
            EXPECT_EQ(m.computeCoordinates(), expectState);
            if (isValidDouble(expectEasting))
                EXPECT_NEAR(m.getEasting(), expectEasting, 1e-6);
            else
                EXPECT_FALSE(isValidDouble(m.getEasting()));
            const FSCorrectionsC* inForce = m.getCorrectionsInForce();
            if (isValidDouble(expectPpm))
            {
                // Has to be fatal, as the next line dereferences the pointer.
                ASSERT_NE(inForce, nullptr);
                EXPECT_EQ(inForce->getIndividualPpm(), expectPpm);
            }
            else
                EXPECT_EQ(inForce, nullptr);
        };
        // Repeats the same links so that the records are already kept loaded when the change
        // comes.
        for (int i = 0; i < 3; ++i)
            measured(1000.0, 10.0, 3);
        c.change(corrections, station);
        measured(c.easting, c.individualPpm, c.state);
        // Deleted in a job of its own for the next case.
        const std::string job = "Calc";
        // The result is not checked, because the case that deletes the job has already removed it.
        storage()->deleteJobs(&job, FS_CONTENT_MEASUREMENT);
    }
}

} // namespace
