// The arc stake-out dialog (11975) on the real program, main object, pools,
// boxes and job files: the circle of radius 10 about (0, 0) starting north,
// the station 20 m south of the centre. Before a distance and after one, at
// a position and at the centre; stepping through a series on the position
// list and a typed single position; the records of a position and of the
// centre, the keyword across a language change, a full job, and back to the
// definition after a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "RefProgramFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RArcStoMeaDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcStakeDlgC.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefArcStkArcC.h"
#include "app/storage/FSRefArcStkPtC.h"
#include "app/storage/FSRefLineResultC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;

constexpr int ASM_STORED_BOX = 5740;
constexpr int ASM_MEMORY_FULL_BOX = 6700;
constexpr double ASM_R = 10.0;

std::string asmNarrow(const FixStringT& text)
{
    char out[64] = {};
    text.toNarrow(out, sizeof out);
    return out;
}

bool asmHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

struct AsmXyzT
{
    double e, n, h;
};

// The point at arc length p and radial offset o on the circle.
AsmXyzT asmOnArc(double p, double o, double h = 0.0)
{
    return {(ASM_R - o) * std::sin(p / ASM_R), (ASM_R - o) * std::cos(p / ASM_R), h};
}

class RArcStoMeaDlgTest : public reflinetest::RefProgramFixture
{
protected:
    void SetUp() override
    {
        RefProgramFixture::SetUp();
        refGeometryState() = RefGeometryStateT{};
        setText(11, "A1");
        m_observation->values[84] = 0.0;
        m_observation->values[85] = -20.0;
        m_observation->values[86] = 0.0;
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RefLineApplC(RefLineApplC::GROUP_ARC);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        boxes([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        RLIDataC& d = data();
        d.setAppId(115);
        d.setAppSubId(4);
        d.setRadius(ASM_R);
        d.setArcMethod(3);
        setPoint(0, "C", 0.0, 0.0);
        setPoint(1, "S", 0.0, ASM_R);
    }
    void TearDown() override
    {
        m_quill.reset();
        RefProgramFixture::TearDown();
    }
    void setPoint(int i, const char* id, double e, double n)
    {
        data().points[i].setId(id);
        data().points[i].easting = e;
        data().points[i].northing = n;
        data().points[i].height = 0.0;
    }
    void jump(std::int32_t step) { RefProgramFixture::jump(RefLineApplC::GROUP_ARC, step); }
    // Braced points too.
    void aimAt(const AsmXyzT& p) { RefProgramFixture::aimAt(p); }
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if ((id < 11600 || id > 11980) && id != RefLineApplC::SETUP_DIALOG && id != 11870)
                out.push_back(id);
        return out;
    }
    // A series accepted in its dialog (step 21 or 23) and staked: step 24.
    void toSeries(std::int32_t step, double increment, std::int32_t mode = REF_ARC_END)
    {
        data().setArcStakeMethod(step == 21 ? 2 : step == 22 ? 3 : 4);
        data().setStakeMode(mode);
        jump(step);
        auto& definition = shownAs<RefArcStakeDlgC>();
        definition.setIncrement(increment);
        boxes([&] { commit(definition.getDialogId() + RefArcStakeDlgC::INCREMENT); });
        boxes([&] { ASSERT_TRUE(pressSoftkey(definition.getDialogId() + RefArcStakeDlgC::KEY_OK)); });
        ASSERT_EQ(topId(), RArcStoMeaDlgC::DIALOG_ID);
    }
    RArcStoMeaDlgC& stake() { return shownAs<RArcStoMeaDlgC>(); }
    std::vector<int> types()
    {
        std::vector<int> out;
        for (const RecordingRowT& row : rows(text(913).c_str()))
            out.push_back(row.type);
        return out;
    }
    std::vector<int> addedSince(const std::vector<int>& before)
    {
        const std::vector<int> after = types();
        return std::vector<int>(after.begin() + static_cast<long>(before.size()), after.end());
    }
    void showPlanPage()
    {
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
    }
    std::vector<std::uint8_t> m_german;
};

// A position: before a distance the turn and the distance from the station
// to the target, the three to-go values empty; the reflector on the target
// at the centre's height gives 0 everywhere; 0.2 m outside gives a radial
// offset to go of +0.2.
TEST_F(RArcStoMeaDlgTest, APositionBeforeAndAfterADistance)
{
    toSeries(21, 10.0);
    RArcStoMeaDlgC& dialog = stake();
    EXPECT_EQ(dialog.getMode(), RArcStoMeaDlgC::POSITION_MODE);
    EXPECT_EQ(dialog.getPosition(), 10.0);
    const AsmXyzT target = asmOnArc(10.0, 0.0);
    EXPECT_NEAR(getStakeEasting(), target.e, 1e-6);
    EXPECT_NEAR(getStakeNorthing(), target.n, 1e-6);
    aimAt({0.0, 10.0, 0.0});
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(dialog.getDistanceDiff(), std::hypot(target.e, target.n + 20.0), 1e-6);
    EXPECT_TRUE(asmHas(dialog.getAngleToTurn()));
    EXPECT_FALSE(asmHas(dialog.getAlongToGo()));
    EXPECT_FALSE(asmHas(dialog.getOffsetToGo()));
    EXPECT_FALSE(asmHas(dialog.getHeightToGo()));
    EXPECT_EQ(asmNarrow(dialog.positionText()), "10.000");
    expectGoldenFrame("refline_11975_before");

    aimAt(target);
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    for (double v : {dialog.getAlongToGo(), dialog.getOffsetToGo(), dialog.getHeightToGo(), dialog.getAngleToTurn(),
                     dialog.getDistanceDiff()})
        EXPECT_NEAR(v, 0.0, 1e-6);
    EXPECT_EQ(asmNarrow(dialog.word(RLiStoBaseDlgC::WORD_DISTANCE)), "More");
    expectGoldenFrame("refline_11975_measured");
    showPlanPage();
    expectGoldenFrame("refline_11975_plan");

    aimAt(asmOnArc(10.0, -0.2));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getOffsetToGo(), 0.2, 1e-9);
    EXPECT_NEAR(dialog.getAlongToGo(), 0.0, 1e-6);
}

