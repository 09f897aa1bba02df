// The firmware and language upload on packages fwtool's build command (run
// in process) writes into the stick folder of a fresh root, the real boxes
// and layouts, the real language manager and, for language layouts, the real
// loaders; other objects go to a recording double of the loaders (nothing
// here can take firmware). The package list's pages, names and softkey, the
// order of the uploads, the "not found" boxes, the stick asked for and
// pulled, a damaged package, the run with firmware that keeps a usable
// language, the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/settings/FWUActiveLangDlgC.h"
#include "app/settings/FWUFailedMbxC.h"
#include "app/settings/FWUVersionXMbxC.h"
#include "app/settings/FWUXFirmwareMbxC.h"
#include "app/settings/FWUXLanguageMbxC.h"
#include "app/settings/FWULangDlgC.h"
#include "app/settings/FWUUploadDlgC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/settings/FWUploadMainDlgC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "tools/fwtool/FwBuildCommandC.h"

// Named: the test sources share unity batches.
namespace firmwareupload
{
using namespace msgbox;
namespace fs = std::filesystem;

const std::string INSTALLED = std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/";
constexpr std::uint16_t LAYOUT_TYPE = 716;

// Properties 0 (keypad) and 203 (packages of id 383), the configured
// language in memory, the restarts counted, plain ASCII conversions.
class UploadUtilityD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return id == 203 || entry::UtilityD::hasProperty(id); }
    short setSystemLanguage(const char* name) override
    {
        language = name;
        return 0;
    }
    short getSystemLanguage(char* buffer) override
    {
        std::snprintf(buffer, 261, "%s", language.c_str());
        return 0;
    }
    int asciiToWide(char16_t* to, const char* from) override
    {
        int i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<unsigned char>(from[i]);
        to[i] = 0;
        return i + 1;
    }
    void forceRestart() override { ++restarts; }
    std::string language;
    int restarts = 0;
};

// The loaders: headers from the real manager; layouts installed by the real
// loaders, every other object taken as installed; a name listed in failing
// answers its code. Records the first object's name of each upload.
class RecordingLoadersD : public LoaderManagerIC
{
public:
    explicit RecordingLoadersD(LoaderManagerC* real) : m_real(real) {}
    short runUploadWithBusyFlag(const char* file) override
    {
        LDR::LogObjHdrT header;
        std::vector<LDR::CommonPhyHdrT> objects;
        std::vector<char> path(file, file + std::strlen(file) + 1);
        if (m_real->getHeaderData(path.data(), header, objects) != 0 || objects.empty())
            return m_real->runUploadWithBusyFlag(file);
        uploads.push_back(objects.front().szName);
        const auto fail = failing.find(objects.front().szName);
        if (fail != failing.end())
            return fail->second;
        return objects.front().usObjType == LAYOUT_TYPE ? m_real->runUploadWithBusyFlag(file) : 0;
    }
    short getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list) override
    {
        return m_real->getHeaderData(file, header, list);
    }
    bool isUploadBusy() const override { return false; }

    std::vector<std::string> uploads;
    std::map<std::string, short> failing;

private:
    LoaderManagerC* m_real;
};

