// The horizontal alignment editor over the road 3D program: the checks of
// the end point, the elements the kernel receives from the entries (turning
// direction, radius side, parameter or length), the conversion between
// parameter and length, the refused and failing builds, the review that
// steps through stored elements and changes dialog with the kind, re-edit
// and discard of the last element, escape, the point search from re-edit,
// the start and continuation dialogs, the end that stores the alignment,
// and the measure dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Road3DEditorFixture.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/HorCurveDlgC.h"
#include "app/programs/roads/road3d/HorSpiralDlgC.h"
#include "app/programs/roads/road3d/HorStraightDlgC.h"
#include "app/programs/roads/road3d/PartialSpiralDlgC.h"
#include "app/programs/roads/road3d/Road3DMeaDlgC.h"
#include "app/programs/roads/road3d/StartPointDlgC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "support/RefusedCommit.h"

namespace horizontaleditor
{
using namespace road3dtest;

constexpr int BOX_CHECK = 12170;
constexpr int BOX_EQUAL = 12175;
constexpr int BOX_SURE = 12505;
constexpr int BOX_POSITIVE = 12515;
constexpr int BOX_END = 12520;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int BOX_DOUBLE_POINT = 6580;
constexpr int SELECTION = SelAlignFilesDlg::DIALOG_ID;

constexpr std::int16_t ok(std::int16_t d) { return static_cast<std::int16_t>(d + SegmentDlgC::KEY_OK); }

class Road3DHorizontalEditor : public Road3DEditorFixture
{
protected:
    // A new element dialog at the working point "A" (0, 0).
    template <class D>
    D* newElement(std::int16_t id)
    {
        newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
        setWorking("A", 0.0, 0.0);
        return open(new D(id, SegmentDlgC::MODE_NEW));
    }
    // The selection reviews the stored alignment from its first element.
    void review(const char* name)
    {
        // The selection keeps its choice when it is left: the name goes in
        // after.
        deliverKey(KEY_ESC);
        setText(1005, name);
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(msgbox::narrow(topAs<SelAlignFilesDlg>()->getHorizontalName()), name);
        press(SelAlignFilesDlg::KEY_REVIEW);
    }
    std::string number() const { return msgbox::narrow(topAs<SegmentDlgC>()->getElementNumber()); }
};

TEST_F(Road3DHorizontalEditor, TheEndPointMustBeCompleteAndApartFromTheStart)
{
    startRoad();
    const struct
    {
        double e;
        double n;
        std::vector<int> boxes;
    } cases[] = {
        {0.00005, 0.00005, {BOX_EQUAL}},
        {0.005, 0.005, {BOX_CHECK}}, // 0.0071 apart, below 0.01
        {INVALID_DOUBLE, 3.0, {BOX_CHECK}},
        {0.01, 0.0, {StartPointDlgC::CONTINUE_ID}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.e) + " " + std::to_string(c.n));
        auto* straight = newElement<HorStraightDlgC>(HorStraightDlgC::DIALOG_ID);
        straight->setEndPoint("B", c.e, c.n);
        EXPECT_EQ(press(ok(HorStraightDlgC::DIALOG_ID)), c.boxes);
        const bool accepted = c.boxes.front() == StartPointDlgC::CONTINUE_ID;
        EXPECT_EQ(horizontal().count(), accepted ? 1 : 0);
        if (!accepted)
        {
            // The entries stay through the activation the box caused.
            ASSERT_EQ(top(), straight);
            EXPECT_EQ(straight->getEndNorthing(), c.n);
            EXPECT_EQ(msgbox::narrow(straight->getEndPointId()), "B");
            pushKey(KEY_SOFT1);
            deliverKey(KEY_ESC);
        }
        else
        {
            // The working point moved to the end; the continuation shows it.
            EXPECT_EQ(msgbox::narrow(working().getName()), "B");
            EXPECT_EQ(working().getX(), 0.01);
            auto* next = topAs<StartPointDlgC>();
            ASSERT_NE(next, nullptr);
            EXPECT_NEAR(next->getChainage(), 0.01, 1e-12);
        }
        ASSERT_TRUE(topId() == SELECTION || accepted);
    }
}

