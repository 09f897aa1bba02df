// The road 2D located points and stake-out over the survey's fixture (real
// boxes, real job files): the located-point dialogs with the range
// question, the coordinate view, the stake-out entries with their checks,
// and the stake-out's chainage list, side list and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Road2DFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/RoaCoordViewDlgC.h"
#include "app/programs/roads/road2d/RoadMerEnterStraightDlgC.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"
#include "app/programs/roads/road2d/SpiralEnterDlgC.h"
#include "app/programs/roads/road2d/StOutEnterDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISConnectionC.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"

namespace
{
using namespace road2dtest;

constexpr int BOX_RANGE_FIRST = 16400;
constexpr int DIALOG_RANGE = 16360;
constexpr int DIALOG_RANGE_IN = 16410;

class Road2DLocateStake : public Road2DFixture
{
protected:
    // A straight due north from (1010, 2000) to (1010, 2200), start
    // chainage 100, measured from the station at (1000, 2000); the chainage
    // entry on top.
    void toChainageEntry(std::int16_t kindSoftkey = 16005, const double (&end)[3] = {1010.0, 2200.0, 100.0})
    {
        toSelection();
        press(kindSoftkey);
        target(1010.0, 2000.0, 100.0);
        key(KEY_TRIGGER_1);
        target(end[0], end[1], end[2]);
        key(KEY_TRIGGER_1);
        if (kindSoftkey == 16006)
        {
            ASSERT_EQ(topId(), 16300);
            data().radius = 100.0;
            data().curveDirection = 0;
            press(16305);
        }
        ASSERT_EQ(topId(), 16170);
        data().startChainage = 100.0;
    }
    void toLocated()
    {
        toChainageEntry();
        press(ChainageEnterDlgC::LOCATE_SOFTKEY);
        ASSERT_EQ(topId(), 16230);
    }
    // A point measured and recorded at the target; the dialogs and boxes
    // it showed.
    std::vector<int> locate(double east, double north)
    {
        target(east, north, 101.0);
        return key(KEY_TRIGGER_1);
    }
    // The stake-out entries given, the stake-out started.
    std::vector<int> toStakeout(double first, double left, double right, double interval, double height)
    {
        toChainageEntry();
        press(ChainageEnterDlgC::STAKE_SOFTKEY);
        EXPECT_EQ(topId(), 16250);
        Road2DDataT& d = data();
        d.stakeStartChainage = first;
        d.leftOffset = left;
        d.rightOffset = right;
        d.chainageInterval = interval;
        d.stakeHeight = height;
        return press(StOutEnterDlgC::STAKE_SOFTKEY);
    }
    bool focused(std::int16_t id)
    {
        auto* leaf = dynamic_cast<LeafAdgC*>(adgetById(id));
        return leaf != nullptr && leaf->isWidgetFocused();
    }
    static std::string narrow(const FixStringT& text)
    {
        char out[64] = {};
        return text.toNarrow(out, sizeof out) ? std::string(out) : std::string("?");
    }
    SelectionListAdgC* list(std::int16_t id) { return dynamic_cast<SelectionListAdgC*>(adgetById(id)); }
    // Steps the list with the key given (its command through the dialog).
    void step(std::int16_t id, std::int32_t code)
    {
        ASSERT_TRUE(top()->focusById(id)) << id;
        key(code);
    }
};

TEST_F(Road2DLocateStake, ALocatedPointIsStoredWithItsChainageAndOffset)
{
    toLocated();
    data().pointIds[Road2DDataT::ID_LOCATED].assignNarrow("L1");
    EXPECT_EQ(locate(1012.0, 2050.0), std::vector<int>{});
    EXPECT_EQ(topId(), 16230);
    // Located, then the results cleared; the next id proposed.
    const std::vector<FSR2dMerEnterC> located = records<FSR2dMerEnterC>(84);
    ASSERT_EQ(located.size(), 1u);
    EXPECT_STREQ(located[0].getPointId(), "L1");
    EXPECT_NEAR(located[0].getChainage(), 150.0, 1e-9);
    EXPECT_NEAR(located[0].getValue2(), 2.0, 1e-9);
    EXPECT_NEAR(located[0].getValue3(), 50.0, 1e-9);
    EXPECT_EQ(located[0].getValue4(), 101.0);
    EXPECT_EQ(measuredIds(job().c_str()).back(), "L1");
    EXPECT_EQ(data().locatedChainage, INVALID_DOUBLE);
    EXPECT_EQ(data().pointIds[Road2DDataT::ID_LOCATED].isEmpty(), false);
    // The instrument lies 10 left of the line at its start.
    auto* dialog = dynamic_cast<RoadMerEnterStraightDlgC*>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->getStationAlong(), 0.0, 1e-9);
    EXPECT_NEAR(dialog->getStationAcross(), -10.0, 1e-9);
    // ESC: the chainage entry.
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16170);
}

