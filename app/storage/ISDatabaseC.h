#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/storage/ISConnectionC.h"

// The job database engine: one SQLite file per job (name, content type) in
// the database folder, attached on demand to one connection whose temporary
// (in-memory) database holds the registry of jobs (fs_jobs). At most the
// attach limit of files are attached at once; the one attached longest ago
// goes first.
//
// The connection's main database is an empty file in the database folder
// (COMMIT_FILE_NAME): with it SQLite commits a transaction that changed
// several job files in all of them or in none, whatever stops the program.
// It keeps a super-journal "<main>-mj..." beside it while such a commit runs;
// each job file's journal names that super-journal by its full host path, and
// the next attach of the file rolls the journal back when the super-journal
// is still there. Every job file is attached at the start; before that the
// journals of a folder moved or copied after a crash are pointed at the
// super-journals beside them (ISHotJournalsC), and a file a journal was
// rolled back into that does not pass SQLite's integrity check is refused and
// moved aside at once: once its journal is gone, no later start could tell it
// from a sound file. A check mark on the medium before the attach keeps
// such a file checked at every start until it holds up or its move aside
// is on the medium. A file another program holds (its lock, a WAL it reads)
// is left out of that start only, as it is; one held after the start fails
// only the operations that need it (isJobFileBusy).
//
// Job ids are 1 to 255, so that every job can be named in a record
// reference. Ids not handed out since the engine opened go first (lowest
// first); a deleted job's id comes back only when none of those is left, the
// one freed longest ago first, so an old reference to a deleted job finds
// nothing rather than another job's record. An id stays with its job until
// the job is deleted or the engine reopened: references are never kept
// across a reopen.
//
// Attaching needs the connection outside a transaction. Inside a caller's
// transaction that has changed nothing yet, the engine ends it, does its work
// and begins it again, with the work waiting on its commit and its undo
// (ISConnectionC::suspendTransaction); when the transaction holds changes, the
// work is refused rather than committing them behind the caller's back.
class ISDatabaseC
{
public:
    enum TableT
    {
        TABLE_JOBS = 0,
        TABLE_MAIN = 1,
        TABLE_INFO = 2,
        TABLE_COUNT = 3,
    };
    enum IndexT
    {
        INDEX_TEXTID = 0,
        INDEX_ITEM = 1,
        INDEX_JOBS = 2,
    };
    enum InfoKeyT
    {
        INFO_VERSION = 0,
        INFO_LAST_ANALYZE = 1,
        INFO_JOB_NAME = 2,
        INFO_CONTENT_TYPE = 3,
    };
    // Outcome of a job lookup.
    enum LookupT
    {
        LOOKUP_OK,
        LOOKUP_NOT_REGISTERED,
        LOOKUP_NOT_ATTACHED, // registered, but its file could not be attached
    };

    static constexpr int SCHEMA_VERSION = 18;
    // Retries of a busy job file at the start, each after
    // ISConnectionC::BUSY_PAUSE_MS: a file another program holds costs the
    // start about a second, not SQLite's twenty.
    static constexpr int START_BUSY_RETRIES = 5;
    static constexpr int MAX_ATTACHED = 10;
    // Damaged copies of one job file kept aside at most.
    static constexpr int MAX_DAMAGED_COPIES = 99;
    static constexpr int COUNT_ROWS = 200;
    static constexpr int MAIN_CACHE_PAGES = 300;
    static constexpr int JOB_CACHE_PAGES = 170;
    // The main database's file in the database folder: hidden (a leading
    // dot), not a job file name, without ".db".
    static constexpr char16_t COMMIT_FILE_NAME[] = u".jobs-commit";

    explicit ISDatabaseC(ISConnectionC& connection);
    ~ISDatabaseC() = default;
    ISDatabaseC(const ISDatabaseC&) = delete;
    ISDatabaseC& operator=(const ISDatabaseC&) = delete;

    bool open();
    void close();
    bool isOpen() const { return m_connection.isOpen(); }