TEST_F(Road3DHorizontalEditor, ACurveTurnsByItsDirectionAndARadiusTooSmallBuildsNothing)
{
    startRoad();
    // Chord 100 on radius 100: the arc subtends 2 asin(0.5).
    const double arc = 100.0 * 2.0 * std::asin(0.5);
    const struct
    {
        double radius;
        std::uint16_t direction;
        double signedRadius;
        std::vector<int> boxes;
    } cases[] = {
        {100.0, 0, 100.0, {StartPointDlgC::CONTINUE_ID}},
        {100.0, 1, -100.0, {StartPointDlgC::CONTINUE_ID}},
        {40.0, 0, 0.0, {BOX_CHECK}}, // chord 100 beyond the diameter 80
        {0.0, 0, 0.0, {BOX_CHECK}},  // the field takes 0, the kernel refuses it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.direction));
        auto* curve = newElement<HorCurveDlgC>(HorCurveDlgC::DIALOG_ID);
        curve->setEndPoint("B", 100.0, 0.0);
        curve->setRadius(c.radius);
        curve->getDirectionList().setSelectionAndInitial(c.direction);
        // The committed radius previews the arc (as entered).
        EXPECT_EQ(commit(curve, curve->fieldAt(HorCurveDlgC::RADIUS_FIELD)), std::vector<int>{});
        EXPECT_EQ(curve->getRadius(), c.radius);
        if (c.boxes.front() != BOX_CHECK)
            EXPECT_NEAR(curve->getLength(), arc, 1e-9);
        EXPECT_EQ(press(ok(HorCurveDlgC::DIALOG_ID)), c.boxes);
        if (c.boxes.front() == BOX_CHECK)
        {
            EXPECT_EQ(horizontal().count(), 0);
            EXPECT_EQ(top(), curve);
            pushKey(KEY_SOFT1);
            deliverKey(KEY_ESC);
            continue;
        }
        ASSERT_EQ(horizontal().count(), 1);
        auto* built = dynamic_cast<CurveC*>(horizontal().segmentAt(0));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getRadius(), c.signedRadius);
        EXPECT_NEAR(built->length(PATH_HORIZONTAL), arc, 1e-9);
        EXPECT_NEAR(arc, 104.7198, 5e-5);
        pushKey(KEY_SOFT1);
        deliverKey(KEY_ESC);
    }

    // -50 typed: the box, the radius empty and focused; 0 is taken.
    auto* curve = newElement<HorCurveDlgC>(HorCurveDlgC::DIALOG_ID);
    curve->setRadius(-50.0);
    EXPECT_EQ(commit(curve, curve->fieldAt(HorCurveDlgC::RADIUS_FIELD)), std::vector<int>{BOX_POSITIVE});
    EXPECT_EQ(curve->getRadius(), INVALID_DOUBLE);
    draw();
    EXPECT_TRUE(curve->isFocused(HorCurveDlgC::RADIUS_FIELD));
    curve->setRadius(0.0);
    EXPECT_EQ(commit(curve, curve->fieldAt(HorCurveDlgC::RADIUS_FIELD)), std::vector<int>{});
    EXPECT_EQ(curve->getRadius(), 0.0);
}

