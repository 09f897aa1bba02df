// The road 2D program over the survey's fixture (real boxes, real job
// files, a main object), started from its provider slot: the set-up and
// the element selection, the start and end point measured or found in the
// job with the element test, the curve, spiral and chainage entries with
// their records, and the keys each dialog refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Road2DFixture.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/CurveEnterDlgC.h"
#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/storage/FSR2dChainEnterC.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"

namespace
{
using namespace road2dtest;

FixStringT idText(const char* text)
{
    FixStringT out;
    out.assignNarrow(text);
    return out;
}

class Road2DProgram : public Road2DFixture
{
protected:
    // From the selection: the kind, then both points measured at the
    // targets given; the boxes the end point's element test showed.
    std::vector<int> measureElement(std::int16_t kindSoftkey, const double (&a)[3], const double (&b)[3])
    {
        press(kindSoftkey);
        EXPECT_EQ(topId(), 16020);
        target(a[0], a[1], a[2]);
        key(KEY_TRIGGER_1);
        EXPECT_EQ(topId(), 16080);
        target(b[0], b[1], b[2]);
        return key(KEY_TRIGGER_1);
    }
    // Both point ids and the element, as a curve or spiral entry sees them.
    void toEntry(std::int16_t kindSoftkey, std::int16_t entryDialog, const double (&a)[3], const double (&b)[3])
    {
        toSelection();
        EXPECT_EQ(measureElement(kindSoftkey, a, b), (std::vector<int>{BOX_ACCEPTED, entryDialog}));
        ASSERT_EQ(topId(), entryDialog);
    }
};

TEST_F(Road2DProgram, FromItsSlotTheSetupLeadsToTheSelectionWhereOnlyEscapeLeaves)
{
    startRoad();
    EXPECT_EQ(topId(), RoadApplC::SETUP_DIALOG);
    FixStringT title;
    title.loadText(RoadApplC::TITLE_TEXT);
    EXPECT_EQ(msgbox::narrow(title), "Road 2D");
    boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), 16000);
    for (std::int32_t refused : {KEY_SYSTEM, KEY_USER1, KEY_USER2})
    {
        const int before = alarms();
        key(refused);
        EXPECT_EQ(alarms(), before + 1) << refused;
        EXPECT_EQ(topId(), 16000) << refused;
    }
    key(KEY_ESC);
    EXPECT_EQ(topId(), RoadApplC::SETUP_DIALOG);
}

TEST_F(Road2DProgram, AMeasuredStartIsRecordedUnderItsIdAndTheEndIdSkipsTheJobsIds)
{
    setText(11, "5");
    recordIds({"6"});
    setText(11, "5");
    toSelection();
    press(16005);
    ASSERT_EQ(topId(), 16020);
    EXPECT_EQ(msgbox::narrow(data().pointIds[0]), "5");
    target(1000.0, 2000.0, 100.0);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16080);
    std::vector<std::string> ids = measuredIds(job().c_str());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), "5");
    EXPECT_EQ(msgbox::narrow(data().pointIds[1]), "7");
    EXPECT_EQ(data().startCoordSource, Road2DDataT::SOURCE_MEASURED);
    EXPECT_EQ(data().startPoint.east, 1000.0);
    EXPECT_EQ(data().startPoint.north, 2000.0);
    EXPECT_EQ(data().startPoint.height, 100.0);
    const std::vector<FSMeasurementC> measured = measurements(job().c_str());
    EXPECT_EQ(measured.back().getAppId(), 96);
    EXPECT_EQ(measured.back().getAppSubId(), 1);

    // ESC: the start point again, with the radius and start chainage 0.
    data().radius = 55.0;
    data().startChainage = 12.0;
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16020);
    EXPECT_EQ(data().radius, 0.0);
    EXPECT_EQ(data().startChainage, 0.0);
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16000);
}

TEST_F(Road2DProgram, InTrackingEveryMeasurementEventBringsTheDistanceAndTarget)
{
    toSelection();
    press(16005);
    target(10.0, 20.0, 3.0);
    key(KEY_TRIGGER_2);
    auto* dialog = dynamic_cast<RoadBaseMeaDlgC*>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTargetEast(), 10.0);
    // Modes 5 and 9 follow each event; another mode only the angles.
    struct CaseT
    {
        short mode;
        double east;
    };
    double east = 10.0;
    for (const CaseT c : {CaseT{0, 10.0}, CaseT{5, 12.0}, CaseT{9, 13.0}})
    {
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        east += 1.0;
        target(east, 20.0, 3.0);
        deliver(new MeasurementEvtC());
        EXPECT_EQ(dialog->getTargetEast(), c.east) << c.mode;
    }
}

