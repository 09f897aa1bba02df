// The restore of a backup tree from the stick and the configuration-set
// import, on real job files, formats, language files and the status pool:
// each stage replaces the instrument's files only when copied whole, a
// damaged or foreign job file stops the restore before anything is touched,
// the language folder keeps a language, and a set applies one line a tick,
// a line it may not apply changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileManagerC.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/framework/FileManagerIC.h"
#include "app/data/files/FileManagerResultT.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/ConfigSetInputC.h"
#include "app/data/transfer/DAMImpBackupStsDlgC.h"
#include "app/data/transfer/DAMImpCfgStsDlgC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/DamRestoreNothingDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/exchange/configset/ConfigSetFile.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UiServices.h"
#include "app/services/FieldstoDeleteDBDlgC.h"
#include "app/services/RestoreStoppedDlgC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/RestoreStaging.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSKeyEventC.h"
#include "devices/interface/TSMirtMsgEventC.h"

namespace dam
{
// Its own namespace: the other transfer tests share the unity batch.
namespace restoretest
{
namespace
{
namespace fs = std::filesystem;

constexpr int BOX_FAILED = 14930;
constexpr int BOX_UNREADABLE = 6410;
constexpr int BOX_DONE = 14935;
constexpr int BOX_NOTHING = 14900;
constexpr int BOX_STOPPED = 14860;

using FilesT = std::map<std::string, std::string>;

// The device services' language setting, remembered.
class LanguageUtilityD : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    std::string language;
    short getSystemLanguage(char* buffer) override
    {
        std::strcpy(buffer, language.c_str());
        return 0;
    }
};

// The configured language while it lives: the device services' language
// setting answered by a double, the previous services put back after.
class ConfiguredLanguageT
{
public:
    explicit ConfiguredLanguageT(const std::string& language) : m_utility(m_log), m_previous(SystemUtilityIC::instance())
    {
        m_utility.language = language;
        SystemUtilityIC::install(&m_utility);
    }
    ~ConfiguredLanguageT() { SystemUtilityIC::install(m_previous); }
    ConfiguredLanguageT(const ConfiguredLanguageT&) = delete;
    ConfiguredLanguageT& operator=(const ConfiguredLanguageT&) = delete;

private:
    doubles::CallLogC m_log;
    LanguageUtilityD m_utility;
    SystemUtilityIC* m_previous;
};

// The restore with a look at each pass; the tests' language files are
// plain bytes, taken as whole language files unless their name holds "OLD"
// (of another kind), or the real rule when asked.
class RestoreD : public DAMImpBackupStsDlgC
{
public:
    using DAMImpBackupStsDlgC::DAMImpBackupStsDlgC;
    std::function<void(RestoreD&)> afterPass;
    int passes = 0;
    bool realLanguageRule = false;
    bool deviceConfigRefused = false;

protected:
    void onBatchShown() override
    {
        ++passes;
        if (afterPass)
            afterPass(*this);
    }
    LanguageFileStateT languageFileState(const std::u16string& path) const override
    {
        if (realLanguageRule)
            return DAMImpBackupStsDlgC::languageFileState(path);
        return path.find(u"OLD") == std::u16string::npos ? LANGUAGE_FILE_WHOLE : LANGUAGE_FILE_FOREIGN;
    }
    bool takeDeviceConfig() const override { return !deviceConfigRefused; }
};

class RestoreTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        m_realPool = TPLMgrIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        m_realCodec = GsiCodecIC::instance();
        GsiCodecIC::install(GsiCodecC::getInstance());
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        for (const char* folder : {"Hard Disk/Backup/DB", "Internal Memory/Formats", "Internal Memory/System"})
            fs::create_directories(m_root.host(folder));
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerDialogsC::destroyInstance();
        FileManagerC::destroyInstance();
        GsiCodecIC::install(m_realCodec);
        TPLMgrIC::install(m_realPool);
        DataManagerFixture::TearDown();
    }

    std::string host(const std::string& path) const { return m_root.host(path); }
    // A text of the loaded language, the narrow tail after it.
    static FixStringT textOf(TEXT_ID id, const char* tail = "")
    {
        FixStringT text;
        text.loadText(id);
        text.appendNarrow(tail);
        return text;
    }
    // A language file as the build made it.
    static std::string builtLanguage(const std::string& name)
    {
        return read(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/" + name);
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The files of a folder (not its subfolders), name to bytes; not the job
    // storage's own main database beside the job files (the restore leaves it).
    FilesT files(const std::string& folder) const
    {
        const std::string commitFile = plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME);
        FilesT out;
        if (fs::is_directory(host(folder)))
            for (const auto& entry : fs::directory_iterator(host(folder)))
                if (entry.is_regular_file() && entry.path().filename().string().rfind(commitFile, 0) != 0)
                    out[entry.path().filename().string()] = read(entry.path().string());
        return out;
    }
    void writeAll(const std::string& folder, const FilesT& contents)
    {
        for (const auto& [name, bytes] : contents)
            write(host(folder + "/" + name), bytes);
    }
    // The language folder of the device services, as a host path.
    static std::string languageFolder()
    {
        std::string folder;
        const char16_t* path = devGetLanguagePath();
        EXPECT_EQ(plat::mapPath(path != nullptr ? path : u"\\Internal Memory\\System", folder), plat::Rc::Ok);
        return folder;
    }
    // Its language files, name to bytes.
    static FilesT languages()
    {
        FilesT out;
        if (fs::is_directory(languageFolder()))
            for (const auto& entry : fs::directory_iterator(languageFolder()))
                if (entry.is_regular_file() && entry.path().extension() == ".lay")
                    out[entry.path().filename().string()] = read(entry.path().string());
        return out;
    }
    // The language folder holds these language files only (its other files stay).
    static void setLanguages(const FilesT& contents)
    {
        for (const auto& [name, bytes] : languages())
            fs::remove(fs::path(languageFolder()) / name);
        for (const auto& [name, bytes] : contents)
            write((fs::path(languageFolder()) / name).string(), bytes);
    }
    // The instrument's job files copied into the backup's "\DB" as they are.
    void backUpJobs()
    {
        fs::remove_all(host("Hard Disk/Backup/DB"));
        writeAll("Hard Disk/Backup/DB", files("Internal Memory/DB"));
    }
    static bool jobExists(const char* name)
    {
        FSRecordRefT ref;
        return findJobRecord(name, ref);
    }
    static std::string configSet(const std::vector<std::string>& lines)
    {
        std::string text = "@t:CONFIG\r\n@i:TPS\r\n@d:01.02.2026\r\n//" + std::string(45, '-') + "\r\n";
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }
    // The configuration set's file name in the backup.
    static std::string setFile()
    {
        const std::u16string name = DamSaveJobDlgC::configurationSetName() + u".CFG";
        return std::string(name.begin(), name.end());
    }
    static std::string setLine(unsigned short id, short value)
    {
        return "0:SET/" + std::to_string(id) + "/" + std::to_string(value);
    }
    // The data manager with the dialog put in place of its first one.
    void open(DialogAdgC* dialog)
    {
        if (manager() == nullptr)
            startManager();
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
    }
    // One tick of the dialog's timer with the answers given; the boxes shown.
    std::vector<int> tick(ImportStatusDlgC& dialog, std::vector<std::int32_t> answers = {})
    {
        for (std::int32_t key : answers)
            pushKey(key);
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        deliver(new TimerEvtC(dialog.getTimer().getId()));
        drainPending();
        std::vector<int> boxes;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] != 2600 && m_factory.shown[i] != 7200 && m_factory.shown[i] != 14510 &&
                m_factory.shown[i] != 14000 && m_factory.shown[i] != 14050 && m_factory.shown[i] != 7700)
                boxes.push_back(m_factory.shown[i]);
        return boxes;
    }
    std::string fieldOf(int box) const
    {
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.fields[i];
        return "(not shown)";
    }
    static std::vector<std::string> names(const FilesT& contents)
    {
        std::vector<std::string> out;
        for (const auto& [name, bytes] : contents)
            out.push_back(name);
        return out;
    }
    // Every line of the box as last shown.
    std::vector<std::string> linesOf(int box) const
    {
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.lines[i];
        return {};
    }
    static void closeStorage()
    {
        FSStorageC::getInstance()->setOpenFailed(true);
        FSStorageC::getInstance()->closeDatabase();
    }
    static void reopenStorage()
    {
        ASSERT_TRUE(FSStorageC::getInstance()->openDatabase());
        FSStorageC::getInstance()->setOpenFailed(false);
    }
    template <class DialogT>
    DialogT* topAs() const
    {
        return dynamic_cast<DialogT*>(top());
    }
    void pick(const std::string& name, const std::string& folder = "Jobs")
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list->setPath((u"\\Hard Disk\\" + std::u16string(folder.begin(), folder.end())).c_str());
        list->setLabel(std::u16string(name.begin(), name.end()).c_str());
        list->setTargetCode(1);
    }
    static void postMessage(int code)
    {
        TSMirtMsgEventC message(static_cast<EVENT_TYPE>(code));
        CDunvInterface::GetInstance()->SendEvent(message);
    }
    static void postKey(unsigned short deviceKey)
    {
        TSKeyEventC key(deviceKey);
        CDunvInterface::GetInstance()->SendEvent(key);
    }
    static void dropMessages()
    {
        for (int message = 0; devGetMirtMsg(message) == 0;)
            ;
    }
    void closeManager()
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        dropMessages();
    }
    // Two jobs with records: the instrument as the backup saw it.
    void seedJobs()
    {
        makeJob("ALPHA");
        station("S1", "ALPHA");
        measurement("P1", "ALPHA");
        makeJob("BETA");
        measurement("P2", "BETA");
    }

    TPLMgrIC* m_realPool = nullptr;
    GsiCodecIC* m_realCodec = nullptr;
};