class FirmwareUploadTest : public MsgBoxFixture
{
protected:
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(FSMgrC::getInstance());
        m_previousLoaders = LoaderManagerIC::instance();
        m_loaders = std::make_unique<RecordingLoadersD>(LoaderManagerC::getInstance(true));
        LoaderManagerIC::install(m_loaders.get());
        LanguageManagerC::destroyInstance();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        fs::create_directories(m_root.host("Hard Disk/System"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        std::ofstream(m_root.outside() + "/body.bin", std::ios::binary) << std::string(300, 'b');
    }
    void TearDown() override
    {
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        LanguageManagerC::destroyInstance();
        LoaderManagerIC::install(m_previousLoaders);
        FSMgrIC::install(&m_doubles.fs);
        MsgBoxFixture::TearDown();
    }

    // "\Hard Disk\System\<file>" as fwtool builds it (its build command,
    // in process): logical type, then one object of the type and name, with
    // the body file given (a small one by default).
    void package(const std::string& file, const std::string& name, std::uint16_t type = LAYOUT_TYPE,
                 std::uint16_t logical = 383, const std::string& body = "")
    {
        fwBuild({"-o", m_root.host("Hard Disk/System/" + file), "--logical-type", std::to_string(logical),
                 "--object",
                 std::to_string(type) + "," + name + ",1.0.0.0,1.1.2026," +
                     (body.empty() ? m_root.outside() + "/body.bin" : body)});
    }
    // "fwtool build" with the arguments given.
    static void fwBuild(std::vector<std::string> args)
    {
        args.insert(args.begin(), "build");
        std::string error;
        ASSERT_EQ(FwBuildCommandC::run(args, error), FwBuildCommandC::DONE) << error;
    }
    // An installed language file of the instrument tree as the file given.
    void install(const std::string& from, const std::string& to)
    {
        fs::copy_file(INSTALLED + from, m_root.host("Internal Memory/System/" + to),
                      fs::copy_options::overwrite_existing);
    }
    std::string bytes(const std::string& relative) const
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> languageFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/System")))
            if (entry.path().extension() == ".lay")
                names.insert(entry.path().filename().string());
        return names;
    }
    // A row's name without the blanks that fill its line.
    static std::string rowName(const FWULangDlgC& list, int row)
    {
        std::string name = narrow(list.getRowName(row));
        EXPECT_EQ(name.size(), static_cast<std::size_t>(FWULangDlgC::NAME_CHARS)) << row;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        return name;
    }
    static void setMode(std::int32_t mode) { FWUploadApplC::setTransferMode(mode); }
    // The file manager's pick: "\Hard Disk\System\<name>".
    static void pick(const char16_t* name)
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->setPath(u"\\Hard Disk\\System"));
        ASSERT_TRUE(list->setLabel(name));
    }
    static int topId(const FWUploadApplC& app)
    {
        return app.getTopDialog() != nullptr ? app.getTopDialog()->getId() : 0;
    }
    template <class DialogT>
    static DialogT& top(FWUploadApplC& app)
    {
        auto* dialog = dynamic_cast<DialogT*>(app.getTopDialog());
        EXPECT_NE(dialog, nullptr) << topId(app);
        return *dialog;
    }
    // Carries a dialog command out as the main loop does; an application
    // command is kept for the test to read. The command's kind (0: none).
    int execute(FWUploadApplC& app, CommandC* command)
    {
        if (command == nullptr)
            return 0;
        app.filterCommand(command);
        const int kind = command->getKind();
        if (kind == CMD_KIND_DLG)
            command->execute();
        if (ApplCmdC* appl = toApplCmd(command))
        {
            m_applOperation = appl->getOperation();
            // A replacing upload starts as the main object starts it, then
            // goes: the dialog it opened on is what the test reads.
            if (auto* next = dynamic_cast<FWUploadApplC*>(appl->getApplication()))
            {
                m_switchedTo = next->start() ? topId(*next) : -1;
                next->stop();
            }
            delete appl->getApplication();
        }
        delete command;
        return kind;
    }
    int press(FWUploadApplC& app, std::int32_t code)
    {
        KeyEvtC key(code, KEY_NO_CHAR);
        CommandC* command = nullptr;
        app.handleEvent(&key, command);
        return execute(app, command);
    }
    // The list's rows chosen as the operator chooses them (0 chosen).
    static void choose(FWULangDlgC& list, const std::vector<int>& rows)
    {
        for (int row : rows)
            list.getRowList(row).select(0);
        list.takeRowChoices();
    }
    // The upload softkey with the boxes answered by the keys given.
    int upload(FWUploadApplC& app, std::initializer_list<std::int32_t> answers)
    {
        for (std::int32_t key : answers)
            pushKey(key);
        return execute(app, top<FWULangDlgC>(app).onUpload());
    }
    // The upload dialog's timer event.
    void runTimer(FWUploadApplC& app)
    {
        FWUUploadDlgC& dialog = top<FWUUploadDlgC>(app);
        ASSERT_TRUE(dialog.getTimer().isRunning());
        TimerEvtC tick(dialog.getTimer().getId());
        CommandC* command = nullptr;
        app.handleEvent(&tick, command);
        execute(app, command);
    }
    std::vector<int> shownSince(std::size_t before) const
    {
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    static bool contains(const std::vector<int>& ids, int id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    UploadUtilityD m_utility{m_doubles.log};
    LoaderManagerIC* m_previousLoaders = nullptr;
    std::unique_ptr<RecordingLoadersD> m_loaders;
    std::int32_t m_applOperation = 0;
    int m_switchedTo = 0;
};

TEST_F(FirmwareUploadTest, NinePackagesMakeTwoPagesAndThePageKeyTurnsBack)
{
    for (int i = 1; i <= 9; ++i)
        package("pack" + std::to_string(i) + ".fw", "Lang" + std::to_string(10 - i));
    setMode(FWUploadApplC::MODE_LANGUAGES);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    FWULangDlgC& list = top<FWULangDlgC>(app);
    ASSERT_EQ(list.getEntries().size(), 9u);
    EXPECT_EQ(list.getPageCount(), 2);
    EXPECT_EQ(narrow(list.getTitle()), "Packages 1/2");
    // Sorted by name: Lang1 first, though its file comes last.
    EXPECT_EQ(rowName(list, 0), "Lang1");
    for (int row = 0; row < FWULangDlgC::ROWS; ++row)
        EXPECT_EQ(list.getRowList(row).getEditState(), 0) << row;
    press(app, FWULangDlgC::NEXT_PAGE_KEY);
    EXPECT_EQ(list.getPage(), 1);
    EXPECT_EQ(narrow(list.getTitle()), "Packages 2/2");
    EXPECT_EQ(rowName(list, 2), "Lang9");
    for (int row = 0; row < FWULangDlgC::ROWS; ++row)
        EXPECT_EQ(list.getRowList(row).getEditState(), row < 3 ? 0 : 2) << row;
    EXPECT_TRUE(rowName(list, 3).empty());
    press(app, FWULangDlgC::NEXT_PAGE_KEY);
    EXPECT_EQ(list.getPage(), 0);
    EXPECT_EQ(rowName(list, 0), "Lang1");
}

TEST_F(FirmwareUploadTest, ALongNameShowsItsEndInTheListAndInTheActiveLanguage)
{
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters
    package("long.fw", name);
    package("short.fw", "Zulu");
    package("main.fw", "Main", 718);
    pick(u"main.fw");
    setMode(FWUploadApplC::MODE_FIRMWARE);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    FWULangDlgC& list = top<FWULangDlgC>(app);
    EXPECT_EQ(rowName(list, 0), name.substr(5));
    choose(list, {0, 2});
    // Two chosen in firmware mode: which becomes current is asked first.
    EXPECT_EQ(upload(app, {}), CMD_KIND_DLG);
    ASSERT_EQ(topId(app), FWUActiveLangDlgC::DIALOG_ID);
    FWUActiveLangDlgC& active = top<FWUActiveLangDlgC>(app);
    EXPECT_EQ(narrow(active.getShownName()), name.substr(9));
    press(app, KEY_RIGHT);
    EXPECT_EQ(narrow(active.getShownName()), "Zulu");
    press(app, KEY_RIGHT);
    EXPECT_EQ(narrow(active.getShownName()), name.substr(9));
    press(app, KEY_LEFT);
    EXPECT_EQ(narrow(active.getShownName()), "Zulu");
}

TEST_F(FirmwareUploadTest, TheUploadSoftkeyIsOffWhileNothingIsChosen)
{
    package("a.fw", "Alpha");
    package("b.fw", "Beta");
    setMode(FWUploadApplC::MODE_LANGUAGES);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    FWULangDlgC& list = top<FWULangDlgC>(app);
    const auto state = [&] { return list.getSoftkeys().findEntry(FWULangDlgC::SOFTKEY_UPLOAD)->state; };
    EXPECT_EQ(state(), 2);
    choose(list, {1});
    EXPECT_EQ(state(), 0);
    list.getRowList(1).select(1);
    list.takeRowChoices();
    EXPECT_EQ(state(), 2);
}

// Language mode uploads every chosen package without asking which becomes
// current; firmware mode puts the picked firmware first, then the packages
// from the end of the sorted list to its start.
TEST_F(FirmwareUploadTest, TheUploadsGoInTheirOrderAndEndInOneRestart)
{
    struct CaseT
    {
        std::int32_t mode;
        std::vector<int> rows;
        std::vector<int> shown;
        std::vector<std::string> uploads;
    } cases[] = {
        {FWUploadApplC::MODE_LANGUAGES, {0, 1, 2}, {6740, 6480, 18590}, {"Gamma", "Beta", "Alpha"}},
        // Two chosen with firmware: which becomes current is asked first; the
        // upload takes its place above the list.
        {FWUploadApplC::MODE_FIRMWARE, {0, 2}, {18580, 6740, 6480, 18530, 18590}, {"Main", "Gamma", "Alpha"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.mode);
        fs::remove_all(m_root.host("Hard Disk/System"));
        fs::create_directories(m_root.host("Hard Disk/System"));
        package("c.fw", "Gamma", 711);
        package("a.fw", "Alpha", 711);
        package("b.fw", "Beta", 711);
        install("Korvex_English.lay", "Korvex_English.lay");
        m_utility.language = "Korvex_English.lay";
        fs::create_directories(m_root.host("Hard Disk/Firmware"));
        fwBuild({"-o", m_root.host("Hard Disk/Firmware/main.fw"), "--object",
                 "718,Main,1.0.0.0,1.1.2026," + m_root.outside() + "/body.bin"});
        ASSERT_FALSE(HasFatalFailure());
        FileListC* files = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        ASSERT_TRUE(files->setPath(u"\\Hard Disk\\Firmware"));
        ASSERT_TRUE(files->setLabel(u"main.fw"));
        setMode(c.mode);
        m_loaders->uploads.clear();
        m_utility.restarts = 0;
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        FWULangDlgC& list = top<FWULangDlgC>(app);
        choose(list, c.rows);
        for (int row : c.rows)
            ASSERT_EQ(list.getEntries()[static_cast<std::size_t>(row)].selected, 1);
        const std::size_t before = m_factory.shown.size();
        upload(app, {KEY_SOFT1, KEY_SOFT1});
        if (topId(app) == FWUActiveLangDlgC::DIALOG_ID)
            execute(app, top<FWUActiveLangDlgC>(app).onConfirm());
        ASSERT_EQ(topId(app), FWUUploadDlgC::DIALOG_ID);
        EXPECT_EQ(shownSince(before), c.shown);
        short uploading = -1;
        devGetStatus(FWUUploadDlgC::UPLOAD_STATUS, uploading);
        EXPECT_EQ(uploading, 0);
        runTimer(app);
        EXPECT_EQ(m_loaders->uploads, c.uploads);
        EXPECT_EQ(m_utility.restarts, 1);
        EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/tmpUpda.fw")));
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
}

// The file manager confirmed its pick (mode 10): the upload starts again on
// the upload of that file alone.
TEST_F(FirmwareUploadTest, AFilePickedInTheFileManagerIsUploadedAlone)
{
    package("main.fw", "Main", 718);
    package("a.fw", "Alpha", 711);
    pick(u"main.fw");
    setMode(FWUploadApplC::MODE_PICKED_FILE);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    ASSERT_EQ(topId(app), FWUUploadDlgC::DIALOG_ID);
    EXPECT_EQ(top<FWUUploadDlgC>(app).getRun(), FWUUploadDlgC::RUN_PICKED_FILE);
    runTimer(app);
    EXPECT_EQ(m_loaders->uploads, std::vector<std::string>{"Main"});
    EXPECT_EQ(m_utility.restarts, 1);
}

TEST_F(FirmwareUploadTest, TheMenuSaysWhenTheStickHoldsNoUsablePackage)
{
    struct CaseT
    {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> files; // object type, logical type
        bool firmware;
        int box;
    } cases[] = {
        {"nothing, firmware", {}, true, 18855},
        {"nothing, languages", {}, false, 18850},
        {"a logical id of another device, languages", {{716, 376}}, false, 18850},
        {"a package for another version", {{618, 715}}, false, 18870},
        {"another version beside nothing usable, firmware", {{618, 715}}, true, 18855},
        // Found: the file manager would pick it; until it is built in, its
        // "not available" box, and the menu stays.
        {"a firmware package without a file manager", {{718, 383}}, true, 6755},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root.host("Hard Disk/System"));
        fs::create_directories(m_root.host("Hard Disk/System"));
        // Not a package at all: its header does not read.
        std::ofstream(m_root.host("Hard Disk/System/junk.fw")) << "junk";
        int n = 0;
        for (const auto& [type, logical] : c.files)
            package("p" + std::to_string(++n) + ".fw", "Pack", type, logical);
        setMode(FWUploadApplC::MODE_MENU);
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        FWUploadMainDlgC& menu = top<FWUploadMainDlgC>(app);
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_SOFT4);
        {
            // The "not available" box closes by itself on the clock.
            entry::ClockPumpC pump(m_clock, 20);
            execute(app, c.firmware ? menu.onFirmware() : menu.onLanguage());
        }
        drainPending();
        EXPECT_EQ(shownSince(before), std::vector<int>{c.box});
        EXPECT_EQ(topId(app), FWUploadMainDlgC::DIALOG_ID);
        EXPECT_EQ(FWUploadApplC::getTransferMode(), FWUploadApplC::MODE_MENU);
    }
}

TEST_F(FirmwareUploadTest, TheMenuMakesTheUploadFolderAndAsksForAMissingStick)
{
    fs::remove_all(m_root.host("Hard Disk"));
    fs::create_directories(m_root.host("Hard Disk"));
    setMode(FWUploadApplC::MODE_MENU);
    {
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        EXPECT_TRUE(fs::is_directory(m_root.host("Hard Disk/System")));
    }
    fs::remove_all(m_root.host("Hard Disk"));
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    FWUploadMainDlgC& menu = top<FWUploadMainDlgC>(app);
    for (bool firmware : {true, false})
    {
        // Retried once, then given up: the action ends, the menu stays.
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_SOFT1);
        pushKey(KEY_SOFT4);
        execute(app, firmware ? menu.onFirmware() : menu.onLanguage());
        EXPECT_EQ(shownSince(before), (std::vector<int>{6420, 6420}));
        EXPECT_EQ(topId(app), FWUploadMainDlgC::DIALOG_ID);
    }
}

