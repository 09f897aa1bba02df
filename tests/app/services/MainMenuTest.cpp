// The main menu application, its start-up sequence and its menus, on the
// real pools and the layouts of the language file: the PIN step (one gate,
// no main menu without an accepted PIN), the steps that run once per
// power-on and the memory box on every pass, the abnormal shutdown, the
// service and calibration reminders, the open traverse started 100 ms after
// the main menu, the focus of the main menu, the checks of its items, the
// program lists and program start, and the settings and tools menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/TraverseIC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/IconGridNavC.h"
#include "app/menus/MainMenuC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSettingsDlgC.h"
#include "app/menus/MenuToolsApplC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/menus/ProgDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/menus/ProgramsApplC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"

namespace
{
using namespace msgbox;

// Properties and the power record as the test wants them.
class MenuUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return (id == 0 && keypad) || (id == 15 && production); }
    bool checkPowerInfo(unsigned long& count) override
    {
        count = 7;
        return !abnormal;
    }
    void forceRestart() override { ++restarts; }
    void checkFirmwareVersions(bool (&fits)[FW_COMPONENT_COUNT]) override
    {
        for (int component : misfits)
            fits[component] = false;
    }
    bool production = false;
    bool abnormal = false;
    int restarts = 0;
    std::vector<int> misfits;
};

// The real system values, except the start-up PIN state (916), which the
// device services keep from the application and the test sets.
class PinStateValuesD : public SPLMgrIC
{
public:
    explicit PinStateValuesD(SPLMgrIC* real) : m_real(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller, VALUE_RELATION rel) override
    {
        if (id != 916)
            return m_real->getSysValue(id, display, system, caller, rel);
        display = system = state;
        return 0;
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION rel) override
    {
        if (id != 916)
            return m_real->setSysValue(id, value, convert, caller, rel);
        state = value;
        return 0;
    }
    short setHzAngle(double value, bool convert) override { return m_real->setHzAngle(value, convert); }
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& a, bool& b, bool& c, char& d, int caller) override
    {
        return m_real->getSysInfo(id, unit, a, b, c, d, caller);
    }
    short getSysAscii(unsigned short id, char* text, int caller) override { return m_real->getSysAscii(id, text, caller); }
    short setSysAscii(unsigned short id, const char* text, int caller) override
    {
        return m_real->setSysAscii(id, text, caller);
    }
    double state = 0.0;

private:
    SPLMgrIC* m_real;
};

// A program application of the doubles.
class ProgramApplD : public UserApplicationC
{
public:
    explicit ProgramApplD(std::string what) : name(std::move(what)) {}
    std::string name;
};

std::string applName(const CommandC* command)
{
    const auto* start = dynamic_cast<const ApplCmdC*>(command);
    const auto* program = start != nullptr ? dynamic_cast<const ProgramApplD*>(start->getApplication()) : nullptr;
    return program != nullptr ? program->name : std::string();
}

class ProgramsD : public FieldProgramsIC
{
public:
    ApplicationC* createSurveyAppl(std::int16_t base, std::int32_t flag) override
    {
        return new ProgramApplD("survey " + std::to_string(base) + " " + std::to_string(flag));
    }
    bool isSurveyApplication(const ApplicationC*) const override { return false; }
    DialogAdgC* createQuickSurveyDialog(ApplicationC&) override { return nullptr; }
    ApplicationC* createDataManagerAppl(std::int32_t page) override
    {
        return new ProgramApplD("data " + std::to_string(page));
    }
    void runStorageStatusBox(double, std::int32_t) override {}
    void storeHiddenPointRodSettings(double, double, double) override {}
    void storeRodMeasurementSettings() override {}
    void storeCheckTiePoint(std::uint8_t) override {}
    void clearCheckTiePoints() override {}
    ApplicationC* createRefLineAppl(std::int32_t kind) override
    {
        return new ProgramApplD("ref line " + std::to_string(kind));
    }
};