// ---- the restore -------------------------------------------------------------------------

TEST_F(RestoreTest, ABackupComesBackWholeAndTheEngineLeavesItsFilesAsCopied)
{
    seedJobs();
    backUpJobs();
    const FilesT jobs = files("Hard Disk/Backup/DB");
    ASSERT_GE(jobs.size(), 3u) << "SITE, ALPHA and BETA";
    writeAll("Hard Disk/Backup", {{"A.FRT", "format A"}, {"B.FRT", "format B"}});
    writeAll("Hard Disk/Backup", {{"Korvex_English.lay", "english"}, {"Korvex_Deutsch.lay", "deutsch"}});
    const unsigned short ids[] = {41, 120, 204};
    std::vector<std::string> lines;
    std::vector<short> saved;
    for (unsigned short id : ids)
    {
        saved.push_back(status(id));
        lines.push_back(setLine(id, saved.back()));
    }
    write(host("Hard Disk/Backup/" + setFile()), configSet(lines));
    const std::u16string conf = DAMImpBackupStsDlgC::deviceConfigName();
    write(host("Hard Disk/Backup" + std::string(conf.begin(), conf.end()).replace(0, 1, "/")), "conf");
    // Between the backup and the restore: a job gone, a new one, other
    // formats and languages, three statuses changed.
    const std::string beta = "BETA";
    ASSERT_TRUE(FSStorageC::getInstance()->deleteJobs(&beta, FS_CONTENT_MEASUREMENT));
    makeJob("GAMMA");
    measurement("P9", "GAMMA");
    writeAll("Internal Memory/Formats", {{"A.FRT", "changed"}, {"C.FRT", "new format"}});
    setLanguages({{"Korvex_English.lay", "english changed"}, {"Extra.lay", "extra"}});
    for (std::size_t i = 0; i < std::size(ids); ++i)
        ASSERT_EQ(devSetStatus(ids[i], static_cast<short>(saved[i] == 0 ? 1 : 0)), 0) << ids[i];

    auto* dialog = new RestoreD(false);
    std::vector<float> progress;
    dialog->afterPass = [&progress](RestoreD& d) { progress.push_back(d.getProgress()); };
    open(dialog);
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_TRUE(dialog->isDone());
    EXPECT_TRUE(dialog->isRestored());
    EXPECT_TRUE(dialog->isRestartNeeded());
    // The job files are the backup's, byte for byte, also after the engine
    // opened them again (its open writes nothing into them).
    EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed());
    EXPECT_EQ(files("Internal Memory/DB"), jobs);
    EXPECT_TRUE(jobExists("BETA"));
    EXPECT_FALSE(jobExists("GAMMA"));
    EXPECT_TRUE(jobExists("ALPHA"));
    EXPECT_EQ(files("Internal Memory/DB"), jobs);
    EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"A.FRT", "format A"}, {"B.FRT", "format B"}}));
    EXPECT_EQ(languages(), (FilesT{{"Korvex_English.lay", "english"}, {"Korvex_Deutsch.lay", "deutsch"}}));
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(status(ids[i]), saved[i]) << ids[i];
    EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
    // The progress grows and ends the stages where they end.
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]) << i;
    EXPECT_FLOAT_EQ(dialog->getProgress(), 1.0f);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.2f), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.4f), progress.end());
    // The done box names the backup; its first button opens the import page.
    EXPECT_EQ(tick(*dialog, {KEY_SOFT1}), std::vector<int>{BOX_DONE});
    EXPECT_NE(topAs<DAMImportDataDlgC>(), nullptr);
}

TEST_F(RestoreTest, AJobFileThatFailsItsCheckLeavesTheInstrumentAsItWas)
{
    seedJobs();
    writeAll("Internal Memory/Formats", {{"A.FRT", "instrument format"}});
    const FilesT before = files("Internal Memory/DB");
    backUpJobs();
    const FilesT good = files("Hard Disk/Backup/DB");
    std::string damaged = good.begin()->second;
    // Every page after the first quarter overwritten.
    damaged.replace(damaged.size() / 4, std::string::npos, damaged.size() - damaged.size() / 4, '\x5a');
    std::string headerOnly = good.begin()->second.substr(0, 100);
    std::string foreign;
    {
        // An SQLite file of another program: no table of the engine's.
        const std::string path = host("foreign.db");
        const std::string command = "/usr/bin/python3 -c \"import sqlite3; c = sqlite3.connect('" + path +
                                    "'); c.execute('CREATE TABLE t (a)'); c.commit()\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
        foreign = read(path);
    }
    struct CaseT
    {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"damaged pages", damaged},
        {"cut short", headerOnly},
        {"another program's", foreign},
        {"not SQLite", "GSI16 text, not a database"},
    };
    writeAll("Hard Disk/Backup", {{"B.FRT", "backup format"}});
    for (const CaseT& c : cases)
    {
        backUpJobs();
        write(host("Hard Disk/Backup/DB/job-zulu-01.db"), c.bytes);
        auto* dialog = new RestoreD(false);
        open(dialog);
        EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_UNREADABLE) << c.what;
        EXPECT_EQ(files("Internal Memory/DB"), before) << c.what;
        EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"A.FRT", "instrument format"}})) << c.what;
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_STOPPED}) << c.what;
        EXPECT_EQ(linesOf(BOX_STOPPED), (std::vector<std::string>{"job-zulu-01.db", "Damaged job file", "", "", ""})) << c.what;
        EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed()) << c.what;
        EXPECT_TRUE(jobExists("ALPHA")) << c.what;
        closeManager();
    }
    EXPECT_EQ(files("Internal Memory/DB"), before);
}

TEST_F(RestoreTest, WithoutADbFolderTheJobsStayAndAnEmptyOneLeavesNone)
{
    seedJobs();
    const FilesT before = files("Internal Memory/DB");
    writeAll("Hard Disk/Backup", {{"B.FRT", "backup format"}});
    fs::remove_all(host("Hard Disk/Backup/DB"));
    auto* without = new RestoreD(false);
    open(without);
    EXPECT_EQ(without->getState(), 0);
    EXPECT_EQ(files("Internal Memory/DB"), before);
    EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"B.FRT", "backup format"}}));
    tick(*without);
    closeManager();
    // A link named DB is no folder of the backup: passed over as well.
    fs::create_directories(host("elsewhere"));
    fs::create_directory_symlink(host("elsewhere"), host("Hard Disk/Backup/DB"));
    auto* linked = new RestoreD(false);
    open(linked);
    EXPECT_EQ(files("Internal Memory/DB"), before);
    tick(*linked);
    closeManager();
    fs::remove(host("Hard Disk/Backup/DB"));
    // An empty "\DB": the instrument has no job afterwards.
    fs::create_directories(host("Hard Disk/Backup/DB"));
    auto* empty = new RestoreD(false);
    open(empty);
    EXPECT_EQ(empty->getState(), 0);
    EXPECT_TRUE(files("Internal Memory/DB").empty());
    tick(*empty);
    EXPECT_FALSE(jobExists("ALPHA"));
}