// Stepping on the position list: right to the end of the circle, which
// stays; left there to the last regular position. At the end of the full
// circle the reflector on the start point is no turn away.
TEST_F(RArcStoMeaDlgTest, SteppingThroughASeriesAndTheEndOfTheCircle)
{
    toSeries(23, 1.0);
    RArcStoMeaDlgC& dialog = stake();
    const double T = 20.0 * M_PI;
    ASSERT_TRUE(top()->focusById(RArcStoMeaDlgC::POSITION_LIST));
    for (int i = 0; i < 7; ++i)
        boxes([&] { deliverKey(KEY_RIGHT); });
    EXPECT_EQ(dialog.getPosition(), T);
    EXPECT_EQ(data().pointAlong, T);
    boxes([&] { deliverKey(KEY_RIGHT); });
    EXPECT_EQ(dialog.getPosition(), T) << "stays at the arc end";
    aimAt(asmOnArc(T, 0.0));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), 0.0, 1e-6) << "not a whole turn";
    aimAt(asmOnArc(T - 0.3, 0.0));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), 0.3, 1e-6);
    aimAt(asmOnArc(0.2, 0.0));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_NEAR(dialog.getAlongToGo(), -0.2, 1e-6);
    boxes([&] { deliverKey(KEY_LEFT); });
    EXPECT_NEAR(dialog.getPosition(), 60.0, 1e-12) << "the last regular position";
    EXPECT_EQ(asmNarrow(dialog.positionText()), "60.000");
    EXPECT_NEAR(getStakeEasting(), asmOnArc(60.0, 0.0).e, 1e-6);
    // STARTEND: back from 21 m ends on the first position 11 m.
    data().setStakeMode(REF_ARC_STARTEND);
    data().arcStakeWord = 4;
    data().arcStakeValues[7] = 2.0 / (4 * ASM_R);
    data().arcStakeValues[5] = 1.0;
    data().pointAlong = 21.0;
    data().stakeFlag = 1;
    jump(23);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_OK)); });
    ASSERT_TRUE(top()->focusById(RArcStoMeaDlgC::POSITION_LIST));
    EXPECT_EQ(stake().getPosition(), 21.0);
    boxes([&] { deliverKey(KEY_LEFT); });
    EXPECT_NEAR(stake().getPosition(), 11.0, 1e-12);
    boxes([&] { deliverKey(KEY_LEFT); });
    EXPECT_NEAR(stake().getPosition(), 11.0, 1e-12);
}

