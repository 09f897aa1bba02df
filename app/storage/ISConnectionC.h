#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/storage/ISBindValueT.h"
#include "app/storage/ISResultT.h"
#include "app/storage/ISStatementT.h"

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection of the job storage; the only place where the
// storage calls SQLite. Every outcome is an SQLite result code.
//
// Statement texts that hold a single query, row change or transaction
// statement (SELECT, INSERT, UPDATE, DELETE, BEGIN, COMMIT, ROLLBACK) are
// prepared once and kept under their text, so a text that names an
// attached job is kept for that job; values are always bound.
// Any schema statement and closing drop every kept statement. Attaching
// and detaching keep them: SQLite prepares each again at its next step
// after a DETACH (one naming a file no longer attached fails as a fresh
// prepare would), and an ATTACH leaves them as they are.
class ISConnectionC
{
public:
    static constexpr int RC_OK = 0;
    static constexpr int RC_ERROR = 1;
    static constexpr int RC_BUSY = 5;
    static constexpr int RC_SCHEMA = 17;
    static constexpr int RC_MISUSE = 21;
    static constexpr int RC_ROW = 100;
    static constexpr int RC_DONE = 101;

    // A statement that stays busy is retried after a pause this many times
    // (unless set otherwise: setBusyRetries).
    static constexpr int BUSY_RETRIES = 100;
    static constexpr uint32_t BUSY_PAUSE_MS = 200;
    // Kept statements at most; beyond, the idle one used longest ago is
    // dropped for each new one.
    static constexpr size_t MAX_KEPT = 96;

    using ValuesT = std::vector<ISBindValueT>;

    ISConnectionC() = default;
    ~ISConnectionC();
    ISConnectionC(const ISConnectionC&) = delete;
    ISConnectionC& operator=(const ISConnectionC&) = delete;

