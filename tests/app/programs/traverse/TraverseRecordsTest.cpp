// The traverse's records on a real job file: stations stored and read back
// (also by an outside reader of the job file), the open-traverse question,
// the deletions of a new start, of a first backsight with its orientation
// and of an undone measurement with its coding handed back, and the
// proposed point id.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TraverseFixture.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/programs/traverse/traverse/TraTargetMeasC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSTraToleranceC.h"

namespace
{
using namespace traverse;

// Records get into the job by two ways here: through the traverse's own types, and as raw storage
// records stamped by store() with an application id and a sub id. The references that store()
// hands back are the thread through the deletion tests, which call the traverse and then ask
// loads() which records are still there. Which records a deletion takes depends on their type,
// their two ids and the order in which they were stored, so the store calls must not be reordered.
// The traverse's own calls work on the job named in system text 913, which a test that empties it
// has to put back.
class TraverseRecordsTest : public TraverseFixture
{
protected:
    // The record comes in by reference because its own reference is read from it after the store.
    // The check is an EXPECT since a gtest ASSERT cannot stand in a function that returns a value;
    // after a failed store the test therefore runs on with whatever reference the record has.
    template <class RecordT>
    FSRecordRefT store(RecordT& record, std::uint8_t appId, std::uint8_t subId)
    {
        record.setJobName(TRAVERSE_JOB);
        record.setAppId(appId);
        record.setAppSubId(subId);
        EXPECT_TRUE(record.store());
        return record.getRecordRef();
    }
    // An invalid reference answers false just like a deleted record, so a false here proves a
    // deletion only together with the successful store checked in store().
    template <class RecordT>
    static bool loads(const FSRecordRefT& ref)
    {
        RecordT record;
        return ref.isValid() && record.load(ref);
    }
    // The three points differ in name, coordinates and mark height (1.55, 1.5, 1.6), and the
    // backsight alone has source type 18, so values swapped between points show up. The foresight
    // has no height, to test that a missing value survives storing, and the foresight direction is
    // set although the stored record does not carry it.
    static TraStationResultT station(const char* id, double angle)
    {
        TraStationResultT result;
        result.angle = angle;
        result.backsightDistance = 100.0;
        result.foresightDistance = 99.99;
        result.backsightHeightDiff = 1.0;
        result.foresightHeightDiff = -1.002;
        result.foresightDirection = 0.25;
        result.stationPoint = TraPointC(text(id), 1000.0, 2000.0, 50.0, 1.55, text("STN"), 0);
        result.backsightPoint = TraPointC(text("BS"), 1000.0, 1900.0, 49.0, 1.5, text(""), 18);
        result.foresightPoint = TraPointC(text("FS"), 1100.0, 2000.0, INVALID_DOUBLE, 1.6, text("PEG"), 0);
        return result;
    }
};
} // namespace