TEST_F(RestoreTest, AStageCutShortKeepsTheInstrumentsFilesOfThatStage)
{
    seedJobs();
    const FilesT formats{{"A.FRT", "instrument A"}, {"Z.FRT", "instrument Z"}};
    writeAll("Internal Memory/Formats", formats);
    writeAll("Hard Disk/Backup", {{"A.FRT", "backup A"}, {"B.FRT", "backup B"}, {"C.FRT", "backup C"}});
    backUpJobs();
    struct CaseT
    {
        const char* what;
        unsigned short deviceKey; // 14: the first softkey
        int message;              // 18: the stick went
        bool stickGone;           // its folder gone before the next copy
        std::int32_t state;
    } const cases[] = {
        {"abort", 14, 0, false, ImportStatusDlgC::STATE_ABORTED},
        {"stick removed", 0, 18, false, ImportStatusDlgC::STATE_STICK_GONE},
        {"stick gone during a copy", 0, 0, true, ImportStatusDlgC::STATE_STICK_GONE},
    };
    for (const CaseT& c : cases)
    {
        auto* dialog = new RestoreD(false);
        // After the first format file was staged.
        const std::string stick = host("Hard Disk");
        const std::string aside = host("stick-aside");
        dialog->afterPass = [&c, &stick, &aside](RestoreD& d) {
            if (!d.isStepPending(DAMImpBackupStsDlgC::STEP_CONFIG_SET) &&
                d.isStepPending(DAMImpBackupStsDlgC::STEP_FORMATS) && d.getProgress() > 0.6f && d.getState() == 0)
            {
                if (c.deviceKey != 0)
                    postKey(c.deviceKey);
                if (c.message != 0)
                    postMessage(c.message);
                if (c.stickGone && fs::exists(stick))
                    fs::rename(stick, aside);
            }
        };
        open(dialog);
        EXPECT_EQ(dialog->getState(), c.state) << c.what;
        EXPECT_EQ(files("Internal Memory/Formats"), formats) << c.what;
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        tick(*dialog);
        closeManager();
        if (fs::exists(aside))
            fs::rename(aside, stick);
    }
}

// What a restore killed in a stage left in "Restore.tmp" is made whole at
// the next start: files still going aside come back (the stage undone),
// copies still to move in after the mark move in (the stage completed); the
// staging folder goes either way.
TEST_F(RestoreTest, AStageCutByACrashIsUndoneOrCompletedAtTheNextStart)
{
    const FilesT before{{"A.FRT", "instrument A"}, {"Z.FRT", "instrument Z"}};
    const FilesT after{{"A.FRT", "backup A"}, {"B.FRT", "backup B"}};
    struct CaseT
    {
        const char* what;
        FilesT target;  // the formats folder at the kill
        FilesT aside;   // Restore.tmp/Formats-old
        FilesT staging; // Restore.tmp/Formats
        bool marked;    // Restore.tmp/Formats.in
        FilesT expected;
    } const cases[] = {
        {"while copying", before, {}, after, false, before},
        {"while going aside", {{"Z.FRT", "instrument Z"}}, {{"A.FRT", "instrument A"}}, after, false, before},
        {"all aside, not marked", {}, before, after, false, before},
        {"marked, none moved in", {}, before, after, true, after},
        {"marked, one moved in", {{"A.FRT", "backup A"}}, before, {{"B.FRT", "backup B"}}, true, after},
        {"marked, aside half removed", after, {{"Z.FRT", "instrument Z"}}, {}, true, after},
    };
    std::string target;
    ASSERT_EQ(plat::mapPath(restorestaging::stageTarget(u"Formats"), target), plat::Rc::Ok);
    std::string staging;
    ASSERT_EQ(plat::mapPath(restorestaging::stagingRoot(), staging), plat::Rc::Ok);
    for (const CaseT& c : cases)
    {
        fs::remove_all(target);
        fs::remove_all(staging);
        fs::create_directories(target);
        for (const auto& [name, bytes] : c.target)
            write(target + "/" + name, bytes);
        fs::create_directories(staging + "/Formats");
        for (const auto& [name, bytes] : c.staging)
            write(staging + "/Formats/" + name, bytes);
        if (!c.aside.empty())
            for (const auto& [name, bytes] : c.aside)
                write(staging + "/Formats-old/" + name, bytes);
        if (c.marked)
            fs::create_directories(staging + "/Formats.in");
        restorestaging::recoverInterrupted();
        FilesT now;
        for (const auto& entry : fs::directory_iterator(target))
            now[entry.path().filename().string()] = read(entry.path().string());
        EXPECT_EQ(now, c.expected) << c.what;
        EXPECT_FALSE(fs::exists(staging)) << c.what;
    }
}

