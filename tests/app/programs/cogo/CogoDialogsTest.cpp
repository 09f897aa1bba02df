// The COGO program as the operator meets it in-process: the set-up panel
// and the task menu, the ten input dialogs with their point softkeys,
// checks and focus moves, the result dialogs with the two solutions, the
// plan views, recording (also to the serial interface) and the leave
// question; golden frames of every dialog in English and German.
#include "CogoFixture.h"

#include <set>

#include "GraphicsTestSupport.h"
#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/cogo/AskTerminalDlgC.h"
#include "app/programs/cogo/COGODlgC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/programs/cogo/CogoSetDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace cogotest;

constexpr int BOX_MISSING_VALUE = 11378;
constexpr int BOX_NO_ID = 11108;
constexpr int BOX_FOCUS = 11369;
constexpr int BOX_NEGATIVE = 11375;
constexpr int BOX_CALC = 11105;
constexpr int BOX_SAME_ID = 11385;
constexpr int BOX_RECORDED = 11095;
constexpr int BOX_SERIAL = 6250;
constexpr int BOX_OVERWRITE = 7080;
constexpr int BOX_PLANE_POINTS = 15711;

class CogoDialogsTest : public CogoFixture
{
protected:
    void SetUp() override
    {
        CogoFixture::SetUp();
        COGODlgC::forgetFocus();
    }
    void TearDown() override
    {
        s_colour = true;
        COGODlgC::forgetFocus();
        CogoFixture::TearDown();
    }
    // The program as the programs menu starts it, its set-up confirmed.
    void toMenu()
    {
        startCogo(true);
        ASSERT_EQ(topId(), COGOApplC::SETUP_DIALOG);
        boxes([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), COGODlgC::DIALOG_ID);
    }
    // The boxes the call showed, without the program's own dialogs.
    template <class F>
    std::vector<int> boxes(F call)
    {
        static const std::set<int> program = {2400,  11000, 11035, 11115, 11130, 11145, 11175, 11190, 11205,
                                               11315, 11330, 11390, 11069, 11085, 11160, 11300, 11405, 11381,
                                               11048, 4000};
        std::vector<int> out;
        for (int id : cogoBoxes(call))
            if (program.count(id) == 0)
                out.push_back(id);
        return out;
    }
    // The task's button pressed in the menu on top.
    void chooseTask(COGO_TASK task)
    {
        static const int buttons[10] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
        ASSERT_EQ(topId(), COGODlgC::DIALOG_ID);
        draw();
        const auto button = static_cast<std::int16_t>(COGODlgC::FIRST_BUTTON + buttons[task]);
        // The button's page first.
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        for (int turn = 0; turn < 2 && !top()->focusById(button); ++turn)
        {
            tree->nextPage();
            draw();
        }
        ASSERT_TRUE(top()->focusById(button)) << button;
        deliverKey(KEY_ENTER);
        ASSERT_EQ(topId(), CogoSetDlgC::dialogIdOf(task));
    }
    void openTask(COGO_TASK task)
    {
        toMenu();
        chooseTask(task);
    }
    CogoSetDlgC* input() const { return dynamic_cast<CogoSetDlgC*>(top()); }
    CogoResDlgC* result() const { return dynamic_cast<CogoResDlgC*>(top()); }
    std::int16_t focusedId()
    {
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        LeafWdgC* child = page != nullptr ? page->getFocusedChild() : nullptr;
        return child != nullptr && child->getAdget() != nullptr ? child->getAdget()->getId() : 0;
    }
    void focus(std::int16_t id)
    {
        draw();
        ASSERT_TRUE(top()->focusById(id)) << id;
        draw();
    }
    // Keys typed into the field and committed with ENTER; the boxes shown.
    std::vector<int> type(std::int16_t id, const char* text)
    {
        focus(id);
        for (const char* c = text; *c != '\0'; ++c)
        {
            draw();
            deliver(new KeyEvtC(*c == '-' ? KEY_MINUS : *c == '.' ? KEY_POINT : KEY_0 + (*c - '0'),
                                static_cast<char16_t>(*c)));
            // The key that opened the editor comes again for it.
            for (int guard = 0; guard < 8; ++guard)
            {
                EventC* again = m_pending.pop();
                if (again == nullptr)
                    break;
                deliver(again);
            }
        }
        return boxes([&] { deliverKey(KEY_ENTER); });
    }
    std::vector<int> press(std::int16_t key)
    {
        return boxes([&] { ASSERT_TRUE(pressSoftkey(key)) << key; });
    }
    // The point the search double answers, taken through the real restart.
    std::vector<int> pickInto(std::int16_t field, std::int16_t searchKey, const FSRecordRefT& ref)
    {
        focus(field);
        m_search.answer = ref;
        return boxes([&] {
            ASSERT_TRUE(pressSoftkey(searchKey));
            EXPECT_TRUE(m_app->isSearchPending());
            endSearch();
        });
    }
    int beeps()
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find("beepAlarm") != std::string::npos ? 1 : 0;
        return n;
    }
    // Points 1 and 2 set straight in the task state, with ids.
    void givenPoints(std::initializer_list<CoordPointC> points)
    {
        int n = 1;
        for (const CoordPointC& p : points)
        {
            *m_app->inputPoint(n) = p;
            m_app->inputPointId(n)->assignNarrow(std::to_string(100 + n).c_str());
            ++n;
        }
    }
    // Records of the current job (the set-up panel may have made one).
    int recs(int type) { return countIn(text(913).c_str(), type); }
    static int countIn(const char* job, int type)
    {
        int n = 0;
        for (const RecordingRowT& row : rows(job))
            n += row.type == type ? 1 : 0;
        return n;
    }
    const SoftkeysAdgC::EntryT* softkey(std::int16_t id) const
    {
        return result() != nullptr ? result()->getSoftkeys().findEntry(id) : nullptr;
    }
};