TEST_F(Road2DProgram, TheElementTestRefusesAStraightOfOneCentimetre)
{
    struct CaseT
    {
        double apart;
        std::vector<int> boxes;
        int next;
    };
    for (const CaseT& c : {CaseT{0.01, {BOX_NOT_VALID, 16020}, 16020}, CaseT{0.0101, {BOX_ACCEPTED, 16170}, 16170}})
    {
        toSelection();
        const std::vector<int> shown = measureElement(16005, {500.0, 500.0, 10.0}, {500.0, 500.0 + c.apart, 10.0});
        EXPECT_EQ(shown, c.boxes) << c.apart;
        EXPECT_EQ(topId(), c.next) << c.apart;
    }
}

TEST_F(Road2DProgram, RecordingNeedsADistanceAndAUsableId)
{
    toSelection();
    press(16005);
    const std::size_t before = rows(job().c_str()).size();
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(key(KEY_TRIGGER), std::vector<int>{BOX_NO_DISTANCE});
    EXPECT_EQ(rows(job().c_str()).size(), before);
    EXPECT_EQ(topId(), 16020);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    data().pointIds[0].assignNarrow("A*");
    EXPECT_EQ(key(KEY_TRIGGER), std::vector<int>{BOX_POINT_ID});
    EXPECT_EQ(key(KEY_TRIGGER_1), std::vector<int>{BOX_POINT_ID});
    EXPECT_EQ(rows(job().c_str()).size(), before);
    EXPECT_EQ(topId(), 16020);
    // Record alone, with a usable id: the start point is taken.
    data().pointIds[0].assignNarrow("S1");
    target(10.0, 20.0, 3.0);
    EXPECT_EQ(key(KEY_TRIGGER), std::vector<int>{16080});
    EXPECT_EQ(topId(), 16080);
    EXPECT_EQ(measuredIds(job().c_str()), std::vector<std::string>{"S1"});
    EXPECT_EQ(data().startPoint.north, 20.0);
}

TEST_F(Road2DProgram, AFoundPointTakesItsIdCoordinatesAndSource)
{
    toSelection();
    press(16006);
    ASSERT_EQ(topId(), 16020);
    ASSERT_TRUE(recordFixedPoint("F1", job().c_str(), 100.0, 200.0, INVALID_DOUBLE, "").isValid());
    ASSERT_TRUE(recordFixedPoint("F2", job().c_str(), INVALID_DOUBLE, 300.0, 5.0, "").isValid());
    recordIds({"M1"});
    // No height: taken all the same.
    ASSERT_TRUE(m_appl->getLookup().searchById(idText("F1"), RoadApplC::SEARCH_FILTER));
    data().setPointBeingTaken(ROAD2D_POINT_START);
    ASSERT_TRUE(m_appl->stop());
    EXPECT_TRUE(boxesOf([&] { m_appl->takeFoundPoint(); }).empty());
    EXPECT_EQ(msgbox::narrow(data().pointIds[0]), "F1");
    EXPECT_EQ(data().startPoint.east, 100.0);
    EXPECT_EQ(data().startPoint.height, INVALID_DOUBLE);
    EXPECT_EQ(data().startCoordSource, Road2DDataT::SOURCE_FIXED);
    ASSERT_NE(m_appl->getParkedDialog(), nullptr);
    EXPECT_EQ(m_appl->getParkedDialog()->getId(), 16080);
    EXPECT_EQ(msgbox::narrow(data().pointIds[1]), "F2");
    // Without an easting: its box, nothing changes.
    ASSERT_TRUE(m_appl->getLookup().searchById(idText("F2"), RoadApplC::SEARCH_FILTER));
    data().setPointBeingTaken(ROAD2D_POINT_END);
    const Road2DPointT endBefore = data().endPoint;
    EXPECT_EQ(boxesOf([&] { m_appl->takeFoundPoint(); }), std::vector<int>{BOX_POINT_DATA});
    EXPECT_EQ(data().endPoint.north, endBefore.north);
    EXPECT_EQ(msgbox::narrow(data().pointIds[1]), "F2");
    EXPECT_EQ(m_appl->getParkedDialog()->getId(), 16080);
    // A measurement: source 2, the element test follows (a curve: its
    // entry once the points lie apart).
    ASSERT_TRUE(m_appl->getLookup().searchById(idText("M1"), RoadApplC::SEARCH_FILTER));
    EXPECT_EQ(boxesOf([&] { m_appl->takeFoundPoint(); }), std::vector<int>{BOX_ACCEPTED});
    EXPECT_EQ(data().endCoordSource, Road2DDataT::SOURCE_MEASURED);
    EXPECT_EQ(m_appl->getParkedDialog()->getId(), 16300);
    EXPECT_TRUE(m_appl->start());
    EXPECT_EQ(topId(), 16300);
    EXPECT_EQ(Road2DDataT::coordSourceOfItemType(2), Road2DDataT::SOURCE_STATION);
    EXPECT_EQ(Road2DDataT::coordSourceOfItemType(56), Road2DDataT::SOURCE_FIXED);
    EXPECT_EQ(Road2DDataT::coordSourceOfItemType(6), Road2DDataT::SOURCE_OTHER);
}

