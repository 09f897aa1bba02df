// The reference arc from its method menu to measuring and the stake-out
// menu on the real program, main object, boxes and job files: the method
// chosen, the radius and its refusals, the two arcs of start, end and
// radius, the result dialogs with their records and failures, and the
// stake-out menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../survey/SurveyFixture.h"
#include "RefProgramFixture.h"
#include "RefLineDialogDoubles.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/displays/RefArcGraphAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/UiServices.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RefArcDefineDlgC.h"
#include "app/programs/reference/RefArcResultDlgC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/RefLineDialogTableT.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefArcRadiusC.h"
#include "app/storage/FSRefArcResultC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;

constexpr int RAD_RADIUS_BOX = 11997;
constexpr int RAD_MEMORY_FULL_BOX = 6700;

struct RadXyT
{
    double e, n;
};

// The program's own dialogs: not boxes.
bool radIsProgramDialog(int id)
{
    static const int DIALOGS[] = {2400,  9979,  9981,  9982,  9983,  11600, 11620, 11670,
                                  11720, 11770, 11780, 11800, 11820, 11870, 11900, 13100};
    for (int d : DIALOGS)
        if (d == id)
            return true;
    return false;
}

class RefArcDefinitionTest : public reflinetest::RefProgramFixture
{
protected:
    void SetUp() override
    {
        RefProgramFixture::SetUp();
        refGeometryState() = RefGeometryStateT{};
        m_observation->values[84] = 3.0;
        m_observation->values[85] = -4.0;
        m_observation->values[86] = 0.0;
        // The product's dialogs, the arc stake-out's steps stood in for.
        m_table = refLineDialogTable();
        m_table.creators[19] = &reflinetest::makeRefLineDouble<19>;
        m_table.creators[21] = &reflinetest::makeRefLineDouble<21>;
        m_table.creators[22] = &reflinetest::makeRefLineDouble<22>;
        m_table.creators[23] = &reflinetest::makeRefLineDouble<23>;
    }
    void TearDown() override
    {
        // The dialogs go before the language data they point into.
        m_quill.reset();
        if (!m_german.empty())
            loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        RefProgramFixture::TearDown();
    }
    // The German language file in place of the English one.
    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }
    // The arc program with its set-up confirmed: the method menu on top.
    void toMethodMenu()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RefLineApplC(1, &m_table);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        boxes([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), ArcChoiceDlg::DIALOG_ID);
    }
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (!radIsProgramDialog(id))
                out.push_back(id);
        return out;
    }
    void setPoint(int i, const char* id, const RadXyT& p, double h = 0.0)
    {
        data().points[i].setId(id);
        data().points[i].easting = p.e;
        data().points[i].northing = p.n;
        data().points[i].height = h;
        data().points[i].source = 1;
    }
    // The arc of the method defined by hand, at the step of its group.
    void defineMethod(std::int32_t method)
    {
        data().setArcMethod(method);
        data().setGroup(method);
    }
    // Keys typed into the field and committed with ENTER; the boxes shown.
    std::vector<int> type(std::int16_t id, const char* text)
    {
        typeKeys(id, text);
        return boxes([&] { deliverKey(KEY_ENTER); });
    }
    std::vector<int> press(std::int16_t softkey)
    {
        return boxes([&] { ASSERT_TRUE(pressSoftkey(softkey)) << softkey; });
    }
    std::vector<FSRefArcResultC> arcResults() { return records<FSRefArcResultC>(28); }
    std::vector<FSRefArcRadiusC> radii() { return records<FSRefArcRadiusC>(27); }
    std::vector<FSRefArcGivenPointC> givenPoints() { return records<FSRefArcGivenPointC>(26); }
    // A result record, whole: ids, radius and arc length, program and
    // sub-id.
    static void expectArcResult(const FSRefArcResultC& r, const char* centre, const char* start, const char* third,
                                const char* end, double radius, double length)
    {
        EXPECT_STREQ(r.getId1(), centre);
        EXPECT_STREQ(r.getId2(), start);
        EXPECT_STREQ(r.getId3(), third);
        EXPECT_STREQ(r.getId4(), end);
        EXPECT_NEAR(r.getValue1(), radius, 1e-9);
        EXPECT_NEAR(r.getValue2(), length, 1e-9);
        EXPECT_EQ(r.getAppId(), RefLineApplC::PROGRAM_CODE);
        EXPECT_EQ(r.getAppSubId(), RLIDataC::SUB_ID_ARC);
        EXPECT_EQ(std::string(r.getJobName()), text(913));
    }
    static bool has(double v) { return v < INVALID_DOUBLE && v > -INVALID_DOUBLE; }
    // The start (E 0, N 0) and end point (E 10, N 0) of method 5, at the
    // radius.
    void toChordRadius()
    {
        toMethodMenu();
        defineMethod(5);
        setPoint(1, "S", {0.0, 0.0}, 2.0);
        setPoint(2, "E", {10.0, 0.0}, 3.0);
        jump(5, 14);
        ASSERT_EQ(topId(), RefArcRadiusDlgC::DIALOG_ID);
    }

    RefLineDialogTableT m_table;
    std::vector<std::uint8_t> m_german;
};

