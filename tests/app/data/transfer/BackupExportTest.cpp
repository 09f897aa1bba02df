// The backup onto the stick and the configuration-set export, on real job
// files, formats and language files: the tree the backup writes (compared
// byte for byte with the instrument's files), its stages and progress, the
// export dialog's questions and space check, a stick that fills up, a job
// storage that cannot be opened again, the backup the system asks for, and
// the configuration set written through "\data.tmp".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/manager/DamBackupExistDlgC.h"
#include "app/data/manager/DamSaveBackupDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/data/transfer/DamExpBkupStsDlgC.h"
#include "app/data/transfer/DamExpCfgStsDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/JobStorageIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/storage/FSStorageC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/TPLMgrC.h"

namespace dam
{
namespace bk106
{
namespace fs = std::filesystem;

// Box ids as m_factory.shown records them. All of them lie above 6000, so finish() keeps them in
// its result.
constexpr int BOX_DONE = 14935;
constexpr int BOX_FAILED = 14930;
constexpr int BOX_SAVE_BACKUP = 14910;
constexpr int BOX_BACKUP_EXISTS = 14915;
constexpr int BOX_BATTERY = 6480;
constexpr int BOX_NO_SPACE = 6460;
constexpr int BOX_MEMORY = 6700;
// Bytes that must stay free on the stick beyond what the backup itself needs. The space test pins
// the edge: need + 102400 passes, one byte less fails.
constexpr std::uint64_t RESERVE = 102400;

// The job storage as the backup reaches it, with an open that fails.
class StorageD : public JobStorageIC
{
public:
    // Holds only a reference, so the wrapped storage must outlive this object.
    explicit StorageD(JobStorageIC& real) : m_real(real) {}
    // The flag lives in the real storage alone, so a test can read it from FSStorageC directly and
    // see what the backup set through this wrapper.
    void setOpenFailed(bool failed) override { m_real.setOpenFailed(failed); }
    bool isOpenFailed() const override { return m_real.isOpenFailed(); }
    void closeDatabase() override
    {
        ++closed;
        m_real.closeDatabase();
    }
    bool openDatabase() override
    {
        ++opened;
        // While openWorks is false, the short circuit leaves the real storage untouched and
        // closed, yet the attempt has already been counted in opened.
        return openWorks && m_real.openDatabase();
    }
    // False by default: a fresh StorageD lets the backup close the storage but not open it again.
    // A test that wants a working open must set it.
    bool openWorks = false;
    int closed = 0;
    int opened = 0;

private:
    JobStorageIC& m_real;
};

// The instrument's name (system text 13) and serial number (system value
// 12), which the device services keep read-only.
class InstrumentD : public ObservationD
{
public:
    using ObservationD::ObservationD;
    short getSysAscii(unsigned short id, char* text, int caller) override
    {
        if (id != 13)
            return ObservationD::getSysAscii(id, text, caller);
        // A name longer than DEV_SYS_TEXT_SIZE - 1 characters is cut and still terminated. The
        // caller's buffer must therefore hold DEV_SYS_TEXT_SIZE bytes.
        std::snprintf(text, DEV_SYS_TEXT_SIZE, "%s", name.c_str());
        return 0;
    }
    std::string name;
};

// The tests share one course: seed files below the host root, run the stages with startBackup() or
// exportBackup(), inspect the stick while the status dialog still stands, then call finish(). Only
// that last step delivers the end timer's event, which shows the closing box and has the job
// storage opened again, so checks on either belong after it.
class BackupExportTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the host root and the SPLMgrIC instance used further down
        // must already be in place.
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TPLMgrC::getInstance()->init());
        // Kept before the replacement is installed, so that TearDown() can put the same pool back.
        m_realPool = TPLMgrIC::instance();
        TPLMgrIC::install(TPLMgrC::getInstance());
        // The slot is cleared first so that installIfEmpty() finds it empty.
        DataManagerDialogsIC::install(nullptr);
        DataManagerDialogsC::installIfEmpty();
        // "Hard Disk" is the root of the stick and "sim" takes the file with which stickCapacity()
        // limits it. The streams in write() create no folders, so these must exist before a test
        // seeds anything.
        fs::create_directories(host("Hard Disk"));
        fs::create_directories(host("Internal Memory/Formats"));
        fs::create_directories(host("Internal Memory/System"));
        fs::create_directories(host("sim"));
        ASSERT_EQ(devSetStatus(305, 0), 0);
        // Status 306 selects the kind of export: 7 for the backup, while the configuration-set
        // tests change it to 6 or 0.
        ASSERT_EQ(devSetStatus(306, 7), 0);
        // Built from the instance installed at this moment, and only then installed in its place.
        m_instrument = std::make_unique<InstrumentD>(SPLMgrIC::instance());
        SPLMgrIC::install(m_instrument.get());
        // These two values decide the file names on the stick: 1234 gives "C_001234", and the
        // double quotes of the name turn into apostrophes, giving "TPS '1'.CFG".
        m_instrument->values[12] = 1234.0;
        m_instrument->name = "TPS \"1\"";
        setText(913, "SITE");
    }
    void TearDown() override
    {
        // The fixture's own object goes back in before m_instrument is destroyed with the test,
        // otherwise the installed pointer would dangle.
        SPLMgrIC::install(m_observation.get());
        // True only when a test left its StorageD installed. It has to be taken out here because
        // m_storage dies with the fixture.
        if (JobStorageIC::instance() == m_storage.get())
            JobStorageIC::install(FSStorageC::getInstance());
        // A test that stopped at a failed assertion may leave the storage closed. It is opened on
        // FSStorageC itself, so a StorageD with a failing open cannot get in the way, and the next
        // test starts with a usable storage.
        if (FSStorageC::getInstance()->isOpenFailed())
        {
            FSStorageC::getInstance()->openDatabase();
            FSStorageC::getInstance()->setOpenFailed(false);
        }
        GsiPrintfOutputHelperC::CleanUp();
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        // These two steps belong together: once m_quill is released, no pointer to it may stay
        // installed. Tests that start the manager more than once repeat the pair before each
        // further start.
        m_quill.reset();
        QuillIC::install(nullptr);
        DataManagerDialogsC::destroyInstance();
        TPLMgrIC::install(m_realPool);
        // Last, since the steps above still use what the base fixture owns.
        DataManagerFixture::TearDown();
    }

    std::string host(const std::string& path) const { return m_root.host(path); }
    // Binary mode keeps bytes such as "\r\n" and 0x1A as they are. A missing file reads as an
    // empty string, so comparing two missing files would succeed; the tests pair it with checks of
    // names or counts.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::string& path, const std::string& content) const
    {
        // Replaces an existing file. The temporary stream is closed at the end of the statement,
        // so the content is on disk when the call returns. If the folder is missing, nothing is
        // written and no error is reported.
        std::ofstream(host(path), std::ios::binary) << content;
    }
    // Makes a job with one station and the points P1 to P<count>. The count is the tests' means of
    // steering the size of the job file: 1, 200 and 1500 points give three clearly different
    // sizes.
    static void measurementJob(const char* name, int count)
    {
        makeJob(name);
        // One transaction around all the records, so that a job of 2000 points is committed once
        // and not point by point.
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        station("S1", name);
        for (int i = 0; i < count; ++i)
            measurement(("P" + std::to_string(i + 1)).c_str(), name);
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    // The plain files of a host folder by name, with their content.
    static std::map<std::string, std::string> filesOf(const std::string& folder, const std::string& suffix = "")
    {
        std::map<std::string, std::string> files;
        // A missing folder counts as an empty one, where directory_iterator would throw. An "is
        // empty" check therefore also holds when the folder was never created.
        if (!fs::exists(folder))
            return files;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            // The length test comes first because size() - suffix.size() is unsigned and would
            // wrap for a name shorter than the suffix. An empty suffix matches every file. The
            // comparison is case sensitive, so ".FRT" does not find ".frt".
            if (entry.is_regular_file() && name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                files[name] = read(entry.path().string());
        }
        return files;
    }
    // The names come out in the map's byte order, digits before capitals before small letters, and
    // expected lists must be written that way: "05-Road.FRT", "TPS '1'.CFG", "deutsch.lay".
    static std::vector<std::string> namesOf(const std::map<std::string, std::string>& files)
    {
        std::vector<std::string> names;
        for (const auto& [name, content] : files)
            names.push_back(name);
        return names;
    }
    // Sums file contents only; folders add nothing. Together with stickCapacity() it sets the free
    // space: stickCapacity(stickBytes() + 1000) leaves 1000 bytes whatever is already on the
    // stick.
    std::uint64_t stickBytes() const
    {
        std::uint64_t used = 0;
        for (const auto& entry : fs::recursive_directory_iterator(host("Hard Disk")))
            if (entry.is_regular_file())
                used += entry.file_size();
        return used;
    }
    void stickCapacity(std::uint64_t bytes) const
    {
        // The limit stays until sim/stick.txt is removed, so a test that goes on to another round
        // has to delete the file itself.
        std::ofstream(host("sim/stick.txt")) << "capacity " << bytes << "\n";
    }
    // Two format files and two language files beside the jobs.
    void seedFiles() const
    {
        // The line end and the 0x1A byte would show a copy made in text mode. The other files
        // differ in length, so a mix-up between them changes the comparison.
        write("Internal Memory/Formats/05-Road.FRT", "@format road\r\n\x1A");
        write("Internal Memory/Formats/06-Site.FRT", std::string(3000, 'f'));
        write("Internal Memory/System/english.lay", std::string(5000, 'e'));
        write("Internal Memory/System/deutsch.lay", std::string(4000, 'd'));
        // A file in the language folder without the .lay suffix: it must neither be copied nor be
        // counted in the space needed.
        write("Internal Memory/System/notes.txt", "not a language");
    }
    // The data manager started on the backup: its first activation runs it.
    DamExpBkupStsDlgC& startBackup(bool systemRequested)
    {
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        // Nothing here deletes the dialog or the command; both are handed on through
        // setOperation() and run(). The stages have run by the time run() returns, and the
        // returned reference is good only until finish() takes the dialog away.
        auto* dialog = new DamExpBkupStsDlgC(dam, systemRequested);
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        return *dialog;
    }
    // The end timer's event; boxes answered by the keys (Escape after them);
    // the boxes shown.
    std::vector<int> finish(const EventTimerT& timer, std::vector<std::int32_t> keys = {})
    {
        // The keys are queued before the event is delivered, because the boxes open and take their
        // answers while it is being handled.
        for (std::int32_t key : keys)
            pushKey(key);
        // Spare Escapes, so that a box beyond the scripted answers still finds a key.
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        const std::size_t before = m_factory.shown.size();
        deliver(new TimerEvtC(timer.getId()));
        drainPending();
        std::vector<int> boxes;
        // Only entries added since the event count. Ids up to 6000 and the three excluded here are
        // dropped, which lets callers compare the whole list of boxes with an exact expectation.
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] > 6000 && m_factory.shown[i] != 14530 && m_factory.shown[i] != 14500 &&
                m_factory.shown[i] != 7200)
                boxes.push_back(m_factory.shown[i]);
        return boxes;
    }
    std::string fieldOf(int box) const
    {
        // Searches from the newest entry backwards, so a box shown several times gives its latest
        // text. Writing i-- > 0 lets the unsigned index stop after entry 0. The text for a missing
        // box differs from an empty field, which is itself an expected value in one test.
        for (std::size_t i = m_factory.shown.size(); i-- > 0;)
            if (m_factory.shown[i] == box)
                return m_factory.fields[i];
        return "(not shown)";
    }
    // The export dialog on the stick with the backup kind; export pressed
    // with the boxes answered by the keys.
    void exportBackup(std::vector<std::int32_t> keys)
    {
        // The keys answer the boxes in the order they appear: 14910 first, then 14915 if the stick
        // holds an old tree, then 6480. A failed ASSERT leaves only this helper, not the calling
        // test, so callers check the resulting dialog themselves.
        startManager(DamApplC::PAGE_TRANSFER);
        auto* open = new DlgCmdC();
        open->setOperation(new DAMExportDataDlgC(true), DLG_OP_OPEN);
        run(open);
        ASSERT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
        for (std::int32_t key : keys)
            pushKey(key);
        for (int i = 0; i < 3; ++i)
            pushKey(KEY_ESC);
        ASSERT_TRUE(pressSoftkey(DAMExportDataDlgC::SOFTKEY_EXPORT));
        drainPending();
    }
    TPLMgrIC* m_realPool = nullptr;
    // Set only by tests that watch or block the opening of the storage. It must live as long as it
    // is installed.
    std::unique_ptr<StorageD> m_storage;
    std::unique_ptr<InstrumentD> m_instrument;
};

