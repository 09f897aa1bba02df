#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/JobStorageIC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"

// The one storage object of the application library: owns the connection
// and the job database engine and offers the row operations of the records.
// Created on first use on the application thread; failures are answered as
// false, -1 or an empty result, never shown.
class FSStorageC : public JobStorageIC
{
public:
    enum TransactionT
    {
        TRANSACTION_BEGIN = 0,
        TRANSACTION_COMMIT = 1,
        TRANSACTION_ROLLBACK = 2,
    };
    static constexpr float FULL_RATIO = 0.9999f;
    static constexpr float FULL_RELEASE_RATIO = 0.9994f;

    // Inline: every record load and computation asks for it.
    static FSStorageC* getInstance() { return s_instance != nullptr ? s_instance : create(); }
    static void destroyInstance();

    ISDatabaseC& getDatabase() { return m_database; }
    ISConnectionC& getConnection() { return m_connection; }

    bool isOpenFailed() const override { return m_openFailed; }
    void setOpenFailed(bool failed) override { m_openFailed = failed; }
    bool isMemoryFull() const { return m_memoryFull; }
    void setMemoryFull(bool full) { m_memoryFull = full; }
    void closeDatabase() override;
    bool openDatabase() override;
    void endUserAction() override { m_database.endAction(); }

    bool checkMemoryFull(float* ratio);
    bool transaction(int kind);
    // The job of the name and content type made when missing and attached,
    // ready for inserts inside a transaction (which cannot attach a file
    // once it holds changes). False when it cannot be (full, refused).
    bool prepareJob(const std::string& jobName, int contentType);
    bool analyze();
    bool hasJobs(bool force);
    int countItems(const std::string& jobName, int contentType, int group);
    // The job file's kept count of the item type's rows (flagged ones
    // included: what readRowsOfType hands is at most this, on an undamaged
    // file); 0 when the job or the count is not there, -1 when it cannot be
    // read. One look-up: for making room before a read.
    std::int64_t countRowsOfType(const std::string& jobName, int contentType, uint8_t itemType);

