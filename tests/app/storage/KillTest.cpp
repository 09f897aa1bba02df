// A child process stores records and is killed at random moments, again and
// again; every record whose store returned success must be there afterwards
// and every job file must pass SQLite's integrity check. And a child killed
// at every step of a commit across the two files of a job: the action's
// records are all there after the restart, or none of them.
#include "StorageFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/KillingVfs.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/ISHotJournalsC.h"
#include "platform/FindFileC.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"

using namespace storagetest;

namespace
{

struct StoredT
{
    int32_t key;
    uint32_t serial;
};

// A new job now and then, so that creations are cut short too.
std::string jobOf(uint32_t serial)
{
    const uint32_t round = serial / 1000000u;
    return "K" + std::to_string(round % 3) + "_" + std::to_string((serial % 1000000u) / 40);
}

// Kill rounds: ORLA_KILL_ROUNDS when set (the long run), else a quick default.
int killRounds(int quick)
{
    const char* text = std::getenv("ORLA_KILL_ROUNDS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : quick;
}

// A record found by what the user knows of it, its job and its text id:
// references are valid only until the job registry is rebuilt.
bool findStored(uint32_t serial, FSRecordRefT& ref, int& matches)
{
    FSItemIteratorC it;
    it.addItemType(10);
    const std::string job = jobOf(serial);
    it.setJobName(job.c_str());
    it.setContentType(1);
    const std::string textId = std::to_string(serial);
    it.setTextIdFilter(textId.c_str());
    matches = it.getCount();
    if (!it.start(false))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

[[noreturn]] void childLoop(int fd, uint32_t round)
{
    uint32_t serial = round * 1000000u;
    for (;;)
    {
        const std::string job = jobOf(serial);
        BlobItemC item(10, job, 1);
        item.textId = std::to_string(serial);
        item.payload.assign(60, static_cast<uint8_t>(serial));
        if (item.store())
        {
            const StoredT s{item.getRecordRef().key, serial};
            if (write(fd, &s, sizeof s) != static_cast<ssize_t>(sizeof s))
                _exit(3);
        }
        ++serial;
    }
}

class KillTest : public StorageTest
{
protected:
    void checkStored(uint32_t serial)
    {
        FSRecordRefT ref;
        int matches = 0;
        ASSERT_TRUE(findStored(serial, ref, matches)) << "serial " << serial;
        EXPECT_EQ(matches, 1) << "serial " << serial;
        BlobItemC back(10, "", 1);
        ASSERT_TRUE(back.load(ref)) << "serial " << serial;
        std::string textId;
        ASSERT_TRUE(storage()->getTextId(ref, textId));
        EXPECT_EQ(textId, std::to_string(serial));
        std::string job;
        ASSERT_TRUE(storage()->getJobName(ref, job));
        EXPECT_EQ(job, jobOf(serial));
        EXPECT_EQ(back.payload, std::vector<uint8_t>(60, static_cast<uint8_t>(serial)));
    }
};

TEST_F(KillTest, EveryAcknowledgedRecordSurvivesAKill)
{
    std::mt19937 random(12345);
    std::vector<StoredT> acknowledged;
    std::vector<uint32_t> rounds;
    const int ROUNDS = killRounds(25);
    for (int round = 0; round < ROUNDS; ++round)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            close(fds[0]);
            childLoop(fds[1], static_cast<uint32_t>(round));
        }
        close(fds[1]);
        // Let it get going, then kill it at a random moment.
        StoredT first{};
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        acknowledged.push_back(first);
        // Real time: the kill comes at a random moment of the child's writing.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(pid, SIGKILL);
        StoredT s{};
        while (read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s))
            acknowledged.push_back(s);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The next start finds every acknowledged record of this round, by
        // job name and text id, once.
        FSStorageC::destroyInstance();
        ASSERT_FALSE(storage()->isOpenFailed());
        for (const StoredT& stored : acknowledged)
        {
            if (stored.serial / 1000000u != static_cast<uint32_t>(round))
                continue;
            checkStored(stored.serial);
        }
        FSStorageC::destroyInstance();
    }
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(ROUNDS));
    // And after all the kills, every record acknowledged in any round.
    for (const StoredT& stored : acknowledged)
        checkStored(stored.serial);
    std::printf("[ kills ] %d kills, %zu acknowledged records, all found\n", ROUNDS, acknowledged.size());
    FSStorageC::destroyInstance();

    plat::FindFileC find;
    plat::FindDataT data;
    int files = 0;
    for (plat::Rc rc = find.findFirst(u"\\Internal Memory\\DB\\job-*-??.db", data); rc == plat::Rc::Ok;
         rc = find.findNext(data))
    {
        const std::string name = plat::wideToAnsi(data.name);
        EXPECT_EQ(sqliteCli(dbHost(name), "PRAGMA integrity_check;"), "ok\n") << name;
        EXPECT_EQ(sqliteCli(dbHost(name), "SELECT SUM(fs_cnt) = (SELECT COUNT(*) FROM fs_main) FROM fs_count;"),
                  "1\n")
            << name;
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace

// ---- one action's records across the measurement and fixed-point files ----

namespace
{

// The killing VFS (tests/support/KillingVfs.h) kills the process right after
// the n-th file it opens, syncs or deletes once armed: every moment between
// two steps of a commit across two job files (its journals and SQLite's
// super-journal are made and removed there, and each journal and file is
// synced before the next file's turn).

constexpr uint8_t MEASUREMENT_TYPE = 10;
constexpr uint8_t FIXED_POINT_TYPE = 18;
constexpr uint8_t RESULT_TYPE = 86;

bool storeBlob(const std::string& job, uint8_t type, int contentType, const std::string& textId)
{
    BlobItemC item(type, job, contentType);
    item.textId = textId;
    item.payload.assign(40, type);
    return item.store();
}

// One stake-out's records: the measurement and its result in the
// measurement file, the stake point in the fixed-point file.
bool storeAction(const std::string& job, const std::string& id)
{
    return storeBlob(job, MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "M" + id) &&
           storeBlob(job, FIXED_POINT_TYPE, FS_CONTENT_FIXPOINT, "F" + id) &&
           storeBlob(job, RESULT_TYPE, FS_CONTENT_MEASUREMENT, "R" + id);
}

// Child: the action in one write transaction, killed after `steps` file
// opens, syncs or deletes of its commit; exits 0 when the commit ran to its end.
[[noreturn]] void commitAndDie(const std::string& job, int steps)
{
    killingvfs::install();
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed())
        _exit(3);
    FSWriteTransactionC whole(job.c_str(), {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
    if (!whole.isOwn() || !storeAction(job, "2"))
        _exit(4);
    killingvfs::arm(steps);
    const bool committed = whole.commit();
    killingvfs::arm(0);
    _exit(committed ? 0 : 5);
}

TEST_F(KillTest, OnlyACommitAcrossTwoJobFilesMakesASuperJournal)
{
    // The price of the whole commit is paid by the actions that write both
    // files: a store into one file commits as before.
    FSStorageC::destroyInstance();
    killingvfs::install();
    ASSERT_FALSE(storage()->isOpenFailed());
    {
        FSWriteTransactionC one("ONE", {FS_CONTENT_MEASUREMENT});
        ASSERT_TRUE(storeBlob("ONE", MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "M1"));
        ASSERT_TRUE(storeBlob("ONE", RESULT_TYPE, FS_CONTENT_MEASUREMENT, "R1"));
        killingvfs::state().superJournalsMade = 0;
        ASSERT_TRUE(one.commit());
        EXPECT_EQ(killingvfs::state().superJournalsMade, 0);
    }
    killingvfs::state().superJournalsMade = 0;
    ASSERT_TRUE(storeBlob("ONE", MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "M2"));
    EXPECT_EQ(killingvfs::state().superJournalsMade, 0) << "a store outside a transaction";
    {
        FSWriteTransactionC two("ONE", {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
        ASSERT_TRUE(storeAction("ONE", "3"));
        killingvfs::state().superJournalsMade = 0;
        ASSERT_TRUE(two.commit());
        EXPECT_EQ(killingvfs::state().superJournalsMade, 1);
    }
    FSStorageC::destroyInstance();
    killingvfs::uninstall();
}

// Where the root is when it is started again after the kill.
enum class RootAfterKillT
{
    STAYS,
    // Renamed, as a desktop user moves the instrument's folder.
    RENAMED,
    // Copied to a new folder; the original is started first (its journals
    // resolved, its super-journal gone) and then the copy.
    COPIED,
    // Renamed, and a start killed in its repair of the journals: the
    // super-journal pointed here, all journals but one as they were.
    RENAMED_REPAIR_CUT,
    // Renamed, and a power cut after the start's repair kept the journals'
    // renames and lost the super-journal's: its list names the old root.
    RENAMED_LIST_RENAME_LOST,
    // The reverse: the super-journal's list pointed here, the journals not.
    RENAMED_JOURNAL_RENAMES_LOST,
    // Renamed, the journals written on a host whose `char` has the other
    // signedness, under a folder name that is not ASCII.
    RENAMED_FROM_OTHER_SIGNEDNESS,
    // Renamed to a path so long that the super-journal's name there is
    // longer than SQLite reads (the job files and the main database still
    // open): the commit's files are refused, then the root is renamed to a
    // short path and started again.
    RENAMED_TOO_LONG,
    // Renamed, the super-journal read-only (its list cannot be rewritten):
    // the commit's files are refused, then it is made writable again.
    RENAMED_LIST_READ_ONLY,
    // The main database's file unusable (a folder of its name, or another
    // program's file there that cannot be deleted), the root where the kill
    // left it or renamed: the main database is in memory, a commit whose
    // super-journal is here cannot be decided and its files are refused;
    // then the cause goes.
    STAYS_MAIN_A_FOLDER,
    RENAMED_MAIN_A_FOLDER,
    STAYS_MAIN_UNDELETABLE,
    RENAMED_MAIN_UNDELETABLE,
};

bool mainDatabaseUnusable(RootAfterKillT move)
{
    return move == RootAfterKillT::STAYS_MAIN_A_FOLDER || move == RootAfterKillT::RENAMED_MAIN_A_FOLDER ||
           move == RootAfterKillT::STAYS_MAIN_UNDELETABLE || move == RootAfterKillT::RENAMED_MAIN_UNDELETABLE;
}

constexpr uint8_t JOURNAL_MAGIC[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t bigEndianAt(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The super-journal a journal names at its end, as SQLite's rollback
// journal format lays it out (the name, its length and byte sum, the
// magic); "" when it names none. `nameAt` gets where the name begins.
std::string superJournalNamed(const std::string& journal, size_t* nameAt = nullptr)
{
    if (journal.size() < 20 || journal.compare(journal.size() - 8, 8, reinterpret_cast<const char*>(JOURNAL_MAGIC),
                                               8) != 0)
        return "";
    const uint32_t length = bigEndianAt(journal, journal.size() - 16);
    if (length == 0 || length + 20 > journal.size())
        return "";
    const size_t at = journal.size() - 16 - length;
    if (nameAt != nullptr)
        *nameAt = at;
    return journal.substr(at, length);
}

// The files of the job folder whose names begin so, with their contents.
std::vector<std::pair<std::filesystem::path, std::string>> folderFiles(const std::filesystem::path& folder,
                                                                      const std::string& prefix)
{
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            files.emplace_back(entry.path(), readWhole(entry.path()));
    return files;
}

void putBack(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    for (const auto& [path, content] : files)
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The root moved under `parent` so that its job folder's host path (with
// its final slash) is `length` bytes long.
std::filesystem::path rootOfJobFolderLength(const std::filesystem::path& parent, size_t length)
{
    const std::string below = "/Internal Memory/DB/";
    std::string root = parent.string() + "/long";
    const size_t want = length - below.size();
    while (root.size() < want)
    {
        const size_t room = want - root.size() - 1;
        size_t part = std::min<size_t>(200, room);
        if (room - part == 1)
            --part; // the next part needs its slash and a letter
        root += "/" + std::string(part, 'l');
    }
    return root;
}

// The root a kill round ends in: where the kill left it, or moved there.
void moveRootAfterKill(RootAfterKillT move, int round)
{
    namespace fs = std::filesystem;
    if (move == RootAfterKillT::STAYS)
        return;
    if (mainDatabaseUnusable(move))
    {
        if (move == RootAfterKillT::RENAMED_MAIN_A_FOLDER || move == RootAfterKillT::RENAMED_MAIN_UNDELETABLE)
        {
            const fs::path to =
                fs::path(plat::instrumentRoot()).parent_path() / ("moved-\xc3\xbc" + std::to_string(round));
            fs::rename(plat::instrumentRoot(), to);
            ASSERT_EQ(plat::setInstrumentRoot(to.string()), plat::Rc::Ok);
        }
        const fs::path main =
            fs::path(plat::instrumentRoot()) / "Internal Memory" / "DB" / plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME);
        fs::remove(main);
        if (move == RootAfterKillT::STAYS_MAIN_A_FOLDER || move == RootAfterKillT::RENAMED_MAIN_A_FOLDER)
        {
            fs::create_directory(main);
            std::ofstream(main / "notes.txt") << "a folder of the user's\n";
        }
        else
        {
            // Read-only: the instrument deletes no such file.
            std::ofstream(main, std::ios::binary) << "another program's file\n";
            fs::permissions(main, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        return;
    }
    const fs::path from = plat::instrumentRoot();
    // A folder name as a desktop user gives one: not only ASCII (the
    // journals sum the bytes of the names they hold). Past SQLite's path
    // limit for the super-journal's name alone: 512 bytes, with the main
    // database's name of 12 and its suffix of 12.
    const fs::path to = move == RootAfterKillT::RENAMED_TOO_LONG
                            ? rootOfJobFolderLength(from.parent_path() / std::to_string(round), 489)
                            : from.parent_path() / ("moved-\xc3\xbc" + std::to_string(round));
    if (move == RootAfterKillT::RENAMED_TOO_LONG)
        fs::create_directories(to.parent_path());
    if (move == RootAfterKillT::COPIED)
    {
        fs::copy(from, to, fs::copy_options::recursive);
        ASSERT_FALSE(FSStorageC::getInstance()->isOpenFailed());
        FSStorageC::destroyInstance();
    }
    else
    {
        fs::rename(from, to);
    }
    ASSERT_EQ(plat::setInstrumentRoot(to.string()), plat::Rc::Ok);
    const fs::path folder = to / "Internal Memory" / "DB";
    const std::string mainFile = folder.string() + "/" + plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME);
    const std::string superPrefix = plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME) + "-mj";
    if (move == RootAfterKillT::RENAMED_LIST_RENAME_LOST || move == RootAfterKillT::RENAMED_JOURNAL_RENAMES_LOST)
    {
        // The repair made whole, then the renames of one kind undone.
        const auto lost = folderFiles(folder, move == RootAfterKillT::RENAMED_LIST_RENAME_LOST ? superPrefix : "job-");
        ISHotJournalsC::repoint(DB_FOLDER, mainFile);
        putBack(lost);
        return;
    }
    if (move == RootAfterKillT::RENAMED_FROM_OTHER_SIGNEDNESS)
    {
        for (auto& [path, content] : folderFiles(folder, "job-"))
        {
            size_t at = 0;
            const std::string named = superJournalNamed(content, &at);
            if (named.empty())
                continue;
            const std::string name =
                "/media/Vermessung-\xc3\x84/Internal Memory/DB/" + named.substr(named.find_last_of('/') + 1);
            uint32_t sum = 0;
            for (const char c : name)
                sum += std::is_signed_v<char> ? static_cast<uint32_t>(static_cast<unsigned char>(c))
                                              : static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
            std::string record = name;
            for (const uint32_t value : {static_cast<uint32_t>(name.size()), sum})
                for (int shift = 24; shift >= 0; shift -= 8)
                    record += static_cast<char>((value >> shift) & 0xff);
            record.append(reinterpret_cast<const char*>(JOURNAL_MAGIC), sizeof JOURNAL_MAGIC);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << content.substr(0, at) << record;
        }
        return;
    }
    if (move == RootAfterKillT::RENAMED_LIST_READ_ONLY)
    {
        for (const auto& [path, content] : folderFiles(folder, superPrefix))
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return;
    }
    if (move != RootAfterKillT::RENAMED_REPAIR_CUT)
        return;
    std::vector<std::pair<fs::path, std::string>> journals;
    for (const auto& entry : fs::directory_iterator(to / "Internal Memory" / "DB"))
        if (entry.path().string().size() > 8 && entry.path().string().ends_with("-journal"))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            journals.emplace_back(entry.path(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    ISHotJournalsC::repoint(DB_FOLDER, mainFile);
    for (size_t i = journals.size() > 1 ? 1 : 0; i < journals.size(); ++i)
        std::ofstream(journals[i].first, std::ios::binary | std::ios::trunc) << journals[i].second;
}

std::string jobFolderHost(const std::string& file)
{
    return plat::instrumentRoot() + "/Internal Memory/DB/" + file;
}

std::string jobFileOf(const std::string& job, const char* suffix)
{
    std::string file = "job-" + job + suffix;
    for (char& c : file)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file;
}

// The start in a root where the commit cannot be decided: each file whose
// journal names the commit's super-journal is refused by name and left as
// it is, byte for byte, with its journal (unless the commit was made: then
// only a name too long for SQLite leaves it undecided). The root is then made
// one where it can be decided: renamed to a short path, or the super-journal
// made writable again.
void startWithTheCommitUndecided(const std::string& job, RootAfterKillT move, const std::filesystem::path& parent,
                                 int round, bool& sawRefused)
{
    namespace fs = std::filesystem;
    const bool superThere =
        !folderFiles(jobFolderHost(""), plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME) + "-mj").empty();
    struct FileT
    {
        int contentType;
        std::string file;
        std::string content;
        std::string journal;
        bool refused;
    };
    std::vector<FileT> files;
    for (const auto& [contentType, suffix] :
         {std::pair{FS_CONTENT_MEASUREMENT, "-01.db"}, std::pair{FS_CONTENT_FIXPOINT, "-02.db"}})
    {
        FileT f{contentType, jobFolderHost(jobFileOf(job, suffix)), "", "", false};
        f.content = readWhole(f.file);
        f.journal = readWhole(f.file + "-journal");
        f.refused = fs::exists(f.file + "-journal") && !superJournalNamed(f.journal).empty() &&
                    (move == RootAfterKillT::RENAMED_TOO_LONG || superThere);
        files.push_back(f);
    }
    // The super-journal that decides the commit stays as it is too.
    const auto supers = folderFiles(jobFolderHost(""), plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME) + "-mj");
    // Refused at every start while the cause lasts.
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_FALSE(storage->isOpenFailed());
        // A commit across the files can be made here only where the main
        // database is a file.
        EXPECT_EQ(storage->getConnection().mainFileName().find('/') == std::string::npos, mainDatabaseUnusable(move));
        for (const FileT& f : files)
            EXPECT_EQ(storage->getDatabase().isJobFileRejected(job, f.contentType), f.refused) << f.file;
        // Each held file is named at the start, its job current or not:
        // kept unchanged under its own name.
        std::vector<std::string> named;
        ISDatabaseC::LeftOutT leftOut;
        while (storage->getDatabase().takeUnnamedLeftOut(leftOut))
        {
            EXPECT_TRUE(leftOut.undecided) << leftOut.file;
            EXPECT_EQ(leftOut.keptAs, leftOut.file);
            named.push_back(jobFolderHost(leftOut.file));
        }
        for (const FileT& f : files)
            EXPECT_EQ(std::count(named.begin(), named.end(), f.file), f.refused ? 1 : 0) << f.file;
        FSStorageC::destroyInstance();
        if (std::any_of(files.begin(), files.end(), [](const FileT& f) { return f.refused; }))
            for (const auto& [path, content] : supers)
                EXPECT_EQ(readWhole(path), content) << path;
        for (const FileT& f : files)
        {
            if (!f.refused)
                continue;
            sawRefused = true;
            EXPECT_EQ(readWhole(f.file), f.content) << f.file;
            EXPECT_EQ(readWhole(f.file + "-journal"), f.journal) << f.file;
        }
    }
    if (move == RootAfterKillT::RENAMED_TOO_LONG)
    {
        const fs::path to = parent / ("short-" + std::to_string(round));
        fs::rename(plat::instrumentRoot(), to);
        ASSERT_EQ(plat::setInstrumentRoot(to.string()), plat::Rc::Ok);
    }
    else if (mainDatabaseUnusable(move))
    {
        // The folder taken away, the other program's file made deletable:
        // the next start makes the main database's file anew.
        const fs::path main = jobFolderHost(plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME));
        if (fs::is_directory(main))
            fs::remove_all(main);
        else
            fs::permissions(main, fs::perms::owner_write, fs::perm_options::add);
    }
    else
    {
        for (const auto& entry :
             folderFiles(jobFolderHost(""), plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME) + "-mj"))
            fs::permissions(entry.first, fs::perms::owner_write, fs::perm_options::add);
    }
}

// Kills a commit across the two files of a job after each of its file
// steps in turn (a job of its own each, with an action committed before),
// starts the root again where `move` puts it: the action's three records
// are all there or none, and both files pass SQLite's integrity check.
// walPoints: the fixed-point file was switched to WAL mode by another
// program before each kill.
void killEveryCommitStep(RootAfterKillT move, bool walPoints)
{
    bool sawNone = false;
    bool sawAll = false;
    bool sawRefused = false;
    const bool undecided = move == RootAfterKillT::RENAMED_TOO_LONG || move == RootAfterKillT::RENAMED_LIST_READ_ONLY ||
                           mainDatabaseUnusable(move);
    const std::filesystem::path parent = std::filesystem::path(plat::instrumentRoot()).parent_path();
    int steps = 1;
    for (; steps <= 40; ++steps)
    {
        SCOPED_TRACE("killed after commit step " + std::to_string(steps));
        const std::string job = "TWO" + std::to_string(steps);
        {
            FSWriteTransactionC first(job.c_str(), {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
            ASSERT_TRUE(storeAction(job, "1"));
            ASSERT_TRUE(first.commit());
        }
        FSStorageC::destroyInstance();
        if (walPoints)
            ASSERT_EQ(sqliteCli(jobFolderHost(jobFileOf(job, "-02.db")), "PRAGMA journal_mode=WAL;"), "wal\n");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            commitAndDie(job, steps);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const bool ranToItsEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(ranToItsEnd || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            << "child status " << status;
        moveRootAfterKill(move, steps);
        if (::testing::Test::HasFatalFailure())
            return;
        if (undecided)
            startWithTheCommitUndecided(job, move, parent, steps, sawRefused);
        if (::testing::Test::HasFatalFailure())
            return;

        // The next start: the action's three records or none of them.
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_FALSE(storage->isOpenFailed());
        const int measurements = storage->countItems(job.c_str(), FS_CONTENT_MEASUREMENT, 0);
        const int fixedPoints = storage->countItems(job.c_str(), FS_CONTENT_FIXPOINT, 0);
        const bool all = measurements == 4 && fixedPoints == 2;
        const bool none = measurements == 2 && fixedPoints == 1;
        EXPECT_TRUE(all || none) << measurements << " measurement-file records, " << fixedPoints
                                 << " fixed points";
        EXPECT_TRUE(!ranToItsEnd || all);
        sawAll = sawAll || all;
        sawNone = sawNone || none;
        FSStorageC::destroyInstance();
        for (const char* suffix : {"-01.db", "-02.db"})
        {
            const std::string file = jobFolderHost(jobFileOf(job, suffix));
            EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n") << file;
            EXPECT_EQ(sqliteCli(file, "PRAGMA journal_mode;"), "delete\n") << file;
        }
        if (ranToItsEnd)
            break;
    }
    EXPECT_LE(steps, 40) << "the commit never ran to its end";
    EXPECT_TRUE(sawNone && sawAll) << "kills before and after the commit's point";
    EXPECT_TRUE(!undecided || sawRefused) << "no kill left a commit to refuse";
    // Every super-journal was resolved at the restarts: nothing beside the
    // job files (and the journals a kill before the commit's syncs leaves,
    // which hold nothing to roll back) but the main database.
    for (const auto& entry : std::filesystem::directory_iterator(jobFolderHost("")))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("job-", 0) == 0 || name == plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME)) << name;
    }
}

// ---- a start killed inside its check of a file damaged behind a journal ----

// Child: the start, killed after `steps` file opens, syncs or deletes of
// SQLite's; exits 0 when the start ran to its end.
[[noreturn]] void startAndDie(int steps)
{
    killingvfs::install();
    killingvfs::arm(steps);
    const bool opened = !FSStorageC::getInstance()->isOpenFailed();
    killingvfs::arm(0);
    _exit(opened ? 0 : 3);
}

// A start finds a job file with a crash's journal beside it, the file
// damaged behind the journal (the quick check passes it, the full one does
// not), and is killed after each of its file steps in turn (the journal's
// rollback deletes it before the full check runs). The next start and a
// record into each job: no file that fails the full check is written or
// taken under a job file's name, and the damaged bytes are kept unchanged.
TEST_F(KillTest, AStartKilledInItsCheckOfAFileDamagedBehindItsJournalNeverWritesIntoIt)
{
    namespace fs = std::filesystem;
    const std::string hurt = jobFolderHost("job-hurt-01.db");
    bool sawCheckCut = false;
    int steps = 1;
    for (; steps <= 40; ++steps)
    {
        SCOPED_TRACE("start killed after step " + std::to_string(steps));
        for (const auto& entry : fs::directory_iterator(jobFolderHost("")))
            fs::remove_all(entry.path());
        for (const char* job : {"Hurt", "Fine"})
            ASSERT_TRUE(storeBlob(job, MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "A"));
        ASSERT_TRUE(storeBlob("Hurt", MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "B"));
        FSStorageC::destroyInstance();
        const std::string script = jobFolderHost("damage.py");
        std::ofstream(script) << "import sys\n"
                                 "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                                 "from job_damage import damage_behind_journal\n"
                                 "print(damage_behind_journal(sys.argv[1])[1])\n";
        ASSERT_EQ(commandOutput("/usr/bin/python3 '" + script + "' '" + hurt + "' 2>&1"), "True\n");
        fs::remove(script);
        const std::string damaged = readWhole(hurt);

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            startAndDie(steps);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const bool ranToItsEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(ranToItsEnd || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << "child status " << status;
        // The journal rolled back, the file still under its name: the
        // window only the check mark covers.
        sawCheckCut = sawCheckCut || (!fs::exists(hurt + "-journal") && readWhole(hurt) == damaged);

        for (int start = 1; start <= 2; ++start)
        {
            SCOPED_TRACE("start " + std::to_string(start) + " after the kill");
            FSStorageC* storage = FSStorageC::getInstance();
            ASSERT_FALSE(storage->isOpenFailed());
            // Refused at the first start after the kill, unless the killed
            // one had moved the file aside already: a new file then.
            const bool stored = storeBlob("Hurt", MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "N" + std::to_string(start));
            EXPECT_TRUE(stored || start == 1);
            EXPECT_TRUE(storeBlob("Fine", MEASUREMENT_TYPE, FS_CONTENT_MEASUREMENT, "N" + std::to_string(start)));
            FSStorageC::destroyInstance();
            bool keptAside = false;
            for (const auto& entry : fs::directory_iterator(jobFolderHost("")))
            {
                const std::string name = entry.path().filename().string();
                if (name.ends_with(".db"))
                    EXPECT_EQ(sqliteCli(entry.path().string(), "PRAGMA integrity_check;"), "ok\n") << name;
                keptAside = keptAside || (name.starts_with("job-hurt-01.db.damaged") && readWhole(entry.path()) == damaged);
                // No check mark outlives the start that checked its file.
                EXPECT_FALSE(name.ends_with("-check")) << name;
            }
            EXPECT_TRUE(keptAside);
            EXPECT_EQ(fs::exists(hurt), stored);
        }
        if (ranToItsEnd)
            break;
    }
    EXPECT_LE(steps, 40) << "the start never ran to its end";
    EXPECT_TRUE(sawCheckCut) << "no kill fell between the rollback and the check";
}

TEST_F(KillTest, AKillDuringACommitAcrossTwoJobFilesKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::STAYS, false);
}

// The journals name the super-journal by its host path: a root moved or
// copied after the kill is started as if it had stayed.
TEST_F(KillTest, AKillDuringACommitAcrossTwoJobFilesThenARenamedRootKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED, false);
}

TEST_F(KillTest, AKillDuringACommitAcrossTwoJobFilesThenACopiedRootKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::COPIED, false);
}

// The repair of the journals is itself cut short: the next start finishes
// it with the same outcome.
TEST_F(KillTest, AStartKilledInItsRepairOfAMovedRootsJournalsDecidesTheSameOnTheNextStart)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_REPAIR_CUT, false);
}