class SettingsD : public SettingsServicesIC
{
public:
    ApplicationC* createSettingsCommonAppl(std::int32_t page) override
    {
        return new ProgramApplD("settings " + std::to_string(page));
    }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t a, std::int32_t b) override
    {
        return new ProgramApplD("edm " + std::to_string(a) + " " + std::to_string(b));
    }
    void destroySettingsCache() override {}
    DialogAdgC* createPinDialog(std::int16_t id, std::int32_t, std::int32_t, std::uint8_t option) override
    {
        pinOptions.push_back(option);
        return pin ? new UserDialogAdgC(id) : nullptr;
    }
    DialogAdgC* createSystemPinDialog() override { return new UserDialogAdgC(1690); }
    bool pin = true;
    std::vector<int> pinOptions;
};

class TraverseD : public TraverseIC
{
public:
    void runOpenTraverseReminder(std::int32_t* answer, bool atStartup) override
    {
        asked.push_back(atStartup);
        *answer = reply;
    }
    ApplicationC* createTraverseAppl(std::int32_t* answer) override
    {
        return new ProgramApplD("traverse " + std::to_string(*answer));
    }
    std::int32_t reply = 4;
    std::vector<bool> asked;
};

class MainMenuTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory"));
        SystemUtilityIC::install(&m_menuUtility);
        m_values = std::make_unique<PinStateValuesD>(SPLMgrIC::instance());
        SPLMgrIC::install(m_values.get());
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        FieldProgramsIC::install(&m_programs);
        SettingsServicesIC::install(&m_settings);
        // The level step is tested by the headless run.
        ASSERT_EQ(devSetStatus(173, 0), 0);
        setPinState(0);
        keySeqStopRecording();
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        FieldProgramsIC::install(nullptr);
        SettingsServicesIC::install(nullptr);
        TraverseIC::install(nullptr);
        FSStorageC::destroyInstance();
        SettingsCacheC::destroyInstance();
        ProgDlgC::resetSavedState();
        MenuSettingsDlgC::resetSavedState();
        MnuToolsDlgC::resetSavedState();
        keySeqStopRecording();
        SPLMgrIC::install(SPLMgrC::getInstance());
        MsgBoxFixture::TearDown();
    }
    void setPinState(double state) { m_values->state = state; }
    void setText(unsigned short id, const char* text) { ASSERT_EQ(devSetSysAscii(id, text), 0) << id; }
    std::string text(unsigned short id)
    {
        char value[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, value);
        return value;
    }
    double value(unsigned short id)
    {
        double display = 0.0;
        double system = -1.0;
        devGetSysValue(id, VALUE_CURRENT, display, system);
        return system;
    }
    // The instrument's date (time of day from the device clock).
    void setToday(int year, int month, int day)
    {
        ASSERT_EQ(devSetSysValue(561, month + day / 100.0, false), 0);
        ASSERT_EQ(devSetSysValue(562, year, false), 0);
    }
    // Starts a new menu application; null when it did not start (it is
    // deleted then).
    MenuApplC* startMenu()
    {
        auto* menu = new MenuApplC();
        return m_quill->startApplication(menu) == 0 ? menu : nullptr;
    }
    std::int16_t topDialog() const
    {
        ApplicationC* top = m_quill->getTopApplication();
        return top != nullptr && top->getTopDialog() != nullptr ? top->getTopDialog()->getId() : 0;
    }
    int shownCount(int id) const
    {
        int n = 0;
        for (int shown : m_factory.shown)
            n += shown == id ? 1 : 0;
        return n;
    }
    // A key through the application's chain, as the main loop hands it on.
    CommandC* key(EventHandlerC& handler, std::int32_t code)
    {
        KeyEvtC* event = keyEvent(code);
        CommandC* command = nullptr;
        handler.handleEvent(event, command);
        delete event;
        return command;
    }
    // The command of pressing a button of the dialog.
    CommandC* press(DialogAdgC& dialog, ButtonAdgC& button)
    {
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&button);
        dialog.filterCommand(command);
        return command;
    }

    MenuUtilityD m_menuUtility{m_doubles.log};
    std::unique_ptr<PinStateValuesD> m_values;
    std::unique_ptr<QuillC> m_quill;
    ProgramsD m_programs;
    SettingsD m_settings;
    TraverseD m_traverse;
};

