#include "app/storage/ISDatabaseC.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISHotJournalsC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"

namespace
{
const unsigned short STATUS_JOB_SIZE = 184;
const uint64_t SIZE_LIMIT_SMALL = 1048576;
const uint64_t SIZE_LIMIT_2M = 2097152;
const uint64_t SIZE_LIMIT_11M = 11534336;
const uint64_t FREE_SPACE_RESERVE = 512000;
const char16_t JOB_PATTERN[] = u"\\job-*-??.db";

const char* const TABLE_NAMES[] = {"fs_jobs", "fs_main", "fs_info", "fs_count"};
const char* const INDEX_NAMES[] = {"index_fs_textid", "index_fs_item", "index_fs_jobs"};
const char* const INFO_KEYS[] = {"fsversion", "fslastanalyze", "fsjobname", "fscontenttype"};

bool validTable(int t)
{
    return t >= ISDatabaseC::TABLE_JOBS && t <= ISDatabaseC::TABLE_COUNT;
}

bool validIndex(int i)
{
    return i >= ISDatabaseC::INDEX_TEXTID && i <= ISDatabaseC::INDEX_JOBS;
}

bool validKey(int k)
{
    return k >= ISDatabaseC::INFO_VERSION && k <= ISDatabaseC::INFO_CONTENT_TYPE;
}

std::string tableStatement(int table, const std::string& prefix)
{
    switch (table)
    {
    case ISDatabaseC::TABLE_JOBS:
        return "CREATE TABLE temp.fs_jobs ( 'fs_jobid' INTEGER PRIMARY KEY NOT NULL, 'fs_jobname' TEXT, "
               "'fs_contenttype' INTEGER, 'fs_dbname' TEXT, 'fs_filename' TEXT );";
    case ISDatabaseC::TABLE_MAIN:
        return "CREATE TABLE " + prefix +
               "fs_main ( 'fs_recid' INTEGER PRIMARY KEY NOT NULL, 'fs_itemtype' INTEGER, 'fs_textid' TEXT, "
               "'fs_flag1' INTEGER, 'fs_object' BLOB );";
    case ISDatabaseC::TABLE_INFO:
        return "CREATE TABLE " + prefix + "fs_info ( 'fs_key' TEXT, 'fs_value' TEXT );";
    case ISDatabaseC::TABLE_COUNT:
        return "CREATE TABLE " + prefix + "fs_count ( 'fs_itemtype' INTEGER PRIMARY KEY NOT NULL, 'fs_cnt' INTEGER );";
    default:
        return std::string();
    }
}

std::string indexStatement(int index, const std::string& prefix)
{
    switch (index)
    {
    case ISDatabaseC::INDEX_TEXTID:
        return "CREATE INDEX " + prefix + "index_fs_textid ON fs_main ( fs_itemtype ASC, fs_textid ASC );";
    case ISDatabaseC::INDEX_ITEM:
        return "CREATE INDEX " + prefix + "index_fs_item ON fs_main ( fs_itemtype ASC, fs_recid ASC );";
    case ISDatabaseC::INDEX_JOBS:
        return "CREATE INDEX temp.index_fs_jobs ON fs_jobs ( fs_jobname ASC );";
    default:
        return std::string();
    }
}

// The record counters of a job file.
const char* const TRIGGER_STATEMENTS[] = {
    "CREATE TRIGGER fs_cnt01 AFTER INSERT ON fs_main BEGIN "
    "  UPDATE fs_count SET fs_cnt=fs_cnt+1 WHERE fs_itemtype=new.fs_itemtype; "
    "END;",
    "CREATE TRIGGER fs_cnt02 AFTER DELETE ON fs_main BEGIN "
    "  UPDATE fs_count SET fs_cnt=fs_cnt-1 WHERE fs_itemtype=old.fs_itemtype; "
    "END;",
};

// A record is a few hundred bytes: a longer value in a file from outside is
// refused when read rather than loaded into memory.
const int MAX_VALUE_BYTES = 65536;

// Statement text as the schema table keeps it: without the final ';', the
// schema name or runs of blanks.
std::string schemaText(std::string sql)
{
    std::string out;
    for (char c : sql)
    {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';'))
        out.pop_back();
    return out;
}

// What a job file's own schema rows read, as the schema table keeps them:
// made once, since every attach compares each row of the file with them.
struct JobSchemaTextsT
{
    std::string tables[ISDatabaseC::TABLE_COUNT + 1];
    std::string indexes[ISDatabaseC::INDEX_ITEM + 1];
    std::string triggers[sizeof TRIGGER_STATEMENTS / sizeof TRIGGER_STATEMENTS[0]];
};

const JobSchemaTextsT& jobSchemaTexts()
{
    static const JobSchemaTextsT texts = [] {
        JobSchemaTextsT t;
        for (int i = ISDatabaseC::TABLE_MAIN; i <= ISDatabaseC::TABLE_COUNT; ++i)
            t.tables[i] = schemaText(tableStatement(i, ""));
        for (int i = ISDatabaseC::INDEX_TEXTID; i <= ISDatabaseC::INDEX_ITEM; ++i)
            t.indexes[i] = schemaText(indexStatement(i, ""));
        for (std::size_t i = 0; i < sizeof TRIGGER_STATEMENTS / sizeof TRIGGER_STATEMENTS[0]; ++i)
            t.triggers[i] = schemaText(TRIGGER_STATEMENTS[i]);
        return t;
    }();
    return texts;
}

bool parseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == nullptr || *end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

// A single-quoted SQL literal.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
    {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
    return out;
}

bool hostPathOf(const std::string& instrumentPath, std::string& host)
{
    return plat::mapPath(plat::ansiToWide(instrumentPath), host) == plat::Rc::Ok;
}

// A job file's entry as SQLite would reach it: none of the folders on its
// way is a link. kind: what the entry itself is, not followed.
bool reachedWithoutLink(const std::u16string& path, plat::EntryKindT& kind)
{
    bool linkOnWay = false;
    return plat::getEntryKind(path, kind, linkOnWay) == plat::Rc::Ok && !linkOnWay;
}

// The mark of a job file the start is to check whole: "." + its name +
// "-check" beside it. Hidden, and taken by no job, journal, backup or
// restore pattern. Its being there is all it says, so no content of it can
// be damaged: whatever stands under the name (a file cut short, a folder)
// keeps the file checked.
const char16_t CHECK_MARK_SUFFIX[] = u"-check";
const char16_t CHECK_MARK_PATTERN[] = u"\\.job-*-??.db-check";

std::u16string checkMarkOf(const std::u16string& folder, const std::u16string& file)
{
    return folder + u"\\." + file + CHECK_MARK_SUFFIX;
}

bool containsFileName(const std::vector<std::u16string>& names, const std::u16string& name)
{
    return std::any_of(names.begin(), names.end(), [&name](const std::u16string& n) { return plat::equalsNoCase(n, name); });
}

// The job files (as found in `names`) a mark names. A mark naming none of
// them is dropped: its file was moved aside or deleted.
std::vector<std::u16string> markedJobFiles(const std::u16string& folder, const std::vector<std::u16string>& names)
{
    std::vector<std::u16string> marks;
    {
        plat::FindFileC find;
        plat::FindDataT data;
        for (plat::Rc rc = find.findFirst(folder + CHECK_MARK_PATTERN, data); rc == plat::Rc::Ok;
             rc = find.findNext(data))
            marks.push_back(data.name);
    }
    const size_t suffix = sizeof CHECK_MARK_SUFFIX / sizeof(char16_t) - 1;
    std::vector<std::u16string> marked;
    for (const std::u16string& mark : marks)
    {
        const std::u16string file = mark.substr(1, mark.size() - 1 - suffix);
        const auto found =
            std::find_if(names.begin(), names.end(), [&file](const std::u16string& n) { return plat::equalsNoCase(n, file); });
        if (found != names.end())
        {
            if (!containsFileName(marked, *found))
                marked.push_back(*found);
            continue;
        }
        const bool dropped = plat::deleteFile(folder + u"\\" + mark) == plat::Rc::Ok;
        devDbgLogPrintf("FS", "ISDatabaseC", "Check mark of a job file no longer there %s: %s",
                        plat::wideToAnsi(mark).c_str(), dropped ? "dropped" : "not dropped");
    }
    return marked;
}

// Writes the marks of these files to the medium, then syncs the folder;
// answers the files whose mark may not be there after a power cut.
std::vector<std::u16string> writeCheckMarks(const std::u16string& folder, const std::vector<std::u16string>& files)
{
    std::vector<std::u16string> unmarked;
    std::vector<std::u16string> written;
    for (const std::u16string& file : files)
    {
        plat::FileC mark;
        const bool ok = mark.open(checkMarkOf(folder, file), plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) ==
                            plat::Rc::Ok &&
                        mark.flush(true) == plat::Rc::Ok && mark.close() == plat::Rc::Ok;
        (ok ? written : unmarked).push_back(file);
    }
    if (!written.empty() && plat::syncDirectory(folder) != plat::Rc::Ok)
        unmarked.insert(unmarked.end(), written.begin(), written.end());
    for (const std::u16string& file : unmarked)
        devDbgLogPrintf("FS", "ISDatabaseC", "Check mark of job file %s cannot be made",
                        plat::wideToAnsi(file).c_str());
    return unmarked;
}

// Once the file held up or was moved aside (and the move is on the
// medium). A mark left by a failed delete only costs a check.
void dropCheckMark(const std::u16string& folder, const std::u16string& file)
{
    const std::u16string mark = checkMarkOf(folder, file);
    if (plat::fileExists(mark) && plat::deleteFile(mark) != plat::Rc::Ok)
        devDbgLogPrintf("FS", "ISDatabaseC", "Check mark of job file %s cannot be dropped",
                        plat::wideToAnsi(file).c_str());
}