TEST_F(Road3DHorizontalEditor, AFullSpiralGetsItsRadiiByTheSideAndDirectionAndConvertsItsValue)
{
    startRoad();
    // A clothoid of A 100 (R 200, L 50) from its origin: the end point at
    // its chord.
    const double chord = clothoidChord(0.0, 50.0, 100.0);
    for (std::uint16_t direction : {0, 1})
    {
        SCOPED_TRACE(direction);
        auto* spiral = newElement<HorSpiralDlgC>(HorSpiralDlgC::DIALOG_ID);
        spiral->setEndPoint("B", chord, 0.0);
        spiral->setRadius(200.0);
        spiral->getSideList().setSelectionAndInitial(0);      // 12805, entering
        spiral->getKindList().setSelectionAndInitial(0);      // the parameter first
        spiral->getDirectionList().setSelectionAndInitial(direction);
        spiral->setValue(50.0);
        // Typed as a length: the choice steps to 12804 (no conversion of a
        // value typed after it).
        ASSERT_TRUE(focus(spiral, HorSpiralDlgC::DIALOG_ID + HorSpiralDlgC::KIND_LIST));
        key(KEY_RIGHT);
        ASSERT_EQ(spiral->getKindList().getSelectedTextId(), HorSpiralDlgC::LENGTH_TEXT);
        spiral->setValue(50.0);
        EXPECT_EQ(msgbox::narrow(spiral->getValueLabel()), "Length L");
        EXPECT_EQ(press(ok(HorSpiralDlgC::DIALOG_ID)), std::vector<int>{StartPointDlgC::CONTINUE_ID});
        ASSERT_EQ(horizontal().count(), 1);
        auto* built = dynamic_cast<SpiralC*>(horizontal().segmentAt(0));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getStartRadius(), INVALID_DOUBLE);
        EXPECT_EQ(built->getEndRadius(), direction == 0 ? 200.0 : -200.0);
        EXPECT_NEAR(built->length(PATH_HORIZONTAL), 50.0, 1e-9);
        EXPECT_EQ(built->getSpiralType(), 0);
        pushKey(KEY_SOFT1);
        deliverKey(KEY_ESC);
    }

    // Length 50 with radius 200 as the parameter: A = sqrt(R L) = 100; back
    // again 50; without a radius nothing.
    auto* spiral = newElement<HorSpiralDlgC>(HorSpiralDlgC::DIALOG_ID);
    spiral->setEndPoint("B", chord, 0.0);
    spiral->setRadius(200.0);
    ASSERT_TRUE(focus(spiral, HorSpiralDlgC::DIALOG_ID + HorSpiralDlgC::KIND_LIST));
    key(KEY_RIGHT);
    spiral->setValue(50.0);
    key(KEY_LEFT);
    EXPECT_EQ(spiral->getKindList().getSelectedTextId(), HorSpiralDlgC::PARAMETER_TEXT);
    EXPECT_NEAR(spiral->getValue(), 100.0, 1e-9);
    EXPECT_EQ(msgbox::narrow(spiral->getValueLabel()), "Param. A");
    key(KEY_RIGHT);
    EXPECT_NEAR(spiral->getValue(), 50.0, 1e-9);
    spiral->setRadius(INVALID_DOUBLE);
    key(KEY_LEFT);
    EXPECT_EQ(spiral->getValue(), INVALID_DOUBLE);
    // A negative value: the box, the value empty and focused.
    spiral->setValue(-5.0);
    EXPECT_EQ(commit(spiral, spiral->fieldAt(HorSpiralDlgC::VALUE_FIELD)), std::vector<int>{BOX_POSITIVE});
    EXPECT_EQ(spiral->getValue(), INVALID_DOUBLE);
    draw();
    EXPECT_TRUE(spiral->isFocused(HorSpiralDlgC::VALUE_FIELD));
}