TEST_F(MainMenuTest, ThePinStepIsOneGateAndOnlyAnAcceptedPinReachesTheMainMenu)
{
    // State 0: no dialog, the main menu.
    ASSERT_NE(startMenu(), nullptr);
    EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);
    EXPECT_TRUE(m_settings.pinOptions.empty());
    EXPECT_EQ(SettingsCacheC::instance()->getStartupProgress().pinDone, 1);
    m_quill.reset();
    SettingsCacheC::destroyInstance();

    // State 3 with a PIN dialog: it opens and nothing after it runs until
    // it answers 10; a refusal opens it again.
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    setPinState(3);
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(topDialog(), MenuApplC::PIN_DIALOG);
    const StartupProgressT& flags = SettingsCacheC::instance()->getStartupProgress();
    EXPECT_EQ(flags.clockDone, 0);
    EXPECT_EQ(flags.calibrationDone, 0);
    for (std::int32_t answer : {13, 1, 10})
    {
        CommandC* command = new UserDlgCmdC(0, answer);
        command->setTarget(menu->getTopDialog());
        menu->filterCommand(command);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(topDialog(), answer == 10 ? MnuM1DlgC::DIALOG_ID : MenuApplC::PIN_DIALOG) << answer;
    }
    EXPECT_EQ(flags.pinDone, 1);
    EXPECT_EQ(flags.levelDone, 1);
    m_quill.reset();
    SettingsCacheC::destroyInstance();

    // State 3 without a PIN dialog, and the blocked state 7: the box, no
    // main menu.
    for (double state : {3.0, 7.0})
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        m_settings.pin = false;
        setPinState(state);
        m_factory.shown.clear();
        pushKey(KEY_ESC);
        EXPECT_EQ(startMenu(), nullptr) << state;
        EXPECT_EQ(shownCount(6755), 1) << state;
        EXPECT_EQ(shownCount(MnuM1DlgC::DIALOG_ID), 0) << state;
        EXPECT_EQ(m_quill->getTopApplication(), nullptr);
        m_quill.reset();
        SettingsCacheC::destroyInstance();
    }
    m_quill = std::make_unique<QuillC>();
}

TEST_F(MainMenuTest, ASecondPassRepeatsNoStepButTheMemoryBox)
{
    FSStorageC::getInstance()->setOpenFailed(true);
    // The service date passed: its box once.
    setToday(2026, 6, 15);
    setText(950, "01012026");
    ASSERT_EQ(devSetSysValue(1237, 0.0, false), 0);
    for (int i = 0; i < 2; ++i)
        pushKey(KEY_ESC);
    pushKey(KEY_ESC);
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shownCount(6700), 1);
    EXPECT_EQ(shownCount(6535), 1);
    EXPECT_EQ(value(1237), 1.0);
    // Back from a program: the menu runs its sequence again.
    ASSERT_TRUE(menu->stop());
    pushKey(KEY_ESC);
    ASSERT_TRUE(menu->start());
    EXPECT_EQ(shownCount(6700), 2);
    EXPECT_EQ(shownCount(6535), 1);
    EXPECT_EQ(value(1237), 1.0);
    EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);
    drainPending();
}

TEST_F(MainMenuTest, AnAbnormalShutdownRollsBackDeletesTheTemporaryFileAndShowsItsBox)
{
    m_menuUtility.abnormal = true;
    setText(1011, "IMPORTED");
    pushKey(KEY_ESC);
    ASSERT_NE(startMenu(), nullptr);
    EXPECT_EQ(shownCount(6520), 1);
    EXPECT_EQ(text(1011), "");
    EXPECT_GE(calls("deleteFile"), 1);
    EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);
}

TEST_F(MainMenuTest, AFirmwareMismatchShowsItsBoxAndMatchingFirmwareNone)
{
    // The device services find the main board (the third flag) out of step.
    m_menuUtility.misfits = {2};
    pushKey(KEY_ESC);
    ASSERT_NE(startMenu(), nullptr);
    ASSERT_EQ(shownCount(6150), 1);
    const auto box = std::find(m_factory.shown.begin(), m_factory.shown.end(), 6150) - m_factory.shown.begin();
    FixStringT mainBoard;
    mainBoard.loadText(6151);
    EXPECT_EQ(m_factory.fields[static_cast<std::size_t>(box)], narrow(mainBoard));
    EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);

    // Every version fits: the next menu application checks again, no box.
    m_quill.reset();
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    m_menuUtility.misfits.clear();
    m_factory.shown.clear();
    ASSERT_NE(startMenu(), nullptr);
    EXPECT_EQ(shownCount(6150), 0);
    EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);
}