// The name part of a job file's path, compared as the instrument's file
// system does: without case.
std::string lowerFileName(const std::string& file)
{
    std::string name = file.substr(file.find_last_of("\\/") + 1);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

} // namespace

ISDatabaseC::ISDatabaseC(ISConnectionC& connection) : m_connection(connection) {}

// ---- naming -----------------------------------------------------------------

std::string ISDatabaseC::makeFileName(const std::string& name, int contentType)
{
    std::string form;
    for (size_t i = 0; i < name.size() && i < 16; ++i)
    {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '%' || c == '_' ||
                          c == '&' || c == '.' || c == '!' || c == '+' || c == '-' || c == '@' || c == ' ';
        form += kept ? c : '_';
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", contentType);
    return "job-" + form + "-" + digits + ".db";
}

std::string ISDatabaseC::makeAlias(int jobId)
{
    char alias[16];
    std::snprintf(alias, sizeof alias, "_job%02d", jobId);
    return alias;
}

// ---- open and scan ------------------------------------------------------------

bool ISDatabaseC::open()
{
    m_rejected = false;
    m_rejectedFiles.clear();
    m_undecidedFiles.clear();
    m_soundFiles.clear();
    m_leftOut.clear();
    m_busyFiles.clear();
    m_toldFiles.clear();
    m_attachedCount = 0;
    m_attachedOrder.clear();
    clearCache();
    m_knownJobs.clear();
    m_prefix = "main.";
    m_attachLimit = MAX_ATTACHED;
    m_nextFreshJobId = 1;
    m_freedJobIds.clear();

    if (!m_connection.isOpen() && !openMainDatabase())
        return false;
    // Job files come from outside too (a card, a download).
    if (!m_connection.setDefensive(MAX_VALUE_BYTES))
        return false;

    setPragma("main.cache_size", std::to_string(MAIN_CACHE_PAGES));
    setPragma("synchronous", "1");
    // Every insert runs the counting trigger, so it keeps a statement
    // journal of the pages it changes: in a file, once one statement of a
    // transaction has passed SQLite's spill size, each later statement of
    // it writes there again (an import: three page writes a row). In memory
    // it is emptied at each statement's end.
    setPragma("temp_store", "2");
    // Temporary files go to the RAM disk; the setting is process-wide in
    // SQLite, so it is made only for a folder that exists and undone at close.
    std::string ramDisk;
    const char16_t* ram = devGetRamDiskPath();
    if (ram != nullptr && *ram != 0 && plat::isDirectory(ram) && plat::mapPath(ram, ramDisk) == plat::Rc::Ok)
    {
        setPragma("temp_store_directory", quoted(ramDisk + "/"));
        m_tempDirectorySet = true;
    }

    if (!createTable(TABLE_JOBS) || !createIndex(INDEX_JOBS))
        return false;
    // Rows are found by alias (deletion) through this index, not by walks
    // over the registry. A lookup aid only: without it the same rows are found.
    m_connection.exec("CREATE INDEX temp.index_fs_dbname ON fs_jobs ( fs_dbname ASC );");
    m_starting = true;
    attachExistingJobs();
    m_starting = false;
    // The start's busy files were left out as in use.
    m_connection.clearBusyFiles();
    removeStaleSuperJournals();
    return true;
}

void ISDatabaseC::removeStaleSuperJournals()
{
    // SQLite removes a super-journal when it rolls back the last journal
    // naming it; one a commit left before it named it in any journal (a kill
    // right after making it) would stay for ever. Once every job file was
    // attached (hot journals are rolled back at the first read), one that no
    // journal names any more belongs to no commit. The journals it lists are
    // host paths of job files beside it: looked for by their names here. A
    // journal still there may name none (one cut short before its first
    // sync, which SQLite leaves as it holds nothing to roll back).
    const std::u16string folder = devGetDatabasePath();
    if (folder.empty())
        return;
    std::vector<std::u16string> names;
    {
        plat::FindFileC find;
        plat::FindDataT data;
        for (plat::Rc rc = find.findFirst(folder + u"\\" + COMMIT_FILE_NAME + u"-mj*", data); rc == plat::Rc::Ok;
             rc = find.findNext(data))
            // A link is none of SQLite's: never read through nor removed.
            if ((data.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) == 0)
                names.push_back(data.name);
    }
    for (const std::u16string& name : names)
    {
        const std::u16string path = folder + u"\\" + name;
        // One that cannot be read whole stays.
        std::vector<std::string> journals;
        if (!ISHotJournalsC::listedJournals(path, journals))
            continue;
        bool needed = false;
        for (const std::string& journal : journals)
        {
            const std::string base = journal.substr(journal.find_last_of('/') + 1);
            needed = !base.empty() &&
                     ISHotJournalsC::namesSuperJournal(folder + u"\\" + plat::ansiToWide(base), plat::wideToAnsi(name));
            if (needed)
                break;
        }
        if (!needed && plat::deleteFile(path) == plat::Rc::Ok)
            devDbgLogPrintf("FS", "ISDatabaseC", "Stale super-journal removed: %s", plat::wideToAnsi(name).c_str());
    }
}

bool ISDatabaseC::openMainDatabase()
{
    // SQLite commits the job files one transaction changed together (a
    // super-journal beside the main database, named in each file's journal,
    // decides after a crash) only when the main database is a file; with
    // ":memory:" it committed them one after the other, and a kill between
    // the two kept a measurement without its stake point. So the main
    // database is an empty file in the job folder: the same medium, one per
    // instrument (its root), never written (the registry is a temporary
    // table), and a name no job file, backup or restore pattern takes.
    const std::u16string folder = devGetDatabasePath();
    std::string host;
    // A job folder reached through a link is not made there either: named.
    if (!folder.empty() &&
        (isJobFolderLinked() || plat::isDirectory(folder) || plat::createDirectoryTree(folder) == plat::Rc::Ok) &&
        !mainFileIsLink(folder) && plat::mapPath(folder + u"\\" + COMMIT_FILE_NAME, host) == plat::Rc::Ok &&
        screenMainJournal(folder))
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (m_connection.open(host))
            {
                // Anything in it (another program's file, damage) would be
                // read as the main schema: such a file is made anew.
                bool empty = false;
                {
                    ISResultT result;
                    empty = m_connection.query("SELECT COUNT(*) FROM main.sqlite_master;", nullptr, result) ==
                                ISConnectionC::RC_ROW &&
                            result.getInt(0) == 0;
                }
                if (empty)
                    return true;
                m_connection.close();
            }
            plat::deleteFile(folder + u"\\" + COMMIT_FILE_NAME);
        }
    }
    // Without a usable job folder no job file can be written either; the
    // registry still works, each file then commits on its own.
    devDbgLogPrintf("FS", "ISDatabaseC", "Main database kept in memory: the job folder cannot hold %s",
                    plat::wideToAnsi(COMMIT_FILE_NAME).c_str());
    return m_connection.open(":memory:");
}

bool ISDatabaseC::isJobFolderLinked() const
{
    const std::u16string folder = devGetDatabasePath();
    if (folder.empty())
        return false;
    plat::EntryKindT kind = plat::EntryKindT::None;
    bool linkOnWay = false;
    const plat::Rc rc = plat::getEntryKind(folder + u"\\" + COMMIT_FILE_NAME, kind, linkOnWay);
    // A link leading out of the root (or nowhere) is refused by the mapping.
    return linkOnWay || rc == plat::Rc::OutsideRoot;
}

bool ISDatabaseC::mainFileIsLink(const std::u16string& folder)
{
    // SQLite follows a link in a database's path and keeps its journal and
    // super-journals beside where it leads, where the start never looks for
    // them (and plays whatever journal lies there). Such an entry is not
    // opened, kept as it is and named; the main database is then in memory.
    plat::EntryKindT kind = plat::EntryKindT::None;
    bool linkOnWay = false;
    if (plat::getEntryKind(folder + u"\\" + COMMIT_FILE_NAME, kind, linkOnWay) == plat::Rc::Ok &&
        kind != plat::EntryKindT::Link && !linkOnWay)
        return false;
    devDbgLogPrintf("FS", "ISDatabaseC", "%s is a link (or its folder is): not opened, kept as it is",
                    plat::wideToAnsi(COMMIT_FILE_NAME).c_str());
    LeftOutT leftOut;
    leftOut.file = plat::wideToAnsi(COMMIT_FILE_NAME);
    leftOut.keptAs = leftOut.file;
    leftOut.block = LeftOutT::BLOCK_LINK;
    m_leftOut.push_back(leftOut);
    return true;
}

bool ISDatabaseC::screenMainJournal(const std::u16string& folder)
{
    // The main database is never written, so a journal beside it is never
    // ours: another program's file of that name, a copied root. SQLite would
    // play it at the first read and then delete the super-journal it names,
    // wherever that is (a file of the user's). So it goes before that read.
    // One another program writes now (it holds the file locked), or one that
    // cannot go, stays as it is: the main database is then not that file.
    const std::u16string mainFile = folder + u"\\" + COMMIT_FILE_NAME;
    const std::u16string journal = mainFile + u"-journal";
    if (!plat::fileExists(journal))
        return true;
    bool locked = false;
    if (plat::isDatabaseLockedElsewhere(mainFile, locked) == plat::Rc::Ok && locked)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "%s: another program holds it, its journal is left alone",
                        plat::wideToAnsi(COMMIT_FILE_NAME).c_str());
        return false;
    }
    const bool dropped = !plat::isDirectory(journal) && plat::deleteFile(journal) == plat::Rc::Ok;
    devDbgLogPrintf("FS", "ISDatabaseC", "A journal beside %s, not ours: %s", plat::wideToAnsi(COMMIT_FILE_NAME).c_str(),
                    dropped ? "dropped" : "cannot be dropped");
    return dropped;
}