    // Looks a job up, attaching its file when needed. False when the job is
    // not registered or its file cannot be attached.
    bool findJob(const std::string& name, int contentType, std::string& alias, int& jobId);
    LookupT lookupJob(const std::string& name, int contentType, std::string& alias, int& jobId);
    bool getSchemaOfJob(int jobId, std::string& alias);
    // The job the last lookup found (it is attached), when it has this name
    // and content type; false without asking the registry otherwise.
    bool findCachedJob(const std::string& name, int contentType, int& jobId, std::string& alias) const;
    // The name and content type the registry holds for a job id. Both are
    // kept once read: a job id keeps its name until the job is deleted or
    // the engine reopened.
    bool getJobOfId(int jobId, std::string& name, int& contentType);
    // The kept name of a job id, without a copy; nullptr when not kept yet.
    const std::string* knownJobName(int jobId) const
    {
        if (jobId >= 1 && static_cast<size_t>(jobId) < m_knownJobs.size() &&
            m_knownJobs[static_cast<size_t>(jobId)].known)
            return &m_knownJobs[static_cast<size_t>(jobId)].name;
        return nullptr;
    }
    LookupT lookupJobById(int jobId, std::string& alias);
    bool selectJobById(int jobId);

    bool createJobDatabase(const std::string& name, int contentType);
    bool deleteJobDatabase(const std::string& alias);
    // file: instrument path. name: nullptr to read it from the file;
    // contentType: 0 to read it from the file.
    bool attachJobDatabase(const std::string& file, const std::string& alias, int jobId, bool registerJob,
                           const std::string* name, int contentType);
    bool detach(const std::string& alias);
    // Marks a job's alias attached (1: as the newest) or not (0); the
    // least recently attached one is detached first at the attach limit.
    bool setAttached(const std::string& alias, int value);
    bool detachJob(const std::string& alias);
    bool detachLeastRecentlyUsed();
    bool setAttachLimit(int n);
    int getAttachLimit() const { return m_attachLimit; }
    int getAttachedCount() const { return m_attachedCount; }
    // The registered jobs attached now, by alias, attached longest ago first.
    const std::vector<std::string>& getAttachedAliases() const { return m_attachedOrder; }
    bool isAttached(const std::string& alias) const;

    bool analyze();
    bool needsAnalyze(int& total);

    float getUsageRatio();
    long estimateFreeRecords();
    uint64_t getJobFilesSize(const char16_t* folder);
    uint64_t getSizeLimit();

    bool wasJobFileRejected() const { return m_rejected; }
    // The last open found more job files than job ids: some were left out
    // and jobs are to be deleted before they can be reached.
    bool hasJobsLeftOut() const { return m_jobsLeftOut; }
    // Whether the file of this job was found but refused since the engine
    // opened (damaged, or not a job file of ours): it is kept as it is, and
    // the job cannot be opened or made again under that name.
    bool isJobFileRejected(const std::string& name, int contentType) const;
    // Moves the refused file of this job aside, unchanged, as
    // "<file>.damaged" (or ".damaged2" and on when taken), so that the job can
    // be made again under its name; the name it now has goes to keptAs.
    // False when the file was not refused or could not be moved.
    bool keepRejectedFileAside(const std::string& name, int contentType, std::string& keptAs);
    // Whether the open refused this file of the job folder or left it out
    // (its name as the folder lists it, without case).
    bool wasFileLeftOut(const std::string& file) const;
    // Whether the file of this job was busy at the open: another program
    // holds it (its lock, or a WAL it reads). It is not refused: kept as it
    // is, left out of this open, taken again at the next start.
    bool isJobFileInUse(const std::string& name, int contentType) const;
    // Whether the file of this job was found damaged at the open and could
    // not be moved aside, or was not opened as a link or beside a journal
    // that is not a file: kept under its name, refused at every start.
    bool isJobFileKeptDamaged(const std::string& name, int contentType) const;
    // Whether the job folder is reached through a link (it is one, or a
    // folder on its way is, or its way leads out of the root). SQLite would
    // make, open and journal job files where the link leads, a folder the
    // start never screens: no job file is made, attached or deleted there.
    bool isJobFolderLinked() const;
    // Whether an attach of this job's file, or a statement on it, gave up
    // on the file busy in this action: another program holds it now. Not
    // left out: the operation that needed it fails, and the job is tried
    // again at its next use. Until the action ends (endAction) it is not
    // waited for again: one action waits for a held file once, also after
    // its box named the job.
    bool isJobFileBusy(const std::string& name, int contentType) const;
    // The same, and the user told: true only the first time in the action.
    bool takeJobFileBusy(const std::string& name, int contentType);
    // A job (its name) one of whose files is busy in this action and not
    // told yet, taken as told; false when there is none.
    bool takeBusyJob(std::string& name);
    // Whether another program holds the registered file of this job now (a
    // lock that keeps a writer from committing): on this host a delete would
    // take the name away under that program. False for a job not registered.
    bool isJobFileHeldElsewhere(const std::string& name, int contentType);
    // The end of a user action: the files found busy in it are forgotten,
    // the next action waits for them again.
    void endAction();
    // Whether the file of this job was refused at the open because the
    // commit its journal is part of cannot be decided there: kept as it is
    // with its journal (isJobFileRejected), for a start that can decide it.
    bool isJobFileUndecided(const std::string& name, int contentType) const;
    // A file the open left out and the user is to learn of: one refused
    // behind a crash's journal (it failed the full check after the
    // rollback), moved aside unchanged as keepRejectedFileAside does, its job
    // refused for the open (keptAs its own name when it could not be moved:
    // then it is checked, refused and named again at every start); one in
    // use by another program (keptAs empty); or one refused with its journal
    // for its undecided commit; one not opened at all (a link, or a journal
    // beside it that is not a file), and the main database's file when it is
    // a link (file: COMMIT_FILE_NAME).
    struct LeftOutT
    {
        std::string name; // the job's; empty when the file could not be read
        int contentType = 0;
        std::string file; // its name in the job folder at the open
        std::string keptAs; // its name now (file: not moved); empty: in use, kept as it is
        // Refused and kept as it is with its journal (keptAs: its own name):
        // the commit the journal is part of could not be decided.
        bool undecided = false;
        // Not opened at all, kept as it is under its own name (keptAs): the
        // entry is a link (or its folder is), or its journal is not a file.
        enum BlockT
        {
            BLOCK_NONE,
            BLOCK_LINK,
            BLOCK_JOURNAL,
        };
        BlockT block = BLOCK_NONE;
        bool named = false; // to the user
    };
    // The file of this job the open left out; marks it named. False when
    // none, and for one held for its undecided commit (the job's own box
    // names that: isJobFileUndecided).
    bool leftOutAtOpen(const std::string& name, int contentType, LeftOutT& leftOut);
    // The next file the open left out not yet named to the user; marks it named.
    bool takeUnnamedLeftOut(LeftOutT& leftOut);
    // Whether the file of this job holds up: false when it was refused or is
    // in use (isJobFileInUse), or
    // when SQLite's quick check finds it damaged (cut short, garbage in its
    // pages); such a file is then refused as if found so at the open (no
    // longer registered, kept as it is). A job without a file of this type
    // holds up. Each file is checked once an open.
    bool isJobFileSound(const std::string& name, int contentType);

