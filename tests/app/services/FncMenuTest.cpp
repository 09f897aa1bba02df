// The function-key menu, the quick functions and delete last record, on the
// real pools, the layouts of the language file and real job files: the
// monochrome item list and its availability rules by caller, the pages and
// the page and focus kept between menus, the keys inside the menu, the
// toggles and unit cycles with their boxes, the user-key rules of the main
// level and the menus, the application starts through the provider slots,
// and every refusal and deletion of delete last record. The test display is
// monochrome; the colour menu is the headless run's.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "MsgBoxFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/DeleteLastRecord.h"
#include "app/menus/DlrConfirmationDlgC.h"
#include "app/menus/DlrNotPermitted1DlgC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/FncItemListC.h"
#include "app/menus/FncMsgBoxTable.h"
#include "app/menus/MainMenuC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSettingsDlgC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodingApplC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"

namespace
{
using namespace msgbox;

// The start-up PIN state (916) as the test sets it; the rest real.
class FncPinValuesD : public SPLMgrIC
{
public:
    explicit FncPinValuesD(SPLMgrIC* real) : m_real(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller, VALUE_RELATION rel) override
    {
        if (id != 916)
            return m_real->getSysValue(id, display, system, caller, rel);
        display = system = pin;
        return 0;
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION rel) override
    {
        return m_real->setSysValue(id, value, convert, caller, rel);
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
    double pin = 0.0;

private:
    SPLMgrIC* m_real;
};

// An application named after what made it.
class FncApplD : public UserApplicationC
{
public:
    explicit FncApplD(std::string what) : name(std::move(what)) {}
    std::string name;
};

// The name of the started application ("" for no start), deleting both.
std::string fncStarted(CommandC* command)
{
    std::string name;
    if (auto* start = dynamic_cast<ApplCmdC*>(command))
    {
        if (auto* application = dynamic_cast<FncApplD*>(start->getApplication()))
            name = application->name;
        else if (dynamic_cast<CodingApplC*>(start->getApplication()) != nullptr)
            name = "coding";
        delete start->getApplication();
    }
    delete command;
    return name;
}

class FncProgramsD : public FieldProgramsIC
{
public:
    ApplicationC* createSurveyAppl(std::int16_t, std::int32_t) override { return nullptr; }
    bool isSurveyApplication(const ApplicationC*) const override { return false; }
    DialogAdgC* createQuickSurveyDialog(ApplicationC&) override { return nullptr; }
    ApplicationC* createDataManagerAppl(std::int32_t) override { return nullptr; }
    void runStorageStatusBox(double, std::int32_t) override {}
    void storeHiddenPointRodSettings(double, double, double) override {}
    void storeRodMeasurementSettings() override {}
    void storeCheckTiePoint(std::uint8_t) override {}
    void clearCheckTiePoints() override { ++checkTieClears; }
    ApplicationC* createOffsetAppl(std::uint8_t code) override { return new FncApplD("offset " + std::to_string(code)); }
    ApplicationC* createSecondOffsetAppl() override { return new FncApplD("second offset"); }
    ApplicationC* createHeightTransferAppl(std::int32_t variant, std::int32_t flag) override
    {
        return new FncApplD("height " + std::to_string(variant) + " " + std::to_string(flag));
    }
    ApplicationC* createHiddenPointAppl(std::int32_t flag) override
    {
        return new FncApplD("hidden " + std::to_string(flag));
    }
    ApplicationC* createCheckTieAppl(std::uint8_t code) override { return new FncApplD("tie " + std::to_string(code)); }
    ApplicationC* createBacksightCheckAppl() override { return new FncApplD("backsight"); }
    bool runHiddenPointNotActiveBox() override
    {
        ++hiddenBoxes;
        return true;
    }
    int checkTieClears = 0;
    int hiddenBoxes = 0;
};

class FncSettingsD : public SettingsServicesIC
{
public:
    ApplicationC* createSettingsCommonAppl(std::int32_t) override { return nullptr; }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t code, std::int32_t value) override
    {
        return new FncApplD("edm " + std::to_string(code) + " " + std::to_string(value));
    }
    void destroySettingsCache() override {}
    DialogAdgC* createPinDialog(std::int16_t id, std::int32_t, std::int32_t, std::uint8_t) override
    {
        return new UserDialogAdgC(id);
    }
};

class FncMenuTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        FSMgrIC::install(FSMgrC::getInstance());
        TPLMgrC::getInstance();
        m_values = std::make_unique<FncPinValuesD>(SPLMgrIC::instance());
        SPLMgrIC::install(m_values.get());
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(devSetStatus(173, 0), 0);
        for (unsigned short id : {39, 76, 36, 41, 40})
            ASSERT_EQ(devSetStatus(id, 0), 0) << id;
        devSetSysAscii(913, "");
        FSItemC::clearLastStoredRef();
        clearSavedFncMenuState();
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        FieldProgramsIC::install(nullptr);
        SettingsServicesIC::install(nullptr);
        CodeListManagerC::destroyInstance();
        FSStorageC::destroyInstance();
        SettingsCacheC::destroyInstance();
        clearSavedFncMenuState();
        FSItemC::clearLastStoredRef();
        SPLMgrIC::install(SPLMgrC::getInstance());
        FSMgrIC::install(&m_files);
        MsgBoxFixture::TearDown();
    }
    static short status(unsigned short id)
    {
        short value = -99;
        devGetStatus(id, value);
        return value;
    }
    std::vector<int> shownSince(std::size_t before) const
    {
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    // The boxes a call shows, each closed by one of the keys (ESC when
    // none is given).
    template <class F> std::vector<int> boxesOf(F call, std::vector<std::int32_t> keys = {KEY_ESC, KEY_ESC, KEY_ESC})
    {
        for (std::int32_t code : keys)
            pushKey(code);
        const std::size_t before = m_factory.shown.size();
        call();
        drainPending();
        return shownSince(before);
    }
    CommandC* key(EventHandlerC& handler, std::int32_t code)
    {
        KeyEvtC* event = keyEvent(code);
        CommandC* command = nullptr;
        handler.handleEvent(event, command);
        delete event;
        return command;
    }
    CommandC* press(FncDlgC& menu, int index)
    {
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&menu.getButton(index));
        menu.filterCommand(command);
        return command;
    }
    MenuApplC* startMenu()
    {
        auto* menu = new MenuApplC();
        return m_quill->startApplication(menu) == 0 ? menu : nullptr;
    }
    // A menu opened over the top application; closed by closeMenu.
    FncDlgC* openMenu(std::uint8_t recording, std::uint8_t caller)
    {
        ApplicationC* top = m_quill->getTopApplication();
        auto* menu = new FncDlgC(recording, caller, '0');
        if (top == nullptr || !top->pushDialog(menu))
        {
            delete menu;
            return nullptr;
        }
        return menu;
    }
    void closeMenu() { delete m_quill->getTopApplication()->popDialog(); }
    std::uint64_t runTimed(MsgBoxAdgC& box, int& answer)
    {
        const std::uint64_t start = m_clock.nowMs();
        {
            // Steps only while the box waits for its next event: it stops
            // once the box has closed.
            entry::ClockPumpC pump(m_clock, 20);
            answer = box.run();
        }
        return m_clock.nowMs() - start;
    }

    // Job records.
    static void makeJob(const char* name)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.store()) << name;
    }
    static FSRecordRefT storeScheme(const char* job, std::uint8_t app)
    {
        FSCodingSchemeC scheme;
        scheme.setJobName(job);
        scheme.setAppId(app);
        EXPECT_TRUE(scheme.store());
        return scheme.getRecordRef();
    }
    static FSRecordRefT storeValue(const char* job, const char* id, std::uint8_t app)
    {
        FSThematicCodingValueC value;
        value.setJobName(job);
        value.setAppId(app);
        value.setPointId(id);
        value.setCodingSchemeRef(storeScheme(job, app));
        EXPECT_TRUE(value.store());
        return value.getRecordRef();
    }
    static FSRecordRefT storeMeasurement(const char* job, const char* id, std::uint8_t app, const FSRecordRefT* code)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setPointId(id);
        m.setAppId(app);
        if (code != nullptr)
            m.setLinkedRef(*code);
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    // A survey point with its code, the code recorded before the point.
    static void recordPointWithCode(const char* job, const char* id, std::uint8_t app = 'k')
    {
        const FSRecordRefT code = storeValue(job, id, app);
        storeMeasurement(job, id, app, &code);
    }
    static int countOf(const char* job, std::uint8_t type)
    {
        FSUserIteratorC it;
        it.setJobName(job);
        it.addItemType(type);
        it.start(false);
        return it.getCount();
    }
    // Measurements, coding values and schemes of the job: 100, 10, 1 each.
    static int records(const char* job)
    {
        return countOf(job, FS_ITEM_MEASUREMENT) * 100 + countOf(job, FS_ITEM_THEMATIC_CODING) * 10 +
               countOf(job, FS_ITEM_CODING_SCHEME);
    }
    static std::string text(unsigned short id)
    {
        char value[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, value);
        return value;
    }

    std::unique_ptr<FncPinValuesD> m_values;
    std::unique_ptr<QuillC> m_quill;
    FncProgramsD m_programs;
    FncSettingsD m_settings;
};