TEST_F(Road2DProgram, ACurveEntryIsStoredAtEveryAcceptAndRefusedWhenNoCircleJoinsThePoints)
{
    // Chord 100 in plan; heights 30 apart make it 104.4 in space.
    toEntry(16006, 16300, {0.0, 0.0, 10.0}, {100.0, 0.0, 40.0});
    EXPECT_EQ(data().radius, 0.0);
    struct CaseT
    {
        double radius;
        std::vector<int> boxes;
    };
    for (const CaseT& c : {CaseT{49.0, {BOX_NOT_VALID}}, CaseT{51.0, {BOX_NOT_VALID}}})
    {
        data().radius = c.radius;
        EXPECT_EQ(press(CurveEnterDlgC::ACCEPT_SOFTKEY), c.boxes) << c.radius;
        EXPECT_EQ(topId(), 16300);
    }
    EXPECT_EQ(rowsOf(87).size(), 2u);
    // Right-hand, radius 60: accepted; the record holds radius and word.
    ASSERT_TRUE(top()->focusById(CurveEnterDlgC::DIRECTION));
    key(KEY_RIGHT);
    EXPECT_EQ(data().curveDirection, 1);
    data().radius = 60.0;
    EXPECT_EQ(press(CurveEnterDlgC::ACCEPT_SOFTKEY), (std::vector<int>{BOX_ACCEPTED, 16170}));
    EXPECT_EQ(topId(), 16170);
    const std::vector<FSR2dCurveEnterC> curves = records<FSR2dCurveEnterC>(87);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].getValue(), 49.0);
    EXPECT_STREQ(curves[0].getText(), "Left");
    EXPECT_EQ(curves[2].getValue(), 60.0);
    EXPECT_STREQ(curves[2].getText(), "Right");
    EXPECT_EQ(curves[2].getAppId(), 96);
    EXPECT_EQ(curves[2].getAppSubId(), 1);
    // ESC goes back to the curve entry.
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16300);
}