void ISDatabaseC::close()
{
    if (m_tempDirectorySet && m_connection.isOpen())
        setPragma("temp_store_directory", "''");
    m_tempDirectorySet = false;
    m_connection.close();
    m_attachedCount = 0;
    m_attachedOrder.clear();
    clearCache();
    m_knownJobs.clear();
    m_prefix = "main.";
}

int ISDatabaseC::attachExistingJobs()
{
    m_rejected = false;
    m_jobsLeftOut = false;
    const std::u16string folder = devGetDatabasePath();
    if (folder.empty())
        return 0;
    plat::FindFileC find;
    plat::FindDataT data;
    std::vector<std::u16string> names;
    for (plat::Rc rc = find.findFirst(folder + JOB_PATTERN, data); rc == plat::Rc::Ok; rc = find.findNext(data))
    {
        if (!data.name.empty() && data.name[0] != u'.' && (data.attributes & plat::FA_DIRECTORY) == 0)
            names.push_back(data.name);
    }
    find.close();
    // SQLite follows a link in a job file's path and plays the journal
    // beside where it leads, which the start never screened: such a file is
    // never opened (nor its journal here looked at), kept as it is, named.
    std::vector<std::u16string> links;
    for (const std::u16string& name : names)
    {
        plat::EntryKindT kind = plat::EntryKindT::None;
        bool linkOnWay = false;
        if (plat::getEntryKind(folder + u"\\" + name, kind, linkOnWay) != plat::Rc::Ok ||
            kind != plat::EntryKindT::File || linkOnWay)
            links.push_back(name);
    }
    // Before any attach: SQLite rolls a hot journal back at its file's first
    // read, deciding by the super-journal the journal names.
    std::vector<std::u16string> undecided;
    std::vector<std::u16string> inUse;
    std::vector<std::u16string> journalNotAFile;
    const std::vector<std::u16string> journalled = ISHotJournalsC::repoint(
        folder, m_connection.mainFileName(), &undecided, &inUse, &links, &journalNotAFile);
    // A file with a journal beside it is checked whole after the rollback.
    // Once SQLite has deleted the journal, only its check mark tells a later
    // start (after a kill or a power cut in the check, or a move aside that
    // failed) that the file is to be checked: so the mark is on the medium
    // before the attach, and stays until the file holds up or its move
    // aside is on the medium.
    std::vector<std::u16string> toCheck = markedJobFiles(folder, names);
    std::vector<std::u16string> toMark;
    for (const std::u16string& name : names)
        if (std::find(journalled.begin(), journalled.end(), name) != journalled.end() &&
            std::find(undecided.begin(), undecided.end(), name) == undecided.end() &&
            std::find(inUse.begin(), inUse.end(), name) == inUse.end() && !containsFileName(toCheck, name))
            toMark.push_back(name);
    const std::vector<std::u16string> unmarked = writeCheckMarks(folder, toMark);
    for (const std::u16string& name : toMark)
        if (std::find(unmarked.begin(), unmarked.end(), name) == unmarked.end())
            toCheck.push_back(name);

    // A file another program holds (a lock, a WAL it reads) would hold the
    // start for SQLite's whole busy time for each of its statements; it is
    // left for the next start after about a second.
    const int busyRetries = m_connection.setBusyRetries(START_BUSY_RETRIES);
    int registered = 0;
    for (const std::u16string& name : names)
    {
        // Not opened at all: no mark, no attach, kept as it is until the
        // entry in the way is gone.
        const bool link = containsFileName(links, name);
        if (link || containsFileName(journalNotAFile, name))
        {
            noteRejected(plat::wideToAnsi(folder + u"\\" + name));
            LeftOutT leftOut;
            leftOut.file = m_rejectedFiles.back();
            leftOut.keptAs = leftOut.file;
            leftOut.block = link ? LeftOutT::BLOCK_LINK : LeftOutT::BLOCK_JOURNAL;
            m_leftOut.push_back(leftOut);
            continue;
        }
        // Opened, it would be rolled back or kept by a guess: refused by
        // name and left with its journal, for a start that can decide it.
        // So is one whose check mark cannot be made: rolled back without
        // it, a kill in its check would leave it to be taken unchecked.
        if (std::find(undecided.begin(), undecided.end(), name) != undecided.end() ||
            std::find(unmarked.begin(), unmarked.end(), name) != unmarked.end())
        {
            noteRejected(plat::wideToAnsi(folder + u"\\" + name));
            m_undecidedFiles.push_back(m_rejectedFiles.back());
            // Named at the start whether its job is current or not.
            LeftOutT leftOut;
            leftOut.file = m_rejectedFiles.back();
            leftOut.keptAs = leftOut.file;
            leftOut.undecided = true;
            m_leftOut.push_back(leftOut);
            continue;
        }
        // Another program is in the middle of a commit with it: its journal
        // is that program's, and SQLite must not take it for a crash's.
        if (std::find(inUse.begin(), inUse.end(), name) != inUse.end())
        {
            noteInUse(plat::wideToAnsi(folder + u"\\" + name));
            continue;
        }
        const int id = allocateJobId();
        if (id == 0)
        {
            m_jobsLeftOut = true;
            devDbgLogPrintf("FS", "ISDatabaseC", "No job id left for %s", plat::wideToAnsi(name).c_str());
            break;
        }
        const std::string path = plat::wideToAnsi(folder + u"\\" + name);
        const bool attached = attachJobDatabase(path, makeAlias(id), id, true, nullptr, 0);
        if (attached && (!containsFileName(toCheck, name) || holdsUpAfterRollback(path, makeAlias(id))))
            ++registered;
        else
        {
            returnJobId(id); // a refused file leaves no gap
            // Refused at its attach with its journal still beside it: SQLite
            // did not play it (not hot, the file busy, unreadable), so the
            // mark this start wrote remembers nothing the journal does not;
            // the next start marks it again. None names a file not taken.
            if (!attached && std::find(toMark.begin(), toMark.end(), name) != toMark.end() &&
                plat::fileExists(folder + u"\\" + name + u"-journal"))
                dropCheckMark(folder, name);
        }
    }
    m_connection.setBusyRetries(busyRetries);
    return registered;
}

bool ISDatabaseC::holdsUpAfterRollback(const std::string& file, const std::string& alias)
{
    // Its journal was rolled back (or dropped as committed) at the attach,
    // or an earlier start's check of it did not end. Whatever a crash and a
    // move did to it, a file that does not hold up now is refused by name,
    // never used damaged. The full check: the quick one does not see an
    // index that lost rows of its table. Only the files a crash left a
    // journal beside, and those their check mark names.
    const std::u16string folder = devGetDatabasePath();
    const std::u16string name = plat::ansiToWide(file.substr(file.find_last_of("\\/") + 1));
    std::string fault;
    const CheckT check = checkAttachedFile(alias, "integrity_check", fault);
    if (check == CHECK_SOUND)
        dropCheckMark(folder, name);
    // One not checked keeps its mark for the next start.
    if (check != CHECK_DAMAGED)
        return true;
    LeftOutT leftOut;
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
        ISResultT result;
        if (m_connection.query("SELECT fs_jobname, fs_contenttype FROM temp.fs_jobs WHERE fs_dbname=?;", &values,
                               result) == ISConnectionC::RC_ROW)
        {
            leftOut.name = result.getText(0) != nullptr ? result.getText(0) : "";
            leftOut.contentType = result.getInt(1);
        }
    }
    refuseAttachedFile(alias, file, fault);
    // Moved aside, it is never attached again, whatever start comes; its job
    // stays refused for this open. One that cannot be moved keeps its mark:
    // refused at every start, and named there, kept under its own name.
    leftOut.file = m_rejectedFiles.back();
    if (!moveAside(leftOut.file, leftOut.keptAs))
    {
        leftOut.keptAs = leftOut.file;
        devDbgLogPrintf("FS", "ISDatabaseC", "Damaged job file %s could not be moved aside", file.c_str());
    }
    m_leftOut.push_back(leftOut);
    return false;
}

int ISDatabaseC::allocateJobId()
{
    ISResultT result;
    std::vector<bool> used(FSRecordRefT::MAX_JOB_ID + 1, false);
    int rc = m_connection.query("SELECT fs_jobid FROM temp.fs_jobs;", nullptr, result);
    while (rc == ISConnectionC::RC_ROW)
    {
        const int id = result.getInt(0);
        if (id >= 1 && id <= FSRecordRefT::MAX_JOB_ID)
            used[static_cast<size_t>(id)] = true;
        rc = result.next();
    }
    for (int id = m_nextFreshJobId; id <= FSRecordRefT::MAX_JOB_ID; ++id)
    {
        if (!used[static_cast<size_t>(id)])
        {
            m_nextFreshJobId = id + 1;
            return id;
        }
    }
    for (auto it = m_freedJobIds.begin(); it != m_freedJobIds.end(); ++it)
    {
        const int id = *it;
        if (!used[static_cast<size_t>(id)])
        {
            m_freedJobIds.erase(it);
            return id;
        }
    }
    // An id handed out to a creation that failed was never registered.
    for (int id = 1; id <= FSRecordRefT::MAX_JOB_ID; ++id)
    {
        if (!used[static_cast<size_t>(id)])
            return id;
    }
    return 0;
}

