// The reference line's stake-outs on the real program, main object, pools,
// boxes and job files: the line divided into segments and their points
// staked out, the grid's nodes, and single points by along, offset and
// height difference; the records of a staked point compared whole, and a
// full job.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "../survey/SurveyFixture.h"
#include "RefProgramFixture.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/UiServices.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiBasPtDlgC.h"
#include "app/programs/reference/RLiGridDlgC.h"
#include "app/programs/reference/RLiLSegDlgC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RLiRefDefDlgC.h"
#include "app/programs/reference/RLiStoPointDlgC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/services/CheckInputDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSRefLineOffsetC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSRefLineTargetPointC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;

constexpr int RLS_SELECTED_BOX = 4995;
constexpr int RLS_COORD_BOX = 5730;
constexpr int RLS_STORED_BOX = 5740;
constexpr int RLS_MEMORY_FULL_BOX = 6700;
constexpr int RLS_LONG_BOX = 13056;
constexpr int RLS_INVALID_BOX = 13060;
constexpr int RLS_NO_ENTRY_BOX = 13063;
constexpr int RLS_CHECK_INPUT_BOX = 11375;

bool rlsHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

struct RlsXyzT
{
    double e, n, h;
};

class RefLineStakeoutTest : public reflinetest::RefLineFixture
{
protected:
    void SetUp() override
    {
        RefLineFixture::SetUp();
        setText(11, "S1");
    }
    // Braced points too.
    void aimAt(const RlsXyzT& p) { RefProgramFixture::aimAt(p); }
    // The boxes shown, without the program's own dialogs.
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
        {
            const bool program = (id >= 5500 && id < 5720) || (id >= 13000 && id < 13050) ||
                                 id == RefLineApplC::SETUP_DIALOG;
            if (!program)
                out.push_back(id);
        }
        return out;
    }
    // The line program at its definition, base points given (B1 to B2 due
    // north, 30 long, both at height 10 unless told).
    void toDefinition(const RlsXyzT& b1 = {0.0, 0.0, 10.0}, const RlsXyzT& b2 = {0.0, 30.0, 10.0})
    {
        RefLineFixture::toDefinition(b1, b2);
    }
    void nextPage()
    {
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
    }
    // The job's record types in order.
    std::vector<int> types()
    {
        std::vector<int> out;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            out.push_back(row.type);
        return out;
    }
    // The line divided by a segment length in a mode, at the stake-out.
    void toSegmentStakeOut(double segment, std::int32_t mode)
    {
        toDefinition();
        boxes([&] { ASSERT_TRUE(pressSoftkey(5626)); });
        auto& definition = shownAs<RLiLSegDefDlgC>();
        definition.chooseMode(mode);
        boxes([&] { definition.commitSegment(segment); });
        EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); }).empty());
        ASSERT_EQ(topId(), RLiStoLSegDlgC::DIALOG_ID);
    }

    void loadGerman()
    {
        m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
        ASSERT_FALSE(m_german.empty());
        loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    }

    std::vector<std::uint8_t> m_german;
};