// ---- the tree -------------------------------------------------------------------------

TEST_F(BackupExportTest, TheTreeHoldsTheJobFilesTheSetTheFormatsTheLanguagesAndTheCopies)
{
    measurementJob("EAST", 40);
    measurementJob("NORTH", 5);
    seedFiles();
    DamExpBkupStsDlgC& dialog = startBackup(false);
    EXPECT_EQ(dialog.run().getEndState(), 0);
    ASSERT_TRUE(dialog.run().isDone());
    EXPECT_EQ(str(dialog.run().getTitle()), "Export Backup");
    EXPECT_TRUE(FSStorageC::getInstance()->isOpenFailed()) << "closed until the end";
    // The job files as the instrument holds them (the storage is closed).
    const auto jobs = filesOf(host("Internal Memory/DB"), ".db");
    // Three and not two: another .db file lies in the folder besides EAST and NORTH.
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(filesOf(host("Hard Disk/Backup/DB")), jobs);
    const auto root = filesOf(host("Hard Disk/Backup"));
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"05-Road.FRT", "06-Site.FRT", "C_001234.cal", "C_001234.conf",
                                                       "TPS '1'.CFG", "deutsch.lay", "english.lay"}));
    EXPECT_EQ(root.at("05-Road.FRT"), read(host("Internal Memory/Formats/05-Road.FRT")));
    EXPECT_EQ(root.at("english.lay"), read(host("Internal Memory/System/english.lay")));
    const std::string set = root.at("TPS '1'.CFG");
    // rfind() with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(set.rfind("@t:CONFIG", 0), 0u) << set;
    EXPECT_EQ(std::count(set.begin(), set.end(), '\n'), 4 + 25) << set;
    // spaceNeeded() counts each set with this bound and not with its real length. A longer set
    // would make the space check too generous.
    EXPECT_LE(set.size(), DamExpBkupStsDlgC::CONFIG_SET_BOUND);
    // The device services' exports write nothing: the copies hold the set.
    EXPECT_EQ(root.at("C_001234.conf"), set);
    EXPECT_EQ(root.at("C_001234.cal"), set);
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(host("Hard Disk/Backup")))
        folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 1) << "only DB";
    // The set is first written to data.tmp on the stick and then copied; the temporary file must
    // be gone afterwards.
    EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    EXPECT_EQ(finish(dialog.run().getTimer(), {KEY_SOFT1}), std::vector<int>{BOX_DONE});
    EXPECT_EQ(fieldOf(BOX_DONE), "Backup");
    // The storage was still closed before finish(); handling the timer's event opened it again.
    EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed());
    EXPECT_TRUE(FSStorageC::getInstance()->hasJobs(true));
    EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID) << "answer 1: another export";
}