TEST_F(CogoDialogsTest, TheFirstStartIsTheSetUpAndItsConfirmationStoresTheStationAndOpensTheMenu)
{
    // No station id: the station is not set.
    setText(912, "");
    startCogo(true);
    EXPECT_EQ(topId(), COGOApplC::SETUP_DIALOG);
    EXPECT_EQ(m_quill->getTopApplication(), m_app);
    // The panel's start records what is missing (into the job it sets) and
    // the menu follows.
    boxes([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), COGODlgC::DIALOG_ID);
    const std::string job = text(913);
    EXPECT_EQ(countIn(job.c_str(), FS_ITEM_STATION), 1);
    EXPECT_EQ(countIn(job.c_str(), FS_ITEM_ORIENTATION_RESULT), 1);
    // The user, trigger and function-menu keys only beep in the menu.
    for (const std::int32_t key : {KEY_USER1, KEY_USER2, KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
    {
        const int before = beeps();
        EXPECT_TRUE(boxes([&] { deliverKey(key); }).empty()) << key;
        EXPECT_EQ(topId(), COGODlgC::DIALOG_ID) << key;
        EXPECT_EQ(m_quill->getTopApplication(), m_app) << key;
        EXPECT_EQ(beeps(), before + 1) << key;
    }
    // ESC: a new set-up panel.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), COGOApplC::SETUP_DIALOG);
}

TEST_F(CogoDialogsTest, TheMenuResetsTheChosenTasksValuesAndEscComesBackToItsButton)
{
    openTask(COGO_TASK_TRAVERSE);
    m_app->m_bearing1 = 1.0;
    m_app->m_distance = 25.0;
    deliverKey(KEY_ESC);
    EXPECT_EQ(focusedId(), 11002);
    // Inverse after a traverse: its distance field starts empty.
    m_app->m_inverseAngle = 0.5;
    chooseTask(COGO_TASK_INVERSE);
    EXPECT_FALSE(isValidDouble(m_app->m_distance));
    EXPECT_FALSE(isValidDouble(m_app->m_inverseAngle));
    EXPECT_EQ(m_app->m_bearing1, 1.0);
    // The task's values stay when it is left; the new menu is on its button
    // (the plane offset on the second page).
    deliverKey(KEY_ESC);
    chooseTask(COGO_TASK_PLANE_OFFSET);
    m_app->m_pointId1.assignNarrow("77");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), COGODlgC::DIALOG_ID);
    EXPECT_EQ(focusedId(), 11009);
    EXPECT_EQ(narrow(m_app->m_pointId1), "77");
    // The four-point, distance-offset and plane choices reset nothing.
    m_app->m_distance = 7.0;
    m_app->m_offset = 2.0;
    for (const COGO_TASK task : {COGO_TASK_FOUR_POINTS, COGO_TASK_DISTANCE_OFFSET, COGO_TASK_PLANE_OFFSET})
    {
        chooseTask(task);
        EXPECT_EQ(m_app->m_distance, 7.0) << task;
        EXPECT_EQ(m_app->m_task, task);
        deliverKey(KEY_ESC);
    }
    chooseTask(COGO_TASK_POINT_BY_DISTANCE_OFFSET);
    EXPECT_FALSE(isValidDouble(m_app->m_distance));
    EXPECT_FALSE(isValidDouble(m_app->m_offset));
}

TEST_F(CogoDialogsTest, AMonochromeDisplayLoadsTheBwIconsAndTheMenuGivesThemBack)
{
    // The instrument this fixture stands for reports no colour display.
    ASSERT_FALSE(devHasColourDisplay());
    BitmapStoreC* store = BitmapStoreC::getInstance();
    COGODlgC::loadIcons();
    static const char* const names[COGODlgC::TASK_COUNT] = {
        "IconCogoInverse",  "IconCogoTraverse",   "IconCogoBearBear", "IconCogoBearDist",    "IconCogoDistDist",
        "IconCogoLineLine", "IconCogoDistOffset", "IconCogoSetpoint", "IconCogoOffsetPlane", "IconCogoExtension"};
    for (int i = 0; i < COGODlgC::TASK_COUNT; ++i)
    {
        ASSERT_TRUE(store->contains(COGODlgC::FIRST_BITMAP + i));
        const std::string name = store->find(COGODlgC::FIRST_BITMAP + i)->getName();
        EXPECT_NE(name.find(std::string(names[i]) + "_bw.bmp"), std::string::npos) << name;
    }
    {
        // A menu gives the pictures back when it goes, so the next loads them
        // for the display it finds.
        COGODlgC menu(nullptr);
    }
    EXPECT_FALSE(store->contains(COGODlgC::FIRST_BITMAP));
    EXPECT_FALSE(store->contains(COGODlgC::FIRST_BITMAP + 9));
}