TEST_F(MainMenuTest, TheServiceReminderCountsTenStartsThenWaitsAMonth)
{
    setToday(2026, 6, 15);
    setText(950, "01062026");
    // Counter 9: the box, 10, the next reminder in a month.
    ASSERT_EQ(devSetSysValue(1237, 9.0, false), 0);
    EXPECT_TRUE(MenuApplC::isServiceDue());
    EXPECT_EQ(value(1237), 10.0);
    EXPECT_EQ(text(1001), "15072026");
    // Counter 10, the month not passed: none.
    EXPECT_FALSE(MenuApplC::isServiceDue());
    // Passed: the box and the counter starts again.
    setToday(2026, 7, 16);
    EXPECT_TRUE(MenuApplC::isServiceDue());
    EXPECT_EQ(value(1237), 0.0);
    // A service date still ahead: none, nothing counted.
    setText(950, "01012027");
    EXPECT_FALSE(MenuApplC::isServiceDue());
    EXPECT_EQ(value(1237), 0.0);
}

TEST_F(MainMenuTest, TheCalibrationReminderNamesTheEarliestExpiredOfTheFour)
{
    doubles::StatusPoolD statuses(m_doubles.log);
    StatusPoolIC* real = StatusPoolIC::instance();
    StatusPoolIC::install(&statuses);
    setToday(2026, 6, 15);
    struct CaseT
    {
        short period;
        const char* hz;
        const char* tilt;
        const char* v;
        const char* comp;
        unsigned short due;
    };
    // Period 4: six months.
    for (const CaseT& c : {CaseT{0, "01012020", "01012020", "", "", 0},
                           CaseT{4, "01062026", "01012025", "", "", 1004},
                           CaseT{4, "01092025", "01062025", "", "", 1004},
                           CaseT{4, "01092025", "", "x", "01012026", 1002},
                           CaseT{4, "01022026", "01012026", "01022026", "01072025", 1022},
                           CaseT{1, "05062026", "", "", "", 0},
                           CaseT{1, "25052026", "31052026", "20052026", "", 1003},
                           CaseT{4, "", "", "", "", 0}})
    {
        statuses.put(189, c.period);
        setText(1002, c.hz);
        setText(1004, c.tilt);
        setText(1003, c.v);
        setText(1022, c.comp);
        EXPECT_EQ(MenuApplC::findDueCalibration(), c.due) << c.period << " " << c.hz << " " << c.tilt;
    }
    StatusPoolIC::install(real);
}

TEST_F(MainMenuTest, AnOpenTraverseToGoOnWithStartsOverTheMainMenuAfter100Ms)
{
    TraverseIC::install(&m_traverse);
    for (std::int32_t reply : {2, 1})
    {
        m_traverse.reply = reply;
        MenuApplC* menu = startMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(topDialog(), MnuM1DlgC::DIALOG_ID);
        EXPECT_EQ(m_traverse.asked.back(), true);
        EXPECT_EQ(menu->isTraverseStartPending(), reply == 1);
        EXPECT_EQ(menu->getStartTimer().isRunning(), reply == 1);
        if (reply == 2)
        {
            m_quill = std::make_unique<QuillC>();
            QuillIC::install(m_quill.get());
            continue;
        }
        EXPECT_EQ(menu->getStartTimer().getPeriod(), MenuApplC::TRAVERSE_DELAY_MS);
        TimerEvtC timer(menu->getStartTimer().getId());
        CommandC* command = nullptr;
        menu->handleEvent(&timer, command);
        EXPECT_EQ(applName(command), "traverse 1");
        EXPECT_FALSE(menu->getStartTimer().isRunning());
        EXPECT_FALSE(menu->isTraverseStartPending());
        delete dynamic_cast<ApplCmdC*>(command)->getApplication();
        delete command;
    }
}

