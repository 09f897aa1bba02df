// Golden frames of the COGO program's dialogs, drawn from the widget tests'
// language files (English and German): the set-up panel, the task menu on
// both pages, the ten input dialogs with their values, every result with
// its plan (the two solutions each), the leave question, the record
// question and the stake-out before and after a distance and in face II.
#include "CogoFixture.h"

#include <cmath>

#include "GraphicsTestSupport.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/cogo/AskRecordDlgC.h"
#include "app/programs/cogo/AskTerminalDlgC.h"
#include "app/programs/cogo/COGOStoDlgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/cogo/COGODlgC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/programs/cogo/CogoSetDlgC.h"

namespace
{
using namespace cogotest;

// Fourteen decimals leave an error of about 3e-15, far below the 1e-9 tolerance of the face II
// check in stakeOut.
constexpr double COGOFRAMES_PI = 3.14159265358979;

class CogoFramesTest : public CogoFixture
{
protected:
    // The base SetUp runs first because the copies below go into the folder under m_root. The
    // remembered menu focus is reached without a dialog object, so it is cleared here and again in
    // TearDown; otherwise an earlier test could change the first menu frame.
    void SetUp() override
    {
        CogoFixture::SetUp();
        COGODlgC::forgetFocus();
        // The menu's pictures in the instrument's bitmap folder, in the
        // variant this fixture's display asks for.
        const std::string variant = devHasColourDisplay() ? "" : "_bw";
        // Two files are copied per name: without a colour display, IconCogoInverse gives
        // IconCogoInverse_bw.bmp and IconCogoInverse_f.bmp. The first one that cannot be read ends
        // SetUp.
        for (const char* name : {"IconCogoInverse", "IconCogoTraverse", "IconCogoBearBear", "IconCogoBearDist",
                                 "IconCogoDistDist", "IconCogoLineLine", "IconCogoDistOffset", "IconCogoSetpoint",
                                 "IconCogoOffsetPlane", "IconCogoExtension"})
            for (const std::string& file : {std::string(name) + variant + ".bmp", std::string(name) + "_f.bmp"})
            {
                const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
                ASSERT_FALSE(bytes.empty()) << file;
                gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
            }
    }
    void TearDown() override
    {
        COGODlgC::forgetFocus();
        CogoFixture::TearDown();
    }
    // The tag goes last, so "11000" becomes w161_cogo_11000 in the English run and
    // w161_cogo_11000_de in the German one.
    std::string golden(const std::string& name) const { return "w161_cogo_" + name + m_tag; }
    void frame(const std::string& name) { expectGoldenFrame(golden(name)); }
    // Turns the page on the widget tree itself, not through a key, and draws again so that a
    // following frame shows the new page. A failed ASSERT here ends only this helper; the caller
    // goes on.
    void nextPage()
    {
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
        draw();
    }
    void chooseTask(COGO_TASK task)
    {
        // Indexed by task, giving the button's distance from FIRST_BUTTON. The last two entries
        // are swapped: task 8 sits on button 9 and task 9 on button 8.
        static const int buttons[10] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
        ASSERT_EQ(topId(), COGODlgC::DIALOG_ID);
        draw();
        const auto button = static_cast<std::int16_t>(COGODlgC::FIRST_BUTTON + buttons[task]);
        // The button may be on the other menu page. If focusing fails, the page is turned and the
        // focus tried again; after two failures the menu has turned twice and the ASSERT below
        // makes the last attempt.
        for (int turn = 0; turn < 2 && !top()->focusById(button); ++turn)
            nextPage();
        ASSERT_TRUE(top()->focusById(button));
        deliverKey(KEY_ENTER);
        ASSERT_EQ(topId(), CogoSetDlgC::dialogIdOf(task));
    }
    void points(std::initializer_list<CoordPointC> given)
    {
        // Numbering starts at 1, so the first point gets the id "101". Only as many inputs as are
        // given are written; further ones keep what they held.
        int n = 1;
        for (const CoordPointC& p : given)
        {
            // Points of the job: the fixed-point symbol.
            *m_app->inputPoint(n) = CoordPointC(p.getNorth(), p.getEast(), p.getHeight(), 1);
            m_app->inputPointId(n)->assignNarrow(std::to_string(100 + n).c_str());
            ++n;
        }
    }
    // The input dialog framed, Calculate, the result framed (both pages).
    void task(COGO_TASK task, std::int16_t calculate, const std::string& name)
    {
        frame(std::to_string(CogoSetDlgC::dialogIdOf(task)) + "_" + name);
        // The dialog id is checked afterwards because a refused calculation would leave the input
        // dialog on top and the next frame would show the wrong screen.
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(calculate)); });
        ASSERT_EQ(topId(), CogoResDlgC::dialogIdOf(task)) << name;
        // A fixed id keeps the name in the frame independent of the job's contents. The inverse is
        // left out, as it computes no new point.
        if (task != COGO_TASK_INVERSE)
            m_app->m_resultPointId1.assignNarrow("200");
        frame(std::to_string(topId()) + "_" + name);
        nextPage();
        frame(std::to_string(topId()) + "_" + name + "_page2");
    }
    // Works from a result dialog: the first ESC raises the question, "new input" returns to the
    // input dialog, and the second ESC closes that, so the next chooseTask finds the menu.
    void leave()
    {
        deliverKey(KEY_ESC);
        ASSERT_EQ(topId(), AskTerminalDlgC::DIALOG_ID);
        ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
        deliverKey(KEY_ESC);
    }
    void allFrames();
    // From the two-solution result: the record question, the stake-out of
    // the second solution before a distance (its three pages), after one
    // and in face II; back to the result.
    void stakeOut()
    {
        // A reference into the observation double, so the later writes for face II reach the
        // dialog too. Entries 84 and 85 hold the 1000 and 2000 that are subtracted for the bearing
        // below.
        auto& v = m_observation->values;
        v[84] = 1000.0;
        v[85] = 2000.0;
        v[86] = 100.0;
        v[87] = 1.5;
        v[88] = 1.6;
        v[523] = 0.0;
        v[524] = 0.0;
        v[21] = 0.5;
        v[22] = 1.5;
        v[32] = 12.0;
        v[81] = 1008.0;
        v[82] = 2011.0;
        v[83] = 100.4;
        m_app->m_resultPointId2.assignNarrow("201");
        ASSERT_TRUE(pressSoftkey(11168));
        ASSERT_EQ(topId(), AskRecordDlgC::DIALOG_ID);
        frame("11365");
        ASSERT_TRUE(pressSoftkey(AskRecordDlgC::KEY_STAKE_ONLY));
        ASSERT_EQ(topId(), COGOStoDlgC::DIALOG_ID);
        draw();
        ASSERT_TRUE(top()->focusById(COGOStoDlgC::POINT_LIST));
        deliverKey(KEY_RIGHT);
        frame("11345");
        nextPage();
        frame("11345_page2");
        nextPage();
        frame("11345_page3");
        nextPage();
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(COGOStoDlgC::KEY_MEASURE)); });
        frame("11345_measured");
        // Face II, aimed along the bearing to the point.
        auto* sto = dynamic_cast<COGOStoDlgC*>(top());
        ASSERT_NE(sto, nullptr);
        // East comes first in atan2, so the bearing counts from north towards east: a target 10
        // east and 10 north gives pi/4. Adding pi to a value in -pi to pi keeps the face II
        // direction within 0 to 2 pi.
        const double bearing = std::atan2(sto->getTargetEast() - 1000.0, sto->getTargetNorth() - 2000.0);
        v[21] = bearing + COGOFRAMES_PI;
        v[22] = 2 * COGOFRAMES_PI - 1.5;
        // The changed angles count only once the dialog is told of a measurement, so this comes
        // before the check of the angle to turn.
        deliver(new MeasurementEvtC());
        EXPECT_NEAR(sto->getAngleToTurn(), 0.0, 1e-9);
        frame("11345_face2");
        // Going back to the result dialog lets the caller finish with leave().
        ASSERT_TRUE(pressSoftkey(COGOStoDlgC::KEY_BACK));
        ASSERT_EQ(topId(), 11160);
    }

    std::string m_tag;
};