// The division's points by mode, counted from a length or a number, with
// and without a remainder (the mode chosen before still deciding where the
// points stand), and the two labels.
TEST(RefLineSegments, PointsOfEachDivision)
{
    struct CaseT
    {
        double line, segment;
        std::int32_t mode;
        double count;
        bool remainder;
        std::vector<double> chainages;
    };
    const CaseT cases[] = {
        {10.0, 3.0, 0, 4.0, true, {3.0, 6.0, 9.0, 10.0}},
        {10.0, 3.0, 1, 4.0, true, {1.0, 4.0, 7.0, 10.0}},
        {10.0, 3.0, 3, 5.0, true, {0.5, 3.5, 6.5, 9.5, 10.0}},
        // Without a remainder each mode still stakes what it names: the
        // remainder last ends on the line end, the remainder first starts
        // on the line start, halved both.
        {9.0, 3.0, 0, 3.0, false, {3.0, 6.0, 9.0}},
        {9.0, 3.0, 1, 3.0, false, {0.0, 3.0, 6.0}},
        {9.0, 3.0, 3, 4.0, false, {0.0, 3.0, 6.0, 9.0}},
        {10.0, 2.5, 2, 4.0, false, {2.5, 5.0, 7.5, 10.0}},
        {10.0004, 10.0, 0, 1.0, false, {10.0004}},
        // Short of whole segments by less than the tolerance: no remainder
        // of almost a segment, in any mode.
        {29.9999, 10.0, 0, 3.0, false, {10.0, 20.0, 29.9999}},
        {29.9999, 10.0, 1, 3.0, false, {0.0, 10.0, 20.0}},
        {29.9999, 10.0, 3, 4.0, false, {0.0, 10.0, 20.0, 29.9999}},
        // A remainder kept within a whole segment is a remainder.
        {29.9993, 10.0, 1, 3.0, true, {9.9993, 19.9993, 29.9993}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.segment << " mode " << c.mode);
        double count = 0.0;
        double remainder = 0.0;
        rliPointsFromLength(c.line, c.segment, c.mode, 0.0005, count, remainder);
        EXPECT_EQ(count, c.count);
        // The dialog keeps a remainder below a millimetre as none.
        const double kept = std::fabs(remainder) < 0.001 ? INVALID_DOUBLE : remainder;
        EXPECT_EQ(rlsHas(kept), c.remainder);
        std::vector<double> got;
        for (double n = 1.0; n <= count; n += 1.0)
            got.push_back(rliSegmentChainage(c.mode, n, c.line, c.segment, count, kept, INVALID_DOUBLE));
        ASSERT_EQ(got.size(), c.chainages.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.chainages[i], 1e-9) << "point " << i + 1;
    }
    EXPECT_EQ(rliSegmentTolerance(3), 0.0005);
    EXPECT_EQ(rliSegmentTolerance(4), 0.00005);
    EXPECT_EQ(rliSegmentTolerance(2), 0.001);

    char label[17] = {};
    rliChainageLabel(3.0, 6.5, label);
    EXPECT_STREQ(label, "00003,000006.500");
    rliChainageLabel(123456.0, 6.5, label);
    EXPECT_EQ(std::strlen(label), 16u);
    EXPECT_STREQ(label, "123456,000006.50");

    char grid[18] = {};
    rliGridLabel(12.34, -2.5, grid);
    EXPECT_STREQ(grid, "+001234-000250");
    // Both within 5 mm below a whole 100 km: nine characters each, cut at
    // the label's end with the sign first.
    std::memset(grid, 'x', sizeof grid);
    rliGridLabel(99999.996, 99999.996, grid);
    EXPECT_EQ(std::strlen(grid), 17u);
    EXPECT_STREQ(grid, "+10000000+1000000");
}

// The definition from 5600: counts from a length, the mode list skipped
// without a remainder, mode 203 and back, the refusals with their boxes and
// the focus, accepting without values, and accepting resumes or restarts.
TEST_F(RefLineStakeoutTest, TheSegmentDefinitionCountsRefusesAndAccepts)
{
    toDefinition({0.0, 0.0, 10.0}, {0.0, 10.0, 10.0});
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5626)); }).empty());
    auto& definition = shownAs<RLiLSegDefDlgC>();
    boxes([&] { definition.commitSegment(3.0); });
    EXPECT_EQ(definition.getCount(), 4.0);
    EXPECT_NEAR(definition.getRemainder(), 1.0, 1e-9);
    EXPECT_FALSE(definition.isModeListSkipped());
    expectGoldenFrame("refline_13027_remainder_last");
    // Equal segments: one point fewer, the line divided equally; back, the
    // saved length again.
    definition.chooseMode(2);
    EXPECT_EQ(definition.getCount(), 3.0);
    EXPECT_NEAR(definition.getSegment(), 10.0 / 3.0, 1e-12);
    EXPECT_FALSE(rlsHas(definition.getRemainder()));
    EXPECT_TRUE(definition.isSegmentSkipped());
    expectGoldenFrame("refline_13027_equal");
    definition.chooseMode(0);
    EXPECT_EQ(definition.getSegment(), 3.0);
    EXPECT_EQ(definition.getCount(), 4.0);
    EXPECT_FALSE(definition.isSegmentSkipped());
    // Four points: 2.5, no remainder.
    boxes([&] { definition.commitCount(4.0); });
    EXPECT_EQ(definition.getSegment(), 2.5);
    EXPECT_FALSE(rlsHas(definition.getRemainder()));

    // The refusals, each with its box and the values it clears.
    ASSERT_EQ(devSetStatus(51, 3), 0);
    EXPECT_TRUE(boxes([&] { definition.commitSegment(10.0004); }).empty());
    EXPECT_EQ(definition.getCount(), 1.0);
    EXPECT_TRUE(definition.isModeListSkipped());
    struct RefusalT
    {
        double segment;
        int box;
        bool countCleared;
    };
    const RefusalT refusals[] = {{10.001, RLS_LONG_BOX, true}, {-1.0, RLS_CHECK_INPUT_BOX, false},
                                 {0.0, RLS_INVALID_BOX, true}};
    for (const RefusalT& r : refusals)
    {
        SCOPED_TRACE(r.segment);
        boxes([&] { definition.commitSegment(3.0); });
        EXPECT_EQ(boxes([&] { definition.commitSegment(r.segment); }), std::vector<int>({r.box}));
        EXPECT_FALSE(rlsHas(definition.getSegment()));
        EXPECT_EQ(rlsHas(definition.getCount()), !r.countCleared);
        auto* tree = dynamic_cast<DialogWdgC*>(definition.getWidget());
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isFocusedChild(definition.segmentField()));
    }
    // Without a length or a count the definition stays.
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); }),
              std::vector<int>({RLS_NO_ENTRY_BOX}));
    EXPECT_EQ(topId(), RLiLSegDefDlgC::DIALOG_ID);
    RLiMsgNoEntryDlgC noEntry;
    expectGoldenBoxFrame("refline_13063_box", noEntry);
    RliMsgLongEntryDlgC longEntry;
    expectGoldenBoxFrame("refline_13056_box", longEntry);
    RliMsgInvalidDataDlgC invalid;
    expectGoldenBoxFrame("refline_13060_box", invalid);
    CheckInputDlgC check;
    expectGoldenBoxFrame("refline_11375_box", check);

    // Accepted: point 1; a point left at 3 is resumed when the same
    // division is accepted again, and a changed one starts at 1.
    boxes([&] { definition.commitSegment(3.0); });
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); }).empty());
    ASSERT_EQ(topId(), RLiStoLSegDlgC::DIALOG_ID);
    EXPECT_EQ(data().segmentValues[0], 3.0);
    EXPECT_EQ(data().segmentValues[1], 4.0);
    EXPECT_EQ(data().segmentWord, 0);
    shownAs<RLiStoLSegDlgC>().step(true);
    shownAs<RLiStoLSegDlgC>().step(true);
    boxes([&] { deliverKey(KEY_ESC); });
    ASSERT_EQ(topId(), RLiLSegDefDlgC::DIALOG_ID);
    EXPECT_EQ(data().segmentPointNumber, 3.0);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shownAs<RLiStoLSegDlgC>().getPointNumber(), 3.0);
    EXPECT_NEAR(shownAs<RLiStoLSegDlgC>().getChainage(), 9.0, 1e-9);
    boxes([&] { deliverKey(KEY_ESC); });
    boxes([&] { shownAs<RLiLSegDefDlgC>().commitSegment(2.0); });
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shownAs<RLiStoLSegDlgC>().getPointNumber(), 1.0);
    EXPECT_NEAR(shownAs<RLiStoLSegDlgC>().getChainage(), 2.0, 1e-9);
}

