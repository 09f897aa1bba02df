// The plan views of the stake-out, construction and area programs: the
// stake-out computation (checked against an independent Python model over a
// sweep of positions), the far and near stake-out pictures and the variable
// beep, the set-out position's marker, symbols and texts in every unit, the
// construction view's scale and places, the polygon's repaint rule, and
// golden frames of each view from test dialogs, in colour and monochrome.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "WidgetTestSupport.h"
#include "app/displays/ConstructionAdgC.h"
#include "app/displays/ConstructionWdgC.h"
#include "app/displays/PolygonalAdgC.h"
#include "app/displays/PolygonalWdgC.h"
#include "app/displays/SetOutPositionAdgC.h"
#include "app/displays/SetOutPositionWdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/displays/StakeoutGraphWdgC.h"
#include "app/framework/CoordPointC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "app/graphics/QuillMonoDcC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/CoreTypes.h"

namespace
{
// The system utility with the variable beep recorded.
class PlanUtilityD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    // Narrows by keeping the low byte of each 16-bit unit, so text beyond that range would lose
    // information. The caller's buffer needs room for the text and its closing zero, as no length
    // is passed.
    bool wideToAscii(const char16_t* from, char* to) override
    {
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<char>(from[i]);
        to[i] = 0;
        return true;
    }
    // Records the level as text, so a test can compare the whole sequence of beep calls in one
    // vector. The recorders for stop, intensity and status append to the same vector, which is
    // what makes their relative order checkable.
    short startVarBeep(short level) override
    {
        beeps.push_back("start " + std::to_string(level));
        return 0;
    }
    short stopVarBeep() override
    {
        beeps.push_back("stop");
        return 0;
    }
    short getVarBeepIntens(short& intensity) override
    {
        beeps.push_back("get");
        // The answer differs from the 20 the widget sets for itself, so a later "intensity 60"
        // proves that the destructor gives back the value it read here.
        intensity = 60;
        return 0;
    }
    short setVarBeepIntens(short intensity) override
    {
        beeps.push_back("intensity " + std::to_string(intensity));
        return 0;
    }
    short setStakeoutBeepStatus(bool on) override
    {
        beeps.push_back(on ? "status on" : "status off");
        return 0;
    }
    // Calls in the order they came. Tests clear it between phases, so that each comparison covers
    // one phase.
    std::vector<std::string> beeps;
};

class PlanFilesD : public doubles::FSMgrD
{
public:
    using doubles::FSMgrD::FSMgrD;
    // Names the same folder into which SetUp writes the pictures below m_root; the two have to
    // change together.
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

// Base names without suffix. SetUp tries two files for each, the colour picture ".bmp" and the
// monochrome "_bw.bmp", so a picture newly used by a view has to be added here to reach the test's
// file system.
const char* const PLAN_PICTURES[] = {
    "IconStakeout_Background", "IconStakeout_Instrument",     "IconStakeout_Target",
    "IconStakeout_Prism",      "IconStakeout_CrossHair",      "IconStakeout_PosTick",
    "IconStakeout_PosArrowLeft", "IconStakeout_PosArrowRight", "IconStakeout_PosArrowBackward",
    "IconStakeout_PosArrowForward", "IconStakeout_HeightTick", "IconStakeout_HeightArrowUp",
    "IconStakeout_HeightArrowDown", "IconStakeout_CrossHairScale", "IconMeas_Background"};

// Station at the origin, target 10 m north; the reflector where the case
// puts it.
struct StakeoutSceneT
{
    double station[3] = {0.0, 0.0, 0.0};
    double target[3] = {0.0, 10.0, 0.0};
    // Starts on the target itself, so a scene that is bound and computed without changes gives a
    // distance difference of 0 and the near view.
    double current[3] = {0.0, 10.0, 0.0};
    // Radians. A value below pi stands for face I; the face II case uses 4.0.
    double vertical = 1.5;
    // Even when bound, an invalid direction counts as none, and the bearing from the station to
    // the reflector is used instead.
    double direction = INVALID_DOUBLE;
    double targetDirection = INVALID_DOUBLE;

