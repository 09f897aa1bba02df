// The profile editor over the road 3D program: the start of a profile, the
// chainage check of an element's end, a grade by percent and length, a
// parabola from grades whose parameter comes out negative, review stepping
// that changes dialog with the kind, edit and removal of the last element,
// a stored crest curve read back, and the end that stores the profile or,
// with the storage full, keeps everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Road3DEditorFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road3d/DefVerticalAlgnDlgC.h"
#include "app/programs/roads/road3d/ParabolaDlgC.h"
#include "app/programs/roads/road3d/VertCurveDlgC.h"
#include "app/programs/roads/road3d/VertStraightDlgC.h"
#include "app/storage/FSStorageC.h"

namespace verticaleditor
{
using namespace road3dtest;

// Boxes and dialogs share one number space in these tests: press() lists both in the order they
// open, so a box and the dialog after it stand in one vector. BOX_CHECK answers several refusals
// (no end, no start height, a full profile), so the tests that expect it also check the state left
// behind.
constexpr int BOX_CHECK = 12170;
constexpr int BOX_POSITIVE = 12515;
constexpr int BOX_END = 12525;
constexpr int BOX_CHAINAGE = 12535;
constexpr int BOX_MEMORY_FULL = 6700;
constexpr int SELECTION = SelAlignFilesDlg::DIALOG_ID;

// Holds the two ways into the element dialogs: a new element on an empty profile, and the review
// of a stored one. startRoad() has to run before either.
class Road3DVerticalEditor : public Road3DEditorFixture
{
protected:
    // A new profile whose start (1000, 50) was given in 12240.
    template <class D>
    D* newElement(std::int16_t id)
    {
        // Path and working point are set before the dialog is opened, because its start is
        // expected to be there at once: the first test reads 1000 and 50 back right after this
        // call.
        newPath(vertical(), "PRF_T", PATH_VERTICAL);
        vertical().setStartChainage(1000.0);
        setWorking("xxx", 1000.0, 50.0);
        return open(new D(id, VerticalSegmentDlgC::MODE_NEW));
    }
    // Reaches a stored profile's review through the program's own dialogs. The name travels by
    // text 1006 into the selection's vertical choice. A failing ASSERT leaves only this helper,
    // not the test, so the caller checks the dialog on top itself.
    void review(const char* name)
    {
        // The selection keeps its choice when it is left: the name goes in
        // after.
        deliverKey(KEY_ESC);
        setText(1006, name);
        boxesOf([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_TRUE(top()->focusById(SelAlignFilesDlg::VERTICAL_LIST));
        ASSERT_EQ(msgbox::narrow(topAs<SelAlignFilesDlg>()->getVerticalName()), name);
        press(SelAlignFilesDlg::KEY_REVIEW);
    }
    // Asks the dialog on top at each call, so it stays right when a step replaces the dialog. A
    // vertical element dialog must be on top.
    std::string number() const { return msgbox::narrow(topAs<VerticalSegmentDlgC>()->getElementNumber()); }
};

TEST_F(Road3DVerticalEditor, AnEndMustLieAMillimetreBeyondTheStartAndAGradeGivesTheEnd)
{
    startRoad();
    auto* straight = newElement<VertStraightDlgC>(VertStraightDlgC::DIALOG_ID);
    EXPECT_EQ(straight->getStartChainage(), 1000.0);
    EXPECT_EQ(straight->getStartHeight(), 50.0);
    const LeafAdgC* endField = straight->fieldAt(VertStraightDlgC::END_CHAINAGE_FIELD);
    const struct
    {
        // The limit is inclusive. In doubles 1000.001 - 1000.0 comes out slightly below 0.001, so
        // a check on the bare difference would refuse the first case; 1000.0009 is 0.9 mm and must
        // be refused.
        double end;
        std::vector<int> boxes;
    } cases[] = {{1000.001, {}}, {1000.0009, {BOX_CHAINAGE}}, {999.0, {BOX_CHAINAGE}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.end);
        straight->setEnd(c.end, 50.5);
        EXPECT_EQ(commit(straight, endField), c.boxes);
        if (c.boxes.empty())
        {
            EXPECT_EQ(straight->getEndChainage(), c.end);
            continue;
        }
        // A refused end is emptied, so it can't be accepted later by mistake, and the focus goes
        // back to it.
        EXPECT_EQ(straight->getEndChainage(), INVALID_DOUBLE);
        draw();
        EXPECT_TRUE(straight->isFocused(VertStraightDlgC::END_CHAINAGE_FIELD));
    }

    // 2 % over 100 from (1000, 50): the end at (1100, 52).
    straight->getInputList().setSelectionAndInitial(1);
    // The end is cleared first: the height 50.5 typed in the cases above must not pass for a
    // computed one.
    straight->setEnd(INVALID_DOUBLE, INVALID_DOUBLE);
    // The grade is a ratio, not a percentage: 50 + 0.02 * 100 = 52.
    straight->setGradeAndLength(0.02, 100.0);
    EXPECT_EQ(commit(straight, straight->fieldAt(VertStraightDlgC::LENGTH_FIELD)), std::vector<int>{});
    EXPECT_EQ(straight->getEndChainage(), 1100.0);
    EXPECT_NEAR(straight->getEndHeight(), 52.0, 1e-12);
    // KEY_ACCEPT is an offset to be added to the id of the dialog shown, whereas
    // DefVerticalAlgnDlgC::KEY_CONTINUE is used as it stands.
    EXPECT_EQ(press(VertStraightDlgC::DIALOG_ID + VerticalSegmentDlgC::KEY_ACCEPT),
              std::vector<int>{DefVerticalAlgnDlgC::DIALOG_ID});
    ASSERT_EQ(vertical().count(), 1);
    EXPECT_EQ(msgbox::narrow(vertical().segmentAt(0)->getEndPoint().getName()), "xxx");
    // Accepting moves the working point to the new element's end. The next start equals it and is
    // locked, which keeps the profile without gaps.
    EXPECT_EQ(working().getX(), 1100.0);
    auto* next = topAs<DefVerticalAlgnDlgC>();
    EXPECT_EQ(next->getStartChainage(), 1100.0);
    EXPECT_NEAR(next->getStartHeight(), 52.0, 1e-12);
    EXPECT_TRUE(next->isStartLocked());

    // A negative length: the box, the length empty and focused.
    next->chooseNext(DefVerticalAlgnDlgC::NEXT_STRAIGHT);
    press(DefVerticalAlgnDlgC::KEY_CONTINUE);
    // Fetched again: the dialog accepted above has been left, and the old pointer must not be used
    // any more.
    straight = topAs<VertStraightDlgC>();
    straight->getInputList().setSelectionAndInitial(1);
    straight->setGradeAndLength(0.01, -10.0);
    EXPECT_EQ(commit(straight, straight->fieldAt(VertStraightDlgC::LENGTH_FIELD)), std::vector<int>{BOX_POSITIVE});
    EXPECT_EQ(straight->getLength(), INVALID_DOUBLE);
    // Accepting without an end: the box, nothing appended.
    EXPECT_EQ(press(VertStraightDlgC::DIALOG_ID + VerticalSegmentDlgC::KEY_ACCEPT), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(vertical().count(), 1);
}

TEST_F(Road3DVerticalEditor, AParabolaFromGradesWhoseParameterComesOutNegativeIsRefused)
{
    startRoad();
    auto* parabola = newElement<ParabolaDlgC>(ParabolaDlgC::DIALOG_ID);
    parabola->getInputList().setSelectionAndInitial(1);
    // A sag: -1 % to +3 % over 200, K = 200 / 0.04 = 5000.
    parabola->setGrades(-0.01, 0.03, 200.0);
    EXPECT_EQ(commit(parabola, parabola->fieldAt(ParabolaDlgC::LENGTH_FIELD)), std::vector<int>{});
    // The parameter is the length divided by the end grade less the start grade, so a falling
    // difference makes it negative: below, 100 / (-0.01 - 0.02) is about -3333.
    EXPECT_NEAR(parabola->getParameter(), 5000.0, 1e-6);
    EXPECT_EQ(parabola->getEndChainage(), 1200.0);
    // The height follows from the mean grade: 50 + 200 * 0.01 = 52.
    EXPECT_NEAR(parabola->getEndHeight(), 50.0 + 200.0 * (-0.01 + 0.03) / 2.0, 1e-9);
    // A crest: the parameter would be negative.
    parabola->setGrades(0.02, -0.01, 100.0);
    EXPECT_EQ(commit(parabola, parabola->fieldAt(ParabolaDlgC::LENGTH_FIELD)), std::vector<int>{BOX_POSITIVE});
    EXPECT_EQ(parabola->getStartGrade(), INVALID_DOUBLE);
    draw();
    EXPECT_TRUE(parabola->isFocused(ParabolaDlgC::START_GRADE_FIELD));
    // Closing an entry only computes; even the sag that passed has appended nothing without an
    // accept.
    EXPECT_EQ(vertical().count(), 0);
}

TEST_F(Road3DVerticalEditor, ReviewStepsRoundAndChangesDialogWithTheKind)
{
    {
        // The writer lives in a block of its own, so the review has to read the profile from the
        // storage and not from this object.
        Road3DDataC writer;
        std::vector<std::unique_ptr<SegmentC>> elements;
        elements.push_back(line(0, 10, 100, 11));
        elements.push_back(line(100, 11, 200, 13));
        // Each element starts where the one before ends, and both crests are stored with a
        // negative value.
        elements.push_back(parabola(200, 13, 400, 13, -5000.0));
        elements.push_back(curve(400, 13, 500, 12, -4000.0));
        ASSERT_TRUE(storePath(writer, "PRF_R", PATH_VERTICAL, std::move(elements)));
    }
    startRoad();
    review("PRF_R");
    ASSERT_EQ(topId(), VertStraightDlgC::REVIEW_ID);
    auto* first = topAs<VertStraightDlgC>();
    EXPECT_EQ(number(), "1");
    EXPECT_NEAR(first->getGrade(), 0.01, 1e-12);
    // Left on the first: the last, a crest curve shown positive with 12813.
    EXPECT_EQ(key(KEY_LEFT), std::vector<int>{VertCurveDlgC::REVIEW_ID});
    auto* crest = topAs<VertCurveDlgC>();
    ASSERT_NE(crest, nullptr);
    EXPECT_EQ(number(), "4");
    // The curve dialog splits the stored -4000 into a positive radius and a direction; the
    // parabola below keeps its sign in the parameter.
    EXPECT_EQ(crest->getRadius(), 4000.0);
    EXPECT_EQ(crest->getDirectionList().getSelectedTextId(), VertCurveDlgC::NEGATIVE_TEXT);
    // Right on the last: the first again.
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{VertStraightDlgC::REVIEW_ID});
    auto* straight = topAs<VertStraightDlgC>();
    EXPECT_EQ(number(), "1");
    // An empty list means no box and no new dialog: straight to straight, the same dialog shows
    // the next element, here (13 - 11) / 100 = 0.02.
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{});
    EXPECT_EQ(top(), straight);
    EXPECT_EQ(number(), "2");
    EXPECT_NEAR(straight->getGrade(), 0.02, 1e-12);
    // A straight stepped onto a parabola: the parabola's review replaces it.
    EXPECT_EQ(key(KEY_RIGHT), std::vector<int>{ParabolaDlgC::REVIEW_ID});
    auto* shown = topAs<ParabolaDlgC>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(number(), "3");
    EXPECT_NEAR(shown->getParameter(), -5000.0, 1e-6);
    EXPECT_EQ(msgbox::narrow(shown->getElementLabel()), "Parabola");
    EXPECT_EQ(press(ParabolaDlgC::REVIEW_ID + VerticalSegmentDlgC::KEY_ACCEPT), std::vector<int>{SELECTION});
}

TEST_F(Road3DVerticalEditor, EditingTheOnlyElementAndGoingBackRemovesIt)
{
    startRoad();
    newPath(vertical(), "PRF_T", PATH_VERTICAL);
    std::unique_ptr<SegmentC> only = line(1000, 50, 1100, 52);
    // append() takes the pointer by reference, so the element needs a named variable.
    ASSERT_TRUE(vertical().append(only));
    setWorking("xxx", 1100.0, 52.0);
    open(new DefVerticalAlgnDlgC());
    EXPECT_EQ(press(DefVerticalAlgnDlgC::KEY_EDIT), std::vector<int>{VertStraightDlgC::DIALOG_ID});
    auto* edit = topAs<VertStraightDlgC>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getMode(), VerticalSegmentDlgC::MODE_EDIT);
    EXPECT_EQ(edit->getEndChainage(), 1100.0);
    // Editing sets the working point back from the element's end to its start, from which the end
    // is checked again.
    EXPECT_EQ(working().getX(), 1000.0);
    // Left and right meant for the element number: the alarm, no step.
    for (std::int32_t code : {KEY_LEFT, KEY_RIGHT})
    {
        // The alarm is a running count, so each key is compared with the count just before it.
        const int beeps = alarms();
        CommandC* command = new NopCmdC();
        command->setTarget(const_cast<LeafAdgC*>(edit->fieldAt(VerticalSegmentDlgC::NUMBER_FIELD)));
        EventC* event = msgbox::keyEvent(code);
        // A step would show as another command or another dialog; the NopCmdC still in place means
        // none. Event and command are deleted here by the test.
        edit->onKey(event, command);
        delete event;
        ASSERT_NE(dynamic_cast<NopCmdC*>(command), nullptr);
        delete command;
        EXPECT_EQ(alarms(), beeps + 1);
        EXPECT_EQ(top(), edit);
    }
    // An entry and a box keep what was typed (the box activates it again).
    edit->setEnd(1000.0005, 51.0);
    EXPECT_EQ(commit(edit, edit->fieldAt(VertStraightDlgC::END_CHAINAGE_FIELD)), std::vector<int>{BOX_CHAINAGE});
    EXPECT_EQ(edit->getEndChainage(), INVALID_DOUBLE);
    EXPECT_EQ(edit->getEndHeight(), 51.0);
    EXPECT_EQ(press(VertStraightDlgC::DIALOG_ID + VerticalSegmentDlgC::KEY_BACK),
              std::vector<int>{DefVerticalAlgnDlgC::DIALOG_ID});
    // Going back drops the element under edit instead of restoring it. With the profile empty, the
    // start can be typed again.
    EXPECT_EQ(vertical().count(), 0);
    EXPECT_EQ(working().getX(), 1000.0);
    EXPECT_EQ(working().getY(), 50.0);
    EXPECT_FALSE(topAs<DefVerticalAlgnDlgC>()->isStartLocked());
}

TEST_F(Road3DVerticalEditor, TheEndStoresTheProfileOrWhenTheStoreFailsKeepsEverything)
{
    startRoad();
    newPath(vertical(), "PRF_E", PATH_VERTICAL);
    // Without a working point the dialog has no start to offer, so its chainage comes up empty.
    working().clear();
    auto* start = open(new DefVerticalAlgnDlgC());
    EXPECT_EQ(start->getStartChainage(), INVALID_DOUBLE);
    // Without a height: the box; the chainage typed stays through the
    // activation the box causes.
    start->setStart(1000.0, INVALID_DOUBLE);
    EXPECT_EQ(press(DefVerticalAlgnDlgC::KEY_CONTINUE), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(start->getStartChainage(), 1000.0);
    start->setStart(1000.0, 50.0);
    press(DefVerticalAlgnDlgC::KEY_CONTINUE);
    auto* straight = topAs<VertStraightDlgC>();
    ASSERT_NE(straight, nullptr);
    straight->setEnd(1100.0, 51.0);
    press(VertStraightDlgC::DIALOG_ID + VerticalSegmentDlgC::KEY_ACCEPT);
    start = topAs<DefVerticalAlgnDlgC>();
    start->chooseNext(DefVerticalAlgnDlgC::NEXT_END);

    setText(1006, "BEFORE");
    FSStorageC::getInstance()->setMemoryFull(true);
    // The key is queued before the press, so that the answer is waiting when the box at the end
    // opens.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(DefVerticalAlgnDlgC::KEY_CONTINUE), (std::vector<int>{BOX_END, BOX_MEMORY_FULL}));
    // The storage is one shared instance: left full, it would make later stores fail too.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(top(), start);
    EXPECT_EQ(vertical().count(), 1);
    EXPECT_EQ(working().getX(), 1100.0);
    // The name reaches text 1006 only once the profile is stored, and since nothing was lost, the
    // same key press then succeeds.
    EXPECT_EQ(text(1006), "BEFORE");
    EXPECT_EQ(countAlignmentRecords("PRF_E"), 0);

    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(DefVerticalAlgnDlgC::KEY_CONTINUE), (std::vector<int>{BOX_END, SELECTION}));
    EXPECT_EQ(recordTypes("PRF_E"), (std::vector<int>{75, 77, 76}));
    EXPECT_EQ(text(1006), "PRF_E");
    EXPECT_EQ(data().getHorizontalInWork(), 0);
    EXPECT_FALSE(working().isValid());
    EXPECT_EQ(msgbox::narrow(topAs<SelAlignFilesDlg>()->getVerticalName()), "PRF_E");
}

TEST_F(Road3DVerticalEditor, TheTwoHundredAndThirdElementIsRefused)
{
    startRoad();
    newPath(vertical(), "PRF_F", PATH_VERTICAL);
    // The unit steps end at chainage MAX_SEGMENTS; the 202 and 203 below rest on that limit and
    // must change with it.
    for (int i = 0; i < PathC::MAX_SEGMENTS; ++i)
    {
        std::unique_ptr<SegmentC> step = line(i, 0, i + 1, 0);
        ASSERT_TRUE(vertical().append(step));
    }
    setWorking("xxx", 202.0, 0.0);
    auto* straight = open(new VertStraightDlgC(VertStraightDlgC::DIALOG_ID, VerticalSegmentDlgC::MODE_NEW));
    // The end lies a full metre beyond the start, so the box can only come from the full profile.
    straight->setEnd(203.0, 1.0);
    EXPECT_EQ(press(VertStraightDlgC::DIALOG_ID + VerticalSegmentDlgC::KEY_ACCEPT), std::vector<int>{BOX_CHECK});
    EXPECT_EQ(top(), straight);
    EXPECT_EQ(vertical().count(), PathC::MAX_SEGMENTS);
    EXPECT_EQ(working().getX(), 202.0);
}
} // namespace verticaleditor
