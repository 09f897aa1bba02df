// The PIN locks on the real pools and the layouts of the language file: the
// checks and their failure counts, the entry dialogs with their boxes, the
// lock, escape and the serial lines (a locked PIN answers every line with
// reply code 1), the settings dialogs (no lock switched on without a code;
// the tolerance PIN armed with the setting's default), the tools
// application and the PIN quick function.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "SerialRecordDoubles.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TolerancePinSettingC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/QuickFunctions.h"
#include "app/settings/MenuToolsMiningPinApplC.h"
#include "app/settings/MnuSystemPinDlgC.h"
#include "app/settings/MnuUgtTolerancePinDlgC.h"
#include "app/settings/PinCodeAdgC.h"
#include "app/settings/PinDlgC.h"
#include "app/settings/PinEntryInfoDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/settings/SettingsServicesC.h"
#include "app/services/StartupPin.h"
#include "app/settings/UgtTolerancePinDlgC.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace msgbox;

class PinLockTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        m_channelBefore = ComChannelHolderIC::instance();
        ComChannelHolderIC::install(&m_channel);
        SettingsCacheC::destroyInstance();
        SettingsServicesC::installIfEmpty();
        m_settingsBefore = SettingsServicesIC::instance();
    }
    void TearDown() override
    {
        SettingsServicesC::destroyInstance();
        SettingsCacheC::destroyInstance();
        ComChannelHolderIC::install(m_channelBefore);
        MsgBoxFixture::TearDown();
    }
    static void setValue(unsigned short id, double value)
    {
        ASSERT_EQ(SPLMgrC::getInstance()->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0)
            << id;
    }
    static double value(unsigned short id) { return devGetSysValueOr(id, -1.0); }
    // The dialog value of a report, -1 for a close, 0 for a no-op, -2 else.
    static int outcome(CommandC* command)
    {
        int result = -2;
        if (command == nullptr || dynamic_cast<NopCmdC*>(command) != nullptr)
            result = 0;
        else if (const auto* report = dynamic_cast<UserDlgCmdC*>(command))
            result = report->getDialogValue();
        else if (const auto* dialog = dynamic_cast<DlgCmdC*>(command))
            result = dialog->getOperation() == DLG_OP_CLOSE ? -1 : -2;
        delete command;
        return result;
    }
    // OK pressed with the code in the field (a box it shows takes an ESC
    // the caller queued).
    static int enter(CheckBaseDlgC& dialog, double code)
    {
        dialog.setCode(code);
        CommandC* command = nullptr;
        dialog.onOk(command);
        return outcome(command);
    }
    int sendLine(CheckBaseDlgC& dialog, const char* line)
    {
        SerialIOEvtC event(line);
        CommandC* command = nullptr;
        dialog.handleEvent(&event, command);
        return outcome(command);
    }
    std::string lastSent() const { return m_channel.sent.empty() ? std::string() : m_channel.sent.back(); }

    serialdoubles::ChannelD m_channel;
    ComChannelHolderIC* m_channelBefore = nullptr;
    SettingsServicesIC* m_settingsBefore = nullptr;
};