    // Hands over addresses, not values. A test can therefore change a field of the scene and call
    // computeGraph again without binding anew, and the scene has to stay alive as long as the
    // adget computes. With directions false the two direction slots stay unbound, which is a
    // different case from bound but invalid.
    void bind(StakeoutGraphDataT& data, bool directions)
    {
        data.bindTriple1(&station[0], &station[1], &station[2]);
        data.bindTriple2(&target[0], &target[1], &target[2]);
        data.bindTriple3(&current[0], &current[1], &current[2]);
        data.bindSingle3(&vertical);
        if (directions)
        {
            data.bindSingle1(&direction);
            data.bindSingle2(&targetDirection);
        }
    }
};

// Fixture for the three groups of views. Tests reach a widget in two ways: through a dialog shown
// with show and compared with expectFrame, where the layout places it, or as a widget built in the
// test and joined by setAdget, which is then drawn alone.
class PlanViewsTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* name : PLAN_PICTURES)
            for (const char* suffix : {".bmp", "_bw.bmp"})
            {
                const std::string file = std::string(name) + suffix;
                const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
                // A picture that can't be read is skipped and doesn't fail the set-up, so its
                // absence can show only in a test that draws it.
                if (!bytes.empty())
                    gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
            }
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(&m_files);
        StatusPoolIC::install(&m_pool);
        // The real converter, not a double, so the texts expected below depend on true conversion
        // factors.
        UnitConversionIC::install(UnitConversionC::getInstance());
        // Set afresh for each test, because useMono and the construction scale test change it.
        s_colour = true;
        setColourDisplayQuery(colourQuery);
    }
    void TearDown() override
    {
        // The test's own services are taken out before the base class tears down. They are members
        // of this fixture and end with it, so the installed pointers must not go on referring to
        // them.
        StatusPoolIC::install(nullptr);
        FSMgrIC::install(&m_doubles.fs);
        SystemUtilityIC::install(&m_doubles.util);
        // The colour display goes back in before m_mono is released; the other way round the
        // installed pointer would refer to a destroyed display for a moment.
        DisplayContextIC::install(&m_dc);
        m_mono.reset();
        WidgetFixture::TearDown();
    }
    // A monochrome display with the font, installed.
    QuillDcC& useMono()
    {
        // The display kind is switched before anything else here. Tests build their monochrome
        // widgets after this call, since places depend on the kind: the set-out view, for example,
        // is expected at (162, 0) without a dialog.
        s_colour = false;
        setColourDisplayQuery(colourQuery);
        // The fixture keeps ownership. The returned reference is good until TearDown, or until a
        // second call replaces the display.
        m_mono = std::make_unique<QuillMonoDcC>();
        m_mono->open();
        m_mono->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_mono.get());
        return *m_mono;
    }
    // Draws the widget alone on a cleared display.
    static void drawOn(QuillDcC& dc, WidgetC& widget)
    {
        // Clearing is left to the callers, which do it just before; otherwise the remains of an
        // earlier picture would get into the golden frame.
        CommandC* pass = nullptr;
        widget.draw(&dc, pass);
    }
    // The widget alone on the colour display.
    void expectFrameOf(LeafWdgC& widget, const char* name)
    {
        m_dc.clear();
        // Needed after the display is cleared: the polygon view skips its repaint while its point
        // count is unchanged, so without this call the frame would stay empty.
        widget.clearContent(0);
        drawOn(m_dc, widget);
        // compareGolden returns an empty text on a match and otherwise a description of the
        // difference, which becomes the failure message.
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    void expectMono(QuillDcC& dc, const char* name)
    {
        // Doesn't draw: the caller has to clear and draw first. The first flag of frameCodes is
        // true here and false for the colour display.
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(dc, true, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    // Metres, three decimals; gon.
    void metricUnits()
    {
        // Statuses 40, 50 and 55 hold the angle unit, its decimals and its step; 41 and 51 hold
        // the distance unit and its decimals. They belong together, as the formatting reads unit
        // and resolution from separate statuses.
        m_pool.put(40, 0);
        m_pool.put(50, 4);
        m_pool.put(55, 1);
        m_pool.put(41, 0);
        m_pool.put(51, 3);
    }

    // Has to stand before the doubles below, which are built with its log: members are initialised
    // in the order of their declaration.
    doubles::AllDoublesC m_doubles;
    PlanUtilityD m_utility{m_doubles.log};
    PlanFilesD m_files{m_doubles.log};
    doubles::StatusPoolD m_pool{m_doubles.log};
    // Empty until useMono is called; colour tests never create it.
    std::unique_ptr<QuillMonoDcC> m_mono;
};

template <typename W>
W* planWidgetOf(AdgetC& adget)
{
    // Gives null when the adget has no widget yet or one of another type, so callers ask after
    // show and assert the result before they use it.
    return dynamic_cast<W*>(adget.getWidget());
}

// ---- stake-out computation --------------------------------------------------

TEST_F(PlanViewsTest, StakeoutResultsFollowTheReflector)
{
    // The fields from east to direction are input for the scene; dir, dist and radial are the
    // expected results. The expected height difference is 0 in every case.
    struct CaseT
    {
        const char* what;
        double east;
        double north;
        double height;
        double vertical;
        double direction;
        double dir;
        double dist;
        double radial;
    };
    // At 10.3 m this angle puts the reflector 0.295 m beyond and 0.335 m beside the target, a
    // radial offset of about 0.446 m. In the last case the 10 m are laid off along the bound 0.25
    // rad: the distance difference is 0, yet the radial offset is about 2.49 m and isn't replaced
    // by 1, as it is for the 0.6 m distance difference.
    const double a = 0.0325;
    const CaseT cases[] = {
        {"on the target", 0.0, 10.0, 0.0, 1.5, INVALID_DOUBLE, 0.0, 0.0, 0.0},
        {"0.6 m beyond on the line", 0.0, 10.6, 0.0, 1.5, INVALID_DOUBLE, 0.0, 0.6, 1.0},
        {"0.3 m beyond, off the line", 10.3 * std::sin(a), 10.3 * std::cos(a), 0.0, 1.5, INVALID_DOUBLE, a, 0.3,
         std::hypot(10.3 * std::cos(a) - 10.0, 10.3 * std::sin(a))},
        // Face II without a bound direction: the bearing turns by pi.
        {"face II behind the station", 0.0, -10.0, 0.0, 4.0, INVALID_DOUBLE, 0.0, 0.0, 0.0},
        // A bound direction wins over the bearing to the reflector.
        {"bound direction", 0.0, 10.0, 0.0, 1.5, 0.25, 0.25, 0.0, std::hypot(10 * std::cos(0.25) - 10, 10 * std::sin(0.25))},
    };
    for (const CaseT& c : cases)
    {
        StakeoutSceneT scene;
        scene.current[0] = c.east;
        scene.current[1] = c.north;
        scene.current[2] = c.height;
        scene.vertical = c.vertical;
        scene.direction = c.direction;
        // A new adget for each case, since offsets of an earlier computation are kept when the
        // reflector is far off and would leak into the next case.
        StakeoutGraphAdgC adget(9902);
        // The target direction stays invalid in all cases, so differences count from the bearing
        // to the target, which is 0 for a target due north.
        scene.bind(adget.getData(), true);
        adget.computeGraph();
        EXPECT_NEAR(adget.getDirectionDiff(), c.dir, 1e-9) << c.what;
        EXPECT_NEAR(adget.getDistanceDiff(), c.dist, 1e-9) << c.what;
        EXPECT_NEAR(adget.getRadialOffset(), c.radial, 1e-9) << c.what;
        EXPECT_NEAR(adget.getHeightDiff(), 0.0, 1e-12) << c.what;
    }

    // Unbound: nothing changes. Far off: the offsets keep their values.
    StakeoutGraphAdgC adget(9902);
    adget.computeGraph();
    // With nothing bound computeGraph leaves the initial invalid value. It doesn't report a 0,
    // which would mean "on the target".
    EXPECT_EQ(adget.getRadialOffset(), INVALID_DOUBLE);
    StakeoutSceneT scene;
    scene.current[1] = 10.2;
    scene.bind(adget.getData(), false);
    adget.computeGraph();
    EXPECT_NEAR(adget.getLongitudinalOffset(), 0.2, 1e-9);
    // Now 10 m beyond the target. The radial offset becomes 1, while the longitudinal offset still
    // shows the 0.2 m of the computation before, so it must not be read as current in the far
    // view.
    scene.current[1] = 20.0;
    // An invalid height spoils the height difference alone; the plan results are still computed.
    scene.current[2] = INVALID_DOUBLE;
    adget.computeGraph();
    EXPECT_EQ(adget.getRadialOffset(), 1.0);
    EXPECT_NEAR(adget.getLongitudinalOffset(), 0.2, 1e-9);
    EXPECT_EQ(adget.getHeightDiff(), INVALID_DOUBLE);
    // An invalid reflector position: no distance difference, radial 1.
    scene.current[0] = INVALID_DOUBLE;
    adget.computeGraph();
    EXPECT_EQ(adget.getDistanceDiff(), INVALID_DOUBLE);
    EXPECT_EQ(adget.getDirectionDiff(), INVALID_DOUBLE);
    EXPECT_EQ(adget.getRadialOffset(), 1.0);
}

// The Python model computes the same six results from its own formulas over
// a sweep of station, target and reflector positions in both faces.
TEST_F(PlanViewsTest, StakeoutAgreesWithTheReferenceModel)
{
    // The quotes keep a source path with blanks in one piece for the shell. The test needs a
    // Python interpreter at this fixed path.
    const std::string command =
        std::string("/usr/bin/python3 '") + ORLA_SOURCE_DIR + "/tests/app/displays/reference_stakeout.py'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    // Reads to the end before pclose, so the script can write its whole output and isn't cut off
    // by a closed pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    // The exit status is checked before the lines are used: a model that stopped half-way would
    // otherwise pass as a shorter sweep. The output read so far is shown as the message.
    ASSERT_EQ(pclose(pipe), 0) << text;
    std::istringstream lines(text);
    std::string line;
    int checked = 0;
    while (std::getline(lines, line))
    {
        std::istringstream in(line);
        // Thirteen inputs per line: station, target and reflector with three coordinates each, the
        // vertical angle, the two directions, and a flag that tells whether the directions are
        // bound. The six expected results follow in the order of the array got.
        double v[13];
        double expected[6];
        for (double& x : v)
            in >> x;
        for (double& x : expected)
            in >> x;
        ASSERT_FALSE(in.fail()) << line;
        // A previous result the model keeps when the reflector is far off.
        StakeoutGraphAdgC adget(9902);
        double station[3] = {v[0], v[1], v[2]};
        double target[3] = {v[3], v[4], v[5]};
        double current[3] = {v[6], v[7], v[8]};
        double vertical = v[9];
        // In the model's text a number above 1e300 means "no value". It is mapped to
        // INVALID_DOUBLE here, so the printed form needn't match that constant digit for digit.
        double direction = v[10] > 1e300 ? INVALID_DOUBLE : v[10];
        double targetDirection = v[11] > 1e300 ? INVALID_DOUBLE : v[11];
        StakeoutGraphDataT& data = adget.getData();
        data.bindTriple1(&station[0], &station[1], &station[2]);
        data.bindTriple2(&target[0], &target[1], &target[2]);
        data.bindTriple3(&current[0], &current[1], &current[2]);
        data.bindSingle3(&vertical);
        // Separates unbound directions from directions that are bound but invalid, so the sweep
        // can cover both.
        if (v[12] != 0.0)
        {
            data.bindSingle1(&direction);
            data.bindSingle2(&targetDirection);
        }
        adget.computeGraph();
        const double got[6] = {adget.getDirectionDiff(),       adget.getDistanceDiff(), adget.getLongitudinalOffset(),
                               adget.getTransversalOffset(), adget.getHeightDiff(),   adget.getRadialOffset()};
        for (int i = 0; i < 6; ++i)
        {
            // An invalid result has to be exactly INVALID_DOUBLE; a tolerance makes sense for real
            // values alone.
            if (expected[i] > 1e300)
                EXPECT_EQ(got[i], INVALID_DOUBLE) << line << " result " << i;
            else
                EXPECT_NEAR(got[i], expected[i], 1e-9) << line << " result " << i;
        }
        ++checked;
    }
    // Without this limit a script that prints nothing and ends normally would pass with no line
    // compared.
    EXPECT_GT(checked, 500);
}

// ---- stake-out picture and beep ----------------------------------------------

TEST_F(PlanViewsTest, StakeoutViewsMarksAndFrames)
{
    metricUnits();
    StakeoutSceneT scene;
    StakeoutGraphAdgC adget(9902);
    scene.bind(adget.getData(), true);
    DialogAdgC dialog(9900);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    StakeoutGraphWdgC* widget = planWidgetOf<StakeoutGraphWdgC>(adget);
    ASSERT_NE(widget, nullptr);
    CommandC* pass = nullptr;

    // A new record: background and instrument only.
    widget->draw(&m_dc, pass);
    // View 1 is the far picture and view 2 the near one.
    EXPECT_EQ(widget->getLastView(), 1);
    EXPECT_EQ(widget->getMarks(), "");

    // On the target: near, prism on the target, tick; height tick too.
    adget.computeGraph();
    expectFrame(tree, "w48_stakeout_on_target_colour");
    EXPECT_EQ(widget->getLastView(), 2);
    // In the marks, U or D tells which way the height has to change: a reflector 0.5 m too high
    // gives D, one 0.03 m too low gives U, and a difference of 0 counts as D. P appears here for
    // the prism on the target and H for the height tick.
    EXPECT_EQ(widget->getMarks(), "DPH");
    EXPECT_EQ(widget->getPrismOffset(), PointT(0, 0));

    // 0.6 m beyond on the line: far view, backward arrow.
    scene.current[1] = 10.6;
    scene.current[2] = 0.5;
    adget.computeGraph();
    expectFrame(tree, "w48_stakeout_far_colour");
    EXPECT_EQ(widget->getLastView(), 1);
    // In the far view the direction letter comes first, then F or B for the distance, then the
    // height. A direction difference of 0 gives L, as the right arrow starts only beyond a small
    // negative limit.
    EXPECT_EQ(widget->getMarks(), "LBD");

    // 0.45 m beyond on the line: near, the prism capped at 0.35 m.
    scene.current[1] = 10.45;
    scene.current[2] = -0.03;
    adget.computeGraph();
    widget->draw(&m_dc, pass);
    EXPECT_EQ(widget->getLastView(), 2);
    // The near view draws 90 pixels to the metre. Uncapped, 0.45 m would give 40; the cap of 0.35
    // m gives 31.5, cut to 31. Positive y means beyond the target.
    EXPECT_EQ(widget->getPrismOffset(), PointT(0, static_cast<std::int32_t>(0.35 * 90)));
    EXPECT_EQ(widget->getMarks(), "UH");
    // 0.3 m beyond and to the right: near; before the target: the prism
    // stands in front of it.
    const double a = 0.0325;
    scene.current[0] = 10.3 * std::sin(a);
    scene.current[1] = 10.3 * std::cos(a);
    adget.computeGraph();
    widget->draw(&m_dc, pass);
    EXPECT_EQ(widget->getLastView(), 2);
    EXPECT_LE(widget->getPrismOffset().y, static_cast<std::int32_t>(0.35 * 90));
    // The reflector is 0.335 m to the right, so a limit of 20 pixels checks side and rough size
    // without fixing the exact pixel.
    EXPECT_GT(widget->getPrismOffset().x, 20);
    scene.current[0] = -0.2;
    scene.current[1] = 9.8;
    adget.computeGraph();
    expectFrame(tree, "w48_stakeout_near_colour");
    EXPECT_LT(widget->getPrismOffset().y, 0);
    EXPECT_LT(widget->getPrismOffset().x, 0);

    // The direction arrow's limit: -0.000001 left, -0.000002 right.
    scene.current[1] = 12.0;
    scene.targetDirection = 1.0;
    for (const auto& c : {std::pair<double, char>(1e-6, 'L'), std::pair<double, char>(2e-6, 'R')})
    {
        // The difference is direction minus target direction, thus -1e-6 and -2e-6. The limit lies
        // between the two, and a reflector further left than that gets the right arrow.
        scene.direction = 1.0 - c.first;
        adget.computeGraph();
        widget->draw(&m_dc, pass);
        EXPECT_EQ(widget->getMarks()[0], c.second) << c.first;
    }
    // The height of -0.03 m set further up still holds, hence the U.
    EXPECT_EQ(widget->getMarks(), "RBU");
}

// Follows the beep through its life: set-up, change of level, leaving the near view, destruction
// while it sounds, and the switched-off state.
TEST_F(PlanViewsTest, StakeoutBeepFollowsTheRadialOffset)
{
    // Set before the widget exists, so that it finds the beep enabled when setAdget prepares the
    // intensity.
    m_pool.put(345, 1);
    StakeoutSceneT scene;
    StakeoutGraphAdgC adget(9902);
    scene.bind(adget.getData(), true);
    // On the heap, so the test can destroy it at a chosen point and look at the calls its
    // destructor makes.
    auto widget = std::make_unique<StakeoutGraphWdgC>();
    widget->setAdget(&adget);
    // The old intensity is read before the new one is set; in the other order the value to restore
    // would be lost.
    EXPECT_EQ(m_utility.beeps, (std::vector<std::string>{"get", "intensity 20"}));
    m_utility.beeps.clear();
    CommandC* pass = nullptr;
    // Reflector on the line, beyond the target: radial = distance.
    const struct
    {
        double radial;
        // The closer the reflector, the higher the level: 100 on the target, down to 1 at 0.45 m.
        // The offsets 0.05 and 0.07 share level 99 on purpose.
        short level;
    } steps[] = {{0.0, 100}, {0.05, 99}, {0.07, 99}, {0.15, 75}, {0.25, 50}, {0.35, 25}, {0.45, 1}};
    for (const auto& s : steps)
    {
        scene.current[1] = 10.0 + s.radial;
        adget.computeGraph();
        widget->draw(&m_dc, pass);
        EXPECT_EQ(widget->getBeepLevel(), s.level) << s.radial;
        EXPECT_TRUE(widget->isBeepRunning());
    }
    // The beep is restarted only when the level changes: 0.05 and 0.07 leave a single "start 99".
    // A change is always a stop followed by a start, and the status is switched on once, before
    // the first start.
    EXPECT_EQ(m_utility.beeps, (std::vector<std::string>{"status on", "start 100", "stop", "start 99", "stop",
                                                         "start 75", "stop", "start 50", "stop", "start 25", "stop",
                                                         "start 1"}));
    // Leaving the near view stops it; the destructor restores the intensity.
    m_utility.beeps.clear();
    scene.current[1] = 11.0;
    adget.computeGraph();
    widget->draw(&m_dc, pass);
    EXPECT_FALSE(widget->isBeepRunning());
    // A second draw in the far view must add nothing, so "stop" and "status off" may appear just
    // once in the log.
    widget->draw(&m_dc, pass);
    EXPECT_EQ(m_utility.beeps, (std::vector<std::string>{"stop", "status off"}));
    m_utility.beeps.clear();
    // Back on the target, so that the beep is sounding when the widget is destroyed and the
    // destructor has something to stop.
    scene.current[1] = 10.0;
    adget.computeGraph();
    widget->draw(&m_dc, pass);
    // The adget lives on and serves the next widget below.
    widget.reset();
    EXPECT_EQ(m_utility.beeps,
              (std::vector<std::string>{"status on", "start 100", "stop", "intensity 60", "status off"}));

    // Status 345 not 1: no beep call at all, also not at destruction.
    m_pool.put(345, 2);
    m_utility.beeps.clear();
    {
        StakeoutGraphWdgC quiet;
        quiet.setAdget(&adget);
        quiet.draw(&m_dc, pass);
        // The near picture is still chosen as usual; status 345 governs the sound and not the
        // view.
        EXPECT_EQ(quiet.getLastView(), 2);
        EXPECT_FALSE(quiet.isBeepEnabled());
        quiet.setAdget(nullptr);
    }
    EXPECT_TRUE(m_utility.beeps.empty());
}

// One far and one near position on the monochrome display, with the same adget and widget for
// both.
TEST_F(PlanViewsTest, StakeoutMonochromeFrames)
{
    QuillDcC& dc = useMono();
    StakeoutSceneT scene;
    StakeoutGraphAdgC adget(9902);
    scene.bind(adget.getData(), true);
    StakeoutGraphWdgC widget;
    widget.setAdget(&adget);
    scene.current[0] = 0.6;
    scene.current[1] = 9.0;
    scene.current[2] = 0.4;
    adget.computeGraph();
    dc.clear();
    drawOn(dc, widget);
    // The reflector is right of the line, about 0.98 m short and 0.4 m too high, which gives left,
    // forward and down.
    EXPECT_EQ(widget.getMarks(), "LFD");
    expectMono(dc, "w48_stakeout_far_mono");
    scene.current[0] = 0.2;
    scene.current[1] = 9.9;
    scene.current[2] = 0.01;
    adget.computeGraph();
    dc.clear();
    drawOn(dc, widget);
    // About 0.22 m off the target, so the view is near but the P mark of the on-target case is
    // missing.
    EXPECT_EQ(widget.getMarks(), "DH");
    expectMono(dc, "w48_stakeout_near_mono");
    widget.setAdget(nullptr);
}

// ---- set-out position ----------------------------------------------------------

std::string planNarrow(const FixStringT& text)
{
    // Runs by length, not to a closing zero, and keeps single bytes such as 0xB7 and 0xB0, which
    // the expected texts contain.
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text.data()[i]);
    return out;
}

// The adget holds pointers to the four local values, so assigning to a local and drawing again is
// enough to move the marker and turn the symbols.
TEST_F(PlanViewsTest, SetOutMarkerSymbolsAndFrames)
{
    metricUnits();
    double line = 0.1;
    double offset = -0.2;
    double height = 0.05;
    double angle = INVALID_DOUBLE;
    SetOutPositionAdgC adget(9905, &line, &offset, &height, &angle);
    DialogAdgC dialog(9903);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    SetOutPositionWdgC* widget = planWidgetOf<SetOutPositionWdgC>(adget);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getPosition(), PointT(188, 75));

    expectFrame(tree, "w48_setout_point_colour");
    // The plan's centre is (58, 40) and a metre takes 80 pixels: an offset of -0.2 m gives 58 - 16
    // = 42, a line value of 0.1 m gives 40 - 8 = 32.
    EXPECT_EQ(widget->getMarkerAt(), PointT(42, 32));
    // Arrows show the way to correct, against the sign of the value: a positive line value gives
    // d, a negative offset r, a positive height D.
    EXPECT_EQ(widget->getArrow(0), 'd');
    EXPECT_EQ(widget->getArrow(1), 'r');
    EXPECT_EQ(widget->getArrow(2), 'D');
    EXPECT_EQ(planNarrow(adget.formatDistanceText(std::fabs(line))), "   0.100 m");
    EXPECT_EQ(planNarrow(adget.formatDistanceText(std::fabs(offset))), "   0.200 m");

    // Beyond the plan: the square stands at its right edge.
    offset = 2.0;
    line = -0.1;
    CommandC* pass = nullptr;
    widget->draw(&m_dc, pass);
    // Unlimited, 2 m would lie 160 pixels right of the centre. The square is held at x = 110,
    // which puts its edge at 116.
    EXPECT_EQ(widget->getMarkerSquare().x + 6, 116);
    EXPECT_EQ(widget->getArrow(0), 'u');
    EXPECT_EQ(widget->getArrow(1), 'l');

    // Only an angle: the turning symbol of height 28 at (1, 13).
    line = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    height = -0.02;
    angle = 0.8;
    expectFrame(tree, "w48_setout_angle_colour");
    // Without line and offset the point marker is unset, and the angle marker takes the plan's
    // centre.
    EXPECT_TRUE(GraphicWdgC::isUnset(widget->getMarkerAt()));
    EXPECT_EQ(widget->getAngleMarkerAt(), PointT(58, 40));
    EXPECT_EQ(widget->getTurnSymbol(), 28);
    EXPECT_EQ(widget->getArrow(1), 'r');
    EXPECT_EQ(widget->getArrow(2), 'U');
    // The symbol steps, both ways; below the least angle none.
    const struct
    {
        double angle;
        std::int32_t symbol;
        char arrow;
    } turns[] = {{0.1, 12, 'r'},  {0.2, 14, 'r'}, {1.0, 45, 'r'},  {1.7, 52, 'r'},   {-0.1, -12, 'l'},
                 {-0.2, -14, 'l'}, {-1.7, -52, 'l'}, {-0.000001, 0, 'l'}, {4.0, 52, 'l'}, {-4.0, -52, 'r'}};
    for (const auto& t : turns)
    {
        angle = t.angle;
        widget->draw(&m_dc, pass);
        EXPECT_EQ(widget->getTurnSymbol(), t.symbol) << t.angle;
        EXPECT_EQ(widget->getArrow(1), t.arrow) << t.angle;
    }
    angle = -0.9;
    expectFrame(tree, "w48_setout_angle_negative_colour");

    // Hidden: nothing drawn; shown again it draws at once.
    adget.setHidden(true);
    m_dc.clear();
    widget->draw(&m_dc, pass);
    const auto blank = gfx::frameCodes(m_dc, false, false);
    // A uniform frame proves that nothing was drawn. ASSERT ends the test at the first differing
    // pixel, where EXPECT would report thousands.
    for (std::uint8_t c : blank)
        ASSERT_EQ(c, blank[0]);
    adget.setHidden(false);
    // No draw call in between: setHidden(false) itself has to bring the picture back.
    EXPECT_NE(gfx::frameCodes(m_dc, false, false), blank);
}