TEST_F(Road2DLocateStake, InTrackingTheChainageFollowsEveryEventOtherwiseOnlyTheAngles)
{
    toLocated();
    struct CaseT
    {
        short mode;
        double chainage;
    };
    target(1012.0, 2030.0, 101.0);
    key(KEY_TRIGGER_2);
    ASSERT_NEAR(data().locatedChainage, 130.0, 1e-9);
    for (const CaseT c : {CaseT{1, 130.0}, CaseT{9, 140.0}})
    {
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        target(1013.0, 2040.0, 101.0);
        deliver(new MeasurementEvtC());
        EXPECT_NEAR(data().locatedChainage, c.chainage, 1e-9) << c.mode;
        EXPECT_NEAR(data().locatedOffset, c.mode == 9 ? 3.0 : 2.0, 1e-9) << c.mode;
    }
}

TEST_F(Road2DLocateStake, APointOutsideAsksAfterItsRecordAndKeepingStopsTheQuestion)
{
    toLocated();
    EXPECT_EQ(locate(1012.0, 2250.0), std::vector<int>{DIALOG_RANGE});
    ASSERT_EQ(topId(), DIALOG_RANGE);
    // The record ended the distance (tracking is off).
    ASSERT_EQ(devSetStatus(160, 0), 0);
    // The record came first.
    ASSERT_EQ(records<FSR2dMerEnterC>(84).size(), 1u);
    EXPECT_NEAR(records<FSR2dMerEnterC>(84)[0].getChainage(), 350.0, 1e-9);
    EXPECT_EQ(data().askOutOfRange, 0);
    // The operator must choose: ESC and the other keys only beep.
    for (std::int32_t code : {KEY_ESC, KEY_USER1, KEY_USER2, KEY_SYSTEM})
    {
        const int before = alarms();
        key(code);
        EXPECT_EQ(alarms(), before + 1) << code;
        EXPECT_EQ(topId(), DIALOG_RANGE) << code;
    }
    press(16362);
    ASSERT_EQ(topId(), 16230);
    EXPECT_NEAR(data().locatedChainage, 350.0, 1e-9);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    // A second point outside: no question, its chainage kept.
    EXPECT_EQ(locate(1012.0, 1990.0), std::vector<int>{});
    EXPECT_EQ(topId(), 16230);
    const std::vector<FSR2dMerEnterC> located = records<FSR2dMerEnterC>(84);
    ASSERT_EQ(located.size(), 2u);
    EXPECT_NEAR(located[1].getChainage(), 90.0, 1e-9);
    target(1012.0, 1995.0, 101.0);
    key(KEY_TRIGGER_2);
    EXPECT_NEAR(data().locatedChainage, 95.0, 1e-9);
}

TEST_F(Road2DLocateStake, DiscardingDropsTheChainageAndTheNextPointOutsideAsksAgain)
{
    toLocated();
    ASSERT_EQ(locate(1012.0, 2250.0), std::vector<int>{DIALOG_RANGE});
    ASSERT_EQ(devSetStatus(160, 0), 0);
    press(16363);
    ASSERT_EQ(topId(), 16230);
    EXPECT_EQ(data().locatedChainage, INVALID_DOUBLE);
    EXPECT_EQ(data().askOutOfRange, 1);
    EXPECT_EQ(data().keepOutOfRange, 0);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    // Inside: no question; at the end itself still inside.
    EXPECT_EQ(locate(1012.0, 2200.0), std::vector<int>{});
    EXPECT_EQ(topId(), 16230);
    // A distance alone outside asks too.
    target(1012.0, 1980.0, 101.0);
    EXPECT_EQ(key(KEY_TRIGGER_2), std::vector<int>{DIALOG_RANGE});
    EXPECT_EQ(topId(), DIALOG_RANGE);
}