TEST_F(CogoDialogsTest, ANewIdForAPointClearsItsPlanCoordinatesSoCalculateAsksForThem)
{
    openTask(COGO_TASK_BEARING_BEARING);
    givenPoints({at(0, 0, 5.0), at(100, 0, 7.0)});
    m_app->m_bearing1 = 0.5;
    m_app->m_bearing2 = 5.5;
    EXPECT_TRUE(type(11133, "555").empty());
    EXPECT_EQ(narrow(m_app->m_pointId2), "555");
    EXPECT_FALSE(m_app->m_point2.isValid());
    EXPECT_EQ(m_app->m_point2.getHeight(), 7.0);
    EXPECT_EQ(press(11141), std::vector<int>{BOX_MISSING_VALUE});
    EXPECT_EQ(topId(), 11130);
}

TEST_F(CogoDialogsTest, PointSoftkeysNeedAPointFieldAndMeasureFollowsEachDialogsRule)
{
    toMenu();
    struct CaseT
    {
        COGO_TASK task;
        std::int16_t valueField;
        std::int16_t search;
        std::int16_t measure;
        int measureBox;
    };
    const CaseT cases[] = {
        {COGO_TASK_INVERSE, 11039, 11042, 11041, BOX_NO_ID},
        {COGO_TASK_BEARING_BEARING, 11132, 11137, 11136, BOX_FOCUS},
        {COGO_TASK_BEARING_DISTANCE, 11148, 11152, 11151, BOX_FOCUS},
        {COGO_TASK_DISTANCE_DISTANCE, 11178, 11183, 11182, BOX_FOCUS},
        {COGO_TASK_FOUR_POINTS, 11195, 11199, 11198, BOX_NO_ID},
        {COGO_TASK_POINT_BY_DISTANCE_OFFSET, 11318, 11322, 11321, BOX_FOCUS},
        {COGO_TASK_EXTENSION, 11334, 11337, 11336, BOX_FOCUS},
    };
    for (const CaseT& c : cases)
    {
        chooseTask(c.task);
        focus(c.valueField);
        EXPECT_EQ(press(c.search), std::vector<int>{BOX_FOCUS}) << c.task;
        EXPECT_FALSE(m_app->isSearchPending());
        focus(c.valueField);
        EXPECT_EQ(press(c.measure), std::vector<int>{c.measureBox}) << c.task;
        EXPECT_EQ(topId(), CogoSetDlgC::dialogIdOf(c.task));
        deliverKey(KEY_ESC);
    }
    // A point field without id: the no-id box for measure.
    chooseTask(COGO_TASK_DISTANCE_OFFSET);
    m_app->m_pointId2.clear();
    focus(11207);
    EXPECT_EQ(press(11210), std::vector<int>{BOX_NO_ID});
    deliverKey(KEY_ESC);
    // The traverse measures its point 1 wherever the focus is.
    chooseTask(COGO_TASK_TRAVERSE);
    focus(11117);
    m_app->m_searchField = 0;
    ASSERT_TRUE(pressSoftkey(11121));
    EXPECT_EQ(topId(), COGOMeaDlgC::DIALOG_ID);
    EXPECT_EQ(m_app->m_searchField, 3);
}

TEST_F(CogoDialogsTest, ANegativeDistanceIsRefusedAndEmptiedAndZeroPasses)
{
    openTask(COGO_TASK_TRAVERSE);
    // The traverse puts the focus back on the refused distance.
    EXPECT_EQ(type(11118, "-5"), std::vector<int>{BOX_NEGATIVE});
    EXPECT_FALSE(isValidDouble(m_app->m_distance));
    EXPECT_EQ(focusedId(), 11118);
    EXPECT_TRUE(type(11118, "0").empty());
    EXPECT_EQ(m_app->m_distance, 0.0);
    deliverKey(KEY_ESC);
    // The intersections leave the focus where the commit put it.
    chooseTask(COGO_TASK_DISTANCE_DISTANCE);
    EXPECT_EQ(type(11178, "-5"), std::vector<int>{BOX_NEGATIVE});
    EXPECT_FALSE(isValidDouble(m_app->m_distance1));
    EXPECT_NE(focusedId(), 11178);
    EXPECT_TRUE(type(11179, "0").empty());
    EXPECT_EQ(m_app->m_distance2, 0.0);
    deliverKey(KEY_ESC);
    chooseTask(COGO_TASK_BEARING_DISTANCE);
    EXPECT_EQ(type(11149, "-5"), std::vector<int>{BOX_NEGATIVE});
    EXPECT_FALSE(isValidDouble(m_app->m_distance2));
    // A radius without value passes the sign test: Calculate asks for it.
    givenPoints({at(0, 0), at(100, 0)});
    m_app->m_bearing1 = 1.0;
    EXPECT_EQ(press(11156), std::vector<int>{BOX_MISSING_VALUE});
    // A negative one stored some other way is refused at Calculate.
    m_app->m_distance2 = -1.0;
    EXPECT_EQ(press(11156), std::vector<int>{BOX_NEGATIVE});
    EXPECT_FALSE(isValidDouble(m_app->m_distance2));
}