    bool insertRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                   const uint8_t* blob, int length, FSRecordRefT& ref);
    bool updateRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                   const uint8_t* blob, int length, const FSRecordRefT& ref);
    bool loadRow(const FSRecordRefT& ref, uint8_t& itemType, uint16_t& flags, std::vector<uint8_t>& blob);
    // loadRow's answer where the page rows hold the row, its bytes where
    // they lie: valid while a PageHoldC stands, taken right after; false
    // (nothing taken) where the row is not a page row.
    // Inline: a walk takes every record's row here (findPageRow's search
    // for another row than the one after the row taken last stays out of
    // line).
    bool takePageRow(const FSRecordRefT& ref, uint8_t& itemType, uint16_t& flags, const uint8_t*& data,
                     size_t& length)
    {
        if (m_openFailed || ref.key < 0 || m_page.empty() || ref.jobId() != m_pageJobId ||
            m_connection.getChangeCount() != m_pageChanges)
            return false;
        PageRowT* row = findPageRow(ref.rowId());
        if (row == nullptr)
            return false;
        row->taken = true;
        m_pageNext = static_cast<size_t>(row - m_page.data()) + 1;
        itemType = row->itemType;
        flags = row->flags;
        data = m_pageBytes.data() + row->offset;
        length = row->length;
        return true;
    }
    // Keeps the page rows as they are while it stands (a record reads its
    // bytes in place): a page a list reads meanwhile collects no rows.
    class PageHoldC
    {
    public:
        explicit PageHoldC(FSStorageC& storage) : m_storage(storage) { ++m_storage.m_pageHolds; }
        ~PageHoldC() { --m_storage.m_pageHolds; }
        PageHoldC(const PageHoldC&) = delete;
        PageHoldC& operator=(const PageHoldC&) = delete;

    private:
        FSStorageC& m_storage;
    };
    bool loadBlob(const FSRecordRefT& ref, std::vector<uint8_t>& blob);
    // A row another query of this connection read whole, just now: kept
    // with the rows loaded last, so that its load needs no query of its own.
    void keepLoadedRow(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob, int length);
    // The rows of a list's page in one job, read whole by the list's own
    // statement in ascending record order, for a walk that loads every
    // record it steps on: their loads need no read of their own while no
    // row has changed. They replace the page before (under a PageHoldC
    // the page before stays, and these rows are not kept); a load of any
    // other row goes its usual way. everyRow: the page holds every row of the job
    // above the row id `after` up to its last row (the list filters nothing
    // and skipped nothing), so the nearest row of a type before one of them
    // is found in it as well.
    void beginPageRows(int jobId, int64_t after, bool everyRow);
    void addPageRow(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob, int length);
    // Whether the row is among those loaded last, or a page row a load has
    // taken (a walk that loads the records it steps on has loaded the one
    // before its next page).
    bool isLoadedLately(const FSRecordRefT& ref) const;
    bool deleteRow(const FSRecordRefT& ref, uint8_t itemType);
    bool getFlags(const FSRecordRefT& ref, uint16_t& flags);
    bool setFlags(const FSRecordRefT& ref, uint16_t flags);
    bool getItemType(const FSRecordRefT& ref, uint8_t& itemType);
    int getContentType(const FSRecordRefT& ref);
    // Texts of at most 16 characters; a longer stored text gives "".
    bool getJobName(const FSRecordRefT& ref, std::string& name);
    // getJobName's answer where the job's name is kept already (every record
    // read asks it), without copies; nullptr where getJobName must ask.
    const std::string* knownJobName(const FSRecordRefT& ref) const
    {
        if (m_openFailed || ref.key < 0)
            return nullptr;
        const std::string* known = m_database.knownJobName(ref.jobId());
        if (known == nullptr)
            return nullptr;
        static const std::string s_none;
        return known->size() > static_cast<size_t>(FS_TEXT_MAX) ? &s_none : known;
    }
    bool getTextId(const FSRecordRefT& ref, std::string& textId);
    // The nearest row of the item type in the record's job, on the type's
    // index (as quick anywhere in a large job): before, the last one below
    // the record; else the first at or above it (the record itself when of
    // that type). False when there is none.
    bool findNearestOfType(const FSRecordRefT& from, uint8_t itemType, bool before, FSRecordRefT& ref);
    // The unflagged rows of the item type whose text id is the text (its
    // first FS_TEXT_MAX characters, compared as stored: case-blind, "*" a
    // plain character) in the named job of the content type, or (name
    // nullptr) in every job of it; read on the text-id index, so as quick
    // in a large job as in a small one. Record order within each job.
    bool findRowsByTextId(const std::string* jobName, int contentType, uint8_t itemType, const std::string& text,
                          std::vector<FSRecordRefT>& refs);
    // The unflagged rows of the item type in the named job of the content
    // type, in record order, read whole by one statement and handed to
    // `visit` where they lie (valid during the call only): a reader that
    // takes every row of a kind once (a road's geometry) needs neither a
    // count nor pages. True when every row was handed (a job not
    // registered has none); false when the job could not be attached or
    // the read failed part way.
    template <typename VisitT>
    bool readRowsOfType(const std::string& jobName, int contentType, uint8_t itemType, VisitT&& visit)
    {
        ISResultT rows;
        int jobId = 0;
        int rc = queryRowsOfType(jobName, contentType, itemType, rows, jobId);
        for (; rc == ISConnectionC::RC_ROW; rc = rows.next())
        {
            int length = 0;
            const auto* data = static_cast<const uint8_t*>(rows.getBlob(1, length));
            visit(FSRecordRefT::make(jobId, rows.getInt64(0), itemType), static_cast<uint16_t>(rows.getInt(2)), data,
                  static_cast<size_t>(length < 0 ? 0 : length));
        }
        return rc == ISConnectionC::RC_DONE || rc == ISConnectionC::RC_OK;
    }
    // name nullptr: every job of the content type.
    bool deleteJobs(const std::string* jobName, int contentType);

    // Text ids are stored with lower-case letters raised.
    static std::string upperTextId(const std::string& textId);
    // The same into a text kept for reuse.
    static void raiseTextId(const std::string& textId, std::string& upper);

    // Pages of cache a job gets while an open transaction inserts into it
    // (an import): its own cache (ISDatabaseC::JOB_CACHE_PAGES) would spill
    // the changed pages to the file again and again. Back to its own when
    // the next transaction begins (or a row is inserted outside one).
    static constexpr int BULK_CACHE_PAGES = 2048;

    // Rows read at once when loads walk forwards through a job.
    static constexpr int READ_AHEAD_ROWS = 64;
    static constexpr int64_t READ_AHEAD_GAP = 8;

    // What a record loaded earlier is still good for: the same stamp means
    // no row can have changed since (no write or rollback of the connection,
    // no database opened or closed, the same storage object, not failed).
    struct RowStampT
    {
        uint64_t storage = 0;
        uint64_t changes = 0;
        bool openFailed = true;
        bool operator==(const RowStampT& other) const
        {
            return storage == other.storage && changes == other.changes && openFailed == other.openFailed;
        }
    };
    RowStampT getRowStamp() const { return {m_serial, m_connection.getChangeCount(), m_openFailed}; }

