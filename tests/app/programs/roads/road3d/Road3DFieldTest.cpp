// The road 3D field work through the real program on real job files: the
// design values with their checks and record, the road and curve-centre
// stake-out station by station with its words, refresh and records, the
// slope definition and stake-out, and the road and slope checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Road3DEditorFixture.h"
#include "Road3DFieldFixture.h"
#include "app/adgets/GradeAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/programs/roads/road3d/CheckRoadDlgC.h"
#include "app/programs/roads/road3d/CheckSlopeDlgC.h"
#include "app/programs/roads/road3d/DefineSlopeDlgC.h"
#include "app/programs/roads/road3d/StakeRoadDlgC.h"
#include "app/programs/roads/road3d/StakeSlopeDlgC.h"
#include "app/exchange/formatters/RoadFormatters.h"
#include "app/services/DirectionWords.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSR3dCenterPointC.h"
#include "app/storage/FSR3dCenterPointResultC.h"
#include "app/storage/FSR3dEnterC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "app/storage/FSR3dStakeCheckResultC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"
#include "support/RefusedCommit.h"

namespace
{
using namespace road3dtest;

constexpr int TYPE_ENTER = 72;
constexpr int TYPE_STAKE_CHECK = 73;
constexpr int TYPE_SLOPE = 74;
constexpr int TYPE_CENTRE = 81;
constexpr int TYPE_CENTRE_RESULT = 82;
constexpr int BOX_JOB_IN_USE = 6745;

class Road3DField : public Road3DFieldFixture
{
protected:
    StakeRoadDlgC* stake() const { return dynamic_cast<StakeRoadDlgC*>(top()); }
    StakeSlopeDlgC* slopeStake() const { return dynamic_cast<StakeSlopeDlgC*>(top()); }
    CheckRoadDlgC* check() const { return dynamic_cast<CheckRoadDlgC*>(top()); }
    CheckSlopeDlgC* slopeCheck() const { return dynamic_cast<CheckSlopeDlgC*>(top()); }
    DefineSlopeDlgC* slopeDefinition() const { return dynamic_cast<DefineSlopeDlgC*>(top()); }
    static std::string narrowOf(const FixStringT& text) { return msgbox::narrow(text); }
    // A value the record formatter left in the temporary pool.
    static double formatted(unsigned short id)
    {
        char* text = nullptr;
        double display = 0.0;
        double value = INVALID_DOUBLE;
        SPL_UNIT unit = SPL_UNIT_TEXT;
        char precision = 0;
        EXPECT_EQ(devGetTempPoolData(id, text, display, value, unit, precision), 0) << id;
        return value;
    }
};

// Inside by a millimetre opens the stake-out; beyond, the question, and any
// answer but the first keeps the design values.
TEST_F(Road3DField, TheStakeOutOpensInsideTheAlignmentOrWhenTheOperatorGoesOn)
{
    toDesignValues();
    pushKey(KEY_ESC);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 0, 100.0 - 0.0011, 20.0, DESIGN_HEIGHT, 0),
              std::vector<int>{BOX_OUTSIDE});
    EXPECT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 0, 100.0 - 0.001), std::vector<int>{StakeRoadDlgC::DIALOG_ID});
    EXPECT_EQ(topId(), StakeRoadDlgC::DIALOG_ID);
}

// Without a start chainage the stake-out, the slope definition and the
// curve centre tell so and put the focus on the chainage.
TEST_F(Road3DField, AStakeOutNeedsAStartChainage)
{
    toDesignValues();
    for (std::int16_t key : {EnterValuesDlgC::KEY_STAKE, EnterValuesDlgC::KEY_SLOPE, EnterValuesDlgC::KEY_CURVE_CENTRE})
    {
        values()->focusById(EnterValuesDlgC::LEFT_WIDTH);
        values()->setValues(1, 1, 0, INVALID_DOUBLE, 20, DESIGN_HEIGHT);
        // The curve key is hidden without a chainage: pressed all the same.
        if (key == EnterValuesDlgC::KEY_CURVE_CENTRE)
            ASSERT_EQ(values()->softkeyBar().setSoftkeyState(key, EnterValuesDlgC::KEY_SHOWN), 1);
        const std::vector<int> shown = boxesOf([&] { EXPECT_TRUE(pressSoftkey(key)); });
        EXPECT_EQ(shown, std::vector<int>{BOX_CHAIN_NEEDED}) << key;
        EXPECT_EQ(topId(), EnterValuesDlgC::DIALOG_ID) << key;
        EXPECT_TRUE(values()->startChainageField().isWidgetFocused()) << key;
    }
}

// Without a profile the fixed height is the only source; with one, the
// choice is the operator's and locks the fixed height while the profile
// gives the heights. The curve key shows only for a chainage on the arc.
TEST_F(Road3DField, TheHeightSourceAndTheCurveKeyFollowTheAlignment)
{
    toDesignValues();
    EnterValuesDlgC* dialog = values();
    EXPECT_EQ(dialog->heightSourceList().getSelectedTextId(), EnterValuesDlgC::FIXED);
    EXPECT_EQ(dialog->heightSourceList().getEditState(), EnterValuesDlgC::FIELD_LOCKED);
    EXPECT_EQ(dialog->fixedHeightField().getEditState(), EnterValuesDlgC::FIELD_EDITABLE);
    EXPECT_FALSE(dialog->isCurveSoftkeyShown());
    // A committed chainage on the straight, then on the arc.
    const struct
    {
        double chainage;
        bool shown;
    } cases[] = {{150.0, false}, {250.0, true}, {199.0, false}, {357.0, true}, {400.0, false}};
    for (const auto& c : cases)
    {
        dialog->setValues(0, 0, 0, c.chainage, INVALID_DOUBLE, DESIGN_HEIGHT);
        dialog->focusById(EnterValuesDlgC::START_CHAINAGE);
        // The field's edit, committed with the enter key.
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&dialog->startChainageField());
        dialog->filterCommand(command);
        delete command;
        EXPECT_EQ(dialog->isCurveSoftkeyShown(), c.shown) << c.chainage;
    }
}

TEST_F(Road3DField, WithAProfileTheFixedHeightIsLockedWhileTheProfileGivesTheHeights)
{
    toDesignValues(true);
    EnterValuesDlgC* dialog = values();
    EXPECT_EQ(dialog->heightSourceList().getSelectedTextId(), EnterValuesDlgC::FROM_PROFILE);
    EXPECT_EQ(dialog->fixedHeightField().getEditState(), EnterValuesDlgC::FIELD_LOCKED);
    EXPECT_EQ(dialog->heightSourceList().getEditState(), 0);
    // The fixed height chosen: editable, and stored as the source.
    selectText(dialog->heightSourceList(), EnterValuesDlgC::FIXED);
    CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
    command->setTarget(&dialog->heightSourceList());
    dialog->filterCommand(command);
    delete command;
    EXPECT_EQ(dialog->fixedHeightField().getEditState(), EnterValuesDlgC::FIELD_EDITABLE);
    dialog->storeValues();
    EXPECT_EQ(alignment().getUseProfile(), 0);
}

// The slope check without a fixed height and without a profile asks; any
// answer but the first keeps the design values.
TEST_F(Road3DField, TheSlopeCheckNeedsAHeightOrAProfile)
{
    toDesignValues();
    pushKey(KEY_ESC);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE_CHECK, 0, 0, 150.0, 20.0, INVALID_DOUBLE, 0),
              std::vector<int>{BOX_HEIGHT_NEEDED});
    EXPECT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE_CHECK, 0, 0, 150.0, 20.0, INVALID_DOUBLE, 0),
              (std::vector<int>{BOX_HEIGHT_NEEDED, BOX_STAKE_INFO, CheckSlopeDlgC::DIALOG_ID}));
}

