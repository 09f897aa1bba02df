// The height transfer over the survey's fixture (real boxes, real job
// files, a main object, a point-search double): the target rules of the
// model, the height offset, the repeat check and its mend (a refused face
// is taken out again), and the dialogs' ways through measuring, the result,
// the choice and the set, with the mended store that runs once per
// computation and never leaves the height set without its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "SurveyFixture.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/PointSearchIC.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/height/HeightTransferModelC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtExistDlgC.h"
#include "app/programs/height/HgtFaceDlgC.h"
#include "app/programs/height/HgtResultDlgC.h"
#include "app/programs/height/HgtStationDlgC.h"
#include "app/programs/height/HgtFncInvalidDlgC.h"
#include "app/programs/height/HgtNotActiveDlgC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/programs/height/HgtWarning1DlgC.h"
#include "app/programs/height/HgtWarning2DlgC.h"
#include "app/programs/height/HgtWarning4DlgC.h"
#include "app/programs/height/HgtWarning5DlgC.h"
#include "app/programs/SetupServicesC.h"
#include "app/programs/station/SetStationApplC.h"
#include "app/programs/station/SstHiEntryDlgC.h"
#include "app/programs/station/SstPtIdEntryDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/ISDatabaseC.h"

namespace
{
using namespace survey;

// Heights in these tests are measured against HGT_TRUE_STATION, 101.0, while the model fixture
// lists the station at 100.0. A computed height near 101 can therefore only come from the
// readings, not from the listed height passed through.
constexpr double HGT_PI = std::numbers::pi;
constexpr double HGT_TRUE_STATION = 101.0;

// A face reading of a target seen from the fixture's station (1000, 2000)
// with instrument height 1.5 and reflector height 1.3, the station at
// HGT_TRUE_STATION; face II turns Hz by pi and V to 2 pi - V.
MeasValuesT hgtReading(double e, double n, double h, int face)
{
    // Worked example for the target (1100, 2000, 50): de is 100, dn is 0, so the horizontal
    // distance is 100. dh is (50 + 1.3) - (101 + 1.5) = -51.2, which gives Hz pi/2, V about 2.044
    // and a slope distance of about 112.35.
    const double de = e - 1000.0;
    const double dn = n - 2000.0;
    const double horizontal = std::hypot(de, dn);
    const double dh = (h + 1.3) - (HGT_TRUE_STATION + 1.5);
    MeasValuesT m;
    m.hz = std::atan2(de, dn);
    // atan2 answers between -pi and pi; targets west of the station, such as easting 950, come out
    // negative and are brought into 0 to 2 pi.
    if (m.hz < 0)
        m.hz += 2 * HGT_PI;
    // V counts from the zenith: the horizontal distance is the first argument, so a level sight
    // gives pi/2 and a target below the instrument more than that. Swapping the arguments would
    // give an elevation angle.
    m.v = std::atan2(horizontal, dh);
    m.slopeDistance = std::hypot(horizontal, dh);
    m.targetHeight = 1.3;
    m.firstScale = 0.0;
    m.secondScale = 0.0;
    m.refraction = 1.0;
    if (face == 2)
    {
        // The remainder keeps Hz below a full turn: pi/2 becomes 3 pi/2, while 3 pi/2 wraps to
        // about 0. Face II leaves V above pi, and sight() tells the faces apart by that.
        m.hz = std::fmod(m.hz + HGT_PI, 2 * HGT_PI);
        m.v = 2 * HGT_PI - m.v;
    }
    return m;
}

FixStringT hgtId(const char* id)
{
    FixStringT text;
    text.assignNarrow(id);
    return text;
}

// Counts the records of one type in the job SITE. A start that finds nothing counts as 0, so an
// empty job needs no special case. Tests that run several rows compare with a count taken
// beforehand, since earlier rows leave their records in the job.
int hgtCount(std::uint8_t type)
{
    FSUserIteratorC it;
    it.setJobName("SITE");
    it.addItemType(type);
    it.setWrapAround(false);
    return it.start(false) ? it.getCount() : 0;
}

// Runs the transfer as an application on a quill of its own, with the point search replaced by a
// double. The usual order in a test is startTransfer(), pastStationCheck(), measureTarget(), then
// softkeys; the later helpers assert the dialog that the earlier ones leave on top.
class HeightTransferTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        PointSearchIC::install(&m_search);
        // No curvature and refraction terms: the readings are straight.
        m_observation->values[538] = 1.0;
        // The entry starts at 5.0, a value the transfer is not expected to leave: tests later look
        // for 1.0 after a height was set and 0.0 after an escape, so an entry that was not written
        // shows up as a failure.
        ASSERT_EQ(devSetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, "", 5.0, SPL_UNIT_NUMBER, 0, false), 0);
    }
    void TearDown() override
    {
        // The quill goes first, while it is still installed and the search double is still in
        // place, so that applications being destroyed can reach both. The base fixture is taken
        // down last because the quill's applications stand on its services.
        m_quill.reset();
        QuillIC::install(nullptr);
        PointSearchIC::install(nullptr);
        SurveyFixture::TearDown();
    }
    HgtApplC& startTransfer(std::int32_t mode = HgtApplC::START_FUNCTION_MENU)
    {
        // The quill is installed before the first application starts. A UserApplicationC goes
        // underneath, so an application remains on the quill when the transfer ends and running()
        // can compare against it.
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new HgtApplC(0, mode);
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        return *m_appl;
    }
    // Compares pointers and does not look into the transfer, so it also works after the transfer
    // has ended. It does need a quill: it must not be called after m_quill.reset().
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // Valid while the transfer exists. Tests copy what they need, such as the computed height,
    // before pressing the key that ends the transfer.
    HeightTransferModelC& model() { return m_appl->getModel(); }
    HgtTargetDlgC* target() const { return dynamic_cast<HgtTargetDlgC*>(top()); }
    void measurementEvent() { deliver(new MeasurementEvtC()); }
    static FSRecordRefT fixedPoint(const char* id, double e, double n, double h)
    {
        FSFixedPointC f;
        f.setJobName("SITE");
        f.setPointId(id);
        f.setEasting(e);
        f.setNorthing(n);
        f.setHeight(h);
        EXPECT_TRUE(f.store()) << id;
        return f.getRecordRef();
    }
    // The list softkey; the search answers the point and ends.
    void choose(const char* id, const FSRecordRefT& ref)
    {
        // The answer is laid down before the softkey, because the search started by that key takes
        // its result from the double. The search then stands on top as an application of its own;
        // ending it hands control back to the transfer, whose target dialog must be showing again.
        m_search.answerId = id;
        m_search.answerRef = ref;
        ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_LIST));
        ASSERT_NE(m_quill->getTopApplication(), m_appl);
        m_quill->endApplication();
        ASSERT_TRUE(running());
        ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    }
    // The observation the next measurement reads.
    void sight(const MeasValuesT& m)
    {
        m_observation->values[21] = m.hz;
        m_observation->values[22] = m.v;
        m_observation->values[31] = m.slopeDistance;
        // In face II V lies above pi and its sine is negative, so the absolute value keeps the
        // horizontal distance positive. The cosine is the same in both faces and keeps its sign.
        m_observation->values[32] = m.slopeDistance * std::fabs(std::sin(m.v));
        m_observation->values[33] = m.slopeDistance * std::cos(m.v);
        // Status 122 has to agree with V: 0 for face I, 1 for face II. The model reads the face
        // from this status, so a reading set without it would be taken for the wrong face.
        ASSERT_EQ(devSetStatus(122, m.v < HGT_PI ? 0 : 1), 0);
    }
    // The newest station record of the job.
    static FSStationC lastStation()
    {
        // Walks the station records from first to last and keeps the latest one that loads.
        // Without wrap-around the loop ends at the last record. A job without stations yields a
        // default record, so callers compare its fields with known values.
        FSStationC last;
        FSUserIteratorC it;
        it.setJobName("SITE");
        it.addItemType(FS_ITEM_STATION);
        it.setWrapAround(false);
        if (!it.start(false))
            return last;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSStationC station;
            if (station.load(ref))
                last = station;
        } while (it.next());
        return last;
    }
    // The first measurement event passes the station check.
    void pastStationCheck()
    {
        // The check of the station waits for a measurement event rather than running at the start,
        // so tests send this one before they do anything else with the target dialog.
        measurementEvent();
        ASSERT_TRUE(running());
        ASSERT_EQ(model().m_stationCheckDue, 0);
    }
    // A target of the job chosen and measured in face I (ALL): the result
    // dialog on top.
    void measureTarget(const char* id, double e, double n, double h, int face = 1)
    {
        // Stores a new fixed point on each call, also when the id was used before. Tests that loop
        // over rows call this again with "A", so they take their record counts after it, not
        // before the loop.
        choose(id, fixedPoint(id, e, n, h));
        sight(hgtReading(e, n, h, face));
        deliverKey(KEY_TRIGGER_1);
        ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
    }

    orientationtest::PointSearchD m_search;
    // Set by startTransfer(), or by the test itself when set station starts the transfer. The
    // fixture does not delete it.
    HgtApplC* m_appl = nullptr;
};

