// The reference line's point, definition and measuring dialogs on the real
// program, main object, pools, boxes and job files: a base point measured
// and recorded or refused, the definition's base length and height rule,
// points measured against the line and the arc, a job point held, the
// result record and its failure, the coordinate view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "../survey/SurveyFixture.h"
#include "RefProgramFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/displays/RefArcGraphAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiRefDefDlgC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "app/programs/reference/RliCoordViewDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;

constexpr int RLD_NO_DISTANCE_BOX = 6080;
constexpr int RLD_COMPENSATOR_BOX = 6030;
constexpr int RLD_COORD_BOX = 5730;
constexpr int RLD_MEMORY_FULL_BOX = 6700;
constexpr int RLD_STORED_BOX = 5740;

FixStringT rldId(const char* text)
{
    FixStringT id;
    id.assignNarrow(text);
    return id;
}

struct RldXyzT
{
    double e, n, h;
};

class RefLineDialogsTest : public reflinetest::RefLineFixture
{
protected:
    void SetUp() override
    {
        RefLineFixture::SetUp();
        setText(11, "B1");
    }
    void aimAt(const RldXyzT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        m_observation->values[33] = p.h;
    }
    // The boxes shown, without the program's own dialogs.
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (id < 5500 || (id > 5660 && id != RliCoordViewDlgC::DIALOG_ID && id < 11600) || id > 13200)
                if (id != RefLineApplC::SETUP_DIALOG)
                    out.push_back(id);
        return out;
    }
    void toDefinition(const RldXyzT& b1, const RldXyzT& b2) { RefLineFixture::toDefinition(b1, b2); }
    RLiRefDefDlgC& definition() { return *dynamic_cast<RLiRefDefDlgC*>(top()); }
    void open(DialogAdgC* dialog)
    {
        auto* command = new DlgCmdC();
        command->setOperation(dialog, DLG_OP_OPEN);
        command->setExecutor(m_appl);
        command->execute();
        delete command;
    }
    void measurementEvent()
    {
        MeasurementEvtC event;
        CommandC* command = nullptr;
        m_quill->getTopApplication()->handleEvent(&event, command);
        delete command;
    }
    std::vector<FSRefLineResultC> results()
    {
        std::vector<FSRefLineResultC> out;
        const std::string job = text(913);
        for (const RecordingRowT& row : rows(job.c_str()))
            if (row.type == 35)
            {
                FSRefLineResultC record;
                EXPECT_TRUE(record.load(refOf(row, job.c_str())));
                out.push_back(record);
            }
        return out;
    }
    // The measuring dialogs' second page, the plan view (and back).
    void showPlanPage()
    {
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
    }
    int beeps()
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find("beepLong") != std::string::npos || call.find("BeepLong") != std::string::npos ? 1 : 0;
        return n;
    }
};

// Base point 1: recording before a distance shows 6080, a tilt out of range
// the compensator box, each recording nothing; key 26 aimed at the point
// records it under its id and the program takes it, on to base point 2,
// which shows base point 1's id.
TEST_F(RefLineDialogsTest, ABasePointIsRecordedOnlyWithADistanceAndTheInstrumentLevel)
{
    toBasePoint1();
    // The id the dialog proposes: the next free one of the job the set-up
    // chose.
    const std::string proposed = text(11);
    ASSERT_FALSE(proposed.empty());
    const std::string job = text(913);
    std::vector<std::string> ids = measuredIds(job.c_str());
    aimAt({10.0, 20.0, 5.0});
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(5537)); }), std::vector<int>({RLD_NO_DISTANCE_BOX}));
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    EXPECT_EQ(topId(), RLiBasPt1DlgC::DIALOG_ID);
    ASSERT_EQ(devSetStatus(174, 2), 0);
    const std::vector<int> tilted = boxes([&] { deliverKey(KEY_TRIGGER_1); });
    ASSERT_FALSE(tilted.empty());
    EXPECT_EQ(tilted.back(), RLD_COMPENSATOR_BOX);
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    EXPECT_EQ(data().getStep(), 3);
    ASSERT_EQ(devSetStatus(174, 0), 0);
    EXPECT_TRUE(boxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    ids.push_back(proposed);
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    ASSERT_EQ(topId(), RLiBasPt2DlgC::DIALOG_ID);
    EXPECT_EQ(data().getStep(), 4);
    EXPECT_EQ(std::string(data().points[0].id), proposed);
    EXPECT_EQ(data().points[0].easting, 10.0);
    EXPECT_EQ(data().points[0].northing, 20.0);
    EXPECT_EQ(data().points[0].height, 5.0);
    EXPECT_TRUE(shownAs<RLiBasPt2DlgC>().firstPointId().equals(rldId(proposed.c_str())));
}