TEST_F(BackupExportTest, TheSetIsNamedByTheInstrumentAndTheCopiesByTheSerialNumber)
{
    // One case for each naming rule. An empty name falls back to a fixed one, double quotes become
    // apostrophes, and "/" and ":" become underscores. The serial number is padded to six digits:
    // 7 gives "C_000007", while 654321 fills them all.
    struct CaseT
    {
        const char* instrument;
        double serial;
        const char* set;
        const char* copy;
    } const cases[] = {
        {"", 1234.0, "Korvex.CFG", "C_001234"},
        {"TPS \"1\"", 7.0, "TPS '1'.CFG", "C_000007"},
        {"A/B:C", 654321.0, "A_B_C.CFG", "C_654321"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.set);
        m_instrument->name = c.instrument;
        m_instrument->values[12] = c.serial;
        // Without this, files of the previous case could satisfy the checks below.
        fs::remove_all(host("Hard Disk/Backup"));
        m_quill.reset();
        QuillIC::install(nullptr);
        DamExpBkupStsDlgC& dialog = startBackup(false);
        EXPECT_TRUE(dialog.run().isDone());
        EXPECT_TRUE(fs::exists(host(std::string("Hard Disk/Backup/") + c.set)));
        EXPECT_TRUE(fs::exists(host(std::string("Hard Disk/Backup/") + c.copy + ".conf")));
        EXPECT_TRUE(fs::exists(host(std::string("Hard Disk/Backup/") + c.copy + ".cal")));
        // The boxes do not matter here, but the call does: it opens the storage again, which the
        // next round needs.
        finish(dialog.run().getTimer());
    }
}