TEST_F(Road2DLocateStake, TheCoordinateViewShowsTheFoundPointAndClosesEveryWay)
{
    toLocated();
    // From the located point's dialog: nothing found yet, empty values.
    for (std::int32_t close : {std::int32_t(KEY_ESC), std::int32_t(KEY_ENTER), std::int32_t(0)})
    {
        press(16228);
        ASSERT_EQ(topId(), RoaCoordViewDlgC::DIALOG_ID);
        auto* view = dynamic_cast<RoaCoordViewDlgC*>(top());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getEast(), INVALID_DOUBLE);
        EXPECT_TRUE(view->getSourceText().isEmpty());
        if (close != 0)
            key(close);
        else
            press(RoaCoordViewDlgC::BACK_SOFTKEY);
        EXPECT_EQ(topId(), 16230) << close;
    }
    // A fixed point of the job under the located id; another id shows
    // nothing.
    const FSRecordRefT ref = recordFixedPoint("P7", job().c_str(), 1234.5, 2345.5, 99.25, "");
    ASSERT_TRUE(ref.isValid());
    struct CaseT
    {
        const char* id;
        bool shown;
    };
    for (const CaseT c : {CaseT{"P7", true}, CaseT{"P8", false}})
    {
        FixStringT id;
        id.assignNarrow(c.id);
        auto* view = new RoaCoordViewDlgC(id, ref, true);
        ASSERT_TRUE(m_appl->pushDialog(view));
        draw();
        EXPECT_EQ(view->getEast(), c.shown ? 1234.5 : INVALID_DOUBLE) << c.id;
        EXPECT_EQ(view->getNorth(), c.shown ? 2345.5 : INVALID_DOUBLE) << c.id;
        EXPECT_EQ(view->getHeight(), c.shown ? 99.25 : INVALID_DOUBLE) << c.id;
        EXPECT_EQ(view->getSourceText().isEmpty(), !c.shown) << c.id;
        key(KEY_ESC);
        EXPECT_EQ(topId(), 16230);
    }
    // A record with a time shows its date and time too.
    FSStationC station;
    station.setJobName(job().c_str());
    station.setPointId("P7");
    station.setEasting(1234.5);
    station.setTimeStamp(TimeStampT::fromDate(2026, 12, 17, 8, 30, 0));
    ASSERT_TRUE(station.store());
    auto* timed = new RoaCoordViewDlgC(wide("P7"), station.getRecordRef(), true);
    ASSERT_TRUE(m_appl->pushDialog(timed));
    draw();
    EXPECT_EQ(timed->getTimeStamp().getSeconds(), TimeStampT::fromDate(2026, 12, 17, 8, 30, 0).getSeconds());
    key(KEY_ESC);
    EXPECT_EQ(topId(), 16230);
}

TEST_F(Road2DLocateStake, TheEntriesAskWhenTheStakeoutWouldLeaveTheElement)
{
    struct CaseT
    {
        double first;
        double interval;
        std::vector<int> shown;
        int next;
    };
    // Element 100 to 300: 10,000 intervals of 0.01 reach 200 only, of 0.02
    // the end; a first chainage just beyond the end is still taken.
    for (const CaseT& c : {CaseT{100.0, 0.01, {DIALOG_RANGE_IN}, DIALOG_RANGE_IN},
                           CaseT{100.0, 0.02, {16270}, 16270}, CaseT{100.0, 0.0, {16270}, 16270},
                           CaseT{300.0005, 1.0, {16270}, 16270}, CaseT{300.002, 1.0, {BOX_RANGE_FIRST}, 16250},
                           CaseT{99.0, 1.0, {BOX_RANGE_FIRST}, 16250}})
    {
        EXPECT_EQ(toStakeout(c.first, 0.0, 0.0, c.interval, 0.0), c.shown) << c.first << " " << c.interval;
        EXPECT_EQ(topId(), c.next) << c.first << " " << c.interval;
        if (c.next == 16270)
            // The entries stored as they stood.
            EXPECT_EQ(records<FSR2dStakeEnterC>(85).back().getChainage(), c.first);
        // The refused first chainage kept (the box's ESC answers 0).
        if (c.next == 16250)
            EXPECT_EQ(data().stakeStartChainage, c.first);
    }
}