// Escape clears the values into the alignment and goes back to the
// selection.
TEST_F(Road3DField, EscapeClearsTheValuesIntoTheAlignment)
{
    toDesignValues();
    values()->setValues(2.5, 3.5, 0.2, 150.0, 20.0, DESIGN_HEIGHT);
    values()->storeValues();
    EXPECT_EQ(alignment().getRightWidth(), 3.5);
    boxesOf([&] { deliverKey(KEY_ESC); }, 0);
    EXPECT_EQ(topId(), SelAlignFilesDlg::DIALOG_ID);
    EXPECT_EQ(alignment().getLeftWidth(), 0.0);
    EXPECT_EQ(alignment().getRightWidth(), 0.0);
    EXPECT_EQ(alignment().getHeightOffset(), 0.0);
    EXPECT_EQ(alignment().getStartChainage(), INVALID_DOUBLE);
    EXPECT_EQ(alignment().getInterval(), INVALID_DOUBLE);
    EXPECT_EQ(alignment().getFixedHeight(), INVALID_DOUBLE);
}

// The road check records the design values (names, widths, no slope)
// unless measurements go to the serial line; it opens all the same.
TEST_F(Road3DField, TheRoadCheckRecordsTheDesignValuesUnlessRecordingToTheLine)
{
    toDesignValues();
    ASSERT_EQ(devSetStatus(76, 1), 0);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, 1.5, 2.5, 150.0, 20.0, DESIGN_HEIGHT, 0),
              (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
    EXPECT_TRUE(records<FSR3dEnterC>(TYPE_ENTER).empty());
    ASSERT_EQ(devSetStatus(76, 0), 0);
    boxesOf([&] { deliverKey(KEY_ESC); }, 0);
    ASSERT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, 1.5, 2.5, 150.0, 20.0, DESIGN_HEIGHT, 0),
              (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
    const auto entered = records<FSR3dEnterC>(TYPE_ENTER);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_STREQ(entered[0].getAlignmentName(), "ALN_ROAD");
    EXPECT_STREQ(entered[0].getProfileName(), "");
    EXPECT_EQ(entered[0].getMode(), 4);
    const double expected[] = {1.5, 2.5, 0.0, DESIGN_HEIGHT, INVALID_DOUBLE};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entered[0].getValue(i + 1), expected[i]) << i + 1;
    EXPECT_EQ(entered[0].getAppId(), 96);
    EXPECT_EQ(entered[0].getAppSubId(), 2);
    EXPECT_EQ(std::string(entered[0].getJobName()), text(913));
}

// The curve centre needs the start chainage on an arc: on the straight the
// alarm, and the design values stay.
TEST_F(Road3DField, TheCurveCentreOnAStraightBeeps)
{
    toDesignValues();
    values()->setValues(0, 0, 0, 150.0, 20.0, DESIGN_HEIGHT);
    ASSERT_EQ(values()->softkeyBar().setSoftkeyState(EnterValuesDlgC::KEY_CURVE_CENTRE, EnterValuesDlgC::KEY_SHOWN), 1);
    const int beeps = alarms();
    EXPECT_EQ(press(EnterValuesDlgC::KEY_CURVE_CENTRE), std::vector<int>{});
    EXPECT_EQ(alarms(), beeps + 1);
    EXPECT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
    EXPECT_TRUE(records<FSR3dEnterC>(TYPE_ENTER).empty());
}

// The offset says where to move: the kernel's sign for an edge whatever
// the other edge's width, turned round for the centre line.
TEST_F(Road3DField, TheStakeOutOffsetSaysWhereToMove)
{
    const struct
    {
        double left, right;
        TEXT_ID line;
        double easting;
        double offset;
        TEXT_ID word;
    } cases[] = {
        {0.0, 0.0, 12801, 1000.30, -0.30, 18},
        {0.0, 3.5, 12802, 1003.80, -0.30, 18},
        {0.0, 3.5, 12802, 1003.20, 0.30, 19},
        {2.5, 0.0, 12800, 997.20, 0.30, 19},
        {2.5, 3.5, 12800, 997.20, 0.30, 19},
        {2.5, 3.5, 12801, 999.60, 0.40, 19},
    };
    toDesignValues();
    for (const auto& c : cases)
    {
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, c.left, c.right, 140.0), std::vector<int>{12470});
        StakeRoadDlgC* dialog = stake();
        ASSERT_TRUE(selectText(dialog->lineList(), c.line));
        dialog->setTarget(c.easting, 2040.0, DESIGN_HEIGHT);
        dialog->computeValues();
        EXPECT_NEAR(dialog->getOffset(), c.offset, 1e-9) << c.line << " " << c.easting;
        EXPECT_EQ(narrowOf(dialog->getOffsetWord()), word(c.word)) << c.line << " " << c.easting;
        // On the design height: no cut, no fill ("less", the strict rule).
        EXPECT_EQ(dialog->getHeightDifferenceToGo(), 0.0);
        EXPECT_EQ(narrowOf(dialog->getHeightWord()), word(17));
    }
}

// The words' rules at their thresholds: from -1e-6 up (the turn, the
// distance, the offsets), strictly above (cut or fill, the station).
TEST_F(Road3DField, TheWordsTurnAtTheirThresholds)
{
    const struct
    {
        double value;
        bool strict;
        double threshold;
        TEXT_ID expected;
    } cases[] = {
        {-1e-6, false, -1e-6, 16},    {-1.1e-6, false, -1e-6, 17}, {0.0, true, 0.0, 17},
        {1e-12, true, 0.0, 16},       {-1e-6, true, -1e-6, 17},    {-0.9e-6, true, -1e-6, 16},
        {INVALID_DOUBLE, true, 0.0, -1}, {INVALID_DOUBLE, false, 0.0, -1},
    };
    for (const auto& c : cases)
    {
        FixStringT text;
        if (c.strict)
            directionWordAbove(c.value, 16, 17, "", text, c.threshold);
        else
            directionWord(c.value, 16, 17, "", false, text, c.threshold);
        EXPECT_EQ(msgbox::narrow(text), c.expected < 0 ? std::string() : word(c.expected)) << c.value;
    }
}

// While the telescope turns only the turn and the distance follow it; the
// chainage difference and the offset wait for nine still events.
TEST_F(Road3DField, WhileTheTelescopeTurnsOnlyTheTurnAndTheDistanceFollow)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 0, 140.0), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    aimAt(1000.5, 2041.0, 99.0);
    double hz = 0.5;
    auto event = [&](double turn) {
        hz += turn;
        m_observation->values[21] = hz;
        CommandC* command = nullptr;
        dialog->onMeasurementEvent(nullptr, command);
        delete command;
    };
    // The first event is a turn from nothing; nine still ones compute.
    for (int i = 0; i < 10; ++i)
        event(0.0);
    const double offset = dialog->getOffset();
    const double chainageDifference = dialog->getChainageDifference();
    EXPECT_NEAR(offset, -0.5, 1e-9);
    EXPECT_NEAR(chainageDifference, -1.0, 1e-9);
    // The target walks on while the telescope turns.
    for (int i = 0; i < 12; ++i)
    {
        aimAt(1000.5 + 0.1 * i, 2041.0 + 0.1 * i, 99.0);
        const double angle = dialog->getAngleDifference();
        event(3e-5);
        EXPECT_EQ(dialog->getOffset(), offset) << i;
        EXPECT_EQ(dialog->getChainageDifference(), chainageDifference) << i;
        EXPECT_NE(dialog->getAngleDifference(), angle) << i;
    }
    EXPECT_NE(narrowOf(dialog->getTurnWord()), "");
    // Still: the ninth event computes it all.
    for (int i = 0; i < 8; ++i)
        event(1e-5);
    EXPECT_EQ(dialog->getOffset(), offset);
    event(1e-5);
    EXPECT_NEAR(dialog->getOffset(), -1.6, 1e-9);
    EXPECT_NEAR(dialog->getChainageDifference(), -2.1, 1e-9);
}