// Each method by its softkey (and one by its numbered line): the arc
// before is forgotten (the station stays), the method's first point asked
// for.
TEST_F(RefArcDefinitionTest, AMethodChosenForgetsTheArcAndAsksForItsFirstPoint)
{
    struct CaseT
    {
        std::int16_t softkey;
        std::int32_t key;
        std::int32_t method, step;
        std::int16_t dialog;
    };
    const CaseT cases[] = {
        {11602, 0, 2, 10, RefArcCntPtDlgC::DIALOG_ID}, {11603, 0, 3, 10, RefArcCntPtDlgC::DIALOG_ID},
        {11604, 0, 4, 10, RefArcCntPtDlgC::DIALOG_ID}, {11605, 0, 5, 11, RLiStartPtDlgC::DIALOG_ID},
        {11606, 0, 6, 11, RLiStartPtDlgC::DIALOG_ID},  {0, KEY_0 + 4, 5, 11, RLiStartPtDlgC::DIALOG_ID},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.method);
        toMethodMenu();
        if (c.softkey == 11602)
            expectGoldenFrame("refline_11600");
        for (int i = 0; i < 4; ++i)
            setPoint(i, "P", {1.0 + i, 2.0});
        const double stationE = data().station.easting;
        ASSERT_TRUE(has(stationE));
        data().setRadius(7.0);
        data().setSignedRadius(-7.0);
        // Built again, as the program does on a return to the menu.
        jump(1, 15);
        jump(1, 9);
        ASSERT_EQ(topId(), ArcChoiceDlg::DIALOG_ID);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_STREQ(data().points[i].id, "") << i;
            EXPECT_FALSE(has(data().points[i].easting)) << i;
        }
        EXPECT_EQ(data().station.easting, stationE);
        // Kept: the radius stays until set again.
        EXPECT_EQ(data().getRadius(), 7.0);
        EXPECT_EQ(data().getSignedRadius(), -7.0);
        if (c.softkey != 0)
            press(c.softkey);
        else
            boxes([&] { deliverKey(c.key); });
        EXPECT_EQ(data().getArcMethod(), c.method);
        EXPECT_EQ(data().getGroup(), c.method);
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(topId(), c.dialog);
        m_quill.reset();
    }
}