void ISDatabaseC::returnJobId(int id)
{
    if (id < 1 || id > FSRecordRefT::MAX_JOB_ID)
        return;
    if (id == m_nextFreshJobId - 1)
        --m_nextFreshJobId;
    else
        m_freedJobIds.push_front(id); // it was the one freed longest ago
}

void ISDatabaseC::clearCache()
{
    m_cacheJobId = 0;
    m_cacheName.clear();
    m_cacheContentType = 0;
    m_cacheAlias.clear();
}

void ISDatabaseC::noteJobOfId(int jobId, const std::string& name, int contentType)
{
    if (jobId < 1 || jobId > FSRecordRefT::MAX_JOB_ID)
        return;
    if (m_knownJobs.size() <= static_cast<size_t>(FSRecordRefT::MAX_JOB_ID))
        m_knownJobs.resize(static_cast<size_t>(FSRecordRefT::MAX_JOB_ID) + 1);
    KnownJobT& job = m_knownJobs[static_cast<size_t>(jobId)];
    job.known = true;
    job.name = name;
    job.contentType = contentType;
}

// ---- transactions around attaching --------------------------------------------

bool ISDatabaseC::suspendTransaction(bool& suspended)
{
    suspended = false;
    if (!m_connection.isInTransaction())
        return true;
    if (m_connection.transactionHasChanges())
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file not attached: the open transaction holds changes");
        return false;
    }
    // The caller's transaction goes on after: what waits on its commit waits on.
    if (m_connection.suspendTransaction() != ISConnectionC::RC_OK)
        return false;
    suspended = true;
    return true;
}

void ISDatabaseC::resumeTransaction(bool suspended)
{
    if (suspended)
        m_connection.resumeTransaction();
}

// ---- attach and detach ----------------------------------------------------------

bool ISDatabaseC::attachJobDatabase(const std::string& file, const std::string& alias, int jobId, bool registerJob,
                                    const std::string* name, int contentType)
{
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;
    const bool ok = attachLocked(file, alias, jobId, registerJob, name, contentType);
    resumeTransaction(suspended);
    return ok;
}

bool ISDatabaseC::attachLocked(const std::string& file, const std::string& alias, int jobId, bool registerJob,
                               const std::string* name, int contentType)
{
    if (m_attachedCount >= m_attachLimit)
        detachLeastRecentlyUsedLocked();
    if (m_attachedCount >= m_attachLimit)
        return false;

    std::string host;
    if (!hostPathOf(file, host))
        return false;
    // Only the file itself, as it is there: through a link SQLite would play
    // the journal beside where it leads, and a missing file ATTACH would make.
    plat::EntryKindT kind = plat::EntryKindT::None;
    if (!reachedWithoutLink(plat::ansiToWide(file), kind) || kind != plat::EntryKindT::File)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file %s not attached: it is not a file reached without a link",
                        file.c_str());
        return false;
    }
    // A file busy to the end of the retries is held by another program: not
    // a fault of the file. At the start it is left out of the open; after
    // it, only the operation that needed it fails.
    const uint64_t busyGiveUps = m_connection.getBusyGiveUps();
    const auto noteBusyGiveUp = [this, &file]() {
        if (m_starting)
            noteInUse(file);
        else
            noteBusy(file);
    };
    // Found busy before in this action: it asks again (its lookups, its
    // checks, or after its box), and each wait would take the whole retries.
    const std::string fileName = lowerFileName(file);
    const bool busyBefore = isBusyFile(fileName);
    const int busyRetries = busyBefore ? m_connection.setBusyRetries(0) : 0;
    struct RetriesBackT
    {
        ISConnectionC& connection;
        bool set;
        int retries;
        ~RetriesBackT()
        {
            if (set)
                connection.setBusyRetries(retries);
        }
    } retriesBack{m_connection, busyBefore, busyRetries};
    ISConnectionC::ValuesT values{ISBindValueT::ofText(host), ISBindValueT::ofText(alias)};
    if (m_connection.executeWith("ATTACH ? AS ?", values) != ISConnectionC::RC_OK)
    {
        if (m_connection.getBusyGiveUps() != busyGiveUps)
            noteBusyGiveUp();
        // A file SQLite cannot take at all (its header damaged, unreadable).
        else if (plat::fileExists(plat::ansiToWide(file)))
            noteRejected(file);
        return false;
    }
    ++m_attachedCount;

    m_prefix = alias + ".";
    std::string jobName = name != nullptr ? *name : std::string();
    int type = contentType;
    if (verifyJobSchema(&jobName, type, name != nullptr))
    {
        m_busyFiles.erase(std::remove(m_busyFiles.begin(), m_busyFiles.end(), fileName), m_busyFiles.end());
        m_toldFiles.erase(std::remove(m_toldFiles.begin(), m_toldFiles.end(), fileName), m_toldFiles.end());
        m_connection.forgetBusyFiles([&fileName](const std::string& h) { return lowerFileName(h) == fileName; });
        if (!registerJob)
            return setAttached(alias, 1);
        ISConnectionC::ValuesT row{ISBindValueT::ofInt(jobId), ISBindValueT::ofText(jobName),
                                   ISBindValueT::ofInt(type), ISBindValueT::ofText(alias),
                                   ISBindValueT::ofText(file)};
        if (m_connection.executeWith("INSERT INTO temp.fs_jobs ( fs_jobid, fs_jobname, fs_contenttype, fs_dbname, "
                                     "fs_filename ) VALUES( ?, ?, ?, ?, ? );",
                                     row) == ISConnectionC::RC_OK)
            return setAttached(alias, 1);
        m_prefix = "main.";
        detachLocked(alias);
        return false;
    }
    if (m_connection.getBusyGiveUps() != busyGiveUps)
    {
        m_prefix = "main.";
        detachLocked(alias);
        noteBusyGiveUp();
        return false;
    }

    // A file without any table is what a creation cut short leaves behind
    // (its journal rolled back); it holds nothing and would block the name.
    const bool empty = m_connection.exec("SELECT name FROM " + alias + ".sqlite_master;") == ISConnectionC::RC_OK;
    m_prefix = "main.";
    const bool detached = detachLocked(alias);
    if (empty && detached)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Empty job file removed: %s", file.c_str());
        // Its check mark (written before the attach, its journal played)
        // goes with it: one left would name a file that is not there.
        const size_t split = file.find_last_of("\\/");
        if (devDeleteFile(plat::ansiToWide(file).c_str(), false) == 0 && split != std::string::npos)
            dropCheckMark(plat::ansiToWide(file.substr(0, split)), plat::ansiToWide(file.substr(split + 1)));
    }
    else
    {
        noteRejected(file);
    }
    return false;
}

void ISDatabaseC::noteRejected(const std::string& file)
{
    m_rejectedFiles.push_back(lowerFileName(file));
    m_rejected = true;
    devDbgLogPrintf("FS", "ISDatabaseC", "Job file rejected: %s", file.c_str());
}

void ISDatabaseC::noteInUse(const std::string& file)
{
    LeftOutT leftOut;
    leftOut.file = lowerFileName(file);
    m_leftOut.push_back(leftOut);
    devDbgLogPrintf("FS", "ISDatabaseC", "Job file in use by another program, left for the next start: %s",
                    file.c_str());
}

void ISDatabaseC::noteBusy(const std::string& file)
{
    const std::string name = lowerFileName(file);
    if (std::find(m_busyFiles.begin(), m_busyFiles.end(), name) == m_busyFiles.end())
        m_busyFiles.push_back(name);
    devDbgLogPrintf("FS", "ISDatabaseC", "Job file in use by another program, not attached now: %s", file.c_str());
}

bool ISDatabaseC::isBusyFile(const std::string& file) const
{
    // Found busy by an attach (not attached now), or by a statement on it
    // attached (the connection keeps those), in this action.
    const std::vector<std::string>& statements = m_connection.getBusyFiles();
    return std::find(m_busyFiles.begin(), m_busyFiles.end(), file) != m_busyFiles.end() ||
           std::any_of(statements.begin(), statements.end(),
                       [&file](const std::string& host) { return lowerFileName(host) == file; });
}

bool ISDatabaseC::isJobFileBusy(const std::string& name, int contentType) const
{
    return isBusyFile(makeFileName(name, contentType));
}

bool ISDatabaseC::takeBusyFile(const std::string& file)
{
    if (!isBusyFile(file) || std::find(m_toldFiles.begin(), m_toldFiles.end(), file) != m_toldFiles.end())
        return false;
    m_toldFiles.push_back(file);
    return true;
}

bool ISDatabaseC::takeJobFileBusy(const std::string& name, int contentType)
{
    return takeBusyFile(makeFileName(name, contentType));
}

bool ISDatabaseC::takeBusyJob(std::string& name)
{
    std::vector<std::string> untold;
    const auto note = [this, &untold](const std::string& file) {
        if (std::find(m_toldFiles.begin(), m_toldFiles.end(), file) == m_toldFiles.end())
            untold.push_back(file);
    };
    for (const std::string& file : m_busyFiles)
        note(file);
    for (const std::string& host : m_connection.getBusyFiles())
        note(lowerFileName(host));
    if (untold.empty())
        return false;
    ISResultT result;
    for (int rc = m_connection.query("SELECT fs_jobname, fs_filename FROM temp.fs_jobs ORDER BY fs_jobid;", nullptr,
                                     result);
         rc == ISConnectionC::RC_ROW; rc = result.next())
    {
        const char* path = result.getText(1);
        const std::string file = lowerFileName(path != nullptr ? path : "");
        if (std::find(untold.begin(), untold.end(), file) == untold.end())
            continue;
        const char* job = result.getText(0);
        name = job != nullptr ? job : "";
        result.close();
        takeBusyFile(file);
        return true;
    }
    return false;
}