// Two stations on from 100 by 20 on the right edge: the result records
// chainage 140 and the design point is named after it.
TEST_F(Road3DField, StakingAStationRecordsItsResultAndItsDesignPoint)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 3.5, 100.0), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    ASSERT_TRUE(selectText(dialog->lineList(), 12802));
    ASSERT_TRUE(dialog->focusById(StakeRoadDlgC::CHAINAGE_LIST));
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(alignment().currentChainage(), 140.0);
    aimAt(1003.8, 2040.5, 99.9);
    dialog->getPointId().assignNarrow("S1");
    EXPECT_EQ(press(StakeRoadDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_RECORDED});
    const auto results = records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK);
    ASSERT_EQ(results.size(), 1u);
    const FSR3dStakeCheckResultC& r = results[0];
    EXPECT_STREQ(r.getName(), "S1");
    EXPECT_EQ(r.getFirstMode(), 0);
    EXPECT_EQ(r.getSecondMode(), 2);
    EXPECT_EQ(r.getValue(2), INVALID_DOUBLE);
    EXPECT_NEAR(r.getValue(3), -0.3, 1e-9);
    EXPECT_EQ(r.getValue(4), INVALID_DOUBLE);
    EXPECT_EQ(r.getValue(5), 140.0);
    EXPECT_NEAR(r.getValue(6), -0.5, 1e-9);
    EXPECT_NEAR(r.getValue(7), DESIGN_HEIGHT, 1e-9);
    EXPECT_NEAR(r.getValue(8), 0.1, 1e-9);
    EXPECT_EQ(r.getValue(9), INVALID_DOUBLE);
    EXPECT_EQ(r.getValue(10), INVALID_DOUBLE);
    EXPECT_LT(r.getValue(11), INVALID_DOUBLE);
    EXPECT_LT(r.getValue(12), INVALID_DOUBLE);
    // Read back as the record formatter does: the chainage difference
    // (580), the design height (576), the station (578).
    ASSERT_EQ(formatR3dStakeCheckResult(&r, false), 0);
    EXPECT_NEAR(formatted(580), -0.5, 1e-9);
    EXPECT_NEAR(formatted(576), DESIGN_HEIGHT, 1e-9);
    EXPECT_EQ(formatted(578), 140.0);
    const auto points = fixedPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_STREQ(points[0].getPointId(), "140.000+R3.500");
    EXPECT_NEAR(points[0].getEasting(), 1003.5, 1e-9);
    EXPECT_NEAR(points[0].getNorthing(), 2040.0, 1e-9);
    EXPECT_EQ(points[0].getHeight(), DESIGN_HEIGHT);
    // The measurement under the id, by the road program.
    const auto measured = measurements(text(913).c_str());
    ASSERT_FALSE(measured.empty());
    EXPECT_STREQ(measured.back().getPointId(), "S1");
    EXPECT_EQ(measured.back().getAppId(), 96);
    EXPECT_EQ(measured.back().getAppSubId(), 2);
}

// A design point whose name would not fit a point id (16 characters) is
// refused with the point-data box, never cut; the result is recorded.
TEST_F(Road3DField, ADesignPointNameTooLongForAnIdIsRefusedNotCut)
{
    toDesignValues();
    alignment().horizontalPath().setStartChainage(10000.0);
    const struct
    {
        double right;
        std::vector<int> boxes;
        std::vector<std::string> points;
    } cases[] = {{2.5, {}, {"10040.000+R2.500"}}, {12.5, {BOX_POINT_DATA}, {}}};
    for (const auto& c : cases)
    {
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        const std::size_t before = records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK).size();
        const std::size_t pointsBefore = fixedPoints().size();
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, c.right, 10040.0), std::vector<int>{12470});
        StakeRoadDlgC* dialog = stake();
        ASSERT_TRUE(selectText(dialog->lineList(), 12802));
        dialog->setTarget(1000.0 + c.right, 2040.0, DESIGN_HEIGHT);
        dialog->computeValues();
        EXPECT_EQ(boxesOf([&] { EXPECT_EQ(dialog->recordResult(), 1); }), c.boxes) << c.right;
        EXPECT_EQ(records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK).size(), before + 1) << c.right;
        const auto points = fixedPoints();
        std::vector<std::string> added;
        for (std::size_t i = pointsBefore; i < points.size(); ++i)
            added.push_back(points[i].getPointId());
        EXPECT_EQ(added, c.points) << c.right;
    }
}

// A step to a station outside the alignment asks; declined, the step is
// undone.
TEST_F(Road3DField, ADeclinedStepOutsideTheAlignmentIsUndone)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 0, 340.0), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    ASSERT_TRUE(dialog->focusById(StakeRoadDlgC::CHAINAGE_LIST));
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_RIGHT); }), std::vector<int>{BOX_OUTSIDE});
    EXPECT_EQ(alignment().currentChainage(), 340.0);
    EXPECT_EQ(narrowOf(dialog->getChainageText()).find("340.000") != std::string::npos, true)
        << narrowOf(dialog->getChainageText());
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_RIGHT); }, 0), std::vector<int>{BOX_OUTSIDE});
    EXPECT_EQ(alignment().currentChainage(), 360.0);
}

// The curve centre: the centre record before the measurement, the
// differences after it, no stake result and no fixed point.
TEST_F(Road3DField, TheCurveCentreRecordsTheCentreAndItsDifferences)
{
    toDesignValues();
    values()->setValues(0, 0, 0, 250.0, 20.0, DESIGN_HEIGHT);
    values()->updateCurveSoftkey();
    ASSERT_TRUE(values()->isCurveSoftkeyShown());
    EXPECT_EQ(press(EnterValuesDlgC::KEY_CURVE_CENTRE), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    ASSERT_TRUE(dialog->isCurveCentreMode());
    EXPECT_NEAR(dialog->getDesignPoint().getX(), 1100.0, 1e-6);
    EXPECT_NEAR(dialog->getDesignPoint().getY(), 2100.0, 1e-6);
    EXPECT_EQ(dialog->getDesignPoint().getHeight(), DESIGN_HEIGHT);
    aimAt(1100.2, 2099.9, 100.3);
    dialog->getPointId().assignNarrow("C1");
    EXPECT_EQ(press(StakeRoadDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_RECORDED});
    const std::vector<int> stored = types(rows(text(913).c_str()));
    const auto centre = std::find(stored.begin(), stored.end(), TYPE_CENTRE);
    const auto measurement = std::find(centre, stored.end(), 10);
    const auto result = std::find(measurement, stored.end(), TYPE_CENTRE_RESULT);
    EXPECT_NE(result, stored.end()) << ::testing::PrintToString(stored);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), TYPE_STAKE_CHECK), 0);
    EXPECT_TRUE(fixedPoints().empty());
    const auto centres = records<FSR3dCenterPointC>(TYPE_CENTRE);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_STREQ(centres[0].getPointId(), "C1");
    EXPECT_NEAR(centres[0].getX(), 1100.0, 1e-6);
    EXPECT_NEAR(centres[0].getY(), 2100.0, 1e-6);
    const auto deltas = records<FSR3dCenterPointResultC>(TYPE_CENTRE_RESULT);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_NEAR(deltas[0].getDeltaX(), -0.2, 1e-6);
    EXPECT_NEAR(deltas[0].getDeltaY(), 0.1, 1e-6);
    EXPECT_NEAR(deltas[0].getDeltaHeight(), -0.3, 1e-6);
}