TEST_F(Road3DHorizontalEditor, APartialSpiralKeepsItsRadiiAsTypedWhenItsBuildFails)
{
    startRoad();
    // A 100 from R 200 to R 100: from 50 to 100 along the clothoid.
    const double chord = clothoidChord(50.0, 100.0, 100.0);
    auto* partial = newElement<PartialSpiralDlgC>(PartialSpiralDlgC::DIALOG_ID);
    partial->setRadii(200.0, 100.0);
    partial->setValue(100.0);
    partial->getDirectionList().setSelectionAndInitial(1); // 12807, left
    partial->setEndPoint("B", chord + 3.0, 0.0);            // off the clothoid
    EXPECT_EQ(press(ok(PartialSpiralDlgC::DIALOG_ID)), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(horizontal().count(), 0);
    EXPECT_EQ(partial->getStartRadius(), 200.0);
    EXPECT_EQ(partial->getEndRadius(), 100.0);
    partial->setEndPoint("B", chord, 0.0);
    EXPECT_EQ(press(ok(PartialSpiralDlgC::DIALOG_ID)), std::vector<int>{StartPointDlgC::CONTINUE_ID});
    ASSERT_EQ(horizontal().count(), 1);
    auto* built = dynamic_cast<SpiralC*>(horizontal().segmentAt(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getStartRadius(), -200.0);
    EXPECT_EQ(built->getEndRadius(), -100.0);
    EXPECT_NEAR(built->length(PATH_HORIZONTAL), 50.0, 1e-9);
}

TEST_F(Road3DHorizontalEditor, ReviewStepsRoundTheStoredElementsChangingDialogWithTheKind)
{
    {
        Road3DDataC writer;
        std::vector<std::unique_ptr<SegmentC>> elements;
        elements.push_back(line(0, 0, 100, 0));
        elements.push_back(curve(100, 0, 200, 0, 100.0));
        elements.push_back(line(200, 0, 300, 0));
        ASSERT_TRUE(storePath(writer, "ALN_R", PATH_HORIZONTAL, std::move(elements), 500.0));
    }
    startRoad();
    review("ALN_R");
    ASSERT_EQ(topId(), HorStraightDlgC::REVIEW_ID);
    auto* first = topAs<HorStraightDlgC>();
    EXPECT_EQ(number(), "1");
    EXPECT_EQ(msgbox::narrow(first->getElementLabel()), "Straight");
    EXPECT_EQ(first->getStartChainage(), 500.0);
    EXPECT_EQ(first->getEndChainage(), 600.0);
    EXPECT_EQ(first->getStartEasting(), 0.0);
    EXPECT_NEAR(first->getAzimuth(), M_PI / 2.0, 1e-12);
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{HorCurveDlgC::REVIEW_ID});
    auto* arc = topAs<HorCurveDlgC>();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(number(), "2");
    EXPECT_EQ(msgbox::narrow(arc->getElementLabel()), "Curve");
    EXPECT_EQ(arc->getRadius(), 100.0);
    EXPECT_EQ(msgbox::narrow(arc->getDirectionText()), "Right");
    EXPECT_EQ(arc->getStartChainage(), 600.0);
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{HorStraightDlgC::REVIEW_ID});
    auto* third = topAs<HorStraightDlgC>();
    EXPECT_EQ(number(), "3");
    EXPECT_NEAR(third->getStartChainage(), 600.0 + 100.0 * 2.0 * std::asin(0.5), 1e-9);
    // Round to the first: the same dialog, refreshed.
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{});
    EXPECT_EQ(top(), third);
    EXPECT_EQ(number(), "1");
    EXPECT_EQ(third->getStartChainage(), 500.0);
    EXPECT_EQ(key(KEY_LEFT), std::vector<int>{});
    EXPECT_EQ(number(), "3");
    // OK: the working point at the shown element's end, the selection.
    EXPECT_EQ(press(ok(HorStraightDlgC::REVIEW_ID)), std::vector<int>{SELECTION});
    EXPECT_EQ(working().getX(), 300.0);
    EXPECT_EQ(horizontal().count(), 3);
}

TEST_F(Road3DHorizontalEditor, ReviewFromAFullSpiralToAPartialOneChangesDialogAndBetweenPartialsStays)
{
    // Straight, entering spiral (A 100 to R 200), then two pieces of one
    // clothoid going on from R 200 to R 100 and R 100 to R 66.67.
    const double entering = clothoidChord(0.0, 50.0, 100.0);
    const double partial1 = clothoidChord(50.0, 100.0, 100.0);
    const double partial2 = clothoidChord(100.0, 150.0, 100.0);
    {
        Road3DDataC writer;
        std::vector<std::unique_ptr<SegmentC>> elements;
        elements.push_back(spiral(0, 0, entering, 0, INVALID_DOUBLE, 200.0, 50.0));
        elements.push_back(spiral(1000, 0, 1000 + partial1, 0, 200.0, 100.0, 50.0));
        elements.push_back(spiral(2000, 0, 2000 + partial2, 0, 100.0, 10000.0 / 150.0, 50.0));
        ASSERT_TRUE(storePath(writer, "ALN_S", PATH_HORIZONTAL, std::move(elements)));
    }
    startRoad();
    review("ALN_S");
    ASSERT_EQ(topId(), HorSpiralDlgC::REVIEW_ID);
    auto* full = topAs<HorSpiralDlgC>();
    EXPECT_EQ(full->getRadius(), 200.0);
    EXPECT_EQ(full->getSideList().getSelectedTextId(), HorSpiralDlgC::ENTERING_TEXT);
    EXPECT_NEAR(full->getValue(), 100.0, 1e-9);
    EXPECT_EQ(msgbox::narrow(full->getValueLabel()), "Param. A");
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{PartialSpiralDlgC::REVIEW_ID});
    auto* part = topAs<PartialSpiralDlgC>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getStartRadius(), 200.0);
    EXPECT_EQ(part->getEndRadius(), 100.0);
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{});
    EXPECT_EQ(top(), part);
    EXPECT_EQ(number(), "3");
    EXPECT_EQ(part->getStartRadius(), 100.0);
    EXPECT_NEAR(part->getEndRadius(), 10000.0 / 150.0, 1e-9);
}