TEST_F(Road2DLocateStake, TheRangeAnswersOfTheEntriesAndTheStakeoutWithoutAnInterval)
{
    // Below the start: answer 1 clears the first chainage and focuses it.
    toStakeout(100.0, 0.0, 0.0, 1.0, 0.0);
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16250);
    data().stakeStartChainage = 50.0;
    ASSERT_TRUE(top()->focusById(StOutEnterDlgC::HEIGHT));
    pushKey(KEY_SOFT4);
    EXPECT_EQ(edited(StOutEnterDlgC::FIRST_CHAINAGE), std::vector<int>{BOX_RANGE_FIRST});
    EXPECT_EQ(data().stakeStartChainage, INVALID_DOUBLE);
    EXPECT_TRUE(focused(StOutEnterDlgC::FIRST_CHAINAGE));
    // Answer 0 keeps it.
    data().stakeStartChainage = 60.0;
    EXPECT_EQ(edited(StOutEnterDlgC::FIRST_CHAINAGE), std::vector<int>{BOX_RANGE_FIRST});
    EXPECT_EQ(data().stakeStartChainage, 60.0);
    // A negative interval: the box, no value, the focus on it.
    data().stakeStartChainage = 100.0;
    data().chainageInterval = -5.0;
    EXPECT_EQ(edited(StOutEnterDlgC::INTERVAL), std::vector<int>{BOX_CHECK_INPUT});
    EXPECT_EQ(data().chainageInterval, INVALID_DOUBLE);
    EXPECT_TRUE(focused(StOutEnterDlgC::INTERVAL));
    // Too many intervals: the question; re-enter leaves no interval, and
    // a stake-out without one has one station (mended: no division).
    data().chainageInterval = 0.001;
    EXPECT_EQ(press(StOutEnterDlgC::STAKE_SOFTKEY), std::vector<int>{DIALOG_RANGE_IN});
    const int before = alarms();
    key(KEY_ESC);
    EXPECT_EQ(alarms(), before + 1);
    EXPECT_EQ(topId(), DIALOG_RANGE_IN);
    press(16413);
    ASSERT_EQ(topId(), 16250);
    EXPECT_EQ(data().chainageInterval, INVALID_DOUBLE);
    press(StOutEnterDlgC::STAKE_SOFTKEY);
    ASSERT_EQ(topId(), 16270);
    for (std::int32_t code : {KEY_RIGHT, KEY_LEFT})
    {
        step(RoadStoDlgC::CHAINAGE_LIST, code);
        EXPECT_EQ(data().stationIndex, 0);
        EXPECT_EQ(data().stakeChainage, 100.0);
    }
    // Go on from the question: the stake-out.
    key(KEY_ESC);
    data().chainageInterval = 0.001;
    press(StOutEnterDlgC::STAKE_SOFTKEY);
    press(16412);
    EXPECT_EQ(topId(), 16270);
}

TEST_F(Road2DLocateStake, TheChainageListWrapsAndTheSideListHoldsTheGivenSides)
{
    // Offsets 0: the centre line only.
    toStakeout(100.0, 0.0, 0.0, 30.0, 0.0);
    ASSERT_EQ(topId(), 16270);
    ASSERT_NE(list(RoadStoDlgC::SIDE_LIST), nullptr);
    EXPECT_EQ(list(RoadStoDlgC::SIDE_LIST)->getItemCount(), 1);
    // 100 to 300 by 30: indices 0 to 6; left from 0 wraps to 6, right
    // from 6 to 0.
    step(RoadStoDlgC::CHAINAGE_LIST, KEY_LEFT);
    EXPECT_EQ(data().stationIndex, 6);
    EXPECT_EQ(data().stakeChainage, 280.0);
    step(RoadStoDlgC::CHAINAGE_LIST, KEY_RIGHT);
    EXPECT_EQ(data().stationIndex, 0);
    step(RoadStoDlgC::CHAINAGE_LIST, KEY_RIGHT);
    EXPECT_EQ(data().stakeChainage, 130.0);
    EXPECT_EQ(narrow(*list(RoadStoDlgC::CHAINAGE_LIST)->getSelectedText()), "130.000");
    key(KEY_ESC);
    ASSERT_EQ(topId(), 16250);
    data().leftOffset = 2.0;
    data().rightOffset = 3.0;
    press(StOutEnterDlgC::STAKE_SOFTKEY);
    EXPECT_EQ(list(RoadStoDlgC::SIDE_LIST)->getItemCount(), 3);
    EXPECT_EQ(data().stakeSide, ROAD2D_SIDE_CENTRE);
    step(RoadStoDlgC::SIDE_LIST, KEY_RIGHT);
    EXPECT_EQ(data().stakeSide, ROAD2D_SIDE_LEFT);
    step(RoadStoDlgC::SIDE_LIST, KEY_RIGHT);
    EXPECT_EQ(data().stakeSide, ROAD2D_SIDE_RIGHT);
}