// A result the storage refuses: the memory box and no recorded notice, the
// values stay on screen.
TEST_F(Road3DField, ARefusedRecordKeepsTheValuesOnScreen)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 0, 140.0), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    dialog->setTarget(1000.3, 2040.5, 99.0);
    dialog->computeValues();
    const double offset = dialog->getOffset();
    ASSERT_NEAR(offset, -0.3, 1e-9);
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxesOf([&] { EXPECT_EQ(dialog->recordResult(), 0); }), (std::vector<int>{BOX_MEMORY_FULL}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(dialog->getOffset(), offset);
    EXPECT_TRUE(records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK).empty());

    // Through the record key (no distance, the target taken): the same, and
    // the point id stays for the next try.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    const std::string id = msgbox::narrow(dialog->getPointId());
    FSStorageC::getInstance()->setMemoryFull(true);
    CommandC* command = nullptr;
    const std::vector<int> keyBoxes = boxesOf([&] { dialog->recordPoint(command); });
    delete command;
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(keyBoxes, (std::vector<int>{BOX_MEMORY_FULL}));
    EXPECT_EQ(msgbox::narrow(dialog->getPointId()), id);
    EXPECT_TRUE(records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK).empty());
}

// The measurement, the staked design point and the result of one key press
// taken by the job, their commit refused: the memory box alone (no recorded
// notice, no long beep), nothing in the job, and the dialog as before the
// key: the target, the offset shown and the point id stay for the next try,
// which records them.
TEST_F(Road3DField, AStakeResultWhoseCommitIsRefusedKeepsTheTargetAndTheValues)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 3.5, 140.0), std::vector<int>{12470});
    StakeRoadDlgC* dialog = stake();
    ASSERT_TRUE(selectText(dialog->lineList(), 12802));
    aimAt(1003.8, 2040.5, 99.9);
    dialog->getPointId().assignNarrow("S1");
    const std::size_t measuredBefore = measurements(text(913).c_str()).size();
    const int beeps = calls("beepLong");
    ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits(text(913).c_str(), FS_CONTENT_MEASUREMENT,
                                                         "NEW.fs_itemtype = " + std::to_string(TYPE_STAKE_CHECK)));
    EXPECT_EQ(press(StakeRoadDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_MEMORY_FULL});
    refusedcommit::allowCommits();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(calls("beepLong"), beeps);
    EXPECT_TRUE(records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK).empty());
    EXPECT_TRUE(fixedPoints().empty());
    EXPECT_EQ(measurements(text(913).c_str()).size(), measuredBefore);
    EXPECT_NEAR(dialog->getOffset(), -0.3, 1e-9);
    EXPECT_NEAR(dialog->getTargetEasting(), 1003.8, 1e-9);
    EXPECT_EQ(narrowOf(dialog->getPointId()), "S1");

    EXPECT_EQ(press(StakeRoadDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_RECORDED});
    const auto results = records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(results[0].getName(), "S1");
    EXPECT_NEAR(results[0].getValue(3), -0.3, 1e-9);
    EXPECT_EQ(fixedPoints().size(), 1u);
    // Recorded: the target dropped, the values cleared for the next station.
    EXPECT_FALSE(isValidDouble(dialog->getOffset()));
}

// The line list offers the edges the road has; a stored mode selects its
// line; stepping without an interval changes nothing; a reset leaves no
// gradient, so the confirmation refuses.
TEST_F(Road3DField, TheSlopeDefinitionOffersTheRoadsLinesAndNeedsAGradient)
{
    const struct
    {
        double left, right;
        std::int32_t mode;
        std::vector<TEXT_ID> items;
        TEXT_ID selected;
    } cases[] = {
        {0.0, 0.0, 1, {12801}, 12801},
        {2.5, 0.0, 0, {12801, 12800}, 12800},
        {2.5, 3.5, 2, {12801, 12802, 12800}, 12802},
    };
    toDesignValues();
    for (const auto& c : cases)
    {
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        alignment().setReferenceMode(c.mode);
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE, c.left, c.right, 150.0, INVALID_DOUBLE),
                  std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
        DefineSlopeDlgC* dialog = slopeDefinition();
        EXPECT_EQ(itemsOf(dialog->lineList()), c.items) << c.left << " " << c.right;
        EXPECT_EQ(dialog->lineList().getSelectedTextId(), c.selected);
    }
    DefineSlopeDlgC* dialog = slopeDefinition();
    const std::string text = narrowOf(dialog->getChainageText());
    ASSERT_TRUE(dialog->focusById(DefineSlopeDlgC::CHAINAGE_LIST));
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(narrowOf(dialog->getChainageText()), text);
    // A gradient beyond the field's range: the box, the gradient taken
    // before, the focus back on the field.
    const auto edited = [&](double gradient, int escapes) {
        dialog->setGradient(gradient);
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&dialog->gradientField());
        const std::vector<int> shown = boxesOf([&] { dialog->filterCommand(command); }, escapes);
        delete command;
        return shown;
    };
    // (The operator's other choices, not yet confirmed, stay too.)
    ASSERT_TRUE(selectText(dialog->typeList(), 12827));
    EXPECT_EQ(edited(0.4, 0), std::vector<int>{});
    EXPECT_EQ(edited(64.0, 1), std::vector<int>{BOX_GRADIENT_RANGE});
    ASSERT_EQ(topId(), DefineSlopeDlgC::DIALOG_ID);
    EXPECT_EQ(dialog->getGradient(), 0.4);
    EXPECT_EQ(dialog->typeList().getSelectedTextId(), 12827);
    EXPECT_TRUE(dialog->gradientField().isWidgetFocused());
    EXPECT_EQ(press(DefineSlopeDlgC::KEY_RESET), std::vector<int>{});
    // Confirmed without a gradient: the definition goes into the alignment,
    // nothing into the job, the dialog stays.
    EXPECT_EQ(press(DefineSlopeDlgC::KEY_CONFIRM), std::vector<int>{BOX_CHECK_OBJECT});
    EXPECT_EQ(topId(), DefineSlopeDlgC::DIALOG_ID);
    EXPECT_TRUE(records<FSR3dEnterC>(TYPE_ENTER).empty());
    EXPECT_EQ(alignment().getSlopeDefined(), 1);
    EXPECT_EQ(alignment().getSlopeType(), 0);
    EXPECT_EQ(alignment().getReferenceMode(), 1);
}