private:
    struct AheadRowT
    {
        int64_t rowId = 0;
        uint8_t itemType = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
    };
    // A row of the page: its blob lies in the page's bytes.
    struct PageRowT
    {
        int64_t rowId = 0;
        size_t offset = 0;
        size_t length = 0;
        uint8_t itemType = 0;
        uint16_t flags = 0;
        // A load has taken it.
        bool taken = false;
    };

    FSStorageC();
    ~FSStorageC() override;
    static FSStorageC* create();
    bool open();
    bool aliasOf(const FSRecordRefT& ref, std::string& alias);
    bool readTextColumn(const std::string& sql, const ISConnectionC::ValuesT& values, std::string& text);
    // The row from the rows read ahead; false when they do not cover it.
    bool loadAhead(const FSRecordRefT& ref, bool& found, uint8_t& itemType, uint16_t& flags,
                   std::vector<uint8_t>& blob);
    // The page row of the row id; null when the page does not hold it. A
    // walk asks for the rows in order: the one after the row found last is
    // looked at first, here (a walk's every load asks); any other row by a
    // search of the page.
    const PageRowT* findPageRow(int64_t rowId) const
    {
        if (m_pageNext < m_page.size() && m_page[m_pageNext].rowId == rowId)
            return &m_page[m_pageNext];
        return searchPageRow(rowId);
    }
    PageRowT* findPageRow(int64_t rowId)
    {
        return const_cast<PageRowT*>(static_cast<const FSStorageC*>(this)->findPageRow(rowId));
    }
    const PageRowT* searchPageRow(int64_t rowId) const;
    // Whether a load of this row follows one read on its own shortly before
    // (a walk forwards), so the rows after it are worth reading at once.
    bool isWalkingForwards(const FSRecordRefT& ref) const;
    // Reads the rows from this one on; false when it failed at once.
    bool readAhead(const FSRecordRefT& ref, const std::string& alias);
    // A row loaded shortly before, while nothing has changed since; null
    // when none is kept.
    const AheadRowT* findRecent(const FSRecordRefT& ref);
    void keepRecent(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob, size_t length);
    void keepRecent(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const std::vector<uint8_t>& blob)
    {
        keepRecent(ref, itemType, flags, blob.data(), blob.size());
    }
    // The larger cache for a job the open transaction inserts into; the
    // jobs' own caches again when the next transaction begins.
    void noteBulkInsert(const std::string& alias);
    void endBulkInserts();

    ISConnectionC m_connection;
    // readRowsOfType's statement: RC_ROW with the first row, RC_DONE for
    // none (or no such job), RC_ERROR.
    int queryRowsOfType(const std::string& jobName, int contentType, uint8_t itemType, ISResultT& rows, int& jobId);
    ISDatabaseC m_database;
    // Tells storage objects apart (a new one counts its changes from 0).
    uint64_t m_serial = 0;
    static uint64_t s_serials;
    bool m_openFailed = false;
    bool m_memoryFull = false;
    bool m_hasJobs = false;
    // Rows read ahead: those of the job from m_aheadFrom to m_aheadTo (all
    // those after it when m_aheadToEnd), valid while the connection's change
    // count is m_aheadChanges.
    std::vector<AheadRowT> m_ahead;
    int m_aheadJobId = 0;
    int64_t m_aheadFrom = 0;
    int64_t m_aheadTo = -1;
    bool m_aheadToEnd = false;
    uint64_t m_aheadChanges = 0;
    // The rows loaded last (the least recently used one gives way), valid
    // while the connection's change count is m_recentChanges: the records
    // the measurements of a walk link to (corrections, station, orientation)
    // are loaded again for every measurement, each a query of its own (and,
    // lying behind the walk, a new read-ahead that dropped the walk's rows).
    // The last answer of findNearestOfType looking back (found < 0: none)
    // and the next row of the type at or after the row asked about (next < 0:
    // none), valid while the connection's change count is changes: every row
    // from `from` up to `next` has the same answer. A walk asks it for every
    // measurement (the corrections in force), each a query of its own before.
    struct NearestBeforeT
    {
        bool valid = false;
        int jobId = 0;
        uint8_t itemType = 0;
        int64_t from = 0;
        int64_t found = -1;
        int64_t next = -1;
        uint64_t changes = 0;
    };
    NearestBeforeT m_nearestBefore;
    // The row of the type nearest before rowId (or at or after it) in the job
    // of the alias: RC_ROW with found, RC_DONE for none, RC_ERROR.
    int nearestOfType(const std::string& alias, uint8_t itemType, int64_t rowId, bool before, int64_t& found);
    // The rows of the type nearest before rowId and at or after it, in one
    // statement (-1: none); RC_ROW, RC_DONE (none before) or RC_ERROR.
    int nearestAround(const std::string& alias, uint8_t itemType, int64_t rowId, int64_t& before, int64_t& next);
    static constexpr size_t RECENT_ROWS = 8;
    struct RecentRowT
    {
        int jobId = 0;
        uint64_t used = 0;
        AheadRowT row;
    };
    RecentRowT m_recent[RECENT_ROWS];
    size_t m_recentCount = 0;
    uint64_t m_recentClock = 0;
    uint64_t m_recentChanges = 0;
    // The last rows loaded on their own (job id, row id), newest first.
    static constexpr size_t LOAD_HISTORY = 4;
    int m_lastJobIds[LOAD_HISTORY] = {};
    int64_t m_lastRowIds[LOAD_HISTORY] = {};
    // The page rows of beginPageRows, their blobs one after the other in
    // m_pageBytes (one buffer a page, not one a row; both keep their room for
    // the next page), valid while the connection's change count is
    // m_pageChanges.
    std::vector<PageRowT> m_page;
    std::vector<uint8_t> m_pageBytes;
    // PageHoldCs standing; a page begun under one collects nothing.
    int m_pageHolds = 0;
    bool m_pageRefused = false;
    // Where findPageRow looks first.
    size_t m_pageNext = 0;
    int m_pageJobId = 0;
    uint64_t m_pageChanges = 0;
    // Whether the page holds every row of its job from above m_pageAfter up
    // to its last row (beginPageRows' everyRow, and no row turned away).
    bool m_pageEveryRow = false;
    int64_t m_pageAfter = 0;
    // The row of the type nearest before the row, from the page rows where
    // they hold every row between the two; false when they cannot tell.
    bool nearestBeforeInPage(const FSRecordRefT& from, uint8_t itemType, int64_t& found) const;
    // The jobs whose cache the last transaction's inserts raised.
    std::vector<std::string> m_bulkAliases;
    // The insert statement of the last job inserted into, and its values,
    // reused row after row.
    std::string m_insertAlias;
    std::string m_insertSql;
    ISConnectionC::ValuesT m_insertValues;

    static FSStorageC* s_instance;
};
