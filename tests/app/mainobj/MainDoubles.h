#pragma once
// Doubles of the later services the main object calls, and the fixture of
// its tests: the real device services and pools on a manual clock (the
// framework fixture), the global-free main object under test, and recorders
// in every provider slot the main object reaches.
#include <atomic>
#include <mutex>
#include <set>
#include <utility>

#include "../framework/ChainDoubles.h"
#include "app/framework/CommonServicesIC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/JobStorageIC.h"
#include "app/framework/JobStorageMainIC.h"
#include "app/framework/MainMenuIC.h"
#include "app/framework/ScreenSaverCtrlC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/SystemMsgBoxesIC.h"
#include "app/framework/TamselC.h"
#include "app/framework/UserKeyFunctionsIC.h"

namespace mo
{
using fw::TestApplC;
using fw::TestDlgC;

// A type of its own, so that MainMenuD::isMenuApplication can tell it from other applications by
// dynamic_cast.
class MenuApplD : public TestApplC
{
public:
    // The same 800 goes to the dialog of createMainMenuDialog; the run test looks for it with
    // isDialogOpen(800).
    MenuApplD() : TestApplC(800) {}
    // Starts non-zero so that resetMenuStateWord, which writes 0, leaves a visible change.
    int stateWord = 7;
};

// Adds nothing but a distinct type, which ProgramsD::isSurveyApplication needs for its cast.
class SurveyApplD : public TestApplC
{
public:
    SurveyApplD() : TestApplC(2700) {}
};

// Records every box run, answering from a table (0 by default).
class BoxesD : public SystemMsgBoxesIC
{
public:
    // Tests count boxes while the main loop runs on its own thread.
    bool runBox(BoxT box, std::int32_t code, int& answer) override
    {
        // Without the lock, a push here could move the vector while count() walks it on the test's
        // thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        runs.emplace_back(box, code);
        // The lookup by count() comes first because operator[] alone would insert an entry for
        // every box asked about.
        answer = answers.count(box) != 0 ? answers[box] : 0;
        return true;
    }
    int count(BoxT box) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& run : runs)
            n += run.first == box ? 1 : 0;
        return n;
    }
    // Reading this directly bypasses the mutex, so do it only while no other thread can run a box;
    // use count() otherwise.
    std::vector<std::pair<BoxT, std::int32_t>> runs;
    // Fill this before the loop starts: runBox reads it under the lock, but a test writing to it
    // takes none.
    std::map<BoxT, int> answers;

private:
    // Mutable because count() is const and still has to lock it.
    mutable std::mutex m_mutex;
};

class MainMenuD : public MainMenuIC
{
public:
    // The double keeps no pointer to what it creates, so the receiver has to delete it. The same
    // holds for the other create methods of these doubles.
    ApplicationC* createMenuApplication() override { return new MenuApplD(); }
    bool isMenuApplication(const ApplicationC* application) const override
    {
        // A null pointer casts to null, so no application at all counts as not being the menu.
        return dynamic_cast<const MenuApplD*>(application) != nullptr;
    }
    DialogAdgC* createMainMenuDialog() override
    {
        ++menuDialogs;
        return new TestDlgC(800);
    }
    // The cast is unchecked: the argument must be a MenuApplD, that is, one for which
    // isMenuApplication is true.
    void resetMenuStateWord(ApplicationC& menu) override { static_cast<MenuApplD&>(menu).stateWord = 0; }
    // The four resets share one counter, so one round of all of them adds 4, and the count does
    // not tell which was called.
    void resetToolsMenuState() override { ++menuResets; }
    void resetSettingsMenuState() override { ++menuResets; }
    void resetFncMenuState() override { ++menuResets; }
    void resetProgramsMenuState() override { ++menuResets; }
    void runLevelDialog() override { ++levelDialogs; }
    bool isProgramAvailable(std::int32_t) override { return true; }
    bool isDemoSlideShowRunning() override { return showRunning; }
    void forgetDemoSlideShow() override { ++showsForgotten; }
    bool startDemoSlideShow(std::int32_t show, bool reload) override
    {
        // Recorded before the answer is given, so a show refused through showHasSlides = false is
        // listed too.
        showsStarted.emplace_back(show, reload);
        return showHasSlides;
    }

    int menuDialogs = 0;
    int menuResets = 0;
    int levelDialogs = 0;
    bool showRunning = false;
    bool showHasSlides = true;
    int showsForgotten = 0;
    std::vector<std::pair<std::int32_t, bool>> showsStarted;
};