// Stepping wraps both ways; before a distance the height to go is empty
// and the distance shows station to target; a staked point's records are
// compared whole; a failed measurement after a good one still records.
TEST_F(RefLineStakeoutTest, ASegmentPointIsStakedAndRecordedWhole)
{
    toSegmentStakeOut(10.0, 0);
    auto& dialog = shownAs<RLiStoLSegDlgC>();
    EXPECT_EQ(dialog.getPointNumber(), 1.0);
    dialog.step(false);
    EXPECT_EQ(dialog.getPointNumber(), 3.0);
    EXPECT_NEAR(dialog.getChainage(), 30.0, 1e-9);
    dialog.step(true);
    EXPECT_EQ(dialog.getPointNumber(), 1.0);
    // Right on the focused point-number list steps to point 2.
    boxes([&] { deliverKey(KEY_RIGHT); });
    EXPECT_EQ(dialog.getPointNumber(), 2.0);
    EXPECT_NEAR(dialog.getChainage(), 20.0, 1e-9);
    EXPECT_TRUE(dialog.isNoDistanceSinceTarget());
    EXPECT_FALSE(rlsHas(dialog.getHeightToGo()));
    EXPECT_NEAR(dialog.getDistanceDiff(), 40.0, 1e-9);
    expectGoldenFrame("refline_13036_before");

    const std::string job = text(913);
    aimAt({0.5, 19.0, 10.2});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), 1.0, 1e-9);
    EXPECT_NEAR(dialog.getOffsetToGo(), -0.5, 1e-9);
    EXPECT_NEAR(dialog.getHeightToGo(), -0.2, 1e-9);
    aimAt({0.0, 20.0, 10.0});
    char recorded[32] = {};
    dialog.pointId().toNarrow(recorded, sizeof recorded);
    const std::vector<int> before = types();
    EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({RLS_STORED_BOX}));
    // Target, then the measurement (with what it needs), then the result.
    const std::vector<int> after = types();
    std::vector<int> added(after.begin() + static_cast<long>(before.size()), after.end());
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(added.front(), 36);
    EXPECT_EQ(added.back(), 35);
    EXPECT_NE(std::find(added.begin(), added.end(), 10), added.end());
    const auto targets = records<FSRefLineTargetPointC>(36);
    ASSERT_EQ(targets.size(), 1u);
    const FSRefLineTargetPointC& t = targets[0];
    EXPECT_STREQ(t.getLabel(), "00002,000020.000");
    EXPECT_STREQ(t.getPointId(), "2");
    EXPECT_STREQ(t.getSecondId(), "Remainder last");
    EXPECT_EQ(t.getAppId(), 115);
    EXPECT_EQ(t.getAppSubId(), 3);
    EXPECT_NEAR(t.getEasting(), 0.0, 1e-9);
    EXPECT_NEAR(t.getNorthing(), 20.0, 1e-9);
    EXPECT_NEAR(t.getHeight(), 10.0, 1e-9);
    EXPECT_EQ(t.getValue4(), INVALID_DOUBLE);
    EXPECT_EQ(t.getValue5(), INVALID_DOUBLE);
    EXPECT_NEAR(t.getValue6(), 20.0, 1e-9);
    EXPECT_NEAR(t.getValue7(), 30.0, 1e-9);
    EXPECT_EQ(t.getValue8(), 10.0);
    const auto results = records<FSRefLineResultC>(35);
    ASSERT_EQ(results.size(), 1u);
    const FSRefLineResultC& r = results[0];
    EXPECT_STREQ(r.getPointId(), recorded);
    EXPECT_EQ(r.getResult1(), devGetSysValueOr(87, -1.0));
    EXPECT_NEAR(r.getResult2(), 0.0, 1e-9);
    EXPECT_NEAR(r.getResult3(), 0.0, 1e-9);
    EXPECT_NEAR(r.getResult4(), 0.0, 1e-9);
    EXPECT_NEAR(r.getResult5(), 0.0, 1e-9);
    EXPECT_NEAR(r.getResult6(), 0.0, 1e-9);
    EXPECT_EQ(measuredIds(job.c_str()).back(), recorded);
    // Tracking off: the next point needs a distance of its own.
    EXPECT_FALSE(dialog.isDistanceMeasured());

    // A good distance, then one that fails: the record goes ahead.
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    ASSERT_TRUE(dialog.isDistanceMeasured());
    m_tmc.waits.push_back(8);
    const std::size_t measured = measuredIds(job.c_str()).size();
    boxes([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(measuredIds(job.c_str()).size(), measured + 1);
    EXPECT_EQ(records<FSRefLineResultC>(35).size(), 2u);
}

// A line of whole segments (30 by 10, the mode list skipped) in the modes
// that place a remainder: the stake-out steps through the points each mode
// names, and the target record names that mode with the point's chainage.
TEST_F(RefLineStakeoutTest, WholeSegmentsStakeAndRecordTheChosenMode)
{
    const struct
    {
        std::int32_t mode;
        const char* text;
        std::vector<double> chainages;
    } cases[] = {
        {1, "Remainder first", {0.0, 10.0, 20.0}},
        {3, "Remainder halved", {0.0, 10.0, 20.0, 30.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_quill.reset();
        refGeometryState() = RefGeometryStateT{};
        toSegmentStakeOut(10.0, c.mode);
        EXPECT_EQ(data().segmentWord, c.mode);
        EXPECT_FALSE(rlsHas(data().segmentValues[2]));
        auto& dialog = shownAs<RLiStoLSegDlgC>();
        std::vector<double> got;
        for (std::size_t i = 0; i < c.chainages.size(); ++i)
        {
            got.push_back(dialog.getChainage());
            dialog.step(true);
        }
        EXPECT_EQ(dialog.getPointNumber(), 1.0);
        ASSERT_EQ(got.size(), c.chainages.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.chainages[i], 1e-9) << "point " << i + 1;

        aimAt({0.0, 0.0, 10.0});
        const std::size_t before = records<FSRefLineTargetPointC>(36).size();
        EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({RLS_STORED_BOX}));
        const auto targets = records<FSRefLineTargetPointC>(36);
        ASSERT_EQ(targets.size(), before + 1);
        const FSRefLineTargetPointC& t = targets.back();
        EXPECT_STREQ(t.getLabel(), "00001,000000.000");
        EXPECT_STREQ(t.getSecondId(), c.text);
        EXPECT_NEAR(t.getNorthing(), 0.0, 1e-9);
        EXPECT_EQ(t.getValue6(), 0.0);
        EXPECT_EQ(t.getValue8(), 10.0);
    }
}

// A full job: the first store that fails shows 6700, no "recorded" box,
// and nothing is written after it.
TEST_F(RefLineStakeoutTest, AFullJobShowsItsBoxAndNoRecordedBox)
{
    toSegmentStakeOut(10.0, 0);
    aimAt({0.0, 10.0, 10.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    const std::vector<int> before = types();
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(13050)); }), std::vector<int>({RLS_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(types(), before);
    EXPECT_EQ(topId(), RLiStoLSegDlgC::DIALOG_ID);
}

// A station off the line (the fixture's lies on its extension, where a
// wrong station coordinate hardly moves the picture): each stake-out
// dialog's graph compares the reflector with the target as seen from the
// station, and the dialog's distance and turn are from the station too.
// Expected from the plain geometry of station S, target T and reflector M.
TEST_F(RefLineStakeoutTest, EachStakeOutSeesTargetAndReflectorFromAStationOffTheLine)
{
    const RlsXyzT station{9.0, 4.0, 1.5};
    const struct
    {
        const char* name;
        std::function<void()> open;
        RlsXyzT target;
    } cases[] = {
        {"segment", [&] { toSegmentStakeOut(10.0, 0); }, {0.0, 10.0, 10.0}},
        {"grid",
         [&] {
             toDefinition();
             boxes([&] { ASSERT_TRUE(pressSoftkey(5625)); });
             auto& definition = shownAs<RLiGridDefDlgC>();
             definition.commitStart(10.0);
             definition.setAlongStep(5.0);
             definition.commitOffsetStep(2.0);
             boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); });
             ASSERT_EQ(topId(), RLiStoGridDlgC::DIALOG_ID);
         },
         {0.0, 10.0, 10.0}},
        {"point",
         [&] {
             toDefinition();
             boxes([&] { ASSERT_TRUE(pressSoftkey(5623)); });
             shownAs<RLiStoDefDlgC>().setValues(12.0, -3.0, 0.5);
             boxes([&] { ASSERT_TRUE(pressSoftkey(5682)); });
             ASSERT_EQ(topId(), RLiStoMeaDlgC::DIALOG_ID);
         },
         {-3.0, 12.0, 10.5}},
    };
    const auto bearing = [](double dE, double dN) {
        const double b = std::atan2(dE, dN);
        return b < 0.0 ? b + 2.0 * M_PI : b;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_quill.reset();
        refGeometryState() = RefGeometryStateT{};
        m_observation->values[84] = station.e;
        m_observation->values[85] = station.n;
        m_observation->values[86] = station.h;
        c.open();
        auto& dialog = shownAs<RLiStoBaseDlgC>();
        ASSERT_NEAR(getStakeEasting(), c.target.e, 1e-9);
        ASSERT_NEAR(getStakeNorthing(), c.target.n, 1e-9);
        // The reflector 0.3 m short of the target and 0.2 m to its side.
        const RlsXyzT m{c.target.e + 0.2, c.target.n - 0.3, c.target.h};
        aimAt(m);
        boxes([&] { deliverKey(KEY_TRIGGER_2); });
        ASSERT_TRUE(dialog.isDistanceMeasured());

        const double tE = c.target.e - station.e;
        const double tN = c.target.n - station.n;
        const double mE = m.e - station.e;
        const double mN = m.n - station.n;
        const double toTarget = std::hypot(tE, tN);
        const double toReflector = std::hypot(mE, mN);
        const double turn = std::remainder(bearing(tE, tN) - bearing(mE, mN), 2.0 * M_PI);
        EXPECT_NEAR(dialog.getDistanceDiff(), toTarget - toReflector, 1e-9);
        EXPECT_NEAR(dialog.getAngleToTurn(), turn, 1e-9);
        StakeoutGraphAdgC& graph = dialog.graph();
        EXPECT_NEAR(graph.getDistanceDiff(), toReflector - toTarget, 1e-9);
        EXPECT_NEAR(graph.getDirectionDiff(), -turn, 1e-9);
        // Along the sight to the target and across it, to the right positive.
        EXPECT_NEAR(graph.getLongitudinalOffset(), (mE * tE + mN * tN) / toTarget - toTarget, 1e-9);
        EXPECT_NEAR(graph.getTransversalOffset(), (mE * tN - mN * tE) / toTarget, 1e-9);
    }
}