TEST_F(FirmwareUploadTest, APulledStickBringsBackTheMenu)
{
    package("a.fw", "Alpha", 711);
    // Device message 19 while the package list is open.
    setMode(FWUploadApplC::MODE_LANGUAGES);
    {
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        ASSERT_EQ(topId(app), FWULangDlgC::DIALOG_ID);
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_SOFT4);
        MirtEvtC removed(FWUploadApplC::USB_REMOVED_MESSAGE, 0);
        CommandC* command = nullptr;
        app.handleEvent(&removed, command);
        execute(app, command);
        EXPECT_EQ(shownSince(before), (std::vector<int>{6430, FWUploadMainDlgC::DIALOG_ID}));
        EXPECT_EQ(topId(app), FWUploadMainDlgC::DIALOG_ID);
        EXPECT_EQ(FWUploadApplC::getTransferMode(), FWUploadApplC::MODE_MENU);
    }
    // The stick gone between the confirmation and the upload: the copy
    // fails, box 6430, the upload menu comes back.
    setMode(FWUploadApplC::MODE_LANGUAGES);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    choose(top<FWULangDlgC>(app), {0});
    upload(app, {KEY_SOFT1, KEY_SOFT1});
    ASSERT_EQ(topId(app), FWUUploadDlgC::DIALOG_ID);
    fs::remove_all(m_root.host("Hard Disk"));
    const std::size_t before = m_factory.shown.size();
    pushKey(KEY_SOFT4);
    m_applOperation = 0;
    runTimer(app);
    EXPECT_EQ(shownSince(before), (std::vector<int>{6430, FWUploadMainDlgC::DIALOG_ID}));
    EXPECT_EQ(m_applOperation, APPL_OP_SWITCH);
    EXPECT_EQ(m_switchedTo, FWUploadMainDlgC::DIALOG_ID);
    EXPECT_TRUE(m_loaders->uploads.empty());
    EXPECT_EQ(m_utility.restarts, 0);
}

