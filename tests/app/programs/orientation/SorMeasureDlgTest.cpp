// The measuring dialog of the set orientation (2130) in the stand-in
// program over the survey's fixture: measuring and recording both faces,
// the face check, the target counter, leaving, the fifth target, finishing
// with one and with more targets, the Hz deviation in face II, the base's
// Hz commit and measurement records; golden frames of 2130 and its boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GraphicsTestSupport.h"
#include "OrientationFixture.h"
#include "OrientationScene.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "app/programs/station/SorAnotherPntMsgBoxC.h"
#include "app/programs/station/SorExitMsgBoxC.h"
#include "app/programs/station/SorInvalidTargetPtMsgBoxC.h"
#include "app/programs/station/SorMaxPointsMsgBoxC.h"
#include "app/programs/station/SorNoDataMeasMsgBoxC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
using namespace orientationtest;
using survey::SurveyFixture;

constexpr double SORDLG_PI = std::numbers::pi;

// The status pool with status 324 unreadable when asked.
class Unreadable324D : public StatusPoolIC
{
public:
    explicit Unreadable324D(StatusPoolIC* inner) : m_inner(inner) {}
    short getStatus(unsigned short id, short& value) override
    {
        if (id == 324 && unreadable)
            return DEV_RC_REFUSED;
        return m_inner->getStatus(id, value);
    }
    short setStatus(unsigned short id, short value) override { return m_inner->setStatus(id, value); }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        return m_inner->getStatusInfo(id, maximum, readable, writable, fixed);
    }
    bool unreadable = false;

private:
    StatusPoolIC* m_inner;
};

class SorMeasureDlgTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        ASSERT_TRUE(storeStationRecord("SITE", "ST1"));
    }
    void TearDown() override
    {
        m_quill.reset();
        OrientationFixture::TearDown();
    }
    // Both faces of the current target at the face I reading hz, answering
    // "another point" with the key; face II off by hzError.
    void measureBothFaces(double hz, double hzError = 0.0)
    {
        aim(hz, false);
        EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
        aim(hz + hzError, true);
        EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    }
    std::vector<int> jobTypes() { return types(rows()); }
    long measurementsInJob()
    {
        const std::vector<int> t = jobTypes();
        return std::count(t.begin(), t.end(), 10);
    }
};

TEST_F(SorMeasureDlgTest, BothFacesOfTwoTargetsThenTheResults)
{
    // Each target is entered again to see its faces in a new dialog.
    startOrientation({targetAt("A", 0.5), targetAt("A", 0.5), targetAt("A", 0.5), targetAt("B", 2.0),
                      targetAt("B", 2.0), targetAt("B", 2.0)});
    ASSERT_NE(measureDialog(), nullptr);
    EXPECT_EQ(targetState(), "1/    ");
    EXPECT_NEAR(measureDialog()->getCurrentTargetAzimuth(), 0.8, 1e-12);
    aim(0.5, false);
    EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    EXPECT_EQ(m_results, std::vector<int>{2});
    EXPECT_EQ(targetState(), "1/I   ");
    aim(0.5, true);
    EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    EXPECT_EQ(targetState(), "1/I II");
    EXPECT_NEAR(m_data->runningOrientation, ORIENTATION, 1e-12);
    // The next target in face II only, then face I.
    EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    aim(2.0, true);
    measureAndRecord({KEY_SOFT1});
    EXPECT_EQ(targetState(), "2/  II");
    aim(2.0, false);
    EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    EXPECT_EQ(targetState(), "2/I II");
    // REC records what is in force again; "no other point" finishes.
    pushKey(KEY_SOFT4);
    ASSERT_TRUE(pressSoftkey(SorMeasureDlgC::KEY_REC));
    drainPending();
    EXPECT_EQ(m_results, (std::vector<int>{2, 2, 2, 2, 2, SorMeasureDlgC::RESULT_SHOW_RESULTS}));
    EXPECT_EQ(measureDialog(), nullptr);
    EXPECT_NEAR(m_data->orientation, ORIENTATION, 1e-12);
    EXPECT_EQ(m_data->completedTargets, 2);
    // Each face's record once (A's face II measured twice), each target
    // point once.
    EXPECT_EQ(measurementsInJob(), 4);
    const std::vector<int> t = jobTypes();
    EXPECT_EQ(std::count(t.begin(), t.end(), 6), 2);
    // Not finished with one target: no result stored.
    EXPECT_EQ(std::count(t.begin(), t.end(), 7), 0);
}