TEST_F(Road3DHorizontalEditor, ReEditStaysOnTheLastElementAndDiscardingTheOnlyOneGoesBackToTheStart)
{
    startRoad();
    newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
    std::unique_ptr<SegmentC> only = curve(10, 20, 110, 20, -100.0);
    only->getStartPoint().setName(wideName("S"));
    only->getEndPoint().setName(wideName("E"));
    ASSERT_TRUE(horizontal().append(only));
    setWorking("E", 110.0, 20.0);
    auto* next = open(new StartPointDlgC(StartPointDlgC::CONTINUE_ID));
    EXPECT_EQ(msgbox::narrow(next->getPointText()), "E");
    EXPECT_EQ(press(StartPointDlgC::CONTINUE_ID + StartPointDlgC::KEY_LAST),
              std::vector<int>{HorCurveDlgC::DIALOG_ID});
    auto* edit = topAs<HorCurveDlgC>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getMode(), SegmentDlgC::MODE_EDIT);
    EXPECT_EQ(edit->getRadius(), 100.0);
    EXPECT_EQ(edit->getDirectionList().getSelectedTextId(), HorCurveDlgC::TURN_LEFT_TEXT);
    EXPECT_EQ(msgbox::narrow(working().getName()), "S");
    // Left and right: the fields of re-edit take them; the element number
    // is not shown, and a key meant for it sounds the alarm: the cursor
    // stays on the last element.
    for (std::int32_t code : {KEY_LEFT, KEY_RIGHT})
    {
        const int beeps = alarms();
        CommandC* command = new NopCmdC();
        command->setTarget(const_cast<LeafAdgC*>(edit->fieldAt(SegmentDlgC::NUMBER_FIELD)));
        EventC* event = msgbox::keyEvent(code);
        edit->onKey(event, command);
        delete event;
        ASSERT_NE(dynamic_cast<NopCmdC*>(command), nullptr);
        delete command;
        EXPECT_EQ(alarms(), beeps + 1);
        EXPECT_EQ(top(), edit);
        EXPECT_EQ(horizontal().currentIndex(), 0);
    }
    // Escape in re-edit: at once to the selection, the path kept.
    EXPECT_EQ(key(KEY_ESC), std::vector<int>{SELECTION});
    EXPECT_EQ(horizontal().count(), 1);

    // OK with a new radius replaces it; back removes it.
    open(new StartPointDlgC(StartPointDlgC::CONTINUE_ID));
    press(StartPointDlgC::CONTINUE_ID + StartPointDlgC::KEY_LAST);
    edit = topAs<HorCurveDlgC>();
    edit->setRadius(60.0);
    EXPECT_EQ(press(ok(HorCurveDlgC::DIALOG_ID)), std::vector<int>{StartPointDlgC::CONTINUE_ID});
    ASSERT_EQ(horizontal().count(), 1);
    EXPECT_EQ(dynamic_cast<CurveC*>(horizontal().segmentAt(0))->getRadius(), -60.0);
    press(StartPointDlgC::CONTINUE_ID + StartPointDlgC::KEY_LAST);
    EXPECT_EQ(press(HorCurveDlgC::DIALOG_ID + SegmentDlgC::KEY_BACK), std::vector<int>{StartPointDlgC::START_ID});
    EXPECT_EQ(horizontal().count(), 0);
    EXPECT_EQ(msgbox::narrow(working().getName()), "S");
    EXPECT_EQ(working().getX(), 10.0);
    EXPECT_EQ(working().getY(), 20.0);
    auto* start = topAs<StartPointDlgC>();
    EXPECT_EQ(msgbox::narrow(start->getPointText()), "S");
    EXPECT_EQ(start->getTargetEasting(), 10.0);
}

TEST_F(Road3DHorizontalEditor, EscapeAsksOnlyInANewElement)
{
    startRoad();
    auto* straight = newElement<HorStraightDlgC>(HorStraightDlgC::DIALOG_ID);
    straight->setEndPoint("Q", 5.0, 6.0);
    EXPECT_EQ(key(KEY_ESC), std::vector<int>{BOX_SURE});
    EXPECT_EQ(top(), straight);
    EXPECT_EQ(straight->getEndEasting(), 5.0);
    EXPECT_EQ(msgbox::narrow(straight->getEndPointId()), "Q");
    pushKey(KEY_SOFT1);
    EXPECT_EQ(key(KEY_ESC), (std::vector<int>{BOX_SURE, SELECTION}));

    // Review: straight back.
    std::unique_ptr<SegmentC> one = line(0, 0, 10, 0);
    ASSERT_TRUE(horizontal().append(one));
    horizontal().toFirst();
    open(new HorStraightDlgC(HorStraightDlgC::REVIEW_ID, SegmentDlgC::MODE_REVIEW));
    EXPECT_EQ(key(KEY_ESC), std::vector<int>{SELECTION});
}