// The grid: its counters reset by the definition's commits, the nodes
// stepped on both lists, a key on another field applying the node again,
// only an offset step, and the node's target record.
// The grid's and the segments' definitions only beep at the user and
// system keys and stay on top; a reflector height typed on a stake-out
// becomes the instrument's (status value 87).
TEST_F(RefLineStakeoutTest, TheDefinitionsBeepAtUserKeysAndAStakeOutTakesTheReflectorHeight)
{
    toDefinition();
    const struct
    {
        std::int16_t softkey;
        std::int16_t dialog;
    } definitions[] = {{5625, RLiGridDefDlgC::DIALOG_ID}, {5626, RLiLSegDefDlgC::DIALOG_ID}};
    for (const auto& definition : definitions)
    {
        ASSERT_EQ(topId(), RLiRefDefDlgC::DIALOG_ID);
        boxes([&] { ASSERT_TRUE(pressSoftkey(definition.softkey)); });
        ASSERT_EQ(topId(), definition.dialog);
        for (std::int32_t key : {KEY_USER1, KEY_USER2, KEY_SYSTEM})
        {
            const int before = alarms();
            EXPECT_TRUE(boxes([&] { deliverKey(key); }).empty()) << definition.dialog << " key " << key;
            EXPECT_EQ(alarms(), before + 1) << definition.dialog << " key " << key;
            EXPECT_EQ(topId(), definition.dialog) << key;
        }
        boxes([&] { deliverKey(KEY_ESC); });
    }

    boxes([&] { ASSERT_TRUE(pressSoftkey(5626)); });
    auto& division = shownAs<RLiLSegDefDlgC>();
    boxes([&] { division.commitSegment(10.0); });
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); });
    ASSERT_EQ(topId(), RLiStoLSegDlgC::DIALOG_ID);
    typeKeys(13038, "1.75");
    EXPECT_TRUE(boxes([&] { deliverKey(KEY_ENTER); }).empty());
    EXPECT_EQ(value(87), 1.75);
    EXPECT_EQ(shownAs<RLiStoLSegDlgC>().getReflectorHeight(), 1.75);
}