// Needs no widget, since the format methods take the value as an argument and read the units from
// the status pool.
TEST_F(PlanViewsTest, SetOutTextsInEveryUnit)
{
    double none = INVALID_DOUBLE;
    SetOutPositionAdgC adget(9905, &none, &none, &none, nullptr);
    // A null pointer for the angle reads as no value, like a bound invalid one.
    EXPECT_EQ(adget.getAngleValue(), INVALID_DOUBLE);
    struct CaseT
    {
        short distUnit;
        short distDecimals;
        double value;
        const char* text;
    };
    // Status 41: 0 metres, 1 US feet, 2 international feet, 3 feet-inches.
    const CaseT distances[] = {
        {0, 3, 1234.6, "    1235 m"},   {0, 3, 12.3456, "   12.35 m"},   {0, 3, 123.456, "   123.5 m"},
        {0, 4, 0.1, "   0.100m"},       {0, 3, INVALID_DOUBLE, "----.--- m"}, {1, 3, 3.048, "  10.000 ft"},
        {1, 3, INVALID_DOUBLE, "-----.-- ft"},
    };
    for (const CaseT& c : distances)
    {
        m_pool.put(41, c.distUnit);
        m_pool.put(51, c.distDecimals);
        EXPECT_EQ(planNarrow(adget.formatDistanceText(c.value)), c.text) << c.distUnit << " " << c.value;
    }
    // Feet, inches and sixteenths with the middle dot (byte 183).
    m_pool.put(51, 3);
    // The stored code and the display code are different numbers, so the loop searches for the
    // stored code that displays as unit 4. The assertion after it stops the test if there is none.
    for (short unit : {3, 4, 5, 6, 7})
    {
        m_pool.put(41, unit);
        if (getDistanceDisplayUnit() == 4)
            break;
    }
    ASSERT_EQ(getDistanceDisplayUnit(), 4);
    // 7.1875 inches are 7 inches and 3 sixteenths, hence 5, 07 and 03. The literals are split
    // after the escape because a hexadecimal escape would otherwise swallow the digits that
    // follow.
    EXPECT_EQ(planNarrow(adget.formatDistanceText(0.3048 * 5 + 0.0254 * 7.1875)), "   5\xB7" "07\xB7" "03");
    EXPECT_EQ(planNarrow(adget.formatDistanceText(INVALID_DOUBLE)), "---\xB7--\xB7-");
    // At 1500 feet the sixteenths are left out and the inches remain.
    EXPECT_EQ(planNarrow(adget.formatDistanceText(0.3048 * 1500)), "   1500\xB7" "00");

    // Angles: gon, degrees, minutes and seconds, mil.
    struct AngleT
    {
        short stored;
        short decimals;
        double value;
        const char* text;
    };
    const double pi = 3.14159265358979;
    const AngleT angles[] = {
        {0, 4, pi / 2, "100.0000 g"},
        {0, 4, INVALID_DOUBLE, "---.---- g"},
    };
    for (const AngleT& a : angles)
    {
        m_pool.put(40, a.stored);
        m_pool.put(50, a.decimals);
        m_pool.put(55, 1);
        EXPECT_EQ(planNarrow(adget.formatAngleText(a.value)), a.text) << a.stored;
    }
    // The other units by their display codes, whichever stored code names them.
    for (short stored = 0; stored < 4; ++stored)
    {
        m_pool.put(40, stored);
        int count = 0;
        const units::AngleResolutionT* levels = units::angleResolutions(stored, count);
        // Takes the first resolution the unit offers, so that decimals and step fit the unit. A
        // code without resolutions leaves the previous settings in place.
        if (count > 0)
        {
            m_pool.put(50, levels[0].decimals);
            m_pool.put(55, levels[0].step);
        }
        const ANGLE_UNIT unit = getAngleDisplayUnit();
        const std::string text = planNarrow(adget.formatAngleText(pi / 4));
        // The eighth of a circle is 45 degrees or 800 mil. Display codes other than 1, 2 and 4
        // aren't compared in this loop.
        if (unit == 1)
        {
            EXPECT_EQ(text, " 045\xB0" "00'00\"");
        }
        else if (unit == 2)
        {
            EXPECT_EQ(text, "045.0000\xB0");
        }
        else if (unit == 4)
        {
            EXPECT_EQ(text, "0800.00 mil");
        }
    }
    // Code 9 stands for an unknown unit and falls back to gon. Feet and inches have an empty
    // suffix, as the dots already mark the parts.
    EXPECT_STREQ(SetOutPositionAdgC::getAngleSuffix(5), " %");
    EXPECT_STREQ(SetOutPositionAdgC::getAngleSuffix(9), " g");
    EXPECT_STREQ(SetOutPositionAdgC::getDistanceSuffix(4), "");
    // An unknown unit: the placeholder and the default suffix.
    m_pool.put(41, 99);
    m_pool.put(51, 3);
    // Runs the check only if 99 really comes out as an unknown display unit; if it is mapped to a
    // known one, there is no placeholder to expect.
    if (getDistanceDisplayUnit() != 1 && getDistanceDisplayUnit() != 2 && getDistanceDisplayUnit() != 3 &&
        getDistanceDisplayUnit() != 4)
    {
        EXPECT_EQ(planNarrow(adget.formatDistanceText(1.0)), "?dist unit? m");
    }
}