TEST_F(FirmwareUploadTest, EitherConfirmationAnsweredNoReturnsToTheMenu)
{
    package("a.fw", "Alpha", 711);
    for (const auto& answers : {std::vector<std::int32_t>{KEY_SOFT4}, std::vector<std::int32_t>{KEY_SOFT1, KEY_SOFT4}})
    {
        setMode(FWUploadApplC::MODE_LANGUAGES);
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        choose(top<FWULangDlgC>(app), {0});
        for (std::int32_t key : answers)
            pushKey(key);
        m_applOperation = 0;
        m_switchedTo = 0;
        execute(app, top<FWULangDlgC>(app).onUpload());
        EXPECT_EQ(m_applOperation, APPL_OP_SWITCH);
        EXPECT_EQ(m_switchedTo, FWUploadMainDlgC::DIALOG_ID);
        EXPECT_EQ(topId(app), FWULangDlgC::DIALOG_ID);
    }
    EXPECT_TRUE(m_loaders->uploads.empty());
}

// A layout package with one body byte flipped: the loaders refuse it before
// they write; the installed files keep every byte, nothing restarts, the
// temporary copy is gone.
TEST_F(FirmwareUploadTest, ADamagedPackageChangesNothingInstalled)
{
    install("Korvex_Deutsch.lay", "Korvex_Deutsch.lay");
    install("Korvex_English.lay", "Korvex_English.lay");
    m_utility.language = "Korvex_English.lay";
    package("deutsch.fw", "Deutsch", LAYOUT_TYPE, 383, INSTALLED + "Korvex_English.lay");
    std::string damaged = bytes("Hard Disk/System/deutsch.fw");
    damaged[damaged.size() - 100] = static_cast<char>(damaged[damaged.size() - 100] ^ 0x5A);
    std::ofstream(m_root.host("Hard Disk/System/deutsch.fw"), std::ios::binary) << damaged;
    const std::string german = bytes("Internal Memory/System/Korvex_Deutsch.lay");
    const std::string english = bytes("Internal Memory/System/Korvex_English.lay");

    setMode(FWUploadApplC::MODE_LANGUAGES);
    FWUploadApplC app;
    ASSERT_TRUE(app.start());
    choose(top<FWULangDlgC>(app), {0});
    upload(app, {KEY_SOFT1, KEY_SOFT1});
    const std::size_t before = m_factory.shown.size();
    pushKey(KEY_SOFT4);
    runTimer(app);
    EXPECT_EQ(shownSince(before), (std::vector<int>{18880, FWUploadMainDlgC::DIALOG_ID}));
    EXPECT_EQ(m_switchedTo, FWUploadMainDlgC::DIALOG_ID);
    EXPECT_EQ(m_loaders->uploads, std::vector<std::string>{"Deutsch"});
    EXPECT_EQ(bytes("Internal Memory/System/Korvex_Deutsch.lay"), german);
    EXPECT_EQ(bytes("Internal Memory/System/Korvex_English.lay"), english);
    EXPECT_EQ(languageFiles(), (std::set<std::string>{"Korvex_Deutsch.lay", "Korvex_English.lay"}));
    EXPECT_EQ(m_utility.restarts, 0);
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/tmpUpda.fw")));
}