// In tracking (EDM mode 5 or 9) every measurement event reads the measured
// target again; in another mode only a distance does.
TEST_F(RefLineDialogsTest, TrackingRefreshesTheMeasuredValuesOnEveryEvent)
{
    for (short mode : {5, 9, 0})
    {
        SCOPED_TRACE(mode);
        toBasePoint1();
        aimAt({1.0, 2.0, 3.0});
        boxes([&] { deliverKey(KEY_TRIGGER_2); });
        auto& dialog = shownAs<RLiBasPt1DlgC>();
        ASSERT_TRUE(dialog.isDistanceMeasured());
        EXPECT_EQ(dialog.recordedEasting(), 1.0);
        ASSERT_EQ(devSetStatus(161, mode), 0);
        aimAt({4.0, 5.0, 6.0});
        measurementEvent();
        EXPECT_EQ(dialog.recordedEasting(), mode == 0 ? 1.0 : 4.0);
        EXPECT_EQ(dialog.recordedNorthing(), mode == 0 ? 2.0 : 5.0);
        ASSERT_EQ(devSetStatus(161, 0), 0);
        m_quill.reset();
    }
}

// The coordinate view reads the point only when the record holds the
// expected id.
TEST_F(RefLineDialogsTest, TheCoordinateViewShowsOnlyTheExpectedPoint)
{
    toBasePoint1();
    const FSRecordRefT ref = recordFixedPoint("F1", text(913).c_str(), 12.5, 30.25, 7.0, "");
    ASSERT_TRUE(ref.isValid());
    // The arc's centre: the point dialog over its own layout.
    open(new RefArcCntPtDlgC());
    ASSERT_EQ(topId(), RefArcCntPtDlgC::DIALOG_ID);
    expectGoldenFrame("refline_11620");
    auto* close = new DlgCmdC();
    close->setOperation(top(), DLG_OP_CLOSE);
    close->setExecutor(m_appl);
    close->execute();
    delete close;
    open(new RliCoordViewDlgC(rldId("F1"), ref, true));
    auto& same = shownAs<RliCoordViewDlgC>();
    EXPECT_EQ(same.getEast(), 12.5);
    EXPECT_EQ(same.getNorth(), 30.25);
    EXPECT_EQ(same.getHeight(), 7.0);
    EXPECT_FALSE(same.getSourceText().isEmpty());
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), RLiBasPt1DlgC::DIALOG_ID);
    open(new RliCoordViewDlgC(rldId("X9"), ref, true));
    auto& other = shownAs<RliCoordViewDlgC>();
    EXPECT_TRUE(other.getShownId().equals(rldId("X9")));
    EXPECT_EQ(other.getEast(), INVALID_DOUBLE);
    EXPECT_EQ(other.getNorth(), INVALID_DOUBLE);
    EXPECT_EQ(other.getHeight(), INVALID_DOUBLE);
    EXPECT_TRUE(other.getSourceText().isEmpty());
    deliverKey(KEY_ENTER);
    EXPECT_EQ(topId(), RLiBasPt1DlgC::DIALOG_ID);
    // A record with a time: its coordinates show, its date and time do not.
    FSStationC station;
    station.setJobName(text(913).c_str());
    station.setPointId("S1");
    station.setEasting(4.5);
    station.setNorthing(6.5);
    station.setHeight(2.0);
    station.setTimeStamp(TimeStampT::fromDate(2026, 12, 17, 8, 30, 0));
    ASSERT_TRUE(station.store());
    open(new RliCoordViewDlgC(rldId("S1"), station.getRecordRef(), true));
    auto& timed = shownAs<RliCoordViewDlgC>();
    EXPECT_EQ(timed.getEast(), 4.5);
    EXPECT_FALSE(timed.getTimeStamp().isValid());
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RLiBasPt1DlgC::DIALOG_ID);
}