// A check tests the text and counts a failure; only a state that is on
// moves, and an unreadable tolerance state locks.
TEST_F(PinLockTest, ChecksCountFailuresOnlyWhileOn)
{
    struct CaseT
    {
        bool tolerance;
        double state;
        const char* text;
        bool correct;
        double stateAfter;
    } cases[] = {
        {false, 1, "4711", true, 1},     {false, 3, "4711", true, 3},   {false, 1, "4712", false, 2},
        {false, 5, "4712", false, 6},    {false, 1, "1234567", false, 2}, {false, 1, "47a1", false, 2},
        {false, 1, "", false, 2},        {false, 0, "1", false, 0},     {false, 6, "1", false, 6},
        {false, 9, "1", false, 9},    {true, 1, "4711", true, 1},    {true, 2, "0", false, 3},
        {true, 5, "471", false, 6},      {true, 7, "1", false, 7},
    };
    for (const CaseT& c : cases)
    {
        const unsigned short code = c.tolerance ? TOLERANCE_PIN_CODE_VALUE : STARTUP_PIN_CODE_VALUE;
        const unsigned short state = c.tolerance ? TOLERANCE_PIN_STATE_VALUE : STARTUP_PIN_STATE_VALUE;
        setValue(code, 4711);
        setValue(state, c.state);
        const bool correct = c.tolerance ? checkTolerancePin(c.text) : checkStartupPin(c.text);
        EXPECT_EQ(correct, c.correct) << c.text << " " << c.state;
        EXPECT_EQ(value(state), c.stateAfter) << c.text << " " << c.state;
    }
    // Codes are written from their first six characters, a non-digit as 0.
    setStartupPinCode("12a4567");
    EXPECT_EQ(getStartupPinCode(), 120456.0);
}

TEST_F(PinLockTest, FiveWrongEntriesLockAndTheBoxCountsDown)
{
    setValue(STARTUP_PIN_CODE_VALUE, 4711);
    setValue(STARTUP_PIN_STATE_VALUE, 1);
    PinDlgC dialog(PinDlgC::STARTUP_DIALOG, 0, false);
    dialog.activate();
    std::vector<int> outcomes;
    for (int i = 0; i < 5; ++i)
    {
        pushKey(KEY_ESC);
        dialog.setCode(1234);
        CommandC* command = nullptr;
        dialog.onOk(command);
        outcomes.push_back(outcome(command));
        drainPending();
    }
    // Four boxes (4, 3, 2, 1 entries left, the state at 2 to 5) and then the
    // lock, reported as action 1.
    std::vector<std::string> left;
    for (std::size_t i = 0; i < m_factory.shown.size(); ++i)
        if (m_factory.shown[i] == PinEntryInfoDlgC::BOX_ID)
            left.push_back(m_factory.fields[i]);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_EQ(outcomes, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 6.0);
    EXPECT_TRUE(isStartupPinLocked());
    EXPECT_FALSE(dialog.getLockedLine().isEmpty());
    // Locked: even the right code is no entry.
    EXPECT_EQ(enter(dialog, 4711), 0);
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 6.0);
    dialog.deactivate();
}

TEST_F(PinLockTest, TheBoxAfterTheFourthFailureShowsOneEntryLeft)
{
    setValue(STARTUP_PIN_CODE_VALUE, 4711);
    setValue(STARTUP_PIN_STATE_VALUE, 4);
    PinDlgC dialog(PinDlgC::STARTUP_DIALOG, 0, false);
    pushKey(KEY_ESC);
    EXPECT_EQ(enter(dialog, 1), 0);
    ASSERT_FALSE(m_factory.fields.empty());
    EXPECT_EQ(m_factory.shown.back(), PinEntryInfoDlgC::BOX_ID);
    EXPECT_EQ(m_factory.fields.back(), "1");
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 5.0);
}

TEST_F(PinLockTest, ACorrectEntryAfterThreeFailuresIsStateOneAndVerified)
{
    setValue(STARTUP_PIN_CODE_VALUE, 4711);
    setValue(STARTUP_PIN_STATE_VALUE, 4);
    EXPECT_FALSE(isStartupPinVerified());
    PinDlgC dialog(PinDlgC::STARTUP_DIALOG, 0, false);
    EXPECT_EQ(enter(dialog, 4711), PinDlgC::ACTION_ACCEPTED);
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 1.0);
    EXPECT_TRUE(isStartupPinVerified());
    // Mode 1 closes itself; the tolerance PIN reports 11.
    setValue(TOLERANCE_PIN_CODE_VALUE, 99);
    setValue(TOLERANCE_PIN_STATE_VALUE, 3);
    UgtTolerancePinDlgC tolerance(0);
    EXPECT_EQ(enter(tolerance, 99), UgtTolerancePinDlgC::ACTION_ACCEPTED);
    EXPECT_EQ(value(TOLERANCE_PIN_STATE_VALUE), 1.0);
    PinDlgC quick(PinDlgC::STARTUP_DIALOG, 1, false);
    EXPECT_EQ(enter(quick, 4711), -1);
}