// A power cut anywhere in a restore, between any two of its passes or after
// any step of its switch, leaves after the next start the jobs, formats,
// languages and settings all as they were or all as the backup has them.
// The kill is taken as a picture of the instrument's folders, its staging
// and its statuses at that moment, put back after the run; the start is
// recoverInterrupted.
TEST_F(RestoreTest, AKillAnywhereLeavesAllTheOldDataOrAllTheBackups)
{
    seedJobs();
    backUpJobs();
    const FilesT backupJobs = files("Hard Disk/Backup/DB");
    const FilesT backupFormats{{"A.FRT", "format A"}, {"B.FRT", "format B"}};
    const FilesT backupLanguages{{"Korvex_English.lay", "english"}, {"Korvex_Deutsch.lay", "deutsch"}};
    writeAll("Hard Disk/Backup", backupFormats);
    writeAll("Hard Disk/Backup", backupLanguages);
    const unsigned short ids[] = {41, 120};
    std::vector<short> backupStatuses;
    std::vector<std::string> lines;
    for (unsigned short id : ids)
    {
        backupStatuses.push_back(status(id));
        lines.push_back(setLine(id, backupStatuses.back()));
    }
    write(host("Hard Disk/Backup/" + setFile()), configSet(lines));
    // The instrument moved on since the backup.
    const std::string beta = "BETA";
    ASSERT_TRUE(FSStorageC::getInstance()->deleteJobs(&beta, FS_CONTENT_MEASUREMENT));
    makeJob("GAMMA");
    measurement("P9", "GAMMA");
    writeAll("Internal Memory/Formats", {{"A.FRT", "changed"}, {"C.FRT", "new format"}});
    setLanguages({{"Korvex_English.lay", "english changed"}, {"Extra.lay", "extra"}});
    for (std::size_t i = 0; i < std::size(ids); ++i)
        ASSERT_EQ(devSetStatus(ids[i], static_cast<short>(backupStatuses[i] == 0 ? 1 : 0)), 0) << ids[i];

    struct PictureT
    {
        FilesT jobs;
        FilesT formats;
        FilesT languages;
        std::vector<short> statuses;
        bool operator==(const PictureT& o) const
        {
            return jobs == o.jobs && formats == o.formats && languages == o.languages && statuses == o.statuses;
        }
    };
    const std::string staging = host("Internal Memory/Restore.tmp");
    const std::string stagingPicture = host("staging-at-kill");
    auto take = [&]() {
        PictureT p{files("Internal Memory/DB"), files("Internal Memory/Formats"), languages(), {}};
        for (unsigned short id : ids)
            p.statuses.push_back(status(id));
        return p;
    };
    auto takeWithStaging = [&]() {
        fs::remove_all(stagingPicture);
        if (fs::exists(staging))
            fs::copy(staging, stagingPicture, fs::copy_options::recursive);
        return take();
    };
    // The instrument as the kill left it, with the job storage closed.
    auto putBack = [&](const PictureT& p) {
        FSStorageC::getInstance()->setOpenFailed(true);
        FSStorageC::getInstance()->closeDatabase();
        fs::remove_all(host("Internal Memory/DB"));
        writeAll("Internal Memory/DB", p.jobs);
        fs::remove_all(host("Internal Memory/Formats"));
        fs::create_directories(host("Internal Memory/Formats"));
        writeAll("Internal Memory/Formats", p.formats);
        setLanguages(p.languages);
        for (std::size_t i = 0; i < std::size(ids); ++i)
            ASSERT_EQ(devSetStatus(ids[i], p.statuses[i]), 0);
        fs::remove_all(staging);
        if (fs::exists(stagingPicture))
            fs::copy(stagingPicture, staging, fs::copy_options::recursive);
    };
    auto reopen = [] {
        ASSERT_TRUE(FSStorageC::getInstance()->openDatabase());
        FSStorageC::getInstance()->setOpenFailed(false);
    };
    FSStorageC::getInstance()->setOpenFailed(true);
    FSStorageC::getInstance()->closeDatabase();
    const PictureT before = take();
    reopen();
    const PictureT after{backupJobs, backupFormats, backupLanguages, backupStatuses};
    ASSERT_FALSE(before == after);

    // A kill after each pass of the run (the last pass is the switch).
    int passes = 0;
    {
        auto* dialog = new RestoreD(false);
        dialog->afterPass = [&](RestoreD&) { ++passes; };
        open(dialog);
        ASSERT_EQ(dialog->getState(), 0);
        ASSERT_EQ(take(), after);
        tick(*dialog);
        closeManager();
    }
    ASSERT_GE(passes, 6) << "a pass per job file and stage, and the switch";
    int endedOld = 0;
    int endedNew = 0;
    for (int kill = 1; kill <= passes; ++kill)
    {
        putBack(before);
        fs::remove_all(stagingPicture);
        reopen();
        PictureT atKill;
        auto* dialog = new RestoreD(false);
        int pass = 0;
        dialog->afterPass = [&](RestoreD&) {
            if (++pass == kill)
                atKill = takeWithStaging();
        };
        open(dialog);
        ASSERT_EQ(dialog->getState(), 0) << kill;
        tick(*dialog);
        closeManager();
        putBack(atKill);
        restorestaging::recoverInterrupted();
        const PictureT now = take();
        EXPECT_TRUE(now == before || now == after) << "kill after pass " << kill;
        endedOld += now == before ? 1 : 0;
        endedNew += now == after ? 1 : 0;
        EXPECT_FALSE(fs::exists(staging)) << kill;
        reopen();
        // The pass before the switch: every part staged, nothing switched.
        if (kill == passes - 1)
        {
            EXPECT_EQ(now, before);
            // A cut after each step of the switch: completed at the start.
            for (int steps = 0; steps < 100; ++steps)
            {
                putBack(atKill);
                ASSERT_TRUE(restorestaging::markSwitch({{u"DB", u""}, {u"Formats", u""}, {u"System", u""}},
                                                       plat::utf8ToUtf16(setFile())));
                // The set's step applies and saves the statuses at once: cut
                // before it, the statuses are the old ones still.
                const bool whole = restorestaging::completeSwitch(steps) == restorestaging::SwitchResultT::Completed;
                restorestaging::recoverInterrupted();
                EXPECT_EQ(take(), after) << "switch cut after " << steps << " steps";
                EXPECT_FALSE(fs::exists(staging)) << steps;
                reopen();
                if (whole)
                    break;
                ASSERT_LT(steps, 99) << "the switch never ends";
            }
        }
    }
    EXPECT_EQ(endedNew, 1) << "only a kill after the switch keeps the backup";
    EXPECT_EQ(endedOld, passes - 1);
    EXPECT_TRUE(jobExists("BETA"));
}

TEST_F(RestoreTest, TheLanguageFolderAlwaysKeepsALanguage)
{
    const std::string current = "Korvex_English.lay";
    doubles::CallLogC log;
    LanguageUtilityD utility(log);
    utility.language = current;
    SystemUtilityIC* previous = SystemUtilityIC::instance();
    SystemUtilityIC::install(&utility);
    struct CaseT
    {
        const char* what;
        FilesT backup;
        FilesT after;
        std::int32_t state;
        std::vector<std::u16string> notRestored;
    } const cases[] = {
        // Nothing else in the backup: nothing to restore, nothing changed.
        {"only one of another kind", {{"OLD_English.lay", "old"}}, {{current, "mine"}, {"Other.lay", "other"}},
         ImportStatusDlgC::STATE_NOTHING, {u"OLD_English.lay"}},
        {"another language fits", {{"Korvex_Francais.lay", "fr"}, {"OLD_x.lay", "x"}},
         {{current, "mine"}, {"Korvex_Francais.lay", "fr"}}, 0, {u"OLD_x.lay"}},
        {"the configured one fits", {{current, "backup"}}, {{current, "backup"}}, 0, {}},
    };
    for (const CaseT& c : cases)
    {
        setLanguages({{current, "mine"}, {"Other.lay", "other"}});
        fs::remove_all(host("Hard Disk/Backup"));
        writeAll("Hard Disk/Backup", c.backup);
        auto* dialog = new RestoreD(false);
        open(dialog);
        EXPECT_EQ(dialog->getState(), c.state) << c.what;
        EXPECT_EQ(dialog->getNotRestored(), c.notRestored) << c.what;
        EXPECT_EQ(languages(), c.after) << c.what;
        if (c.state == ImportStatusDlgC::STATE_NOTHING)
        {
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_NOTHING}) << c.what;
            EXPECT_EQ(linesOf(BOX_NOTHING).at(1), "Not restored: OLD_English.lay") << c.what;
        }
        else
            tick(*dialog);
        closeManager();
    }
    SystemUtilityIC::install(previous);
}

// A backup that holds nothing to restore (an empty folder, an empty "\DB",
// no folder at all) changes nothing of the instrument, byte for byte, and
// says so naming the folder; a backup of one job restores that job (and,
// by the rule of a backup that holds some stages only, no formats).
TEST_F(RestoreTest, ABackupThatHoldsNothingChangesNothingAndSaysSo)
{
    seedJobs();
    writeAll("Internal Memory/Formats", {{"A.FRT", "instrument format"}});
    setLanguages({{"Korvex_English.lay", "mine"}});
    const FilesT jobs = files("Internal Memory/DB");
    const FilesT formats = files("Internal Memory/Formats");
    const FilesT languagesBefore = languages();
    struct CaseT
    {
        const char* what;
        bool folder;
        bool dbFolder;
    } const cases[] = {
        {"an empty backup folder", true, false},
        {"an empty DB folder", true, true},
        {"no backup folder", false, false},
    };
    for (const CaseT& c : cases)
    {
        fs::remove_all(host("Hard Disk/Backup"));
        if (c.folder)
            fs::create_directories(host("Hard Disk/Backup"));
        if (c.dbFolder)
            fs::create_directories(host("Hard Disk/Backup/DB"));
        auto* dialog = new RestoreD(false);
        open(dialog);
        EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_NOTHING) << c.what;
        EXPECT_FALSE(dialog->isRestored()) << c.what;
        EXPECT_EQ(files("Internal Memory/DB"), jobs) << c.what;
        EXPECT_EQ(files("Internal Memory/Formats"), formats) << c.what;
        EXPECT_EQ(languages(), languagesBefore) << c.what;
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_NOTHING}) << c.what;
        EXPECT_EQ(linesOf(BOX_NOTHING).at(0), "\\Hard Disk\\Backup") << c.what;
        EXPECT_NE(topAs<DAMImportDataDlgC>(), nullptr) << c.what;
        EXPECT_TRUE(jobExists("BETA")) << c.what;
        closeManager();
    }
    // A backup of the one job ALPHA.
    fs::remove_all(host("Hard Disk/Backup"));
    FilesT alpha;
    for (const auto& [name, bytes] : jobs)
        if (name.rfind("job-alpha-", 0) == 0)
            alpha[name] = bytes;
    ASSERT_FALSE(alpha.empty());
    writeAll("Hard Disk/Backup/DB", alpha);
    auto* dialog = new RestoreD(false);
    open(dialog);
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_TRUE(dialog->isRestored());
    EXPECT_EQ(files("Internal Memory/DB"), alpha);
    EXPECT_TRUE(files("Internal Memory/Formats").empty());
    EXPECT_EQ(languages(), languagesBefore);
    // The job storage opens again at the end.
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
    EXPECT_TRUE(jobExists("ALPHA"));
    EXPECT_FALSE(jobExists("BETA"));
}