// The base line (0, 0) to (3, 4) is 5 long, in the dialog and the data
// object; the reset zeroes shifts and rotation there and stays.
TEST_F(RefLineDialogsTest, TheDefinitionShowsTheBaseLengthAndResetsTheShifts)
{
    toDefinition({0.0, 0.0, 10.0}, {3.0, 4.0, 11.0});
    EXPECT_NEAR(definition().getLineLength(), 5.0, 1e-12);
    EXPECT_NEAR(data().getLineLength(), 5.0, 1e-12);
    EXPECT_TRUE(definition().firstId().equals(rldId("B1")));
    EXPECT_TRUE(definition().secondId().equals(rldId("B2")));
    data().rotation = 0.1;
    data().alongShift = 1.0;
    data().offsetShift = 2.0;
    data().heightShift = 3.0;
    definition().setShifts(0.1, 1.0, 2.0, 3.0);
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiRefDefDlgC::RESET_SOFTKEY)); }).empty());
    ASSERT_EQ(topId(), RLiRefDefDlgC::DIALOG_ID);
    EXPECT_EQ(data().getStep(), 5);
    for (double v : {data().rotation, data().alongShift, data().offsetShift, data().heightShift,
                     definition().getRotation(), definition().getAlongShift(), definition().getOffsetShift(),
                     definition().getHeightShift()})
        EXPECT_EQ(v, 0.0);
}

// The height rule: a choice whose heights exist is kept, the others fall
// back; both heights missing is mode 3 with the shift field off. A second
// activation keeps what the first gave.
TEST_F(RefLineDialogsTest, TheHeightModeKeepsAChoiceWhoseHeightsExist)
{
    struct CaseT
    {
        double h1, h2;
        std::uint16_t item;
        std::int32_t mode;
    };
    const double none = INVALID_DOUBLE;
    const CaseT cases[] = {
        {none, 11.0, 0, 1}, {none, 11.0, 1, 1}, {none, 11.0, 2, 3}, {none, 11.0, 3, 3},
        {10.0, none, 1, 3}, {10.0, none, 0, 0}, {10.0, none, 2, 0}, {10.0, none, 3, 3},
        {10.0, 11.0, 0, 0}, {10.0, 11.0, 1, 1}, {10.0, 11.0, 2, 2}, {10.0, 11.0, 3, 3},
        {none, none, 0, 3}, {none, none, 1, 3},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.h1 << " " << c.h2 << " item " << c.item);
        toDefinition({0.0, 0.0, c.h1}, {0.0, 10.0, c.h2});
        definition().chooseHeightItem(c.item);
        EXPECT_EQ(getHeightMode(), c.mode);
        EXPECT_EQ(definition().heightList().getSelection(), c.mode);
        EXPECT_EQ(definition().isHeightShiftOff(), c.mode == 3);
        definition().deactivate();
        definition().activate();
        EXPECT_EQ(getHeightMode(), c.mode) << "unchanged on the next activation";
        m_quill.reset();
    }
}

