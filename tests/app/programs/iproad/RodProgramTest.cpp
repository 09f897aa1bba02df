// The intersection-point road program over the survey's fixture (real
// boxes, real job files, a main object): the set-up and its answer, the
// exit question, the menus and their choices, the states whose dialogs are
// not in the program yet, the stop and start, the function-key menu and
// the boxes that close themselves on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "IpRoadFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCHMDlgC.h"
#include "app/programs/iproad/RodCoordMsgBoxC.h"
#include "app/programs/iproad/RodEditMenuDlgC.h"
#include "app/programs/iproad/RodHrChangeMsgBoxC.h"
#include "app/programs/iproad/RodLayoutMenuDlgC.h"
#include "app/programs/iproad/RodMainMenuDlgC.h"
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"
#include "app/programs/iproad/RodOutRangeMsgBoxC.h"
#include "app/programs/iproad/RodRunMsgBoxC.h"
#include "app/programs/iproad/RodTsmtFailedMsgBoxC.h"
#include "app/programs/iproad/RodTsmtSuccessMsgBoxC.h"
#include "app/programs/iproad/RodVPMDlgC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/DamNoDataFoundDlgC.h"

namespace
{
using namespace iproadtest;

constexpr int IPROAD_EXIT = 31309;
constexpr int IPROAD_SERIAL_INFO = 6250;
constexpr int IPROAD_TSM = 31322;

class RodProgram : public IpRoadFixture
{
protected:
    void SetUp() override
    {
        IpRoadFixture::SetUp();
        ASSERT_EQ(devSetStatus(174, 0), 0); // the compensator in range
    }
    RodApplC& startRoad()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The main object's own application underneath, as the main menu is.
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RodApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        return *m_appl;
    }
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    // Past the set-up into the main menu.
    void toMainMenu()
    {
        startRoad();
        ASSERT_EQ(topId(), RodApplC::SETUP_DIALOG);
        ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
        ASSERT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    }
    int alarms() { return calls("beepAlarm"); }

    RodApplC* m_appl = nullptr;
};

TEST_F(RodProgram, TheSetupLeadsToTheMainMenuAndEscapeThereAsksBeforeTheProgramEnds)
{
    startRoad();
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_SETUP);
    EXPECT_EQ(msgbox::narrow(m_appl->getTitle()), "IP road");

    // Escape: the exit question; its second button (and escape) stay.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{IPROAD_EXIT});
    EXPECT_TRUE(running());
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    pushKey(KEY_SOFT2);
    deliverKey(KEY_ESC);
    EXPECT_TRUE(running());

    // The set-up finished with a job: the main menu.
    ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_MAIN_MENU);
    // Back from the main menu: the set-up; the first button there ends.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    EXPECT_FALSE(running());
}

// This program's own answer to the set-up: records going to the serial
// interface are told, and the set-up stays; nothing is stored in the job.
TEST_F(RodProgram, RecordsToTheSerialInterfaceKeepTheSetup)
{
    ASSERT_EQ(devSetStatus(76, 1), 0);
    startRoad();
    const std::size_t before = rows().size();
    // (Without exchange formats the set-up's serial records tell so first.)
    const std::vector<int> shown = boxesOf([&] { pressSoftkey(InitDlgC::START_SOFTKEY); });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), IPROAD_SERIAL_INFO);
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_SETUP);
    EXPECT_EQ(rows().size(), before);
}