TEST_F(RefLineStakeoutTest, TheGridStepsItsNodesAndRecordsTheLabel)
{
    toDefinition();
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5625)); }).empty());
    auto& definition = shownAs<RLiGridDefDlgC>();
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); }),
              std::vector<int>({RLS_NO_ENTRY_BOX}));
    definition.commitStart(10.0);
    definition.setAlongStep(5.0);
    definition.commitOffsetStep(2.0);
    expectGoldenFrame("refline_13000");
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); }).empty());
    ASSERT_EQ(topId(), RLiStoGridDlgC::DIALOG_ID);
    auto* dialog = &shownAs<RLiStoGridDlgC>();
    EXPECT_EQ(dialog->getGridAlong(), 10.0);
    EXPECT_EQ(dialog->getGridOffset(), 0.0);
    boxes([&] { deliverKey(KEY_RIGHT); });
    EXPECT_EQ(dialog->getGridAlong(), 15.0);
    dialog->stepAlong(false);
    dialog->stepAlong(false);
    EXPECT_EQ(dialog->getGridAlong(), 5.0);
    dialog->stepOffset(false);
    EXPECT_EQ(dialog->getGridOffset(), -2.0);
    dialog->stepOffset(true);
    dialog->stepOffset(true);
    EXPECT_EQ(dialog->getGridOffset(), 2.0);
    dialog->stepAlong(true);
    dialog->stepAlong(true);
    EXPECT_EQ(dialog->getGridAlong(), 15.0);
    EXPECT_NEAR(getStakeEasting(), 2.0, 1e-9);
    EXPECT_NEAR(getStakeNorthing(), 15.0, 1e-9);
    // Measured, then left on the point id field: the node again, a new
    // distance wanted.
    aimAt({2.0, 15.0, 10.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_FALSE(dialog->isNoDistanceSinceTarget());
    focusAdgetOf(*dialog, 13008);
    boxes([&] { deliverKey(KEY_LEFT); });
    EXPECT_TRUE(dialog->isNoDistanceSinceTarget());
    EXPECT_EQ(dialog->getGridAlong(), 15.0);
    focusAdgetOf(*dialog, RLiStoGridDlgC::ALONG_LIST);
    expectGoldenFrame("refline_13007");

    // Recorded: the node's label and values.
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(13020)); }), std::vector<int>({RLS_STORED_BOX}));
    const auto targets = records<FSRefLineTargetPointC>(36);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_STREQ(targets[0].getLabel(), "+001500+000200");
    EXPECT_STREQ(targets[0].getPointId(), "");
    EXPECT_STREQ(targets[0].getSecondId(), "");
    EXPECT_NEAR(targets[0].getEasting(), 2.0, 1e-9);
    EXPECT_NEAR(targets[0].getNorthing(), 15.0, 1e-9);
    EXPECT_EQ(targets[0].getValue4(), 15.0);
    EXPECT_EQ(targets[0].getValue5(), 2.0);
    EXPECT_EQ(targets[0].getValue6(), INVALID_DOUBLE);
    EXPECT_NEAR(targets[0].getValue7(), 30.0, 1e-9);
    EXPECT_EQ(targets[0].getValue8(), INVALID_DOUBLE);

    // Back: a new along step keeps the counter (1), a new start resets it.
    boxes([&] { deliverKey(KEY_ESC); });
    ASSERT_EQ(topId(), RLiGridDefDlgC::DIALOG_ID);
    shownAs<RLiGridDefDlgC>().setAlongStep(4.0);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shownAs<RLiStoGridDlgC>().getGridAlong(), 14.0);
    EXPECT_EQ(shownAs<RLiStoGridDlgC>().getGridOffset(), 2.0);
    boxes([&] { deliverKey(KEY_ESC); });
    shownAs<RLiGridDefDlgC>().commitStart(11.0);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(shownAs<RLiStoGridDlgC>().getGridAlong(), 11.0);
    // Only an offset step: the along step becomes 0.
    boxes([&] { deliverKey(KEY_ESC); });
    shownAs<RLiGridDefDlgC>().setAlongStep(INVALID_DOUBLE);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); });
    EXPECT_EQ(data().gridAlongStep, 0.0);
    dialog = &shownAs<RLiStoGridDlgC>();
    dialog->stepAlong(true);
    dialog->stepAlong(true);
    EXPECT_EQ(dialog->getGridAlong(), 11.0);
}