// Files copied from a read-only share keep no write bit: the restore syncs
// its copies through a descriptor that only reads, and the restored files
// have the instrument's own mode, so a restored job takes a measurement.
TEST_F(RestoreTest, ReadOnlyFilesOfABackupRestoreAndARestoredJobTakesAMeasurement)
{
    seedJobs();
    backUpJobs();
    writeAll("Hard Disk/Backup", {{"A.FRT", "format A"}, {setFile(), configSet({setLine(41, status(41))})}});
    for (const auto& entry : fs::recursive_directory_iterator(host("Hard Disk/Backup")))
        if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    makeJob("GAMMA");
    auto* dialog = new RestoreD(false);
    open(dialog);
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_TRUE(dialog->isRestored());
    EXPECT_FALSE(jobExists("GAMMA"));
    for (const char* folder : {"Internal Memory/DB", "Internal Memory/Formats"})
        for (const auto& [name, bytes] : files(folder))
            EXPECT_NE(fs::status(host(folder) + "/" + name).permissions() & fs::perms::owner_write, fs::perms::none)
                << name;
    EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"A.FRT", "format A"}}));
    tick(*dialog);
    closeManager();
    const FSRecordRefT recorded = measurement("P7", "ALPHA");
    EXPECT_TRUE(recorded.isValid());
    closeStorage();
    reopenStorage();
    FSRecordRefT job;
    ASSERT_TRUE(findJobRecord("ALPHA", job));
    FSMeasurementC read;
    EXPECT_TRUE(read.load(recorded));
    EXPECT_EQ(std::string(read.getPointId()), "P7");
}

// The switch checks its staging before the first move against the mark:
// this version's mark lists each copy with its size and checksum, so a
// copy cut or changed after the mark, a copy gone, a file the mark does not
// list or a staging folder gone discards the switch (the jobs stay, and
// the first file that did not match is noted for the user). A mark of the
// previous version (names only) and of the one before it (stages only) is
// completed or discarded as they did.
TEST_F(RestoreTest, ASwitchMarkWhoseStagingIsNotWholeIsDiscardedAndTheJobsStay)
{
    seedJobs();
    closeStorage();
    const FilesT jobs = files("Internal Memory/DB");
    FilesT alpha;
    for (const auto& [name, bytes] : jobs)
        if (name.rfind("job-alpha-", 0) == 0)
            alpha[name] = bytes;
    ASSERT_FALSE(alpha.empty());
    const std::string first = alpha.begin()->first;
    const std::string staging = host("Internal Memory/Restore.tmp");
    auto stage = [&] {
        fs::remove_all(staging);
        for (const auto& [name, bytes] : alpha)
            write(staging + "/DB/" + name, bytes);
    };
    auto mark = [&] {
        stage();
        ASSERT_TRUE(restorestaging::markSwitch({{u"DB", u""}}, u""));
    };
    const std::string earlierMark = "stage DB\t\nend\n";
    std::string previousMark = "files\nstage DB\t\n";
    for (const auto& [name, bytes] : alpha)
        previousMark += "file DB\t" + name + "\n";
    previousMark += "end\n";
    using restorestaging::DiscardCauseT;
    struct CaseT
    {
        const char* what;
        std::function<void()> lay;
        FilesT expected;
        std::string noted; // the file noted, empty: none
        DiscardCauseT cause;
    } const cases[] = {
        {"whole", mark, alpha, "", DiscardCauseT::None},
        {"the staging folder gone", [&] { mark(); fs::remove_all(staging + "/DB"); }, jobs, first,
         DiscardCauseT::Missing},
        {"a copy gone", [&] { mark(); fs::remove(staging + "/DB/" + first); }, jobs, first, DiscardCauseT::Missing},
        {"a copy cut after the mark",
         [&] {
             mark();
             fs::resize_file(staging + "/DB/" + first, alpha.at(first).size() / 2);
         },
         jobs, first, DiscardCauseT::Changed},
        {"a byte of a copy changed after the mark",
         [&] {
             mark();
             std::string bytes = alpha.at(first);
             bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 1);
             write(staging + "/DB/" + first, bytes);
         },
         jobs, first, DiscardCauseT::Changed},
        {"a file the mark does not list",
         [&] {
             mark();
             write(staging + "/DB/job-zulu-01.db", alpha.at(first));
         },
         jobs, "job-zulu-01.db", DiscardCauseT::Unlisted},
        {"a mark whose line was cut", [&] { mark(); std::string text = read(staging + "/Switch");
             write(staging + "/Switch", text.substr(0, text.find("\t") + 3) + "\nend\n"); },
         jobs, "", DiscardCauseT::None},
        {"the previous version's mark with its staging",
         [&] {
             stage();
             write(staging + "/Switch", previousMark);
         },
         alpha, "", DiscardCauseT::None},
        {"the previous version's mark, a copy gone",
         [&] {
             stage();
             write(staging + "/Switch", previousMark);
             fs::remove(staging + "/DB/" + first);
         },
         jobs, first, DiscardCauseT::Missing},
        {"an earlier mark without the stage's folder",
         [&] {
             fs::remove_all(staging);
             write(staging + "/Switch", earlierMark);
         },
         jobs, "DB", DiscardCauseT::Missing},
        {"an earlier mark with its staging",
         [&] {
             stage();
             write(staging + "/Switch", earlierMark);
         },
         alpha, "", DiscardCauseT::None},
    };
    for (const CaseT& c : cases)
    {
        fs::remove_all(host("Internal Memory/DB"));
        writeAll("Internal Memory/DB", jobs);
        c.lay();
        restorestaging::recoverInterrupted();
        EXPECT_EQ(files("Internal Memory/DB"), c.expected) << c.what;
        restorestaging::DiscardNoteT note;
        EXPECT_EQ(restorestaging::takeDiscardNote(note), !c.noted.empty()) << c.what;
        EXPECT_EQ(plat::utf16ToUtf8(note.file), c.noted) << c.what;
        EXPECT_EQ(note.cause, c.cause) << c.what;
        EXPECT_FALSE(restorestaging::takeDiscardNote(note)) << c.what << ": told once";
        // A mark that cannot be read stays for the next start; the jobs as they are.
        EXPECT_EQ(fs::exists(staging), std::string(c.what) == "a mark whose line was cut") << c.what;
        fs::remove_all(staging);
    }
    fs::remove_all(host("Internal Memory/DB"));
    writeAll("Internal Memory/DB", jobs);
    reopenStorage();
}