// Mode 3 hides the height shift; back in mode 0 it shows the one entered.
TEST_F(RefLineDialogsTest, TheHeightShiftComesBackAfterNoHeight)
{
    toDefinition({0.0, 0.0, 10.0}, {0.0, 10.0, 11.0});
    definition().setShifts(0.0, 0.0, 0.0, 0.75);
    definition().chooseHeightItem(3);
    EXPECT_EQ(definition().getHeightShift(), INVALID_DOUBLE);
    definition().chooseHeightItem(0);
    EXPECT_EQ(definition().getHeightShift(), 0.75);
    m_quill.reset();
    toDefinition({0.0, 0.0, INVALID_DOUBLE}, {0.0, 10.0, INVALID_DOUBLE});
    expectGoldenFrame("refline_5600_no_height");
    EXPECT_EQ(getHeightMode(), 3);
    EXPECT_TRUE(definition().isHeightShiftOff());
    EXPECT_EQ(definition().getHeightShift(), INVALID_DOUBLE);
    EXPECT_EQ(data().heightShift, INVALID_DOUBLE);
}

// The line due north, no shift: a point 3 m east and 5 m north of base point
// 1 is along 5, offset +3 and 2 above the line; measured and recorded, its
// measurement and the result record (reflector, along, offset, height
// difference, two without value). Leaving for the definition leaves the
// values in the data object and the point id in text 11.
TEST_F(RefLineDialogsTest, APointMeasuredAgainstTheLineIsRecordedWithItsResult)
{
    toDefinition({0.0, 0.0, 10.0}, {0.0, 10.0, 10.0});
    const std::string job = text(913);
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5622)); }).empty());
    ASSERT_EQ(topId(), RLiRefMeaDlgC::DIALOG_ID);
    auto& dialog = shownAs<RLiRefMeaDlgC>();
    expectGoldenFrame("refline_5630_before");
    aimAt({3.0, 5.0, 12.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlong(), 5.0, 1e-9);
    EXPECT_NEAR(dialog.getOffset(), 3.0, 1e-9);
    EXPECT_NEAR(dialog.getHeightDiff(), 2.0, 1e-9);
    expectGoldenFrame("refline_5630_measured");
    showPlanPage();
    expectGoldenFrame("refline_5630_plan");
    showPlanPage();
    std::vector<std::string> ids = measuredIds(job.c_str());
    char recorded[32] = {};
    dialog.pointId().toNarrow(recorded, sizeof recorded);
    EXPECT_TRUE(boxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    ids.push_back(recorded);
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    const std::vector<FSRefLineResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    const FSRefLineResultC& r = stored[0];
    EXPECT_STREQ(r.getPointId(), recorded);
    EXPECT_EQ(r.getAppId(), 115);
    EXPECT_EQ(r.getAppSubId(), 3);
    EXPECT_EQ(r.getResult1(), devGetSysValueOr(87, -1.0));
    EXPECT_NEAR(r.getResult2(), 5.0, 1e-9);
    EXPECT_NEAR(r.getResult3(), 3.0, 1e-9);
    EXPECT_NEAR(r.getResult4(), 2.0, 1e-9);
    EXPECT_EQ(r.getResult5(), INVALID_DOUBLE);
    EXPECT_EQ(r.getResult6(), INVALID_DOUBLE);
    char next[32] = {};
    dialog.pointId().toNarrow(next, sizeof next);
    EXPECT_STRNE(next, recorded);
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5655)); }).empty());
    ASSERT_EQ(topId(), RLiRefDefDlgC::DIALOG_ID);
    EXPECT_NEAR(data().pointAlong, 5.0, 1e-9);
    EXPECT_NEAR(data().pointOffset, 3.0, 1e-9);
    EXPECT_NEAR(data().pointHeightDiff, 2.0, 1e-9);
    EXPECT_EQ(text(11), next);
}