std::vector<std::int32_t> fncKinds(const FncItemListC& list)
{
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < list.getCount(); ++i)
        kinds.push_back(list.getEntry(i).kind);
    return kinds;
}
} // namespace

TEST_F(FncMenuTest, TheMonochromeMenuFromTheMainMenuHasThreeTitledPages)
{
    // The colour order (the headless run shows it): two pages, the second
    // offset alone on the second.
    EXPECT_EQ(FncItemListC::kindsFor(true),
              (std::vector<std::int32_t>{15, 1, 5, 7, 16, 14, 3}));
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    FncDlgC* fnc = openMenu('d', 'd');
    ASSERT_NE(fnc, nullptr);
    const FncItemListC& items = fnc->getItems();
    EXPECT_EQ(fncKinds(items),
              (std::vector<std::int32_t>{15, 1, 2, 5, 6, 9, 4, 7, 14, 17, 8, 11, 13, 10, 12, 0, 0, 0}));
    EXPECT_TRUE(items.areIconsLoaded());
    EXPECT_EQ(fnc->getPageCount(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(narrow(fnc->getPageTitle(page)), "Functions " + std::to_string(page + 1) + "/3");
    // Light usable, touch absent, free coding grey (code 'd' records no
    // codes), the PIN grey with the PIN off; height transfer, hidden point
    // and check tie usable.
    struct StateT
    {
        int index;
        std::int32_t state;
    };
    for (const StateT& s : {StateT{10, 0}, StateT{4, 1}, StateT{5, 1}, StateT{13, 0}, StateT{11, 0}, StateT{14, 0},
                            StateT{0, 0}, StateT{15, 2}})
        EXPECT_EQ(fnc->getButton(s.index).getEditState(), s.state) << s.index;
    // The buttons show the icons and count the items only.
    EXPECT_NE(fnc->getButton(0).getBitmap(), nullptr);
    EXPECT_EQ(fnc->getButton(0).getNumber(), 1);
    EXPECT_EQ(fnc->getButton(14).getNumber(), 15);
    EXPECT_EQ(narrow(fnc->getButton(0).getCaption()), "Main menu");
    EXPECT_EQ(BitmapStoreC::getInstance()->contains(FncItemListC::COLOUR_ONLY_ICON), false);
    EXPECT_TRUE(BitmapStoreC::getInstance()->contains(FncItemListC::FIRST_ICON));
    // The page key turns the three pages and wraps.
    auto* widget = dynamic_cast<DialogWdgC*>(fnc->getWidget());
    ASSERT_NE(widget, nullptr);
    for (int expected : {1, 2, 0})
    {
        CommandC* command = key(*fnc, 18);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(widget->getCurrentPageIndex(), expected);
    }
    // A grey item only beeps; the last choice stays none.
    const int beeps = calls("beepAlarm");
    CommandC* grey = press(*fnc, 4);
    EXPECT_EQ(grey->getKind(), CMD_KIND_NOP);
    delete grey;
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(fnc->getLastQuickFunction(), QUICK_FUNC_NONE);
    // ESC closes it; closing releases the icons.
    CommandC* esc = key(*fnc, KEY_ESC);
    auto* close = DlgCmdC::fromCommand(esc);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getOperation(), DLG_OP_CLOSE);
    delete esc;
    closeMenu();
    EXPECT_FALSE(BitmapStoreC::getInstance()->contains(FncItemListC::FIRST_ICON));
}

TEST_F(FncMenuTest, TheCallerDecidesWhatIsGrey)
{
    struct CaseT
    {
        std::uint8_t recording;
        std::uint8_t caller;
        std::vector<std::int32_t> grey;
        std::vector<std::int32_t> usable;
    };
    const CaseT cases[] = {
        {'Y', 'Y', {FNC_ITEM_OFFSET, FNC_ITEM_CHECK_TIE, FNC_ITEM_SECOND_OFFSET}, {FNC_ITEM_FREE_CODING}},
        {'Y', 'X', {}, {FNC_ITEM_OFFSET, FNC_ITEM_CHECK_TIE, FNC_ITEM_SECOND_OFFSET}},
        {'b',
         'b',
         {FNC_ITEM_TARGET_TOGGLE, FNC_ITEM_DELETE_LAST, FNC_ITEM_HEIGHT_TRANSFER, FNC_ITEM_HIDDEN_POINT,
          FNC_ITEM_BACKSIGHT_CHECK, FNC_ITEM_CHECK_TIE, FNC_ITEM_OFFSET, FNC_ITEM_TRACKING},
         {FNC_ITEM_FREE_CODING, FNC_ITEM_LEVEL, FNC_ITEM_SECOND_OFFSET}},
        {'d', 'd', {FNC_ITEM_FREE_CODING}, {FNC_ITEM_HEIGHT_TRANSFER, FNC_ITEM_HIDDEN_POINT, FNC_ITEM_CHECK_TIE}},
        // Road programs (96) record codes; construction (92) has no
        // backsight check.
        {96, 96, {FNC_ITEM_CHECK_TIE}, {FNC_ITEM_FREE_CODING}},
    };
    makeJob("JOB1"); // a measurement job: the backsight check has a job
    for (const CaseT& c : cases)
    {
        for (std::int32_t kind : c.grey)
            EXPECT_EQ(FncItemListC::stateOf(kind, c.recording, c.caller), 1) << c.caller << " kind " << kind;
        for (std::int32_t kind : c.usable)
            EXPECT_EQ(FncItemListC::stateOf(kind, c.recording, c.caller), 0) << c.caller << " kind " << kind;
    }
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_BACKSIGHT_CHECK, 92, 92), 1);
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_BACKSIGHT_CHECK, 'k', 'k'), 0);
    // The switches of the device: 39 locks the target toggle and the laser
    // pointer; the PIN item follows the start-up PIN.
    ASSERT_EQ(devSetStatus(39, 1), 0);
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_LASER_POINTER, 'k', 'k'), 1);
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_TARGET_TOGGLE, 'k', 'k'), 1);
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_PIN, 'k', 'k'), 1);
    m_values->pin = 3;
    EXPECT_EQ(FncItemListC::stateOf(FNC_ITEM_PIN, 'k', 'k'), 0);
    m_values->pin = 0;

    // Opened from traverse, the grey offset only beeps; from a traverse
    // point it starts the offset with the recording code.
    FieldProgramsIC::install(&m_programs);
    ASSERT_NE(startMenu(), nullptr);
    for (std::uint8_t caller : {'Y', 'X'})
    {
        FncDlgC* fnc = openMenu('Y', caller);
        ASSERT_NE(fnc, nullptr);
        const int beeps = calls("beepAlarm");
        const std::string started = fncStarted(press(*fnc, 2));
        EXPECT_EQ(started, caller == 'Y' ? "" : "offset 89") << caller;
        EXPECT_EQ(calls("beepAlarm"), beeps + (caller == 'Y' ? 1 : 0));
        EXPECT_EQ(fnc->getLastQuickFunction(), caller == 'Y' ? QUICK_FUNC_NONE : 5);
        closeMenu();
    }
}

