#include "app/storage/ISConnectionC.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <new>

#include "platform/ClockC.h"
#include "platform/DebugOutput.h"

namespace
{

enum StatementKindT
{
    KIND_OTHER,  // run once, not kept (pragmas and the like)
    KIND_ROWS,   // a query, row change or transaction statement: kept for reuse
    KIND_SCHEMA, // changes what kept statements refer to: drops them first
    // ATTACH and DETACH: run once, the kept statements stay. SQLite marks
    // every statement stale on a DETACH and prepares it again at its next
    // step (one that names a file no longer attached fails there as its
    // fresh prepare would); an ATTACH leaves them valid.
    KIND_ATTACH,
};

bool startsWithWord(const char* text, const char* end, const char* word)
{
    for (; *word != '\0'; ++word, ++text)
    {
        if (text >= end || std::toupper(static_cast<unsigned char>(*text)) != *word)
            return false;
    }
    return text >= end || !std::isalnum(static_cast<unsigned char>(*text));
}

// A COMMIT (or END) statement at text, blanks before it skipped.
bool isCommitWord(const char* text, const char* end)
{
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return startsWithWord(text, end, "COMMIT") || startsWithWord(text, end, "END");
}

// Whether the statement at the start of the text only reads.
bool isQuery(const char* text, const char* end)
{
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return startsWithWord(text, end, "SELECT");
}

// Whether the statement at the start of the text begins or ends a
// transaction without undoing anything: no row changes by it.
bool isTransactionBoundary(const char* text, const char* end)
{
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return startsWithWord(text, end, "BEGIN") || startsWithWord(text, end, "COMMIT") ||
           startsWithWord(text, end, "END");
}

// The kind of the statement at the start of the text, by its first word.
StatementKindT kindOf(const char* text, const char* end)
{
    while (text < end && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    for (const char* word : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH", "BEGIN", "COMMIT", "END",
                             "ROLLBACK"})
    {
        if (startsWithWord(text, end, word))
            return KIND_ROWS;
    }
    for (const char* word : {"ATTACH", "DETACH"})
    {
        if (startsWithWord(text, end, word))
            return KIND_ATTACH;
    }
    for (const char* word : {"CREATE", "DROP", "ALTER", "ANALYZE", "VACUUM"})
    {
        if (startsWithWord(text, end, word))
            return KIND_SCHEMA;
    }
    return KIND_OTHER;
}

// Causes of a failed change that lie in the file or the medium, not in
// the statement.
bool isMediumCause(int primary)
{
    switch (primary)
    {
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

bool onlyBlanks(const char* text, const char* end)
{
    for (; text < end; ++text)
    {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';')
            return false;
    }
    return true;
}

void bindValues(sqlite3_stmt* statement, const ISConnectionC::ValuesT& values)
{
    int index = 1;
    for (const ISBindValueT& v : values)
    {
        switch (v.kind)
        {
        case ISBindValueT::KIND_INT:
            sqlite3_bind_int64(statement, index, v.intValue);
            break;
        case ISBindValueT::KIND_DOUBLE:
            sqlite3_bind_double(statement, index, v.doubleValue);
            break;
        case ISBindValueT::KIND_TEXT:
            sqlite3_bind_text(statement, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            break;
        case ISBindValueT::KIND_BLOB:
            sqlite3_bind_blob(statement, index, v.blob, v.blobLength, SQLITE_STATIC);
            break;
        default:
            break;
        }
        ++index;
    }
}

} // namespace

ISConnectionC::~ISConnectionC()
{
    // What the actions refer to may be gone at the end of the program.
    m_afterCommit.clear();
    m_onRollback.clear();
    m_heldAfterCommit.clear();
    m_heldOnRollback.clear();
    close();
}

bool ISConnectionC::open(const std::string& hostPath, std::string* error)
{
    if (hostPath.empty())
    {
        setError(error, "Unexpected error opening database");
        return false;
    }
    close();
    // The system's SQLite is built without lookaside memory, so every
    // allocation of a statement's run (some forty for an insert with the
    // counting trigger) goes to malloc, and with the memory statistics on
    // each takes a global mutex twice. Nothing here reads the statistics.
    // Made once, before the library's first use (later it is refused and
    // changes nothing).
    static const int memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryStatisticsOff;
    sqlite3* db = nullptr;
    // A connection is used by the application thread only (the storage's
    // own state has no lock either): without its own mutex each call into
    // SQLite saves a lock and an unlock.
    const int rc = sqlite3_open_v2(hostPath.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        const char* message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
        setError(error, message != nullptr ? message : "Unexpected error opening database");
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_changesAtBegin = 0;
    ++m_changeCount;
    return true;
}

std::string ISConnectionC::mainFileName() const
{
    const char* name = m_db != nullptr ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name != nullptr ? name : "";
}

bool ISConnectionC::openReadOnly(const std::string& hostPath)
{
    close();
    if (hostPath.empty())
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_changesAtBegin = 0;
    ++m_changeCount;
    return true;
}

void ISConnectionC::close()
{
    ++m_changeCount;
    dropKept();
    m_commitWaitedFor.clear();
    // Closing rolls an open transaction back.
    if (m_db != nullptr && sqlite3_get_autocommit(m_db) == 0)
        settle(false);
    // A suspended transaction is not begun again either.
    if (!m_heldAfterCommit.empty() || !m_heldOnRollback.empty())
        settleHeld(false);
    if (m_db != nullptr)
    {
        // Statements still held by result holders keep the handle alive
        // until they are finalised; close_v2 defers for them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void ISConnectionC::dropKept()
{
    for (auto& entry : m_kept)
        entry.second.statement->drop();
    m_kept.clear();
}

std::shared_ptr<ISStatementT> ISConnectionC::findKept(std::string_view sql)
{
    const auto found = m_kept.find(sql);
    if (found == m_kept.end() || found->second.statement->busy)
        return nullptr;
    found->second.used = ++m_useClock;
    return found->second.statement;
}

std::shared_ptr<ISStatementT> ISConnectionC::keep(std::string_view sql, sqlite3_stmt* statement)
{
    if (m_kept.find(sql) != m_kept.end())
        return nullptr; // the kept one is in use: this one runs once
    if (m_kept.size() >= MAX_KEPT)
    {
        // Only the one used longest ago makes room: the texts in use now
        // (a listing's page and load, the registry's lookups) stay prepared
        // while a walk over many jobs brings new ones. A statement a holder
        // stands on stays; with every one held the map grows past the limit.
        auto oldest = m_kept.end();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (!it->second.statement->busy && (oldest == m_kept.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest != m_kept.end())
        {
            oldest->second.statement->drop();
            m_kept.erase(oldest);
        }
    }
    auto kept = std::make_shared<ISStatementT>();
    kept->statement = statement;
    m_kept.emplace(std::string(sql), KeptT{kept, ++m_useClock});
    return kept;
}

void ISConnectionC::reportChangeFailure(int rc)
{
    const int primary = rc & 0xff;
    if (!isMediumCause(primary))
        return;
    const char* cause = sqlite3_errmsg(m_db);
    plat::debugOutput("ISConnectionC", "FS", "a change to the job storage failed: %s (code %d)", cause, rc);
    // SQLite's primary codes are below 32.
    const std::uint32_t bit = 1u << primary;
    if ((m_toldCauses & bit) == 0)
        plat::userWarning("the job storage cannot store records: %s", cause);
    m_toldCauses |= bit;
}

void ISConnectionC::setError(std::string* error, const char* text) const
{
    if (error != nullptr)
        *error = text;
}

int ISConnectionC::execute(std::string_view sql, const ValuesT* values, ISResultT* result, std::string* error)
{
    if (sql.empty())
    {
        setError(error, "Empty SQL Statement");
        return RC_ERROR;
    }
    if (m_db == nullptr)
    {
        setError(error, "Database not open");
        return RC_ERROR;
    }
    int rc = RC_ERROR;
    try
    {
        rc = runText(sql, values, result, error);
    }
    catch (...)
    {
        setError(error, "Unexpected exception");
    }
    if (ISResultT::isFileFailure(rc))
        ++m_fileFailures;
    // Actions waiting with no transaction open: it ended unnoticed (an
    // exception), and nothing says its rows stayed.
    if (m_ended < 0 && (!m_afterCommit.empty() || !m_onRollback.empty()) && m_db != nullptr &&
        sqlite3_get_autocommit(m_db) != 0)
        m_ended = 0;
    if (m_ended >= 0)
    {
        const bool committed = m_ended == 1;
        m_ended = -1;
        // Before the undo actions: what they show names the held file.
        takeHeldCommitFiles(committed);
        settle(committed);
    }
    return rc;
}

void ISConnectionC::takeHeldCommitFiles(bool committed)
{
    std::vector<std::string> written;
    written.swap(m_commitWaitedFor);
    if (committed || written.empty())
        return;
    std::vector<std::string> held;
    for (const std::string& file : written)
        if (isHeldElsewhere(file))
            held.push_back(file);
    // Let go in the meantime: which one it was cannot be told any more.
    if (held.empty())
        held = std::move(written);
    for (std::string& file : held)
        if (std::find(m_busyFiles.begin(), m_busyFiles.end(), file) == m_busyFiles.end())
            m_busyFiles.push_back(std::move(file));
}

bool ISConnectionC::isHeldElsewhere(const std::string& file)
{
    sqlite3* probe = nullptr;
    if (sqlite3_open_v2(file.c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        sqlite3_close_v2(probe);
        return false;
    }
    // The lock a commit needs, asked for once without waiting: any reader
    // or writer of the file refuses it. Nothing is written.
    sqlite3_busy_timeout(probe, 0);
    const int rc = sqlite3_exec(probe, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(probe, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(probe);
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

void ISConnectionC::afterCommit(std::function<void()> action)
{
    if (!action)
        return;
    if (!isInTransaction())
    {
        action();
        return;
    }
    m_afterCommit.push_back(std::move(action));
}

void ISConnectionC::onRollback(std::function<void()> action)
{
    if (action && isInTransaction())
        m_onRollback.push_back(std::move(action));
}

void ISConnectionC::settle(bool committed)
{
    // Taken out first: an action may run statements and open the next
    // transaction with actions of its own.
    std::vector<std::function<void()>> done;
    std::vector<std::function<void()>> undo;
    done.swap(m_afterCommit);
    undo.swap(m_onRollback);
    if (committed)
    {
        for (const auto& action : done)
            action();
        return;
    }
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
        (*it)();
}

void ISConnectionC::settleHeld(bool committed)
{
    m_afterCommit.swap(m_heldAfterCommit);
    m_onRollback.swap(m_heldOnRollback);
    m_heldAfterCommit.clear();
    m_heldOnRollback.clear();
    settle(committed);
}

int ISConnectionC::suspendTransaction(std::string* error)
{
    if (!isInTransaction())
    {
        setError(error, "No transaction open");
        return RC_MISUSE;
    }
    // One suspended at a time: a second would take the first one's actions.
    if (!m_heldAfterCommit.empty() || !m_heldOnRollback.empty())
    {
        setError(error, "A transaction is suspended already");
        return RC_MISUSE;
    }
    // Set aside first: the COMMIT settles what is waiting.
    std::vector<std::function<void()>> done;
    std::vector<std::function<void()>> undo;
    done.swap(m_afterCommit);
    undo.swap(m_onRollback);
    const int rc = exec("COMMIT;", error);
    if (rc == RC_OK)
    {
        m_heldAfterCommit = std::move(done);
        m_heldOnRollback = std::move(undo);
        return rc;
    }
    // Still open: the transaction goes on with its actions. Ended: it ended
    // without its rows.
    done.insert(done.end(), std::make_move_iterator(m_afterCommit.begin()),
                std::make_move_iterator(m_afterCommit.end()));
    undo.insert(undo.end(), std::make_move_iterator(m_onRollback.begin()),
                std::make_move_iterator(m_onRollback.end()));
    m_afterCommit = std::move(done);
    m_onRollback = std::move(undo);
    if (!isInTransaction())
        settle(false);
    return rc;
}

int ISConnectionC::resumeTransaction(std::string* error)
{
    const int rc = exec("BEGIN;", error);
    if (rc == RC_OK && isInTransaction())
    {
        // Actions registered in the gap ran at once or were dropped, as
        // outside any transaction.
        m_afterCommit = std::move(m_heldAfterCommit);
        m_onRollback = std::move(m_heldOnRollback);
        m_heldAfterCommit.clear();
        m_heldOnRollback.clear();
        return rc;
    }
    settleHeld(false);
    return rc == RC_OK ? RC_ERROR : rc;
}

int ISConnectionC::runText(std::string_view sql, const ValuesT* values, ISResultT* result, std::string* error)
{
    const char* text = sql.data();
    const char* end = sql.data() + sql.size();
    int last = RC_DONE;
    while (text < end)
    {
        const StatementKindT kind = kindOf(text, end);
        if (kind == KIND_SCHEMA)
            dropKept();
        if (!isQuery(text, end) && !isTransactionBoundary(text, end))
            ++m_changeCount;
        // Only a text that is one statement as a whole is kept under it.
        const bool keepable = kind == KIND_ROWS && text == sql.data();
        int busyCount = 0;
        std::vector<std::string> waitingFor;
        int schemaCount = 0;
        const char* tail = end;
        for (;;)
        {
            std::shared_ptr<ISStatementT> kept = keepable ? findKept(sql) : nullptr;
            sqlite3_stmt* statement = nullptr;
            if (kept != nullptr)
            {
                statement = kept->statement;
                tail = end;
            }
            else
            {
                int rc = sqlite3_prepare_v2(m_db, text, static_cast<int>(end - text), &statement, &tail);
                if (rc == SQLITE_SCHEMA)
                {
                    sqlite3_finalize(statement);
                    if (++schemaCount >= 3)
                    {
                        setError(error, sqlite3_errmsg(m_db));
                        return rc;
                    }
                    continue;
                }
                if (rc != SQLITE_OK)
                {
                    setError(error, sqlite3_errmsg(m_db));
                    sqlite3_finalize(statement);
                    return rc;
                }
                if (statement == nullptr)
                    break; // blanks or a comment only
                if (keepable && onlyBlanks(tail, end))
                    kept = keep(sql, statement);
            }
            // A kept statement goes back reset; another one is finalised.
            const auto letGo = [&kept, statement]() {
                if (kept != nullptr)
                    kept->release();
                else
                    sqlite3_finalize(statement);
            };

            if (values != nullptr)
                bindValues(statement, *values);

            const bool wasAutocommit = sqlite3_get_autocommit(m_db) != 0;
            int rc = sqlite3_step(statement);
            if (wasAutocommit && sqlite3_get_autocommit(m_db) == 0)
                m_changesAtBegin = sqlite3_total_changes64(m_db);
            if (!wasAutocommit && sqlite3_get_autocommit(m_db) != 0)
            {
                // Only a COMMIT that finished has made the rows stay; a
                // ROLLBACK or an error that ended the transaction undid them.
                m_ended = isCommitWord(text, end) && rc == SQLITE_DONE ? 1 : 0;
            }

            if (rc == SQLITE_ROW)
            {
                if (result == nullptr)
                    letGo();
                else if (kept != nullptr)
                    result->take(kept);
                else
                    result->take(statement);
                if (result != nullptr)
                    result->countFailuresIn(&m_fileFailures);
                last = RC_ROW;
                break;
            }
            if (rc == SQLITE_DONE)
            {
                letGo();
                last = RC_DONE;
                break;
            }
            if (rc == SQLITE_BUSY)
            {
                letGo();
                // A file a statement gave up on before, the user not told
                // yet: one action waits for it once, not once per statement.
                if (busyCount == 0)
                    waitingFor = filesWaitedFor(text, tail);
                const bool waitedBefore = std::any_of(waitingFor.begin(), waitingFor.end(), [this](const std::string& f) {
                    return std::find(m_busyFiles.begin(), m_busyFiles.end(), f) != m_busyFiles.end();
                });
                if (waitedBefore || ++busyCount > m_busyRetries)
                {
                    ++m_busyGiveUps;
                    // A COMMIT's files are told apart once the transaction
                    // is over: until then this connection's own locks on
                    // them answer every probe.
                    const bool commit = isCommitWord(text, end);
                    std::vector<std::string>& into = commit ? m_commitWaitedFor : m_busyFiles;
                    for (std::string& file : waitingFor)
                        if (std::find(into.begin(), into.end(), file) == into.end())
                            into.push_back(std::move(file));
                    setError(error, sqlite3_errmsg(m_db));
                    return rc;
                }
                // Paused on the platform clock so that tests need not wait.
                plat::sleepMs(BUSY_PAUSE_MS);
                ++m_busyPauses;
                continue;
            }
            if (rc == SQLITE_ERROR || rc == SQLITE_MISUSE)
            {
                setError(error, sqlite3_errmsg(m_db));
                letGo();
                return rc;
            }
            if (kind == KIND_SCHEMA || kind == KIND_ATTACH || sqlite3_stmt_readonly(statement) == 0)
                reportChangeFailure(rc);
            // Constraint failures and the like: reported, the text goes on.
            setError(error, sqlite3_errmsg(m_db));
            letGo();
            last = rc;
            break;
        }
        text = tail;
    }
    return last == RC_DONE ? RC_OK : last;
}

std::vector<std::string> ISConnectionC::filesWaitedFor(const char* text, const char* end) const
{
    const bool commit = isCommitWord(text, end);
    const std::string_view sql(text, static_cast<size_t>(end - text));
    std::vector<std::string> files;
    // 0 is the main database, 1 the temporary one.
    for (int i = 2; const char* schema = sqlite3_db_name(m_db, i); ++i)
    {
        bool involved = commit && sqlite3_txn_state(m_db, schema) == SQLITE_TXN_WRITE;
        const std::string named = std::string(schema) + ".";
        for (size_t at = sql.find(named); !involved && at != std::string_view::npos; at = sql.find(named, at + 1))
        {
            const unsigned char before = at == 0 ? ' ' : static_cast<unsigned char>(sql[at - 1]);
            involved = !std::isalnum(before) && before != '_';
        }
        const char* file = sqlite3_db_filename(m_db, schema);
        if (involved && file != nullptr && *file != '\0')
            files.emplace_back(file);
    }
    return files;
}

bool ISConnectionC::forgetBusyFiles(const std::function<bool(const std::string&)>& matches)
{
    const auto kept = std::remove_if(m_busyFiles.begin(), m_busyFiles.end(), matches);
    const bool forgot = kept != m_busyFiles.end();
    m_busyFiles.erase(kept, m_busyFiles.end());
    return forgot;
}

int ISConnectionC::setBusyRetries(int retries)
{
    const int before = m_busyRetries;
    m_busyRetries = retries < 0 ? 0 : retries;
    return before;
}

int64_t ISConnectionC::lastInsertRowId() const
{
    return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0;
}

int ISConnectionC::changes() const
{
    return m_db != nullptr ? sqlite3_changes(m_db) : 0;
}

bool ISConnectionC::isInTransaction() const
{
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

bool ISConnectionC::transactionHasChanges() const
{
    return isInTransaction() && sqlite3_total_changes64(m_db) != m_changesAtBegin;
}

bool ISConnectionC::setDefensive(int maxLength)
{
    if (m_db == nullptr)
        return false;
    int defensive = 0;
    int trusted = 1;
    const bool ok = sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) == SQLITE_OK &&
                    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) == SQLITE_OK;
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, maxLength);
    return ok && defensive == 1 && trusted == 0 && sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1) == maxLength;
}