TEST_F(SorMeasureDlgTest, FinishingWithOneTargetStoresAndApplies)
{
    ASSERT_EQ(devSetSysValue(426, 5.0, false), 0);
    ASSERT_EQ(devSetStatus(121, 1), 0);
    startOrientation({targetAt("A", 0.5)});
    aim(0.5, false);
    EXPECT_EQ(measureAndRecord({KEY_SOFT4}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
    EXPECT_EQ(m_results, std::vector<int>{SorMeasureDlgC::RESULT_FINISHED});
    EXPECT_NEAR(value(426), 0.8, 1e-12);
    EXPECT_NEAR(pools().lastHz, 0.8, 1e-12);
    EXPECT_EQ(status(121), 0);
    EXPECT_EQ(text(72), "A");
    const std::vector<RecordingRowT> r = rows();
    FSOrientationResultC result;
    ASSERT_TRUE(result.load(refOf(r.back())));
    EXPECT_EQ(result.getTargetCount(), 1);
    EXPECT_NEAR(result.getResultValue(), ORIENTATION, 1e-12);
}

// Two faces off a half turn by the limit pass; by a full gon they fail,
// and both faces go from the data and the job.
TEST_F(SorMeasureDlgTest, TheFaceCheckDropsBothFacesAboveTheLimit)
{
    startOrientation({targetAt("A", 0.5), targetAt("A", 0.5), targetAt("B", 2.0), targetAt("B", 2.0),
                      targetAt("B", 2.0)});
    measureBothFaces(0.5, 0.01570796);
    EXPECT_EQ(measurementsInJob(), 2);
    aim(2.0, false);
    measureAndRecord({KEY_SOFT1});
    aim(2.0 + SORDLG_PI / 200.0, true);
    const std::vector<int> shown = measureAndRecord({KEY_ESC, KEY_SOFT1});
    EXPECT_EQ(shown, std::vector<int>{6070});
    EXPECT_EQ(targetState(), "2/    ");
    EXPECT_EQ(m_data->targets[1].observations[0].valid, 0);
    EXPECT_EQ(m_data->targets[1].observations[1].valid, 0);
    EXPECT_EQ(measurementsInJob(), 2);
}

// The faces' deletes refused by the medium (both, or face II's after face
// I's went): the memory box, then the face check's; the faces, their
// records and references stay as they were. Allowed again, measuring the
// face again drops both once.
TEST_F(SorMeasureDlgTest, TheFaceCheckWhoseDeletesAreRefusedKeepsBothFaces)
{
    struct CaseT
    {
        const char* what;
        const char* refused;
    } cases[] = {{"both refused", "OLD.fs_itemtype = 10"},
                 {"face II refused", "OLD.fs_itemtype = 10 AND OLD.fs_recid = (SELECT max(fs_recid) FROM {rows})"}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_quill.reset();
        m_results.clear();
        m_data = std::make_unique<SetOrientationDataT>(107);
        startOrientation({targetAt("A", 0.5), targetAt("A", 0.5), targetAt("B", 2.0), targetAt("B", 2.0),
                          targetAt("B", 2.0), targetAt("B", 2.0)});
        const long measuredBefore = measurementsInJob();
        measureBothFaces(0.5, 0.01570796);
        aim(2.0, false);
        measureAndRecord({KEY_SOFT1});
        // Only the measurements' deletes (the target point is stored again
        // with face II).
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, c.refused, true));
        aim(2.0 + SORDLG_PI / 200.0, true);
        const std::vector<int> shown = measureAndRecord({KEY_ESC, KEY_ESC, KEY_SOFT1});
        EXPECT_EQ(shown, (std::vector<int>{6700, 6070}));
        EXPECT_FALSE(inTransaction());
        const SorTargetT& b = m_data->targets[1];
        EXPECT_EQ(targetState(), "2/I II");
        EXPECT_EQ(b.observations[0].valid, 1);
        EXPECT_EQ(b.observations[1].valid, 1);
        EXPECT_EQ(m_data->targetStored, 1);
        EXPECT_EQ(m_data->lastStoredFace, 1);
        const std::vector<RecordingRowT> kept = rows();
        EXPECT_EQ(measurementsInJob(), measuredBefore + 4);
        FSMeasurementC one;
        FSMeasurementC two;
        ASSERT_TRUE(one.load(b.observations[0].recordRef));
        ASSERT_TRUE(two.load(b.observations[1].recordRef));
        EXPECT_EQ(one.getFace(), 1);
        EXPECT_EQ(two.getFace(), 2);

        // Face II measured again with the medium refusing nothing.
        allowWrites();
        const std::vector<int> again = measureAndRecord({KEY_ESC, KEY_SOFT1});
        EXPECT_EQ(again, std::vector<int>{6070});
        EXPECT_EQ(targetState(), "2/    ");
        EXPECT_EQ(b.observations[0].valid, 0);
        EXPECT_EQ(b.observations[1].valid, 0);
        EXPECT_FALSE(b.observations[0].recordRef.isValid());
        EXPECT_FALSE(b.observations[1].recordRef.isValid());
        EXPECT_EQ(measurementsInJob(), measuredBefore + 2);
        EXPECT_EQ(rows().size(), kept.size() - 2);
    }
}