TEST_F(PlanViewsTest, SetOutMonochromeFrame)
{
    metricUnits();
    QuillDcC& dc = useMono();
    double line = 0.25;
    double offset = 0.12;
    double height = 0.0;
    SetOutPositionAdgC adget(9905, &line, &offset, &height, nullptr);
    SetOutPositionWdgC widget;
    widget.setAdget(&adget);
    EXPECT_EQ(widget.getPosition(), PointT(162, 0));
    dc.clear();
    drawOn(dc, widget);
    // Again 80 pixels to the metre: 0.12 m gives 9.6, cut to 9, and 0.25 m gives 20 upwards.
    EXPECT_EQ(widget.getMarkerAt(), PointT(58 + 9, 40 - 20));
    expectMono(dc, "w48_setout_point_mono");
    widget.setAdget(nullptr);
}

// ---- construction ----------------------------------------------------------------

TEST_F(PlanViewsTest, ConstructionScaleAndPlaces)
{
    struct CaseT
    {
        bool colour;
        double pointLine;
        double pointOffset;
        double stationLine;
        double stationOffset;
        double scale;
        PointT origin;
        PointT point;
        PointT station;
    };
    const double X = INVALID_DOUBLE;
    const PointT unset = GraphicWdgC::unsetPoint();
    const CaseT cases[] = {
        {false, X, X, X, X, 1.0, {54, 65}, unset, unset},
        {true, X, X, X, X, 1.0, {63, 76}, unset, unset},
        {false, 10.0, 5.0, X, X, 10.6, {27, 113}, {80, 7}, unset},
        {false, X, X, 0.0, -3.0, 104.0 / 3.0, {108, 65}, unset, {4, 65}},
        // One value of the point missing: only the station counts.
        {false, 4.0, X, 0.0, -3.0, 104.0 / 3.0, {108, 65}, unset, {4, 65}},
    };
    for (const CaseT& c : cases)
    {
        // Switched before the widget is built, as the places depend on the display kind. Drawing
        // goes to the same colour display in all cases, because places and not pixels are
        // compared.
        s_colour = c.colour;
        setColourDisplayQuery(colourQuery);
        ConstructionAdgC adget(9908, &c.pointLine, &c.pointOffset, &c.stationLine, &c.stationOffset);
        ConstructionWdgC widget;
        widget.setAdget(&adget);
        CommandC* pass = nullptr;
        widget.draw(&m_dc, pass);
        EXPECT_NEAR(widget.getScale(), c.scale, 1e-12) << c.pointLine;
        EXPECT_EQ(widget.getOriginAt(), c.origin) << c.pointLine;
        EXPECT_EQ(widget.getPointAt(), c.point) << c.pointLine;
        EXPECT_EQ(widget.getStationAt(), c.station) << c.pointLine;
        // The ends of the line depend on the display kind alone, not on the values or the scale.
        EXPECT_EQ(widget.getLineTop(), c.colour ? 7 : 6);
        EXPECT_EQ(widget.getLineBottom(), c.colour ? 133 : 113);
        widget.setAdget(nullptr);
    }
    // Null pointers read as no value.
    ConstructionAdgC empty(9908, nullptr, nullptr, nullptr, nullptr);
    ConstructionWdgC widget;
    widget.setAdget(&empty);
    CommandC* pass = nullptr;
    widget.draw(&m_dc, pass);
    EXPECT_TRUE(GraphicWdgC::isUnset(widget.getPointAt()));
    widget.setAdget(nullptr);
}