// A power cut inside the start's repair of a moved root's journals keeps
// some of its renames and loses others (they reach the medium in no set
// order without a sync of the folder): every mix is finished by the next
// start with the same outcome.
TEST_F(KillTest, ARepairWhoseSuperJournalRenameWasLostKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_LIST_RENAME_LOST, false);
}

TEST_F(KillTest, ARepairWhoseJournalRenamesWereLostKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_JOURNAL_RENAMES_LOST, false);
}

// The name pointed here is summed as this host's SQLite reads it, whatever
// the host that wrote the journal summed.
TEST_F(KillTest, ARepairOfJournalsFromAHostOfTheOtherCharSignednessKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_FROM_OTHER_SIGNEDNESS, false);
}

// Where the commit cannot be pointed at this root, its files are refused
// by name and kept as they are, to be decided where it can.
TEST_F(KillTest, ARepairPastSQLitesPathLimitRefusesTheCommitsFilesUntilTheRootIsShorter)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_TOO_LONG, false);
}

TEST_F(KillTest, ARepairThatCannotRewriteTheSuperJournalRefusesTheCommitsFilesUntilItCan)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_LIST_READ_ONLY, false);
}

// With the main database in memory (its file unusable at that start) no
// journal is pointed anywhere: a commit whose super-journal is in the job
// folder cannot be decided, and its files are refused and kept with their
// journals and the super-journal until a start where the main database is a
// file again; a commit whose super-journal is gone was made.
TEST_F(KillTest, AStartWhoseMainDatabaseIsAFolderKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::STAYS_MAIN_A_FOLDER, false);
}

TEST_F(KillTest, AStartWhoseMainDatabaseIsAFolderInARenamedRootKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_MAIN_A_FOLDER, false);
}

TEST_F(KillTest, AStartWhoseMainDatabaseCannotBeDeletedKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::STAYS_MAIN_UNDELETABLE, false);
}

TEST_F(KillTest, AStartWhoseMainDatabaseCannotBeDeletedInARenamedRootKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::RENAMED_MAIN_UNDELETABLE, false);
}

// A file in WAL mode would commit on its own: the attach switches it to the
// rollback journal, so it takes part in the commit across the files.
TEST_F(KillTest, AKillDuringACommitAcrossAJobFileFormerlyInWalModeKeepsTheActionWholeOrAbsent)
{
    killEveryCommitStep(RootAfterKillT::STAYS, true);
}

} // namespace