// A face whose store fails (the medium refuses the record, or another
// program holds the job's file): the key shows the memory box (6745 naming
// the job when held) and the failed measurement's, no "another point", stores nothing (rows read by sqlite3)
// and keeps the target as it was: its faces, references, the stored target
// point and the last stored face. Then the same key stores the face once.
TEST_F(SorMeasureDlgTest, AFaceWhoseStoreFailsKeepsTheTargetAndStoresNothing)
{
    struct CaseT
    {
        const char* what;
        bool held;
        int box;
    } cases[] = {{"refused", false, 6700}, {"held by another program", true, 6745}};
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    const std::string name = ISDatabaseC::makeFileName("SITE", FS_CONTENT_MEASUREMENT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_quill.reset();
        m_results.clear();
        m_data = std::make_unique<SetOrientationDataT>(107);
        startOrientation({targetAt("A", 0.5), targetAt("A", 0.5), targetAt("A", 0.5)});
        aim(0.5, false);
        ASSERT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
        aim(0.5, true);
        const SorTargetT& a = m_data->targets[0];
        const std::string stateBefore = targetState();
        const FSRecordRefT pointRef = a.point.recordRef;
        const FSRecordRefT faceOneRef = a.observations[0].recordRef;
        const std::int32_t completedBefore = m_data->completedTargets;
        ASSERT_EQ(stateBefore, "1/I   ");
        const std::uint8_t storedBefore = m_data->targetStored;
        const std::int32_t lastFaceBefore = m_data->lastStoredFace;
        const std::vector<std::string> fileBefore = sqliteRows(file);
        ASSERT_GT(fileBefore.size(), 1u);
        const std::size_t resultsBefore = m_results.size();
        std::vector<int> shown;
        if (c.held)
        {
            const std::string folder = m_root.host("holder");
            std::filesystem::create_directories(folder);
            LockHolderC holder(file, "exclusive", folder);
            ASSERT_TRUE(holder.holds()) << holder.answer();
            // The wait for the file gives up at once: what is tested is
            // what the give-up leaves.
            const int retries = connection.setBusyRetries(0);
            shown = measureAndRecord({KEY_ESC, KEY_ESC});
            connection.setBusyRetries(retries);
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 10"));
            shown = measureAndRecord({KEY_ESC, KEY_ESC});
            allowWrites();
        }
        // The store's box, then the failed measurement's.
        EXPECT_EQ(shown, (std::vector<int>{c.box, 6070}));
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(file), fileBefore);
        EXPECT_EQ(m_results.size(), resultsBefore);
        EXPECT_EQ(targetState(), stateBefore);
        EXPECT_EQ(a.observations[0].valid, 1);
        EXPECT_EQ(a.observations[1].valid, 0);
        EXPECT_EQ(a.observations[0].recordRef.key, faceOneRef.key);
        EXPECT_FALSE(a.observations[1].recordRef.isValid());
        EXPECT_EQ(a.point.recordRef.key, pointRef.key);
        EXPECT_EQ(m_data->targetStored, storedBefore);
        EXPECT_EQ(m_data->lastStoredFace, lastFaceBefore);
        EXPECT_EQ(m_data->completedTargets, completedBefore);

        // The same key once the job takes it: face II stored once.
        EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID});
        EXPECT_EQ(targetState(), "1/I II");
        EXPECT_EQ(sqliteRows(file).size(), fileBefore.size() + 1);
        FSMeasurementC two;
        ASSERT_TRUE(two.load(a.observations[1].recordRef));
        EXPECT_EQ(two.getFace(), 2);
    }
}