// ---------------------------------------------------------------- model

class HeightTransferModel : public HeightTransferTest
{
protected:
    void SetUp() override
    {
        HeightTransferTest::SetUp();
        // This model belongs to no application or dialog, so the tests call its steps directly.
        // Its station must match the 1000, 2000 and 1.5 built into hgtReading(); another
        // instrument height would shift the computed station height by the difference.
        m_model = std::make_unique<HeightTransferModelC>();
        m_model->m_stationId.assignNarrow("ST1");
        m_model->m_result.stationId.assignNarrow("ST1");
        m_model->m_stationEasting = 1000.0;
        m_model->m_stationNorthing = 2000.0;
        m_model->m_stationHeight = 100.0;
        m_model->m_result.instrumentHeight = 1.5;
    }
    // Chooses the target and takes its reading in the face.
    bool take(const char* id, double e, double n, double h, int face)
    {
        // 0 means a new target and 1 a listed one chosen again; both may be measured. Other
        // answers, such as the station itself or a full list, leave nothing to measure and fail
        // the test here.
        const std::int32_t chosen = m_model->selectOrAddTarget(hgtId(id), e, n, h);
        EXPECT_TRUE(chosen == 0 || chosen == 1) << id;
        return m_model->takeMeasurement(hgtReading(e, n, h, face));
    }
    std::unique_ptr<HeightTransferModelC> m_model;
};