class ProgramsD : public FieldProgramsIC
{
public:
    ApplicationC* createSurveyAppl(std::int16_t base, std::int32_t flag) override
    {
        surveyArgs.emplace_back(base, flag);
        return new SurveyApplD();
    }
    bool isSurveyApplication(const ApplicationC* application) const override
    {
        return dynamic_cast<const SurveyApplD*>(application) != nullptr;
    }
    DialogAdgC* createQuickSurveyDialog(ApplicationC&) override
    {
        ++quickDialogs;
        return new TestDlgC(2700);
    }
    ApplicationC* createDataManagerAppl(std::int32_t page) override
    {
        dataManagerPages.push_back(page);
        // The page also becomes the application's number, narrowed to 16 bits; dataManagerPages
        // keeps the full value.
        return new TestApplC(static_cast<std::int16_t>(page));
    }
    void runStorageStatusBox(double ratio, std::int32_t lower) override { storageBoxes.emplace_back(ratio, lower); }
    // Replaces the list instead of appending, so rod holds the three values of the last call, and
    // an empty rod means there was no call.
    void storeHiddenPointRodSettings(double a, double b, double c) override { rod = {a, b, c}; }
    void storeRodMeasurementSettings() override { ++rodMeasurementStores; }
    void storeCheckTiePoint(std::uint8_t code) override { checkTieStores.push_back(code); }
    void clearCheckTiePoints() override { ++checkTieClears; }

    std::vector<std::pair<std::int16_t, std::int32_t>> surveyArgs;
    int quickDialogs = 0;
    std::vector<std::int32_t> dataManagerPages;
    std::vector<std::pair<double, std::int32_t>> storageBoxes;
    std::vector<double> rod;
    int rodMeasurementStores = 0;
    std::vector<int> checkTieStores;
    int checkTieClears = 0;
};

class CommonD : public CommonServicesIC
{
public:
    bool checkCompensatorInRange(bool) override { return inRange; }
    bool runDistanceMeasurement(std::uint8_t) override { return false; }
    // Writes only the terminator, so the caller gets an empty point id. The reference parameter
    // accepts nothing but an array of exactly 18 characters.
    void findNextFreePointId(char (&buffer)[18], std::int32_t, std::int32_t) override { buffer[0] = '\0'; }
    void clearReflectorHeightInRl(bool clear) override { calls.push_back(clear ? "clearRl 1" : "clearRl 0"); }
    void matchPrismTypeToEdmMode() override { calls.push_back("match"); }
    void setUserPrismConstant(double value, std::int32_t option) override
    {
        // std::to_string prints a double with six decimals, so the value 0.0 with option 8 is
        // logged as "prism 0.000000 8". Expected texts must be written that way.
        calls.push_back("prism " + std::to_string(value) + " " + std::to_string(option));
    }
    void syncPrismConstant() override { calls.push_back("sync"); }
    void restorePointIdFromJob() override { calls.push_back("pointId"); }
    void reportPoolChangeToRemote(std::uint16_t entry) override { calls.push_back("report " + std::to_string(entry)); }
    bool isSharedTokenHeld() override { return tokenHeld; }
    void readTiltState() override { calls.push_back("tilt"); }
    void destroyCodeListManager() override { calls.push_back("codelist"); }

    bool inRange = true;
    bool tokenHeld = false;
    // One list for several methods, so a test can check their order as well as their arguments.
    // The methods that only answer a question leave no entry here.
    std::vector<std::string> calls;
};

// One object serves both storage interfaces, so the two slots see the same jobs and flags.
class StorageD : public JobStorageMainIC, public JobStorageIC
{
public:
    bool checkMemoryFull(double& r) override
    {
        ++checks;
        // The measured answer (full) and the remembered mark (markedFull) are separate: a check
        // that finds the memory full changes the mark only if the caller then calls setMemoryFull.
        r = ratio;
        return full;
    }
    bool isMemoryFull() const override { return markedFull; }
    void setMemoryFull(bool f) override { markedFull = f; }
    std::int32_t estimateFreeRecords() override { return estimate; }
    bool needsAnalyze() override { return wantsAnalyze; }
    void analyze() override { ++analyses; }
    bool jobExists(const char* name) override { return jobs.count(name) != 0; }
    bool getFirstJobName(char* name, std::uint32_t size) override
    {
        // With no job stored the caller's buffer stays untouched, and the false return is the only
        // sign of it.
        if (jobs.empty())
            return false;
        // The set is sorted, so "first" means alphabetical: {"BETA", "ALPHA"} yields ALPHA. A name
        // longer than the buffer is cut to size - 1 characters.
        std::snprintf(name, size, "%s", jobs.begin()->c_str());
        return true;
    }
    void destroyStorage() override { ++destroyed; }
    void setOpenFailed(bool failed) override { openFailed = failed; }
    bool isOpenFailed() const override { return openFailed; }
    void closeDatabase() override { ++closes; }
    bool openDatabase() override { return opens; }