TEST_F(Road2DLocateStake, EachStakedPointIsAFixedPointNamedByChainageAndSideWithItsResult)
{
    // The corrections as the stake-out reads them when it opens.
    m_observation->values[523] = -10.0;
    m_observation->values[524] = 20.0;
    // Chainage 120 lies at (1010, 2020).
    toStakeout(100.0, 3.5, 2.0, 20.0, 100.25);
    ASSERT_EQ(topId(), 16270);
    step(RoadStoDlgC::CHAINAGE_LIST, KEY_RIGHT);
    ASSERT_EQ(data().stakeChainage, 120.0);
    m_observation->values[21] = 0.3;
    m_observation->values[22] = 1.5;
    m_observation->values[32] = 20.0;
    struct CaseT
    {
        int steps;
        const char* name;
        double east;
    };
    int index = 0;
    for (const CaseT c : {CaseT{1, "120.000+L3.500", 1006.5}, CaseT{1, "120.000+R2.000", 1012.0},
                          CaseT{1, "120.000", 1010.0}})
    {
        for (int i = 0; i < c.steps; ++i)
            step(RoadStoDlgC::SIDE_LIST, KEY_RIGHT);
        data().pointIds[Road2DDataT::ID_STAKE].assignNarrow(("S" + std::to_string(index + 1)).c_str());
        // The reflector near the point.
        target(c.east + 0.1, 2020.2, 100.0);
        press(RoadStoDlgC::MEASURE_RECORD_SOFTKEY);
        const std::vector<FSFixedPointC> fixed = fixedPoints();
        ASSERT_EQ(fixed.size(), static_cast<std::size_t>(index + 1)) << c.name;
        EXPECT_STREQ(fixed[index].getPointId(), c.name);
        EXPECT_NEAR(fixed[index].getEasting(), c.east, 1e-9) << c.name;
        EXPECT_NEAR(fixed[index].getNorthing(), 2020.0, 1e-9) << c.name;
        EXPECT_EQ(fixed[index].getHeight(), 100.25) << c.name;
        // The result in the record's order: reflector height, along, turn,
        // distance to go, across, height to go; from the station at
        // (1000, 2000).
        const std::vector<FSR2dStakeResultC> results = records<FSR2dStakeResultC>(86);
        ASSERT_EQ(results.size(), static_cast<std::size_t>(index + 1));
        const FSR2dStakeResultC& r = results[index];
        EXPECT_STREQ(r.getPointId(), ("S" + std::to_string(index + 1)).c_str());
        const double stakeAz = std::atan2(c.east - 1000.0, 20.0);
        const double targetAz = std::atan2(c.east + 0.1 - 1000.0, 20.2);
        const double dt = std::hypot(c.east + 0.1 - 1000.0, 20.2);
        const double ds = std::hypot(c.east - 1000.0, 20.0);
        EXPECT_EQ(r.getResultValue1(), 1.3);
        EXPECT_NEAR(r.getResultValue2(), ds - std::cos(stakeAz - targetAz) * dt, 1e-9);
        EXPECT_NEAR(r.getResultValue3(), stakeAz - 0.3, 1e-9);
        EXPECT_NEAR(r.getResultValue4(), ds - 20.0 * 1.00001, 1e-9);
        EXPECT_NEAR(r.getResultValue5(), std::sin(stakeAz - targetAz) * dt, 1e-9);
        EXPECT_NEAR(r.getResultValue6(), 0.25, 1e-9);
        // The measurement under the stake id; the next id proposed.
        EXPECT_EQ(measuredIds(job().c_str()).back(), "S" + std::to_string(index + 1));
        ++index;
    }
    // Records to the serial interface: nothing stored.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    const std::size_t before = rows(job().c_str()).size();
    auto* dialog = dynamic_cast<RoadStoDlgC*>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->recordStakePoint());
    EXPECT_EQ(rows(job().c_str()).size(), before);
    EXPECT_EQ(fixedPoints().size(), 3u);
}