TEST_F(FncMenuTest, PageAndFocusCarryOverUntilTheMainMenuResetsThem)
{
    ASSERT_NE(startMenu(), nullptr);
    FncDlgC* fnc = openMenu('d', 'd');
    ASSERT_NE(fnc, nullptr);
    delete key(*fnc, 18);
    delete key(*fnc, KEY_RIGHT);
    fnc->onUpdate();
    EXPECT_EQ(fnc->getPageIndex(), 1);
    const std::int16_t focused = fnc->getFocusId();
    EXPECT_GT(focused, 4011);
    EXPECT_LE(focused, 4016);
    closeMenu();
    EXPECT_TRUE(FncDlgC::hasSavedState());
    // Reopened: the same page and button.
    fnc = openMenu('d', 'd');
    ASSERT_NE(fnc, nullptr);
    fnc->onUpdate();
    EXPECT_EQ(fnc->getPageIndex(), 1);
    EXPECT_EQ(fnc->getFocusId(), focused);
    closeMenu();
    // Back at the main menu the main object resets the menus: page 1, first
    // button.
    MainMenuC().resetFncMenuState();
    EXPECT_FALSE(FncDlgC::hasSavedState());
    fnc = openMenu('d', 'd');
    ASSERT_NE(fnc, nullptr);
    fnc->onUpdate();
    EXPECT_EQ(fnc->getPageIndex(), 0);
    EXPECT_EQ(fnc->getFocusId(), FncDlgC::FIRST_BUTTON);
    // The arrows: down three places, left wraps inside the page over grey
    // and blank buttons (place 4, free coding, and 5, the PIN, are grey).
    delete key(*fnc, KEY_DOWN);
    EXPECT_EQ(fnc->getFocusId(), 4008);
    delete key(*fnc, KEY_RIGHT);
    EXPECT_EQ(fnc->getFocusId(), 4005);
    delete key(*fnc, KEY_LEFT);
    EXPECT_EQ(fnc->getFocusId(), 4008);
    delete key(*fnc, KEY_UP);
    EXPECT_EQ(fnc->getFocusId(), 4005);
    closeMenu();
}