// The design values' record and the slope definition's, with the job's
// measurement file held by another program: the box, the dialog stays,
// the alignment's slope as it was and no row added. Let go, the same key
// stores the record once and opens what it opens unheld.
TEST_F(Road3DField, ADesignRecordTheJobRefusesKeepsItsDialogAndTheSameKeyStoresOnceLetGo)
{
    struct CaseT
    {
        const char* what;
        std::int16_t stays;
        std::int16_t softkey;
        bool answersInfo; // the stake information box first
        std::int16_t next;
    };
    const CaseT cases[] = {
        {"stake-out", EnterValuesDlgC::DIALOG_ID, EnterValuesDlgC::KEY_STAKE, false, StakeRoadDlgC::DIALOG_ID},
        {"road check", EnterValuesDlgC::DIALOG_ID, EnterValuesDlgC::KEY_CHECK, true, CheckRoadDlgC::DIALOG_ID},
        {"slope definition", DefineSlopeDlgC::DIALOG_ID, DefineSlopeDlgC::KEY_CONFIRM, false,
         StakeSlopeDlgC::DIALOG_ID},
    };
    toDesignValues();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        ASSERT_EQ(topId(), EnterValuesDlgC::DIALOG_ID);
        values()->setValues(2.5, 3.5, 0.0, 150.0, 20.0, DESIGN_HEIGHT);
        if (c.stays == DefineSlopeDlgC::DIALOG_ID)
        {
            ASSERT_EQ(press(EnterValuesDlgC::KEY_SLOPE), std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
            ASSERT_TRUE(selectText(slopeDefinition()->typeList(), 12826));
            slopeDefinition()->setGradient(0.5);
        }
        const std::string job = text(913);
        const std::vector<recording::RecordingRowT> before = rows(job.c_str());
        const std::size_t entered = records<FSR3dEnterC>(TYPE_ENTER).size();
        const std::uint8_t defined = alignment().getSlopeDefined();
        const std::int32_t type = alignment().getSlopeType();
        const double gradient = alignment().getSlopeGradient();
        const std::int32_t mode = alignment().getReferenceMode();
        {
            LockHolderC holder(m_root.host("Internal Memory/DB/" +
                                           ISDatabaseC::makeFileName(job, FS_CONTENT_MEASUREMENT)),
                               "exclusive", m_root.outside());
            ASSERT_TRUE(holder.holds()) << holder.answer();
            // The busy pauses run on the fixture's clock.
            ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            if (c.answersInfo)
                pushKey(KEY_SOFT4);
            const std::vector<int> refused = press(c.softkey);
            EXPECT_EQ(std::count(refused.begin(), refused.end(), BOX_JOB_IN_USE), 1)
                << ::testing::PrintToString(refused);
        }
        EXPECT_EQ(topId(), c.stays);
        EXPECT_EQ(rows(job.c_str()), before) << "nothing stored while held";
        EXPECT_EQ(alignment().getSlopeDefined(), defined);
        EXPECT_EQ(alignment().getSlopeType(), type);
        EXPECT_EQ(alignment().getSlopeGradient(), gradient);
        EXPECT_EQ(alignment().getReferenceMode(), mode);

        if (c.answersInfo)
            pushKey(KEY_SOFT4);
        const std::vector<int> stored = press(c.softkey, c.answersInfo ? 0 : 3);
        EXPECT_EQ(std::count(stored.begin(), stored.end(), BOX_JOB_IN_USE), 0) << ::testing::PrintToString(stored);
        EXPECT_EQ(topId(), c.next);
        EXPECT_EQ(records<FSR3dEnterC>(TYPE_ENTER).size(), entered + 1);
        EXPECT_EQ(rows(job.c_str()).size(), before.size() + 1);
    }
}

// The slope stake-out of the worked case: a point 4 right of the centre
// line and 1 below the design height on a right-hand rising slope of 1:2.
TEST_F(Road3DField, TheSlopeStakeOutGivesTheDifferencesToTheSlope)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE, 0, 0, 140.0), std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
    DefineSlopeDlgC* definition = slopeDefinition();
    ASSERT_TRUE(selectText(definition->typeList(), 12826));
    definition->setGradient(0.5);
    EXPECT_EQ(press(DefineSlopeDlgC::KEY_CONFIRM), std::vector<int>{StakeSlopeDlgC::DIALOG_ID});
    const auto entered = records<FSR3dEnterC>(TYPE_ENTER);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].getMode(), 1);
    EXPECT_EQ(entered[0].getValue(5), 0.5);
    StakeSlopeDlgC* dialog = slopeStake();
    dialog->setTarget(1004.0, 2040.0, DESIGN_HEIGHT - 1.0);
    dialog->computeValues();
    EXPECT_NEAR(dialog->getVerticalDifference(), 1.0, 1e-9);
    EXPECT_NEAR(dialog->getVerticalDistance(), 1.0, 1e-9);
    EXPECT_EQ(narrowOf(dialog->getVerticalWord()), word(17));
    EXPECT_EQ(narrowOf(dialog->getVerticalText()), word(12829));
    EXPECT_NEAR(dialog->getHorizontalDifference(), 2.0, 1e-9);
    EXPECT_EQ(narrowOf(dialog->getHorizontalWord()), word(19));
    EXPECT_NEAR(dialog->getPointGradient(), 0.25, 1e-12);
    EXPECT_NEAR(dialog->getShownOffset(), -4.0, 1e-9);
    EXPECT_NEAR(dialog->getShownHeightDifference(), -1.0, 1e-9);
    // On the other side, and on the centre line: no slope differences.
    for (double easting : {996.0, 1000.0})
    {
        dialog->setTarget(easting, 2040.0, DESIGN_HEIGHT - 1.0);
        dialog->computeValues();
        EXPECT_EQ(dialog->getVerticalDifference(), INVALID_DOUBLE) << easting;
        EXPECT_EQ(dialog->getHorizontalDifference(), INVALID_DOUBLE) << easting;
        EXPECT_EQ(narrowOf(dialog->getVerticalWord()), "") << easting;
        EXPECT_EQ(narrowOf(dialog->getHorizontalWord()), "") << easting;
    }
    dialog->setChainageDifference(-1e-6);
    dialog->refreshLabels();
    EXPECT_EQ(narrowOf(dialog->getChainageWord()), word(17));
}

// The slope stake-out's record in the slots the formatter and the viewer
// read: the point gradient at slope value 6, the measured height at 8.
TEST_F(Road3DField, TheSlopeResultKeepsItsValuesWhereTheyAreRead)
{
    toDesignValues();
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE, 0, 0, 140.0), std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
    ASSERT_TRUE(selectText(slopeDefinition()->typeList(), 12826));
    slopeDefinition()->setGradient(0.5);
    EXPECT_EQ(press(DefineSlopeDlgC::KEY_CONFIRM), std::vector<int>{StakeSlopeDlgC::DIALOG_ID});
    aimAt(1004.0, 2040.2, DESIGN_HEIGHT - 1.0);
    slopeStake()->getPointId().assignNarrow("B1");
    EXPECT_EQ(press(StakeSlopeDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_RECORDED});
    const auto results = records<FSR3dSlopeResultC>(TYPE_SLOPE);
    ASSERT_EQ(results.size(), 1u);
    const FSR3dSlopeResultC& r = results[0];
    EXPECT_STREQ(r.getName(), "B1");
    EXPECT_EQ(r.getSecondMode(), 1);
    EXPECT_NEAR(r.getValue(6), -0.2, 1e-9) << "chainage difference";
    EXPECT_EQ(r.getValue(5), 140.0) << "current chainage";
    EXPECT_NEAR(r.getSlopeValue(1), -4.0, 1e-9) << "shown offset";
    EXPECT_NEAR(r.getSlopeValue(2), -1.0, 1e-9) << "shown height difference";
    EXPECT_NEAR(r.getSlopeValue(4), std::sqrt(17.0), 1e-9) << "slope distance";
    EXPECT_NEAR(r.getSlopeValue(5), 1.0, 1e-9) << "vertical difference";
    EXPECT_NEAR(r.getSlopeValue(6), 0.25, 1e-9) << "point gradient";
    EXPECT_NEAR(r.getSlopeValue(7), 2.0, 1e-9) << "horizontal difference";
    EXPECT_EQ(r.getSlopeValue(8), DESIGN_HEIGHT - 1.0) << "measured height";
    // Read back as the record formatter does: the point gradient in
    // percent (588), the measured height (83).
    ASSERT_EQ(formatR3dSlopeResult(&r, false), 0);
    EXPECT_NEAR(formatted(588), 25.0, 1e-9);
    EXPECT_EQ(formatted(83), DESIGN_HEIGHT - 1.0);
    const auto points = fixedPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_STREQ(points[0].getPointId(), "140.000");
}