// One continuous session: a task starts from the menu, so the one before it must have returned
// there. The last task may stay on its result.
void CogoFramesTest::allFrames()
{
    startCogo(true);
    frame("2400");
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    ASSERT_EQ(topId(), COGODlgC::DIALOG_ID);
    frame("11000");
    nextPage();
    frame("11000_page2");
    nextPage();

    chooseTask(COGO_TASK_INVERSE);
    // 30 east and 40 north make a distance of 50, with a height difference of 2.5.
    points({at(1000.0, 2000.0, 100.0), at(1030.0, 2040.0, 102.5)});
    task(COGO_TASK_INVERSE, 11047, "inverse");
    // The leave question over the inverse result.
    deliverKey(KEY_ESC);
    frame("11381");
    ASSERT_TRUE(pressSoftkey(AskTerminalDlgC::KEY_NEW_INPUT));
    deliverKey(KEY_ESC);

    chooseTask(COGO_TASK_TRAVERSE);
    points({at(1000.0, 2000.0)});
    m_app->m_bearing1 = COGOFRAMES_PI / 3;
    m_app->m_distance = 25.0;
    m_app->m_offset = 4.0;
    task(COGO_TASK_TRAVERSE, 11127, "traverse");
    leave();

    chooseTask(COGO_TASK_BEARING_BEARING);
    points({at(1000.0, 2000.0), at(1100.0, 2000.0)});
    // North-east from the first point and north-west from the second meet at east 1050, north
    // 2050.
    m_app->m_bearing1 = COGOFRAMES_PI / 4;
    m_app->m_bearing2 = 7 * COGOFRAMES_PI / 4;
    task(COGO_TASK_BEARING_BEARING, 11141, "bearing_bearing");
    leave();

    chooseTask(COGO_TASK_BEARING_DISTANCE);
    points({at(1000.0, 2000.0), at(1040.0, 2030.0)});
    // The north-east line cuts the circle of radius 20 about the second point twice, about 21.77
    // and 48.23 along both axes from the first point, which gives stakeOut its second solution.
    m_app->m_bearing1 = COGOFRAMES_PI / 4;
    m_app->m_distance2 = 20.0;
    task(COGO_TASK_BEARING_DISTANCE, 11156, "bearing_distance");
    stakeOut();
    leave();

    chooseTask(COGO_TASK_DISTANCE_DISTANCE);
    points({at(1000.0, 2000.0), at(1040.0, 2000.0)});
    // Circles of 30 and 25 about points 40 apart cross at east 1023.44, north 2018.73 and 1981.27.
    m_app->m_distance1 = 30.0;
    m_app->m_distance2 = 25.0;
    task(COGO_TASK_DISTANCE_DISTANCE, 11187, "distance_distance");
    // The second solution.
    nextPage();
    ASSERT_TRUE(pressSoftkey(CogoResDlgC::KEY_OTHER_SOLUTION));
    frame("11160_distance_distance_second");
    leave();

    // Four points: taken while the dialog is open (the captured points).
    chooseTask(COGO_TASK_FOUR_POINTS);
    points({at(1000.0, 2000.0), at(1000.0, 2040.0), at(990.0, 2010.0), at(1020.0, 2030.0)});
    m_app->m_fpDistance1 = 2.0;
    frame("11190_four_points");
    // Nothing was calculated, so a single ESC from the input dialog is enough and leave() is not
    // used.
    deliverKey(KEY_ESC);

    chooseTask(COGO_TASK_DISTANCE_OFFSET);
    // The third point lies 50 along the 40 long line and 12 beside it, so its foot falls beyond
    // the line's end.
    points({at(1000.0, 2000.0), at(1000.0, 2040.0), at(1012.0, 2050.0)});
    task(COGO_TASK_DISTANCE_OFFSET, 11215, "distance_offset");
    leave();

    chooseTask(COGO_TASK_POINT_BY_DISTANCE_OFFSET);
    points({at(1000.0, 2000.0), at(1000.0, 2040.0)});
    m_app->m_distance = 15.0;
    m_app->m_offset = -6.0;
    task(COGO_TASK_POINT_BY_DISTANCE_OFFSET, 11326, "set_point");
    leave();

    chooseTask(COGO_TASK_EXTENSION);
    points({at(1000.0, 2000.0), at(1020.0, 2020.0)});
    m_app->m_distance = 15.0;
    draw();
    // The keys go to the focused field, so the focus must be set before the choice is changed.
    ASSERT_TRUE(top()->focusById(11333));
    deliverKey(KEY_RIGHT);
    deliverKey(KEY_ENTER);
    task(COGO_TASK_EXTENSION, 11341, "extension");
    leave();

    chooseTask(COGO_TASK_PLANE_OFFSET);
    // Heights are given here because the plane needs them; at() otherwise fills in INVALID_DOUBLE.
    // The first three points share north 2000, so the plane is vertical and the fourth point
    // stands 3 off it.
    points({at(1000.0, 2000.0, 100.0), at(1010.0, 2000.0, 100.0), at(1000.0, 2000.0, 110.0),
            at(1004.0, 2003.0, 104.0)});
    task(COGO_TASK_PLANE_OFFSET, 11401, "plane_offset");
}

TEST_F(CogoFramesTest, DialogsInEnglish)
{
    allFrames();
}

TEST_F(CogoFramesTest, DialogsInGerman)
{
    // The language is replaced before the application starts, so its dialogs are built from the
    // German texts; the fixture's TearDown puts the former language back.
    loadGerman();
    m_tag = "_de";
    allFrames();
}
} // namespace