// A run with firmware: when the firmware fails no language goes (the
// instrument keeps what it can show); when it succeeds the languages
// installed before go, except the configured one, the new ones come in, the
// one chosen becomes current and the instrument restarts once.
TEST_F(FirmwareUploadTest, ARunWithFirmwareKeepsAUsableLanguage)
{
    for (bool firmwareFails : {true, false})
    {
        SCOPED_TRACE(firmwareFails);
        fs::remove_all(m_root.host("Internal Memory/System"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        install("Korvex_English.lay", "Korvex_English.lay");
        install("Korvex_Deutsch.lay", "Korvex_Deutsch.lay");
        install("Korvex_Deutsch.lay", "Korvex_Old.lay");
        m_utility.language = "Korvex_English.lay";
        LanguageManagerC::destroyInstance();
        package("deutsch.fw", "Deutsch", LAYOUT_TYPE, 383, INSTALLED + "Korvex_Deutsch.lay");
        package("main.fw", "Main", 718);
        pick(u"main.fw");
        m_loaders->failing.clear();
        if (firmwareFails)
            m_loaders->failing["Main"] = 4;
        m_loaders->uploads.clear();
        m_utility.restarts = 0;
        setMode(FWUploadApplC::MODE_FIRMWARE);
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        FWULangDlgC& list = top<FWULangDlgC>(app);
        // The list: Deutsch and the firmware package itself (its header reads).
        ASSERT_EQ(rowName(list, 0), "Deutsch");
        choose(list, {0});
        upload(app, {KEY_SOFT1, KEY_SOFT1});
        ASSERT_EQ(topId(app), FWUUploadDlgC::DIALOG_ID);
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_SOFT4);
        runTimer(app);
        if (firmwareFails)
        {
            EXPECT_EQ(shownSince(before), (std::vector<int>{18880, FWUploadMainDlgC::DIALOG_ID}));
            EXPECT_EQ(m_loaders->uploads, std::vector<std::string>{"Main"});
            EXPECT_EQ(languageFiles(),
                      (std::set<std::string>{"Korvex_Deutsch.lay", "Korvex_English.lay", "Korvex_Old.lay"}));
            EXPECT_EQ(m_utility.restarts, 0);
            EXPECT_EQ(m_utility.language, "Korvex_English.lay");
        }
        else
        {
            EXPECT_EQ(m_loaders->uploads, (std::vector<std::string>{"Main", "Deutsch"}));
            EXPECT_EQ(languageFiles(), (std::set<std::string>{"Korvex_Deutsch.lay", "Korvex_English.lay"}));
            EXPECT_EQ(bytes("Internal Memory/System/Korvex_Deutsch.lay"),
                      [] {
                          std::ifstream in(INSTALLED + "Korvex_Deutsch.lay", std::ios::binary);
                          return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                      }());
            EXPECT_EQ(m_utility.language, "Korvex_Deutsch.lay");
            EXPECT_EQ(m_utility.restarts, 1);
        }
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
    }
}
} // namespace firmwareupload