// A job file's write-ahead log and its index go aside with the job file, and
// none is left beside a restored file of the same name: SQLite would replay
// it into the backup's file. Also when an earlier switch put the job files
// aside without them.
TEST_F(RestoreTest, AJobsWalAndShmGoWithItAndNoneStaysBesideARestoredFile)
{
    seedJobs();
    backUpJobs();
    const FilesT backupJobs = files("Hard Disk/Backup/DB");
    closeStorage();
    const std::string job = host("Internal Memory/DB/" + backupJobs.begin()->first);
    // The instrument's file of the same name, in WAL mode with a change
    // still in its log: what a job left by a crash holds.
    const std::string command = "/usr/bin/python3 -c \"import os, sqlite3; c = sqlite3.connect('" + job +
                                "'); c.execute('PRAGMA journal_mode=WAL'); c.execute('PRAGMA wal_autocheckpoint=0');"
                                " c.execute('CREATE TABLE stale (a)'); c.commit(); os._exit(0)\"";
    struct CaseT
    {
        const char* what;
        bool throughTheRestore;
    } const cases[] = {{"a restore", true}, {"an earlier switch's mark, the jobs aside", false}};
    for (const CaseT& c : cases)
    {
        fs::remove_all(host("Internal Memory/DB"));
        writeAll("Internal Memory/DB", backupJobs);
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(fs::exists(job + "-wal") && fs::exists(job + "-shm")) << c.what;
        if (c.throughTheRestore)
        {
            auto* dialog = new RestoreD(false);
            open(dialog);
            EXPECT_EQ(dialog->getState(), 0) << c.what;
            EXPECT_EQ(names(files("Internal Memory/DB")), names(backupJobs)) << c.what;
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE}) << c.what;
            closeManager();
            closeStorage();
        }
        else
        {
            // The previous version's mark: the job files aside, the stage's
            // mark made, the log and its index left where they were.
            const std::string staging = host("Internal Memory/Restore.tmp");
            std::string mark = "files\nstage DB\t\n";
            fs::create_directories(staging + "/DB-old");
            for (const auto& [name, bytes] : backupJobs)
            {
                write(staging + "/DB/" + name, bytes);
                mark += "file DB\t" + name + "\n";
                fs::rename(host("Internal Memory/DB/" + name), staging + "/DB-old/" + name);
            }
            fs::create_directories(staging + "/DB.in");
            write(staging + "/Switch", mark + "end\n");
            restorestaging::recoverInterrupted();
        }
        // Compared whole, printed by name (they are large).
        EXPECT_EQ(names(files("Internal Memory/DB")), names(backupJobs)) << c.what << ": no log beside";
        EXPECT_TRUE(files("Internal Memory/DB") == backupJobs) << c.what << ": the bytes the backup's";
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        // Opened by SQLite, the restored file has no table of the old log.
        const std::string check = "/usr/bin/python3 -c \"import sqlite3, sys; c = sqlite3.connect('" + job +
                                  "'); sys.exit(len(c.execute(\\\"SELECT 1 FROM sqlite_master WHERE name='stale'\\\")"
                                  ".fetchall()))\"";
        EXPECT_EQ(std::system(check.c_str()), 0) << c.what;
        fs::remove(job + "-wal");
        fs::remove(job + "-shm");
    }
    fs::remove_all(host("Internal Memory/DB"));
    writeAll("Internal Memory/DB", backupJobs);
    reopenStorage();
    EXPECT_TRUE(jobExists("ALPHA"));
}

// The language files of a backup by the rule the language manager applies
// to every file (the upload's too): a whole one is restored whatever
// firmware it names, one cut short stops the restore as a damaged job file
// does (nothing changed), one of another kind is left out and named.
TEST_F(RestoreTest, ALanguageFileOfTheBackupIsRestoredLeftOutOrStopsTheRestore)
{
    const std::string built = builtLanguage("Korvex_Deutsch.lay");
    ASSERT_GT(built.size(), 1000u);
    const ConfiguredLanguageT configured("Korvex_English.lay");
    seedJobs();
    backUpJobs();
    const FilesT backupJobs = files("Hard Disk/Backup/DB");
    writeAll("Hard Disk/Backup", {{"B.FRT", "backup format"}});
    makeJob("GAMMA");
    const FilesT instrumentJobs = files("Internal Memory/DB");
    const FilesT instrumentFormats{{"A.FRT", "instrument format"}};
    const FilesT instrumentLanguages{{"Korvex_English.lay", "mine"}};
    struct CaseT
    {
        const char* what;
        std::string bytes;
        std::int32_t state;
        FilesT jobs;
        FilesT formats;
        FilesT languages;
        std::string leftOutLine;
    } const cases[] = {
        {"cut short", built.substr(0, built.size() / 2), ImportStatusDlgC::STATE_UNREADABLE, instrumentJobs,
         instrumentFormats, instrumentLanguages, ""},
        {"of another kind", "GSI16 text, not a language file", 0, backupJobs, {{"B.FRT", "backup format"}},
         instrumentLanguages, "Not restored: Korvex_Deutsch.lay"},
        {"whole", built, 0, backupJobs, {{"B.FRT", "backup format"}},
         {{"Korvex_English.lay", "mine"}, {"Korvex_Deutsch.lay", built}}, ""},
    };
    for (const CaseT& c : cases)
    {
        fs::remove_all(host("Internal Memory/Formats"));
        writeAll("Internal Memory/Formats", instrumentFormats);
        setLanguages(instrumentLanguages);
        write(host("Hard Disk/Backup/Korvex_Deutsch.lay"), c.bytes);
        auto* dialog = new RestoreD(false);
        dialog->realLanguageRule = true;
        open(dialog);
        EXPECT_EQ(dialog->getState(), c.state) << c.what;
        // Compared whole, printed by name (they are large).
        EXPECT_EQ(names(files("Internal Memory/DB")), names(c.jobs)) << c.what;
        EXPECT_TRUE(files("Internal Memory/DB") == c.jobs) << c.what;
        EXPECT_EQ(files("Internal Memory/Formats"), c.formats) << c.what;
        EXPECT_EQ(names(languages()), names(c.languages)) << c.what;
        EXPECT_TRUE(languages() == c.languages) << c.what;
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        if (c.state == 0)
        {
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE}) << c.what;
            EXPECT_EQ(linesOf(BOX_DONE).at(3), c.leftOutLine.empty() ? " " : c.leftOutLine) << c.what;
        }
        else
        {
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_STOPPED}) << c.what;
            EXPECT_EQ(linesOf(BOX_STOPPED), (std::vector<std::string>{"Korvex_Deutsch.lay", "Damaged language file", "", "", ""}))
                << c.what;
        }
        closeManager();
    }
}

// What a restore tells: a file that stops it (a cut language file, a
// damaged job file, a name with a line break) is named with the cause in
// box 14860 and nothing changes; a language file whose name holds
// characters outside the 8-bit code page is read by its real name and
// restored; a device configuration file the device services refuse after
// the switch is a line of the done box, the rest restored.
TEST_F(RestoreTest, ARestoreStoppedByAFileNamesItAndTheCauseAndWhatRestoresSaysSo)
{
    const std::string english = builtLanguage("Korvex_English.lay");
    const std::string deutsch = builtLanguage("Korvex_Deutsch.lay");
    ASSERT_GT(english.size(), 1000u);
    const ConfiguredLanguageT configured("Korvex_English.lay");
    seedJobs();
    backUpJobs();
    const FilesT backupJobs = files("Hard Disk/Backup/DB");
    makeJob("GAMMA");
    const FilesT instrumentJobs = files("Internal Memory/DB");
    const FilesT instrumentFormats{{"A.FRT", "instrument format"}};
    const FilesT instrumentLanguages{{"Korvex_English.lay", "mine"}};
    const std::string russian = "Korvex_\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9.lay";
    struct CaseT
    {
        const char* what;
        std::string folder; // in the backup
        std::string name;
        std::string bytes;
        bool deviceConfigRefused;
        std::vector<std::string> stopped; // box 14860's lines; empty: restored
        std::vector<std::string> done;    // the done box's lines
        FilesT languages;
    } const cases[] = {
        {"a cut language file", "", "Korvex_Deutsch.lay", deutsch.substr(0, deutsch.size() / 2), false,
         {"Korvex_Deutsch.lay", "Damaged language file", "", "", ""}, {}, instrumentLanguages},
        {"a damaged job file", "/DB", "job-zulu-01.db", "GSI16 text, not a database", false,
         {"job-zulu-01.db", "Damaged job file", "", "", ""}, {}, instrumentLanguages},
        {"a job file whose name holds a line break", "/DB", "job-a\nb-01.db", backupJobs.begin()->second, false,
         {"job-a?b-01.db", "Line break in the file name", "", "", ""}, {}, instrumentLanguages},
        {"a format file whose name holds a line break", "", "x\r\ny.FRT", "format", false,
         {"x??y.FRT", "Line break in the file name", "", "", ""}, {}, instrumentLanguages},
        {"a language file named outside the code page", "", russian, english, false, {},
         {"Backup", " ", " ", " ", ""}, {{"Korvex_English.lay", "mine"}, {russian, english}}},
        {"a device configuration file refused", "", "B.FRT", "backup format", true, {},
         {"Backup", "Device configuration refused", " ", " ", ""}, instrumentLanguages},
    };
    const std::u16string conf = DAMImpBackupStsDlgC::deviceConfigName();
    const std::string confFile = "Hard Disk/Backup/" + std::string(conf.begin() + 1, conf.end());
    for (const CaseT& c : cases)
    {
        fs::remove_all(host("Hard Disk/Backup"));
        writeAll("Hard Disk/Backup/DB", backupJobs);
        writeAll("Hard Disk/Backup", {{"B.FRT", "backup format"}});
        write(host("Hard Disk/Backup" + c.folder + "/" + c.name), c.bytes);
        if (c.deviceConfigRefused)
            write(host(confFile), "conf");
        fs::remove_all(host("Internal Memory/Formats"));
        writeAll("Internal Memory/Formats", instrumentFormats);
        setLanguages(instrumentLanguages);
        auto* dialog = new RestoreD(false);
        dialog->realLanguageRule = true;
        dialog->deviceConfigRefused = c.deviceConfigRefused;
        open(dialog);
        const bool stops = !c.stopped.empty();
        EXPECT_EQ(dialog->getState(), stops ? ImportStatusDlgC::STATE_UNREADABLE : 0) << c.what;
        EXPECT_EQ(dialog->isDeviceConfigRefused(), c.deviceConfigRefused) << c.what;
        // Compared whole, printed by name (they are large).
        EXPECT_EQ(names(files("Internal Memory/DB")), names(stops ? instrumentJobs : backupJobs)) << c.what;
        EXPECT_TRUE(files("Internal Memory/DB") == (stops ? instrumentJobs : backupJobs)) << c.what;
        EXPECT_EQ(files("Internal Memory/Formats"),
                  (stops ? instrumentFormats : FilesT{{"B.FRT", "backup format"}})) << c.what;
        EXPECT_EQ(names(languages()), names(c.languages)) << c.what;
        EXPECT_TRUE(languages() == c.languages) << c.what;
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp"))) << c.what;
        if (stops)
        {
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_STOPPED}) << c.what;
            EXPECT_EQ(linesOf(BOX_STOPPED), c.stopped) << c.what;
        }
        else
        {
            EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE}) << c.what;
            EXPECT_EQ(linesOf(BOX_DONE), c.done) << c.what;
        }
        EXPECT_TRUE(jobExists("ALPHA")) << c.what;
        closeManager();
        fs::remove(host(confFile));
    }
}