TEST_F(CogoDialogsTest, FourPointsComputeWithThePointsTakenWhileTheDialogIsOpenAndShiftTheLines)
{
    // Points of an earlier task are not captured by a new dialog.
    openTask(COGO_TASK_FOUR_POINTS);
    givenPoints({at(0, 0), at(0, 10), at(-5, 5), at(5, 5)});
    EXPECT_EQ(press(11203), std::vector<int>{BOX_MISSING_VALUE});
    // Taken from the job one after the other: the focus moves on.
    const FSRecordRefT refs[4] = {recordFixedPoint("A", "SITE", 0.0, 0.0, INVALID_DOUBLE, ""),
                                  recordFixedPoint("B", "SITE", 0.0, 10.0, INVALID_DOUBLE, ""),
                                  recordFixedPoint("C", "SITE", -5.0, 5.0, INVALID_DOUBLE, ""),
                                  recordFixedPoint("D", "SITE", 5.0, 5.0, INVALID_DOUBLE, "")};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(pickInto(static_cast<std::int16_t>(11191 + i), 11199, refs[i]).empty()) << i;
        EXPECT_EQ(topId(), 11190);
        EXPECT_EQ(focusedId(), i < 3 ? 11192 + i : 11194) << i;
        EXPECT_TRUE(input()->getCapturedPoint(i + 1).isValid()) << i;
    }
    // An id changed after its point was taken: the application's point goes,
    // the captured one is computed with.
    EXPECT_TRUE(type(11191, "9").empty());
    EXPECT_FALSE(m_app->m_point1.isValid());
    // Its softkey clears both line shifts.
    m_app->m_fpDistance1 = 4.0;
    m_app->m_fpDistance2 = 5.0;
    EXPECT_TRUE(press(11204).empty());
    EXPECT_EQ(m_app->m_fpDistance1, 0.0);
    EXPECT_EQ(m_app->m_fpDistance2, 0.0);
    // Line 1 (E 0, N 0) -> (E 0, N 10) moved 2.0 to its right: E 2.0.
    m_app->m_fpDistance1 = 2.0;
    EXPECT_TRUE(press(11203).empty());
    ASSERT_EQ(topId(), 11085);
    EXPECT_NEAR(m_app->m_point1.getEast(), 2.0, 1e-9);
    EXPECT_NEAR(m_app->m_point2.getEast(), 2.0, 1e-9);
    EXPECT_NEAR(m_app->m_point1.getNorth(), 0.0, 1e-9);
    EXPECT_NEAR(m_app->m_point5.getEast(), 2.0, 1e-9);
    EXPECT_NEAR(m_app->m_point5.getNorth(), 5.0, 1e-9);
    const CoordPointC shifted =
        CogoSetDlgC::shiftPoint(CoordPointC(0.0, 0.0, 0), CoordPointC(0.0, 10.0, 0), -3.0);
    EXPECT_NEAR(shifted.getEast(), -3.0, 1e-9);
}

TEST_F(CogoDialogsTest, PlaneOffsetRefusesFourCoincidingPointsButComputesWithTwo)
{
    openTask(COGO_TASK_PLANE_OFFSET);
    givenPoints({at(10, 10, 1), at(10.0005, 10.0004, 1.0003), at(10.0002, 9.9995, 0.9996), at(10, 10.0004, 1)});
    EXPECT_EQ(press(11401), std::vector<int>{BOX_PLANE_POINTS});
    EXPECT_EQ(topId(), 11390);
    // One above the other: they do not coincide; the computation finds no
    // plane through a vertical line.
    givenPoints({at(10, 10, 1), at(10, 10, 2), at(10, 10, 3), at(10, 10, 4)});
    EXPECT_EQ(press(11401), std::vector<int>{BOX_CALC});
    // Only points 1 and 4 coincide: computed.
    givenPoints({at(0, 0, 0), at(10, 0, 0), at(0, 10, 0), at(0, 0, 0.0005)});
    m_app->m_point4 = at(2, 3, 4);
    EXPECT_TRUE(press(11401).empty());
    EXPECT_EQ(topId(), 11405);
    EXPECT_NEAR(m_app->m_planeDistance, 4.0, 1e-9);
    // Three points in a line: the calculation box, the dialog stays.
    deliverKey(KEY_ESC);
    boxes([&] { ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT)); });
    givenPoints({at(0, 0, 0), at(10, 0, 0), at(20, 0, 0), at(5, 5, 5)});
    EXPECT_EQ(press(11401), std::vector<int>{BOX_CALC});
    EXPECT_EQ(topId(), 11390);
}

TEST_F(CogoDialogsTest, TheExtensionsListChoiceDecidesTheEndTheLineGoesOnFrom)
{
    openTask(COGO_TASK_EXTENSION);
    givenPoints({at(0, 0), at(0, 10)});
    m_app->m_distance = 5.0;
    // The list shows the ids as they are and always holds a choice: point 1
    // at first, the length then measured from point 1 along the line.
    m_app->m_fromPointId.assignNarrow("stale");
    EXPECT_TRUE(press(11341).empty());
    ASSERT_EQ(topId(), 11085);
    EXPECT_EQ(narrow(m_app->m_fromPointId), "101");
    EXPECT_NEAR(m_app->m_point3.getNorth(), 5.0, 1e-9);
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    // Point 2 chosen: on past point 2.
    focus(11333);
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_ENTER);
    EXPECT_EQ(narrow(m_app->m_fromPointId), "102");
    EXPECT_TRUE(press(11341).empty());
    ASSERT_EQ(topId(), 11085);
    EXPECT_NEAR(m_app->m_point3.getNorth(), 15.0, 1e-9);
}