// The road check: the centre line only for widths up to 0.0001; a point on
// a chosen edge lies at offset 0; the words at their thresholds.
TEST_F(Road3DField, TheRoadCheckOffersTheEdgesAndShowsWhereThePointLies)
{
    const struct
    {
        double width;
        std::vector<TEXT_ID> items;
    } cases[] = {{0.0001, {12801}}, {0.00011, {12801, 12802, 12800}}};
    toDesignValues();
    for (const auto& c : cases)
    {
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        pushKey(KEY_SOFT4);
        ASSERT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, c.width, c.width, 150.0, 20.0, DESIGN_HEIGHT, 0),
                  (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
        EXPECT_EQ(itemsOf(check()->lineList()), c.items) << c.width;
    }
    boxesOf([&] { deliverKey(KEY_ESC); }, 0);
    pushKey(KEY_SOFT4);
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, 2.5, 3.5, 150.0, 20.0, DESIGN_HEIGHT, 0),
              (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
    CheckRoadDlgC* dialog = check();
    ASSERT_TRUE(selectText(dialog->lineList(), 12800));
    dialog->setTarget(997.5, 2060.0, DESIGN_HEIGHT + 0.2);
    dialog->computeValues();
    EXPECT_NEAR(dialog->getOffset(), 0.0, 1e-9);
    EXPECT_NEAR(dialog->getHeightDifferenceShown(), 0.2, 1e-9);
    EXPECT_EQ(narrowOf(dialog->getCutFillWord()), word(16));
    // Beyond the left edge by 0.3: 0.3 out from it, to the left.
    dialog->setTarget(997.2, 2060.0, DESIGN_HEIGHT);
    dialog->computeValues();
    EXPECT_NEAR(dialog->getOffset(), -0.3, 1e-9);
    EXPECT_NEAR(dialog->getDeltaEast(), 0.3, 1e-9);
    EXPECT_NEAR(dialog->getDeltaNorth(), 0.0, 1e-9);
    const struct
    {
        double raw, height;
        TEXT_ID side, cutFill;
    } words[] = {{-0.000001, -0.000001, 19, 16}, {-0.0000011, -0.0000011, 18, 17}};
    for (const auto& w : words)
    {
        dialog->refreshWords(w.raw, w.height);
        EXPECT_EQ(narrowOf(dialog->getSideWord()), word(w.side)) << w.raw;
        EXPECT_EQ(narrowOf(dialog->getCutFillWord()), word(w.cutFill)) << w.height;
    }
}

// The road check's record: kind 2, the line, the values in their slots.
TEST_F(Road3DField, TheRoadCheckRecordsWhereThePointLies)
{
    toDesignValues();
    pushKey(KEY_SOFT4);
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_CHECK, 2.5, 3.5, 150.0, 20.0, DESIGN_HEIGHT, 0),
              (std::vector<int>{BOX_STAKE_INFO, CheckRoadDlgC::DIALOG_ID}));
    ASSERT_TRUE(selectText(check()->lineList(), 12802));
    aimAt(1003.0, 2060.0, DESIGN_HEIGHT + 0.2);
    check()->getPointId().assignNarrow("K1");
    EXPECT_EQ(press(CheckRoadDlgC::KEY_MEASURE_RECORD), std::vector<int>{BOX_RECORDED});
    const auto results = records<FSR3dStakeCheckResultC>(TYPE_STAKE_CHECK);
    ASSERT_EQ(results.size(), 1u);
    const FSR3dStakeCheckResultC& r = results[0];
    EXPECT_STREQ(r.getName(), "K1");
    EXPECT_EQ(r.getFirstMode(), 2);
    EXPECT_EQ(r.getSecondMode(), 2);
    EXPECT_NEAR(r.getValue(2), -0.5, 1e-9);
    EXPECT_EQ(r.getValue(3), INVALID_DOUBLE);
    EXPECT_NEAR(r.getValue(4), 160.0, 1e-9);
    EXPECT_NEAR(r.getValue(7), DESIGN_HEIGHT, 1e-9);
    EXPECT_NEAR(r.getValue(8), 0.2, 1e-9);
    EXPECT_NEAR(r.getValue(9), 0.5, 1e-9);
    EXPECT_NEAR(r.getValue(10), 0.0, 1e-9);
    EXPECT_EQ(r.getValue(11), INVALID_DOUBLE);
    EXPECT_TRUE(fixedPoints().empty());
}