// Method 5, start (0, 0) and end (10, 0): -5 is refused at the field with
// signedRadius kept; at continue an empty field, -5 (mended: only the size
// was tested) and 4.9 are refused and nothing recorded; 5.0 passes, a half
// circle both ways, the second length without value.
TEST_F(RefArcDefinitionTest, TheRadiusOfAChordIsRefusedWhenItCannotSpanIt)
{
    toChordRadius();
    expectGoldenFrame("refline_11770");
    data().setSignedRadius(12.0);
    EXPECT_EQ(type(RefArcRadiusDlgC::RADIUS_FIELD, "-5"), std::vector<int>({RAD_RADIUS_BOX}));
    EXPECT_EQ(data().getSignedRadius(), 12.0);
    EXPECT_EQ(type(RefArcRadiusDlgC::RADIUS_FIELD, "4.9"), std::vector<int>({RAD_RADIUS_BOX}));
    EXPECT_EQ(data().getSignedRadius(), 12.0);
    auto& dialog = shownAs<RefArcRadiusDlgC>();
    for (double held : {INVALID_DOUBLE, -5.0, 4.9})
    {
        SCOPED_TRACE(held);
        // The field holds the value without having reported it.
        dialog.setRadius(held);
        EXPECT_EQ(press(RefArcRadiusDlgC::CONTINUE_SOFTKEY), std::vector<int>({RAD_RADIUS_BOX}));
        EXPECT_TRUE(radii().empty());
        EXPECT_EQ(step(), 14);
        EXPECT_EQ(data().getSignedRadius(), 12.0);
        ASSERT_EQ(topId(), RefArcRadiusDlgC::DIALOG_ID);
    }
    dialog.setRadius(5.0);
    EXPECT_TRUE(press(RefArcRadiusDlgC::CONTINUE_SOFTKEY).empty());
    ASSERT_EQ(radii().size(), 1u);
    EXPECT_EQ(radii()[0].getRadius(), 5.0);
    EXPECT_EQ(step(), 15);
    ASSERT_EQ(topId(), RefArcResultInfoStartEndRadiusDlgC::DIALOG_ID);
    auto& info = shownAs<RefArcResultInfoStartEndRadiusDlgC>();
    // The half circle within what a radius at half the chord allows (the
    // construction's arcsine stays just below 1): 15.708 shown both ways.
    EXPECT_NEAR(info.getArcLength(), 5.0 * M_PI, 5e-4);
    EXPECT_FALSE(has(info.getSecondLength()));
    // The centre in the chord's middle.
    EXPECT_NEAR(data().points[0].easting, 5.0, 1.001e-4);
    EXPECT_NEAR(data().points[0].northing, 0.0, 1.001e-4);
    press(RefArcResultInfoStartEndRadiusDlgC::CHOICE_SOFTKEY);
    ASSERT_EQ(topId(), RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID);
    auto& choice = shownAs<RefArcResultChoiceStartEndRadiusDlgC>();
    EXPECT_NEAR(choice.getArcLength(1), 5.0 * M_PI, 5e-4);
    EXPECT_NEAR(choice.getArcLength(2), 5.0 * M_PI, 5e-4);
    EXPECT_NEAR(choice.getCentreEast(1), 5.0, 1.001e-4);
    EXPECT_NEAR(choice.getCentreNorth(1), 0.0, 1.001e-4);
    EXPECT_NEAR(choice.getCentreNorth(2), 0.0, 1.001e-4);
}