// Serial lines in the start-up PIN dialog (mode 1): the reply and whether it
// closed; a locked PIN is never opened by a line.
TEST_F(PinLockTest, SerialLinesInTheStartupPinDialog)
{
    struct CaseT
    {
        double state;
        const char* line;
        const char* reply;
        int outcome;
        double stateAfter;
    } cases[] = {
        {1, "SETPIN/4711", "?", -1, 1},         {3, "SETPIN/4711", "?", -1, 1},
        {1, "SETPIN/1234567", "@W127", 0, 2},   {1, "SETPIN/4712", "@W127", 0, 2},
        {1, "GET//WI12", "@W127", 0, 1},        {1, "HELLO", "@W127", 0, 1},
        {5, "SETPIN/1", "@W127", 0, 6},         {6, "SETPIN/4711", "@W127", 0, 6},
        {6, "anything", "@W127", 0, 6},         {0, "anything", "?", -1, 0},
    };
    setValue(STARTUP_PIN_CODE_VALUE, 4711);
    for (const CaseT& c : cases)
    {
        setValue(STARTUP_PIN_STATE_VALUE, c.state);
        PinDlgC dialog(PinDlgC::STARTUP_DIALOG, 1, false);
        m_channel.sent.clear();
        EXPECT_EQ(sendLine(dialog, c.line), c.outcome) << c.line << " " << c.state;
        EXPECT_NE(lastSent().find(c.reply), std::string::npos) << c.line << ": " << lastSent();
        EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), c.stateAfter) << c.line;
    }
}

TEST_F(PinLockTest, TheTolerancePinDialogAnswersTheSerialNumber)
{
    // The serial number is the factory block's leading number.
    std::uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE] = {};
    std::memcpy(block, "1234", 4);
    ASSERT_TRUE(DataFlashMgr::getInstance()->writeBlock(block));
    setValue(TOLERANCE_PIN_STATE_VALUE, 1);
    UgtTolerancePinDlgC dialog(0);
    EXPECT_EQ(sendLine(dialog, "GET//WI12"), 0);
    std::string all;
    for (const std::string& sent : m_channel.sent)
        all += "[" + sent + "]";
    EXPECT_NE(lastSent().find("12....+00001234 "), std::string::npos) << all;
    EXPECT_EQ(sendLine(dialog, "SETPIN/907318"), 0);
    EXPECT_NE(lastSent().find("@W127"), std::string::npos) << lastSent();
}

TEST_F(PinLockTest, EscapeBeepsUnlessAllowedAndTheEntryHoldsStatus188)
{
    setValue(STARTUP_PIN_STATE_VALUE, 1);
    ASSERT_EQ(devSetStatus(CheckBaseDlgC::ENTRY_STATUS, 0), 0);
    PinDlgC dialog(PinDlgC::SETTINGS_DIALOG, 0, false);
    dialog.activate();
    EXPECT_EQ(devGetStatusOr(CheckBaseDlgC::ENTRY_STATUS, -1), 1);
    KeyEvtC* escape = keyEvent(KEY_ESC);
    CommandC* command = nullptr;
    dialog.handleEvent(escape, command);
    EXPECT_EQ(outcome(command), 0);
    dialog.setEscapeAllowed(true);
    command = nullptr;
    dialog.handleEvent(escape, command);
    EXPECT_EQ(outcome(command), CheckBaseDlgC::ACTION_ESCAPE);
    // A locked PIN takes escape no more.
    setValue(STARTUP_PIN_STATE_VALUE, 6);
    command = nullptr;
    dialog.handleEvent(escape, command);
    EXPECT_EQ(outcome(command), 0);
    delete escape;
    dialog.deactivate();
    EXPECT_EQ(devGetStatusOr(CheckBaseDlgC::ENTRY_STATUS, -1), 0);
}