// A slope check whose projection fails keeps the kernel's signs and the
// texts as they were.
TEST_F(Road3DField, ASlopeCheckWithoutAProjectionKeepsTheKernelsSigns)
{
    toDesignValues();
    pushKey(KEY_SOFT4);
    ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE_CHECK, 0, 0, 150.0, 20.0, DESIGN_HEIGHT, 0),
              (std::vector<int>{BOX_STAKE_INFO, CheckSlopeDlgC::DIALOG_ID}));
    CheckSlopeDlgC* dialog = slopeCheck();
    dialog->setTarget(1002.0, 2060.0, DESIGN_HEIGHT + 0.5);
    dialog->computeValues();
    EXPECT_NEAR(dialog->getOffset(), -2.0, 1e-9);
    EXPECT_NEAR(dialog->getHeightDifferenceShown(), 0.5, 1e-9);
    EXPECT_NEAR(dialog->getGradient(), 0.25, 1e-9);
    EXPECT_EQ(narrowOf(dialog->getHeightWord()), word(12830));
    EXPECT_EQ(narrowOf(dialog->getLineWord()), word(12829));
    // A road whose elements all end before the point: nothing projects.
    PathC& path = alignment().horizontalPath();
    path.clear();
    std::vector<std::unique_ptr<SegmentC>> elements;
    elements.push_back(line(0, 0, 10, 0));
    elements.push_back(line(10, 0, 20, 0));
    elements.push_back(line(20, 0, 30, 0));
    for (auto& e : elements)
        ASSERT_TRUE(path.append(e));
    alignment().requestFullSearch();
    dialog->setTarget(50.0, 5.0, DESIGN_HEIGHT + 0.5);
    dialog->computeValues();
    EXPECT_EQ(dialog->getOffset(), INVALID_DOUBLE);
    EXPECT_EQ(dialog->getHeightDifferenceShown(), INVALID_DOUBLE);
    EXPECT_EQ(narrowOf(dialog->getHeightWord()), word(12830));
    EXPECT_EQ(narrowOf(dialog->getLineWord()), word(12829));
}
// A point search from either check: the point found becomes the target and
// the values follow it when the check comes back on top.
TEST_F(Road3DField, TheChecksTakeTheSearchedPoint)
{
    const struct
    {
        std::int16_t open, search, dialog;
    } cases[] = {{EnterValuesDlgC::KEY_CHECK, CheckRoadDlgC::KEY_SEARCH, CheckRoadDlgC::DIALOG_ID},
                 {EnterValuesDlgC::KEY_SLOPE_CHECK, CheckSlopeDlgC::KEY_SEARCH, CheckSlopeDlgC::DIALOG_ID}};
    EditorSearchD search;
    PointSearchIC::install(&search);
    toDesignValues();
    FSFixedPointC point;
    point.setJobName(text(913).c_str());
    point.setPointId("FP1");
    point.setEasting(1002.0);
    point.setNorthing(2060.0);
    point.setHeight(DESIGN_HEIGHT + 0.5);
    point.setCode("");
    ASSERT_TRUE(point.store());
    search.answerId = "FP1";
    search.answerRef = point.getRecordRef();
    for (const auto& c : cases)
    {
        if (topId() != EnterValuesDlgC::DIALOG_ID)
            boxesOf([&] { deliverKey(KEY_ESC); }, 0);
        pushKey(KEY_SOFT4);
        ASSERT_EQ(openWith(c.open, 2.5, 3.5, 150.0, 20.0, DESIGN_HEIGHT, 0),
                  (std::vector<int>{BOX_STAKE_INFO, c.dialog}));
        auto* dialog = dynamic_cast<CommonBaseMeasDlg*>(top());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(pressSoftkey(c.search));
        ASSERT_NE(m_quill->getTopApplication(), m_appl) << "the search runs above the program";
        m_quill->endApplication();
        draw();
        ASSERT_EQ(top(), dialog);
        EXPECT_FALSE(dialog->isSearchRunning()) << c.dialog;
        EXPECT_EQ(narrowOf(dialog->getPointId()), "FP1") << c.dialog;
        EXPECT_EQ(dialog->getTargetEasting(), 1002.0) << c.dialog;
        EXPECT_EQ(dialog->getTargetNorthing(), 2060.0) << c.dialog;
        EXPECT_EQ(dialog->getTargetHeight(), DESIGN_HEIGHT + 0.5) << c.dialog;
        EXPECT_NEAR(dialog->getChainage(), 160.0, 1e-9) << c.dialog;
    }
    PointSearchIC::install(nullptr);
}


