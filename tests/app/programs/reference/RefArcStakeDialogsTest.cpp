// The arc stake-out definition dialogs on the real program, main object,
// pools and boxes (the measuring steps 20 and 24 and the menu 18 stood in
// for): an increment of each kind accepted or refused, the distributions
// by the list's keys, previous and next, what OK writes, reopening with the
// stored values, the distribution across a language change, the single
// point's refusals, and their frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "RefLineDialogDoubles.h"
#include "RefProgramFixture.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UiServices.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcStakeDlgC.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"

namespace
{
using namespace survey;
using reflinetest::RefLineDlgD;

constexpr int RAD_REFUSED_BOX = 11997;
const double RAD_T = 20.0 * M_PI;

std::string radNarrow(const FixStringT& text)
{
    char out[64] = {};
    text.toNarrow(out, sizeof out);
    return out;
}

class RefArcStakeDialogsTest : public reflinetest::RefProgramFixture
{
protected:
    void SetUp() override
    {
        RefProgramFixture::SetUp();
        refGeometryState() = RefGeometryStateT{};
        setText(11, "P1");
        m_table = reflinetest::refLineDoubles();
        m_table.creators[19] = [](RefLineApplC& p, RLIDataC&) -> DialogAdgC* { return new RefArcStakePTDlgC(&p); };
        m_table.creators[21] = [](RefLineApplC& p, RLIDataC&) -> DialogAdgC* { return new RefArcStakeArcDlgC(&p); };
        m_table.creators[22] = [](RefLineApplC& p, RLIDataC&) -> DialogAdgC* {
            return new RefArcStakeChordDlgC(&p);
        };
        m_table.creators[23] = [](RefLineApplC& p, RLIDataC&) -> DialogAdgC* {
            return new RefArcStakeAngleDlgC(&p);
        };
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RefLineApplC(RefLineApplC::GROUP_ARC, &m_table);
        ASSERT_EQ(m_quill->startApplication(m_appl), 0);
        boxes([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        // The circle of radius 10 about (0, 0), starting north.
        RLIDataC& d = data();
        d.setAppSubId(4);
        d.setRadius(10.0);
        setPoint(0, 0.0, 0.0);
        setPoint(1, 0.0, 10.0);
        setPoint(2, -10.0, 0.0);
        d.setArcMethod(2);
        d.setArcStakeMethod(2);
    }
    void TearDown() override
    {
        m_quill.reset();
        RefProgramFixture::TearDown();
    }
    void setPoint(int i, double e, double n)
    {
        data().points[i].setId(i == 0 ? "C" : i == 1 ? "S" : "E");
        data().points[i].easting = e;
        data().points[i].northing = n;
        data().points[i].height = 0.0;
    }
    // The end point at a clockwise angle from the start (arc method 4).
    void arcOf(double angle)
    {
        data().setArcMethod(4);
        setPoint(2, 10.0 * std::sin(angle), 10.0 * std::cos(angle));
    }
    // Through the menu (step 18): a dialog never replaces one of its own ids.
    void jump(std::int32_t step)
    {
        if (step != 18)
            jump(18);
        RefProgramFixture::jump(RefLineApplC::GROUP_ARC, step);
    }
    RefArcStakeDlgC& series() { return shownAs<RefArcStakeDlgC>(); }
    RefArcStakePTDlgC& single() { return shownAs<RefArcStakePTDlgC>(); }
    std::int32_t stepShown() const
    {
        auto* standIn = dynamic_cast<RefLineDlgD*>(top());
        return standIn != nullptr ? standIn->step() : 0;
    }
    // The boxes shown, without the program's dialogs.
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if ((id < 9960 || id > 9999) && (id < 11900 || id > 11970) && id != RefLineApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    void typeInto(std::int16_t id, const char* text)
    {
        typeKeys(id, text);
        boxes([&] { deliverKey(KEY_ENTER); });
    }
    bool isFocused(std::int16_t id)
    {
        draw();
        AdgetC* adget = RegistryC::getInstance()->findAdget(id);
        return adget != nullptr && top()->getDialogWidget()->isFocusedChild(*adget);
    }
    void listKey(std::int16_t listId, std::int32_t key)
    {
        ASSERT_TRUE(top()->focusById(listId));
        deliverKey(key);
    }

    RefLineDialogTableT m_table;
    std::vector<std::uint8_t> m_german;
};

// A full circle of radius 10 by one radian: six steps and 0.28319 rad
// over; the list's keys give the distributions' first positions, next
// steps to T and no further, previous from T goes to the last regular
// position; OK writes the series and moves on to the stake-out.
TEST_F(RefArcStakeDialogsTest, AFullCircleByAngleInTheDistributions)
{
    data().setArcStakeMethod(4);
    jump(23);
    ASSERT_EQ(topId(), RefArcStakeAngleDlgC::DIALOG_ID);
    RefArcStakeDlgC& dialog = series();
    const std::int16_t D = RefArcStakeAngleDlgC::DIALOG_ID;
    dialog.setIncrement(1.0);
    EXPECT_TRUE(boxes([&] { commit(D + RefArcStakeDlgC::INCREMENT); }).empty());
    EXPECT_EQ(dialog.getCount(), 6);
    EXPECT_NEAR(dialog.getRemainder(), 2 * M_PI - 6, 1e-12);
    EXPECT_NEAR(data().arcStakeValues[4], RAD_T, 1e-12);
    EXPECT_EQ(data().arcStakeWord, 6);
    EXPECT_EQ(data().arcStakeValues[5], 1.0);
    EXPECT_EQ(data().arcStakeValues[3], 1.0);
    EXPECT_NEAR(dialog.getArcLength(), 10.0, 1e-12);
    expectGoldenFrame("refline_11955");

    // Left: START, EQUAL, END; right the other way.
    struct KeyT
    {
        std::int32_t key;
        std::int32_t mode;
        double first;
    };
    const KeyT keys[] = {{KEY_LEFT, REF_ARC_START, 12.832}, {KEY_LEFT, REF_ARC_EQUAL, 10.472},
                         {KEY_LEFT, REF_ARC_END, 10.0},     {KEY_RIGHT, REF_ARC_EQUAL, 10.472},
                         {KEY_RIGHT, REF_ARC_START, 12.832}};
    const char* texts[] = {"End", "Start", "Equal", "Start & end"};
    for (const KeyT& k : keys)
    {
        listKey(D + RefArcStakeDlgC::DISTRIBUTION, k.key);
        EXPECT_EQ(dialog.getMode(), k.mode);
        EXPECT_EQ(radNarrow(dialog.distributionText()), texts[k.mode]);
        EXPECT_NEAR(dialog.getArcLength(), k.first, 5e-4);
    }
    // START: next to T, which stays; previous from T the last regular one.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(pressSoftkey(D + RefArcStakeDlgC::KEY_NEXT));
    EXPECT_EQ(dialog.getArcLength(), data().arcStakeValues[4]);
    ASSERT_TRUE(pressSoftkey(D + RefArcStakeDlgC::KEY_PREVIOUS));
    EXPECT_NEAR(dialog.getArcLength(), 52.832, 5e-4);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(pressSoftkey(D + RefArcStakeDlgC::KEY_PREVIOUS));
    EXPECT_NEAR(dialog.getArcLength(), 12.832, 5e-4) << "never below the first position";

    dialog.setOffset(0.5);
    ASSERT_TRUE(pressSoftkey(D + RefArcStakeDlgC::KEY_OK));
    EXPECT_EQ(stepShown(), 24);
    EXPECT_EQ(data().stakeMode, REF_ARC_START);
    EXPECT_EQ(radNarrow(data().stakeText), "Start");
    EXPECT_STREQ(data().stakeKeyword(), "START");
    EXPECT_NEAR(data().pointAlong, 12.832, 5e-4);
    EXPECT_EQ(data().pointOffset, 0.5);
    EXPECT_EQ(data().arcStakeWord, 6);
    EXPECT_EQ(data().arcStakeValues[5], 1.0);
}

// The arc-length dialog typed at: an arc of 29.9995 m by 10 m is three
// steps (the 1 mm rule); an increment of the whole arc is one step whose
// END position is T; the frames of the four distributions.
TEST_F(RefArcStakeDialogsTest, AnArcByArcLengthTypedAndTheMillimetreRule)
{
    arcOf(2.99995);
    jump(21);
    ASSERT_EQ(topId(), RefArcStakeArcDlgC::DIALOG_ID);
    RefArcStakeDlgC& dialog = series();
    const std::int16_t D = RefArcStakeArcDlgC::DIALOG_ID;
    typeInto(D + RefArcStakeDlgC::INCREMENT, "10");
    EXPECT_EQ(dialog.getIncrement(), 10.0);
    EXPECT_EQ(dialog.getCount(), 3);
    EXPECT_EQ(dialog.getRemainder(), 0.0);
    EXPECT_EQ(data().arcStakeValues[1], 10.0);
    std::vector<double> positions{dialog.getArcLength()};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pressSoftkey(D + RefArcStakeDlgC::KEY_NEXT));
        positions.push_back(dialog.getArcLength());
    }
    EXPECT_EQ(positions, (std::vector<double>{10.0, 20.0, data().arcStakeValues[4], data().arcStakeValues[4]}));
    EXPECT_NEAR(data().arcStakeValues[4], 29.9995, 1e-9);
    EXPECT_NEAR(data().arcStakeValues[6], 20.0, 1e-12);

    // The whole arc at once.
    arcOf(1.5);
    typeInto(D + RefArcStakeDlgC::INCREMENT, "15");
    EXPECT_EQ(dialog.getCount(), 1);
    EXPECT_EQ(dialog.getArcLength(), 15.0);

    // The frames, one a distribution (STARTEND only when stored).
    arcOf(2.99995);
    typeInto(D + RefArcStakeDlgC::INCREMENT, "8");
    expectGoldenFrame("refline_11925_end");
    listKey(D + RefArcStakeDlgC::DISTRIBUTION, KEY_LEFT);
    expectGoldenFrame("refline_11925_start");
    listKey(D + RefArcStakeDlgC::DISTRIBUTION, KEY_LEFT);
    expectGoldenFrame("refline_11925_equal");
    data().setStakeMode(REF_ARC_STARTEND);
    data().stakeFlag = 1;
    jump(21);
    EXPECT_EQ(series().getMode(), REF_ARC_STARTEND);
    expectGoldenFrame("refline_11925_startend");
}

// Refused increments of each dialog: box 11997, the increment, arc length
// and offset 0, the focus on the increment, and nothing written but T.
TEST_F(RefArcStakeDialogsTest, RefusedIncrementsWriteOnlyTheTotal)
{
    struct CaseT
    {
        const char* what;
        std::int32_t step;
        std::int16_t dialogId;
        double increment;
    };
    const CaseT cases[] = {
        {"zero", 21, RefArcStakeArcDlgC::DIALOG_ID, 0.0},
        {"negative", 21, RefArcStakeArcDlgC::DIALOG_ID, -3.0},
        {"beyond the circle", 21, RefArcStakeArcDlgC::DIALOG_ID, 63.0},
        {"empty", 21, RefArcStakeArcDlgC::DIALOG_ID, INVALID_DOUBLE},
        {"chord beyond the diameter", 22, RefArcStakeChordDlgC::DIALOG_ID, 20.001},
        {"zero chord", 22, RefArcStakeChordDlgC::DIALOG_ID, 0.0},
        {"angle beyond the circle", 23, RefArcStakeAngleDlgC::DIALOG_ID, 6.3},
        {"empty angle", 23, RefArcStakeAngleDlgC::DIALOG_ID, INVALID_DOUBLE},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        RLIDataC& d = data();
        d.stakeFlag = 0;
        for (double& v : d.arcStakeValues)
            v = 7.0;
        d.arcStakeWord = 3;
        jump(c.step);
        ASSERT_EQ(topId(), c.dialogId);
        RefArcStakeDlgC& dialog = series();
        dialog.setArcLength(4.0);
        dialog.setOffset(0.5);
        dialog.setIncrement(c.increment);
        EXPECT_EQ(boxes([&] { commit(c.dialogId + RefArcStakeDlgC::INCREMENT); }),
                  std::vector<int>{RAD_REFUSED_BOX});
        EXPECT_EQ(dialog.getIncrement(), 0.0);
        EXPECT_EQ(dialog.getArcLength(), 0.0);
        EXPECT_EQ(dialog.getOffset(), 0.0);
        EXPECT_TRUE(isFocused(c.dialogId + RefArcStakeDlgC::INCREMENT));
        EXPECT_NEAR(d.arcStakeValues[4], RAD_T, 1e-12) << "T is written";
        for (int slot : {1, 2, 3, 5, 6, 7})
            EXPECT_EQ(d.arcStakeValues[slot], 7.0) << slot;
        EXPECT_EQ(d.arcStakeWord, 3);
    }
    // The chord of the diameter is the half turn.
    jump(22);
    series().setIncrement(20.0);
    EXPECT_TRUE(boxes([&] { commit(RefArcStakeChordDlgC::DIALOG_ID + RefArcStakeDlgC::INCREMENT); }).empty());
    EXPECT_NEAR(series().getStepAngle(), M_PI, 1e-12);
    EXPECT_EQ(series().getCount(), 2);
    expectGoldenFrame("refline_11940");
}

// Reopened with stakeFlag: the stored arc length, offset and increment;
// OK without touching the increment keeps the count and the step angle.
// STARTEND with rR = 2 m and s = 10 m: previous from 21 m reaches 11 m in
// each series dialog and stays there. Escape goes to the menu, centre to
// step 20.
TEST_F(RefArcStakeDialogsTest, ReopenedWithTheStoredValuesAndSteppingBack)
{
    struct CaseT
    {
        std::int32_t step;
        std::int16_t dialogId;
        int slot;
        double increment;
    };
    const CaseT cases[] = {{21, RefArcStakeArcDlgC::DIALOG_ID, 1, 10.0},
                           {22, RefArcStakeChordDlgC::DIALOG_ID, 2, 2 * 10.0 * std::sin(0.5)},
                           {23, RefArcStakeAngleDlgC::DIALOG_ID, 3, 1.0}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.step);
        RLIDataC& d = data();
        d.stakeFlag = 1;
        d.setStakeMode(REF_ARC_STARTEND);
        d.arcStakeValues[c.slot] = c.increment;
        d.arcStakeValues[1] = 10.0;
        d.arcStakeValues[5] = 1.0; // s = 10 m
        d.arcStakeValues[4] = 42.0;
        d.arcStakeValues[7] = 2.0 / (4 * 10.0); // n q R = 2
        d.arcStakeWord = 4;
        d.pointAlong = 21.0;
        d.pointOffset = -0.25;
        jump(c.step);
        ASSERT_EQ(topId(), c.dialogId);
        RefArcStakeDlgC& dialog = series();
        EXPECT_EQ(dialog.getIncrement(), c.increment);
        EXPECT_EQ(dialog.getArcLength(), 21.0);
        EXPECT_EQ(dialog.getOffset(), -0.25);
        EXPECT_EQ(radNarrow(dialog.distributionText()), "Start & end");
        ASSERT_TRUE(pressSoftkey(c.dialogId + RefArcStakeDlgC::KEY_PREVIOUS));
        EXPECT_NEAR(dialog.getArcLength(), 11.0, 1e-12);
        ASSERT_TRUE(pressSoftkey(c.dialogId + RefArcStakeDlgC::KEY_PREVIOUS));
        EXPECT_NEAR(dialog.getArcLength(), 11.0, 1e-12);
        // Stored step values a later dialog wrote must survive OK.
        d.arcStakeWord = 9;
        d.arcStakeValues[5] = 0.3;
        ASSERT_TRUE(pressSoftkey(c.dialogId + RefArcStakeDlgC::KEY_OK));
        EXPECT_EQ(stepShown(), 24);
        EXPECT_EQ(d.arcStakeWord, 9);
        EXPECT_EQ(d.arcStakeValues[5], 0.3);
        EXPECT_EQ(d.arcStakeValues[c.slot], c.increment);
        EXPECT_EQ(d.stakeMode, REF_ARC_STARTEND);
        EXPECT_NEAR(d.pointAlong, 11.0, 1e-12);
        EXPECT_EQ(d.pointOffset, -0.25);
        jump(c.step);
        ASSERT_TRUE(pressSoftkey(c.dialogId + RefArcStakeDlgC::KEY_CENTRE));
        EXPECT_EQ(stepShown(), 20);
        // Escape in an entry ends the entry only; then the menu.
        jump(c.step);
        ASSERT_TRUE(top()->focusById(c.dialogId + RefArcStakeDlgC::OFFSET));
        deliver(new KeyEvtC(KEY_0 + 7, u'7'));
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), c.dialogId);
        EXPECT_EQ(series().getOffset(), -0.25);
        deliverKey(KEY_ESC);
        EXPECT_EQ(stepShown(), 18);
    }
}