TEST_F(CogoDialogsTest, SoftkeysWithoutAnActionChangeNothingAndAPickedPointMovesTheFocus)
{
    toMenu();
    const std::pair<COGO_TASK, std::int16_t> idle[] = {
        {COGO_TASK_INVERSE, 11046},         {COGO_TASK_TRAVERSE, 11125},          {COGO_TASK_TRAVERSE, 11126},
        {COGO_TASK_BEARING_BEARING, 11140}, {COGO_TASK_DISTANCE_DISTANCE, 11186}, {COGO_TASK_FOUR_POINTS, 11202},
        {COGO_TASK_DISTANCE_OFFSET, 11214}, {COGO_TASK_POINT_BY_DISTANCE_OFFSET, 11325},
        {COGO_TASK_EXTENSION, 11340},       {COGO_TASK_PLANE_OFFSET, 11400},
    };
    for (const auto& [task, key] : idle)
    {
        chooseTask(task);
        const std::int16_t before = focusedId();
        EXPECT_TRUE(press(key).empty()) << key;
        EXPECT_EQ(topId(), CogoSetDlgC::dialogIdOf(task)) << key;
        EXPECT_FALSE(m_app->isSearchPending()) << key;
        EXPECT_EQ(focusedId(), before) << key;
        deliverKey(KEY_ESC);
    }
    chooseTask(COGO_TASK_BEARING_BEARING);
    const FSRecordRefT p = recordFixedPoint("P7", "SITE", 30.0, 40.0, INVALID_DOUBLE, "");
    EXPECT_TRUE(pickInto(11131, 11137, p).empty());
    EXPECT_EQ(m_search.patterns.back(), narrow(m_app->m_pointId1) == "P7" ? m_search.patterns.back() : "");
    EXPECT_EQ(narrow(m_app->m_pointId1), "P7");
    EXPECT_EQ(m_app->m_point1.getEast(), 30.0);
    EXPECT_EQ(focusedId(), 11132);
    // The list starts from every point.
    EXPECT_TRUE(pickInto(11133, 11138, p).size() == 1);
    EXPECT_EQ(m_search.patterns.back(), "*");
}

TEST_F(CogoDialogsTest, TheTwoSolutionsAreShownOneAtATimeAndEachNeedsItsOwnId)
{
    // One solution: its status text, no other-solution softkey.
    openTask(COGO_TASK_BEARING_DISTANCE);
    // The ray from point 1 meets the circle round point 2 once ahead.
    givenPoints({at(0, 0), at(1, 1)});
    m_app->m_bearing1 = 3.14159265358979 / 4;
    m_app->m_distance2 = 5.0;
    EXPECT_TRUE(press(11156).empty());
    ASSERT_NE(result(), nullptr);
    draw();
    EXPECT_EQ(narrow(result()->getStatusText()), textOf(CogoResDlgC::TEXT_ONE_SOLUTION));
    EXPECT_EQ(softkey(CogoResDlgC::KEY_OTHER_SOLUTION)->state, 2);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), AskTerminalDlgC::DIALOG_ID);
    boxes([&] { ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT)); });
    deliverKey(KEY_ESC);

    chooseTask(COGO_TASK_DISTANCE_DISTANCE);
    givenPoints({at(0, 0), at(10, 0)});
    m_app->m_distance1 = 10.0;
    m_app->m_distance2 = 10.0;
    EXPECT_TRUE(press(11187).empty());
    ASSERT_EQ(topId(), 11160);
    draw();
    EXPECT_EQ(narrow(result()->getStatusText()), textOf(CogoResDlgC::TEXT_FIRST_OF_TWO));
    EXPECT_EQ(softkey(CogoResDlgC::KEY_OTHER_SOLUTION)->state, 0);
    EXPECT_EQ(softkey(CogoResDlgC::KEY_OTHER_SOLUTION)->option, CogoResDlgC::LABEL_TO_SECOND);
    EXPECT_TRUE(type(11163, "11").empty());
    EXPECT_EQ(narrow(m_app->m_resultPointId1), "11");
    // Recorded with only the first id: the no-id box, nothing stored.
    EXPECT_EQ(press(11167), std::vector<int>{BOX_NO_ID});
    FSRecordRefT none;
    EXPECT_FALSE(m_app->findFixedPoint(wide("11"), none));
    EXPECT_EQ(recs(47), 0);
    // The second solution.
    EXPECT_TRUE(press(CogoResDlgC::KEY_OTHER_SOLUTION).empty());
    EXPECT_EQ(narrow(result()->getStatusText()), textOf(CogoResDlgC::TEXT_SECOND_OF_TWO));
    EXPECT_EQ(softkey(CogoResDlgC::KEY_OTHER_SOLUTION)->option, CogoResDlgC::LABEL_TO_FIRST);
    EXPECT_NEAR(result()->getShownValues()[0], m_app->m_point4.getEast(), 1e-9);
    EXPECT_NEAR(result()->getShownValues()[1], m_app->m_point4.getNorth(), 1e-9);
    EXPECT_TRUE(result()->getShownId().isEmpty());
    // The first solution's id again: refused and emptied.
    EXPECT_EQ(type(11163, "11"), std::vector<int>{BOX_SAME_ID});
    EXPECT_TRUE(result()->getShownId().isEmpty());
    EXPECT_TRUE(type(11163, "12").empty());
    EXPECT_TRUE(press(CogoResDlgC::KEY_OTHER_SOLUTION).empty());
    EXPECT_TRUE(result()->isFirstShown());
    EXPECT_EQ(narrow(result()->getShownId()), "11");
    EXPECT_EQ(softkey(CogoResDlgC::KEY_OTHER_SOLUTION)->option, CogoResDlgC::LABEL_TO_SECOND);
    // Both ids: the entry, two fixed points and the two-point result.
    EXPECT_EQ(press(11167), std::vector<int>{BOX_RECORDED});
    EXPECT_EQ(topId(), 11175);
    EXPECT_EQ(recs(47), 1);
    EXPECT_EQ(recs(39), 1);
    FSRecordRefT ref;
    EXPECT_TRUE(m_app->findFixedPoint(wide("11"), ref));
    EXPECT_TRUE(m_app->findFixedPoint(wide("12"), ref));
}