TEST_F(SorMeasureDlgTest, ATargetWithoutCoordinatesIsRefused)
{
    SOR_CoordPointC point;
    point.setPointId("X");
    startOrientation({point});
    aim(0.5, false);
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(measureAndRecord({KEY_SOFT1}), std::vector<int>{SorInvalidTargetPtMsgBoxC::BOX_ID});
    EXPECT_GT(calls("beepAlarm"), beeps);
    EXPECT_EQ(measurementsInJob(), 0);
    EXPECT_EQ(m_data->targets[0].observations[0].valid, 0);
    EXPECT_TRUE(m_results.empty());
}

TEST_F(SorMeasureDlgTest, EscapeLeavesAtOnceOnlyWithoutAMeasuredTarget)
{
    startOrientation({targetAt("A", 0.5)});
    std::vector<int> shown = press(KEY_ESC, {});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(m_results, std::vector<int>{SorMeasureDlgC::RESULT_LEAVE});

    m_quill.reset();
    m_results.clear();
    m_data = std::make_unique<SetOrientationDataT>(107);
    startOrientation({targetAt("A", 0.5), targetAt("A", 0.5)});
    aim(0.5, false);
    measureAndRecord({KEY_SOFT1});
    shown = press(KEY_ESC, {KEY_SOFT4});
    EXPECT_EQ(shown, std::vector<int>{SorExitMsgBoxC::BOX_ID});
    EXPECT_EQ(m_results, std::vector<int>{2});
    shown = press(KEY_ESC, {KEY_SOFT1});
    EXPECT_EQ(shown, std::vector<int>{SorExitMsgBoxC::BOX_ID});
    EXPECT_EQ(m_results, (std::vector<int>{2, SorMeasureDlgC::RESULT_LEAVE}));
}