// One adget serves two widgets in turn, the dialog's in colour and a separate one in monochrome.
TEST_F(PlanViewsTest, ConstructionFrames)
{
    double pointLine = 10.0;
    double pointOffset = 5.0;
    double stationLine = -4.0;
    double stationOffset = -2.5;
    ConstructionAdgC adget(9908, &pointLine, &pointOffset, &stationLine, &stationOffset);
    DialogAdgC dialog(9906);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    ConstructionWdgC* widget = planWidgetOf<ConstructionWdgC>(adget);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getPosition(), PointT(188, 75));
    expectFrame(tree, "w48_construction_colour");
    EXPECT_TRUE(BitmapStoreC::getInstance()->contains(194));

    QuillDcC& dc = useMono();
    ConstructionWdgC mono;
    mono.setAdget(&adget);
    // The place depends on the character height, so the font has to be on the display before the
    // widget is built; useMono sees to that.
    EXPECT_EQ(mono.getPosition(), PointT(166, dc.getCharSize().height - 2));
    dc.clear();
    drawOn(dc, mono);
    expectMono(dc, "w48_construction_mono");
    mono.setAdget(nullptr);
}

// ---- polygon ------------------------------------------------------------------------

TEST_F(PlanViewsTest, PolygonOutlineAndRepaints)
{
    // Room for more than the 255 points used at the end, so the vector never grows and the pointer
    // given to the adget stays valid. Default points are invalid ones.
    std::vector<CoordPointC> points(300, CoordPointC());
    std::uint16_t count = 0;
    PolygonalAdgC adget(9911, points.data(), &count);
    PolygonalWdgC widget;
    widget.setAdget(&adget);
    widget.setPositionXY(184, 80);
    CommandC* pass = nullptr;
    const auto drawIt = [&]() { widget.draw(&m_dc, pass); };

    // Background only: no point, one point.
    drawIt();
    // The first draw paints the background even though the count is 0.
    EXPECT_EQ(widget.getRepaintCount(), 1);
    EXPECT_EQ(widget.getLineCount(), 0);
    points[0] = CoordPointC(100.0, 200.0, 0);
    count = 1;
    drawIt();
    EXPECT_EQ(widget.getLineCount(), 0);
    // Two points: one line both ways. One northing: the eastings scale.
    points[1] = CoordPointC(150.0, 200.0, 0);
    count = 2;
    drawIt();
    // A closed outline draws the way back too. The northing range is 0 here, so it can't serve as
    // a divisor for the scale.
    EXPECT_EQ(widget.getLineCount(), 2);
    // Three points: a closed triangle.
    points[2] = CoordPointC(120.0, 240.0, 0);
    count = 3;
    drawIt();
    EXPECT_EQ(widget.getRepaintCount(), 4);
    EXPECT_EQ(widget.getLineCount(), 3);
    expectFrameOf(widget, "w48_polygon_colour");
    // Read after expectFrameOf, whose clearContent has caused one more repaint.
    const int painted = widget.getRepaintCount();

    // A moved point keeps the count: no repaint until clearContent.
    points[2] = CoordPointC(130.0, 230.0, 0);
    drawIt();
    EXPECT_EQ(widget.getRepaintCount(), painted);
    widget.clearContent(0);
    drawIt();
    EXPECT_EQ(widget.getRepaintCount(), painted + 1);
    // All on one point: no outline. An invalid point ends it.
    points[1] = points[0];
    points[2] = points[0];
    // The count is still 3, so without this call the moved points wouldn't be looked at.
    widget.clearContent(0);
    drawIt();
    EXPECT_EQ(widget.getLineCount(), 0);
    points[1] = CoordPointC(150.0, 260.0, 0);
    points[2] = CoordPointC();
    points[3] = CoordPointC(170.0, 210.0, 0);
    count = 4;
    drawIt();
    // The count went from 3 to 4, which triggers the repaint by itself. The line from the first to
    // the second point is drawn; the invalid third point ends the outline, so the valid fourth
    // isn't reached and nothing closes it.
    EXPECT_EQ(widget.getLineCount(), 1);

    // 255 points, then clearContent: the count looks unchanged but repaints.
    for (std::size_t i = 0; i < 255; ++i)
        points[i] = CoordPointC(100.0 + 10.0 * std::cos(i * 0.0246), 200.0 + 10.0 * std::sin(i * 0.0246), 0);
    count = 255;
    drawIt();
    const int before = widget.getRepaintCount();
    drawIt();
    EXPECT_EQ(widget.getRepaintCount(), before);
    widget.clearContent(0);
    drawIt();
    EXPECT_EQ(widget.getRepaintCount(), before + 1);
    EXPECT_EQ(widget.getLineCount(), 255);
    widget.setAdget(nullptr);
}

