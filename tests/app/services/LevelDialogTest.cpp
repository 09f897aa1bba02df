// The level and laser plummet dialog: the intensity steps and status 105,
// the switches shown from the tilt snapshot and set back when they may not
// change, the switches applied on OK (only what the operator changed), the
// tilt read on the refresh timer while the bubble mode and plummet are on,
// and golden frames in colour and monochrome.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "MsgBoxFixture.h"
#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/QuillMonoDcC.h"
#include "app/menus/LvlLplumDlgC.h"
#include "app/menus/MainMenuC.h"
#include "devices/EventMgr/EventMgrC.h"

namespace
{
using namespace msgbox;

// The compensator's tilt; ends the dialog with ESC once the clock passed
// the given time.
class LevelTiltD : public doubles::TMCMgrD
{
public:
    // The base class gets the log, while the clock and the queue are kept as references, so both
    // must outlive this double.
    LevelTiltD(doubles::CallLogC& log, plat::ManualClockC& clock, EventQueueIC& queue)
        : doubles::TMCMgrD(log), m_clock(clock), m_queue(queue)
    {
    }
    // Each read gives a new first tilt, 0.0001 times the read count, so the third read gives
    // 0.0003. A test can thus tell a fresh reading from the initial zero. The second tilt stays
    // constant.
    short measIncl(double& first, double& second) override
    {
        ++reads;
        first = 0.0001 * reads;
        second = -0.00005;
        // Zero means no escape is planned. The time is cleared before the key is pushed, so later
        // reads past that time queue no second ESC.
        if (escapeAt != 0 && m_clock.nowMs() >= escapeAt)
        {
            escapeAt = 0;
            m_queue.push(keyEvent(KEY_ESC));
        }
        return 0;
    }
    // Keeps the order of the switching as well as the values, so a test can check on, then off.
    void setElectricBubbleMode(bool on) override { bubble.push_back(on); }
    int reads = 0;
    std::uint64_t escapeAt = 0;
    std::vector<bool> bubble;

private:
    plat::ManualClockC& m_clock;
    EventQueueIC& m_queue;
};

// Base names only; SetUp adds the colour and the monochrome suffix to each.
const char* const LEVEL_DIALOG_PICTURES[] = {
    "IconLevel_HScale",      "IconLevel_VScale",          "IconLevel_HScaleRed",         "IconLevel_VScaleRed",
    "IconLevel_HBubble",     "IconLevel_VBubble",         "IconLevel_RoundBubble",       "IconLevel_CLevel",
    "IconLevel_CLevelRed",   "IconLevel_Arrows_BottomUp", "IconLevel_Arrows_BottomDown", "IconLevel_Arrow_TopLeft",
    "IconLevel_Arrow_TopRight", "IconLevel_Instrument"};

class LevelDialogTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        for (const char* name : LEVEL_DIALOG_PICTURES)
            for (const char* suffix : {".bmp", "_bw.bmp"})
            {
                const std::string file = std::string(name) + suffix;
                const auto bytes = gfx::readHostFile(std::string(ORLA_RESOURCE_DIR) + "/Application Data/" + file);
                // A picture that lacks one of the two variants is passed over without failing the
                // set-up.
                if (!bytes.empty())
                    gfx::writeHostFile(m_root.host("Application Data/" + file), bytes);
            }
        TMCMgrIC::install(&m_tilt);
    }
    void TearDown() override
    {
        // The installed pointers go back to the fixture's own objects while the replacements still
        // exist. The display context has to leave m_mono before m_mono is reset, or it would point
        // to a deleted context.
        TMCMgrIC::install(&m_doubles.tmc);
        setTiltApplyEnabled(true);
        DisplayContextIC::install(&m_dc);
        m_mono.reset();
        MsgBoxFixture::TearDown();
    }
    short status(unsigned short id)
    {
        // Starts at a value no test expects, so a read that leaves it untouched cannot pass for 0
        // or 1.
        short value = -99;
        devGetStatus(id, value);
        return value;
    }

    LevelTiltD m_tilt{m_doubles.log, m_clock, m_pending};
    std::unique_ptr<QuillMonoDcC> m_mono;
};