    // Schema operations on the current prefix.
    bool tableExists(int table);
    bool createTable(int table);
    bool indexExists(int index);
    bool createIndex(int index);
    bool getInfo(int key, std::string& value);
    bool getInfoInt(int key, int& value);
    bool setInfo(int key, const std::string& value);
    bool setInfoInt(int key, int value);
    int setPragma(const std::string& name, const std::string& value);

    const std::string& getPrefix() const { return m_prefix; }

    // "job-<name>-<type>.db" with the name lower-cased and sanitised.
    static std::string makeFileName(const std::string& name, int contentType);
    static std::string makeAlias(int jobId);

    // A job file from outside looked at without changing it: it opens for
    // reading only, SQLite's quick check answers "ok", and it holds this
    // engine's tables, indexes and triggers and nothing else, at this
    // schema version, with a job name. hostPath: a host file path.
    static bool checkJobFile(const std::string& hostPath);

    // The rules of the size limit and of the free-record estimate.
    static bool needsAnalyzeFor(int last, int total);
    static long freeRecordsFor(uint64_t used, uint64_t limit);

private:
    // Opens the connection on the main database file; on ":memory:" when the
    // folder cannot hold it.
    bool openMainDatabase();
    // Whether the main database's file is a link (or its folder is): then
    // it is not opened, and named as left out.
    bool mainFileIsLink(const std::u16string& folder);
    // Before the main database's first read: false when a journal beside it
    // stays (another program holds the file, or it cannot be removed).
    bool screenMainJournal(const std::u16string& folder);
    int attachExistingJobs();
    // Deletes the main database's super-journals no journal needs any more.
    void removeStaleSuperJournals();
    // The tables and indexes of ours a job file's schema holds.
    struct SchemaFoundT
    {
        bool tables[TABLE_COUNT + 1] = {};
        bool indexes[INDEX_JOBS + 1] = {};
    };
    // The first value of each info key, read at once.
    struct InfoRowsT
    {
        bool found[INFO_CONTENT_TYPE + 1] = {};
        std::string values[INFO_CONTENT_TYPE + 1];
    };
    bool verifyJobSchema(std::string* name, int& contentType, bool nameGiven);
    // Puts the file of the current prefix into the rollback-journal mode
    // (DELETE) of the job files; true when SQLite answers that it is.
    bool setRollbackJournal();
    bool schemaIsOurs(SchemaFoundT& found);
    bool readInfoRows(InfoRowsT& info);
    bool attachLocked(const std::string& file, const std::string& alias, int jobId, bool registerJob,
                      const std::string* name, int contentType);
    bool detachLocked(const std::string& alias);
    // A job file found and refused: kept as it is, its job cannot be opened.
    void noteRejected(const std::string& file);
    // A file the start's attach found busy: left out of the open, kept as it is.
    void noteInUse(const std::string& file);
    // A file an attach after the start found busy: that attach fails.
    void noteBusy(const std::string& file);
    // Whether a file (its name, lower case) was found busy in this action
    // after the start: by an attach, or by a statement on it.
    bool isBusyFile(const std::string& file) const;
    // Takes a busy file as told; false when it is not busy or told already.
    bool takeBusyFile(const std::string& file);
    enum CheckT
    {
        CHECK_SOUND,
        CHECK_DAMAGED,
        CHECK_NOT_RUN, // the check could not run (busy, memory): nothing known
    };
    // SQLite's check (pragma: "quick_check" or "integrity_check") of an
    // attached file; fault: its first answer or error.
    CheckT checkAttachedFile(const std::string& alias, const char* pragma, std::string& fault);
    // Refuses an attached, registered file found damaged: out of the
    // registry, detached, noted by name, the file itself untouched.
    void refuseAttachedFile(const std::string& alias, const std::string& file, const std::string& fault);
    // A file the start found with a journal beside it or a check mark
    // naming it, just attached: false (refused, moved aside when it can be)
    // when it does not hold up after the rollback.
    bool holdsUpAfterRollback(const std::string& file, const std::string& alias);
    // Moves a refused file (its name in the job folder) aside unchanged as
    // "<file>.damaged", ".damaged2" and on; false when it could not. Its
    // check mark goes once the move is on the medium.
    bool moveAside(const std::string& file, std::string& keptAs);
    bool detachLeastRecentlyUsedLocked();
    LookupT attachRegistered(int jobId, const std::string& alias, int attached, const std::string& file);
    // Ends a caller's transaction that has no changes; false when it has.
    bool suspendTransaction(bool& suspended);
    void resumeTransaction(bool suspended);
    int allocateJobId();
    // Gives back an id whose job was not registered after all.
    void returnJobId(int id);
    void clearCache();
    void noteJobOfId(int jobId, const std::string& name, int contentType);