TEST_F(BackupExportTest, TheStagesAndTheProgressGrowingWithTheJobBytes)
{
    {
        SCOPED_TRACE("no job file, no format, no language");
        // Leaves no job file, which the next line confirms. This is the case in which the total of
        // job bytes is zero and cannot serve as a divisor for the progress.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        ASSERT_TRUE(filesOf(host("Internal Memory/DB"), ".db").empty());
        std::vector<float> progress;
        std::vector<std::int32_t> stages;
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        auto* dialog = new DamExpBkupStsDlgC(dam, false);
        // Set before the command runs, since all stages are done inside run(). The hook refers to
        // local variables and must not fire after this block has ended.
        dialog->run().onShown = [&] {
            progress.push_back(dialog->run().getProgress());
            stages.push_back(dialog->getStage());
        };
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        EXPECT_TRUE(dialog->run().isDone());
        ASSERT_FALSE(progress.empty());
        // The databases stage covers the first fifth of the bar. With nothing to copy it jumps to
        // its end, so the first report already reads 0.2 and names the following stage.
        EXPECT_FLOAT_EQ(progress.front(), 0.2f) << "the first stage ends at once";
        EXPECT_EQ(stages.front(), DamExpBkupStsDlgC::STAGE_CONFIG_SET);
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        EXPECT_EQ(namesOf(filesOf(host("Hard Disk/Backup"))),
                  (std::vector<std::string>{"C_001234.cal", "C_001234.conf", "TPS '1'.CFG"}));
        EXPECT_TRUE(filesOf(host("Hard Disk/Backup/DB")).empty());
        finish(dialog->run().getTimer());
    }
    {
        SCOPED_TRACE("three jobs of different sizes");
        measurementJob("SMALL", 1);
        measurementJob("MID", 200);
        measurementJob("LARGE", 1500);
        // The tree of the first round is removed so that this one starts without an old backup.
        fs::remove_all(host("Hard Disk/Backup"));
        m_quill.reset();
        QuillIC::install(nullptr);
        std::vector<float> progress;
        std::vector<std::uint64_t> copied;
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        auto* dialog = new DamExpBkupStsDlgC(dam, false);
        dialog->run().onShown = [&] {
            // Picks one report per job. The first two arrive while the stage is still
            // STAGE_DATABASES. After the third job the stage has already moved on, so the first
            // STAGE_CONFIG_SET report is taken as well; its 0.2 then makes the last condition
            // false and shuts out later reports of that stage.
            if (dialog->getStage() == DamExpBkupStsDlgC::STAGE_DATABASES ||
                (progress.size() == copied.size() && dialog->getStage() == DamExpBkupStsDlgC::STAGE_CONFIG_SET &&
                 (progress.empty() || progress.back() < 0.2f)))
            {
                progress.push_back(dialog->run().getProgress());
                copied.push_back(dialog->getCopiedJobBytes());
            }
        };
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        EXPECT_TRUE(dialog->run().isDone());
        const std::uint64_t total = dialog->getTotalJobBytes();
        EXPECT_GT(total, 0u);
        ASSERT_EQ(progress.size(), 3u) << "after the first two jobs, and after the last one";
        for (std::size_t i = 0; i + 1 < progress.size(); ++i)
        {
            EXPECT_LT(progress[i], progress[i + 1]) << i;
            // The progress follows the bytes and not the number of jobs: with half of all job
            // bytes copied it reads 0.1. The last entry is outside the loop and is checked against
            // 0.2 below.
            EXPECT_NEAR(progress[i], static_cast<double>(copied[i]) / static_cast<double>(total) * 0.2, 1e-6) << i;
        }
        EXPECT_FLOAT_EQ(progress.back(), 0.2f);
        EXPECT_EQ(copied.back(), total);
        finish(dialog->run().getTimer());
    }
}