TEST_F(TraverseRecordsTest, AStationIsStoredAndReadBack)
{
    TraStationResultT empty;
    EXPECT_FALSE(empty.load(true)) << "no station in the job";
    // A double counts as having a value when it is below INVALID_DOUBLE, hence the negated
    // comparison here and further down.
    EXPECT_FALSE(empty.angle < INVALID_DOUBLE) << "left as it was";
    EXPECT_EQ(countTraStations(), 0);

    // The id has 17 characters and the record keeps 16, so the last 9 is missing when it is read
    // back.
    ASSERT_EQ(station("STATION-123456789", 1.5).store(), 1);
    ASSERT_EQ(station("S2", 4.5).store(), 1);
    EXPECT_EQ(countTraStations(), 2);

    TraStationResultT first;
    // False asks for the oldest station and true for the newest; with two stations in the job the
    // two calls must give different names.
    ASSERT_TRUE(first.load(false));
    EXPECT_EQ(narrow(first.stationPoint.getName()), "STATION-12345678");
    EXPECT_EQ(first.angle, 1.5);
    EXPECT_EQ(first.backsightDistance, 100.0);
    EXPECT_EQ(first.foresightDistance, 99.99);
    EXPECT_EQ(first.backsightHeightDiff, 1.0);
    EXPECT_EQ(first.foresightHeightDiff, -1.002);
    EXPECT_FALSE(first.foresightDirection < INVALID_DOUBLE) << "not stored with the station";
    EXPECT_EQ(narrow(first.backsightPoint.getName()), "BS");
    EXPECT_EQ(first.backsightPoint.getMarkHeight(), 1.5);
    EXPECT_EQ(first.backsightPoint.getSourceItemType(), 18);
    EXPECT_EQ(narrow(first.foresightPoint.getName()), "FS");
    EXPECT_EQ(narrow(first.foresightPoint.getCode()), "PEG");
    EXPECT_FALSE(first.foresightPoint.getHeight() < INVALID_DOUBLE);
    EXPECT_EQ(first.stationPoint.getMarkHeight(), 1.55);
    TraStationResultT newest;
    ASSERT_TRUE(newest.load(true));
    EXPECT_EQ(narrow(newest.stationPoint.getName()), "S2");

    // An outside reader of the job file decodes the first station field by
    // field: stamp, application 89, then backsight, station and foresight
    // (id, code, source type, easting, northing, height, mark height) and
    // the five values.
    {
        // Two stations are in the job, so the walk goes by record id to land on the first one, the
        // one the expected line describes.
        FSUserIteratorC walk;
        walk.setJobName(TRAVERSE_JOB);
        walk.addItemType(FS_ITEM_TRAVERSE_STATION);
        walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        ASSERT_TRUE(walk.start(false));
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        FSTraStationInfoC record;
        ASSERT_TRUE(record.load(ref));
        const auto d = [](double v) { return doubleToken(v); };
        // Row id and time stamp are known only after storing, so they are taken from the loaded
        // record; the other values are written out, so that an error made alike in storing and
        // loading cannot hide.
        expectOutsideRecords(
            std::string("TRAV 1 ") + std::to_string(ref.rowId()) + " i:92 i:" +
            std::to_string(record.getTimeStamp().getSeconds()) + " i:89 i:0" +
            " t:BS t: i:18 " + d(1000.0) + " " + d(1900.0) + " " + d(49.0) + " " + d(1.5) +
            " t:STATION-12345678 t:STN i:0 " + d(1000.0) + " " + d(2000.0) + " " + d(50.0) + " " + d(1.55) +
            " t:FS t:PEG i:0 " + d(1100.0) + " " + d(2000.0) + " " + d(INVALID_DOUBLE) + " " + d(1.6) + " " +
            d(1.5) + " " + d(100.0) + " " + d(99.99) + " " + d(1.0) + " " + d(-1.002) + "\n");
    }

    // Without a current job nothing is stored: 0, never a station taken for
    // stored.
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    EXPECT_EQ(station("S3", 1.0).store(), 0);
    // The job name has to be back before the count, which then shows that the refused S3 left no
    // record behind.
    ASSERT_EQ(devSetSysAscii(913, TRAVERSE_JOB), 0);
    EXPECT_EQ(countTraStations(), 2);

    // The newest station goes, S2, so the next load of the newest finds the first one.
    deleteLastTraStation();
    EXPECT_EQ(countTraStations(), 1);
    ASSERT_TRUE(newest.load(true));
    EXPECT_EQ(narrow(newest.stationPoint.getName()), "STATION-12345678");
}

TEST_F(TraverseRecordsTest, ATraverseIsOpenWithStationsAndNoResult)
{
    EXPECT_FALSE(hasOpenTraverse()) << "no station";
    ASSERT_EQ(station("S1", 1.0).store(), 1);
    EXPECT_TRUE(hasOpenTraverse()) << "stations only";
    FSTraCalcResultC result;
    // The result is stored with no values set: its presence is enough to close the traverse.
    store(result, 89, 0);
    EXPECT_FALSE(hasOpenTraverse()) << "stations and a result";
}