TEST_F(HeightTransferModel, TargetsAreTakenByIdAndAllThreeCoordinatesAndTheListHoldsFive)
{
    HeightTransferModelC& m = *m_model;
    ASSERT_TRUE(take("A", 1100, 2000, 50, 1));
    EXPECT_EQ(m.m_count, 1);

    struct RowT
    {
        const char* name;
        double e, n, h;
        std::int32_t result;
        std::uint16_t index;
    };
    // A difference of 0.001 in a single coordinate makes another target despite the same id. It
    // gets index 1, the slot after A, but m_count stays 1 because a target is counted when it is
    // measured, not when it is chosen. The next unmatched row therefore lands in slot 1 again.
    for (const RowT& row : {RowT{"northing off", 1100, 2000.001, 50, 0, 1}, RowT{"easting off", 1100.001, 2000, 50, 0, 1},
                            RowT{"height off", 1100, 2000, 50.001, 0, 1}, RowT{"the same", 1100, 2000, 50, 1, 0}})
    {
        EXPECT_EQ(m.selectOrAddTarget(hgtId("A"), row.e, row.n, row.h), row.result) << row.name;
        EXPECT_EQ(m.m_index, row.index) << row.name;
        EXPECT_EQ(m.m_existingTarget, row.result == 1 ? 1 : 0) << row.name;
        EXPECT_EQ(m.m_count, 1) << row.name;
    }

    // A listed target whose faces are unmeasured: current, no question.
    m.m_targets[0].faceOne.setMeasured(false);
    EXPECT_EQ(m.selectOrAddTarget(hgtId("A"), 1100, 2000, 50), HeightTransferModelC::SELECT_CURRENT);
    EXPECT_EQ(m.m_existingTarget, 1);

    // The station itself: nothing added.
    EXPECT_EQ(m.selectOrAddTarget(hgtId("ST1"), 1000, 2000, 100), HeightTransferModelC::SELECT_STATION);
    EXPECT_EQ(m.m_count, 1);

    // Five listed: a sixth leaves the list as it is.
    const char* ids[] = {"B", "C", "D", "E"};
    // Four more measured targets bring the count from 1 to 5, the last of them E in slot 4. The
    // refused sixth must leave m_index on that slot and E's data in it.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(take(ids[i], 900 + 10 * i, 2100, 60 + i, 1)) << ids[i];
    ASSERT_EQ(m.m_count, 5);
    EXPECT_EQ(m.selectOrAddTarget(hgtId("F"), 950, 1950, 70), HeightTransferModelC::SELECT_LIST_FULL);
    EXPECT_EQ(m.countListed(), 5);
    EXPECT_EQ(m.m_index, 4);
    EXPECT_STREQ(m.m_targets[4].point.getPointId(), "E");
}

TEST_F(HeightTransferModel, MeasuringAgainClearsOnlyTheTelescopesFace)
{
    HeightTransferModelC& m = *m_model;
    for (short face : {0, 1})
    {
        ASSERT_TRUE(take("A", 1100, 2000, 50, 1));
        ASSERT_TRUE(take("A", 1100, 2000, 50, 2));
        ASSERT_EQ(devSetStatus(122, face), 0);
        m.clearCurrentFace();
        EXPECT_EQ(m.m_targets[0].faceOne.isMeasured(), face != 0) << face;
        EXPECT_EQ(m.m_targets[0].faceTwo.isMeasured(), face == 0) << face;
    }
}