// ---- the export dialog's steps ------------------------------------------------------------

TEST_F(BackupExportTest, TheSpaceCheckNeedsAllFilesThreeSetsAndTheReserve)
{
    measurementJob("EAST", 300);
    seedFiles();
    // An old backup that the new one replaces.
    fs::create_directories(host("Hard Disk/BACKUP/DB"));
    write("Hard Disk/BACKUP/old.txt", "old");
    std::uint64_t files = 0;
    // The sum is built independently of spaceNeeded(), from the same three folders and suffixes
    // that the backup copies; notes.txt is not part of it.
    for (const auto& [folder, suffix] : std::vector<std::pair<std::string, std::string>>{
             {"Internal Memory/DB", ".db"}, {"Internal Memory/Formats", ".FRT"}, {"Internal Memory/System", ".lay"}})
        for (const auto& [name, content] : filesOf(host(folder), suffix))
            files += content.size();
    // Three sets, because the .CFG file and its .conf and .cal copies each hold one.
    const std::uint64_t need = files + 3 * DamExpBkupStsDlgC::CONFIG_SET_BOUND;
    EXPECT_EQ(DamExpBkupStsDlgC::spaceNeeded(), need);
    {
        SCOPED_TRACE("one byte short");
        // The free space comes to need + 102399. The old tree's 3 bytes count as used, so space
        // that its removal would give back is not credited.
        stickCapacity(stickBytes() + need + RESERVE - 1);
        EXPECT_FALSE(DAMExportDataDlgC::hasSpaceOnTarget());
        const std::size_t before = m_factory.shown.size();
        exportBackup({KEY_SOFT1, KEY_SOFT1});
        // The list also holds the dialogs opened by exportBackup(), which is why single boxes are
        // searched for and the whole list is not compared.
        const std::vector<int> boxes(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), BOX_NO_SPACE), boxes.end());
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), BOX_BATTERY), boxes.end());
        // The space check has to fail before the old tree is touched, or the operator would lose a
        // backup without getting a new one.
        EXPECT_EQ(read(host("Hard Disk/BACKUP/old.txt")), "old") << "nothing removed";
        EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
    }
    {
        SCOPED_TRACE("just enough");
        m_quill.reset();
        QuillIC::install(nullptr);
        // Calculated anew from what is on the stick now, leaving exactly need + 102400 bytes free.
        stickCapacity(stickBytes() + need + RESERVE);
        EXPECT_TRUE(DAMExportDataDlgC::hasSpaceOnTarget());
        const std::size_t before = m_factory.shown.size();
        // Three confirmations: save the backup, replace the old one, go on despite the battery
        // state.
        exportBackup({KEY_SOFT1, KEY_SOFT1, KEY_SOFT1});
        const std::vector<int> boxes(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), BOX_BACKUP_EXISTS), boxes.end());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), BOX_BATTERY), boxes.end());
        EXPECT_EQ(fieldOf(BOX_BATTERY).rfind("Battery: ", 0), 0u) << fieldOf(BOX_BATTERY);
        auto* backup = dynamic_cast<DamExpBkupStsDlgC*>(top());
        ASSERT_NE(backup, nullptr) << topId();
        EXPECT_EQ(backup->run().getEndState(), 0);
        EXPECT_TRUE(backup->run().isDone());
        EXPECT_EQ(devGetStatusOr(306, -1), 7);
        // The spelling matters here: "Backup" exists by now, and only the old "BACKUP" must be
        // gone.
        EXPECT_FALSE(fs::exists(host("Hard Disk/BACKUP"))) << "the old tree went first";
        EXPECT_EQ(filesOf(host("Hard Disk/Backup/DB")), filesOf(host("Internal Memory/DB"), ".db"));
        finish(backup->run().getTimer());
    }
    fs::remove(host("sim/stick.txt"));
}