TEST_F(MainMenuTest, TheMainMenuMovesItsFocusInTwoRowsOfThree)
{
    struct CaseT
    {
        std::int16_t from;
        std::int32_t key;
        std::int16_t to;
    };
    for (const CaseT& c : {CaseT{5, KEY_RIGHT, 0}, CaseT{0, KEY_LEFT, 5}, CaseT{1, KEY_UP, 1}, CaseT{4, KEY_DOWN, 4},
                           CaseT{4, KEY_UP, 1}, CaseT{2, KEY_DOWN, 5}, CaseT{3, KEY_RIGHT, 4}})
        EXPECT_EQ(MnuM1DlgC::movePosition(c.from, c.key), c.to) << c.from << " " << c.key;

    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    auto* dialog = dynamic_cast<MnuM1DlgC*>(menu->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFocusPosition(), 0);
    // Left from programs wraps to tools, down from tools stays, up goes
    // to settings.
    for (std::int32_t code : {KEY_LEFT, KEY_DOWN, KEY_UP})
        delete key(*menu, code);
    EXPECT_EQ(dialog->getFocusPosition(), 2);
    DialogWidgetIC* widget = dialog->getDialogWidget();
    ASSERT_NE(widget, nullptr);
    // The settings button (position 2) has the focus.
    EXPECT_TRUE(dialog->focusById(MnuM1DlgC::SETTINGS_BUTTON));
    // The position is kept in the application and comes back.
    dialog->deactivate();
    EXPECT_EQ(menu->getMenuPosition(), 2);
    // The measuring keys only beep at the main level.
    const int beeps = calls("beepAlarm");
    for (std::int32_t code : {KEY_TRIGGER_2, KEY_TRIGGER_1})
    {
        CommandC* command = key(*menu, code);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
    }
    EXPECT_EQ(calls("beepAlarm"), beeps + 2);
}