// The record key of the stake-outs and checks with a distance measured and
// the compensator out of range: the compensator box alone. Nothing reaches
// the job (the point of the last record is not recorded again), no recorded
// notice, no long beep, and the id stays; with the compensator back the key
// records the new distance under that id, once.
struct RecordKeyCase
{
    const char* name;
    std::int16_t measureRecord, distance, record, chainageList;
    int resultType;
};
const RecordKeyCase RECORD_KEY_CASES[] = {
    {"StakeRoad", StakeRoadDlgC::KEY_MEASURE_RECORD, StakeRoadDlgC::KEY_DISTANCE, StakeRoadDlgC::KEY_RECORD,
     StakeRoadDlgC::CHAINAGE_LIST, TYPE_STAKE_CHECK},
    {"StakeSlope", StakeSlopeDlgC::KEY_MEASURE_RECORD, StakeSlopeDlgC::KEY_DISTANCE, StakeSlopeDlgC::KEY_RECORD,
     StakeSlopeDlgC::CHAINAGE_LIST, TYPE_SLOPE},
    {"CheckRoad", CheckRoadDlgC::KEY_MEASURE_RECORD, CheckRoadDlgC::KEY_DISTANCE, CheckRoadDlgC::KEY_RECORD, 0,
     TYPE_STAKE_CHECK},
    {"CheckSlope", CheckSlopeDlgC::KEY_MEASURE_RECORD, CheckSlopeDlgC::KEY_DISTANCE, CheckSlopeDlgC::KEY_RECORD, 0,
     TYPE_SLOPE},
};
void PrintTo(const RecordKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class Road3DRecordKey : public Road3DField, public ::testing::WithParamInterface<RecordKeyCase>
{
protected:
    // The dialog of the case opened from the design values at 140 (the
    // stake-outs) or 150 (the checks).
    void open(const RecordKeyCase& c)
    {
        if (c.measureRecord == StakeRoadDlgC::KEY_MEASURE_RECORD)
        {
            ASSERT_EQ(openWith(EnterValuesDlgC::KEY_STAKE, 0, 3.5, 140.0), std::vector<int>{12470});
            ASSERT_TRUE(selectText(stake()->lineList(), 12802));
        }
        else if (c.measureRecord == StakeSlopeDlgC::KEY_MEASURE_RECORD)
        {
            ASSERT_EQ(openWith(EnterValuesDlgC::KEY_SLOPE, 0, 0, 140.0),
                      std::vector<int>{DefineSlopeDlgC::DIALOG_ID});
            ASSERT_TRUE(selectText(slopeDefinition()->typeList(), 12826));
            slopeDefinition()->setGradient(0.5);
            ASSERT_EQ(press(DefineSlopeDlgC::KEY_CONFIRM), std::vector<int>{StakeSlopeDlgC::DIALOG_ID});
        }
        else
        {
            const bool road = c.measureRecord == CheckRoadDlgC::KEY_MEASURE_RECORD;
            pushKey(KEY_SOFT4);
            ASSERT_EQ(openWith(road ? EnterValuesDlgC::KEY_CHECK : EnterValuesDlgC::KEY_SLOPE_CHECK, 2.5, 3.5, 150.0,
                               20.0, DESIGN_HEIGHT, 0),
                      (std::vector<int>{BOX_STAKE_INFO, road ? CheckRoadDlgC::DIALOG_ID : CheckSlopeDlgC::DIALOG_ID}));
        }
    }
    // The ids of the job's measurements, in record order.
    std::vector<std::string> measuredIds()
    {
        std::vector<std::string> out;
        for (const FSMeasurementC& m : measurements(text(913).c_str()))
            out.push_back(m.getPointId());
        return out;
    }
    // The names of the results of the type, in record order.
    std::vector<std::string> resultNames(int type)
    {
        std::vector<std::string> out;
        if (type == TYPE_SLOPE)
            for (const FSR3dSlopeResultC& r : records<FSR3dSlopeResultC>(type))
                out.push_back(r.getName());
        else
            for (const FSR3dStakeCheckResultC& r : records<FSR3dStakeCheckResultC>(type))
                out.push_back(r.getName());
        return out;
    }
};

TEST_P(Road3DRecordKey, ARecordKeyTheCompensatorStopsRecordsNothing)
{
    const RecordKeyCase& c = GetParam();
    toDesignValues();
    ASSERT_NO_FATAL_FAILURE(open(c));
    auto* dialog = dynamic_cast<CommonBaseMeasDlg*>(top());
    ASSERT_NE(dialog, nullptr);
    aimAt(1003.8, 2040.5, DESIGN_HEIGHT - 0.1);
    dialog->getPointId().assignNarrow("P1");
    ASSERT_EQ(press(c.measureRecord), std::vector<int>{BOX_RECORDED});
    // The backsight's measurement, then the point's.
    std::vector<std::string> ids = measuredIds();
    ASSERT_EQ(ids, (std::vector<std::string>{"BS", "P1"}));
    ASSERT_EQ(resultNames(c.resultType), std::vector<std::string>{"P1"});
    ASSERT_EQ(narrowOf(dialog->getPointId()), "P2");
    // The next station, and a distance to the next point.
    if (c.chainageList != 0)
    {
        ASSERT_TRUE(dialog->focusById(c.chainageList));
        deliverKey(KEY_RIGHT);
    }
    aimAt(1003.6, 2060.3, DESIGN_HEIGHT + 0.1);
    EXPECT_EQ(press(c.distance), std::vector<int>{});
    const std::vector<recording::RecordingRowT> before = rows(text(913).c_str());
    const std::size_t pointsBefore = fixedPoints().size();
    const int beeps = calls("beepLong");

    // The record key, and the measure-and-record key beside it.
    ASSERT_EQ(devSetStatus(174, 2), 0);
    for (std::int16_t key : {c.record, c.measureRecord})
    {
        EXPECT_EQ(press(key), std::vector<int>{6030}) << key;
        EXPECT_EQ(rows(text(913).c_str()), before) << key;
        EXPECT_EQ(fixedPoints().size(), pointsBefore) << key;
        EXPECT_FALSE(inTransaction()) << key;
        EXPECT_EQ(calls("beepLong"), beeps) << key;
        EXPECT_EQ(narrowOf(dialog->getPointId()), "P2") << key;
    }

    ASSERT_EQ(devSetStatus(174, 0), 0);
    EXPECT_EQ(press(c.record), std::vector<int>{BOX_RECORDED});
    ids.push_back("P2");
    EXPECT_EQ(measuredIds(), ids);
    EXPECT_EQ(resultNames(c.resultType), (std::vector<std::string>{"P1", "P2"}));
}

// The instrument's distance status (160) follows its measurement and its
// clear, as on the instrument: a record key finds a distance only while
// none was cleared.
class DistanceTmcD : public survey::SurveyTmcD
{
public:
    using survey::SurveyTmcD::SurveyTmcD;
    short measDist(TMC_MEASURE_PRG program, bool wait) override
    {
        if (program == 3)
            devSetStatus(160, 0);
        if (program == 14)
            devSetStatus(160, 1);
        return survey::SurveyTmcD::measDist(program, wait);
    }
};

// The stake-outs' cases: they store a design point.
class Road3DStakeRecordKey : public Road3DRecordKey
{
protected:
    void SetUp() override
    {
        Road3DRecordKey::SetUp();
        TMCMgrIC::install(&m_distanceTmc);
    }
    void TearDown() override
    {
        TMCMgrIC::install(&m_tmc);
        Road3DRecordKey::TearDown();
    }
    DistanceTmcD m_distanceTmc{m_doubles.log};
};

// The record key of the stake-outs with the job's fixed-point file held by
// another program: the measurement is taken by the job, the design point
// is not; the box names the job, nothing stays in it, and the distance
// stays for the next try. Let go, the same key stores what a record the
// file was never held for stores: the measurement, the result and the
// design point, once each.
TEST_P(Road3DStakeRecordKey, ARecordTheFixedPointFileStopsIsStoredWholeByTheSameKeyOnceLetGo)
{
    const RecordKeyCase& c = GetParam();
    toDesignValues();
    ASSERT_NO_FATAL_FAILURE(open(c));
    auto* dialog = dynamic_cast<CommonBaseMeasDlg*>(top());
    ASSERT_NE(dialog, nullptr);
    const std::string job = text(913);
    struct AddedT
    {
        std::vector<int> types;      // to the measurement file, in order
        std::vector<std::string> ids; // of the measurements
        std::vector<std::string> results;
        std::size_t points = 0;      // to the fixed-point file
        double distance = 0.0;       // of the measurement
    };
    // One station: the distance, then the record key; what it added.
    const auto station = [&](const char* id, bool held) {
        AddedT added;
        const std::vector<recording::RecordingRowT> before = rows(job.c_str());
        const std::vector<std::string> idsBefore = measuredIds();
        const std::vector<std::string> resultsBefore = resultNames(c.resultType);
        const std::size_t pointsBefore = fixedPoints().size();
        dialog->getPointId().assignNarrow(id);
        EXPECT_EQ(press(c.distance), std::vector<int>{});
        if (held)
        {
            const std::string file =
                m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job, FS_CONTENT_FIXPOINT));
            LockHolderC holder(file, "exclusive", m_root.outside());
            EXPECT_TRUE(holder.holds()) << holder.answer();
            {
                // The busy pauses run on the fixture's clock.
                ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                EXPECT_EQ(press(c.record), std::vector<int>{BOX_JOB_IN_USE});
            }
            holder.release();
            EXPECT_EQ(rows(job.c_str()), before) << "nothing stays while held";
            EXPECT_EQ(fixedPoints().size(), pointsBefore);
            EXPECT_FALSE(inTransaction());
            EXPECT_EQ(narrowOf(dialog->getPointId()), id);
        }
        EXPECT_EQ(press(c.record), std::vector<int>{BOX_RECORDED});
        const std::vector<recording::RecordingRowT> after = rows(job.c_str());
        for (std::size_t i = before.size(); i < after.size(); ++i)
            added.types.push_back(after[i].type);
        const std::vector<std::string> ids = measuredIds();
        added.ids.assign(ids.begin() + static_cast<long>(idsBefore.size()), ids.end());
        const std::vector<std::string> results = resultNames(c.resultType);
        added.results.assign(results.begin() + static_cast<long>(resultsBefore.size()), results.end());
        added.points = fixedPoints().size() - pointsBefore;
        const auto measured = measurements(job.c_str());
        added.distance = measured.empty() ? 0.0 : measured.back().getSlopeDistance();
        return added;
    };
    aimAt(1003.8, 2040.5, DESIGN_HEIGHT - 0.1);
    const AddedT unheld = station("P1", false);
    EXPECT_EQ(unheld.types, (std::vector<int>{10, c.resultType}));
    EXPECT_EQ(unheld.ids, std::vector<std::string>{"P1"});
    EXPECT_EQ(unheld.results, std::vector<std::string>{"P1"});
    EXPECT_EQ(unheld.points, 1u);

    ASSERT_TRUE(dialog->focusById(c.chainageList));
    deliverKey(KEY_RIGHT);
    aimAt(1003.6, 2060.3, DESIGN_HEIGHT + 0.1);
    const AddedT retried = station("P2", true);
    EXPECT_EQ(retried.types, unheld.types);
    EXPECT_EQ(retried.ids, std::vector<std::string>{"P2"});
    EXPECT_EQ(retried.results, std::vector<std::string>{"P2"});
    EXPECT_EQ(retried.points, unheld.points);
    EXPECT_EQ(retried.distance, unheld.distance);
    EXPECT_EQ(narrowOf(dialog->getPointId()), "P3");
}

INSTANTIATE_TEST_SUITE_P(Road3DField, Road3DRecordKey, ::testing::ValuesIn(RECORD_KEY_CASES),
                         [](const ::testing::TestParamInfo<RecordKeyCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Road3DField, Road3DStakeRecordKey,
                         ::testing::ValuesIn(RECORD_KEY_CASES, RECORD_KEY_CASES + 2),
                         [](const ::testing::TestParamInfo<RecordKeyCase>& info) { return info.param.name; });

} // namespace