TEST_F(Road3DHorizontalEditor, APointSearchFromReEditTakesOnlyTheEndPoint)
{
    const FSRecordRefT found = fixedPoint("FP1", 150.0, 40.0, 12.0);
    startRoad();
    newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
    std::unique_ptr<SegmentC> arc = curve(0, 0, 100, 0, 80.0);
    ASSERT_TRUE(horizontal().append(arc));
    setWorking("B", 100.0, 0.0);
    open(new StartPointDlgC(StartPointDlgC::CONTINUE_ID));
    press(StartPointDlgC::CONTINUE_ID + StartPointDlgC::KEY_LAST);
    auto* edit = topAs<HorCurveDlgC>();
    ASSERT_NE(edit, nullptr);
    edit->setRadius(95.0);
    searchAnswers("FP1", found, HorCurveDlgC::DIALOG_ID + SegmentDlgC::KEY_SEARCH);
    ASSERT_EQ(top(), edit);
    EXPECT_EQ(msgbox::narrow(edit->getEndPointId()), "FP1");
    EXPECT_EQ(edit->getEndEasting(), 150.0);
    EXPECT_EQ(edit->getEndNorthing(), 40.0);
    EXPECT_EQ(edit->getRadius(), 95.0);
    // The preview of the arc to the found point.
    const double chord = std::hypot(150.0, 40.0);
    EXPECT_NEAR(edit->getLength(), 95.0 * 2.0 * std::asin(chord / 190.0), 1e-9);
}

TEST_F(Road3DHorizontalEditor, ANewAlignmentStartsAtTheNextFreeIdAndContinuesAtTheEndOfEachElement)
{
    recordIds({"100"});
    startRoad();
    setText(11, "99");
    newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
    working().clear();
    auto* start = open(new StartPointDlgC(StartPointDlgC::START_ID));
    EXPECT_EQ(msgbox::narrow(start->getPointText()), "99");
    EXPECT_EQ(start->getTargetEasting(), INVALID_DOUBLE);
    EXPECT_EQ(start->getTargetNorthing(), INVALID_DOUBLE);
    EXPECT_EQ(start->getChainage(), 0.0);
    // Continue without an easting: the box; what was typed stays through
    // the activation the box causes.
    start->setChainage(1000.0);
    start->setPoint("100", INVALID_DOUBLE, 600.0);
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(top(), start);
    EXPECT_EQ(start->getChainage(), 1000.0);
    EXPECT_EQ(start->getTargetNorthing(), 600.0);
    EXPECT_EQ(msgbox::narrow(start->getPointText()), "100");
    start->setPoint("100", 500.0, 600.0);
    // Continuing: the next id (101) after the double-point check (100 is
    // in the job), the working point keeps 100.
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE),
              std::vector<int>{HorStraightDlgC::DIALOG_ID});
    EXPECT_EQ(text(11), "101");
    EXPECT_EQ(msgbox::narrow(working().getName()), "100");
    EXPECT_EQ(horizontal().getStartChainage(), 1000.0);
    auto* straight = topAs<HorStraightDlgC>();
    EXPECT_EQ(msgbox::narrow(straight->getStartPointId()), "100");
    EXPECT_EQ(straight->getStartChainage(), 1000.0);
    straight->setEndPoint("101", 560.0, 680.0);
    EXPECT_EQ(press(ok(HorStraightDlgC::DIALOG_ID)), std::vector<int>{StartPointDlgC::CONTINUE_ID});
    auto* next = topAs<StartPointDlgC>();
    EXPECT_NEAR(next->getChainage(), 1100.0, 1e-9);
    EXPECT_EQ(msgbox::narrow(next->getPointText()), "101");
    EXPECT_EQ(next->getTargetEasting(), 560.0);
    EXPECT_EQ(next->getTargetNorthing(), 680.0);
}