TEST_F(MainMenuTest, TheItemsCheckSerialRecordingProductionAndTheKeySequence)
{
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    auto* dialog = dynamic_cast<MnuM1DlgC*>(menu->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    ButtonAdgC* survey = nullptr;
    ButtonAdgC* programs = nullptr;
    ButtonAdgC* transfer = nullptr;
    ButtonAdgC* settings = nullptr;
    for (std::int16_t id : {MnuM1DlgC::SURVEY_BUTTON, MnuM1DlgC::PROGRAMS_BUTTON, MnuM1DlgC::TRANSFER_BUTTON,
                            MnuM1DlgC::SETTINGS_BUTTON})
    {
        auto* button = dynamic_cast<ButtonAdgC*>(RegistryC::getInstance()->findAdget(id));
        (id == MnuM1DlgC::SURVEY_BUTTON     ? survey
         : id == MnuM1DlgC::PROGRAMS_BUTTON ? programs
         : id == MnuM1DlgC::TRANSFER_BUTTON ? transfer
                                            : settings) = button;
    }
    (void)settings;
    ASSERT_NE(survey, nullptr);
    ASSERT_NE(programs, nullptr);
    ASSERT_NE(transfer, nullptr);

    // Status 76: the programs box 6250, the survey starts.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    pushKey(KEY_ESC);
    CommandC* command = press(*dialog, *programs);
    EXPECT_EQ(command->getKind(), CMD_KIND_USER);
    delete command;
    EXPECT_EQ(shownCount(6250), 1);
    command = press(*dialog, *survey);
    EXPECT_EQ(applName(command), "survey 2700 0");
    delete dynamic_cast<ApplCmdC*>(command)->getApplication();
    delete command;
    ASSERT_EQ(devSetStatus(76, 0), 0);
    // Property 15: box 6390.
    m_menuUtility.production = true;
    pushKey(KEY_ESC);
    delete press(*dialog, *programs);
    EXPECT_EQ(shownCount(6390), 1);
    m_menuUtility.production = false;
    // Recording a key sequence: data transfer drops the key and beeps.
    keySeqStartRecording();
    keySeqAppendKey(5);
    const int beeps = calls("beepAlarm");
    command = press(*dialog, *transfer);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(keySeqGetCount(), 0);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    keySeqStopRecording();
    // A lock on without an accepted PIN: restart, nothing started.
    SettingsCacheC::instance()->getStartupProgress().pinDone = 0;
    setPinState(2);
    command = press(*dialog, *transfer);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(m_menuUtility.restarts, 1);
    // ESC offers no way out past a closed gate.
    command = key(*menu, KEY_ESC);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(shownCount(21400), 0);
    drainPending();
}

TEST_F(MainMenuTest, TheProgramListsFollowTheDisplay)
{
    ProgramListT list;
    buildColourProgramList(list);
    // Page 3: COGO, point projection, road 2D, road 3D, the traverse and the
    // reference plane; no empty place.
    const std::vector<std::int32_t> colour = {1, 2, 18, 19, 21, 20, 5, 7, 8, 3, 4, 6, 9, 22, 10, 11, 12, 13};
    ASSERT_EQ(list.size(), colour.size());
    for (std::size_t i = 0; i < colour.size(); ++i)
    {
        EXPECT_EQ(list.entries[i].programCase, colour[i]) << i;
        EXPECT_EQ(list.entries[i].position, i + 1) << i;
        EXPECT_EQ(findProgramCase(list, static_cast<std::int32_t>(i + 1)), colour[i]) << i;
    }
    EXPECT_EQ(findProgramCase(list, 19), 0);
    list.clear();
    buildMonoProgramList(list);
    // The language has text 261: construction before the roads, four pages,
    // the mining programs first.
    const std::vector<std::int32_t> mono = {14, 15, 16, 17, 0, 0, 1, 2, 18, 3, 4, 13, 5, 9, 6, 7, 12, 8,
                                            10, 11, 0, 0, 0, 0};
    ASSERT_EQ(list.size(), mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i)
        EXPECT_EQ(list.entries[i].programCase, mono[i]) << i;
    EXPECT_EQ(list.findState(8), 1);
    // Without construction (text 261 empty): road 2D moves up, road 3D is
    // alone on page 4.
    ProgramListT without;
    buildMonoProgramList(without, false);
    const std::vector<std::int32_t> short_ = {14, 15, 16, 17, 0, 0, 1, 2, 18, 3, 4, 13, 5, 9, 6, 7, 12, 10,
                                              11, 0, 0, 0, 0, 0};
    ASSERT_EQ(without.size(), short_.size());
    for (std::size_t i = 0; i < short_.size(); ++i)
        EXPECT_EQ(without.entries[i].programCase, short_[i]) << i;
    EXPECT_EQ(without.findState(8), 0);
    EXPECT_EQ(list.findState(23), 0);
    FixStringT name;
    getProgramNameText(23, name, false);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(getProgramIconId(22), 37);
    EXPECT_EQ(getProgramIconId(4), 38);
}

TEST_F(MainMenuTest, TheProgramsDialogStartsProgramsAndKeepsPageAndFocus)
{
    // The test's display is monochrome: four pages, the mining programs
    // first (the colour pages are the headless run's).
    TraverseIC::install(&m_traverse);
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    auto* programs = new ProgramsApplC();
    ASSERT_EQ(m_quill->startApplication(programs), 0);
    ProgDlgC* dialog = programs->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPageCount(), 4);
    auto* widget = dynamic_cast<DialogWdgC*>(dialog->getWidget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->countPages(), 4);
    EXPECT_EQ(narrow(dialog->getPageTitle(2)), "Programs 3/4");
    // Running numbers count programs only; empty places are disabled.
    EXPECT_EQ(dialog->getButton(0).getNumber(), 1);
    EXPECT_EQ(dialog->getButton(4).getEditState(), 2);
    EXPECT_EQ(dialog->getButton(6).getNumber(), 5);
    EXPECT_EQ(dialog->getButton(19).getNumber(), 18);
    EXPECT_EQ(dialog->getButton(20).getEditState(), 2);
    EXPECT_EQ(dialog->getButton(29).getEditState(), 2);

    // The page key turns the pages and wraps; the arrows step over the
    // disabled icons of the page and stay on it.
    for (int i = 0; i < 3; ++i)
        delete key(*programs, 18);
    EXPECT_EQ(widget->getCurrentPageIndex(), 3);
    delete key(*programs, KEY_RIGHT);
    const std::int16_t first = dialog->getFocusedButton();
    delete key(*programs, KEY_RIGHT);
    const std::int16_t second = dialog->getFocusedButton();
    EXPECT_NE(first, second);
    for (std::int16_t focused : {first, second})
        EXPECT_TRUE(focused == 2528 || focused == 2529) << focused;
    delete key(*programs, KEY_DOWN);
    EXPECT_EQ(dialog->getFocusedButton(), second);
    delete key(*programs, 18);
    EXPECT_EQ(widget->getCurrentPageIndex(), 0);
    ASSERT_EQ(dialog->getFocusedButton(), 2510);
    delete key(*programs, KEY_LEFT);
    EXPECT_EQ(dialog->getFocusedButton(), 2513);
    delete key(*programs, KEY_UP);
    EXPECT_EQ(dialog->getFocusedButton(), 2510);

    // Reference arc (position 11): its creator with argument 1.
    CommandC* command = press(*dialog, dialog->getButton(10));
    EXPECT_EQ(applName(command), "ref line 1");
    delete dynamic_cast<ApplCmdC*>(command)->getApplication();
    delete command;
    // Stake-out is not built in: the box with its name, nothing started.
    pushKey(KEY_ESC);
    command = press(*dialog, dialog->getButton(7));
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_EQ(shownCount(6755), 1);
    // A mining program and an empty place beep.
    const int beeps = calls("beepAlarm");
    delete press(*dialog, dialog->getButton(0));
    delete press(*dialog, dialog->getButton(4));
    EXPECT_EQ(calls("beepAlarm"), beeps + 2);
    // The traverse (position 17): its reminder first, not at start-up;
    // "not now" starts nothing.
    for (std::int32_t reply : {2, 1})
    {
        m_traverse.reply = reply;
        command = press(*dialog, dialog->getButton(16));
        EXPECT_EQ(m_traverse.asked.back(), false);
        EXPECT_EQ(applName(command), reply == 1 ? "traverse 1" : "") << reply;
        if (auto* start = dynamic_cast<ApplCmdC*>(command))
            delete start->getApplication();
        delete command;
    }

    // A program started and ended: the same page and icon.
    delete key(*programs, 18);
    delete key(*programs, KEY_RIGHT);
    const std::int16_t page = widget->getCurrentPageIndex();
    const std::int16_t focused = dialog->getFocusedButton();
    ASSERT_EQ(m_quill->startApplication(new ProgramApplD("program")), 0);
    ASSERT_EQ(m_quill->endApplication(), 0);
    EXPECT_EQ(programs->getDialog(), dialog);
    widget = dynamic_cast<DialogWdgC*>(dialog->getWidget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getCurrentPageIndex(), page);
    EXPECT_TRUE(widget->isFocusedChild(dialog->getButton(focused - ProgDlgC::FIRST_BUTTON)));
    drainPending();
}