    double ratio = 0.5;
    bool full = false;
    bool markedFull = false;
    std::int32_t estimate = 100000;
    bool wantsAnalyze = false;
    int analyses = 0;
    // Atomic because the run test polls it while the loop thread counts.
    std::atomic<int> checks{0};
    std::set<std::string> jobs;
    int destroyed = 0;
    bool openFailed = false;
    int closes = 0;
    bool opens = true;
};

class GraphicsD : public GraphicsServicesIC
{
public:
    bool drawDialog(DialogAdgC& dialog) override
    {
        // Counted before lastDrawn is written, and lastDrawn is not atomic, so seeing the new
        // count does not yet allow reading lastDrawn from another thread.
        ++dialogDraws;
        lastDrawn = dialog.getId();
        return true;
    }
    void setUserFlag() override { ++userFlags; }
    void setScreenOverlay(std::int32_t picture) override { overlay = picture; }
    void startStatusBar() override { ++statusBarStarts; }
    void drawStatusIcons() override { ++iconDraws; }
    void handleStatusBarTouch(const PointT& point) override { taps.push_back(point); }
    void deleteStatusBar() override { ++statusBarDeletes; }
    void loadStatusBitmaps() override { ++bitmapLoads; }
    void releaseBitmaps() override { ++bitmapReleases; }
    void createBusyAnimation() override { ++busyCreates; }
    void deleteBusyAnimation() override { ++busyDeletes; }
    void beginBusyState(std::int16_t id, std::int32_t state) override { busy.emplace_back(id, state); }
    void endBusyState() override { ++busyEnds; }

    std::atomic<int> dialogDraws{0};
    std::atomic<int> iconDraws{0};
    std::int16_t lastDrawn = 0;
    int userFlags = 0;
    // -1 stands for no call so far.
    std::int32_t overlay = -1;
    int statusBarStarts = 0;
    std::vector<PointT> taps;
    int statusBarDeletes = 0;
    int bitmapLoads = 0;
    int bitmapReleases = 0;
    int busyCreates = 0;
    int busyDeletes = 0;
    std::vector<std::pair<std::int16_t, std::int32_t>> busy;
    int busyEnds = 0;
};

class SettingsD : public SettingsServicesIC
{
public:
    ApplicationC* createSettingsCommonAppl(std::int32_t page) override { return made("common " + std::to_string(page)); }
    ApplicationC* createSysInfoAppl() override { return made("sysinfo"); }
    ApplicationC* createCommunicationAppl() override { return made("communication"); }
    ApplicationC* createEdmSetupAppl(std::int32_t a, std::int32_t b) override
    {
        return made("edm " + std::to_string(a) + " " + std::to_string(b));
    }
    void destroySettingsCache() override { ++cacheDeletes; }
    // The applications made here are all alike, so tests tell them apart by the text:
    // createEdmSetupAppl(2, 1) leaves "edm 2 1".
    ApplicationC* made(const std::string& what)
    {
        created.push_back(what);
        return new TestApplC(1);
    }
    std::vector<std::string> created;
    int cacheDeletes = 0;
};

class UserKeysD : public UserKeyFunctionsIC
{
public:
    // Key 23 gets first; any other key number gets second.
    std::int32_t getUserKeyFunction(std::int32_t key) override { return key == 23 ? first : second; }
    void runQuickFunction(std::int32_t function, std::int32_t argument, CommandC*& command) override
    {
        runs.emplace_back(function, argument);
        // Overwrites the caller's pointer with a new command, which the caller then owns;
        // dispatch() runs and deletes it.
        command = new UserCmdC(CMD_KIND_USER, 77);
    }
    std::int32_t first = FUNCTION_NONE;
    std::int32_t second = FUNCTION_NONE;
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
};

// A system utility whose clock the test sets (seconds of the day) and that
// drives a colour display.
class UtilD : public fw::PropertiesD
{
public:
    explicit UtilD(doubles::CallLogC& log) : fw::PropertiesD(log)
    {
        properties[0] = true;
        properties[CSV::PROPERTY_COLOUR_DISPLAY] = true;
    }
    short getTime(char& h, char& m, char& s) override
    {
        // Read once, so that hours, minutes and seconds belong to the same moment even if the test
        // changes the clock in between. For example, 45296 gives 12:34:56.
        const int t = secondsOfDay.load();
        h = static_cast<char>(t / 3600);
        m = static_cast<char>(t / 60 % 60);
        s = static_cast<char>(t % 60);
        return 0;
    }
    std::atomic<int> secondsOfDay{8 * 3600};
};