// A point measured against the line whose result the job refuses: the
// measurement goes with it, and what the measurement took comes back: the
// dialog keeps the id, the once-only 3-D offset stays set, no long beep.
// The same key with room records both, and then the id moves on and the
// offset is used up.
TEST_F(RefLineDialogsTest, ARefusedResultGivesTheMeasurementsIdAndOffsetBack)
{
    toDefinition({0.0, 0.0, 10.0}, {0.0, 10.0, 10.0});
    const std::string job = text(913);
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5622)); }).empty());
    ASSERT_EQ(topId(), RLiRefMeaDlgC::DIALOG_ID);
    auto& dialog = shownAs<RLiRefMeaDlgC>();
    aimAt({3.0, 5.0, 12.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    ASSERT_EQ(devSetStatus(168, 1), 0);
    ASSERT_EQ(devSetStatus(214, 1), 0);
    std::vector<std::string> ids = measuredIds(job.c_str());
    char recorded[32] = {};
    dialog.pointId().toNarrow(recorded, sizeof recorded);
    const int beepsBefore = beeps();

    ASSERT_NO_FATAL_FAILURE(refuseWrites(job.c_str(), FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 35"));
    EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>{RLD_MEMORY_FULL_BOX});
    allowWrites();
    EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    EXPECT_TRUE(results().empty());
    char shown[32] = {};
    dialog.pointId().toNarrow(shown, sizeof shown);
    EXPECT_STREQ(shown, recorded);
    EXPECT_EQ(status(168), 1);
    EXPECT_EQ(status(214), 1);
    EXPECT_EQ(beeps(), beepsBefore);

    EXPECT_TRUE(boxes([&] { deliverKey(KEY_TRIGGER_1); }).empty());
    ids.push_back(recorded);
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    const std::vector<FSRefLineResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].getPointId(), recorded);
    dialog.pointId().toNarrow(shown, sizeof shown);
    EXPECT_STRNE(shown, recorded);
    EXPECT_EQ(status(168), 0);
    EXPECT_EQ(status(214), 0);
    EXPECT_EQ(beeps(), beepsBefore + 1);
}