TEST_F(RodProgram, TheMenusLeadToTheirDialogsWithoutAlarm)
{
    toMainMenu();
    struct StepT
    {
        std::int16_t softkey;
        int topAfter;
        bool alarm;
    };
    const StepT steps[] = {
        {RodMainMenuDlgC::EDIT_SOFTKEY, RodEditMenuDlgC::DIALOG_ID, false},
        {RodEditMenuDlgC::FIXED_POINTS_SOFTKEY, 31191, false}, // fixed points
        {31199, 31201, false},                                 // their entry
        {31210, RodEditMenuDlgC::DIALOG_ID, false},            // back to the menu
        {31118, RodEditMenuDlgC::DIALOG_ID, false},            // no function
        {31123, RodEditMenuDlgC::DIALOG_ID, false},
        {RodEditMenuDlgC::LAYOUT_SOFTKEY, RodLayoutMenuDlgC::DIALOG_ID, false},
        {31141, RodLayoutMenuDlgC::DIALOG_ID, false},
    };
    for (const StepT& s : steps)
    {
        SCOPED_TRACE(s.softkey);
        DialogAdgC* before = top();
        const int beforeId = topId();
        const int beeps = alarms();
        // No box; a dialog shown only when the state changed.
        const std::vector<int> shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(s.softkey)); }, 0);
        EXPECT_EQ(shown, s.topAfter == beforeId ? std::vector<int>{} : std::vector<int>{s.topAfter});
        EXPECT_EQ(topId(), s.topAfter);
        EXPECT_EQ(alarms(), beeps + (s.alarm ? 1 : 0));
        if (s.topAfter == beforeId)
            EXPECT_EQ(top(), before) << "the same menu, open";
    }
    // A softkey without function leaves the selection as it was.
    EXPECT_EQ(dynamic_cast<RodMenuDlgC*>(top())->getSelection(), -1);
    // The field work: the stake-out and the cross-section survey, each
    // back to the layout menu by escape.
    for (const auto& [softkey, dialog] : {std::pair<std::int16_t, int>{RodLayoutMenuDlgC::STAKEOUT_SOFTKEY, 31169},
                                          std::pair<std::int16_t, int>{RodLayoutMenuDlgC::SURVEY_SOFTKEY, 31149}})
    {
        const int beeps = alarms();
        ASSERT_TRUE(pressSoftkey(softkey));
        EXPECT_EQ(topId(), dialog);
        EXPECT_EQ(alarms(), beeps);
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), RodLayoutMenuDlgC::DIALOG_ID);
    }

    // Back up: the main menu; the edit menu's set-up softkey: the set-up.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::LAYOUT_SOFTKEY));
    EXPECT_EQ(topId(), RodLayoutMenuDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::EDIT_SOFTKEY));
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    // The recorded points: their menu and its two lists, each back to it.
    int beeps = alarms();
    ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::POINTS_SOFTKEY));
    EXPECT_EQ(alarms(), beeps);
    ASSERT_EQ(topId(), RodVPMDlgC::DIALOG_ID);
    for (const auto& [softkey, dialog] : {std::pair<std::int16_t, int>{RodVPMDlgC::STAKE_SOFTKEY, 31330},
                                          std::pair<std::int16_t, int>{RodVPMDlgC::SECTION_SOFTKEY, 31342}})
    {
        ASSERT_TRUE(pressSoftkey(softkey));
        EXPECT_EQ(alarms(), beeps);
        EXPECT_EQ(topId(), dialog);
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), RodVPMDlgC::DIALOG_ID);
    }
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    // The edit menu's horizontal method: its menu; escape goes back.
    ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::EDIT_SOFTKEY));
    ASSERT_TRUE(pressSoftkey(RodEditMenuDlgC::METHOD_SOFTKEY));
    EXPECT_EQ(topId(), RodCHMDlgC::DIALOG_ID);
    EXPECT_EQ(alarms(), beeps);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodEditMenuDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    // An entry does what its softkey does: the edit entry is number 1.
    deliverKey(KEY_0 + 1);
    EXPECT_EQ(topId(), RodEditMenuDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(RodEditMenuDlgC::SETUP_SOFTKEY));
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_SETUP);
}