// The distribution is its mode: defined in English as START, staked with
// the German texts loaded, the dialog shows the German word, steps by
// START's rule, keeps START at OK and records the keyword "START".
TEST_F(RefArcStakeDialogsTest, TheDistributionSurvivesALanguageChange)
{
    data().setStakeMode(REF_ARC_START);
    EXPECT_EQ(radNarrow(data().stakeText), "Start");
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    data().setArcStakeMethod(4);
    jump(23);
    RefArcStakeDlgC& dialog = series();
    EXPECT_EQ(dialog.getMode(), REF_ARC_START);
    EXPECT_EQ(radNarrow(dialog.distributionText()), "Anfang");
    dialog.setIncrement(1.0);
    commit(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::INCREMENT);
    EXPECT_NEAR(dialog.getArcLength(), 12.832, 5e-4) << "START's first position";
    listKey(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::DISTRIBUTION, KEY_LEFT);
    EXPECT_EQ(radNarrow(dialog.distributionText()), "Gleich");
    listKey(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::DISTRIBUTION, KEY_RIGHT);
    ASSERT_TRUE(pressSoftkey(RefArcStakeAngleDlgC::DIALOG_ID + RefArcStakeDlgC::KEY_OK));
    EXPECT_EQ(data().stakeMode, REF_ARC_START);
    EXPECT_EQ(radNarrow(data().stakeText), "Anfang");
    EXPECT_STREQ(data().stakeKeyword(), "START");
}