TEST_F(Road2DProgram, TheSpiralEntryComputesTheThirdValueAndTestsTheSpiral)
{
    toEntry(16007, 16380, {0.0, 0.0, INVALID_DOUBLE}, {0.0, 49.0, INVALID_DOUBLE});
    auto* spiral = dynamic_cast<SpiralEnterDlgC*>(top());
    ASSERT_NE(spiral, nullptr);
    EXPECT_TRUE(spiral->isParameterMode());
    // A without a radius gives no length; radius 200 and A 100 give 50.
    data().radius = INVALID_DOUBLE;
    data().spiralParameter = 100.0;
    edited(SpiralEnterDlgC::PARAMETER);
    EXPECT_EQ(data().elementLength, INVALID_DOUBLE);
    data().radius = 200.0;
    edited(SpiralEnterDlgC::RADIUS);
    EXPECT_DOUBLE_EQ(data().elementLength, 50.0);
    // A negative value: its box, the value gone.
    data().spiralParameter = -3.0;
    EXPECT_EQ(edited(SpiralEnterDlgC::PARAMETER), std::vector<int>{BOX_CHECK_INPUT});
    EXPECT_EQ(data().spiralParameter, INVALID_DOUBLE);
    EXPECT_EQ(data().radius, 200.0);
    // The other mode clears all three; radius 200 and length 50: A 100.
    ASSERT_TRUE(top()->focusById(SpiralEnterDlgC::MODE));
    key(KEY_RIGHT);
    EXPECT_FALSE(spiral->isParameterMode());
    EXPECT_EQ(data().radius, INVALID_DOUBLE);
    EXPECT_EQ(data().elementLength, INVALID_DOUBLE);
    EXPECT_EQ(data().spiralParameter, INVALID_DOUBLE);
    data().radius = 200.0;
    data().elementLength = 50.0;
    edited(SpiralEnterDlgC::LENGTH);
    EXPECT_DOUBLE_EQ(data().spiralParameter, 100.0);
    // Shorter than its chord (49 < 49.5): its box, the length cleared.
    data().elementLength = 48.0;
    edited(SpiralEnterDlgC::LENGTH);
    EXPECT_EQ(press(SpiralEnterDlgC::ACCEPT_SOFTKEY), std::vector<int>{BOX_NOT_VALID});
    EXPECT_EQ(data().elementLength, INVALID_DOUBLE);
    EXPECT_EQ(data().radius, 200.0);
    EXPECT_EQ(topId(), 16380);
    EXPECT_TRUE(rowsOf(88).empty());
}

TEST_F(Road2DProgram, InParameterModeAShortSpiralLosesItsRadius)
{
    toEntry(16007, 16380, {0.0, 0.0, INVALID_DOUBLE}, {0.0, 49.0, INVALID_DOUBLE});
    data().radius = 400.0;
    data().spiralParameter = 100.0;
    edited(SpiralEnterDlgC::PARAMETER);
    EXPECT_DOUBLE_EQ(data().elementLength, 25.0);
    EXPECT_EQ(press(SpiralEnterDlgC::ACCEPT_SOFTKEY), std::vector<int>{BOX_NOT_VALID});
    EXPECT_EQ(data().radius, INVALID_DOUBLE);
    EXPECT_EQ(topId(), 16380);
}

TEST_F(Road2DProgram, TheChainageEntryStoresItsRecordAndLeadsToTheLocatedPointsOrTheStakeout)
{
    toSelection();
    setText(11, "20");
    EXPECT_EQ(measureElement(16005, {0.0, 0.0, 1.0}, {30.0, 40.0, 2.0}), (std::vector<int>{BOX_ACCEPTED, 16170}));
    ASSERT_EQ(topId(), 16170);
    EXPECT_DOUBLE_EQ(data().elementLength, 50.0);
    data().startChainage = 1500.0;
    // The located points of the straight and the stake-out entries; ESC in
    // either comes back here.
    struct CaseT
    {
        std::int16_t softkey;
        std::int16_t next;
    };
    for (const CaseT c : {CaseT{ChainageEnterDlgC::LOCATE_SOFTKEY, 16230}, CaseT{ChainageEnterDlgC::STAKE_SOFTKEY, 16250}})
    {
        const int before = alarms();
        press(c.softkey);
        EXPECT_EQ(alarms(), before);
        EXPECT_EQ(topId(), c.next);
        key(KEY_ESC);
        ASSERT_EQ(topId(), 16170);
    }
    const std::vector<FSR2dChainEnterC> chains = records<FSR2dChainEnterC>(83);
    // Stored at each of the two presses.
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].getChainage(), 1500.0);
    EXPECT_STREQ(chains[0].getText1(), "20");
    EXPECT_STREQ(chains[0].getText2(), "21");
    EXPECT_EQ(chains[0].getAppId(), 96);
    EXPECT_EQ(chains[0].getAppSubId(), 1);
    // ESC of a straight: its end point again; a new element: the start.
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16080);
    key(KEY_TRIGGER_1);
    ASSERT_EQ(topId(), 16170);
    press(ChainageEnterDlgC::NEW_ELEMENT_SOFTKEY);
    EXPECT_EQ(topId(), 16020);
    EXPECT_EQ(data().askOutOfRange, 1);
}