TEST_F(Road3DHorizontalEditor, TheEndStoresTheAlignmentOrWhenTheStoreFailsKeepsEverything)
{
    startRoad();
    newPath(horizontal(), "ALN_E", PATH_HORIZONTAL);
    working().clear();
    auto* start = open(new StartPointDlgC(StartPointDlgC::START_ID));
    start->setChainage(250.0);
    start->setPoint("S1", 1.0, 2.0);
    start->chooseNext(StartPointDlgC::NEXT_END);
    // The question's second button keeps the dialog.
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE), std::vector<int>{BOX_END});
    EXPECT_EQ(top(), start);

    // A full storage: the box, the dialog, path and working point as they
    // were, nothing in the job, text 1005 untouched.
    setText(1005, "BEFORE");
    setWorking("W", 7.0, 8.0);
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE),
              (std::vector<int>{BOX_END, BOX_MEMORY_FULL}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(top(), start);
    EXPECT_EQ(msgbox::narrow(working().getName()), "W");
    EXPECT_EQ(working().getX(), 7.0);
    EXPECT_EQ(text(1005), "BEFORE");
    EXPECT_EQ(countAlignmentRecords("ALN_E"), 0);
    EXPECT_EQ(msgbox::narrow(horizontal().getName()), "ALN_E");

    // Every record taken, the commit refused: the same, and no transaction
    // left open behind the dialog.
    ASSERT_TRUE(FSStorageC::getInstance()->prepareJob("ALN_E", FS_CONTENT_ALIGNMENT));
    ASSERT_NO_FATAL_FAILURE(refusedcommit::refuseCommits("ALN_E", FS_CONTENT_ALIGNMENT, "1"));
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE),
              (std::vector<int>{BOX_END, BOX_MEMORY_FULL}));
    refusedcommit::allowCommits();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(top(), start);
    EXPECT_EQ(msgbox::narrow(working().getName()), "W");
    EXPECT_EQ(text(1005), "BEFORE");
    EXPECT_EQ(countAlignmentRecords("ALN_E"), 0);

    // Room again: stored with its start chainage and no element.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(StartPointDlgC::START_ID + StartPointDlgC::KEY_CONTINUE), (std::vector<int>{BOX_END, SELECTION}));
    EXPECT_EQ(recordTypes("ALN_E"), (std::vector<int>{75, 76}));
    FSR3dAlignmentC head;
    FSR3dAlignmentSegmentIteratorC it;
    ASSERT_TRUE(it.open("ALN_E"));
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    ASSERT_TRUE(head.load(ref));
    EXPECT_EQ(head.getStartChainage(), 250.0);
    EXPECT_EQ(head.getKind(), 0);
    EXPECT_EQ(text(1005), "ALN_E");
    EXPECT_FALSE(working().isValid());
    EXPECT_EQ(msgbox::narrow(topAs<SelAlignFilesDlg>()->getHorizontalName()), "ALN_E");
}