TEST_F(HeightTransferModel, OnlyHeightsOfZeroOrBelowShiftTheComputationAndTheResultStaysTheSame)
{
    HeightTransferModelC& m = *m_model;
    // Solves the same geometry at two height levels and returns the offset with the result moved
    // back by the shift. The readings are built from the unshifted heights, so with shift 10 the
    // station comes out near 111 and near 101 after the subtraction.
    const auto solve = [&](double shift) {
        m.reset();
        // Set after reset(), so that each solution starts with the instrument height the readings
        // were built with.
        m.m_result.instrumentHeight = 1.5;
        // The same readings; the known heights, and so the station, shifted.
        const auto add = [&](const char* id, double e, double n, double h, int face) {
            m.selectOrAddTarget(hgtId(id), e, n, h + shift);
            return m.takeMeasurement(hgtReading(e, n, h, face));
        };
        EXPECT_TRUE(add("A", 1100, 2000, 2.0, 1));
        EXPECT_TRUE(add("B", 1000, 2080, -3.0, 1));
        EXPECT_TRUE(add("C", 950, 1950, 4.0, 2));
        // The offset is read once the three targets are in, since it depends on the lowest of
        // their heights.
        const double offset = m.heightOffset();
        EXPECT_TRUE(m.computeStationHeight()) << m.m_result.resultFlags;
        return std::pair<double, double>(offset, m.m_result.height - shift);
    };
    const auto [shiftedOffset, shifted] = solve(10.0);
    const auto [offset, lowest] = solve(0.0);
    // With shift 10 the heights are 12, 7 and 14, so no offset is needed. Unshifted they are 2, -3
    // and 4, and the offset of 4 lifts the lowest to 1.
    EXPECT_EQ(shiftedOffset, 0.0);
    EXPECT_EQ(offset, 4.0);
    // The two solutions must agree far more closely than either has to match the true station: an
    // offset that was not fully taken out again would show here, even if it were small.
    EXPECT_NEAR(lowest, shifted, 1e-9);
    EXPECT_NEAR(lowest, HGT_TRUE_STATION, 1e-3);
}

TEST_F(HeightTransferModel, ARefusedRepeatLeavesTheFaceAndTheCountAsTheyWere)
{
    struct RowT
    {
        const char* name;
        double hz, sd, reflector;
        bool sdInvalid;
        int box;
    };
    // One quantity is off in each refused row, so the box number tells which comparison failed.
    // The accepted row proves that an undisturbed face II passes the same path without a box.
    for (const RowT& row : {RowT{"Hz", 0.0158, 0, 0, false, 3940}, RowT{"within the limits", 0, 0, 0, false, 0},
                            RowT{"slope distance", 0, 0.21, 0, false, 3960},
                            RowT{"reflector", 0, 0, 0.0003, true, 3970}})
    {
        SCOPED_TRACE(row.name);
        HeightTransferModelC& m = *m_model;
        // The rows share one model, so it is emptied first; otherwise the face II accepted in the
        // second row would still be there in the third.
        m.reset();
        m.m_targetRecordDue = 0;
        ASSERT_TRUE(take("A", 1100, 2000, 50, 1));
        const MeasValuesT faceOne = m.m_targets[0].faceOne;
        MeasValuesT two = hgtReading(1100, 2000, 50, 2);
        two.hz += row.hz;
        // In the reflector row the slope distance is made invalid, which leaves the reflector
        // height as the difference to be reported: box 3970 is expected, not the distance box
        // 3960.
        two.slopeDistance = row.sdInvalid ? INVALID_DOUBLE : two.slopeDistance + row.sd;
        two.targetHeight += row.reflector;
        ASSERT_EQ(m.selectOrAddTarget(hgtId("A"), 1100, 2000, 50), 1);
        bool taken = true;
        const std::vector<int> boxes = boxesOf([&] { taken = m.takeMeasurement(two); });
        if (row.box == 0)
        {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(boxes, std::vector<int>{row.box});
        EXPECT_FALSE(m.m_targets[0].faceTwo.isMeasured());
        // Compared exactly, not within a tolerance: a refused repeat must not average into or
        // rewrite the first face.
        EXPECT_EQ(m.m_targets[0].faceOne.hz, faceOne.hz);
        EXPECT_EQ(m.m_count, 1);
        EXPECT_EQ(m.m_showStoredTarget, 1);
        // The next computation has face I only.
        EXPECT_TRUE(m.checkTargetFaces());
        // The mask looks at this flag alone; other flags of the check may be set as well.
        EXPECT_EQ(m.m_check.flags & TargetCheckT::FLAG_FACE_ONE_ONLY, TargetCheckT::FLAG_FACE_ONE_ONLY);
    }
}

// Mended: inside a caller's transaction that had changed nothing yet, the
// first result record attached the job's file (detached as the one used
// longest ago): the attach ended the transaction and began it again, and
// the undo the store registered before its first write was dropped there.
// The caller's rollback then took the records out but left them marked as
// stored: they never reached the job. Now the rollback marks them to be
// stored again, and the next store writes them.
TEST_F(HeightTransferModel, ACallersRollbackAfterTheJobWasAttachedInsideMarksTheResultsToBeStoredAgain)
{
    // The result is filled in by hand because the test is about storing, not computing. m_stored
    // at 0 marks it as still to be written.
    HeightTransferModelC& m = *m_model;
    m.m_result.height = 100.5;
    m.m_result.sdHeight = 0.002;
    m.m_stored = 0;
    FSStorageC* storage = FSStorageC::getInstance();
    ISDatabaseC& database = storage->getDatabase();
    const int results = hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT);
    std::string alias;
    int jobId = 0;
    ASSERT_TRUE(database.findJob("SITE", FS_CONTENT_MEASUREMENT, alias, jobId));
    // Detached before the transaction begins, so the store has to attach the file inside it. The
    // isAttached() check further down confirms that this happened; without it the test could pass
    // without taking the path it is meant for.
    ASSERT_TRUE(database.detachJob(alias));
    ASSERT_TRUE(storage->transaction(FSStorageC::TRANSACTION_BEGIN));
    EXPECT_TRUE(m.storeAll());
    EXPECT_TRUE(database.isAttached(alias)) << "attached inside the caller's transaction";
    EXPECT_EQ(m.m_stored, 1u);
    ASSERT_TRUE(storage->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    // Both sides of the rollback are checked: the mark in the model and the records in the job. If
    // the mark stayed at 1, the second storeAll() would have nothing to do and the count would not
    // rise.
    EXPECT_EQ(m.m_stored, 0u);
    EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT), results);

    EXPECT_TRUE(m.storeAll());
    EXPECT_EQ(m.m_stored, 1u);
    EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT), results + 1);
}