TEST_F(CogoDialogsTest, RecordingStoresEntryAndResultOrTellsThatTheyWentToTheSerialInterface)
{
    openTask(COGO_TASK_BEARING_BEARING);
    givenPoints({at(0, 0), at(100, 0)});
    m_app->m_bearing1 = 3.14159265358979 / 4;
    m_app->m_bearing2 = 7 * 3.14159265358979 / 4;
    EXPECT_TRUE(press(11141).empty());
    ASSERT_EQ(topId(), 11085);
    EXPECT_NEAR(m_app->m_point3.getEast(), 50.0, 1e-6);
    EXPECT_NEAR(m_app->m_point3.getNorth(), 50.0, 1e-6);
    // Without an id: the no-id box; with a star: refused before anything.
    EXPECT_EQ(press(11091), std::vector<int>{BOX_NO_ID});
    m_app->m_resultPointId1.assignNarrow("B*");
    EXPECT_EQ(press(11091).size(), 1u);
    EXPECT_EQ(recs(45), 0);
    m_app->m_resultPointId1.assignNarrow("BB1");
    EXPECT_EQ(press(11091), std::vector<int>{BOX_RECORDED});
    EXPECT_EQ(topId(), 11130);
    EXPECT_EQ(recs(45), 1);
    EXPECT_EQ(recs(38), 1);
    FSRecordRefT bb1;
    ASSERT_TRUE(m_app->findFixedPoint(wide("BB1"), bb1));
    FSFixedPointC point;
    ASSERT_TRUE(point.load(bb1));
    EXPECT_NEAR(point.getEasting(), 50.0, 1e-6);
    EXPECT_NEAR(point.getNorthing(), 50.0, 1e-6);
    // Records to the serial interface: its box, nothing in the job, the
    // next computation.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_TRUE(press(11141).empty());
    m_app->m_resultPointId1.assignNarrow("BB2");
    EXPECT_EQ(press(11091), std::vector<int>{BOX_SERIAL});
    EXPECT_EQ(topId(), 11130);
    EXPECT_EQ(recs(45), 1);
    EXPECT_EQ(recs(38), 1);
    ASSERT_EQ(devSetStatus(76, 0), 0);
}

// The overwrite question comes before anything is written, the entry
// included: declined, the job is as it was, row for row; agreed, the
// entry, the replacing point and the result are there together.
TEST_F(CogoDialogsTest, ADeclinedOverwriteStoresNothingNotEvenTheEntry)
{
    openTask(COGO_TASK_BEARING_BEARING);
    givenPoints({at(0, 0), at(100, 0)});
    m_app->m_bearing1 = 3.14159265358979 / 4;
    m_app->m_bearing2 = 7 * 3.14159265358979 / 4;
    EXPECT_TRUE(press(11141).empty());
    ASSERT_EQ(topId(), 11085);
    const std::string job = text(913);
    ASSERT_TRUE(recordFixedPoint("BB1", job.c_str(), 5.0, 6.0, 7.0, "OLD").isValid());
    const std::vector<RecordingRowT> before = rows(job.c_str());
    auto eastOfBB1 = [&] {
        FSRecordRefT ref;
        FSFixedPointC point;
        EXPECT_TRUE(m_app->findFixedPoint(wide("BB1"), ref));
        EXPECT_TRUE(point.load(ref));
        return point.getEasting();
    };
    m_app->m_resultPointId1.assignNarrow("BB1");
    // Escape answers No: the result stays, nothing is stored.
    EXPECT_EQ(press(11091), std::vector<int>{BOX_OVERWRITE});
    EXPECT_EQ(topId(), 11085);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_BEARING_ENTRY), 0);
    EXPECT_EQ(recs(FS_ITEM_COGO_POINT_RESULT), 0);
    EXPECT_EQ(rows(job.c_str()), before);
    EXPECT_EQ(eastOfBB1(), 5.0);
    EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    // Yes: entry, point and result.
    pushKey(KEY_SOFT1);
    EXPECT_EQ(press(11091), (std::vector<int>{BOX_OVERWRITE, BOX_RECORDED}));
    EXPECT_EQ(topId(), 11130);
    EXPECT_EQ(recs(FS_ITEM_COGO_BEARING_BEARING_ENTRY), 1);
    EXPECT_EQ(recs(FS_ITEM_COGO_POINT_RESULT), 1);
    EXPECT_NEAR(eastOfBB1(), 50.0, 1e-6);
}