void ISDatabaseC::endAction()
{
    m_busyFiles.clear();
    m_toldFiles.clear();
    m_connection.clearBusyFiles();
}

bool ISDatabaseC::isJobFileUndecided(const std::string& name, int contentType) const
{
    const std::string file = makeFileName(name, contentType);
    return std::find(m_undecidedFiles.begin(), m_undecidedFiles.end(), file) != m_undecidedFiles.end();
}

bool ISDatabaseC::isJobFileInUse(const std::string& name, int contentType) const
{
    const std::string file = makeFileName(name, contentType);
    for (const LeftOutT& leftOut : m_leftOut)
        if (leftOut.file == file && leftOut.keptAs.empty())
            return true;
    return false;
}

bool ISDatabaseC::isJobFileKeptDamaged(const std::string& name, int contentType) const
{
    const std::string file = makeFileName(name, contentType);
    for (const LeftOutT& leftOut : m_leftOut)
        if (leftOut.file == file && leftOut.keptAs == file && !leftOut.undecided)
            return true;
    return false;
}

bool ISDatabaseC::leftOutAtOpen(const std::string& name, int contentType, LeftOutT& leftOut)
{
    const std::string file = makeFileName(name, contentType);
    for (LeftOutT& found : m_leftOut)
        if (found.file == file)
        {
            found.named = true;
            leftOut = found;
            return !found.undecided;
        }
    return false;
}

bool ISDatabaseC::takeUnnamedLeftOut(LeftOutT& leftOut)
{
    for (LeftOutT& found : m_leftOut)
        if (!found.named)
        {
            found.named = true;
            leftOut = found;
            return true;
        }
    return false;
}

bool ISDatabaseC::isJobFileRejected(const std::string& name, int contentType) const
{
    const std::string file = makeFileName(name, contentType);
    for (const std::string& rejected : m_rejectedFiles)
        if (rejected == file)
            return true;
    return false;
}

bool ISDatabaseC::wasFileLeftOut(const std::string& file) const
{
    std::string lower = file;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return std::find(m_rejectedFiles.begin(), m_rejectedFiles.end(), lower) != m_rejectedFiles.end() ||
           std::any_of(m_leftOut.begin(), m_leftOut.end(), [&lower](const LeftOutT& l) { return l.file == lower; });
}

bool ISDatabaseC::isJobFileSound(const std::string& name, int contentType)
{
    // One another program held at the open is not used before the next start.
    if (isJobFileRejected(name, contentType) || isJobFileInUse(name, contentType))
        return false;
    const std::string file = makeFileName(name, contentType);
    if (std::find(m_soundFiles.begin(), m_soundFiles.end(), file) != m_soundFiles.end())
        return true;
    std::string alias;
    int jobId = 0;
    const LookupT found = lookupJob(name, contentType, alias, jobId);
    if (found == LOOKUP_NOT_REGISTERED)
    {
        // One made later under the name is ours and sound.
        m_soundFiles.push_back(file);
        return true;
    }
    if (found != LOOKUP_OK)
        return !isJobFileRejected(name, contentType);
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return true; // asked again outside the caller's changes
    std::string fault;
    const CheckT check = checkAttachedFile(alias, "quick_check", fault);
    if (check == CHECK_SOUND)
        m_soundFiles.push_back(file);
    else if (check == CHECK_DAMAGED)
        refuseAttachedFile(alias, file, fault);
    resumeTransaction(suspended);
    // A check that could not run says nothing of the file: asked again next time.
    return check != CHECK_DAMAGED;
}

ISDatabaseC::CheckT ISDatabaseC::checkAttachedFile(const std::string& alias, const char* pragma, std::string& fault)
{
    bool answered = false;
    {
        ISResultT check;
        const int rc = m_connection.query("PRAGMA \"" + alias + "\"." + pragma + ";", nullptr, check, &fault);
        answered = rc == ISConnectionC::RC_ROW;
        if (answered)
            fault = check.getText(0) != nullptr ? check.getText(0) : "";
    }
    // A check that could not run (the file busy, the memory short) says
    // nothing of the file. SQLite's answer for a file it cannot take as a
    // database at all is a fault of the file.
    const bool unreadable = !answered && (fault.find("malformed") != std::string::npos ||
                                          fault.find("not a database") != std::string::npos ||
                                          fault.find("corrupt") != std::string::npos);
    if (!answered && !unreadable)
        return CHECK_NOT_RUN;
    return answered && fault == "ok" ? CHECK_SOUND : CHECK_DAMAGED;
}

void ISDatabaseC::refuseAttachedFile(const std::string& alias, const std::string& file, const std::string& fault)
{
    // Refused as a file found damaged at the open is: out of the registry
    // and detached, the file itself untouched.
    std::string path;
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
        ISResultT result;
        if (m_connection.query("SELECT fs_filename FROM temp.fs_jobs WHERE fs_dbname=?;", &values, result) ==
            ISConnectionC::RC_ROW)
            path = result.getText(0) != nullptr ? result.getText(0) : "";
    }
    ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
    m_connection.executeWith("DELETE FROM temp.fs_jobs WHERE fs_dbname=?;", values);
    detachLocked(alias);
    devDbgLogPrintf("FS", "ISDatabaseC", "Job file damaged: %s (%s)", path.c_str(), fault.c_str());
    noteRejected(path.empty() ? file : path);
}

bool ISDatabaseC::keepRejectedFileAside(const std::string& name, int contentType, std::string& keptAs)
{
    const std::string file = makeFileName(name, contentType);
    const auto rejected = std::find(m_rejectedFiles.begin(), m_rejectedFiles.end(), file);
    if (rejected == m_rejectedFiles.end())
        return false;
    // The open may have moved it already (one it could not move keeps its
    // own name, and is tried again).
    for (LeftOutT& leftOut : m_leftOut)
        if (leftOut.file == file && !leftOut.keptAs.empty() && leftOut.keptAs != leftOut.file)
        {
            leftOut.named = true;
            keptAs = leftOut.keptAs;
            m_rejectedFiles.erase(rejected);
            return true;
        }
    if (!moveAside(file, keptAs))
        return false;
    m_rejectedFiles.erase(rejected);
    for (LeftOutT& leftOut : m_leftOut)
        if (leftOut.file == file)
        {
            leftOut.keptAs = keptAs;
            leftOut.named = true; // by the caller, under its new name
        }
    return true;
}

bool ISDatabaseC::moveAside(const std::string& file, std::string& keptAs)
{
    const std::u16string folder = devGetDatabasePath();
    if (folder.empty())
        return false;
    const std::u16string from = folder + u"\\" + plat::ansiToWide(file);
    // Only the file itself, as listed: a link stays as it is.
    plat::EntryKindT kind = plat::EntryKindT::None;
    bool linkOnWay = false;
    if (plat::getEntryKind(from, kind, linkOnWay) != plat::Rc::Ok || kind != plat::EntryKindT::File || linkOnWay)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file %s not kept aside: it is not a file", file.c_str());
        return false;
    }
    // A journal beside the file belongs to it (a rollback SQLite has still to
    // make): parted from it, the file would be kept in a state no one can
    // repair. Such a file stays where it is, and so does one beside an entry
    // of a journal's name of any kind.
    for (const char16_t* beside : {u"-journal", u"-wal"})
        if (plat::getEntryKind(from + beside, kind, linkOnWay) != plat::Rc::Ok || kind != plat::EntryKindT::None)
        {
            devDbgLogPrintf("FS", "ISDatabaseC", "Job file %s not kept aside: its journal is beside it",
                            file.c_str());
            return false;
        }
    // An older damaged copy is never replaced: it may be the only one left.
    for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy)
    {
        std::string aside = file + ".damaged";
        if (copy > 1)
            aside += std::to_string(copy);
        const plat::Rc rc = plat::moveFile(from, folder + u"\\" + plat::ansiToWide(aside));
        if (rc == plat::Rc::Exists)
            continue;
        if (rc != plat::Rc::Ok)
            break;
        keptAs = aside;
        // Synced, so a power cut cannot bring the file back under the name
        // the start takes. Only then its check mark goes: until the move is
        // on the medium, a start may still find the file under its name.
        const bool synced = plat::syncDirectory(folder) == plat::Rc::Ok;
        if (synced)
            dropCheckMark(folder, plat::ansiToWide(file));
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file kept aside as %s%s", aside.c_str(),
                        synced ? "" : " (the folder could not be synced)");
        return true;
    }
    return false;
}

bool ISDatabaseC::schemaIsOurs(SchemaFoundT& found)
{
    // Only the tables, indexes and triggers this engine makes, each exactly
    // as it makes them: a file from outside cannot bring code that runs on
    // our statements (a trigger) or a table of another shape. What is found
    // is noted on the way, so no further look at the schema is needed.
    found = SchemaFoundT();
    const JobSchemaTextsT& expected = jobSchemaTexts();
    const std::string alias = m_prefix.substr(0, m_prefix.size() - 1);
    ISResultT result;
    int rc = m_connection.query("SELECT type, name, sql FROM " + alias + ".sqlite_master;", nullptr, result);
    int tables = 0;
    while (rc == ISConnectionC::RC_ROW)
    {
        const std::string type = result.getText(0);
        const std::string name = result.getText(1);
        const std::string sql = schemaText(result.getText(2));
        bool known = false;
        if (type == "table")
        {
            for (int t = TABLE_MAIN; t <= TABLE_COUNT && !known; ++t)
            {
                known = name == TABLE_NAMES[t] && sql == expected.tables[t];
                if (known)
                    found.tables[t] = true;
            }
            // SQLite's own statistics.
            known = known || ((name == "sqlite_stat1" || name == "sqlite_stat4") && sql.rfind("CREATE TABLE sqlite_stat", 0) == 0);
            tables += known ? 1 : 0;
        }
        else if (type == "index")
        {
            for (int i = INDEX_TEXTID; i <= INDEX_ITEM && !known; ++i)
            {
                known = name == INDEX_NAMES[i] && sql == expected.indexes[i];
                if (known)
                    found.indexes[i] = true;
            }
        }
        else if (type == "trigger")
        {
            for (const std::string& trigger : expected.triggers)
                known = known || sql == trigger;
        }
        if (!known)
        {
            devDbgLogPrintf("FS", "ISDatabaseC", "Job file holds a foreign %s: %s", type.c_str(), name.c_str());
            return false;
        }
        rc = result.next();
    }
    return rc == ISConnectionC::RC_DONE && tables > 0;
}