// A configuration and a station, both with application 89 and sub id 0, must go. The kept records
// each differ from these in type, application id or sub id.
TEST_F(TraverseRecordsTest, ANewStartDeletesOnlyTheTraversesOwnRecords)
{
    struct RecordT
    {
        FSRecordRefT ref;
        bool kept;
    };
    // The checks below reach the records by index and name the type by hand, as loads() needs it
    // at compile time. A record added in the middle shifts the indexes after it.
    std::vector<RecordT> records;
    FSTraConfigC config;
    records.push_back({store(config, 89, 0), false});
    FSTraToleranceC tolerance;
    records.push_back({store(tolerance, 89, 5), true});
    FSTraStationInfoC station89;
    records.push_back({store(station89, 89, 0), false});
    FSTraStationInfoC station107;
    // Same type and sub id as the deleted station; the application id 107 alone keeps it.
    records.push_back({store(station107, 107, 0), true});
    FSTraStationInfoC setup;
    // Here the sub id 6 alone makes the difference.
    records.push_back({store(setup, 89, 6), true});
    FSTraCalcResultC result;
    // Result and target point carry the same 89 and 0 as the deleted records, so they stay because
    // of their type.
    records.push_back({store(result, 89, 0), true});
    FSTraTargetPointC target("A", 1.0, 2.0, 3.0, 0, 0);
    records.push_back({store(target, 89, 0), true});

    // The 1 is no count of deletions, since two records go.
    EXPECT_EQ(deleteAllTraverseMeasDataInCurJob(), 1);
    EXPECT_EQ(loads<FSTraConfigC>(records[0].ref), records[0].kept);
    EXPECT_EQ(loads<FSTraToleranceC>(records[1].ref), records[1].kept);
    EXPECT_EQ(loads<FSTraStationInfoC>(records[2].ref), records[2].kept);
    EXPECT_EQ(loads<FSTraStationInfoC>(records[3].ref), records[3].kept);
    EXPECT_EQ(loads<FSTraStationInfoC>(records[4].ref), records[4].kept);
    EXPECT_EQ(loads<FSTraCalcResultC>(records[5].ref), records[5].kept);
    EXPECT_EQ(loads<FSTraTargetPointC>(records[6].ref), records[6].kept);
}