TEST_F(LevelDialogTest, IntensityStepsByQuartersAndFollowsInStatus105)
{
    struct CaseT
    {
        std::int16_t from;
        bool up;
        std::int16_t to;
    };
    // The expected values fit rounding up to the next quarter and then stepping, with a wrap at
    // the ends: 30 counts as 50, so up gives 75 and down 25; 51 counts as 75, so down gives 50;
    // 100 up wraps to 25.
    for (const CaseT& c : {CaseT{100, true, 25}, CaseT{25, false, 100}, CaseT{30, true, 75}, CaseT{30, false, 25},
                           CaseT{50, true, 75}, CaseT{51, false, 50}, CaseT{75, true, 100}, CaseT{76, false, 75}})
        EXPECT_EQ(LvlLplumDlgC::stepIntensity(c.from, c.up), c.to) << c.from << " " << c.up;

    // The pool refuses 30 (its hook keeps the quarters); a double gives it.
    doubles::StatusPoolD statuses(m_doubles.log);
    StatusPoolIC* real = StatusPoolIC::instance();
    StatusPoolIC::install(&statuses);
    statuses.put(105, 30);
    LvlLplumDlgC dialog;
    EXPECT_EQ(dialog.getIntensity(), 30);
    // Right takes 30 to 75 and left takes 75 to 50, hence the 50 expected in both the dialog and
    // status 105.
    for (std::int32_t key : {KEY_RIGHT, KEY_LEFT})
    {
        CommandC* command = new UserCmdC(CMD_KIND_USER, LvlLplumDlgC::INTENSITY_FIELD);
        KeyEvtC* event = keyEvent(key);
        dialog.onKey(event, command);
        delete event;
        ASSERT_NE(command, nullptr);
        // The user command comes back as a NOP, which shows that the dialog used the key itself.
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
    }
    EXPECT_EQ(dialog.getIntensity(), 50);
    EXPECT_EQ(statuses.value(105), 50);
    // The double is local to this test, so the pool pointer must not keep it.
    StatusPoolIC::install(real);
}

TEST_F(LevelDialogTest, SwitchesShowTheSnapshotAndAreSetBackWhenTheyMayNotChange)
{
    // 173 and 178 together make the correction 2; 179 and 176 belong to the compensator.
    for (unsigned short id : {173, 178, 179, 176})
        ASSERT_EQ(devSetStatus(id, 1), 0) << id;
    LvlLplumDlgC dialog;
    // Correction 2 (both on) shows as on.
    EXPECT_EQ(dialog.getTiltState().getCorrection(), 2);
    EXPECT_EQ(dialog.getCorrectionField().getSelection(), 1);
    EXPECT_EQ(dialog.getCompensatorField().getSelection(), 1);
    // With the apply switch off a change is set back at once.
    setTiltApplyEnabled(false);
    // Selecting alone only changes the field; the user command with the field's id is what makes
    // the dialog check the change.
    dialog.getCorrectionField().select(0);
    CommandC* command = new UserCmdC(CMD_KIND_USER, LvlLplumDlgC::CORRECTION_FIELD);
    dialog.filterCommand(command);
    delete command;
    EXPECT_EQ(dialog.getCorrectionField().getSelection(), 1);
    // With it on the change stays.
    setTiltApplyEnabled(true);
    dialog.getCompensatorField().select(0);
    command = new UserCmdC(CMD_KIND_USER, LvlLplumDlgC::COMPENSATOR_FIELD);
    dialog.filterCommand(command);
    delete command;
    EXPECT_EQ(dialog.getCompensatorField().getSelection(), 0);
}