// The status pool with a wider range for a few statuses whose default
// maxima are below the values the main object writes (220 takes 2, 50 takes
// up to 5) or that the device alone writes (90, the battery level); everything else goes to the real pool.
class WidePoolD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        // Checked with count() because operator[] would insert an unknown id and so divert it from
        // the real pool from then on.
        if (wide.count(id) == 0)
            return CPLMgr::getInstance()->getStatus(id, value);
        value = wide[id];
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        if (wide.count(id) == 0)
            return CPLMgr::getInstance()->setStatus(id, value);
        // No maximum is applied here, and the set of diverted ids stays as the initializer lists
        // it.
        wide[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        // The limits come from the real pool even for the diverted ids, so the maximum reported
        // can be lower than a value setStatus accepts.
        return CPLMgr::getInstance()->getStatusInfo(id, maximum, readable, writable, fixed);
    }
    // Status 90 starts at 100, which keeps the battery warning quiet until a test lowers it, as
    // the run test does with 12.
    std::map<unsigned short, short> wide{{220, 0}, {50, 0}, {90, 100}};
};

class MainFixture : public fw::FrameworkFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so the installs below have the last word on what the slots hold.
        fw::FrameworkFixture::SetUp();
        SystemUtilityIC::install(&util);
        StatusPoolIC::install(&pool);
        SystemMsgBoxesIC::install(&boxes);
        MainMenuIC::install(&menu);
        FieldProgramsIC::install(&programs);
        CommonServicesIC::install(&common);
        JobStorageMainIC::install(&storage);
        JobStorageIC::install(&storage);
        GraphicsServicesIC::install(&graphics);
        SettingsServicesIC::install(&settings);
        UserKeyFunctionsIC::install(&keys);
        // Built after the slots are filled, so that any service it looks up from here on is a
        // double.
        main = std::make_unique<TamselC>();
        main->install();
    }
    void TearDown() override
    {
        // Destroyed while the doubles are still installed, so calls made during its destruction
        // still find them.
        main.reset();
        // The controller is a single shared instance; left alive, it would carry over into the
        // next test.
        ScreenSaverCtrlC::deleteInstance();
        // The pool double dies with the fixture, so the slot goes back to the real pool instead of
        // keeping a dangling pointer.
        StatusPoolIC::install(CPLMgr::getInstance());
        // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct
        // types, and the braced list needs one common type to loop over.
        for (auto off : {+[] { SystemMsgBoxesIC::install(nullptr); }, +[] { MainMenuIC::install(nullptr); },
                         +[] { FieldProgramsIC::install(nullptr); }, +[] { CommonServicesIC::install(nullptr); },
                         +[] { JobStorageMainIC::install(nullptr); }, +[] { JobStorageIC::install(nullptr); },
                         +[] { GraphicsServicesIC::install(nullptr); },
                         +[] { SettingsServicesIC::install(nullptr); },
                         +[] { UserKeyFunctionsIC::install(nullptr); }})
            off();
        fw::FrameworkFixture::TearDown();
    }

    // Hands one event to the main object as the loop does and runs the answer.
    CommandC* dispatch(EventC* event, bool execute = true)
    {
        CommandC* command = nullptr;
        main->handleEvent(event, command);
        // The event is gone before the command runs, so a command must not refer back to it.
        delete event;
        // With execute set the result is null whether or not there was a command. To inspect the
        // answer pass false; the caller then owns the command.
        if (command != nullptr && execute)
        {
            command->execute();
            delete command;
            return nullptr;
        }
        return command;
    }
    // ASSERT_EQ needs a void function and leaves only this helper, so the test itself runs on
    // after a failure.
    void setStatus(unsigned short id, short value) { ASSERT_EQ(devSetStatus(id, value), 0) << id; }
    double sysValue(unsigned short id)
    {
        double display = 0.0, value = 0.0;
        devGetSysValue(id, VALUE_CURRENT, display, value);
        return value;
    }
    std::string sysText(unsigned short id)
    {
        // Zero-filled, so the text is empty if nothing is written; 64 characters must hold the
        // longest text a test reads.
        char text[64] = {};
        devGetSysAscii(id, text);
        return text;
    }

    UtilD util{d.log};
    WidePoolD pool;
    BoxesD boxes;
    MainMenuD menu;
    ProgramsD programs;
    CommonD common;
    StorageD storage;
    GraphicsD graphics;
    SettingsD settings;
    UserKeysD keys;
    // Declared last, so it is destroyed before the doubles even if TearDown did not get to reset
    // it.
    std::unique_ptr<TamselC> main;
};
} // namespace mo