TEST_F(BackupExportTest, AQuestionAnsweredNoRemovesNothingAndTheExportDialogStays)
{
    // Each case confirms the earlier questions and refuses the last one. lastBox is the question
    // that got the refusal, so no further question may follow it.
    struct CaseT
    {
        const char* what;
        std::vector<std::int32_t> keys;
        int lastBox;
    } const cases[] = {
        {"14910 cancel", {KEY_SOFT4}, BOX_SAVE_BACKUP},
        {"14915 no", {KEY_SOFT1, KEY_SOFT4}, BOX_BACKUP_EXISTS},
        {"6480 no", {KEY_SOFT1, KEY_SOFT1, KEY_SOFT4}, BOX_BATTERY},
    };
    // Small letters again, so that the check for "Backup" below can tell a new tree from the old
    // one.
    fs::create_directories(host("Hard Disk/backup"));
    write("Hard Disk/backup/old.txt", "old");
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_quill.reset();
        QuillIC::install(nullptr);
        const std::size_t before = m_factory.shown.size();
        exportBackup(c.keys);
        // Keeps the four boxes of interest out of all that was shown, since the dialogs themselves
        // are recorded there too.
        std::vector<int> boxes;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] == BOX_SAVE_BACKUP || m_factory.shown[i] == BOX_BACKUP_EXISTS ||
                m_factory.shown[i] == BOX_BATTERY || m_factory.shown[i] == BOX_NO_SPACE)
                boxes.push_back(m_factory.shown[i]);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), c.lastBox);
        EXPECT_EQ(read(host("Hard Disk/backup/old.txt")), "old");
        EXPECT_FALSE(fs::exists(host("Hard Disk/Backup"))) << "no new tree";
        EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
    }
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(BackupExportTest, AStickFullDuringACopyStopsTheStagesAndOpensTheStorageAgain)
{
    // The job file must be larger than the 1000 bytes left below, or the copy would succeed.
    measurementJob("BIG", 2000);
    seedFiles();
    // Room for the folders, not for the first job file.
    stickCapacity(stickBytes() + 1000);
    DamExpBkupStsDlgC& dialog = startBackup(false);
    EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_DISK_FULL);
    EXPECT_FALSE(dialog.run().isDone());
    // The stage stands still where the error occurred, which shows that nothing after the
    // databases was attempted.
    EXPECT_EQ(dialog.getStage(), DamExpBkupStsDlgC::STAGE_DATABASES);
    EXPECT_TRUE(filesOf(host("Hard Disk/Backup")).empty()) << "later stages not run";
    EXPECT_TRUE(filesOf(host("Hard Disk/Backup/DB")).empty()) << "no half file";
    // No answers are given, so the box is closed with Escape. The storage has to be opened again
    // after a failed export just as after a good one.
    EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_NO_SPACE});
    EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed());
    EXPECT_TRUE(FSStorageC::getInstance()->hasJobs(true));
    EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
    fs::remove(host("sim/stick.txt"));
}

TEST_F(BackupExportTest, AStorageThatCannotBeOpenedAgainShowsTheMemoryBoxAndNoDoneBox)
{
    // The memory box takes the place of the done box. If the stages have failed as well, the box
    // for that failure comes first and the memory box follows.
    struct CaseT
    {
        const char* what;
        bool systemRequested;
        bool stickFull;
        std::vector<int> boxes;
    } const cases[] = {
        {"by the operator", false, false, {BOX_MEMORY}},
        {"by the operator, the stick full", false, true, {BOX_NO_SPACE, BOX_MEMORY}},
        {"by the system", true, false, {BOX_MEMORY}},
    };
    measurementJob("EAST", 10);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(host("Hard Disk/Backup"));
        if (c.stickFull)
            stickCapacity(stickBytes() + 1000);
        m_quill.reset();
        QuillIC::install(nullptr);
        // A new object for each round, with both counters at 0 and an open that fails. The old one
        // can be released here because the end of the round took it out of use.
        m_storage = std::make_unique<StorageD>(*FSStorageC::getInstance());
        JobStorageIC::install(m_storage.get());
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        auto* dialog = new DamExpBkupStsDlgC(dam, c.systemRequested);
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        EXPECT_EQ(m_storage->closed, 1);
        EXPECT_EQ(finish(dialog->run().getTimer(), {KEY_SOFT1}), c.boxes);
        // Exactly one attempt: a failed open is not repeated.
        EXPECT_EQ(m_storage->opened, 1);
        EXPECT_TRUE(FSStorageC::getInstance()->isOpenFailed()) << "every later storage call fails";
        if (c.systemRequested)
            EXPECT_EQ(manager(), nullptr) << "the data manager ended";
        else
            EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
        // The real storage goes back first, then it is opened, and the flag is cleared last.
        // Without this the next round would start on a closed storage.
        JobStorageIC::install(FSStorageC::getInstance());
        ASSERT_TRUE(FSStorageC::getInstance()->openDatabase());
        FSStorageC::getInstance()->setOpenFailed(false);
        fs::remove(host("sim/stick.txt"));
    }
}

TEST_F(BackupExportTest, WithoutTheStickNothingRunsAndTheStorageStaysOpen)
{
    measurementJob("EAST", 10);
    fs::remove_all(host("Hard Disk"));
    m_storage = std::make_unique<StorageD>(*FSStorageC::getInstance());
    // The open would work here, so a count of 0 below means that it was never tried.
    m_storage->openWorks = true;
    JobStorageIC::install(m_storage.get());
    DamExpBkupStsDlgC& dialog = startBackup(false);
    EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_STICK_MISSING);
    // The stick is looked for before the storage is closed; a backup that cannot start leaves the
    // jobs available.
    EXPECT_EQ(m_storage->closed, 0);
    EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{6430});
    EXPECT_EQ(m_storage->opened, 0);
    EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed());
    EXPECT_FALSE(fs::exists(host("Hard Disk")));
}