// A station's first backsight is stored after its orientation (target,
// result, measurement): deleting it takes that target and result, never an
// earlier station's, and a measurement that is no first backsight takes
// none.
TEST_F(TraverseRecordsTest, AFirstBacksightGoesWithItsOwnOrientationOnly)
{
    // These helpers return the reference alone; the record object ends with the call. Purpose 1
    // marks a backsight and 2 a foresight, and sub id 6 on an orientation result is the kind that
    // belongs to a first backsight.
    const auto target = [this](const char* id) {
        FSOrientationTargetPointC record;
        record.setPointId(id);
        return store(record, 89, 5);
    };
    const auto orientation = [this](const char* id, std::uint8_t subId) {
        FSOrientationResultC record;
        record.setPointId(id);
        return store(record, 89, subId);
    };
    const auto measurement = [this](const char* id, std::uint8_t subId, std::int16_t purpose) {
        FSMeasurementC record;
        record.setPointId(id);
        record.setHz(1.0);
        record.setPurpose(purpose);
        return store(record, 89, subId);
    };
    // The object gets nothing but the measurement's reference, so deleteStored() has to find the
    // orientation in the job by itself.
    const auto held = [](const FSRecordRefT& ref) {
        TraTargetMeasC target;
        target.setRef(ref);
        return target;
    };
    // Station A oriented on R, its first backsight and a foresight; the
    // station T1 oriented on A, its first backsight and a foresight.
    const FSRecordRefT targetA = target("R");
    // Target, result and measurement must follow one another in this order, because the deletion
    // finds the orientation by its place before the measurement.
    const FSRecordRefT orientationA = orientation("R", 6);
    const FSRecordRefT firstA = measurement("R", 6, 1);
    const FSRecordRefT foresightA = measurement("T1", 0, 2);
    const FSRecordRefT targetT1 = target("A");
    const FSRecordRefT orientationT1 = orientation("A", 6);
    const FSRecordRefT firstT1 = measurement("A", 6, 1);
    const FSRecordRefT foresightT1 = measurement("T2", 0, 2);

    // A foresight takes no orientation.
    TraTargetMeasC plain = held(foresightT1);
    EXPECT_TRUE(plain.deleteStored());
    EXPECT_FALSE(plain.isHeld());
    EXPECT_FALSE(loads<FSMeasurementC>(foresightT1));
    EXPECT_TRUE(loads<FSOrientationResultC>(orientationT1));
    EXPECT_TRUE(loads<FSOrientationTargetPointC>(targetT1));

    // T1's first backsight takes T1's target and result; A's stay whole.
    TraTargetMeasC first = held(firstT1);
    // The foresight after it is already gone, but A's four records still lie before T1's target,
    // so a search that went back too far would take them.
    EXPECT_TRUE(first.deleteStored());
    EXPECT_FALSE(loads<FSMeasurementC>(firstT1));
    EXPECT_FALSE(loads<FSOrientationResultC>(orientationT1));
    EXPECT_FALSE(loads<FSOrientationTargetPointC>(targetT1));
    for (const FSRecordRefT& ref : {firstA, foresightA})
        EXPECT_TRUE(loads<FSMeasurementC>(ref));
    EXPECT_TRUE(loads<FSOrientationResultC>(orientationA));
    EXPECT_TRUE(loads<FSOrientationTargetPointC>(targetA));

    // A first backsight whose orientation is not before it (an earlier
    // station's measurements lie between), and one after an orientation of
    // another kind (set Hz's): nothing but the measurement goes.
    const FSRecordRefT lone = measurement("R", 6, 1);
    // This measurement has the same point id, sub id and purpose as A's first backsight. What
    // separates it from A's orientation is the order: right before it lies A's foresight, not an
    // orientation result.
    TraTargetMeasC alone = held(lone);
    EXPECT_TRUE(alone.deleteStored());
    EXPECT_FALSE(loads<FSMeasurementC>(lone));
    EXPECT_TRUE(loads<FSOrientationResultC>(orientationA));
    EXPECT_TRUE(loads<FSOrientationTargetPointC>(targetA));
    const FSRecordRefT setHzTarget = target("BS");
    // Target and result do lie right before the measurement this time and name the same point; the
    // result's sub id 0 instead of 6 is what keeps them.
    const FSRecordRefT setHz = orientation("BS", 0);
    const FSRecordRefT afterSetHz = measurement("BS", 6, 1);
    TraTargetMeasC other = held(afterSetHz);
    EXPECT_TRUE(other.deleteStored());
    EXPECT_FALSE(loads<FSMeasurementC>(afterSetHz));
    EXPECT_TRUE(loads<FSOrientationResultC>(setHz));
    EXPECT_TRUE(loads<FSOrientationTargetPointC>(setHzTarget));

    // A's first backsight takes A's own.
    TraTargetMeasC firstOfA = held(firstA);
    // Other records were stored after this one, so the search must start from the held measurement
    // and not from the end of the job.
    EXPECT_TRUE(firstOfA.deleteStored());
    EXPECT_FALSE(loads<FSOrientationResultC>(orientationA));
    EXPECT_FALSE(loads<FSOrientationTargetPointC>(targetA));
    EXPECT_TRUE(loads<FSMeasurementC>(foresightA));
}