// The road files: the notice box first, 800 ms on the manual clock, or
// until escape; then the road files dialog, escape back to the menu.
TEST_F(RodProgram, TheRoadFilesChoiceShowsTheNoticeForItsTimeOrUntilEscape)
{
    toMainMenu();
    {
        entry::ClockPumpC pump(m_clock, 20);
        const std::uint64_t from = m_clock.nowMs();
        const int beeps = alarms();
        std::vector<int> shown;
        shown = boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::FILES_SOFTKEY)); }, 0);
        EXPECT_EQ(shown, (std::vector<int>{IPROAD_TSM, 31142}));
        EXPECT_GE(m_clock.nowMs() - from, 800u);
        EXPECT_LT(m_clock.nowMs() - from, 1300u);
        EXPECT_EQ(alarms(), beeps);
        EXPECT_EQ(topId(), 31142);
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    }
    const std::uint64_t from = m_clock.nowMs();
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::FILES_SOFTKEY)); }, 1),
              (std::vector<int>{IPROAD_TSM, 31142}));
    EXPECT_LT(m_clock.nowMs() - from, 800u) << "escape closed it early";
    EXPECT_EQ(topId(), 31142);
    ASSERT_TRUE(pressSoftkey(31148));
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    // The entry (number 3) does the same.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_0 + 3); }, 1), (std::vector<int>{IPROAD_TSM, 31142}));
    EXPECT_EQ(topId(), 31142);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
}

TEST_F(RodProgram, TheBoxesThatCloseThemselvesAnswerZeroAfter800Ms)
{
    entry::ClockPumpC pump(m_clock, 20);
    {
        const std::uint64_t from = m_clock.nowMs();
        RodRunMsgBoxC box;
        EXPECT_EQ(box.run(), 0);
        EXPECT_GE(m_clock.nowMs() - from, 800u);
        EXPECT_LT(m_clock.nowMs() - from, 1300u);
    }
    {
        const std::uint64_t from = m_clock.nowMs();
        DamNoDataFoundDlgC box;
        EXPECT_EQ(box.run(), 0);
        EXPECT_GE(m_clock.nowMs() - from, 800u);
        EXPECT_LT(m_clock.nowMs() - from, 1300u);
    }
}

// Every box of the program is built from its row: the first button
// answers 1, the second and escape 0.
TEST_F(RodProgram, TheProgramsBoxesAnswerByTheirButtons)
{
    struct CaseT
    {
        std::function<int()> run;
        int id;
        std::int32_t key;
        int answer;
    };
    const CaseT cases[] = {
        {[] { RodExitMsgBoxC b; return b.run(); }, 31309, KEY_SOFT1, 1},
        {[] { RodExitMsgBoxC b; return b.run(); }, 31309, KEY_SOFT2, 0},
        {[] { RodExitMsgBoxC b; return b.run(); }, 31309, KEY_ESC, 0},
        {[] { RodInvalidMsgBoxC b; return b.run(); }, 31276, KEY_SOFT1, 1},
        {[] { RodNoMeasureMsgBoxC b; return b.run(); }, 31286, KEY_SOFT4, 1},
        {[] { RodTsmtFailedMsgBoxC b; return b.run(); }, 31296, KEY_SOFT4, 1},
        {[] { RodTsmtSuccessMsgBoxC b; return b.run(); }, 31299, KEY_SOFT4, 1},
        {[] { RodOutRangeMsgBoxC b; return b.run(); }, 31302, KEY_SOFT4, 1},
        {[] { RodHrChangeMsgBoxC b; return b.run(); }, 31305, KEY_SOFT1, 1},
        {[] { RodHrChangeMsgBoxC b; return b.run(); }, 31305, KEY_SOFT4, 0},
        {[] { RodCoordMsgBoxC b; return b.run(); }, 31352, KEY_SOFT4, 1},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.id);
        pushKey(c.key);
        int answer = -1;
        EXPECT_EQ(boxesOf([&] { answer = c.run(); }, 0), std::vector<int>{c.id});
        EXPECT_EQ(answer, c.answer);
    }
    // The design point's five values start unset and show in their fields.
    RodCoordMsgBoxC coord;
    EXPECT_FALSE(isValidDouble(coord.m_chainage) || isValidDouble(coord.m_northing) ||
                 isValidDouble(coord.m_easting) || isValidDouble(coord.m_offset) ||
                 isValidDouble(coord.m_offsetAngle));
}