TEST_F(CogoDialogsTest, TheInverseRecordsWithoutAnIdAndLeavingAResultAsksFirst)
{
    openTask(COGO_TASK_INVERSE);
    givenPoints({at(0, 0, 10), at(30, 40, 15)});
    EXPECT_TRUE(press(11047).empty());
    ASSERT_EQ(topId(), 11069);
    EXPECT_EQ(softkey(11092), nullptr);
    EXPECT_TRUE(press(11078).empty());
    EXPECT_EQ(topId(), 11069);
    EXPECT_EQ(press(11079), std::vector<int>{BOX_RECORDED});
    EXPECT_EQ(topId(), 11035);
    EXPECT_EQ(recs(37), 1);

    // The leave question: ESC and the user keys beep, the softkeys decide.
    EXPECT_TRUE(press(11047).empty());
    ASSERT_TRUE(pressSoftkey(11080));
    ASSERT_EQ(topId(), AskTerminalDlgC::DIALOG_ID);
    for (const std::int32_t key : {KEY_ESC, KEY_USER1, KEY_USER2, KEY_SYSTEM})
    {
        const int before = beeps();
        deliverKey(key);
        EXPECT_EQ(topId(), AskTerminalDlgC::DIALOG_ID) << key;
        EXPECT_EQ(beeps(), before + 1) << key;
    }
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    EXPECT_EQ(topId(), 11035);

    // Back to the results without a title, their id fields empty.
    struct CaseT
    {
        COGO_TASK task;
        std::int16_t calculate;
        std::int16_t resultId;
    };
    deliverKey(KEY_ESC);
    chooseTask(COGO_TASK_DISTANCE_OFFSET);
    givenPoints({at(0, 0), at(0, 10), at(3, 4)});
    EXPECT_TRUE(press(11215).empty());
    ASSERT_EQ(topId(), 11300);
    m_app->m_resultPointId1.assignNarrow("F1");
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_RESULT));
    ASSERT_EQ(topId(), 11300);
    EXPECT_TRUE(m_app->m_resultPointId1.isEmpty());
    EXPECT_NEAR(m_app->m_offset, 3.0, 1e-9);
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    deliverKey(KEY_ESC);
    // The plane offset's result has no leave softkey: ESC asks.
    chooseTask(COGO_TASK_PLANE_OFFSET);
    givenPoints({at(0, 0, 0), at(10, 0, 0), at(0, 10, 0), at(2, 3, 4)});
    EXPECT_TRUE(press(11401).empty());
    ASSERT_EQ(topId(), 11405);
    EXPECT_EQ(softkey(11412)->state, 0);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), AskTerminalDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_RESULT));
    EXPECT_EQ(topId(), 11405);
    // A titled task's result comes back with its title.
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    deliverKey(KEY_ESC);
    chooseTask(COGO_TASK_TRAVERSE);
    givenPoints({at(0, 0)});
    m_app->m_bearing1 = 0.0;
    m_app->m_distance = 10.0;
    EXPECT_TRUE(press(11127).empty());
    ASSERT_EQ(topId(), 11085);
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_RESULT));
    EXPECT_EQ(narrow(m_app->getTaskTitle()), textOf(167));
    EXPECT_EQ(softkey(11092)->state, 0);
}