// The same five points through the dialog in colour and through a separate monochrome widget,
// which has to be placed by hand because no layout does it. Five points give five lines with the
// closing one.
TEST_F(PlanViewsTest, PolygonFrames)
{
    CoordPointC points[5] = {CoordPointC(10.0, 10.0, 0), CoordPointC(60.0, 5.0, 0), CoordPointC(75.0, 50.0, 0),
                             CoordPointC(30.0, 70.0, 0), CoordPointC(0.0, 40.0, 0)};
    std::uint16_t count = 5;
    PolygonalAdgC adget(9911, points, &count);
    DialogAdgC dialog(9909);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    PolygonalWdgC* widget = planWidgetOf<PolygonalWdgC>(adget);
    ASSERT_NE(widget, nullptr);
    // The layout's place, on the colour display's scale.
    EXPECT_EQ(widget->getPosition(), PointT(184, 75));
    expectFrame(tree, "w48_polygon_dialog_colour");
    EXPECT_EQ(widget->getLineCount(), 5);

    QuillDcC& dc = useMono();
    PolygonalWdgC mono;
    mono.setAdget(&adget);
    mono.setPositionXY(190, 20);
    dc.clear();
    drawOn(dc, mono);
    EXPECT_EQ(mono.getLineCount(), 5);
    expectMono(dc, "w48_polygon_mono");
    mono.setAdget(nullptr);
}
} // namespace