    // hostPath is a host file path or ":memory:". Opened for reading and
    // writing, created when missing. An open handle is closed first.
    bool open(const std::string& hostPath, std::string* error = nullptr);
    // An existing file opened for reading only: nothing run on it can
    // change it. False when it is missing or cannot be opened.
    bool openReadOnly(const std::string& hostPath);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The full host path SQLite keeps for the main database (the one it
    // names the super-journals after); empty for one in memory or closed.
    std::string mainFileName() const;
    // For a connection that attaches files from outside: defensive mode (no
    // writable schema or other ways to corrupt a file), schema code not
    // trusted, and no value longer than maxLength bytes. False when a
    // setting did not take.
    bool setDefensive(int maxLength);

    // Runs every statement of the text, binding the same values to each.
    // 0 when all finished, 100 when a statement produced a row (kept by the
    // holder when one is given), else the failing code.
    int execute(std::string_view sql, const ValuesT* values, ISResultT* result, std::string* error);
    int exec(std::string_view sql, std::string* error = nullptr) { return execute(sql, nullptr, nullptr, error); }
    int executeWith(std::string_view sql, const ValuesT& values, std::string* error = nullptr)
    {
        return execute(sql, &values, nullptr, error);
    }
    int query(std::string_view sql, const ValuesT* values, ISResultT& result, std::string* error = nullptr)
    {
        return execute(sql, values, &result, error);
    }

    // The retries of a busy statement from now on; the number before.
    int setBusyRetries(int retries);
    // Statements that gave up on a busy file since the connection was made:
    // another program holds the file (its lock, or a WAL it reads).
    uint64_t getBusyGiveUps() const { return m_busyGiveUps; }
    // The pauses busy statements waited since the connection was made (read
    // from any thread).
    uint64_t getBusyPauses() const { return m_busyPauses.load(); }
    // Statements (and steps of their rows) that failed for a cause of the
    // file or the medium since the connection was made (ISResultT::
    // isFileFailure): a read among them did not look, it found nothing.
    uint64_t getFileFailures() const { return m_fileFailures; }
    // The attached files (host paths) statements gave up on, until
    // forgotten: the ones a statement names by their schema. For a COMMIT
    // (SQLite does not tell which of the files it writes stopped it) the
    // files the transaction writes are tried once it has ended, when this
    // connection holds no lock on them: those another connection holds are
    // taken, all of them when none is held any more. The main database is
    // never among them. A later statement waiting for one of them gives up
    // at once: one action waits for a held file once. The owner forgets
    // them when the action ends (clearBusyFiles).
    const std::vector<std::string>& getBusyFiles() const { return m_busyFiles; }
    // Forgets those the test matches; true when one did.
    bool forgetBusyFiles(const std::function<bool(const std::string&)>& matches);
    void clearBusyFiles()
    {
        m_busyFiles.clear();
        m_commitWaitedFor.clear();
    }
    // Whether another connection, of this program or another, holds the
    // file (host path) now: a lock that keeps a writer from committing.
    // False for a file that is not there or cannot be opened.
    static bool isHeldElsewhere(const std::string& file);

    int64_t lastInsertRowId() const;
    // Rows changed by the last finished INSERT, UPDATE or DELETE.
    int changes() const;
    // An explicit transaction is open (the connection is not in autocommit).
    bool isInTransaction() const;
    // The open transaction has changed rows since it began.
    bool transactionHasChanges() const;

    // What an action does besides its rows (a point id moved on, a beep)
    // follows the outcome of the transaction that holds its rows. An
    // after-commit action runs once that transaction has committed, at once
    // when none is open; an undo action runs when it rolls back instead
    // (a ROLLBACK, a failed COMMIT that ended it, an error that ended it, a
    // close), newest first, and never when none is open. Whatever an action
    // refers to must outlive the transaction.
    void afterCommit(std::function<void()> action);
    void onRollback(std::function<void()> action);

    // Attaching and detaching need no transaction open: a caller's
    // transaction that has changed nothing yet is ended for them and begun
    // again after. It stays the caller's one: its waiting after-commit and
    // undo actions are held over the gap and belong to the transaction
    // begun again, so nothing of them runs at this COMMIT. The COMMIT's
    // code; a failed one that ended the transaction ended it as a rollback
    // (the undo actions ran), one that did not leaves it as it was.
    int suspendTransaction(std::string* error = nullptr);
    // Begins the suspended transaction again with its held actions. One that
    // cannot begin is over without a commit: the undo actions run.
    int resumeTransaction(std::string* error = nullptr);

    // Grows with every statement run that is not a plain query (row
    // changes, rollbacks, schema, pragmas) and with every open and close:
    // rows read before are still as stored while it stays. BEGIN and COMMIT
    // change no row (this connection is the one that writes the job files),
    // so a walk read in one short read transaction after another keeps the
    // rows it read ahead.
    uint64_t getChangeCount() const { return m_changeCount; }

    // Statements kept for reuse (for tests and diagnostics).
    size_t keptCount() const { return m_kept.size(); }
    bool isKept(std::string_view sql) const { return m_kept.find(sql) != m_kept.end(); }
    // Drops every kept statement; the ones a holder still stands on are
    // finalised when it lets go.
    void dropKept();

private:
    struct TextHashT
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct KeptT
    {
        std::shared_ptr<ISStatementT> statement;
        uint64_t used = 0; // the use clock at its last hand-out
    };
    using KeptMapT = std::unordered_map<std::string, KeptT, TextHashT, std::equal_to<>>;

    int runText(std::string_view sql, const ValuesT* values, ISResultT* result, std::string* error);
    // A change refused for a reason of the file or the medium (read-only,
    // I/O, damaged, full, cannot open). The programs show the memory-full
    // box for every store that fails; the real cause goes to the trace each
    // time and, once per cause, to the person running the instrument.
    void reportChangeFailure(int rc);
    void setError(std::string* error, const char* text) const;
    // The attached files the statement at `text` waits for when busy.
    std::vector<std::string> filesWaitedFor(const char* text, const char* end) const;
    // Runs the after-commit or the undo actions of the transaction that just
    // ended and drops the others.
    void settle(bool committed);
    // After the transaction a COMMIT gave up in has ended: the files it
    // wrote that another connection holds become busy files.
    void takeHeldCommitFiles(bool committed);
    // The same for the held actions of a suspended transaction.
    void settleHeld(bool committed);
    // A kept statement for the whole text that no holder stands on, else null.
    std::shared_ptr<ISStatementT> findKept(std::string_view sql);
    std::shared_ptr<ISStatementT> keep(std::string_view sql, sqlite3_stmt* statement);

    sqlite3* m_db = nullptr;
    int64_t m_changesAtBegin = 0;
    // The causes of refused changes told on stderr, a bit per primary code.
    uint32_t m_toldCauses = 0;
    uint64_t m_changeCount = 0;
    KeptMapT m_kept;
    uint64_t m_useClock = 0;
    int m_busyRetries = BUSY_RETRIES;
    uint64_t m_busyGiveUps = 0;
    std::atomic<uint64_t> m_busyPauses{0};
    uint64_t m_fileFailures = 0;
    std::vector<std::string> m_busyFiles;
    // The files the open transaction writes, once its COMMIT gave up busy.
    std::vector<std::string> m_commitWaitedFor;
    std::vector<std::function<void()>> m_afterCommit;
    std::vector<std::function<void()>> m_onRollback;
    // Those of a suspended transaction, until it is begun again.
    std::vector<std::function<void()>> m_heldAfterCommit;
    std::vector<std::function<void()>> m_heldOnRollback;
    // Set by the statement that ended a transaction: 1 committed, 0 rolled
    // back; -1 none ended.
    int m_ended = -1;
};