// A single point: the first definition at 0, 0; without base heights the
// height field is skipped and the target has none; 5683 zeroes all three;
// staked and recorded, back at the definition with its values; a searched
// point with a height only is refused with 5730.
TEST_F(RefLineStakeoutTest, APointByAlongAndOffsetIsStakedAndTheDefinitionKeepsIt)
{
    toDefinition();
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5623)); }).empty());
    auto* definition = &shownAs<RLiStoDefDlgC>();
    EXPECT_EQ(definition->getAlong(), 0.0);
    EXPECT_EQ(definition->getOffset(), 0.0);
    EXPECT_EQ(definition->getHeightDiff(), 0.0);
    EXPECT_FALSE(definition->isHeightSkipped());
    definition->setValues(12.0, -3.0, 0.5);
    expectGoldenFrame("refline_5660");
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(5682)); }).empty());
    ASSERT_EQ(topId(), RLiStoMeaDlgC::DIALOG_ID);
    auto& dialog = shownAs<RLiStoMeaDlgC>();
    EXPECT_NEAR(getStakeEasting(), -3.0, 1e-9);
    EXPECT_NEAR(getStakeNorthing(), 12.0, 1e-9);
    EXPECT_NEAR(getStakeHeight(), 10.5, 1e-9);
    EXPECT_FALSE(rlsHas(dialog.getHeightToGo()));
    EXPECT_NEAR(dialog.getDistanceDiff(), std::hypot(3.0, 32.0), 1e-9);
    expectGoldenFrame("refline_5690_before");
    // Short, right of the target, low: the five words.
    aimAt({-2.0, 11.0, 10.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), 1.0, 1e-9);
    EXPECT_NEAR(dialog.getOffsetToGo(), -1.0, 1e-9);
    EXPECT_NEAR(dialog.getHeightToGo(), 0.5, 1e-9);
    const auto word = [&](RLiStoBaseDlgC::WordT which) {
        char out[16] = {};
        dialog.word(which).toNarrow(out, sizeof out);
        return std::string(out);
    };
    EXPECT_EQ(word(RLiStoBaseDlgC::WORD_ALONG), "More");
    EXPECT_EQ(word(RLiStoBaseDlgC::WORD_OFFSET), "Left");
    EXPECT_EQ(word(RLiStoBaseDlgC::WORD_HEIGHT), "More");
    EXPECT_EQ(word(RLiStoBaseDlgC::WORD_DISTANCE), dialog.getDistanceDiff() >= -1e-6 ? "More" : "Less");
    EXPECT_EQ(word(RLiStoBaseDlgC::WORD_TURN), dialog.getAngleToTurn() >= -1e-6 ? "Right" : "Left");
    expectGoldenFrame("refline_5690_measured");

    // Measure and record at the target: back at the definition with the
    // point's values.
    aimAt({-3.0, 12.0, 10.5});
    char recorded[32] = {};
    dialog.pointId().toNarrow(recorded, sizeof recorded);
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(5713)); }), std::vector<int>({RLS_STORED_BOX}));
    ASSERT_EQ(topId(), RLiStoDefDlgC::DIALOG_ID);
    definition = &shownAs<RLiStoDefDlgC>();
    EXPECT_EQ(definition->getAlong(), 12.0);
    EXPECT_EQ(definition->getOffset(), -3.0);
    EXPECT_EQ(definition->getHeightDiff(), 0.5);
    const auto offsets = records<FSRefLineOffsetC>(25);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_STREQ(offsets[0].getPointId(), recorded);
    EXPECT_EQ(offsets[0].getValue1(), 12.0);
    EXPECT_EQ(offsets[0].getValue2(), -3.0);
    EXPECT_EQ(offsets[0].getValue3(), 0.5);
    const auto results = records<FSRefLineResultC>(35);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(results[0].getPointId(), recorded);
    for (double v : {results[0].getResult2(), results[0].getResult3(), results[0].getResult4(),
                     results[0].getResult5(), results[0].getResult6()})
        EXPECT_NEAR(v, 0.0, 1e-9);

    // 5683: all three 0.
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiStoDefDlgC::KEY_ZERO)); });
    EXPECT_EQ(definition->getAlong(), 0.0);
    EXPECT_EQ(definition->getOffset(), 0.0);
    EXPECT_EQ(definition->getHeightDiff(), 0.0);

    // A searched point with a height only: 5730, the definition stays.
    const FSRecordRefT heightOnly =
        recordFixedPoint("H1", text(913).c_str(), INVALID_DOUBLE, INVALID_DOUBLE, 11.0, "");
    m_search.answerId = "H1";
    m_search.answerRef = heightOnly;
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiStoDefDlgC::KEY_SEARCH)); });
    EXPECT_EQ(boxes([&] {
                  ApplCmdC end;
                  end.setOperation(nullptr, APPL_OP_END);
                  end.setExecutor(m_quill.get());
                  end.execute();
              }),
              std::vector<int>({RLS_SELECTED_BOX, RLS_COORD_BOX}));
    EXPECT_EQ(topId(), RLiStoDefDlgC::DIALOG_ID);
    EXPECT_EQ(data().getStep(), 7);
}