TEST_F(FncMenuTest, InsideTheMenuFncAndMostUserKeysOnlyBeep)
{
    ASSERT_NE(startMenu(), nullptr);
    FncDlgC* fnc = openMenu('k', 'k');
    ASSERT_NE(fnc, nullptr);
    ASSERT_EQ(devSetStatus(204, 14), 0);
    const int beeps = calls("beepAlarm");
    for (std::int32_t code : {KEY_USER1, KEY_SYSTEM})
    {
        CommandC* command = key(*fnc, code);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
    }
    EXPECT_EQ(calls("beepAlarm"), beeps + 2);
    // The laser pointer runs inside the menu, which stays.
    ASSERT_EQ(devSetStatus(229, 3), 0);
    EXPECT_EQ(boxesOf([&] { delete key(*fnc, KEY_USER2); }), (std::vector<int>{5940}));
    EXPECT_EQ(status(36), 1);
    closeMenu();
}

TEST_F(FncMenuTest, TrackingToggles)
{
    struct CaseT
    {
        short mode;
        short back;
        short expected;
        short expectedBack;
        int box;
    };
    const CaseT cases[] = {{1, 0, 5, 1, 5905}, {5, 1, 1, 1, 5910}, {0, 1, 5, 0, 5905}, {5, 7, 0, 7, 5910},
                           {6, 0, 9, 0, 5905}, {9, 0, 7, 0, 5910}, {10, 0, 10, 0, 5900}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(161, c.mode), 0);
        ASSERT_EQ(devSetStatus(211, c.back), 0);
        std::int32_t result = -1;
        EXPECT_EQ(boxesOf([&] { result = toggleTracking('k'); }), (std::vector<int>{c.box})) << c.mode;
        EXPECT_EQ(result, c.box == 5900 ? 0 : 1) << c.mode;
        EXPECT_EQ(status(161), c.expected) << c.mode;
        EXPECT_EQ(status(211), c.expectedBack) << c.mode;
    }
}