TEST_F(BackupExportTest, TheBackupTheSystemAsksForEndsTheDataManagerWithoutTheDoneBox)
{
    measurementJob("EAST", 10);
    seedFiles();
    DamApplC& dam = startManager(DamApplC::PAGE_BACKUP_EXPORT);
    (void)dam;
    // No replace command is needed: starting on this page puts the status dialog on top by itself
    // and runs the stages.
    auto* dialog = dynamic_cast<DamExpBkupStsDlgC*>(top());
    ASSERT_NE(dialog, nullptr) << topId();
    EXPECT_TRUE(dialog->isSystemRequested());
    EXPECT_TRUE(dialog->run().isDone());
    EXPECT_TRUE(finish(dialog->run().getTimer()).empty());
    EXPECT_EQ(manager(), nullptr);
    EXPECT_FALSE(FSStorageC::getInstance()->isOpenFailed());
    EXPECT_EQ(filesOf(host("Hard Disk/Backup/DB")), filesOf(host("Internal Memory/DB"), ".db"));
    EXPECT_TRUE(fs::exists(host("Hard Disk/Backup/TPS '1'.CFG")));
}

TEST_F(BackupExportTest, ALinkInPlaceOfTheTreeIsNotWrittenThrough)
{
    measurementJob("EAST", 10);
    fs::create_directories(host("Internal Memory/Elsewhere"));
    // Put in place before the backup starts, so the export finds a link where it would create its
    // folder. The target has to stay empty, which shows that the write was refused and not
    // redirected.
    fs::create_symlink(host("Internal Memory/Elsewhere"), host("Hard Disk/Backup"));
    DamExpBkupStsDlgC& dialog = startBackup(true);
    EXPECT_EQ(dialog.run().getEndState(), ExportStatusRunC::STATE_WRITE_FAILED);
    EXPECT_TRUE(fs::is_empty(host("Internal Memory/Elsewhere")));
    // A failure is shown even when the system asked for the backup; only the done box is left out
    // in that case.
    EXPECT_EQ(finish(dialog.run().getTimer()), std::vector<int>{BOX_FAILED});
    EXPECT_EQ(manager(), nullptr);
}

// ---- the configuration set -----------------------------------------------------------------

TEST_F(BackupExportTest, TheConfigurationSetReplacesAFileAndNamesItsKindInTheDoneBox)
{
    // The kind goes into status 306 and decides both texts. Kind 6 has a name, which appears in
    // the title and in the box. Kind 0 has none, so the title is just "Export" and the field stays
    // empty.
    struct CaseT
    {
        short kind;
        const char* title;
        const char* field;
    } const cases[] = {
        {6, "Export Configuration set", "Configuration set"},
        {0, "Export", ""},
    };
    fs::create_directories(host("Hard Disk/System"));
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Planted anew in each round, so that the export has a file to replace without asking
        // first.
        write("Hard Disk/System/TPS '1'.CFG", "an older set");
        ASSERT_EQ(devSetStatus(306, c.kind), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        // The path of this list is the target folder of the export, so it must be set before the
        // dialog runs.
        FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setPath(u"\\Hard Disk\\System");
        auto* dialog = new DamExpCfgStsDlgC(dam, u"TPS \"1\"");
        EXPECT_TRUE(dialog->getEndTimer().isRunning()) << "from construction";
        EXPECT_EQ(dialog->getEndTimer().getPeriod(), 500);
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        // Taken before the run, so that a question asked during the export itself would be counted
        // too.
        const std::size_t before = m_factory.shown.size();
        run(replace);
        EXPECT_EQ(str(dialog->run().getTitle()), c.title);
        EXPECT_EQ(dialog->run().getEndState(), 0);
        EXPECT_TRUE(dialog->run().isDone());
        const std::string set = read(host("Hard Disk/System/TPS '1'.CFG"));
        EXPECT_EQ(set.rfind("@t:CONFIG", 0), 0u) << set;
        EXPECT_EQ(std::count(set.begin(), set.end(), '\n'), 4 + 25);
        EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
        EXPECT_EQ(finish(dialog->getEndTimer(), {KEY_SOFT2}), std::vector<int>{BOX_DONE});
        EXPECT_EQ(std::count(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end(), 14905), 0)
            << "no question";
        EXPECT_EQ(fieldOf(BOX_DONE), c.field);
        EXPECT_EQ(manager(), nullptr) << "answer 0 ends the data manager";
    }
}