// Base points without height: the height field cannot be reached and
// stays empty, 5683 still zeroes it; the target has no height, the
// stake-out no height difference.
TEST_F(RefLineStakeoutTest, WithoutBaseHeightsNoHeightIsStaked)
{
    toDefinition({0.0, 0.0, INVALID_DOUBLE}, {0.0, 30.0, INVALID_DOUBLE});
    boxes([&] { ASSERT_TRUE(pressSoftkey(5623)); });
    auto& definition = shownAs<RLiStoDefDlgC>();
    EXPECT_TRUE(definition.isHeightSkipped());
    EXPECT_FALSE(rlsHas(definition.getHeightDiff()));
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiStoDefDlgC::KEY_ZERO)); });
    EXPECT_EQ(definition.getHeightDiff(), 0.0);
    definition.setValues(12.0, -3.0, INVALID_DOUBLE);
    boxes([&] { ASSERT_TRUE(pressSoftkey(5682)); });
    ASSERT_EQ(topId(), RLiStoMeaDlgC::DIALOG_ID);
    auto& dialog = shownAs<RLiStoMeaDlgC>();
    EXPECT_FALSE(rlsHas(getStakeHeight()));
    aimAt({-3.0, 12.0, 10.5});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), 0.0, 1e-9);
    EXPECT_FALSE(rlsHas(dialog.getHeightToGo()));
    char word[16] = {};
    dialog.word(RLiStoBaseDlgC::WORD_HEIGHT).toNarrow(word, sizeof word);
    EXPECT_STREQ(word, "--");
    // Kept: the trigger returns to the definition even when nothing was
    // recorded, without marking the values as a staked point's.
    boxes([&] { deliverKey(KEY_ESC); });
    ASSERT_EQ(topId(), RLiStoDefDlgC::DIALOG_ID);
    boxes([&] { ASSERT_TRUE(pressSoftkey(5682)); });
    ASSERT_EQ(topId(), RLiStoMeaDlgC::DIALOG_ID);
    data().stakeFlag = 0;
    m_tmc.waits.push_back(8);
    EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({6080}));
    EXPECT_EQ(topId(), RLiStoDefDlgC::DIALOG_ID);
    EXPECT_EQ(data().stakeFlag, 0);
    EXPECT_TRUE(records<FSRefLineOffsetC>(25).empty());
}
// The German texts fit: the segment definition with its mode, the segment
// and grid stake-outs, the point's definition and stake-out.
TEST_F(RefLineStakeoutTest, TheStakeOutsInGerman)
{
    loadGerman();
    toDefinition();
    boxes([&] { ASSERT_TRUE(pressSoftkey(5626)); });
    boxes([&] { shownAs<RLiLSegDefDlgC>().commitSegment(7.0); });
    shownAs<RLiLSegDefDlgC>().chooseMode(1);
    expectGoldenFrame("refline_13027_de");
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiLSegDefDlgC::KEY_ACCEPT)); });
    ASSERT_EQ(topId(), RLiStoLSegDlgC::DIALOG_ID);
    nextPage();
    expectGoldenFrame("refline_13036_de");
    boxes([&] { deliverKey(KEY_ESC); });
    boxes([&] { deliverKey(KEY_ESC); });
    boxes([&] { ASSERT_TRUE(pressSoftkey(5625)); });
    auto& grid = shownAs<RLiGridDefDlgC>();
    grid.commitStart(0.0);
    grid.setAlongStep(5.0);
    expectGoldenFrame("refline_13000_de");
    boxes([&] { ASSERT_TRUE(pressSoftkey(RLiGridDefDlgC::KEY_ACCEPT)); });
    expectGoldenFrame("refline_13007_de");
    boxes([&] { deliverKey(KEY_ESC); });
    boxes([&] { deliverKey(KEY_ESC); });
    boxes([&] { ASSERT_TRUE(pressSoftkey(5623)); });
    shownAs<RLiStoDefDlgC>().setValues(12.0, -3.0, 0.0);
    expectGoldenFrame("refline_5660_de");
    boxes([&] { ASSERT_TRUE(pressSoftkey(5682)); });
    aimAt({-2.0, 11.0, 10.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    expectGoldenFrame("refline_5690_de");
}
} // namespace