// ---------------------------------------------------------------- dialogs

TEST_F(HeightTransferTest, AStationWithoutUsableIdOrInstrumentHeightEndsAtTheFirstMeasurementEvent)
{
    struct RowT
    {
        const char* station;
        double instrument;
    };
    // An empty id, an id with a wildcard and a negative instrument height are each refused. The
    // target dialog still opens, and box 5130 comes with the first measurement event.
    for (const RowT& row : {RowT{"", 1.5}, RowT{"S*", 1.5}, RowT{"ST1", -0.1}})
    {
        SCOPED_TRACE(row.station);
        setText(912, row.station);
        ASSERT_EQ(devSetSysValue(88, row.instrument, false), 0);
        startTransfer();
        ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
        EXPECT_EQ(boxesOf([&] { measurementEvent(); }), std::vector<int>{5130});
        EXPECT_FALSE(running());
        // The old quill is destroyed before the next row builds its own, so two of them do not
        // exist at the same time.
        m_quill.reset();
    }
}

TEST_F(HeightTransferTest, RecordWithoutDistanceAndNewForAStoredFixedPointDoNothingButTell)
{
    startTransfer();
    pastStationCheck();
    // With status 160 at 0 there is no distance to record, so the key raises box 6070 and no
    // measurement record is written.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_REC)); }), std::vector<int>{6070});
    EXPECT_EQ(hgtCount(FS_ITEM_MEASUREMENT), 0);

    fixedPoint("F1", 1100, 2000, 50);
    target()->setPointId("F1");
    // The alarm is compared with the count so far, as earlier steps may have beeped. It is the
    // only sign the operator gets here: no box appears and no search starts.
    const int beeps = calls("beepAlarm");
    EXPECT_TRUE(boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_NEW)); }).empty());
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(m_search.searches(), 0);
    // A current job that does not load: the first job's fixed points count.
    char current[64] = {};
    ASSERT_EQ(devGetSysAscii(913, current), 0);
    // Entry 913 names the current job. Pointing it at a job that does not exist must still find F1
    // through the first job; the old name is put back so that the last step runs under normal
    // conditions.
    ASSERT_EQ(devSetSysAscii(913, "GONE"), 0);
    EXPECT_TRUE(boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_NEW)); }).empty());
    EXPECT_EQ(calls("beepAlarm"), beeps + 2);
    EXPECT_EQ(m_search.searches(), 0);
    ASSERT_EQ(devSetSysAscii(913, current), 0);

    // A new id opens the search's height entry.
    target()->setPointId("N1");
    ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_NEW));
    EXPECT_EQ(m_search.searches(), 1);
    EXPECT_EQ(m_search.code, HgtApplC::PROGRAM_CODE);
}

TEST_F(HeightTransferTest, TheUserKeyOfTheHeightTransferDoesNothingInsideIt)
{
    ASSERT_EQ(devSetStatus(204, 4), 0);
    // The real key functions replace the installed ones, so the key takes its normal way. The
    // object lives on this function's stack and is uninstalled before the function returns.
    UserKeyFunctionsC keys;
    UserKeyFunctionsIC::install(&keys);
    startTransfer();
    pastStationCheck();
    EXPECT_TRUE(boxesOf([&] { deliverKey(KEY_USER1); }).empty());
    EXPECT_TRUE(running());
    EXPECT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    UserKeyFunctionsIC::install(nullptr);
}