// An end request from a program dialog is the exit question; yes goes back
// to the set-up with the road data as they were.
TEST_F(RodProgram, AnEndRequestFromAProgramDialogAsksAndReturnsToTheSetup)
{
    toMainMenu();
    m_appl->getData().m_interval = 7;
    auto endFromMenu = [&] {
        auto* end = new ApplCmdC();
        end->setOperation(m_appl, APPL_OP_END);
        end->setTarget(top());
        CommandC* command = end;
        m_appl->filterCommand(command);
        const bool replaced = command != static_cast<CommandC*>(end);
        delete command;
        return replaced;
    };
    pushKey(KEY_SOFT2);
    bool replaced = false;
    EXPECT_EQ(boxesOf([&] { replaced = endFromMenu(); }, 0), std::vector<int>{IPROAD_EXIT});
    EXPECT_TRUE(replaced);
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxesOf([&] { replaced = endFromMenu(); }, 0), (std::vector<int>{IPROAD_EXIT, RodApplC::SETUP_DIALOG}));
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(running());
    EXPECT_EQ(topId(), RodApplC::SETUP_DIALOG);
    EXPECT_EQ(m_appl->getData().m_interval, 7);
}

TEST_F(RodProgram, AUserKeyWithoutACommandNeverAsksTheExitQuestion)
{
    UserKeyFunctionsC::installIfEmpty();
    toMainMenu();
    ASSERT_EQ(devSetStatus(204, 13), 0); // "none"
    EXPECT_TRUE(boxesOf([&] { deliverKey(KEY_USER1); }, 0).empty());
    EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
    EXPECT_TRUE(running());
    UserKeyFunctionsC::destroyInstance();
}

TEST_F(RodProgram, StopAndStartRebuildTheLayoutMenu)
{
    toMainMenu();
    ASSERT_TRUE(pressSoftkey(RodMainMenuDlgC::LAYOUT_SOFTKEY));
    // The cross-section survey, then back to the menu.
    ASSERT_TRUE(pressSoftkey(RodLayoutMenuDlgC::SURVEY_SOFTKEY));
    ASSERT_EQ(topId(), 31149);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), RodLayoutMenuDlgC::DIALOG_ID);
    ASSERT_EQ(dynamic_cast<RodMenuDlgC*>(top())->getSelection(), -1);
    ASSERT_TRUE(pressSoftkey(31141)); // no function: nothing chosen
    EXPECT_TRUE(m_appl->stop());
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_CLOSED);
    EXPECT_EQ(m_appl->getCurrentDialog(), nullptr);
    EXPECT_EQ(m_appl->getTopDialog(), nullptr);
    EXPECT_TRUE(m_appl->start());
    EXPECT_FALSE(m_appl->start()) << "a second start is refused";
    EXPECT_EQ(m_appl->getState(), RodApplC::STATE_LAYOUT_MENU);
    ASSERT_EQ(topId(), RodLayoutMenuDlgC::DIALOG_ID);
    EXPECT_EQ(dynamic_cast<RodMenuDlgC*>(top())->getSelection(), -1) << "a fresh layout menu";
}

TEST_F(RodProgram, TheFunctionKeyMenuGoesOverAnyDialogAndBeforeEverySwitch)
{
    toMainMenu();
    for (std::int32_t state : {RodApplC::STATE_MAIN_MENU, RodApplC::STATE_EDIT_MENU, RodApplC::STATE_LAYOUT_MENU})
    {
        SCOPED_TRACE(state);
        ASSERT_TRUE(m_appl->switchToState(state));
        const int below = topId();
        deliverKey(KEY_SYSTEM);
        ASSERT_EQ(topId(), RodApplC::FNC_DIALOG);
        EXPECT_EQ(m_appl->getCurrentDialog()->getId(), below);
        // A switch while it is on top takes it away first.
        EXPECT_TRUE(m_appl->switchToState(RodApplC::STATE_MAIN_MENU));
        EXPECT_EQ(topId(), RodMainMenuDlgC::DIALOG_ID);
        EXPECT_FALSE(m_appl->hasDialog(RodApplC::FNC_DIALOG));
    }
}
} // namespace