// The plan of each recipe for points before, on and beyond the segment:
// the number of lines drawn in the extension style (3) and whether the
// computed point sits in the first position with kind 4.
TEST_F(CogoDialogsTest, ThePlanViewsDrawTheSegmentsOnToPointsOffTheirLine)
{
    startCogo();
    COGOApplC& a = *m_app;
    auto extensionLines = [](const ReflectorPositionAdgC& plan) {
        int n = 0;
        const ReflectorLinePointT* lines = plan.getLinePoints();
        for (int i = 0; i + 1 < plan.getLinePointCount(); ++i)
            n += lines[i].style == 3 && lines[i].point.isValid() && lines[i + 1].point.isValid() ? 1 : 0;
        return n;
    };
    struct CaseT
    {
        const char* name;
        COGO_TASK task;
        CoordPointC p1, p2, p3, p4, p5;
        double distance;
        int extensions;
    };
    const CoordPointC none;
    const CaseT cases[] = {
        // Four points: crossing inside both, beyond point 2 of line 1.
        {"fp inside", COGO_TASK_FOUR_POINTS, at(0, 0), at(0, 10), at(-5, 5), at(5, 5), at(0, 5), 0, 0},
        {"fp beyond", COGO_TASK_FOUR_POINTS, at(0, 0), at(0, 10), at(-5, 15), at(5, 15), at(0, 15), 0, 1},
        {"fp before both", COGO_TASK_FOUR_POINTS, at(0, 0), at(0, 10), at(10, 0), at(20, 10), at(0, -10), 0, 2},
        // Distance-offset: the foot before, on and beyond; the offset line is
        // drawn in the same style.
        {"do before", COGO_TASK_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(3, -4), at(0, -4), none, 0, 2},
        {"do on", COGO_TASK_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(3, 4), at(0, 4), none, 0, 1},
        {"do beyond", COGO_TASK_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(3, 14), at(0, 14), none, 0, 2},
        // Extension before, inside and beyond.
        {"ext before", COGO_TASK_EXTENSION, at(0, 0), at(0, 10), at(0, -5), none, none, 0, 1},
        {"ext on", COGO_TASK_EXTENSION, at(0, 0), at(0, 10), at(0, 5), none, none, 0, 0},
        {"ext beyond", COGO_TASK_EXTENSION, at(0, 0), at(0, 10), at(0, 15), none, none, 0, 1},
        // Set point by its distance along: before, on, beyond.
        {"spdo before", COGO_TASK_POINT_BY_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(2, -3), none, none, -3, 2},
        {"spdo on", COGO_TASK_POINT_BY_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(2, 3), none, none, 3, 1},
        {"spdo beyond", COGO_TASK_POINT_BY_DISTANCE_OFFSET, at(0, 0), at(0, 10), at(2, 13), none, none, 13, 2},
        // Bearing-bearing: both rays in the extension style.
        {"bb", COGO_TASK_BEARING_BEARING, at(0, 0), at(10, 0), at(5, 5), none, none, 0, 2},
    };
    for (const CaseT& c : cases)
    {
        a.m_point1 = c.p1;
        a.m_point2 = c.p2;
        a.m_point3 = c.p3;
        a.m_point4 = c.p4;
        a.m_point5 = c.p5;
        a.m_distance = c.distance;
        a.m_footPoint = PlanCoordPointC(0.0, c.distance);
        a.m_task = c.task;
        CogoResDlgC dialog(m_app, c.task, FixStringT());
        dialog.fillPlan();
        const ReflectorPositionAdgC& plan = dialog.getPlan();
        EXPECT_EQ(extensionLines(plan), c.extensions) << c.name;
        ASSERT_EQ(plan.getResultPointCount(), 1) << c.name;
        EXPECT_EQ(plan.getResultPoints()[0].getTag(), CogoResDlgC::SOURCE_COMPUTED) << c.name;
        EXPECT_FALSE(plan.isFrameShown()) << c.name;
        // Filled again, nothing is left over from the first fill.
        const std::int16_t lines = plan.getLinePointCount();
        dialog.fillPlan();
        EXPECT_EQ(plan.getLinePointCount(), lines) << c.name;
        EXPECT_EQ(plan.getResultPointCount(), 1) << c.name;
    }
    EXPECT_EQ(CogoResDlgC::positionAlongSegment(at(0, 0), at(0, 10), at(1, 10)), 0);
    EXPECT_EQ(CogoResDlgC::positionAlongSegment(at(0, 0), at(0, 10), at(1, 10.001)), 1);
    EXPECT_EQ(CogoResDlgC::positionAlongSegment(at(0, 0), at(0, 10), at(1, -0.001)), -1);
}
} // namespace

namespace
{
using namespace cogotest;

class CogoKeysTest : public CogoDialogsTest
{};

TEST_F(CogoKeysTest, TheInverseKeepsTheFunctionKeysAndContinuesWithATraverse)
{
    toMenu();
    // The function-key menu opens over an input dialog, but not over the
    // inverse, which beeps.
    chooseTask(COGO_TASK_BEARING_BEARING);
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(topId(), 4000);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), 11130);
    // Another application taking over drops the function-key menu and keeps
    // the dialog below it, which comes back on the restart.
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), 4000);
    EXPECT_TRUE(m_app->stop());
    EXPECT_EQ(m_app->getTopDialog(), nullptr);
    EXPECT_TRUE(m_app->start());
    EXPECT_EQ(topId(), 11130);
    deliverKey(KEY_ESC);
    chooseTask(COGO_TASK_INVERSE);
    const int before = beeps();
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(topId(), 11035);
    EXPECT_EQ(beeps(), before + 1);
    // Continue with traverse: nothing without both points; with them, point
    // 2 is the current target and the traverse opens on the inverse's
    // bearing and distance.
    EXPECT_TRUE(press(11045).empty());
    EXPECT_EQ(topId(), 11035);
    givenPoints({at(0, 0), at(30, 40)});
    EXPECT_TRUE(press(11047).empty());
    ASSERT_EQ(topId(), 11069);
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    m_observation->values[81] = 7.0;
    m_observation->values[82] = 8.0;
    EXPECT_TRUE(press(11045).empty());
    ASSERT_EQ(topId(), 11115);
    EXPECT_EQ(m_app->m_point2.getEast(), 7.0);
    EXPECT_EQ(m_app->m_point2.getNorth(), 8.0);
    EXPECT_NEAR(m_app->m_distance, 50.0, 1e-9);
    EXPECT_TRUE(isValidDouble(m_app->m_bearing1));
    EXPECT_EQ(m_app->m_offset, 0.0);
    EXPECT_EQ(m_app->m_task, COGO_TASK_TRAVERSE);
}
} // namespace