// Start (0, 0), end (10, 0), radius 10: the information dialog shows
// both arcs, the choice their centres and lengths (centre 2 in the data
// object until one is chosen); the one chosen is recorded with its centre
// left for measuring or stake-out; back from there is the choice again.
TEST_F(RefArcDefinitionTest, TheTwoArcsOfAChordAndTheOneChosen)
{
    const double shortArc = 10.0 * M_PI / 3.0;
    const double longArc = 50.0 * M_PI / 3.0;
    const double h = std::sqrt(75.0);
    toChordRadius();
    EXPECT_TRUE(type(RefArcRadiusDlgC::RADIUS_FIELD, "10").empty());
    EXPECT_EQ(data().getSignedRadius(), 10.0);
    EXPECT_NEAR(data().getRadius(), 10.0, 1e-9);
    EXPECT_TRUE(press(RefArcRadiusDlgC::CONTINUE_SOFTKEY).empty());
    ASSERT_EQ(topId(), RefArcResultInfoStartEndRadiusDlgC::DIALOG_ID);
    auto& info = shownAs<RefArcResultInfoStartEndRadiusDlgC>();
    EXPECT_NEAR(info.getRadius(), 10.0, 1e-9);
    EXPECT_NEAR(info.getArcLength(), shortArc, 1e-9);
    EXPECT_NEAR(info.getSecondLength(), longArc, 1e-9);
    EXPECT_TRUE(info.pointId(0).isEmpty());
    EXPECT_STREQ(data().points[1].id, "S");
    EXPECT_TRUE(info.idField(1).getSecondFlag());
    expectGoldenFrame("refline_11800");
    EXPECT_TRUE(press(RefArcResultInfoStartEndRadiusDlgC::CHOICE_SOFTKEY).empty());
    ASSERT_EQ(topId(), RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID);
    EXPECT_EQ(step(), 16);
    auto& choice = shownAs<RefArcResultChoiceStartEndRadiusDlgC>();
    EXPECT_NEAR(choice.getCentreEast(1), 5.0, 1e-9);
    EXPECT_NEAR(choice.getCentreNorth(1), -h, 1e-9);
    EXPECT_NEAR(choice.getArcLength(1), shortArc, 1e-9);
    EXPECT_NEAR(choice.getCentreEast(2), 5.0, 1e-9);
    EXPECT_NEAR(choice.getCentreNorth(2), h, 1e-9);
    EXPECT_NEAR(choice.getArcLength(2), longArc, 1e-9);
    EXPECT_NEAR(data().points[0].northing, h, 1e-9);
    for (int k : {1, 2})
    {
        EXPECT_FALSE(choice.graph(k).isCentreShown());
        EXPECT_TRUE(choice.graph(k).isClockwise());
    }
    expectGoldenFrame("refline_11820_arc1");
    auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    expectGoldenFrame("refline_11820_arc2");

    struct CaseT
    {
        std::int16_t softkey;
        double north, length;
        std::int32_t step;
        std::int16_t dialog;
    };
    const CaseT cases[] = {{11831, -h, shortArc, 17, RefArcMeaDlgC::DIALOG_ID},
                           {11834, h, longArc, 18, RefStakeChDlgC::DIALOG_ID},
                           {11833, h, longArc, 17, RefArcMeaDlgC::DIALOG_ID},
                           {11832, -h, shortArc, 18, RefStakeChDlgC::DIALOG_ID}};
    std::size_t recorded = 0;
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.softkey);
        ASSERT_EQ(topId(), RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID);
        EXPECT_TRUE(press(c.softkey).empty());
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(topId(), c.dialog);
        EXPECT_EQ(data().getGroup(), 1);
        EXPECT_NEAR(data().points[0].easting, 5.0, 1e-9);
        EXPECT_NEAR(data().points[0].northing, c.north, 1e-9);
        const std::vector<FSRefArcResultC> stored = arcResults();
        ASSERT_EQ(stored.size(), ++recorded);
        expectArcResult(stored.back(), "", "S", "", "E", 10.0, c.length);
        // Escape: the choice of arc (method 5), not the lengths before it.
        boxes([&] { deliverKey(KEY_ESC); });
        EXPECT_EQ(step(), 16);
    }
    // A record that cannot be stored: its box, the choice stays.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(press(11831), std::vector<int>({RAD_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(topId(), RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID);
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(arcResults().size(), recorded);
    // Back to the information dialog.
    EXPECT_TRUE(press(11830).empty());
    EXPECT_EQ(topId(), RefArcResultInfoStartEndRadiusDlgC::DIALOG_ID);
    EXPECT_EQ(step(), 15);
}