bool ISDatabaseC::readInfoRows(InfoRowsT& info)
{
    // Every key's first row, as getInfo reads it, in one statement.
    info = InfoRowsT();
    ISResultT result;
    // The keys compared as getInfo's SQL compares them: text keys, byte for
    // byte (a blob key is none). The table holds a handful of rows; a list of
    // the keys in the statement would cost more to prepare, at every attach,
    // than reading the others.
    int rc = m_connection.query("SELECT fs_key, fs_value FROM " + m_prefix + "fs_info WHERE typeof(fs_key)='text';",
                                nullptr, result);
    for (; rc == ISConnectionC::RC_ROW; rc = result.next())
    {
        const std::string key(result.getText(0), static_cast<size_t>(result.getTextLength(0)));
        for (int k = INFO_VERSION; k <= INFO_CONTENT_TYPE; ++k)
        {
            if (!info.found[k] && key == INFO_KEYS[k])
            {
                info.found[k] = true;
                info.values[k] = result.getText(1);
            }
        }
    }
    return rc == ISConnectionC::RC_DONE || rc == ISConnectionC::RC_OK;
}

bool ISDatabaseC::checkJobFile(const std::string& hostPath)
{
    ISConnectionC connection;
    if (!connection.openReadOnly(hostPath) || !connection.setDefensive(MAX_VALUE_BYTES))
        return false;
    {
        ISResultT check;
        // One row "ok" for a sound file; a damaged one answers its faults.
        if (connection.query("PRAGMA quick_check;", nullptr, check) != ISConnectionC::RC_ROW ||
            std::string(check.getText(0) != nullptr ? check.getText(0) : "") != "ok" ||
            check.next() != ISConnectionC::RC_DONE)
            return false;
    }
    ISDatabaseC reader(connection);
    SchemaFoundT found;
    if (!reader.schemaIsOurs(found) || !found.tables[TABLE_MAIN] || !found.tables[TABLE_INFO])
        return false;
    InfoRowsT info;
    int version = 0;
    return reader.readInfoRows(info) && info.found[INFO_VERSION] && parseInt(info.values[INFO_VERSION], version) &&
           version == SCHEMA_VERSION && info.found[INFO_JOB_NAME] && !info.values[INFO_JOB_NAME].empty() &&
           info.values[INFO_JOB_NAME].size() <= FS_TEXT_MAX;
}

bool ISDatabaseC::setRollbackJournal()
{
    ISResultT mode;
    const std::string alias = m_prefix.substr(0, m_prefix.size() - 1);
    return m_connection.query("PRAGMA \"" + alias + "\".journal_mode=DELETE;", nullptr, mode) ==
               ISConnectionC::RC_ROW &&
           mode.getText(0) != nullptr && std::string(mode.getText(0)) == "delete";
}

bool ISDatabaseC::verifyJobSchema(std::string* name, int& contentType, bool nameGiven)
{
    // A pragma without a schema name reaches only the main database: each
    // job file gets its own. First: the safety level cannot be changed
    // inside the read transaction below (a file refused there is detached).
    m_connection.exec("PRAGMA " + m_prefix + "cache_size=" + std::to_string(JOB_CACHE_PAGES) + ";PRAGMA " + m_prefix +
                      "synchronous=1");
    // The schema check and the info read in one read transaction: the job
    // file's lock is taken and checked once for both.
    SchemaFoundT found;
    InfoRowsT info;
    const bool own = !m_connection.isInTransaction() && m_connection.exec("BEGIN;") == ISConnectionC::RC_OK;
    // The job files keep a rollback journal: SQLite leaves a file in WAL
    // mode (one made or opened elsewhere) out of a commit across files, so
    // its half of the commit would stand alone after a kill. Asked here, in
    // the read transaction, a file in rollback mode answers at no cost; one
    // in WAL mode can leave it only outside a transaction (below).
    const uint64_t busyGiveUps = m_connection.getBusyGiveUps();
    bool rollbackJournal = setRollbackJournal();
    // Busy at its first read: held by another program, nothing more to ask.
    const bool busy = m_connection.getBusyGiveUps() != busyGiveUps;
    const bool ours = !busy && schemaIsOurs(found);
    const bool infoRead = ours && found.tables[TABLE_INFO] && readInfoRows(info);
    if (own)
        m_connection.exec("COMMIT;");
    if (busy)
        return false;
    // Leaving WAL mode copies the WAL's committed pages into the file.
    if (!rollbackJournal && !m_connection.isInTransaction())
        rollbackJournal = setRollbackJournal();
    if (!rollbackJournal)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file of %.*s cannot leave WAL mode",
                        static_cast<int>(m_prefix.size() - 1), m_prefix.c_str());
        return false;
    }
    if (!ours || !found.tables[TABLE_INFO] || !infoRead)
        return false;
    const bool hasMain = found.tables[TABLE_MAIN];
    const bool hasCount = found.tables[TABLE_COUNT];
    int version = 0;
    if (!info.found[INFO_VERSION] || !parseInt(info.values[INFO_VERSION], version) || version != SCHEMA_VERSION)
        return false;

    if (nameGiven)
    {
        m_connection.exec("BEGIN;");
        if (!setInfo(INFO_JOB_NAME, *name))
        {
            m_connection.exec("ROLLBACK;");
            return false;
        }
        if (m_connection.exec("COMMIT;") != ISConnectionC::RC_OK)
            return false;
    }
    else
    {
        const std::string& stored = info.values[INFO_JOB_NAME];
        if (!info.found[INFO_JOB_NAME] || stored.empty() || stored.size() > FS_TEXT_MAX)
            return false;
        *name = stored;
    }

    if (contentType != 0)
    {
        m_connection.exec("BEGIN;");
        if (!setInfoInt(INFO_CONTENT_TYPE, contentType))
        {
            m_connection.exec("ROLLBACK;");
            return false;
        }
        if (m_connection.exec("COMMIT;") != ISConnectionC::RC_OK)
            return false;
    }
    else
    {
        int stored = 0;
        if (!info.found[INFO_CONTENT_TYPE] || !parseInt(info.values[INFO_CONTENT_TYPE], stored) || stored == 0)
            return false;
        contentType = stored;
    }

    if (!hasMain && !createTable(TABLE_MAIN))
        return false;
    if (!found.indexes[INDEX_TEXTID])
        createIndex(INDEX_TEXTID);
    if (!found.indexes[INDEX_ITEM] && !createIndex(INDEX_ITEM))
        return false;
    return hasCount;
}

bool ISDatabaseC::detach(const std::string& alias)
{
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;
    const bool ok = detachLocked(alias);
    resumeTransaction(suspended);
    return ok;
}

bool ISDatabaseC::detachLocked(const std::string& alias)
{
    ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
    if (m_connection.executeWith("DETACH ?", values) != ISConnectionC::RC_OK)
        return false;
    if (m_attachedCount > 0)
        --m_attachedCount;
    setAttached(alias, 0);
    // The cache must only ever name an attached job.
    if (alias == m_cacheAlias)
        clearCache();
    if (m_prefix == alias + ".")
        m_prefix = "main.";
    return true;
}

bool ISDatabaseC::setAttached(const std::string& alias, int value)
{
    const auto found = std::find(m_attachedOrder.begin(), m_attachedOrder.end(), alias);
    if (found != m_attachedOrder.end())
        m_attachedOrder.erase(found);
    if (value != 0)
        m_attachedOrder.push_back(alias);
    return true;
}

bool ISDatabaseC::isAttached(const std::string& alias) const
{
    return std::find(m_attachedOrder.begin(), m_attachedOrder.end(), alias) != m_attachedOrder.end();
}

bool ISDatabaseC::detachJob(const std::string& alias)
{
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;
    // Unmarked only once really detached, so the engine never claims less.
    const bool ok = detachLocked(alias);
    resumeTransaction(suspended);
    return ok;
}

bool ISDatabaseC::detachLeastRecentlyUsed()
{
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;
    const bool ok = detachLeastRecentlyUsedLocked();
    resumeTransaction(suspended);
    return ok;
}

bool ISDatabaseC::detachLeastRecentlyUsedLocked()
{
    if (m_attachedOrder.empty())
        return false;
    const std::string alias = m_attachedOrder.front();
    return detachLocked(alias);
}

bool ISDatabaseC::setAttachLimit(int n)
{
    if (n == 0)
        n = MAX_ATTACHED;
    if (n < 1 || n > MAX_ATTACHED)
        return false;
    if (n == m_attachLimit)
        return true;
    if (n < m_attachLimit)
    {
        bool suspended = false;
        if (!suspendTransaction(suspended))
            return false;
        for (int i = 0; i < MAX_ATTACHED && m_attachedCount > n; ++i)
        {
            if (!detachLeastRecentlyUsedLocked())
            {
                resumeTransaction(suspended);
                return false;
            }
        }
        resumeTransaction(suspended);
    }
    m_attachLimit = n;
    return true;
}