TEST_F(FncMenuTest, UnitsCycle)
{
    struct CaseT
    {
        short stored;
        short expected;
    };
    for (const CaseT& c : {CaseT{0, 1}, CaseT{1, 2}, CaseT{2, 7}, CaseT{7, 0}, CaseT{3, 1}})
    {
        ASSERT_EQ(devSetStatus(41, c.stored), 0);
        cycleDistanceUnit();
        EXPECT_EQ(status(41), c.expected) << c.stored;
    }
    for (const CaseT& c : {CaseT{0, 1}, CaseT{3, 0}})
    {
        ASSERT_EQ(devSetStatus(40, c.stored), 0);
        cycleAngleUnit();
        EXPECT_EQ(status(40), c.expected) << c.stored;
    }
}

TEST_F(FncMenuTest, SwitchesShowTheirBoxes)
{
    // Light on a monochrome display: on at 100 (209 is 0), then off.
    ASSERT_EQ(devSetStatus(33, 0), 0);
    ASSERT_EQ(devSetStatus(209, 0), 0);
    for (short expected : {100, 0})
    {
        EXPECT_EQ(boxesOf([] { toggleLight(); }), (std::vector<int>{6755})) << expected;
        EXPECT_EQ(status(33), expected);
    }
    // Touch: status 28 flips, the box says which way.
    ASSERT_EQ(devSetStatus(28, 1), 0);
    for (short expected : {0, 1})
    {
        EXPECT_EQ(boxesOf([] { toggleTouchInput(); }), (std::vector<int>{6755})) << expected;
        EXPECT_EQ(status(28), expected);
    }
    // The laser pointer: on, off; refused with 39 = 1.
    for (int box : {5940, 5950})
    {
        std::int32_t result = 0;
        EXPECT_EQ(boxesOf([&] { result = toggleLaserPointer(); }), (std::vector<int>{box}));
        EXPECT_EQ(result, 1);
    }
    ASSERT_EQ(devSetStatus(39, 1), 0);
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(toggleLaserPointer(), 0);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(status(36), 0);
}

TEST_F(FncMenuTest, UserKeysFollowTheMainLevelAndMenuRules)
{
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(dynamic_cast<MnuM1DlgC*>(menu->getTopDialog()), nullptr);
    // Refused at the main level: beep and no-op.
    for (short function : {4, 6, 7, 8, 13, 14, 18, 20})
    {
        ASSERT_EQ(devSetStatus(204, function), 0);
        const int beeps = calls("beepAlarm");
        CommandC* command = key(*menu, KEY_USER1);
        ASSERT_NE(command, nullptr) << function;
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << function;
        delete command;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << function;
    }
    // 19 gives no command at the dialog (the application then answers).
    ASSERT_EQ(devSetStatus(204, 19), 0);
    {
        CommandC* command = nullptr;
        KeyEvtC* event = keyEvent(KEY_USER1);
        menu->getTopDialog()->handleEvent(event, command);
        delete event;
        EXPECT_EQ(command, nullptr);
        delete command;
    }
    // The laser pointer runs for the main menu; delete last shows 3120.
    ASSERT_EQ(devSetStatus(204, 3), 0);
    EXPECT_EQ(boxesOf([&] { delete key(*menu, KEY_USER1); }), (std::vector<int>{5940}));
    ASSERT_EQ(devSetStatus(229, 10), 0);
    EXPECT_EQ(boxesOf([&] { delete key(*menu, KEY_USER2); }), (std::vector<int>{3120}));
    // FNC opens the menu for the main menu's codes.
    CommandC* command = key(*menu, KEY_SYSTEM);
    auto* open = DlgCmdC::fromCommand(command);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getOperation(), DLG_OP_OPEN);
    auto* fnc = dynamic_cast<FncDlgC*>(open->getDialog());
    ASSERT_NE(fnc, nullptr);
    EXPECT_EQ(fnc->getRecordingCode(), 'd');
    EXPECT_EQ(fnc->getCallerCode(), 'd');
    EXPECT_EQ(fnc->getCodingSubId(), '0');
    delete fnc;
    delete command;

    // The settings and tools menus run the switches and dialogs and leave
    // the rest to the application.
    MenuSettingsDlgC settings;
    MnuToolsDlgC tools;
    for (DialogAdgC* dialog : {static_cast<DialogAdgC*>(&settings), static_cast<DialogAdgC*>(&tools)})
    {
        ASSERT_EQ(devSetStatus(204, 4), 0);
        CommandC* none = nullptr;
        KeyEvtC* event = keyEvent(KEY_USER1);
        dialog->handleEvent(event, none);
        EXPECT_EQ(none, nullptr);
        delete none;
        ASSERT_EQ(devSetStatus(204, 3), 0);
        CommandC* run = nullptr;
        EXPECT_EQ(boxesOf([&] { dialog->handleEvent(event, run); }).size(), 1u);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getKind(), CMD_KIND_NOP);
        delete run;
        delete event;
    }
    // The main object's global functions.
    for (short function : {1, 3, 14, 17, 2, 20})
    {
        ASSERT_EQ(devSetStatus(229, function), 0);
        EXPECT_EQ(isGlobalUserKeyFunction(KEY_USER2), function != 2 && function != 20) << function;
    }
    EXPECT_EQ(getUserKeyFunction(KEY_ENTER), QUICK_FUNC_NONE);
}