TEST_F(HeightTransferTest, SetBackAndSetAgainStoresTheResultOnceAndEndsWithTheBoxInStartModeOne)
{
    startTransfer();
    pastStationCheck();
    measureTarget("A", 1100, 2000, 50);
    EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_TARGET), 1);
    EXPECT_EQ(hgtCount(FS_ITEM_MEASUREMENT), 1);
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    ASSERT_EQ(topId(), HgtExistDlgC::DIALOG_ID);
    // Going back leaves the computation as it was, so the second set finds the result already
    // stored. One measured target gives one result and one residual, and both counts stay at 1.
    ASSERT_TRUE(pressSoftkey(HgtExistDlgC::KEY_BACK));
    ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    ASSERT_EQ(topId(), HgtExistDlgC::DIALOG_ID);
    EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT), 1);
    EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL), 1);

    // Read now, since the next key ends the transfer.
    const double computed = model().m_result.height;
    const int stations = hgtCount(FS_ITEM_STATION);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtExistDlgC::KEY_NEW)); }), std::vector<int>{5145});
    EXPECT_FALSE(running());
    EXPECT_NEAR(devGetSysValueOr(86, 0.0), computed, 1e-9);
    EXPECT_NEAR(computed, HGT_TRUE_STATION, 1e-3);
    EXPECT_EQ(hgtCount(FS_ITEM_STATION), stations + 1);
    char* text = nullptr;
    double display = 0, done = 0;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    ASSERT_EQ(devGetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, text, display, done, kind, precision), 0);
    EXPECT_EQ(done, 1.0);
}

TEST_F(HeightTransferTest, TheMeanAndAHeightOfZeroAndEscapeInTheChoice)
{
    struct RowT
    {
        double current;
        std::int32_t mode;
        std::int16_t key;
        double expected;
        std::vector<int> boxes;
    };
    // The mean of 100.000 and 100.010 is 100.005. In the second row the height in force is 0.0,
    // which is a valid height and not a missing one: the choice still appears, and the new height
    // replaces it.
    for (const RowT& row : {RowT{100.000, 2, HgtExistDlgC::KEY_MEAN, 100.005, {}},
                            RowT{0.0, 1, HgtExistDlgC::KEY_NEW, 100.010, {5145}}})
    {
        SCOPED_TRACE(row.current);
        startTransfer(row.mode);
        pastStationCheck();
        measureTarget("A", 1100, 2000, 50);
        // Both heights are replaced after the measurement, which gives the mean round numbers. The
        // key that follows reads the height in force at that moment.
        ASSERT_EQ(devSetSysValue(86, row.current, false), 0);
        model().m_result.height = 100.010;
        ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
        ASSERT_EQ(topId(), HgtExistDlgC::DIALOG_ID);

        // Escape answered 1 goes back to the result dialog.
        pushKey(KEY_SOFT1);
        deliverKey(KEY_ESC);
        ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
        EXPECT_TRUE(running());
        ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));

        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(row.key)); }), row.boxes);
        EXPECT_FALSE(running());
        EXPECT_NEAR(devGetSysValueOr(86, 0.0), row.expected, 1e-9);
        // The height must arrive in two places, the system value and the newest station record,
        // and both must show the same choice.
        EXPECT_NEAR(lastStation().getHeight(), row.expected, 1e-9);
        m_quill.reset();
    }
}

TEST_F(HeightTransferTest, OtherFaceWaitsForTheTelescopeAndMeasureAgainTakesTheCountBack)
{
    startTransfer();
    pastStationCheck();
    measureTarget("A", 1100, 2000, 50);
    ASSERT_EQ(model().m_count, 1);

    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_OTHER_FACE));
    ASSERT_EQ(topId(), HgtFaceDlgC::DIALOG_ID);
    // Events alone do not leave the face dialog while the telescope is still in face I; after
    // status 122 changes, a single event is enough. The target returns with its id and height
    // filled in.
    for (int i = 0; i < 3; ++i)
        measurementEvent();
    EXPECT_EQ(topId(), HgtFaceDlgC::DIALOG_ID);
    ASSERT_EQ(devSetStatus(122, 1), 0);
    measurementEvent();
    ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    EXPECT_EQ(msgbox::narrow(target()->getPointId()), "A");
    EXPECT_EQ(target()->getTargetHeight(), 50.0);

    sight(hgtReading(1100, 2000, 50, 2));
    deliverKey(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
    // The second face belongs to the same target, so the count stays at 1.
    EXPECT_EQ(model().m_count, 1);
    EXPECT_TRUE(model().m_targets[0].faceTwo.isMeasured());

    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_AGAIN));
    ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    EXPECT_EQ(model().m_count, 0);

    // The instrument height is refused once a target is measured.
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_STATION)); }), std::vector<int>{5160});
    EXPECT_FALSE(isValidDouble(target()->getTargetHeight()));
    EXPECT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
}

TEST_F(HeightTransferTest, ARefusedFaceIsNotRecordedAndTheTargetIsShownAgain)
{
    startTransfer();
    pastStationCheck();
    measureTarget("A", 1100, 2000, 50);
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_OTHER_FACE));
    ASSERT_EQ(devSetStatus(122, 1), 0);
    measurementEvent();
    ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    MeasValuesT two = hgtReading(1100, 2000, 50, 2);
    // The same Hz difference that the model test refuses, now through the dialogs. The job keeps
    // the one measurement of face I, so the refusal has to come before the record is written.
    two.hz += 0.0158;
    sight(two);
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>{3940});
    EXPECT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);
    EXPECT_EQ(hgtCount(FS_ITEM_MEASUREMENT), 1);
    EXPECT_FALSE(model().m_targets[0].faceTwo.isMeasured());
    EXPECT_EQ(msgbox::narrow(target()->getPointId()), "A");
}