// ---- create and delete ------------------------------------------------------------

bool ISDatabaseC::createJobDatabase(const std::string& name, int contentType)
{
    if (name.empty() || name.size() > FS_TEXT_MAX || contentType <= 0 || contentType > 99)
        return false;
    const std::u16string folder = devGetDatabasePath();
    if (folder.empty())
        return false;
    const std::string fileName = makeFileName(name, contentType);
    // Made only where the next start finds it: made through a link, it would
    // be refused there, and a stand-in made again at every start.
    if (isJobFolderLinked())
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file %s not made: the job folder is reached through a link",
                        fileName.c_str());
        return false;
    }
    // A refused file moved aside by the open keeps its name refused for the
    // open, as one left in place does by being there.
    if (std::find(m_rejectedFiles.begin(), m_rejectedFiles.end(), fileName) != m_rejectedFiles.end())
        return false;
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;

    bool ok = false;
    const int id = allocateJobId();
    const std::u16string wideName = plat::ansiToWide(fileName);
    const std::u16string widePath = folder + u"\\" + wideName;
    const std::string path = plat::wideToAnsi(widePath);
    std::string host;
    const short exists = devFileExist(folder.c_str(), wideName.c_str());
    if (id != 0 && exists != 0)
    {
        if (!plat::isDirectory(folder))
            plat::createDirectoryTree(folder);
        // mapPath matches existing names without regard to case, as the
        // instrument's file system does; a file found that way exists too,
        // and so does an entry of any kind (a link leading nowhere).
        plat::EntryKindT kind = plat::EntryKindT::None;
        if (plat::isDirectory(folder) && reachedWithoutLink(widePath, kind) &&
            kind == plat::EntryKindT::None && !plat::fileExists(widePath) &&
            plat::mapPath(widePath, host) == plat::Rc::Ok)
        {
            ISConnectionC build;
            if (build.open(host))
            {
                // auto_vacuum takes effect only before the first table.
                build.exec("PRAGMA auto_vacuum=1");
                build.exec("BEGIN;");
                createTableOn(build, TABLE_MAIN);
                createTableOn(build, TABLE_COUNT);
                for (int type = 0; type < COUNT_ROWS; ++type)
                {
                    ISConnectionC::ValuesT row{ISBindValueT::ofInt(type)};
                    build.executeWith("INSERT INTO main.fs_count ( fs_itemtype, fs_cnt ) VALUES ( ?, 0 );", row);
                }
                for (const char* trigger : TRIGGER_STATEMENTS)
                    build.exec(trigger);
                createTableOn(build, TABLE_INFO);
                setInfoOn(build, INFO_VERSION, std::to_string(SCHEMA_VERSION));
                setInfoOn(build, INFO_LAST_ANALYZE, "0");
                // Name and type go in with the schema, so that a creation cut
                // short leaves either a complete job or an empty file.
                setInfoOn(build, INFO_JOB_NAME, name);
                setInfoOn(build, INFO_CONTENT_TYPE, std::to_string(contentType));
                build.exec("COMMIT;");
                build.close();

                ok = attachLocked(path, makeAlias(id), id, true, &name, contentType);
                if (!ok)
                    devDeleteFile(widePath.c_str(), false);
            }
            else
            {
                build.close();
                plat::deleteFile(widePath);
            }
        }
    }
    if (!ok)
        returnJobId(id);
    resumeTransaction(suspended);
    return ok;
}

bool ISDatabaseC::deleteJobDatabase(const std::string& alias)
{
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
    std::string file;
    int attached = 0;
    int jobId = 0;
    {
        ISResultT result;
        if (m_connection.query("SELECT fs_filename, fs_jobid FROM fs_jobs WHERE fs_dbname=?", &values, result) !=
            ISConnectionC::RC_ROW)
        {
            resumeTransaction(suspended);
            return false;
        }
        file = result.getText(0);
        jobId = result.getInt(1);
    }
    // Its entry as registered, never one where a link leads: the job and its
    // file stay.
    plat::EntryKindT kind = plat::EntryKindT::None;
    if (!reachedWithoutLink(plat::ansiToWide(file), kind) || kind == plat::EntryKindT::Link)
    {
        devDbgLogPrintf("FS", "ISDatabaseC", "Job file %s not deleted: it is reached through a link", file.c_str());
        resumeTransaction(suspended);
        return false;
    }
    attached = isAttached(alias) ? 1 : 0;
    // A file that cannot be detached is left alone: deleting it under an
    // open attachment would leave its alias in use.
    if (attached > 0 && !detachLocked(alias))
    {
        resumeTransaction(suspended);
        return false;
    }
    const bool rowRemoved = m_connection.executeWith("DELETE FROM fs_jobs WHERE fs_dbname=?;", values) ==
                            ISConnectionC::RC_OK;
    if (rowRemoved && jobId >= 1 && jobId <= FSRecordRefT::MAX_JOB_ID)
    {
        m_freedJobIds.push_back(jobId);
        if (static_cast<size_t>(jobId) < m_knownJobs.size())
            m_knownJobs[static_cast<size_t>(jobId)] = KnownJobT();
    }
    const std::u16string widePath = plat::ansiToWide(file);
    // A job still registered keeps its file: the caller says the delete
    // failed, and the job is attached again at its next use.
    const bool fileDeleted = rowRemoved && devDeleteFile(widePath.c_str(), false) == 0;
    if (fileDeleted)
        plat::deleteFile(widePath + u"-journal"); // a stale journal must not meet a new file of that name
    if (alias == m_cacheAlias)
    {
        clearCache();
        m_prefix = "main.";
    }
    if (m_prefix == alias + ".")
        m_prefix = "main.";
    resumeTransaction(suspended);
    return fileDeleted;
}

// ---- lookups --------------------------------------------------------------------

ISDatabaseC::LookupT ISDatabaseC::attachRegistered(int jobId, const std::string& alias, int attached,
                                                   const std::string& file)
{
    if (attached >= 1)
        return LOOKUP_OK;
    bool suspended = false;
    if (!suspendTransaction(suspended))
        return LOOKUP_NOT_ATTACHED;
    const bool ok = attachLocked(file, alias, jobId, false, nullptr, 0);
    resumeTransaction(suspended);
    return ok ? LOOKUP_OK : LOOKUP_NOT_ATTACHED;
}

ISDatabaseC::LookupT ISDatabaseC::lookupJob(const std::string& name, int contentType, std::string& alias, int& jobId)
{
    if (m_cacheJobId != 0 && contentType == m_cacheContentType && name == m_cacheName)
    {
        alias = m_cacheAlias;
        jobId = m_cacheJobId;
        return LOOKUP_OK;
    }
    int id = 0;
    int attached = 0;
    std::string dbName;
    std::string file;
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofText(name), ISBindValueT::ofInt(contentType)};
        ISResultT result;
        if (m_connection.query("SELECT fs_jobid, fs_dbname, fs_filename FROM temp.fs_jobs WHERE "
                               "fs_jobname=? AND fs_contenttype=?;",
                               &values, result) != ISConnectionC::RC_ROW)
            return LOOKUP_NOT_REGISTERED;
        id = result.getInt(0);
        dbName = result.getText(1);
        file = result.getText(2);
    }
    attached = isAttached(dbName) ? 1 : 0;
    const LookupT state = attachRegistered(id, dbName, attached, file);
    if (state != LOOKUP_OK)
        return state;
    m_cacheJobId = id;
    m_cacheName = name;
    m_cacheContentType = contentType;
    m_cacheAlias = dbName;
    noteJobOfId(id, name, contentType);
    alias = dbName;
    jobId = id;
    return LOOKUP_OK;
}

bool ISDatabaseC::isJobFileHeldElsewhere(const std::string& name, int contentType)
{
    ISConnectionC::ValuesT values{ISBindValueT::ofText(name), ISBindValueT::ofInt(contentType)};
    ISResultT result;
    if (m_connection.query("SELECT fs_filename FROM temp.fs_jobs WHERE fs_jobname=? AND fs_contenttype=?;", &values,
                           result) != ISConnectionC::RC_ROW)
        return false;
    std::string host;
    return hostPathOf(result.getText(0), host) && ISConnectionC::isHeldElsewhere(host);
}

bool ISDatabaseC::findJob(const std::string& name, int contentType, std::string& alias, int& jobId)
{
    return lookupJob(name, contentType, alias, jobId) == LOOKUP_OK;
}

ISDatabaseC::LookupT ISDatabaseC::lookupJobById(int jobId, std::string& alias)
{
    if (m_cacheJobId != 0 && jobId == m_cacheJobId)
    {
        alias = m_cacheAlias;
        return LOOKUP_OK;
    }
    std::string name;
    int contentType = 0;
    std::string dbName;
    int attached = 0;
    std::string file;
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofInt(jobId)};
        ISResultT result;
        if (m_connection.query("SELECT fs_jobname, fs_contenttype, fs_dbname, fs_filename FROM "
                               "temp.fs_jobs WHERE fs_jobid=?",
                               &values, result) != ISConnectionC::RC_ROW)
            return LOOKUP_NOT_REGISTERED;
        name = result.getText(0);
        contentType = result.getInt(1);
        dbName = result.getText(2);
        file = result.getText(3);
    }
    attached = isAttached(dbName) ? 1 : 0;
    const LookupT state = attachRegistered(jobId, dbName, attached, file);
    if (state != LOOKUP_OK)
        return state;
    m_cacheJobId = jobId;
    m_cacheName = name;
    m_cacheContentType = contentType;
    m_cacheAlias = dbName;
    noteJobOfId(jobId, name, contentType);
    alias = dbName;
    return LOOKUP_OK;
}