TEST_F(RestoreTest, TheSystemRequestedRestoreEndsTheDataManagerWithoutTheDoneBox)
{
    seedJobs();
    backUpJobs();
    writeAll("Hard Disk/Backup", {{"A.FRT", "format A"}});
    startManager(DamApplC::PAGE_BACKUP_RESTORE);
    auto* dialog = topAs<DAMImpBackupStsDlgC>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isSystemRequested());
    EXPECT_TRUE(dialog->isDone());
    EXPECT_EQ(tick(*dialog), std::vector<int>{});
    EXPECT_EQ(manager(), nullptr) << "the data manager ended";
    EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"A.FRT", "format A"}}));
    closeManager();
    // Without a backup: the box of nothing to restore, then the end as well.
    fs::remove_all(host("Hard Disk/Backup"));
    startManager(DamApplC::PAGE_BACKUP_RESTORE);
    auto* nothing = topAs<DAMImpBackupStsDlgC>();
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->getState(), ImportStatusDlgC::STATE_NOTHING);
    EXPECT_EQ(tick(*nothing), std::vector<int>{BOX_NOTHING});
    EXPECT_EQ(manager(), nullptr);
}

TEST_F(RestoreTest, TheBackupFolderChosenInTheFileManagerStartsTheRestore)
{
    seedJobs();
    backUpJobs();
    writeAll("Hard Disk/Backup", {{"A.FRT", "format A"}});
    // The file manager in mode 6 on the stick's root, "Backup" chosen.
    startSurvey();
    FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setPath(u"");
    FileManagerC::installIfEmpty();
    ApplicationC* fileManager = FileManagerIC::instance()->createFileManagerAppl(fmg::MODE_BACKUP);
    ASSERT_NE(fileManager, nullptr);
    ASSERT_EQ(m_quill->startApplication(fileManager), 0);
    auto* chooser = topAs<FileManagerMainDlgC>();
    ASSERT_NE(chooser, nullptr);
    CommandC* chosen = chooser->onSoftkey(FileManagerMainDlgC::SK_SELECT);
    ASSERT_NE(chosen, nullptr);
    if (ApplCmdC* appl = toApplCmd(chosen))
        appl->setExecutor(m_quill.get());
    chosen->execute();
    delete chosen;
    ASSERT_EQ(FileListC::existing()->getTransferPage(), fmg::RESULT_BACKUP);
    // The data manager it hands back to opens the restore on that result.
    auto* restart = new DamApplC(DamApplC::PAGE_TRANSFER);
    ASSERT_TRUE(restart->prepareStart());
    ASSERT_EQ(m_quill->startApplication(restart), 0);
    auto* dialog = topAs<DAMImpBackupStsDlgC>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isSystemRequested());
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_EQ(files("Internal Memory/Formats"), (FilesT{{"A.FRT", "format A"}}));
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
}

TEST_F(RestoreTest, JobFilesLeftOutAtTheReopenAreReported)
{
    // More job files than job ids: the open leaves some out.
    seedJobs();
    backUpJobs();
    // Copies of one job under names of their own (sqlite3 of the system).
    const std::string one = host("Hard Disk/Backup/DB/") + files("Hard Disk/Backup/DB").begin()->first;
    const std::string command =
        "/usr/bin/python3 -c \"import shutil, sqlite3, sys\n"
        "for i in range(" + std::to_string(FSRecordRefT::MAX_JOB_ID + 2) + "):\n"
        "    d = sys.argv[2] + '/job-many%d-01.db' % i\n"
        "    shutil.copyfile(sys.argv[1], d)\n"
        "    c = sqlite3.connect(d)\n"
        "    c.execute(\\\"UPDATE fs_info SET fs_value = ? WHERE fs_key = 'fsjobname'\\\", ('MANY%d' % i,))\n"
        "    c.commit()\n"
        "    c.close()\n\" '" + one + "' '" + host("Hard Disk/Backup/DB") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto* dialog = new RestoreD(false);
    writeAll("Hard Disk/Backup", {{setFile(), configSet({setLine(41, status(41))})}});
    const std::size_t before = m_factory.shown.size();
    pushKey(KEY_ESC);
    open(dialog);
    drainPending();
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_NE(std::find(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end(), 6605),
              m_factory.shown.end());
    EXPECT_TRUE(FSStorageC::getInstance()->getDatabase().hasJobsLeftOut());
    tick(*dialog);
}

// ---- the configuration set ---------------------------------------------------------------

TEST_F(RestoreTest, ASetIsAppliedOneLineATick)
{
    const unsigned short ids[] = {41, 120, 204};
    std::vector<std::string> lines;
    std::vector<short> target;
    for (unsigned short id : ids)
    {
        target.push_back(static_cast<short>(status(id) == 0 ? 1 : 0));
        lines.push_back(setLine(id, target.back()));
    }
    write(host("Hard Disk/Config/TPS 1.CFG"), configSet(lines));
    pick("TPS 1.CFG", "Config");
    auto* dialog = new DAMImpCfgStsDlgC();
    open(dialog);
    EXPECT_EQ(dialog->getState(), 0);
    EXPECT_EQ(str(dialog->getText2()), "TPS 1.CFG");
    // The first line in the first activation, one more on each tick.
    EXPECT_EQ(status(ids[0]), target[0]);
    EXPECT_NE(status(ids[1]), target[1]);
    EXPECT_EQ(tick(*dialog), std::vector<int>{});
    EXPECT_EQ(status(ids[1]), target[1]);
    EXPECT_NE(status(ids[2]), target[2]);
    EXPECT_EQ(tick(*dialog), std::vector<int>{});
    EXPECT_EQ(status(ids[2]), target[2]);
    EXPECT_EQ(tick(*dialog), std::vector<int>{});
    EXPECT_TRUE(dialog->isDone());
    EXPECT_FLOAT_EQ(dialog->getProgress(), 1.0f);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE).find("TPS 1.CFG") != std::string::npos, true) << fieldOf(BOX_DONE);
}