TEST_F(PinLockTest, TheToleranceSettingsArmTheDefaultCodeBeforeAnythingIsStored)
{
    setValue(TOLERANCE_PIN_CODE_VALUE, 0);
    setValue(TOLERANCE_PIN_STATE_VALUE, 0);
    MenuToolsMiningPinApplC application;
    ASSERT_TRUE(application.start());
    ASSERT_NE(application.getTopDialog(), nullptr);
    EXPECT_EQ(application.getTopDialog()->getId(), MnuUgtTolerancePinDlgC::DIALOG_ID);
    application.getTopDialog()->activate();
    EXPECT_EQ(value(TOLERANCE_PIN_STATE_VALUE), 1.0);
    EXPECT_EQ(value(TOLERANCE_PIN_CODE_VALUE), static_cast<double>(TolerancePinSettingC::defaultCode()));
    auto* settings = static_cast<MnuUgtTolerancePinDlgC*>(application.getTopDialog());
    EXPECT_EQ(settings->getCode(), static_cast<double>(TolerancePinSettingC::defaultCode()));
    EXPECT_TRUE(settings->isOn());
    application.stop();
    // On: the entry first.
    MenuToolsMiningPinApplC again;
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.getTopDialog()->getId(), UgtTolerancePinDlgC::DIALOG_ID);
    again.stop();
}

TEST_F(PinLockTest, SwitchingTheStartupPinOnWithoutACodeIsRefused)
{
    setValue(STARTUP_PIN_STATE_VALUE, 0);
    setValue(STARTUP_PIN_CODE_VALUE, 0);
    MnuSystemPinDlgC dialog;
    dialog.activate();
    EXPECT_FALSE(dialog.isOn());
    for (double code : {INVALID_DOUBLE, 0.0})
    {
        dialog.setOn(true);
        dialog.setCode(code);
        CommandC* command = nullptr;
        dialog.onStore(command);
        EXPECT_EQ(outcome(command), 0) << code;
        EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 0.0);
    }
    dialog.setCode(4711);
    CommandC* command = nullptr;
    dialog.onStore(command);
    const auto* back = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOperation(), APPL_OP_RETURN_TO_MAIN);
    delete command;
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 1.0);
    EXPECT_EQ(value(STARTUP_PIN_CODE_VALUE), 4711.0);
    // Off stores without a code.
    dialog.setOn(false);
    command = nullptr;
    dialog.onStore(command);
    delete command;
    EXPECT_EQ(value(STARTUP_PIN_STATE_VALUE), 0.0);
}

TEST_F(PinLockTest, ThePinQuickFunctionBeepsWhileThePinIsOff)
{
    setValue(STARTUP_PIN_STATE_VALUE, 0);
    CommandC* command = nullptr;
    openPinDialog(command, DLG_OP_OPEN);
    EXPECT_NE(dynamic_cast<NopCmdC*>(command), nullptr);
    delete command;
    setValue(STARTUP_PIN_STATE_VALUE, 1);
    command = nullptr;
    openPinDialog(command, DLG_OP_OPEN);
    auto* open = dynamic_cast<DlgCmdC*>(command);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(dynamic_cast<PinDlgC*>(open->getDialog()), nullptr);
    EXPECT_FALSE(static_cast<PinDlgC*>(open->getDialog())->isEscapeAllowed());
    delete open->getDialog();
    delete command;
}

TEST_F(PinLockTest, CodesAreMasked)
{
    FixStringT text;
    text.assignNarrow("  4711");
    PinCodeAdgC::mask(text);
    EXPECT_EQ(narrow(text), "  ****");
    text.assignNarrow("--------");
    PinCodeAdgC::mask(text);
    EXPECT_EQ(narrow(text), "--------");
}
} // namespace