    // Schema statements on another connection (a new file being built).
    bool createTableOn(ISConnectionC& connection, int table);
    bool setInfoOn(ISConnectionC& connection, int key, const std::string& value);

    ISConnectionC& m_connection;
    int m_cacheJobId = 0;
    std::string m_cacheName;
    int m_cacheContentType = 0;
    std::string m_cacheAlias;
    // Per job id (index): the registered name and content type, once read.
    struct KnownJobT
    {
        bool known = false;
        std::string name;
        int contentType = 0;
    };
    std::vector<KnownJobT> m_knownJobs;
    std::string m_prefix = "main.";
    int m_attachedCount = 0;
    // Kept here, not in the registry table: every ATTACH and DETACH makes
    // SQLite prepare each kept statement again, so marks written there cost
    // two statements and their new preparation per job attached.
    std::vector<std::string> m_attachedOrder;
    int m_attachLimit = MAX_ATTACHED;
    bool m_rejected = false;
    bool m_jobsLeftOut = false;
    // The file names (without folder) refused since the engine opened.
    std::vector<std::string> m_rejectedFiles;
    // Those of m_rejectedFiles whose commit the open could not decide.
    std::vector<std::string> m_undecidedFiles;
    // The files this open moved aside or found in use, as found.
    std::vector<LeftOutT> m_leftOut;
    // Set while the open attaches every job file.
    bool m_starting = false;
    // The files an attach after the start found busy (isJobFileBusy; the
    // connection keeps those its statements found).
    // Their names, lower case.
    std::vector<std::string> m_busyFiles;
    // The busy files (theirs or the connection's) the user was told of in
    // this action, by name, lower case.
    std::vector<std::string> m_toldFiles;
    // The file names found sound by the quick check since the engine opened.
    std::vector<std::string> m_soundFiles;
    bool m_tempDirectorySet = false;
    int m_nextFreshJobId = 1;      // ids below it were handed out since open
    std::deque<int> m_freedJobIds; // ids of deleted jobs, freed longest ago first
};