// Without a station height there is no choice to make: set stores the
// result, its residuals and the station record in one transaction. Any of
// them refused by the medium leaves none of them, shows the memory box once,
// keeps the station in force and the transfer; set again stores them all,
// once each.
TEST_F(HeightTransferTest, WithoutAStationHeightSetStoresTheResultsAndTheStationTogether)
{
    struct RowT
    {
        const char* what;
        int refusedType;
    };
    // Each row refuses one record type and lets the others through. Records written before the
    // refused one must disappear again with the rollback, wherever in the order the refusal falls.
    for (const RowT& row : {RowT{"station", FS_ITEM_STATION}, RowT{"result", FS_ITEM_HEIGHT_TRANSFER_RESULT},
                            RowT{"residual", FS_ITEM_HEIGHT_TRANSFER_RESIDUAL}})
    {
        SCOPED_TRACE(row.what);
        startTransfer();
        pastStationCheck();
        measureTarget("A", 1100, 2000, 50);
        // Changed after the measurement, so the transfer has already read its station. The invalid
        // height removes the choice dialog, and "OLD" shows afterwards whether the station in
        // force was touched.
        ASSERT_EQ(devSetSysValue(86, INVALID_DOUBLE, false), 0);
        ASSERT_EQ(devSetSysAscii(912, "OLD"), 0);
        const int stations = hgtCount(FS_ITEM_STATION);
        const int results = hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT);
        const int residuals = hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL);
        // The condition is applied to each new record of the job file. The macro is needed because
        // a fatal failure inside the helper would leave only the helper and let this test run on
        // with writes still permitted.
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(row.refusedType)));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET)); });
        // Lifted right after the key, so that the second set meets a working medium.
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_TRUE(running());
        EXPECT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
        EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT), results);
        EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL), residuals);
        EXPECT_EQ(hgtCount(FS_ITEM_STATION), stations);
        // A transaction left open would swallow the records of the second set or make it fail, so
        // its end is checked apart from the counts.
        EXPECT_FALSE(inTransaction());
        EXPECT_FALSE(isValidDouble(devGetSysValueOr(86, INVALID_DOUBLE)));
        char station[DEV_SYS_TEXT_SIZE] = {};
        ASSERT_EQ(devGetSysAscii(912, station), 0);
        EXPECT_STREQ(station, "OLD");

        // The computed height survives the failed store; the second set uses it without a new
        // measurement.
        const double computed = model().m_result.height;
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET)); });
        EXPECT_FALSE(running());
        EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESULT), results + 1);
        EXPECT_EQ(hgtCount(FS_ITEM_HEIGHT_TRANSFER_RESIDUAL), residuals + 1);
        EXPECT_EQ(hgtCount(FS_ITEM_STATION), stations + 1);
        EXPECT_NEAR(devGetSysValueOr(86, 0.0), computed, 1e-9);
        m_quill.reset();
    }
}

TEST_F(HeightTransferTest, WithStatus76NothingIsStoredInTheJob)
{
    startTransfer();
    pastStationCheck();
    ASSERT_EQ(devSetStatus(76, 1), 0);
    // measureTarget() is not used here because it insists on the result dialog. With this status
    // the test leaves open whether that dialog appears and presses set only if it does; what
    // counts is that the job holds none of the four record types.
    choose("A", fixedPoint("A", 1100, 2000, 50));
    sight(hgtReading(1100, 2000, 50, 1));
    boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    if (topId() == HgtResultDlgC::DIALOG_ID)
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET)); });
    for (std::uint8_t type : {FS_ITEM_MEASUREMENT, FS_ITEM_HEIGHT_TRANSFER_TARGET, FS_ITEM_HEIGHT_TRANSFER_RESULT,
                              FS_ITEM_HEIGHT_TRANSFER_RESIDUAL})
        EXPECT_EQ(hgtCount(type), 0) << int(type);
}

TEST_F(HeightTransferTest, EscapeInTheTargetDialogAsksAndEndsWithoutAHeight)
{
    startTransfer();
    pastStationCheck();
    // Without a queued answer box 6320 closes and the transfer goes on. With the answer queued
    // first, the second escape ends it.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{6320});
    EXPECT_TRUE(running());
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    EXPECT_FALSE(running());
    char* text = nullptr;
    // Starts at 5, so a read that fills in nothing cannot pass for the expected 0.
    double display = 0, done = 5;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    ASSERT_EQ(devGetTempPoolData(HgtApplC::TRANSFER_DONE_ENTRY, text, display, done, kind, precision), 0);
    EXPECT_EQ(done, 0.0);
}