// The single point: a negative position committed puts the target before
// the start on the continued circle; an empty one is ignored.
TEST_F(RArcStoMeaDlgTest, ASinglePositionTypedBeforeTheStart)
{
    data().setArcStakeMethod(1);
    jump(19);
    auto& single = shownAs<RefArcStakePTDlgC>();
    single.setArcLength(3.0);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakePTDlgC::KEY_OK)); });
    ASSERT_EQ(topId(), RArcStoMeaDlgC::DIALOG_ID);
    ASSERT_TRUE(top()->focusById(RArcStoMeaDlgC::POSITION_FIELD));
    struct CaseT
    {
        const char* typed;
        double position;
    };
    for (const CaseT& c : {CaseT{"-5", -5.0}, CaseT{"", -5.0}})
    {
        SCOPED_TRACE(c.typed);
        // The field emptied or typed, then committed.
        stake().setPosition(c.typed[0] == '\0' ? INVALID_DOUBLE : std::stod(c.typed));
        commit(RArcStoMeaDlgC::POSITION_FIELD);
        EXPECT_EQ(data().pointAlong, c.position);
        EXPECT_NEAR(getStakeEasting(), asmOnArc(-5.0, 0.0).e, 1e-6);
        EXPECT_NEAR(getStakeNorthing(), asmOnArc(-5.0, 0.0).n, 1e-6);
    }
}

// The centre: the turn, distance and height guide to it, the arc length
// and radial offset to go stay empty; its record is the centre's target
// and result, never the line's result.
TEST_F(RArcStoMeaDlgTest, TheCentreIsStakedAndRecordedAsTheCentre)
{
    data().setArcStakeMethod(2);
    data().points[0].height = 1.5;
    jump(21);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeArcDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_CENTRE)); });
    ASSERT_EQ(topId(), RArcStoMeaDlgC::DIALOG_ID);
    RArcStoMeaDlgC& dialog = stake();
    EXPECT_EQ(dialog.getMode(), RArcStoMeaDlgC::CENTRE_MODE);
    EXPECT_NEAR(getStakeEasting(), 0.0, 1e-12);
    EXPECT_NEAR(getStakeNorthing(), 0.0, 1e-12);
    aimAt({0.0, 0.0, 0.0});
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(dialog.getDistanceDiff(), 20.0, 1e-9);
    expectGoldenFrame("refline_11975_centre_before");
    aimAt({0.3, -0.4, 1.0});
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    EXPECT_FALSE(asmHas(dialog.getAlongToGo()));
    EXPECT_FALSE(asmHas(dialog.getOffsetToGo()));
    EXPECT_NEAR(dialog.getHeightToGo(), 0.5, 1e-9);
    EXPECT_NEAR(dialog.getDistanceDiff(), 20.0 - std::hypot(0.3, 19.6), 1e-9);
    expectGoldenFrame("refline_11975_centre_measured");
    const std::string id = asmNarrow(dialog.pointId());
    const std::vector<int> before = types();
    EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({ASM_STORED_BOX}));
    const std::vector<int> added = addedSince(before);
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(added.front(), 33);
    EXPECT_EQ(added.back(), 34);
    EXPECT_EQ(std::count(added.begin(), added.end(), 35), 0);
    const auto centres = records<FSRefArcCenterPointC>(33);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_EQ(centres[0].getPointId(), id);
    EXPECT_EQ(centres[0].getAppId(), 115);
    EXPECT_EQ(centres[0].getAppSubId(), 4);
    EXPECT_NEAR(centres[0].getEasting(), 0.0, 1e-12);
    EXPECT_NEAR(centres[0].getNorthing(), 0.0, 1e-12);
    EXPECT_NEAR(centres[0].getHeight(), 1.5, 1e-12);
    const auto results = records<FSRefArcCenterPointResultC>(34);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0].getEasting(), -0.3, 1e-9);
    EXPECT_NEAR(results[0].getNorthing(), 0.4, 1e-9);
    EXPECT_NEAR(results[0].getHeight(), 0.5, 1e-9);
    EXPECT_EQ(measuredIds(text(913).c_str()).back(), id);
}