bool ISDatabaseC::getSchemaOfJob(int jobId, std::string& alias)
{
    return lookupJobById(jobId, alias) == LOOKUP_OK;
}

bool ISDatabaseC::findCachedJob(const std::string& name, int contentType, int& jobId, std::string& alias) const
{
    if (m_cacheJobId == 0 || contentType != m_cacheContentType || name != m_cacheName)
        return false;
    jobId = m_cacheJobId;
    alias = m_cacheAlias;
    return true;
}

bool ISDatabaseC::getJobOfId(int jobId, std::string& name, int& contentType)
{
    if (jobId >= 1 && static_cast<size_t>(jobId) < m_knownJobs.size() &&
        m_knownJobs[static_cast<size_t>(jobId)].known)
    {
        const KnownJobT& job = m_knownJobs[static_cast<size_t>(jobId)];
        name = job.name;
        contentType = job.contentType;
        return true;
    }
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(jobId)};
    ISResultT result;
    if (m_connection.query("SELECT fs_jobname, fs_contenttype FROM temp.fs_jobs WHERE fs_jobid=?;", &values,
                           result) != ISConnectionC::RC_ROW)
        return false;
    const int length = result.getTextLength(0);
    const char* text = result.getText(0);
    name = text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
    contentType = result.getInt(1);
    noteJobOfId(jobId, name, contentType);
    return true;
}

bool ISDatabaseC::selectJobById(int jobId)
{
    std::string alias;
    return lookupJobById(jobId, alias) == LOOKUP_OK;
}

// ---- statistics -------------------------------------------------------------------

bool ISDatabaseC::needsAnalyzeFor(int last, int total)
{
    return (static_cast<long>(last) * 5 < total && total > 100) || (total < last / 5 && last > 100);
}

bool ISDatabaseC::needsAnalyze(int& total)
{
    total = 0;
    if (m_prefix == "main.")
        return false;
    {
        ISResultT result;
        if (m_connection.query("SELECT SUM(fs_cnt) AS num FROM " + m_prefix + "fs_count;", nullptr, result) !=
            ISConnectionC::RC_ROW)
            return false;
        total = result.getInt(0);
    }
    int last = 0;
    if (!getInfoInt(INFO_LAST_ANALYZE, last))
        last = 0;
    return needsAnalyzeFor(last, total);
}

bool ISDatabaseC::analyze()
{
    if (m_connection.isInTransaction())
        return true;
    int total = 0;
    if (!needsAnalyze(total))
        return true;
    devDbgLogPrintf("FS", "ISDatabaseC", "Starting ANALYZE of main table...");
    const bool ok = m_connection.exec("ANALYZE " + m_prefix + "fs_main") == ISConnectionC::RC_OK;
    devDbgLogPrintf("FS", "ISDatabaseC", "Finished ANALYZE of main table!");
    if (ok)
    {
        setInfoInt(INFO_LAST_ANALYZE, total);
        devDbgLogPrintf("FS", "ISDatabaseC", "Update number of records %d in database file.", total);
    }
    return ok;
}

// ---- storage usage -------------------------------------------------------------------

uint64_t ISDatabaseC::getSizeLimit()
{
    short value = 0;
    if (devGetStatus(STATUS_JOB_SIZE, value) != 0)
        return 0;
    if (value == 0)
        return SIZE_LIMIT_2M;
    if (value == 1)
        return SIZE_LIMIT_11M;
    return SIZE_LIMIT_SMALL;
}

uint64_t ISDatabaseC::getJobFilesSize(const char16_t* folder)
{
    if (folder == nullptr || *folder == 0)
        return 0;
    const std::u16string dir = folder;
    uint64_t total = 0;
    plat::FindFileC find;
    plat::FindDataT data;
    for (plat::Rc rc = find.findFirst(dir + JOB_PATTERN, data); rc == plat::Rc::Ok; rc = find.findNext(data))
    {
        long size = 0;
        const std::u16string path = dir + u"\\" + data.name;
        if (devFileSize(path.c_str(), &size) == 0 && size > 0)
            total += static_cast<uint64_t>(size);
    }
    return total;
}

namespace
{
void usedAndLimit(ISDatabaseC& db, uint64_t& used, uint64_t& limit)
{
    limit = db.getSizeLimit();
    used = db.getJobFilesSize(devGetDatabasePath());
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    const char16_t* volume = devGetInternalMemoryPath();
    if (volume != nullptr && *volume != 0 && plat::getDiskSpace(volume, freeBytes, totalBytes) == plat::Rc::Ok)
    {
        const uint64_t sum = used + freeBytes;
        const uint64_t capacity = sum > FREE_SPACE_RESERVE ? sum - FREE_SPACE_RESERVE : 0;
        if (capacity < limit)
            limit = capacity;
    }
}
} // namespace

float ISDatabaseC::getUsageRatio()
{
    uint64_t used = 0;
    uint64_t limit = 0;
    usedAndLimit(*this, used, limit);
    if (limit == 0)
        return 1.0f;
    float ratio = static_cast<float>(used) / static_cast<float>(limit);
    if (ratio < 0.0f)
        ratio = 0.0f;
    if (ratio > 1.0f)
        ratio = 1.0f;
    return ratio;
}

long ISDatabaseC::freeRecordsFor(uint64_t used, uint64_t limit)
{
    if (used >= limit)
        return 0;
    const uint64_t free = limit - used;
    if (free > 54272)
        return static_cast<long>(free / 93);
    if (free > 23000)
        return 101;
    return 0;
}

long ISDatabaseC::estimateFreeRecords()
{
    uint64_t used = 0;
    uint64_t limit = 0;
    usedAndLimit(*this, used, limit);
    return freeRecordsFor(used, limit);
}

// ---- schema operations ------------------------------------------------------------------

bool ISDatabaseC::tableExists(int table)
{
    if (!validTable(table))
        return false;
    const std::string prefix = table == TABLE_JOBS ? std::string("temp.") : m_prefix;
    return m_connection.exec("SELECT name FROM " + prefix + "sqlite_master WHERE type='table' AND name='" +
                             TABLE_NAMES[table] + "';") == ISConnectionC::RC_ROW;
}

bool ISDatabaseC::createTable(int table)
{
    return createTableOn(m_connection, table);
}

bool ISDatabaseC::createTableOn(ISConnectionC& connection, int table)
{
    if (!validTable(table))
        return false;
    const std::string prefix = &connection == &m_connection ? m_prefix : std::string("main.");
    return connection.exec(tableStatement(table, prefix)) == ISConnectionC::RC_OK;
}

bool ISDatabaseC::indexExists(int index)
{
    if (!validIndex(index))
        return false;
    const char* table = index == INDEX_JOBS ? "fs_jobs" : "fs_main";
    const std::string prefix = index == INDEX_JOBS ? std::string("temp.") : m_prefix;
    return m_connection.exec("SELECT name FROM " + prefix + "sqlite_master WHERE type='index' AND name='" +
                             INDEX_NAMES[index] + "' AND tbl_name='" + table + "';") == ISConnectionC::RC_ROW;
}

bool ISDatabaseC::createIndex(int index)
{
    if (!validIndex(index))
        return false;
    return m_connection.exec(indexStatement(index, m_prefix)) == ISConnectionC::RC_OK;
}

bool ISDatabaseC::getInfo(int key, std::string& value)
{
    if (!validKey(key))
        return false;
    ISResultT result;
    if (m_connection.query("SELECT fs_value FROM " + m_prefix + "fs_info WHERE fs_key = '" + INFO_KEYS[key] + "';",
                           nullptr, result) != ISConnectionC::RC_ROW)
        return false;
    value = result.getText(0);
    return true;
}

bool ISDatabaseC::getInfoInt(int key, int& value)
{
    std::string text;
    return getInfo(key, text) && parseInt(text, value);
}

bool ISDatabaseC::setInfo(int key, const std::string& value)
{
    if (!validKey(key))
        return false;
    std::string current;
    ISConnectionC::ValuesT values{ISBindValueT::ofText(value)};
    if (getInfo(key, current))
        return m_connection.executeWith("UPDATE " + m_prefix + "fs_info SET fs_value=? WHERE fs_key='" +
                                            INFO_KEYS[key] + "';",
                                        values) == ISConnectionC::RC_OK;
    return m_connection.executeWith("INSERT INTO " + m_prefix + "fs_info ( fs_key, fs_value ) VALUES( '" +
                                        INFO_KEYS[key] + "', ? );",
                                    values) == ISConnectionC::RC_OK;
}

bool ISDatabaseC::setInfoOn(ISConnectionC& connection, int key, const std::string& value)
{
    ISConnectionC::ValuesT values{ISBindValueT::ofText(value)};
    return connection.executeWith(std::string("INSERT INTO main.fs_info ( fs_key, fs_value ) VALUES( '") +
                                      INFO_KEYS[key] + "', ? );",
                                  values) == ISConnectionC::RC_OK;
}

bool ISDatabaseC::setInfoInt(int key, int value)
{
    return setInfo(key, std::to_string(value));
}

int ISDatabaseC::setPragma(const std::string& name, const std::string& value)
{
    ISResultT result;
    if (m_connection.query("PRAGMA " + name + "=" + value, nullptr, result) != ISConnectionC::RC_ROW)
        return -1;
    return result.getInt(0);
}