TEST_F(Road2DProgram, TheEntryRecordsHoldTheirFieldsAndNothingGoesWhileRecordsAreSent)
{
    startRoad();
    Road2DDataT& d = data();
    d.pointIds[2].assignNarrow("L7");
    d.locatedChainage = 12.5;
    d.locatedOffset = -1.25;
    d.locatedDistance = 2.5;
    d.locatedHeight = 99.5;
    d.stakeStartChainage = 10.0;
    d.leftOffset = 3.0;
    d.rightOffset = 4.0;
    d.chainageInterval = 5.0;
    d.stakeHeight = 6.0;
    d.radius = 150.0;
    d.spiralParameter = 75.0;
    d.elementLength = 37.5;
    d.curveDirection = 0;
    ASSERT_TRUE(d.storeLocatedPoint());
    ASSERT_TRUE(d.storeStakeEntry());
    ASSERT_TRUE(d.storeSpiralEntry());
    const std::vector<FSR2dMerEnterC> located = records<FSR2dMerEnterC>(84);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_STREQ(located[0].getPointId(), "L7");
    EXPECT_EQ(located[0].getValue1(), INVALID_DOUBLE);
    EXPECT_EQ(located[0].getChainage(), 12.5);
    EXPECT_EQ(located[0].getValue2(), -1.25);
    EXPECT_EQ(located[0].getValue3(), 2.5);
    EXPECT_EQ(located[0].getValue4(), 99.5);
    const std::vector<FSR2dStakeEnterC> stakes = records<FSR2dStakeEnterC>(85);
    ASSERT_EQ(stakes.size(), 1u);
    EXPECT_EQ(stakes[0].getChainage(), 10.0);
    EXPECT_EQ(stakes[0].getStakeValue2(), 3.0);
    EXPECT_EQ(stakes[0].getStakeValue3(), 4.0);
    EXPECT_EQ(stakes[0].getStakeValue4(), 5.0);
    EXPECT_EQ(stakes[0].getStakeValue5(), 6.0);
    const std::vector<FSR2dSpiralEnterC> spirals = records<FSR2dSpiralEnterC>(88);
    ASSERT_EQ(spirals.size(), 1u);
    EXPECT_EQ(spirals[0].getValue1(), 150.0);
    EXPECT_EQ(spirals[0].getValue2(), 75.0);
    EXPECT_EQ(spirals[0].getValue3(), 37.5);
    EXPECT_STREQ(spirals[0].getText(), "Left");
    // Records to the serial interface: nothing stored, success.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    const std::size_t before = rows(job().c_str()).size();
    EXPECT_TRUE(d.storeChainageEntry());
    EXPECT_TRUE(d.storeCurveEntry());
    EXPECT_EQ(rows(job().c_str()).size(), before);
}
// The job's measurement file held by another program: a record waits for
// it once, for the whole key; closing the box naming the job ends the key
// without a second wait. The next key waits for the file again: let go
// five pauses (a second) into it, the record is stored without a box.
TEST_F(Road2DProgram, AHeldJobFileIsWaitedForOnceAKeyAndAgainByTheNextKey)
{
    constexpr int BOX_JOB_IN_USE = 6745;
    constexpr std::uint64_t RETRIES = ISConnectionC::BUSY_RETRIES;
    toSelection();
    press(16005);
    ASSERT_EQ(topId(), 16020);
    target(1000.0, 2000.0, 100.0);
    const std::size_t measured = measuredIds(job().c_str()).size();
    LockHolderC holder(m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job(), FS_CONTENT_MEASUREMENT)),
                       "exclusive", m_root.outside());
    ASSERT_TRUE(holder.holds()) << holder.answer();
    const ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    std::atomic<std::uint64_t> letGoAt{UINT64_MAX};
    std::atomic<bool> held{true};
    {
        // The busy pauses run on the fixture's clock; the holder lets go
        // once the connection has paused up to letGoAt.
        ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS, [&] {
            if (held && connection.getBusyPauses() >= letGoAt)
            {
                held = false;
                holder.release();
            }
            return false;
        });
        const std::uint64_t first = connection.getBusyPauses();
        std::uint64_t pausesAtBox = 0;
        m_factory.onShow = [&](int id) {
            if (id == BOX_JOB_IN_USE)
                pausesAtBox = connection.getBusyPauses();
        };
        const std::vector<int> refused = key(KEY_TRIGGER_1);
        m_factory.onShow = nullptr;
        EXPECT_EQ(std::count(refused.begin(), refused.end(), BOX_JOB_IN_USE), 1) << ::testing::PrintToString(refused);
        EXPECT_EQ(pausesAtBox - first, RETRIES) << "waited for the file once before the box";
        EXPECT_EQ(connection.getBusyPauses(), pausesAtBox) << "no second wait after the box";

        const std::uint64_t start = connection.getBusyPauses();
        letGoAt = start + 5;
        const std::vector<int> stored = key(KEY_TRIGGER_1);
        EXPECT_EQ(std::count(stored.begin(), stored.end(), BOX_JOB_IN_USE), 0) << ::testing::PrintToString(stored);
        EXPECT_FALSE(held) << "stored only once let go";
        EXPECT_GE(connection.getBusyPauses() - start, 5u);
        EXPECT_LT(connection.getBusyPauses() - start, RETRIES);
    }
    // Read once let go: the refused key stored nothing, the next one its record.
    EXPECT_EQ(measuredIds(job().c_str()).size(), measured + 1);
}