// Method 4: the angle series' definition record (the angle increment, the
// keyword, the position and offset), the measurement, then the line result
// under the id measured. The keyword is the mode's, also after a language
// change between definition and stake-out.
TEST_F(RArcStoMeaDlgTest, APositionOfAnAngleSeriesIsRecordedWithItsKeyword)
{
    toSeries(23, 1.0, REF_ARC_START);
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    data().pointOffset = 0.5;
    data().stakeFlag = 1;
    jump(23);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_OK)); });
    RArcStoMeaDlgC& dialog = stake();
    const double p = 20.0 * M_PI - 50.0;
    EXPECT_NEAR(dialog.getPosition(), p, 1e-9);
    aimAt(asmOnArc(p, 0.5));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    const std::string id = asmNarrow(dialog.pointId());
    const std::vector<int> before = types();
    EXPECT_EQ(boxes([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>({ASM_STORED_BOX}));
    const std::vector<int> added = addedSince(before);
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(added.front(), 32);
    EXPECT_EQ(added.back(), 35);
    const auto definitions = records<FSRefArcStkAngleC>(32);
    ASSERT_EQ(definitions.size(), 1u);
    const FSRefArcStkAngleC& d = definitions[0];
    EXPECT_EQ(d.getPointId(), id);
    EXPECT_STREQ(d.getSecondId(), "START");
    EXPECT_EQ(d.getAngle(), 1.0);
    EXPECT_NEAR(d.getSharedValue1(), p, 1e-9);
    EXPECT_EQ(d.getSharedValue2(), 0.5);
    const auto results = records<FSRefLineResultC>(35);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getPointId(), id);
    EXPECT_EQ(measuredIds(text(913).c_str()).back(), id);
    for (double v : {results[0].getResult2(), results[0].getResult3(), results[0].getResult4(),
                     results[0].getResult5(), results[0].getResult6()})
        EXPECT_NEAR(v, 0.0, 1e-6);
    // Measure and record after a distance that fails: the earlier one's
    // flag records (tracking on keeps it).
    ASSERT_EQ(devSetStatus(167, 1), 0);
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    ASSERT_TRUE(dialog.isDistanceMeasured());
    m_tmc.waits.push_back(8);
    const std::size_t measured = measuredIds(text(913).c_str()).size();
    boxes([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(measuredIds(text(913).c_str()).size(), measured + 1);
    EXPECT_EQ(records<FSRefLineResultC>(35).size(), 2u);
}

// Record by softkey: the program sets stakeFlag and opens the definition
// of the method with the stored values; escape from the stake-out does the
// same. A full job: 6700 and no "recorded" box, nothing written.
TEST_F(RArcStoMeaDlgTest, BackToTheDefinitionAfterARecordAndAFullJob)
{
    toSeries(21, 10.0);
    aimAt(asmOnArc(10.0, 0.0));
    boxes([&] { deliverKey(KEY_TRIGGER_2); });
    const std::vector<int> before = types();
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(RArcStoMeaDlgC::KEY_RECORD)); }),
              std::vector<int>({ASM_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(types(), before);
    EXPECT_EQ(topId(), RArcStoMeaDlgC::DIALOG_ID);

    data().stakeFlag = 0;
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(RArcStoMeaDlgC::KEY_RECORD)); }),
              std::vector<int>({ASM_STORED_BOX}));
    EXPECT_EQ(records<FSRefArcStkArcC>(30).size(), 1u);
    EXPECT_STREQ(records<FSRefArcStkArcC>(30)[0].getSecondId(), "END");
    EXPECT_EQ(records<FSRefArcStkArcC>(30)[0].getArcLength(), 10.0);
    ASSERT_EQ(topId(), RefArcStakeArcDlgC::DIALOG_ID);
    EXPECT_EQ(data().stakeFlag, 1);
    auto& definition = shownAs<RefArcStakeDlgC>();
    EXPECT_EQ(definition.getIncrement(), 10.0);
    EXPECT_EQ(definition.getArcLength(), 10.0);
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeArcDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_NEXT)); });
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeArcDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_OK)); });
    EXPECT_EQ(stake().getPosition(), 20.0);
    data().stakeFlag = 0;
    boxes([&] { deliverKey(KEY_ESC); });
    EXPECT_EQ(topId(), RefArcStakeArcDlgC::DIALOG_ID);
    EXPECT_EQ(data().stakeFlag, 1);
    EXPECT_EQ(shownAs<RefArcStakeDlgC>().getArcLength(), 20.0);
}

// The German texts fit: the series, the single point and the stake-out at
// the centre.
TEST_F(RArcStoMeaDlgTest, TheGermanFrames)
{
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    data().setArcStakeMethod(2);
    data().setStakeMode(REF_ARC_STARTEND);
    jump(21);
    expectGoldenFrame("refline_11925_de");
    boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakeArcDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_CENTRE)); });
    ASSERT_EQ(topId(), RArcStoMeaDlgC::DIALOG_ID);
    aimAt({0.0, 0.0, 0.0});
    deliver(new MeasurementEvtC());
    expectGoldenFrame("refline_11975_centre_de");
    data().setArcStakeMethod(1);
    jump(19);
    expectGoldenFrame("refline_11910_de");
}
} // namespace