// Method 2, centre C7 (E 100, N 200), radius -5: the start point due south
// under the next id, stored as a given point; the radius record holds -5
// as entered; the result shows -5 and the full circle and records |R|. A
// radius record that cannot be stored keeps the step.
TEST_F(RefArcDefinitionTest, CentreAndRadiusMakeTheStartPointAndAFullCircle)
{
    toMethodMenu();
    defineMethod(2);
    setPoint(0, "C7", {100.0, 200.0}, 4.0);
    jump(2, 14);
    ASSERT_EQ(topId(), RefArcRadiusDlgC::DIALOG_ID);
    EXPECT_TRUE(type(RefArcRadiusDlgC::RADIUS_FIELD, "-5").empty());
    EXPECT_STREQ(data().points[1].id, "C8");
    EXPECT_EQ(data().points[1].easting, 100.0);
    EXPECT_EQ(data().points[1].northing, 195.0);
    EXPECT_EQ(data().points[1].height, 4.0);
    EXPECT_EQ(data().getRadius(), 5.0);
    EXPECT_EQ(data().getSignedRadius(), -5.0);
    const std::vector<FSRefArcGivenPointC> given = givenPoints();
    ASSERT_EQ(given.size(), 1u);
    EXPECT_STREQ(given[0].getPointId(), "C8");
    EXPECT_EQ(given[0].getEasting(), 100.0);
    EXPECT_EQ(given[0].getNorthing(), 195.0);
    EXPECT_EQ(given[0].getAppSubId(), 4);

    FSStorageC::getInstance()->setMemoryFull(true);
    shownAs<RefArcRadiusDlgC>().setRadius(-5.0);
    EXPECT_EQ(press(RefArcRadiusDlgC::CONTINUE_SOFTKEY), std::vector<int>({RAD_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(step(), 14);
    EXPECT_EQ(topId(), RefArcRadiusDlgC::DIALOG_ID);
    EXPECT_TRUE(radii().empty());

    // The value held but not reported goes the way of a committed one once:
    // no second start point.
    shownAs<RefArcRadiusDlgC>().setRadius(-5.0);
    EXPECT_TRUE(press(RefArcRadiusDlgC::CONTINUE_SOFTKEY).empty());
    EXPECT_EQ(givenPoints().size(), 1u);
    ASSERT_EQ(radii().size(), 1u);
    EXPECT_EQ(radii()[0].getRadius(), -5.0);
    EXPECT_EQ(step(), 15);
    ASSERT_EQ(topId(), RefArcResultDlgC::DIALOG_ID);
    auto& result = shownAs<RefArcResultDlgC>();
    EXPECT_EQ(result.getRadius(), -5.0);
    EXPECT_NEAR(result.getArcLength(), 10.0 * M_PI, 1e-9);
    EXPECT_FALSE(has(result.getSecondLength()));
    EXPECT_TRUE(press(RefArcResultDlgC::MEASURE_SOFTKEY).empty());
    EXPECT_EQ(step(), 17);
    const std::vector<FSRefArcResultC> stored = arcResults();
    ASSERT_EQ(stored.size(), 1u);
    expectArcResult(stored[0], "C7", "", "", "", 5.0, 10.0 * M_PI);
}

// The result of methods 3, 4 (two ends) and 6 about the centre (0, 0)
// with radius 10: radius, ids, second flags and the clockwise length; it
// records the ids shown and leaves to measuring (17) or stake-out (18); a
// record that cannot be stored keeps the dialog; 11789 is the menu again.
TEST_F(RefArcDefinitionTest, TheResultOfEachMethodAndItsRecord)
{
    struct CaseT
    {
        std::int32_t method;
        RadXyT end;
        double length;
        const char* ids[4];
        std::int16_t softkey;
        const char* golden;
    };
    const CaseT cases[] = {
        {3, {10.0, 0.0}, 20.0 * M_PI, {"C", "S", "", ""}, RefArcResultDlgC::MEASURE_SOFTKEY, "refline_11780_m3"},
        {4, {10.0, 0.0}, 5.0 * M_PI, {"C", "S", "E", ""}, RefArcResultDlgC::STAKE_SOFTKEY, "refline_11780_m4"},
        {4, {-10.0, 0.0}, 15.0 * M_PI, {"C", "S", "E", ""}, RefArcResultDlgC::MEASURE_SOFTKEY, nullptr},
        {6, {10.0, 0.0}, 5.0 * M_PI, {"", "S", "E", "T"}, RefArcResultDlgC::STAKE_SOFTKEY, "refline_11780_m6"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.method);
        SCOPED_TRACE(c.end.e);
        toMethodMenu();
        defineMethod(c.method);
        setPoint(0, "C", {0.0, 0.0});
        setPoint(1, "S", {0.0, 10.0});
        setPoint(2, "E", c.end);
        setPoint(3, "T", {std::sqrt(50.0), std::sqrt(50.0)});
        data().setRadius(10.0);
        data().setSignedRadius(-3.0);
        jump(c.method, 15);
        ASSERT_EQ(topId(), RefArcResultDlgC::DIALOG_ID);
        auto& result = shownAs<RefArcResultDlgC>();
        EXPECT_EQ(result.getRadius(), 10.0);
        EXPECT_NEAR(result.getArcLength(), c.length, 1e-9);
        EXPECT_FALSE(has(result.getSecondLength()));
        for (int i = 0; i < 4; ++i)
        {
            char id[20] = {};
            result.pointId(i).toNarrow(id, sizeof id);
            EXPECT_STREQ(id, c.ids[i]) << i;
            EXPECT_TRUE(result.idField(i).getSecondFlag()) << i;
        }
        if (c.golden != nullptr)
            expectGoldenFrame(c.golden);
        const std::size_t before = arcResults().size();
        FSStorageC::getInstance()->setMemoryFull(true);
        EXPECT_EQ(press(c.softkey), std::vector<int>({RAD_MEMORY_FULL_BOX}));
        FSStorageC::getInstance()->setMemoryFull(false);
        EXPECT_EQ(topId(), RefArcResultDlgC::DIALOG_ID);
        EXPECT_EQ(step(), 15);
        EXPECT_EQ(arcResults().size(), before);
        EXPECT_TRUE(press(c.softkey).empty());
        const bool measuring = c.softkey == RefArcResultDlgC::MEASURE_SOFTKEY;
        EXPECT_EQ(step(), measuring ? 17 : 18);
        EXPECT_EQ(topId(), measuring ? RefArcMeaDlgC::DIALOG_ID : RefStakeChDlgC::DIALOG_ID);
        EXPECT_EQ(data().getGroup(), 1);
        const std::vector<FSRefArcResultC> stored = arcResults();
        ASSERT_EQ(stored.size(), before + 1);
        expectArcResult(stored.back(), c.ids[0], c.ids[1], c.ids[3], c.ids[2], 10.0, c.length);
        // Escape: the result again, which offers the menu.
        boxes([&] { deliverKey(KEY_ESC); });
        EXPECT_EQ(step(), 15);
        EXPECT_EQ(topId(), RefArcResultDlgC::DIALOG_ID);
        EXPECT_TRUE(press(RefArcResultDlgC::NEW_SOFTKEY).empty());
        EXPECT_EQ(topId(), ArcChoiceDlg::DIALOG_ID);
        EXPECT_EQ(step(), 9);
        m_quill.reset();
    }
}

// The stake-out menu: trigger and user keys beep and measure nothing; a
// method by softkey or line clears stakeFlag and opens its step; escape
// returns to the result (the choice of arc for method 5).
TEST_F(RefArcDefinitionTest, TheStakeOutMenuOpensAMethodAndRefusesMeasuring)
{
    struct CaseT
    {
        std::int16_t softkey;
        std::int32_t key;
        std::int32_t method, step;
    };
    const CaseT cases[] = {{11902, 0, 1, 19}, {11903, 0, 2, 21}, {11904, 0, 3, 22},
                           {11905, 0, 4, 23}, {0, KEY_0 + 3, 3, 22}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.method);
        toMethodMenu();
        defineMethod(4);
        data().setGroup(1);
        jump(1, 18);
        ASSERT_EQ(topId(), RefStakeChDlgC::DIALOG_ID);
        if (c.softkey == 11902)
        {
            expectGoldenFrame("refline_11900");
            const std::size_t rowsBefore = rows(text(913).c_str()).size();
            const int measured = m_tmc.measurements;
            for (std::int32_t key : {KEY_USER1, KEY_USER2, KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
            {
                SCOPED_TRACE(key);
                const int before = alarms();
                EXPECT_TRUE(boxes([&] { deliverKey(key); }).empty());
                EXPECT_EQ(alarms(), before + 1);
                EXPECT_EQ(topId(), RefStakeChDlgC::DIALOG_ID);
            }
            EXPECT_EQ(m_tmc.measurements, measured);
            EXPECT_EQ(rows(text(913).c_str()).size(), rowsBefore);
        }
        data().stakeFlag = 1;
        if (c.softkey != 0)
            press(c.softkey);
        else
            boxes([&] { deliverKey(c.key); });
        EXPECT_EQ(data().stakeFlag, 0);
        EXPECT_EQ(data().getArcStakeMethod(), c.method);
        EXPECT_EQ(step(), c.step);
        m_quill.reset();
    }
    // Escape: after method 4 the result, after method 5 the choice of arc.
    for (std::int32_t method : {4, 5})
    {
        SCOPED_TRACE(method);
        toMethodMenu();
        defineMethod(method);
        setPoint(0, "C", {0.0, 0.0});
        setPoint(1, "S", {0.0, 10.0});
        setPoint(2, "E", {10.0, 0.0});
        data().setRadius(10.0);
        jump(1, 18);
        ASSERT_EQ(topId(), RefStakeChDlgC::DIALOG_ID);
        boxes([&] { deliverKey(KEY_ESC); });
        EXPECT_EQ(step(), method == 5 ? 16 : 15);
        EXPECT_EQ(topId(), method == 5 ? RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID : RefArcResultDlgC::DIALOG_ID);
        m_quill.reset();
    }
}
// The German texts fit: the method menu, the radius, the information, both
// pages of the choice of arc, a result and the stake-out menu.
TEST_F(RefArcDefinitionTest, TheGermanTextsFit)
{
    loadGerman();
    toMethodMenu();
    expectGoldenFrame("refline_11600_de");
    defineMethod(5);
    setPoint(1, "S", {0.0, 0.0});
    setPoint(2, "E", {10.0, 0.0});
    data().setRadius(10.0);
    data().setSignedRadius(10.0);
    jump(5, 14);
    expectGoldenFrame("refline_11770_de");
    jump(5, 15);
    ASSERT_EQ(topId(), RefArcResultInfoStartEndRadiusDlgC::DIALOG_ID);
    expectGoldenFrame("refline_11800_de");
    jump(1, 16);
    ASSERT_EQ(topId(), RefArcResultChoiceStartEndRadiusDlgC::DIALOG_ID);
    expectGoldenFrame("refline_11820_arc1_de");
    auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
    ASSERT_NE(tree, nullptr);
    tree->nextPage();
    expectGoldenFrame("refline_11820_arc2_de");
    defineMethod(4);
    setPoint(0, "C", {5.0, -8.660254037844});
    jump(4, 15);
    ASSERT_EQ(topId(), RefArcResultDlgC::DIALOG_ID);
    expectGoldenFrame("refline_11780_de");
    jump(1, 18);
    ASSERT_EQ(topId(), RefStakeChDlgC::DIALOG_ID);
    expectGoldenFrame("refline_11900_de");
}
} // namespace