TEST_F(Road3DHorizontalEditor, TheTwoHundredAndThirdElementIsRefusedAndNothingIsAppended)
{
    startRoad();
    newPath(horizontal(), "ALN_F", PATH_HORIZONTAL);
    for (int i = 0; i < PathC::MAX_SEGMENTS; ++i)
    {
        std::unique_ptr<SegmentC> step = line(i, 0, i + 1, 0);
        ASSERT_TRUE(horizontal().append(step));
    }
    setWorking("L", 202.0, 0.0);
    auto* straight = open(new HorStraightDlgC(HorStraightDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
    straight->setEndPoint("M", 203.0, 0.0);
    EXPECT_EQ(press(ok(HorStraightDlgC::DIALOG_ID)), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(top(), straight);
    EXPECT_EQ(horizontal().count(), PathC::MAX_SEGMENTS);
    EXPECT_EQ(horizontal().lastSegment()->getEndPoint().getX(), 202.0);
    EXPECT_EQ(msgbox::narrow(working().getName()), "L");
    EXPECT_EQ(straight->getEndEasting(), 203.0);
}

TEST_F(Road3DHorizontalEditor, AReviewAfterARefusedElementShowsItsValuesEmpty)
{
    std::vector<std::unique_ptr<FSR3dItemC>> records;
    records.push_back(std::make_unique<FSR3dCurveC>(FSR3dPointC("B", 100, 0), FSR3dPointC("C", 200, 0), 160.0, 40.0));
    writeRecords("ALN_HOLE", 0, std::move(records));
    startRoad();
    review("ALN_HOLE");
    auto* arc = topAs<HorCurveDlgC>();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->getRadius(), INVALID_DOUBLE);
    EXPECT_EQ(arc->getLength(), INVALID_DOUBLE);
    EXPECT_EQ(number(), "1");
}

// A measurement the job refuses: the memory box, the measure dialog stays
// with its id (nothing is handed to the element); once the job takes it,
// the element takes the point.
TEST_F(Road3DHorizontalEditor, AMeasuredPointTheJobRefusesIsNotTakenIntoTheElement)
{
    recordIds({"M5"});
    startRoad();
    newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
    setWorking("A", 0.0, 0.0);
    auto* straight = open(new HorStraightDlgC(HorStraightDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
    straight->setEndPoint("B", 3.0, 4.0);
    const std::size_t before = measurements().size();
    press(HorStraightDlgC::DIALOG_ID + SegmentDlgC::KEY_MEASURE);
    auto* measure = topAs<Road3DMeaDlgC>();
    ASSERT_NE(measure, nullptr);
    const std::string id = msgbox::narrow(measure->getPointId());
    m_observation->values[81] = 30.0;
    m_observation->values[82] = 40.0;
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "1"));
    EXPECT_EQ(boxesOf([&] { key(KEY_TRIGGER_1); }), std::vector<int>{BOX_MEMORY_FULL});
    allowWrites();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(top(), measure);
    EXPECT_EQ(measurements().size(), before);
    EXPECT_EQ(msgbox::narrow(measure->getPointId()), id);
    EXPECT_EQ(straight->getEndEasting(), 3.0);

    key(KEY_TRIGGER_1);
    EXPECT_EQ(top(), straight);
    ASSERT_EQ(measurements().size(), before + 1);
    EXPECT_EQ(measurements().back().getPointId(), id);
    EXPECT_EQ(straight->getEndEasting(), 30.0);
    EXPECT_EQ(straight->getEndNorthing(), 40.0);
}

TEST_F(Road3DHorizontalEditor, TheMeasureDialogClosesOnlyAfterAPointWithADistance)
{
    recordIds({"M5"});
    startRoad();
    newPath(horizontal(), "ALN_T", PATH_HORIZONTAL);
    setWorking("A", 0.0, 0.0);
    auto* straight = open(new HorStraightDlgC(HorStraightDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW));
    straight->setEndPoint("B", 3.0, 4.0);
    const std::size_t before = measurements().size();
    // Escape at once: closed, nothing recorded, the end point as it was.
    EXPECT_EQ(press(HorStraightDlgC::DIALOG_ID + SegmentDlgC::KEY_MEASURE),
              std::vector<int>{Road3DMeaDlgC::DIALOG_ID});
    ASSERT_EQ(topId(), Road3DMeaDlgC::DIALOG_ID);
    key(KEY_ESC);
    EXPECT_EQ(top(), straight);
    EXPECT_EQ(measurements().size(), before);
    EXPECT_EQ(straight->getEndEasting(), 3.0);

    // A failed distance with measure-and-record: it stays, nothing recorded.
    press(HorStraightDlgC::DIALOG_ID + SegmentDlgC::KEY_MEASURE);
    auto* measure = topAs<Road3DMeaDlgC>();
    ASSERT_NE(measure, nullptr);
    m_tmc.waits.push_back(8);
    key(KEY_TRIGGER_1);
    EXPECT_EQ(top(), measure);
    EXPECT_EQ(measurements().size(), before);
    // An id in the job: the double-point check at once.
    measure->getPointId().assignNarrow("M5");
    EXPECT_EQ(commit(measure, &measure->getPointField()), std::vector<int>{BOX_DOUBLE_POINT});
    EXPECT_EQ(msgbox::narrow(measure->getPointId()), "M6");
    // Measured and recorded: closed; the straight takes the point.
    m_observation->values[81] = 30.0;
    m_observation->values[82] = 40.0;
    key(KEY_TRIGGER_1);
    EXPECT_EQ(top(), straight);
    ASSERT_GT(measurements().size(), before);
    EXPECT_EQ(straight->getEndEasting(), 30.0);
    EXPECT_EQ(straight->getEndNorthing(), 40.0);
    EXPECT_NEAR(straight->getLength(), 50.0, 1e-9);
}
} // namespace horizontaleditor