TEST_F(FncMenuTest, QuickFunctionsThatOnlyBeepOrAsk)
{
    // 13 and 20 (none) beep and leave the pending command; the PIN dialog
    // with the PIN off beeps with a no-op.
    for (std::int32_t function : {13, 20, 19})
    {
        const int beeps = calls("beepAlarm");
        CommandC* command = nullptr;
        runQuickFunction(function, 'k', command);
        EXPECT_EQ(command, nullptr) << function;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << function;
    }
    {
        const int beeps = calls("beepAlarm");
        CommandC* command = nullptr;
        runQuickFunction(15, 'k', command);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    }
    // With the PIN on, the PIN entry opens over the current dialog (the
    // menu replaces itself with it).
    m_values->pin = 2;
    SettingsServicesIC::install(&m_settings);
    {
        CommandC* command = nullptr;
        runQuickFunction(15, 'k', command);
        auto* open = DlgCmdC::fromCommand(command);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->getOperation(), DLG_OP_OPEN);
        ASSERT_NE(open->getDialog(), nullptr);
        EXPECT_EQ(open->getDialog()->getId(), 1750);
        delete open->getDialog();
        delete command;
    }
    m_values->pin = 0;
    // Main menu: at the main menu only the beep; from a program the
    // question, answer 1 back to the main level, 0 stays.
    MenuApplC* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    {
        const int beeps = calls("beepAlarm");
        CommandC* command = nullptr;
        runQuickFunction(14, 'k', command);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    }
    ASSERT_EQ(m_quill->startApplication(new FncApplD("program")), 0);
    for (std::int32_t answerKey : {KEY_SOFT1, KEY_SOFT4})
    {
        CommandC* command = new NopCmdC();
        EXPECT_EQ(boxesOf([&] { runQuickFunction(14, 'k', command); }, {answerKey}), (std::vector<int>{5980}));
        auto* back = dynamic_cast<ApplCmdC*>(command);
        if (answerKey == KEY_SOFT1)
        {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->getOperation(), APPL_OP_RETURN_TO_MAIN);
            EXPECT_EQ(back->getApplication(), nullptr);
        }
        else
        {
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        }
        delete command;
    }
}

TEST_F(FncMenuTest, ApplicationsStartThroughTheirSlots)
{
    makeJob("JOB1");
    struct CaseT
    {
        std::int32_t function;
        std::int32_t code;
        std::string started;
    };
    const CaseT cases[] = {{5, 'k', "offset 107"}, {12, 'j', "tie 106"},   {9, 'k', "hidden 1"},
                           {4, 'k', "height 0 1"}, {16, 'k', "backsight"}, {18, 'k', "edm 107 1"},
                           {6, 'k', "coding"}};
    // Without the programs: the "not available" box and a no-op, nothing
    // started (free coding is built in).
    for (const CaseT& c : cases)
    {
        if (c.function == 6)
            continue;
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] { runQuickFunction(c.function, c.code, command); }), (std::vector<int>{6755}))
            << c.function;
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
    }
    FieldProgramsIC::install(&m_programs);
    SettingsServicesIC::install(&m_settings);
    for (const CaseT& c : cases)
    {
        CommandC* command = new NopCmdC();
        runQuickFunction(c.function, c.code, command);
        EXPECT_EQ(fncStarted(command), c.started) << c.function;
    }
    // Free coding takes the program code and allows by it.
    EXPECT_EQ(CodeListManagerC::instance()->getAppId(), 'k');
    EXPECT_TRUE(CodeListManagerC::instance()->isAcceptAllowed());
    EXPECT_TRUE(CodeListManagerC::instance()->isRecordAllowed());
    // Refusals: hidden point from remote height ('m') shows its box; the
    // backsight check from construction (92) its box; the second offset
    // from 'Z' starts nothing.
    CommandC* command = nullptr;
    runQuickFunction(9, 'm', command);
    EXPECT_EQ(m_programs.hiddenBoxes, 1);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    command = nullptr;
    EXPECT_EQ(boxesOf([&] { runQuickFunction(16, 92, command); }), (std::vector<int>{6770}));
    EXPECT_EQ(fncStarted(command), "");
    command = new NopCmdC();
    startSecondOffsetApplication(command, 'Z');
    EXPECT_EQ(command, nullptr);
    startSecondOffsetApplication(command, 'k');
    EXPECT_EQ(fncStarted(command), "second offset");
    // The menu's height transfer: variant 1 for a recording code 'm'.
    ASSERT_NE(startMenu(), nullptr);
    FncDlgC* fnc = openMenu('m', 'g');
    ASSERT_NE(fnc, nullptr);
    EXPECT_EQ(fncStarted(press(*fnc, 13)), "height 1 1");
    EXPECT_EQ(fnc->getLastQuickFunction(), 4);
    closeMenu();
}