TEST_F(RestoreTest, ASetThatCannotBeAppliedStopsAndChangesNothingOfItsLine)
{
    unsigned short maximum = 0;
    bool readable = false;
    bool writable = false;
    bool fixed = false;
    ASSERT_EQ(devGetStatusInfo(42, maximum, readable, writable, fixed), 0);
    const short refused = static_cast<short>(maximum + 1);
    const short before41 = status(41);
    const short before42 = status(42);
    const short other41 = static_cast<short>(before41 == 0 ? 1 : 0);
    const short other42 = static_cast<short>(before42 == 0 ? 1 : 0);
    struct CaseT
    {
        const char* what;
        std::string bytes;
        std::int32_t state;
        short after41;
        short after42 = -1;
    } const cases[] = {
        {"no separator in the first 1,024 bytes", "@t:CONFIG\r\n" + std::string(1100, 'x') + "\r\n//\r\n", 5,
         before41},
        {"no line feed after the separator", "@t:CONFIG\r\n//---", 5, before41},
        {"another file type", "@t:GSI\r\n//---\r\n" + setLine(41, other41) + "\r\n", 5, before41},
        {"a status outside the set", configSet({setLine(41, other41) + ";" + setLine(108, 1)}), 11, before41},
        // Items to the right go first: 41 was set when 42 refused.
        {"a value the status refuses", configSet({setLine(42, refused) + ";" + setLine(41, other41)}), 11,
         before41, before42},
        {"refused after a line applied", configSet({setLine(42, other42), setLine(41, other41) + ";0:SET/x/1"}), 11,
         before41, other42},
        {"a line of no set", configSet({"garbage"}), 11, before41},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(41, before41), 0);
        ASSERT_EQ(devSetStatus(42, before42), 0);
        write(host("Hard Disk/Config/x.CFG"), c.bytes);
        pick("x.CFG", "Config");
        auto* dialog = new DAMImpCfgStsDlgC();
        open(dialog);
        for (int i = 0; i < 4 && dialog->getState() == 0; ++i)
            tick(*dialog);
        EXPECT_EQ(dialog->getState(), c.state) << c.what;
        EXPECT_EQ(status(41), c.after41) << c.what;
        if (c.after42 != -1)
            EXPECT_EQ(status(42), c.after42) << c.what;
        closeManager();
    }
}

TEST_F(RestoreTest, AnAbortEndsTheImportAtTheNextTickWithTheLinesApplied)
{
    const short target = static_cast<short>(status(41) == 0 ? 1 : 0);
    const short untouched = status(120);
    write(host("Hard Disk/Config/x.CFG"),
          configSet({setLine(41, target), setLine(120, static_cast<short>(untouched == 0 ? 1 : 0))}));
    pick("x.CFG", "Config");
    auto* dialog = new DAMImpCfgStsDlgC();
    open(dialog);
    ASSERT_EQ(status(41), target);
    deliverKey(KEY_ESC);
    EXPECT_EQ(dialog->getState(), ImportStatusDlgC::STATE_ABORTED);
    EXPECT_EQ(tick(*dialog), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(status(41), target);
    EXPECT_EQ(status(120), untouched);
    EXPECT_NE(dynamic_cast<FileManagerApplC*>(m_quill->getTopApplication()), nullptr);
}

TEST_F(RestoreTest, TheFileManagersConfigurationResultOpensTheImport)
{
    write(host("Hard Disk/Config/x.CFG"), configSet({setLine(41, status(41))}));
    pick("x.CFG", "Config");
    FileListC::existing()->setTransferPage(fmg::RESULT_CONFIG);
    startSurvey();
    auto* manager = new DamApplC(DamApplC::PAGE_TRANSFER);
    ASSERT_TRUE(manager->prepareStart());
    ASSERT_EQ(m_quill->startApplication(manager), 0);
    auto* dialog = topAs<DAMImpCfgStsDlgC>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getState(), 0);
}

// ---- what the screens show ---------------------------------------------------------------

TEST_F(RestoreTest, TheScreensOfTheRestoreAndTheConfigurationImport)
{
    seedJobs();
    backUpJobs();
    writeAll("Hard Disk/Backup", {{"A.FRT", "format A"}, {"B.FRT", "format B"}});
    auto* dialog = new RestoreD(false);
    bool shown = false;
    dialog->afterPass = [this, &shown](RestoreD& d) {
        if (!shown && !d.isStepPending(DAMImpBackupStsDlgC::STEP_CONFIG_SET) && d.getProgress() > 0.6f)
        {
            shown = true;
            expectGoldenFrame("rst_14750_restore");
        }
    };
    open(dialog);
    EXPECT_TRUE(shown);
    tick(*dialog);
    closeManager();
    write(host("Hard Disk/Config/TPS 1.CFG"), configSet({setLine(41, status(41)), setLine(42, status(42))}));
    pick("TPS 1.CFG", "Config");
    auto* config = new DAMImpCfgStsDlgC();
    open(config);
    expectGoldenFrame("rst_14750_config");
    {
        FieldstoDeleteDBDlgC box;
        expectGoldenBoxFrame("rst_6605", box);
    }
}

TEST_F(RestoreTest, TheBoxesOfNothingToRestoreAndOfWhatWasLeftOut)
{
    seedJobs();
    startManager(DamApplC::PAGE_TRANSFER);
    {
        FixStringT left;
        left.loadText(DAMImpBackupStsDlgC::NOT_RESTORED_TEXT);
        left.appendNarrow(" Korvex_Dansk.lay");
        DamRestoreNothingDlgC box(u"\\Hard Disk\\Backup", left);
        expectGoldenBoxFrame("rst_14900_nothing", box);
    }
    DamTransferDoneDlgC box(textOf(DAMImpBackupStsDlgC::BACKUP_TEXT), 0);
    box.showNotes(textOf(DAMImpBackupStsDlgC::SETTINGS_PARTLY_TEXT),
                  textOf(DAMImpBackupStsDlgC::NOT_RESTORED_TEXT, " Korvex_Dansk.lay"));
    expectGoldenBoxFrame("rst_14935_left_out", box);
}

// The box of a restore stopped by a file (and of a switch discarded at a
// start), the longest name and cause; the done box with every note; in
// English and German.
TEST_F(RestoreTest, TheBoxesOfARestoreStoppedByAFileAndOfADeviceConfigurationRefused)
{
    seedJobs();
    startManager(DamApplC::PAGE_TRANSFER);
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    for (const char* language : {"", "_de"})
    {
        if (*language != 0)
            loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
        {
            RestoreStoppedDlgC box(u"job-s\u00fcd-anlage-nord-ost-west-01.db", RestoreStoppedDlgC::CAUSE_LINE_BREAK);
            expectGoldenBoxFrame(std::string("rst_14860_stopped") + language, box);
        }
        {
            RestoreStoppedDlgC box(u"Korvex_Deutsch.lay", RestoreStoppedDlgC::CAUSE_CHANGED);
            expectGoldenBoxFrame(std::string("rst_14860_discarded") + language, box);
        }
        DamTransferDoneDlgC box(textOf(DAMImpBackupStsDlgC::BACKUP_TEXT), 0);
        box.showSecondNote(textOf(DAMImpBackupStsDlgC::DEVICE_CONFIG_REFUSED_TEXT));
        box.showNotes(textOf(DAMImpBackupStsDlgC::SETTINGS_PARTLY_TEXT),
                      textOf(DAMImpBackupStsDlgC::NOT_RESTORED_TEXT, " Korvex_Nl.lay"));
        expectGoldenBoxFrame(std::string("rst_14935_device_refused") + language, box);
    }
    closeManager();
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

TEST(ConfigSetLineIds, ReadsTheIdsWithoutWriting)
{
    struct CaseT
    {
        const char* line;
        bool ok;
        std::vector<unsigned short> ids;
    } const cases[] = {
        {"0:SET/41/1", true, {41}},
        {"0:SET/41/1;0:SET/161/-2", true, {41, 161}},
        {"0:SET/35/1", true, {35}},
        {"0:SET/108/1", false, {}},
        {"0:SET/41/1;0:SET/999/1", false, {}},
        {"0:SET/41/", false, {}},
        {"", false, {}},
    };
    for (const CaseT& c : cases)
    {
        std::vector<unsigned short> ids;
        EXPECT_EQ(configSetLineIds(c.line, ids), c.ok) << c.line;
        if (c.ok)
            EXPECT_EQ(ids, c.ids) << c.line;
    }
}

} // namespace
} // namespace restoretest
} // namespace dam