// After the fifth target "another point" leads to the box of the last
// target: 1 finishes, 0 goes on to the next entry.
TEST_F(SorMeasureDlgTest, AnotherPointAfterTheFifthTarget)
{
    for (int answer : {1, 0})
    {
        m_results.clear();
        m_data = std::make_unique<SetOrientationDataT>(107);
        startOrientation({targetAt("A", 0.5), targetAt("B", 1.5), targetAt("C", 2.5), targetAt("D", 3.5),
                          targetAt("E", 4.5), targetAt("F", 5.5)});
        for (double hz : {0.5, 1.5, 2.5, 3.5})
        {
            aim(hz, false);
            measureAndRecord({KEY_SOFT1});
        }
        aim(4.5, false);
        const std::vector<int> shown = measureAndRecord({KEY_SOFT1, answer == 1 ? KEY_SOFT1 : KEY_SOFT4});
        EXPECT_EQ(shown, (std::vector<int>{SorAnotherPntMsgBoxC::BOX_ID, SorMaxPointsMsgBoxC::BOX_ID}));
        EXPECT_EQ(m_results.back(), answer == 1 ? SorMeasureDlgC::RESULT_SHOW_RESULTS : 2) << answer;
        if (answer == 0)
        {
            // The sixth target is refused: the dialog stays on the fifth.
            EXPECT_EQ(m_data->enteredTargets, 5);
            EXPECT_EQ(m_data->currentTarget, 5);
            EXPECT_EQ(msgbox::narrow(measureDialog()->getTargetId()), "E");
        }
        m_quill.reset();
    }
}

TEST_F(SorMeasureDlgTest, TheHzDeviationFollowsTheTelescopeInBothFaces)
{
    startOrientation({targetAt("A", 0.5), targetAt("B", 2.0)});
    aim(0.5, false);
    measureAndRecord({KEY_SOFT1});
    for (bool faceTwo : {false, true})
    {
        aim(2.0, faceTwo);
        deliver(new MeasurementEvtC());
        EXPECT_NEAR(measureDialog()->getHzDeviation(), 0.0, 1e-12) << faceTwo;
        aim(2.1, faceTwo);
        deliver(new MeasurementEvtC());
        EXPECT_NEAR(measureDialog()->getHzDeviation(), -0.1, 1e-12) << faceTwo;
    }
}

// The base: a Hz the instrument refuses beeps and changes nothing else; a
// reflector height goes to the instrument.
TEST_F(SorMeasureDlgTest, CommittingHzAndReflectorHeight)
{
    startOrientation({targetAt("A", 0.5)});
    SorMeasureDlgC* d = measureDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(devSetStatus(121, 1), 0);
    ASSERT_EQ(devSetSysValue(426, 0.25, false), 0);
    pools().refuseHz = true;
    const int beeps = calls("beepAlarm");
    const auto commit = [&](AdgetC& field) {
        CommandC* command = new UserCmdC(CMD_KIND_USER, SorMeasureDlgC::DIALOG_ID);
        command->setTarget(&field);
        d->filterCommand(command);
        delete command;
    };
    d->setEnteredHz(1.25);
    commit(d->getHzField());
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(status(121), 1);
    EXPECT_DOUBLE_EQ(value(426), 0.25);
    pools().refuseHz = false;
    d->setEnteredHz(1.25);
    commit(d->getHzField());
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(status(121), 0);
    EXPECT_DOUBLE_EQ(value(426), 1.25);
    EXPECT_DOUBLE_EQ(pools().lastHz, 1.25);
    d->setEnteredReflectorHeight(2.1);
    commit(d->getReflectorHeightField());
    EXPECT_DOUBLE_EQ(value(87), 2.1);
}