// The measurement, the stake point and its result of one key press reach
// the job together: a store failing after the first write (a trigger of
// the test's connection refusing one insert) leaves none of them, shows the
// memory box and keeps the stake id; once the trigger is gone the same key
// stores all three. The first stake makes the job's fixed-point file.
TEST_F(Road2DLocateStake, AStakeoutFailingPartWayLeavesNoneOfItsRecords)
{
    toStakeout(100.0, 3.5, 2.0, 20.0, 100.25);
    ASSERT_EQ(topId(), 16270);
    step(RoadStoDlgC::CHAINAGE_LIST, KEY_RIGHT);
    m_observation->values[21] = 0.3;
    m_observation->values[22] = 1.5;
    m_observation->values[32] = 20.0;
    target(1010.1, 2020.2, 100.0);
    auto stake = [&](const char* id) {
        data().pointIds[Road2DDataT::ID_STAKE].assignNarrow(id);
        return press(RoadStoDlgC::MEASURE_RECORD_SOFTKEY);
    };
    ASSERT_TRUE(stake("S1").empty());
    ASSERT_EQ(fixedPoints().size(), 1u);
    const std::size_t rowsBefore = rows(job().c_str()).size();
    FSStorageC* storage = FSStorageC::getInstance();
    auto aliasOf = [&](int contentType) {
        std::string alias;
        int jobId = 0;
        EXPECT_EQ(storage->getDatabase().lookupJob(job(), contentType, alias, jobId), ISDatabaseC::LOOKUP_OK);
        return alias;
    };
    struct CaseT
    {
        const char* what;
        int contentType;
        const char* when;
    };
    // The stake point is the second write, its result the third.
    const CaseT cases[] = {{"the stake point", FS_CONTENT_FIXPOINT, "1"},
                           {"the result", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 86"}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_EQ(storage->getConnection().exec("CREATE TEMP TRIGGER road_refused BEFORE INSERT ON " +
                                                    aliasOf(c.contentType) + ".fs_main WHEN " + c.when +
                                                    " BEGIN SELECT RAISE(FAIL, 'refused'); END",
                                                &error),
                  ISConnectionC::RC_OK)
            << error;
        EXPECT_EQ(stake("S2"), std::vector<int>{6700});
        storage->getConnection().exec("DROP TRIGGER temp.road_refused");
        EXPECT_EQ(rows(job().c_str()).size(), rowsBefore) << "no measurement without its result";
        EXPECT_EQ(fixedPoints().size(), 1u);
        EXPECT_EQ(narrow(data().pointIds[Road2DDataT::ID_STAKE]), "S2");
        EXPECT_FALSE(storage->getConnection().isInTransaction());
    }
    EXPECT_TRUE(stake("S2").empty());
    EXPECT_EQ(measuredIds(job().c_str()).back(), "S2");
    EXPECT_EQ(fixedPoints().size(), 2u);
    ASSERT_EQ(records<FSR2dStakeResultC>(86).size(), 2u);
    EXPECT_STREQ(records<FSR2dStakeResultC>(86).back().getPointId(), "S2");
    EXPECT_EQ(narrow(data().pointIds[Road2DDataT::ID_STAKE]), "S3");
}

TEST_F(Road2DLocateStake, TheCurveCentreIsStakedWithItsOwnRecords)
{
    // A left-hand quarter circle of radius 100 from (1010, 2000) to
    // (910, 2100): its centre at (910, 2000).
    toChainageEntry(16006, {910.0, 2100.0, 100.0});
    press(ChainageEnterDlgC::STAKE_SOFTKEY);
    ASSERT_EQ(topId(), 16250);
    press(StOutEnterDlgC::CENTRE_SOFTKEY);
    ASSERT_EQ(topId(), 16270);
    EXPECT_EQ(data().getStakeCentre(), 1);
    data().pointIds[Road2DDataT::ID_STAKE].assignNarrow("C1");
    target(910.5, 2000.25, 99.0);
    deliver(new MeasurementEvtC());
    EXPECT_EQ(narrow(data().stakeTexts[Road2DDataT::WORD_ALONG]), "--");
    EXPECT_EQ(narrow(data().stakeTexts[Road2DDataT::WORD_ACROSS]), "--");
    const std::size_t fixedBefore = fixedPoints().size();
    const std::size_t stakesBefore = rowsOf(85).size();
    press(RoadStoDlgC::MEASURE_RECORD_SOFTKEY);
    const std::vector<FSR2dCenterPointC> centres = records<FSR2dCenterPointC>(89);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_STREQ(centres[0].getPointId(), "C1");
    EXPECT_NEAR(centres[0].getEasting(), 910.0, 1e-6);
    EXPECT_NEAR(centres[0].getNorthing(), 2000.0, 1e-6);
    EXPECT_EQ(centres[0].getHeight(), 100.0);
    const std::vector<FSR2dCenterPointResultC> results = records<FSR2dCenterPointResultC>(90);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0].getEasting(), -0.5, 1e-6);
    EXPECT_NEAR(results[0].getNorthing(), -0.25, 1e-6);
    EXPECT_NEAR(results[0].getHeight(), 1.0, 1e-9);
    EXPECT_EQ(fixedPoints().size(), fixedBefore);
    EXPECT_EQ(rowsOf(86).size(), 0u);
    EXPECT_EQ(rowsOf(85).size(), stakesBefore);
}