// The icon grid of the function-key and programs menus: rows of three, the
// arrows move only onto focusable places of the page (bit n: place n).
TEST(IconGridNavTest, ArrowsMoveOntoFocusablePlacesOfThePage)
{
    struct StepT
    {
        std::int32_t key;
        int from;
        std::uint32_t focusable;
        int to;
    };
    for (const StepT& c : {StepT{KEY_UP, 4, 0b111111, 1}, StepT{KEY_UP, 1, 0b111111, -1},
                           StepT{KEY_UP, 4, 0b111101, -1}, StepT{KEY_DOWN, 2, 0b111111, 5},
                           StepT{KEY_DOWN, 3, 0b111111, -1}, StepT{KEY_DOWN, 0, 0b110111, -1},
                           StepT{KEY_RIGHT, 5, 0b111111, 0}, StepT{KEY_RIGHT, 3, 0b001111, 0},
                           StepT{KEY_LEFT, 0, 0b001111, 3}, StepT{KEY_LEFT, 0, 0b111111, 5},
                           StepT{KEY_RIGHT, 2, 0b000100, -1}, StepT{KEY_LEFT, 2, 0b000000, -1},
                           StepT{18, 0, 0b111111, -1}})
        EXPECT_EQ(IconGridNavC::arrowPlace(c.key, c.from, 6, c.focusable), c.to)
            << c.key << " from " << c.from << " over " << c.focusable;
}

TEST_F(MainMenuTest, SettingsAndToolsMenusStepRoundTheirItems)
{
    struct MoveT
    {
        std::int16_t from;
        std::int32_t key;
        std::int16_t to;
    };
    for (const MoveT& c : {MoveT{1156, KEY_RIGHT, 1151}, MoveT{1151, KEY_LEFT, 1156}, MoveT{1153, KEY_RIGHT, 1154},
                           MoveT{1153, KEY_UP, 1153}})
        EXPECT_EQ(MenuSettingsDlgC::moveItem(c.from, c.key), c.to) << c.from << " " << c.key;
    for (const MoveT& c : {MoveT{1173, KEY_RIGHT, 1176}, MoveT{1176, KEY_RIGHT, 1171}, MoveT{1176, KEY_UP, 1171},
                           MoveT{1171, KEY_LEFT, 1176}, MoveT{1176, KEY_LEFT, 1173}, MoveT{1172, KEY_DOWN, 1176},
                           MoveT{1171, KEY_UP, 1171}, MoveT{1172, KEY_RIGHT, 1173}})
        EXPECT_EQ(MnuToolsDlgC::moveItem(c.from, c.key, 1176), c.to) << c.from << " " << c.key;
}