// The record takes the V and slope distance kept with the distance
// measurement only while one is in force and status 324 is 0.
TEST_F(SorMeasureDlgTest, FillingAMeasurementRecord)
{
    StatusPoolIC* real = StatusPoolIC::instance();
    Unreadable324D statuses(real);
    StatusPoolIC::install(&statuses);
    pools().last = {{22, 1.45}, {31, 30.0}, {32, 29.9}, {33, 1.1}};
    startOrientation({targetAt("A", 0.5)});
    SorMeasureDlgC* d = measureDialog();
    struct RowT
    {
        short status324;
        bool unreadable;
        bool restart;
        double v, slope;
        bool distance;
    };
    const RowT rows[] = {{0, false, false, 1.45, 30.0, true},
                         {1, false, false, 1.5, 25.0, true},
                         {0, true, false, 1.5, 25.0, true},
                         {0, false, true, 1.5, 25.0, false}};
    for (const RowT& r : rows)
    {
        ASSERT_EQ(devSetStatus(324, r.status324), 0);
        statuses.unreadable = r.unreadable;
        ASSERT_TRUE(d->measureDistance(nullptr));
        if (r.restart)
            d->restartMeasurement();
        FSMeasurementC record;
        EXPECT_TRUE(d->fillMeasurement(&record));
        EXPECT_DOUBLE_EQ(record.getV(), r.v) << r.status324 << r.unreadable << r.restart;
        EXPECT_DOUBLE_EQ(record.getSlopeDistance(), r.slope) << r.status324 << r.unreadable << r.restart;
        EXPECT_EQ(record.hasDistance(), r.distance);
        EXPECT_DOUBLE_EQ(record.getHz(), 0.5);
        EXPECT_DOUBLE_EQ(record.getTargetHeight(), 1.3);
    }
    statuses.unreadable = false;
    m_quill.reset();
    StatusPoolIC::install(real);
}

// Measurement records going to the serial port: nothing in the job, the
// data still takes the face.
TEST_F(SorMeasureDlgTest, RecordsToTheSerialPortLeaveTheJobAlone)
{
    ASSERT_EQ(devSetStatus(76, 1), 0);
    startOrientation({targetAt("A", 0.5), targetAt("A", 0.5)});
    const long before = measurementsInJob();
    aim(0.5, false);
    press(KEY_TRIGGER_1, {KEY_ESC, KEY_ESC, KEY_SOFT1});
    EXPECT_EQ(measurementsInJob(), before);
    // The id goes out with the measurement record as the individual point id.
    EXPECT_EQ(text(910), "A");
    EXPECT_EQ(m_data->targets[0].observations[0].valid, 1);
    EXPECT_EQ(m_data->completedTargets, 1);
    ASSERT_EQ(devSetStatus(76, 0), 0);
}

// Golden frames of 2130 in face I and face II and of its boxes.
class SorMeasureFramesTest : public SorMeasureDlgTest
{
protected:
    void frame(const std::string& name) { expectGoldenFrame("w53_orientation_" + name); }
    void boxFrame(const std::string& name, MsgBoxAdgC& box) { expectGoldenBoxFrame("w53_orientation_" + name, box); }
};

TEST_F(SorMeasureFramesTest, MeasuringDialogInBothFacesAndItsBoxes)
{
    // The second target after the first: the deviation from its azimuth
    // follows the telescope in face I and face II; DIST shows the distances
    // and the orientation so far.
    startOrientation({targetAt("A", 0.5), targetAt("B", 2.0)});
    aim(0.5, false);
    measureAndRecord({KEY_SOFT1});
    aim(2.01, false);
    deliver(new MeasurementEvtC());
    frame("2130_face1");
    aim(2.0, true);
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(measureDialog()->getHzDeviation(), 0.0, 1e-12);
    frame("2130_face2");
    ASSERT_TRUE(pressSoftkey(SorMeasureDlgC::KEY_DIST));
    frame("2130_dist");
    auto* tree = dynamic_cast<DialogWdgC*>(measureDialog()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    frame("2130_page2");
    tree->nextPage();
    frame("2130_page3");
    tree->nextPage();
    {
        SorInvalidTargetPtMsgBoxC box;
        boxFrame("2160", box);
    }
    {
        SorExitMsgBoxC box;
        boxFrame("2170", box);
    }
    {
        SorNoDataMeasMsgBoxC box;
        boxFrame("2180", box);
    }
    {
        SorMaxPointsMsgBoxC box;
        boxFrame("2260", box);
    }
    {
        SorAnotherPntMsgBoxC box;
        boxFrame("2270", box);
    }
}
}  // namespace