// A job point is held against angle events until a distance; its record is
// the result alone with the long beep, and a full job shows 6700 for it. A
// record that cannot be read is refused with 5730, not held. Measure and
// record after an aborted distance records with the earlier one.
TEST_F(RefLineDialogsTest, AJobPointIsHeldAndRecordedAsAResultOnly)
{
    toDefinition({0.0, 0.0, 10.0}, {0.0, 10.0, 10.0});
    const std::string job = text(913);
    boxes([&] { ASSERT_TRUE(pressSoftkey(5622)); });
    auto& dialog = shownAs<RLiRefMeaDlgC>();
    const FSRecordRefT ref = recordFixedPoint("F1", job.c_str(), 4.0, 6.0, 11.0, "");
    ASSERT_TRUE(ref.isValid());
    EXPECT_TRUE(boxes([&] { dialog.loadFoundPoint(ref); }).empty());
    ASSERT_TRUE(dialog.isHeld());
    aimAt({-7.0, 1.0, 0.0});
    measurementEvent();
    EXPECT_NEAR(dialog.getAlong(), 6.0, 1e-9);
    EXPECT_NEAR(dialog.getOffset(), 4.0, 1e-9);
    const std::vector<std::string> ids = measuredIds(job.c_str());
    const int beepsBefore = beeps();
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5652)); }).empty());
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(measuredIds(job.c_str()), ids);
    std::vector<FSRefLineResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_STREQ(stored[0].getPointId(), "F1");
    EXPECT_NEAR(stored[0].getResult2(), 6.0, 1e-9);
    EXPECT_NEAR(stored[0].getResult3(), 4.0, 1e-9);
    EXPECT_FALSE(dialog.isHeld());

    // The result cannot be stored: its box and no recorded beep, nothing
    // stored, the point still held; recorded by the next try.
    boxes([&] { dialog.loadFoundPoint(ref); });
    FSStorageC::getInstance()->setMemoryFull(true);
    const int beepsAtFailure = beeps();
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(5652)); }), std::vector<int>({RLD_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(results().size(), 1u);
    EXPECT_EQ(beeps(), beepsAtFailure);
    EXPECT_TRUE(dialog.isHeld());
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5652)); }).empty());
    EXPECT_EQ(beeps(), beepsAtFailure + 1);
    EXPECT_EQ(results().size(), 2u);
    EXPECT_FALSE(dialog.isHeld());

    EXPECT_EQ(boxes([&] { dialog.loadFoundPoint(FSRecordRefT{}); }), std::vector<int>({RLD_COORD_BOX}));
    EXPECT_FALSE(dialog.isHeld());

    // A good distance, then an aborted one: recorded with the first.
    aimAt({3.0, 5.0, 12.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    ASSERT_TRUE(dialog.isDistanceMeasured());
    m_tmc.waits.push_back(8);
    const std::size_t before = measuredIds(job.c_str()).size();
    boxes([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(measuredIds(job.c_str()).size(), before + 1);
    EXPECT_EQ(results().size(), 3u);
}

// The arc of radius 10 about (0, 0) from due north, clockwise: (8, 0) is a
// quarter along, 2 inside; (0, -12) half along, 2 outside. Each record is
// confirmed by 5740. The full circle (centre and start) and an arc, drawn.
TEST_F(RefLineDialogsTest, APointMeasuredAgainstTheArc)
{
    struct CaseT
    {
        RldXyzT at;
        double along, offset;
    };
    const CaseT cases[] = {{{8.0, 0.0, 0.0}, 5.0 * M_PI, 2.0}, {{0.0, -12.0, 0.0}, 10.0 * M_PI, -2.0}};
    for (std::int32_t method : {4, 3})
    {
        SCOPED_TRACE(method);
        toBasePoint1();
        data().setAppSubId(4);
        data().setArcMethod(method);
        data().setRadius(10.0);
        setBase(0, "C", RldXyzT{0.0, 0.0, 0.0});
        setBase(1, "S", RldXyzT{0.0, 10.0, 0.0});
        setBase(2, "E", RldXyzT{-10.0, 0.0, 0.0});
        open(new RefArcMeaDlgC());
        ASSERT_EQ(topId(), RefArcMeaDlgC::DIALOG_ID);
        auto& dialog = shownAs<RefArcMeaDlgC>();
        EXPECT_NEAR(dialog.getTotalLength(), method == 3 ? 20.0 * M_PI : 15.0 * M_PI, 1e-9);
        EXPECT_EQ(dialog.graphic().isFullCircle(), method == 3);
        EXPECT_EQ(dialog.graphic().isCentreShown(), method == 3);
        for (const CaseT& c : cases)
        {
            aimAt(c.at);
            EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({RLD_STORED_BOX}));
            EXPECT_NEAR(dialog.getAlong(), c.along, 1e-9);
            EXPECT_NEAR(dialog.getOffset(), c.offset, 1e-9);
            const std::vector<FSRefLineResultC> stored = results();
            ASSERT_FALSE(stored.empty());
            EXPECT_NEAR(stored.back().getResult2(), c.along, 1e-9);
            EXPECT_NEAR(stored.back().getResult3(), c.offset, 1e-9);
            EXPECT_EQ(stored.back().getAppSubId(), 4);
        }
        // Leaving it: its point id in text 11 for the next program.
        setText(11, "X");
        char id[32] = {};
        dialog.pointId().toNarrow(id, sizeof id);
        dialog.deactivate();
        EXPECT_EQ(text(11), id);
        dialog.activate();
        expectGoldenFrame(method == 3 ? "refline_11870_circle" : "refline_11870_arc");
        showPlanPage();
        expectGoldenFrame(method == 3 ? "refline_11870_circle_plan" : "refline_11870_arc_plan");
        m_quill.reset();
    }
}
} // namespace