namespace firmwareupload
{
class FirmwareUploadFrames : public FirmwareUploadTest
{
protected:
    void expectDialogFrame(FWUploadApplC& app, const char* golden)
    {
        auto* tree = dynamic_cast<DialogWdgC*>(app.getTopDialog()->getWidget());
        ASSERT_NE(tree, nullptr) << golden;
        expectFrame(tree, golden);
    }
    void expectBoxFrame(TableMsgBoxC& box, const char* golden)
    {
        ASSERT_TRUE(box.show()) << golden;
        auto* tree = dynamic_cast<DialogWdgC*>(box.getWidget());
        ASSERT_NE(tree, nullptr) << golden;
        expectFrame(tree, golden);
        box.hide();
    }
};

TEST_F(FirmwareUploadFrames, TheDialogsAndBoxesAsDrawn)
{
    for (int i = 1; i <= 8; ++i)
        package("pack" + std::to_string(i) + ".fw", "Language " + std::to_string(i));
    package("long.fw", "Language with a long name");
    package("main.fw", "Main firmware", 718);
    setMode(FWUploadApplC::MODE_MENU);
    {
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        expectDialogFrame(app, "fwu_upload_menu_18500");
    }
    setMode(FWUploadApplC::MODE_LANGUAGES);
    {
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        FWULangDlgC& list = top<FWULangDlgC>(app);
        choose(list, {0, 2});
        expectDialogFrame(app, "fwu_packages_18530_page1");
        press(app, FWULangDlgC::NEXT_PAGE_KEY);
        expectDialogFrame(app, "fwu_packages_18530_page2");
        press(app, FWULangDlgC::NEXT_PAGE_KEY);
        upload(app, {KEY_SOFT1, KEY_SOFT1});
        ASSERT_EQ(topId(app), FWUUploadDlgC::DIALOG_ID);
        expectDialogFrame(app, "fwu_upload_18590");
    }
    pick(u"main.fw");
    setMode(FWUploadApplC::MODE_FIRMWARE);
    {
        FWUploadApplC app;
        ASSERT_TRUE(app.start());
        choose(top<FWULangDlgC>(app), {0, 2});
        upload(app, {});
        ASSERT_EQ(topId(app), FWUActiveLangDlgC::DIALOG_ID);
        expectDialogFrame(app, "fwu_active_language_18580");
    }
    {
        FWUXLanguageMbxC box;
        expectBoxFrame(box, "fwu_box_18850");
    }
    {
        FWUXFirmwareMbxC box;
        expectBoxFrame(box, "fwu_box_18855");
    }
    {
        FWUVersionXMbxC box;
        expectBoxFrame(box, "fwu_box_18870");
    }
    {
        FWUFailedMbxC box;
        expectBoxFrame(box, "fwu_box_18880");
    }
}
} // namespace firmwareupload