// The single point: a negative arc length committed, or OK without one,
// is refused (box 11997, arc length and offset 0, focus on the arc
// length, the dialog stays); OK takes any arc length beyond T too and the
// reflector height; leaving writes the position into the data object.
TEST_F(RefArcStakeDialogsTest, TheSinglePointAndItsRefusals)
{
    data().setArcStakeMethod(1);
    ASSERT_EQ(devSetSysValue(87, 1.6, false), 0);
    jump(19);
    ASSERT_EQ(topId(), RefArcStakePTDlgC::DIALOG_ID);
    RefArcStakePTDlgC& dialog = single();
    EXPECT_EQ(dialog.getReflectorHeight(), 1.6);
    expectGoldenFrame("refline_11910");
    dialog.setArcLength(-1.0);
    dialog.setOffset(0.4);
    EXPECT_EQ(boxes([&] { commit(RefArcStakePTDlgC::ARC_LENGTH_FIELD); }), std::vector<int>{RAD_REFUSED_BOX});
    EXPECT_EQ(dialog.getArcLength(), 0.0);
    EXPECT_EQ(dialog.getOffset(), 0.0);
    EXPECT_TRUE(isFocused(RefArcStakePTDlgC::ARC_LENGTH_FIELD));

    dialog.setArcLength(INVALID_DOUBLE);
    dialog.setOffset(0.4);
    EXPECT_EQ(boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakePTDlgC::KEY_OK)); }),
              std::vector<int>{RAD_REFUSED_BOX});
    EXPECT_EQ(topId(), RefArcStakePTDlgC::DIALOG_ID);
    EXPECT_EQ(dialog.getArcLength(), 0.0);
    EXPECT_EQ(dialog.getOffset(), 0.0);
    EXPECT_TRUE(isFocused(RefArcStakePTDlgC::ARC_LENGTH_FIELD));

    // A reflector height committed goes to the instrument.
    typeInto(RefArcStakePTDlgC::REFLECTOR_FIELD, "2.1");
    double display = 0.0, value = 0.0;
    ASSERT_EQ(devGetSysValue(87, VALUE_CURRENT, display, value), 0);
    EXPECT_NEAR(value, 2.1, 1e-9);
    // An emptied one leaves the instrument's as it was.
    dialog.setReflectorHeight(INVALID_DOUBLE);
    commit(RefArcStakePTDlgC::REFLECTOR_FIELD);
    ASSERT_EQ(devGetSysValue(87, VALUE_CURRENT, display, value), 0);
    EXPECT_NEAR(value, 2.1, 1e-9);
    dialog.setReflectorHeight(2.1);

    dialog.setArcLength(70.0);
    dialog.setOffset(-1.5);
    EXPECT_TRUE(boxes([&] { ASSERT_TRUE(pressSoftkey(RefArcStakePTDlgC::KEY_OK)); }).empty());
    EXPECT_EQ(stepShown(), 24);
    EXPECT_EQ(data().pointAlong, 70.0);
    EXPECT_EQ(data().pointOffset, -1.5);
    EXPECT_NEAR(data().arcStakeValues[0], 2.1, 1e-9);

    // Reopened: the stored position; reset and leave: the zeros go along.
    data().stakeFlag = 1;
    jump(19);
    EXPECT_EQ(single().getArcLength(), 70.0);
    EXPECT_EQ(single().getOffset(), -1.5);
    ASSERT_TRUE(pressSoftkey(RefArcStakePTDlgC::KEY_RESET));
    ASSERT_TRUE(pressSoftkey(RefArcStakePTDlgC::KEY_CENTRE));
    EXPECT_EQ(stepShown(), 20);
    EXPECT_EQ(data().pointAlong, 0.0);
    EXPECT_EQ(data().pointOffset, 0.0);

    // Escape in an entry ends the entry only; then the menu.
    jump(19);
    ASSERT_TRUE(top()->focusById(RefArcStakePTDlgC::OFFSET_FIELD));
    deliver(new KeyEvtC(KEY_0 + 7, u'7'));
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RefArcStakePTDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(stepShown(), 18);
}
} // namespace