// A located point found in the job: outside the element it asks as a
// measured one does (the parked dialog gives way to the question); inside,
// the coordinate view shows it as the job holds it.
TEST_F(Road2DLocateStake, AFoundPointOutsideAsksAndAFoundPointInsideShowsItsCoordinates)
{
    toLocated();
    // Taking a found point ends the distance (as the device does).
    ASSERT_EQ(devSetStatus(160, 0), 0);
    ASSERT_TRUE(recordFixedPoint("F9", job().c_str(), 1013.0, 2300.0, 98.5, "").isValid());
    ASSERT_TRUE(recordFixedPoint("F8", job().c_str(), 1011.0, 2100.0, 97.5, "").isValid());
    FixStringT id;
    id.assignNarrow("F9");
    ASSERT_TRUE(m_appl->getLookup().searchById(id, RoadApplC::SEARCH_FILTER));
    ASSERT_TRUE(m_appl->stop());
    m_appl->takeFoundPoint();
    ASSERT_NE(m_appl->getParkedDialog(), nullptr);
    EXPECT_EQ(m_appl->getParkedDialog()->getId(), DIALOG_RANGE);
    EXPECT_EQ(data().askOutOfRange, 0);
    EXPECT_TRUE(m_appl->start());
    ASSERT_EQ(topId(), DIALOG_RANGE);
    press(16363);
    ASSERT_EQ(topId(), 16230);
    id.assignNarrow("F8");
    ASSERT_TRUE(m_appl->getLookup().searchById(id, RoadApplC::SEARCH_FILTER));
    ASSERT_TRUE(m_appl->stop());
    m_appl->takeFoundPoint();
    EXPECT_EQ(m_appl->getParkedDialog()->getId(), 16230);
    EXPECT_TRUE(m_appl->start());
    ASSERT_EQ(topId(), 16230);
    EXPECT_NEAR(data().locatedChainage, 200.0, 1e-9);
    EXPECT_NEAR(data().locatedOffset, 1.0, 1e-9);
    press(16228);
    ASSERT_EQ(topId(), RoaCoordViewDlgC::DIALOG_ID);
    auto* view = dynamic_cast<RoaCoordViewDlgC*>(top());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getEast(), 1011.0);
    EXPECT_EQ(view->getNorth(), 2100.0);
    EXPECT_EQ(view->getHeight(), 97.5);
    EXPECT_FALSE(view->getSourceText().isEmpty());
}
// Every key of the program that stores into the job, with the job's
// measurement file held by another program: the box, the dialog stays, the
// program's ids, sources and point being taken are as they were and the
// file's rows (read by sqlite3 itself) unchanged. Let go, the same key
// stores its record once and goes where it goes unheld.
TEST_F(Road2DLocateStake, AKeyWhoseRecordTheJobRefusesKeepsItsDialogAndTheSameKeyStoresOnceLetGo)
{
    constexpr int BOX_JOB_IN_USE = 6745;
    struct CaseT
    {
        const char* what;
        std::function<void()> reach;
        std::function<std::vector<int>()> act;
        std::int16_t stays;
        std::int16_t next;
        int type; // of the one record the key stores
    };
    const auto toEnd = [this](std::int16_t kind, double east, double north) {
        toSelection();
        press(kind);
        target(1010.0, 2000.0, 100.0);
        key(KEY_TRIGGER_1);
        ASSERT_EQ(topId(), 16080);
        target(east, north, 100.0);
    };
    const CaseT cases[] = {
        {"end point, measure and record", [&] { toEnd(16005, 1010.0, 2200.0); }, [&] { return key(KEY_TRIGGER_1); }, 16080,
         16170, 10},
        {"start point, record",
         [&] {
             toSelection();
             press(16005);
             target(1010.0, 2000.0, 100.0);
             key(KEY_TRIGGER_2);
         },
         [&] { return key(KEY_TRIGGER); }, 16020, 16080, 10},
        {"end point, record",
         [&] {
             toEnd(16005, 1010.0, 2200.0);
             key(KEY_TRIGGER_2);
         },
         [&] { return key(KEY_TRIGGER); }, 16080, 16170, 10},
        {"located point", [&] { toLocated(); },
         [&] {
             target(1012.0, 2050.0, 101.0);
             return key(KEY_TRIGGER_1);
         },
         16230, 16230, 84},
        {"curve entry",
         [&] {
             toEnd(16006, 1010.0, 2100.0);
             key(KEY_TRIGGER_1);
             ASSERT_EQ(topId(), 16300);
             data().radius = 100.0;
             data().curveDirection = 0;
         },
         [&] { return press(16305); }, 16300, 16170, 87},
        {"spiral entry",
         [&] {
             // Radius 150, A 75, length 37.5, turning left, starting straight.
             toEnd(16007, 1032.92671063533767, 2029.64226672599494);
             key(KEY_TRIGGER_1);
             ASSERT_EQ(topId(), 16380);
             data().radius = 150.0;
             data().spiralParameter = 75.0;
             edited(SpiralEnterDlgC::PARAMETER);
         },
         [&] { return press(SpiralEnterDlgC::ACCEPT_SOFTKEY); }, 16380, 16170, 88},
        {"chainage entry, locate", [&] { toChainageEntry(); },
         [&] { return press(ChainageEnterDlgC::LOCATE_SOFTKEY); }, 16170, 16230, 83},
        {"chainage entry, stake-out", [&] { toChainageEntry(); },
         [&] { return press(ChainageEnterDlgC::STAKE_SOFTKEY); }, 16170, 16250, 83},
        {"stake-out entry",
         [&] {
             toChainageEntry();
             press(ChainageEnterDlgC::STAKE_SOFTKEY);
             ASSERT_EQ(topId(), 16250);
             data().stakeStartChainage = 100.0;
             data().chainageInterval = 20.0;
         },
         [&] { return press(StOutEnterDlgC::STAKE_SOFTKEY); }, 16250, 16270, 85},
        {"stake-out, measure and record",
         [&] {
             toStakeout(100.0, 0.0, 0.0, 20.0, 100.0);
             ASSERT_EQ(topId(), 16270);
             data().pointIds[Road2DDataT::ID_STAKE].assignNarrow("S1");
             target(1010.1, 2000.2, 100.0);
         },
         [&] { return press(RoadStoDlgC::MEASURE_RECORD_SOFTKEY); }, 16270, 16270, 10},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.reach();
        ASSERT_EQ(topId(), c.stays);
        const std::string file = measurementFile();
        const std::string rowsBefore = outsideRows(file);
        std::vector<std::string> idsBefore;
        for (const FixStringT& id : data().pointIds)
            idsBefore.push_back(narrow(id));
        const std::int32_t taken = data().getPointBeingTaken();
        const std::int32_t startSource = data().startCoordSource;
        const std::int32_t endSource = data().endCoordSource;
        {
            LockHolderC holder(file, "exclusive", m_root.outside());
            ASSERT_TRUE(holder.holds()) << holder.answer();
            // The busy pauses run on the fixture's clock.
            ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            const std::vector<int> refused = c.act();
            EXPECT_EQ(std::count(refused.begin(), refused.end(), BOX_JOB_IN_USE), 1)
                << ::testing::PrintToString(refused);
        }
        EXPECT_EQ(topId(), c.stays);
        std::vector<std::string> ids;
        for (const FixStringT& id : data().pointIds)
            ids.push_back(narrow(id));
        EXPECT_EQ(ids, idsBefore);
        EXPECT_EQ(data().getPointBeingTaken(), taken);
        EXPECT_EQ(data().startCoordSource, startSource);
        EXPECT_EQ(data().endCoordSource, endSource);
        EXPECT_EQ(outsideRows(file), rowsBefore) << "nothing stored while held";

        const std::vector<int> stored = c.act();
        EXPECT_EQ(std::count(stored.begin(), stored.end(), BOX_JOB_IN_USE), 0) << ::testing::PrintToString(stored);
        EXPECT_EQ(topId(), c.next);
        EXPECT_EQ(addedRowsOf(rowsBefore, outsideRows(file), c.type).size(), 1u);
    }
}
} // namespace