TEST_F(BackupExportTest, AConfigurationSetThatCannotBeCopiedIsAFailureNotADone)
{
    // The prepare step creates the fault. 600 free bytes are meant to take data.tmp but not the
    // copy beside it; in the other case the temporary file can be written, but the folder for the
    // copy is gone.
    struct CaseT
    {
        const char* what;
        std::function<void()> prepare;
        std::int32_t state;
        int box;
    } const cases[] = {
        {"stick full at the copy", [this] { stickCapacity(stickBytes() + 600); }, ExportStatusRunC::STATE_DISK_FULL,
         BOX_NO_SPACE},
        {"target folder gone", [this] { fs::remove_all(host("Hard Disk/System")); },
         ExportStatusRunC::STATE_WRITE_FAILED, BOX_FAILED},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::create_directories(host("Hard Disk/System"));
        ASSERT_EQ(devSetStatus(306, 6), 0);
        m_quill.reset();
        QuillIC::install(nullptr);
        DamApplC& dam = startManager(DamApplC::PAGE_MENU);
        FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setPath(u"\\Hard Disk\\System");
        // Run only after the manager has started and the path is set, so the fault meets the
        // export and not the start.
        c.prepare();
        auto* dialog = new DamExpCfgStsDlgC(dam, u"Set");
        auto* replace = new DlgCmdC();
        replace->setOperation(dialog, DLG_OP_REPLACE);
        run(replace);
        EXPECT_EQ(dialog->run().getEndState(), c.state);
        EXPECT_FALSE(fs::exists(host("Hard Disk/System/Set.CFG")));
        // The temporary file is removed after a failure as well, otherwise it would go on using up
        // space on the stick.
        EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
        EXPECT_EQ(finish(dialog->getEndTimer()), std::vector<int>{c.box});
        EXPECT_EQ(topId(), DAMExportDataDlgC::DIALOG_ID);
        // Does nothing in the case that set no limit, as removing a missing file is not an error.
        fs::remove(host("sim/stick.txt"));
    }
}

TEST_F(BackupExportTest, SaveAsOfTheConfigurationSetAsksTheBatteryThenExports)
{
    // The refusal has to come first: a set exported by the other case would stay in the folder and
    // spoil the check that none was written.
    struct CaseT
    {
        std::int32_t answer;
        bool exported;
    } const cases[] = {{KEY_SOFT4, false}, {KEY_SOFT1, true}};
    fs::create_directories(host("Hard Disk/System"));
    ASSERT_EQ(devSetStatus(306, 6), 0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.exported);
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_TRANSFER);
        FileListC& list = *FileListC::instance(FileListC::OWNER_DATA_MANAGER);
        list.setTargetCode(14);
        list.setPath(u"\\Hard Disk\\System");
        list.setDestination(u"", 0);
        auto* open = new DlgCmdC();
        open->setOperation(new DamSaveJobDlgC(*manager()), DLG_OP_OPEN);
        run(open);
        ASSERT_EQ(topId(), DamSaveJobDlgC::DIALOG_ID);
        pushKey(c.answer);
        pushKey(KEY_ESC);
        // Taken after the dialog has opened, so only boxes caused by the export key are counted.
        const std::size_t before = m_factory.shown.size();
        ASSERT_TRUE(pressSoftkey(DamSaveJobDlgC::SOFTKEY_EXPORT));
        drainPending();
        EXPECT_EQ(std::count(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end(), BOX_BATTERY),
                  1);
        // No name is entered in this test; the file still takes its name from the instrument.
        EXPECT_EQ(fs::exists(host("Hard Disk/System/TPS '1'.CFG")), c.exported);
        if (c.exported)
        {
            auto* status = dynamic_cast<DamExpCfgStsDlgC*>(top());
            ASSERT_NE(status, nullptr) << topId();
            finish(status->getEndTimer());
        }
        else
        {
            EXPECT_EQ(topId(), DamSaveJobDlgC::DIALOG_ID);
        }
    }
}

// ---- frames ---------------------------------------------------------------------------------

TEST_F(BackupExportTest, FramesOfTheBackupItsQuestionsAndTheConfigurationSet)
{
    measurementJob("EAST", 10);
    seedFiles();
    DamApplC& dam = startManager(DamApplC::PAGE_MENU);
    auto* dialog = new DamExpBkupStsDlgC(dam, false);
    // The hook may fire more than once during this stage. Only the first report is compared, so
    // the picture always shows the same progress.
    bool once = false;
    dialog->run().onShown = [&] {
        if (!once && dialog->getStage() == DamExpBkupStsDlgC::STAGE_CONFIG_SET)
        {
            once = true;
            expectGoldenFrame("bk106_14590_backup");
        }
    };
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    run(replace);
    // Without this the test would pass unnoticed if the stage were never reported and no frame
    // compared.
    EXPECT_TRUE(once);
    {
        // The three boxes are drawn on their own here, without going through the export that
        // normally asks them.
        DamSaveBackupDlgC box;
        expectGoldenBoxFrame("bk106_14910", box);
    }
    {
        DamBackupExistDlgC box;
        expectGoldenBoxFrame("bk106_14915", box);
    }
    {
        DTXDiscDlgC box;
        expectGoldenBoxFrame("bk106_6480", box);
    }
    // Ends the first status dialog and opens the storage again before the second manager is
    // started.
    finish(dialog->run().getTimer());
    ASSERT_EQ(devSetStatus(306, 6), 0);
    fs::create_directories(host("Hard Disk/System"));
    m_quill.reset();
    QuillIC::install(nullptr);
    DamApplC& again = startManager(DamApplC::PAGE_MENU);
    FileListC::instance(FileListC::OWNER_DATA_MANAGER)->setPath(u"\\Hard Disk\\System");
    auto* set = new DamExpCfgStsDlgC(again, u"TPS 1");
    auto* place = new DlgCmdC();
    place->setOperation(set, DLG_OP_REPLACE);
    run(place);
    expectGoldenFrame("bk106_14590_configuration");
    finish(set->getEndTimer());
}
} // namespace bk106
} // namespace dam