TEST_F(HeightTransferTest, SetStationStartsTheTransferAndKeepsTheHeightItSet)
{
    const FSRecordRefT station = fixedPoint("P1", 1000.0, 2000.0, 100.0);
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    // The services are needed only to create the application and are removed before it starts. The
    // quill is built by hand, since startTransfer() would start the transfer directly and not from
    // set station.
    SetupServicesC::installIfEmpty();
    ApplicationC* setStation = SetupServicesIC::instance()->createSetStationAppl(107);
    SetupServicesC::destroyInstance();
    ASSERT_EQ(m_quill->startApplication(setStation), 0);

    m_search.answerId = "P1";
    m_search.answerRef = station;
    ASSERT_TRUE(pressSoftkey(SstPtIdEntryDlgC::KEY_FIND));
    m_quill->endApplication();
    ASSERT_EQ(m_quill->getTopApplication(), setStation);
    auto* entry = dynamic_cast<SstHiEntryDlgC*>(setStation->getTopDialog());
    ASSERT_NE(entry, nullptr);
    entry->setInstrumentHeight(1.5);
    ASSERT_TRUE(pressSoftkey(SstHiEntryDlgC::KEY_TRANSFER));
    // Taken from the quill, so that model(), running() and the other helpers work on a transfer
    // this test did not create.
    m_appl = dynamic_cast<HgtApplC*>(m_quill->getTopApplication());
    ASSERT_NE(m_appl, nullptr);
    EXPECT_EQ(model().m_startMode, HgtApplC::START_SET_STATION);
    EXPECT_EQ(msgbox::narrow(model().m_stationId), "P1");

    pastStationCheck();
    measureTarget("A", 1100, 2000, 50);
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    ASSERT_EQ(topId(), HgtExistDlgC::DIALOG_ID);
    const double computed = model().m_result.height;
    // Set station runs again with its confirmation.
    ASSERT_TRUE(pressSoftkey(HgtExistDlgC::KEY_NEW));
    ASSERT_EQ(m_quill->getTopApplication(), setStation);
    EXPECT_EQ(topId(), 3090);
    deliverKey(KEY_ESC);
    // P1 is stored with height 100.0, while the transfer computed about 101. Set station continues
    // after the transfer and must not bring back the point's own height, neither in the system
    // value nor in the station record.
    EXPECT_NEAR(devGetSysValueOr(86, 0.0), computed, 1e-9);
    EXPECT_DOUBLE_EQ(devGetSysValueOr(88, 0.0), 1.5);
    const FSStationC last = lastStation();
    EXPECT_EQ(std::string(last.getPointId()), "P1");
    EXPECT_NEAR(last.getHeight(), computed, 1e-9);
    EXPECT_DOUBLE_EQ(last.getInstrumentHeight(), 1.5);
}

// The dialogs and boxes as the operator sees them.
TEST_F(HeightTransferTest, GoldenFramesOfTheDialogsAndBoxes)
{
    startTransfer();
    pastStationCheck();
    choose("A", fixedPoint("A", 1100, 2000, 50));
    // The source text and the time are fixed, as they would otherwise change the picture from run
    // to run.
    model().m_coordSource.assignNarrow("Fixed point");
    model().m_targetTime = TimeStampT::fromDate(2026, 12, 14, 9, 30, 15);
    sight(hgtReading(1100, 2000, 50, 1));
    // The event makes the dialog show the new reading; the frame is taken after it and before the
    // trigger, which leaves this dialog.
    measurementEvent();
    expectGoldenFrame("w90_height_5020");
    ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_VIEW));
    ASSERT_EQ(topId(), 5075);
    expectGoldenFrame("w90_height_5075");
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(HgtTargetDlgC::KEY_STATION));
    ASSERT_EQ(topId(), HgtStationDlgC::DIALOG_ID);
    expectGoldenFrame("w90_height_5000");
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), HgtTargetDlgC::DIALOG_ID);

    deliverKey(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
    expectGoldenFrame("w90_height_5100");
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_OTHER_FACE));
    expectGoldenFrame("w90_height_5095");
    // Setting a face II reading also turns status 122, so the next event closes the face dialog
    // and the trigger measures the second face.
    sight(hgtReading(1100, 2000, 50, 2));
    measurementEvent();
    deliverKey(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), HgtResultDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(HgtResultDlgC::KEY_SET));
    ASSERT_EQ(topId(), HgtExistDlgC::DIALOG_ID);
    expectGoldenFrame("w90_height_5180");

    {
        // Each box lives in a block of its own and is gone before the next one is drawn.
        HgtWarning1DlgC box;
        expectGoldenBoxFrame("w90_height_5130", box);
    }
    {
        HgtWarning2DlgC box;
        expectGoldenBoxFrame("w90_height_5135", box);
    }
    {
        HgtWarning4DlgC box;
        expectGoldenBoxFrame("w90_height_5145", box);
    }
    {
        HgtWarning5DlgC box;
        expectGoldenBoxFrame("w90_height_5150", box);
    }
    {
        HgtFncInvalidDlgC box;
        expectGoldenBoxFrame("w90_height_5160", box);
    }
    {
        HgtNotActiveDlgC box;
        expectGoldenBoxFrame("w90_height_5170", box);
    }
}
} // namespace