TEST_F(MainMenuTest, TheToolsPinItemAsksThePinWhileTheLockIsOn)
{
    ASSERT_NE(startMenu(), nullptr);
    auto* tools = new MenuToolsApplC();
    ASSERT_EQ(m_quill->startApplication(tools), 0);
    auto* dialog = dynamic_cast<MnuToolsDlgC*>(tools->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    auto* pinButton = dynamic_cast<ButtonAdgC*>(RegistryC::getInstance()->findAdget(MnuToolsDlgC::PIN_ITEM));
    ASSERT_NE(pinButton, nullptr);
    // Lock off: the PIN settings at once; lock on: the PIN entry 1755 with
    // its option; both in place of the menu.
    for (double state : {0.0, 2.0})
    {
        setPinState(state);
        CommandC* command = press(*dialog, *pinButton);
        auto* replace = DlgCmdC::fromCommand(command);
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->getOperation(), DLG_OP_REPLACE);
        ASSERT_NE(replace->getDialog(), nullptr);
        EXPECT_EQ(replace->getDialog()->getId(), state == 0.0 ? 1690 : MenuToolsApplC::PIN_DIALOG);
        if (state == 0.0)
        {
            delete replace->getDialog();
            delete command;
            continue;
        }
        EXPECT_EQ(m_settings.pinOptions.back(), 1);
        DialogAdgC* pin = replace->getDialog();
        delete command;
        delete tools->replaceTopDialog(pin);
        // Accepted: the PIN settings.
        command = new UserDlgCmdC(0, MenuToolsApplC::PIN_ACCEPTED);
        command->setTarget(pin);
        tools->filterCommand(command);
        delete command;
        EXPECT_EQ(topDialog(), 1690);
    }
    // Value 13 from the PIN entry ends the tools menu.
    UserDialogAdgC entry(MenuToolsApplC::PIN_DIALOG);
    CommandC* command = new UserDlgCmdC(0, MenuToolsApplC::PIN_GIVEN_UP);
    command->setTarget(&entry);
    tools->filterCommand(command);
    auto* end = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
}
} // namespace

TEST_F(MainMenuTest, AFullJobMemoryStopsSurveyAndProgramsWithItsBox)
{
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    auto* dialog = dynamic_cast<MnuM1DlgC*>(menu->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    // Job files filling the whole 2 MiB the storage may use, measured on the
    // instrument's own file system.
    FSMgrIC::install(FSMgrC::getInstance());
    ASSERT_EQ(devSetStatus(184, 0), 0);
    std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
    const std::string pad = m_root.host("Internal Memory/DB/job-pad-00.db");
    std::ofstream(pad, std::ios::binary).put('\0');
    std::filesystem::resize_file(pad, 2097152);
    for (std::int16_t id : {MnuM1DlgC::SURVEY_BUTTON, MnuM1DlgC::PROGRAMS_BUTTON})
    {
        auto* button = dynamic_cast<ButtonAdgC*>(RegistryC::getInstance()->findAdget(id));
        ASSERT_NE(button, nullptr) << id;
        pushKey(KEY_ESC);
        const int before = shownCount(6700);
        CommandC* command = press(*dialog, *button);
        EXPECT_EQ(shownCount(6700), before + 1) << id;
        EXPECT_EQ(dynamic_cast<ApplCmdC*>(command), nullptr) << id << ": nothing starts";
        delete command;
    }
    // Room again: the survey starts.
    std::filesystem::remove(pad);
    auto* survey = dynamic_cast<ButtonAdgC*>(RegistryC::getInstance()->findAdget(MnuM1DlgC::SURVEY_BUTTON));
    CommandC* command = press(*dialog, *survey);
    EXPECT_EQ(applName(command), "survey 2700 0");
    delete dynamic_cast<ApplCmdC*>(command)->getApplication();
    delete command;
    FSMgrIC::install(&m_files);
    drainPending();
}