// The coding is a record of its own, linked from the measurement. Undoing must delete both and
// first bring code, description and attributes back into the code list manager.
TEST_F(TraverseRecordsTest, AnUndoneMeasurementHandsItsCodingBack)
{
    FSThematicCodingValueC coding;
    coding.setPointId("T1");
    coding.setCode("FENCE");
    coding.setDescription("north side");
    // The eight attributes get different values and types running 1, 2, 3, so a shifted index is
    // noticed: attribute 4 has the value 14 and type 2.
    for (int i = 0; i < 8; ++i)
    {
        coding.setAttributeValue(i, std::to_string(10 + i).c_str());
        coding.setAttributeType(i, static_cast<std::uint8_t>(i % 3 + 1));
    }
    // The coding is stored first because the measurement needs its reference for the link.
    const FSRecordRefT codingRef = store(coding, 89, 0);
    FSMeasurementC measurement;
    measurement.setPointId("T1");
    measurement.setHz(1.0);
    measurement.setLinkedRef(codingRef);
    const FSRecordRefT measured = store(measurement, 89, 0);

    TraDataT data;
    EXPECT_EQ(undoLastTraverseMeasurement(data), 0) << "no observations";
    ASSERT_NE(data.createObservations(true), nullptr);
    // The test stored the measurement itself, before the observations existed. After record() the
    // undo reaches that very record, as the failed load below proves.
    ASSERT_EQ(data.getObservations()->record(), 1);
    CodeListManagerC* codes = CodeListManagerC::instance();
    // A different code is put in first, so FENCE can afterwards come from nowhere but the undone
    // coding.
    codes->setCode("OTHER");
    EXPECT_EQ(undoLastTraverseMeasurement(data), 1);
    EXPECT_STREQ(codes->getCode(), "FENCE");
    EXPECT_STREQ(codes->getDescription(), "north side");
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(std::string(codes->getAttributeValue(i)), std::to_string(10 + i)) << i;
        EXPECT_EQ(codes->getAttributeType(i), i % 3 + 1) << i;
    }
    EXPECT_FALSE(loads<FSMeasurementC>(measured));
    EXPECT_FALSE(loads<FSThematicCodingValueC>(codingRef));
    // The manager is one shared instance and would carry FENCE into later tests. The checks since
    // its code was set are EXPECTs, so a failed one still gets here.
    CodeListManagerC::destroyInstance();
}

TEST_F(TraverseRecordsTest, TheProposedPointIdComesFromItsTextOrTheJob)
{
    // Order 2 and three sets from the configuration; the start option read
    // back from status 341.
    ASSERT_EQ(devSetSysValue(1243, 3e-5, false), 0);
    // Order and number of sets are taken from these statuses because value 1243 is not 0; with 0
    // the configuration would fall back to order 0 and one set.
    ASSERT_EQ(devSetStatus(319, 2), 0);
    ASSERT_EQ(devSetStatus(320, 3), 0);
    ASSERT_EQ(devSetStatus(341, 1), 0);
    TraDataT data;
    TraStationObservationsC* observations = data.createObservations(false);
    ASSERT_NE(observations, nullptr);
    EXPECT_EQ(observations->getSetCount(), 3);
    EXPECT_EQ(observations->getCurrentSetObject()->getOrder(), 2);
    EXPECT_FALSE(observations->getWithBacksight());
    EXPECT_EQ(data.getStartOption(false), 1);
    // The new option must reach status 341 at once, without a separate store.
    data.setStartOption(3);
    EXPECT_EQ(devGetStatusOr(341, 0), 3);

    // Empty proposal, empty text 1023: the job's next free id (the running
    // id 11 is "1"; the job uses 1 and 2).
    ASSERT_EQ(devSetSysAscii(1023, ""), 0);
    // Counting starts at the running id: 1 and 2 are taken by the measurements stored below, so 3
    // is the first free one.
    ASSERT_EQ(devSetSysAscii(11, "1"), 0);
    for (const char* id : {"1", "2"})
    {
        FSMeasurementC m;
        m.setPointId(id);
        m.setHz(0.5);
        store(m, 89, 0);
    }
    FixStringT proposed;
    EXPECT_EQ(data.getNewPointId(proposed), 1);
    EXPECT_EQ(narrow(proposed), "3");
    // Setting the id also writes it to text 1023, from where another TraDataT can pick it up.
    EXPECT_EQ(data.setNewPointId(text("N7"), false, false), 1);
    char mirrored[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_EQ(devGetSysAscii(1023, mirrored), 0);
    EXPECT_STREQ(mirrored, "N7");
    // A fresh object has no proposal of its own, and the job would again give 3, so N7 shows that
    // the text goes before the job.
    TraDataT next;
    EXPECT_EQ(next.getNewPointId(proposed), 1);
    EXPECT_EQ(narrow(proposed), "N7");
}