TEST_F(LevelDialogTest, OkAppliesOnlyWhatTheOperatorChanged)
{
    for (unsigned short id : {173, 178, 179, 176})
        ASSERT_EQ(devSetStatus(id, 1), 0) << id;
    {
        // Cancel: nothing written.
        LvlLplumDlgC dialog;
        dialog.getCompensatorField().select(0);
        // The key is queued before run(), which returns only when the dialog has ended.
        pushKey(KEY_SOFT1);
        EXPECT_EQ(dialog.run(), 0);
        EXPECT_EQ(status(179), 1);
    }
    LvlLplumDlgC dialog;
    dialog.getCompensatorField().select(0);
    pushKey(KEY_SOFT4);
    EXPECT_EQ(dialog.run(), 1);
    // One change of the compensator field writes both of its statuses.
    EXPECT_EQ(status(179), 0);
    EXPECT_EQ(status(176), 0);
    // The correction (2) was not touched.
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(status(178), 1);
}

TEST_F(LevelDialogTest, TiltIsReadWhileOpenAndPlummetGoesOffAfter)
{
    const std::uint64_t start = m_clock.nowMs();
    // Set before the dialog opens, because the double itself ends it from within a tilt read. If
    // no tilt were read, no ESC would come.
    m_tilt.escapeAt = start + 1000;
    {
        LvlLplumDlgC dialog;
        {
            // Keeps the manual clock moving while run() waits; the inner scope ends the pump
            // before the results are checked.
            entry::ClockPumpC pump(m_clock, 20);
            EXPECT_EQ(dialog.run(), 0);
        }
        // Five ticks of 200 ms at least, and the draws in between.
        EXPECT_GE(m_tilt.reads, 5);
        EXPECT_GT(dialog.getTilt1(), 0.0);
        EXPECT_DOUBLE_EQ(dialog.getTilt2(), -0.00005);
        EXPECT_EQ(m_tilt.bubble, (std::vector<bool>{true, false}));
        EXPECT_EQ(status(102), 0);
        EXPECT_FALSE(dialog.getRefreshTimer().isRunning());
        EXPECT_EQ(calls("beepLong"), 1);
    }

    // The main menu's provider runs it for the main object.
    MainMenuC::installIfEmpty();
    ASSERT_NE(MainMenuIC::instance(), nullptr);
    // Queued first, as runLevelDialog() hands back control only after its dialog has closed.
    pushKey(KEY_ESC);
    const std::size_t shown = m_factory.shown.size();
    MainMenuIC::instance()->runLevelDialog();
    EXPECT_EQ(m_factory.shown.size(), shown + 1);
    EXPECT_EQ(m_factory.shown.back(), 2300);
    MainMenuC::destroyInstance();
}

TEST_F(LevelDialogTest, GoldenFramesInColourAndMonochrome)
{
    // Colour has to come first: the monochrome pass changes the display query and the installed
    // context, and the loop does not set them back.
    for (bool colour : {true, false})
    {
        QuillDcC* dc = &m_dc;
        if (!colour)
        {
            s_colour = false;
            setColourDisplayQuery(colourQuery);
            // Held by the fixture and not by the loop, so the context stays alive until TearDown
            // has installed m_dc again.
            m_mono = std::make_unique<QuillMonoDcC>();
            ASSERT_EQ(m_mono->open(), 0);
            m_mono->addFont(Ansi16x9FntC::getInstance());
            dc = m_mono.get();
            DisplayContextIC::install(dc);
        }
        LvlLplumDlgC dialog;
        ASSERT_TRUE(dialog.show());
        auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        ASSERT_NE(tree, nullptr);
        CommandC* pass = nullptr;
        // Called directly on the widget tree to draw it into the chosen context, without running
        // the dialog's loop; a command that comes back belongs to the test.
        tree->passEvent(dc, pass);
        delete pass;
        const std::string diff = gfx::compareGolden(colour ? "w41_level_dialog_colour" : "w41_level_dialog_mono",
                                                    gfx::frameCodes(*dc, !colour, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
        dialog.hide();
    }
}
} // namespace