// A start point whose record the job refuses (another program holds the
// measurement file) is not taken: the box, the start dialog stays with its
// measured values, the program's ids and start point are as they were and
// the job's rows, read by sqlite3 itself, are unchanged. Let go, the same
// key records the start point once and moves on to the end point.
TEST_F(Road2DProgram, AStartPointTheJobRefusesIsNotTakenAndTheSameKeyRecordsItOnceLetGo)
{
    constexpr int BOX_JOB_IN_USE = 6745;
    toSelection();
    press(16005);
    ASSERT_EQ(topId(), 16020);
    data().pointIds[Road2DDataT::ID_START].assignNarrow("S1");
    const std::string file = measurementFile();
    const std::string rowsBefore = outsideRows(file);
    const std::string endBefore = msgbox::narrow(data().pointIds[Road2DDataT::ID_END]);
    const auto sourceBefore = data().startCoordSource;
    const Road2DPointT startBefore = data().startPoint;
    target(1000.0, 2000.0, 100.0);
    {
        LockHolderC holder(file, "exclusive", m_root.outside());
        ASSERT_TRUE(holder.holds()) << holder.answer();
        // The busy pauses run on the fixture's clock.
        ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
        const std::vector<int> refused = key(KEY_TRIGGER_1);
        EXPECT_EQ(std::count(refused.begin(), refused.end(), BOX_JOB_IN_USE), 1) << ::testing::PrintToString(refused);
        EXPECT_EQ(std::count(refused.begin(), refused.end(), 16080), 0) << ::testing::PrintToString(refused);
    }
    ASSERT_EQ(topId(), 16020);
    auto* dialog = dynamic_cast<RoadBaseMeaDlgC*>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTargetEast(), 1000.0) << "the measured values stay";
    EXPECT_LT(dialog->getHorizontalDistance(), INVALID_DOUBLE);
    EXPECT_EQ(msgbox::narrow(data().pointIds[Road2DDataT::ID_START]), "S1");
    EXPECT_EQ(msgbox::narrow(data().pointIds[Road2DDataT::ID_END]), endBefore);
    EXPECT_EQ(data().startCoordSource, sourceBefore);
    EXPECT_EQ(data().startPoint.east, startBefore.east);
    EXPECT_EQ(data().startPoint.north, startBefore.north);
    EXPECT_EQ(data().getPointBeingTaken(), ROAD2D_POINT_START);
    EXPECT_EQ(outsideRows(file), rowsBefore) << "nothing stored while held";

    // Let go: the same key takes the start point, once.
    EXPECT_EQ(key(KEY_TRIGGER_1), std::vector<int>{16080});
    EXPECT_EQ(topId(), 16080);
    const std::vector<std::string> measuredAdded = addedRowsOf(rowsBefore, outsideRows(file), 10);
    ASSERT_EQ(measuredAdded.size(), 1u);
    EXPECT_NE(measuredAdded[0].find(" i:96 i:1 t:S1 "), std::string::npos) << measuredAdded[0];
    EXPECT_EQ(data().startCoordSource, Road2DDataT::SOURCE_MEASURED);
    EXPECT_EQ(data().startPoint.east, 1000.0);
    EXPECT_EQ(data().startPoint.north, 2000.0);
    EXPECT_EQ(msgbox::narrow(data().pointIds[Road2DDataT::ID_END]), "S2");
}

} // namespace