TEST_F(FncMenuTest, DeleteLastRecordRemovesThePointWithItsCodeAfterTheQuestion)
{
    FieldProgramsIC::install(&m_programs);
    makeJob("JOB1");
    ASSERT_EQ(devSetSysAscii(913, "JOB1"), 0);
    ASSERT_EQ(devSetSysAscii(11, "P9"), 0);
    recordPointWithCode("JOB1", "P7");
    ASSERT_EQ(records("JOB1"), 111);
    // Answer 0: nothing deleted.
    EXPECT_EQ(boxesOf([] { deleteLastRecord('k'); }, {KEY_SOFT4}), (std::vector<int>{3100}));
    EXPECT_EQ(records("JOB1"), 111);
    // Answer 1: both records and the scheme go, the id comes back, the
    // check-tie points are cleared, the confirmation follows.
    EXPECT_EQ(boxesOf([] { deleteLastRecord('k'); }, {KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(records("JOB1"), 0);
    EXPECT_EQ(text(11), "P7");
    EXPECT_EQ(m_programs.checkTieClears, 1);
    EXPECT_EQ(calls("beepLong"), 1);
    // Again: nothing left to delete.
    EXPECT_EQ(boxesOf([] { deleteLastRecord('k'); }), (std::vector<int>{3150}));

    // A free code recorded after a measurement: only the code goes.
    storeMeasurement("JOB1", "P8", 'k', nullptr);
    storeValue("JOB1", "P8", 96);
    ASSERT_EQ(records("JOB1"), 111);
    EXPECT_EQ(boxesOf([] { deleteLastRecord(96); }, {KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(records("JOB1"), 100);
    EXPECT_EQ(text(11), "P7");

    // The code recorded after the point, the point rewritten with its
    // link: the last record is the code, and both go.
    {
        FSMeasurementC m;
        m.setJobName("JOB1");
        m.setPointId("P9");
        m.setAppId('k');
        ASSERT_TRUE(m.store());
        const FSRecordRefT code = storeValue("JOB1", "P9", 'k');
        ASSERT_TRUE(m.setLinkedRef(code));
        ASSERT_TRUE(m.update());
    }
    ASSERT_EQ(records("JOB1"), 211);
    EXPECT_EQ(boxesOf([] { deleteLastRecord('k'); }, {KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(records("JOB1"), 100);
    EXPECT_EQ(text(11), "P9");
}

TEST_F(FncMenuTest, DeleteLastRecordRefusesWithItsBoxes)
{
    makeJob("JOB1");
    makeJob("JOB2");
    ASSERT_EQ(devSetSysAscii(913, "JOB1"), 0);
    recordPointWithCode("JOB1", "P1");
    struct CaseT
    {
        const char* what;
        std::function<void()> arrange;
        std::int32_t code;
        int box;
    };
    const CaseT cases[] = {
        {"stake-out", [] {}, 'j', 3120},
        {"main menu", [] {}, 'd', 3120},
        {"serial", [] { devSetStatus(76, 1); }, 'k', 3140},
        {"other job", [] { devSetSysAscii(913, "JOB2"); }, 'k', 3130},
        {"other program", [] { recordPointWithCode("JOB1", "P2", 'j'); }, 'k', 3130},
        {"station",
         [] {
             FSStationC station;
             station.setJobName("JOB1");
             station.setAppId('k');
             ASSERT_TRUE(station.store());
         },
         'k', 3130},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_EQ(devSetSysAscii(913, "JOB1"), 0);
        c.arrange();
        const int before = records("JOB1");
        EXPECT_EQ(boxesOf([&] { deleteLastRecord(c.code); }), (std::vector<int>{c.box})) << c.what;
        EXPECT_EQ(records("JOB1"), before) << c.what;
    }
    // The function-key menu of stake-out: box 3120, then the menu closes.
    ASSERT_NE(startMenu(), nullptr);
    FncDlgC* fnc = openMenu('j', 'j');
    ASSERT_NE(fnc, nullptr);
    CommandC* command = nullptr;
    EXPECT_EQ(boxesOf([&] { command = press(*fnc, 3); }), (std::vector<int>{3120}));
    auto* close = DlgCmdC::fromCommand(command);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getOperation(), DLG_OP_CLOSE);
    EXPECT_EQ(fnc->getLastQuickFunction(), 10);
    delete command;
    closeMenu();
}

TEST_F(FncMenuTest, TheDeleteBoxesCloseAfter1600Ms)
{
    const int longBeeps = calls("beepLong");
    const int alarms = calls("beepAlarm");
    DlrConfirmationDlgC done;
    DlrNotPermitted1DlgC refused;
    EXPECT_EQ(calls("beepLong"), longBeeps + 1);
    EXPECT_EQ(calls("beepAlarm"), alarms + 1);
    for (TableMsgBoxC* box : {static_cast<TableMsgBoxC*>(&done), static_cast<TableMsgBoxC*>(&refused)})
    {
        int answer = -2;
        const std::uint64_t took = runTimed(*box, answer);
        EXPECT_EQ(answer, 0) << box->getId();
        EXPECT_GE(took, 1600u) << box->getId();
        EXPECT_LT(took, 1800u) << box->getId();
    }
}

TEST_F(FncMenuTest, DeleteLastRecordShowsItsBoxesInTheirOrder)
{
    // The six boxes as built: bar, buttons, display time, beep.
    struct BoxT
    {
        std::int16_t id;
        std::int16_t bar;
        std::vector<std::int16_t> buttons;
        std::int32_t ms;
        MsgBoxRowT::BeepT beep;
    } boxes[] = {
        {3100, 3101, {3102, 3103}, 0, MsgBoxRowT::BEEP_NONE},   {3110, 3111, {3112}, 1600, MsgBoxRowT::BEEP_LONG},
        {3120, 2, {}, 1600, MsgBoxRowT::BEEP_ALARM},            {3130, 2, {}, 1600, MsgBoxRowT::BEEP_ALARM},
        {3140, 3141, {3142}, 1600, MsgBoxRowT::BEEP_ALARM},     {3150, 2, {}, 1600, MsgBoxRowT::BEEP_ALARM},
    };
    for (const BoxT& b : boxes)
    {
        const MsgBoxRowT* row = fncMsgBoxTable().find(b.id);
        ASSERT_NE(row, nullptr) << b.id;
        EXPECT_EQ(row->bar, b.bar) << b.id;
        std::vector<std::int16_t> buttons;
        for (std::int16_t key : row->softkeys)
            if (key != MsgBoxRowT::NONE)
                buttons.push_back(key);
        EXPECT_EQ(buttons, b.buttons) << b.id;
        EXPECT_EQ(row->timerMs, b.ms) << b.id;
        EXPECT_EQ(row->beep, b.beep) << b.id;
    }

    // Each step before the next: the first that applies shows its box, and
    // only the last step deletes.
    makeJob("JOB1");
    makeJob("JOB2");
    makeJob("JOB3");
    struct CaseT
    {
        const char* what;
        std::function<void()> arrange;
        std::int32_t code;
        std::vector<std::int32_t> keys;
        std::vector<int> shown;
        int deleted;
    };
    const CaseT cases[] = {
        {"1 before 2: another program while recording to the serial interface",
         [] {
             recordPointWithCode("JOB1", "P1");
             devSetStatus(76, 1);
         },
         'j', {KEY_ESC}, {3120}, 0},
        {"2 before 3: serial recording without a last record",
         [] {
             FSItemC::clearLastStoredRef();
             devSetStatus(76, 1);
         },
         'k', {KEY_ESC}, {3140}, 0},
        {"3: no last record", [] { FSItemC::clearLastStoredRef(); }, 'k', {KEY_ESC}, {3150}, 0},
        {"4 before 6: a station of another job",
         [] {
             FSStationC station;
             station.setJobName("JOB2");
             station.setAppId('j');
             ASSERT_TRUE(station.store());
         },
         'k', {KEY_ESC}, {3130}, 0},
        {"5: a measurement that does not load",
         [] {
             const FSRecordRefT gone = storeMeasurement("JOB1", "P2", 'k', nullptr);
             ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(gone, FS_ITEM_MEASUREMENT));
         },
         'k', {}, {}, 0},
        {"5: a code without a measurement before it", [] { storeValue("JOB3", "P3", 'k'); }, 'k', {}, {}, 0},
        {"6: a point of another job", [] { recordPointWithCode("JOB2", "P4"); }, 96, {KEY_ESC}, {3130}, 0},
        {"7: asked, no", [] { recordPointWithCode("JOB1", "P5"); }, 'k', {KEY_SOFT4}, {3100}, 0},
        {"7: asked, yes", [] { recordPointWithCode("JOB1", "P6"); }, 96, {KEY_SOFT1, KEY_ESC}, {3100, 3110}, 111},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_EQ(devSetSysAscii(913, "JOB1"), 0);
        c.arrange();
        const int before = records("JOB1") + records("JOB2");
        EXPECT_EQ(boxesOf([&] { deleteLastRecord(c.code); }, c.keys), c.shown) << c.what;
        EXPECT_EQ(before - records("JOB1") - records("JOB2"), c.deleted) << c.what;
    }
    // Right after a deletion: nothing left to delete.
    EXPECT_EQ(boxesOf([] { deleteLastRecord('k'); }), (std::vector<int>{3150}));
}
