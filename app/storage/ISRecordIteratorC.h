#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/storage/FSRecordRefT.h"
#include "app/storage/ISRowIteratorC.h"

namespace IndexedStorage
{

// Selects rows of fs_main over one or several jobs and yields their
// references. The matches are counted from the count table where it can,
// and the references are read 50 at a time where the cursor goes.
//
// Pages are read by key, never by offset: a page continues after (or,
// backwards, before) the loaded entry next to it, so a page costs the same
// anywhere in a large job. The order is total: record id, or text id then
// item type then record id (all descending when the sort is); without a
// sort, record id ascending. Only a page far from every loaded entry, and
// a seek, count rows once: a seek in record-id order those on the nearer
// side of it (after it, near the job's end), else those before it.
class ISRecordIteratorC : public ISRowIteratorC
{
public:
    static constexpr int PAGE_SIZE = 50;
    static constexpr int WHOLE_JOB_LIMIT = 150;
    // The first statement of a start whose caller loads every row.
    static constexpr int EVERY_ROW_LIMIT = 1024;
    // A walk forwards from page to page doubles its pages up to this many
    // times (50 to 3,200 references).
    static constexpr int MAX_PAGE_GROWTH = 6;

    enum TextModeT
    {
        TEXT_EXACT = 0,
        TEXT_PATTERN = 1,
    };

    struct JobEntryT
    {
        int jobId = 0;
        std::string alias;
        int first = 0;
        int count = 0;
    };

    // Every MARK_STRIDE-th matching row of a job in record-id order, kept
    // where the count walks the rows anyway: a seek counts only the rows
    // between the nearest mark and its row, so it costs the same anywhere.
    static constexpr int MARK_STRIDE = 256;
    // How far from the cursor dropRows looks for a row among the entries.
    static constexpr int DROP_REACH = 2 * PAGE_SIZE;

    ISRecordIteratorC() = default;

    virtual bool loadPage(int position);
    virtual bool count();
    virtual bool collectJobs();
    virtual bool first(FSRecordRefT& ref);
    // next and getCurrent inline: a walk calls them for every record, and
    // the list's owner calls them on the list itself (no virtual call).
    virtual bool next(FSRecordRefT& ref)
    {
        if (m_total == 0 || m_cursor + 1 >= m_total)
            return false;
        if (!ensureLoaded(m_cursor + 1, false))
            return false;
        ++m_cursor;
        ref = m_cache[static_cast<size_t>(m_cursor)];
        return true;
    }
    virtual bool last(FSRecordRefT& ref);
    virtual bool previous(FSRecordRefT& ref);
    virtual bool getCurrent(FSRecordRefT& ref) const
    {
        if (m_cursor < 0 || m_cursor >= m_total)
        {
            ref = FSRecordRefT::empty();
            return false;
        }
        ref = m_cache[static_cast<size_t>(m_cursor)];
        return isLoaded(m_cursor);
    }
    virtual bool seek(int32_t key, bool exact, bool below);
    // Takes rows deleted since the count out of the list without counting
    // again: each is found among the loaded entries next to the cursor, or
    // known to be in no place of the list (a row the filter leaves out).
    // The cursor stays on its entry, or, when that one went, on the entry
    // before it (-1 when none is left before it). False, the list
    // unchanged, when a row's place cannot be told that way (then the list
    // is to be started again); only in record-id order.
    bool dropRows(const std::vector<FSRecordRefT>& gone);
    // Loads the entries next to the cursor on both sides (a page each where
    // they are not loaded yet), so rows deleted next to it are found there.
    void loadAround();

    void buildQuery() override;
    bool fetchRows() override;
    void reset() override;
    bool execute() override { return start(); }
    bool start();

    // nullptr removes the filter.
    void setJobName(const char* name);
    void setContentType(int contentType);
    void clearContentType();
    // nullptr or "*" removes the filter; a text with "*" is a pattern.
    void setTextIdFilter(const char* text);
    // mode 0: "*" matches any run of characters; mode 1: exactly one.
    void setTextIdPattern(const char* pattern, int mode);
    void clearTextIdFilter();
    // The text compared as it is, a "*" in it a plain character: for ids
    // that come from outside (files, the serial line).
    void setTextIdExact(const char* text);
    void setFlagFilter(bool on, int value);
    // The caller loads one of the first rows next (a job's own record): a
    // start over one job reads its first rows whole, so that load needs no
    // query of its own. An exact text id does so without it.
    void setLoadsFirstRows(bool on) { m_loadsFirstRows = on; }
    // The caller loads every row it steps on, walking forwards from the
    // first (a road's geometry): a start over one job reads up to
    // EVERY_ROW_LIMIT rows whole in its one statement and hands them to the
    // storage's page rows, so each row is read once, ids and blob together.
    void setLoadsEveryRow(bool on) { m_loadsEveryRow = on; }
    void addItemType(uint8_t type);
    void clearItemTypes();

    int getTotal() const { return m_total; }
    int getCursor() const { return m_cursor; }
    const std::vector<JobEntryT>& getJobs() const { return m_jobs; }
    const std::vector<FSRecordRefT>& getCache() const { return m_cache; }

    // The pattern as handed to GLOB: "*" or "?" wildcards, every other
    // character literal.
    static std::string toGlob(const char* pattern, int mode);

private:
    // The sort values of one row, where a page continues.
    struct AnchorT
    {
        int64_t rowId = 0;
        int itemType = 0;
        bool textNull = false;
        std::string text;
    };

    void buildWhere();
    // "FROM <job>.fs_main [WHERE <conditions>] [ORDER BY ...]" of the
    // selected job.
    std::string clause() const;
    // The counts of the collected jobs and their placeholders in the cache.
    bool countJobs();
    // A start over one job: its first rows read with one statement, which
    // also counts them when they are fewer than a whole-job load. 1 or 0
    // when started (with rows or without), -1 when the general start must
    // decide.
    int startOneJob();
    bool selectJob(size_t index);
    size_t jobIndexOf(int jobId) const;
    bool isLoaded(int position) const
    {
        if (position < 0 || position >= static_cast<int>(m_cache.size()))
            return false;
        const FSRecordRefT& e = m_cache[static_cast<size_t>(position)];
        return e.key >= 0 && e.type != 0;
    }
    bool ensureLoaded(int position, bool backwards)
    {
        return isLoaded(position) || loadMissing(position, backwards);
    }
    // ensureLoaded's page read.
    bool loadMissing(int position, bool backwards);

    bool textOrder() const;
    bool descending() const;
    bool oneItemType() const;
    // The rows of the current job, with the filter, that come after the
    // anchor going up (down) the sort columns.
    void appendKeyset(std::string& sql, ISConnectionC::ValuesT& values, bool up, const AnchorT& anchor);
    // whole: the flag and the blob too, after the other columns.
    std::string fromClause(size_t index, bool text, bool whole = false) const;
    // Whether the rows are read in row-id order past every index.
    bool readsByRowId() const;
    std::string orderBy(bool up) const;
    bool readAnchor(size_t index, int position, AnchorT& anchor);
    bool hasNullText(size_t index);
    // Fills the cache from position at on (backwards: down), at most limit
    // entries within the job, with the rows after the anchor entry (or the
    // job's start or end when anchorPosition is negative), skipping skip
    // rows first. The number of entries filled.
    int fill(size_t index, int at, bool backwards, int limit, int anchorPosition, int skip);
    // 1 when the job holds a matching row with this row id (or, not exact,
    // at or above it, the first in list order), 0 when not, -1 on failure.
    int findRow(size_t index, int64_t rowId, bool exact, AnchorT& row);
    // The row's place in the job's part of the list, counted from the
    // nearer end of the job; -1 on failure.
    int positionOf(size_t index, const AnchorT& row);
    // Whether the list is in record-id order, where the marks hold.
    bool marksApply() const;
    // Counts the job's matching rows by walking their row ids, keeping the
    // marks; -1 on failure.
    int countMarking(size_t index);
    // The row's place from the nearest mark at or below it; -1 when the
    // job has no marks or on failure.
    int positionFromMarks(size_t index, int64_t rowId);
    // The matching rows of the job after (or before) the row in the list.
    int countBeside(size_t index, const AnchorT& row, bool after);
    // Whether fewer rows lie after the row than before it, as far as the
    // row ids tell; false in text order.
    bool nearerEnd(size_t index, int64_t rowId);
    // Where the seek's walk starts, the entry there loaded when known.
    int seekStart(int32_t key, bool exact);

    bool m_jobNameOn = false;
    std::string m_jobName;
    bool m_contentTypeOn = false;
    int m_contentType = 0;
    bool m_textIdOn = false;
    int m_textIdMode = TEXT_EXACT;
    std::string m_textIdValue;
    bool m_flagOn = false;
    int m_flagValue = 0;
    bool m_itemTypesOn = false;
    std::vector<uint8_t> m_itemTypes;

    std::vector<JobEntryT> m_jobs;
    size_t m_currentJob = 0;
    int m_total = 0;
    int m_pages = 0;
    std::vector<FSRecordRefT> m_cache;
    int m_cursor = 0;
    std::string m_pageQuery;
    std::string m_conditions;
    std::vector<int8_t> m_nullText; // per job: -1 not asked yet
    // A row id and the number of matching rows of its job below it.
    struct MarkT
    {
        int64_t rowId = 0;
        int place = 0;
    };
    // The entry's place in the job when it is loaded next to the cursor
    // and has the row id; -2 when the row provably holds no place in the
    // list; -1 when that cannot be told from the loaded entries.
    int placeOfDropped(size_t index, int64_t rowId) const;

    // Per job: the row ids of ascending places 0, MARK_STRIDE, 2 x ...
    // (one place less for each row dropped below them); empty where the
    // count came from the count table.
    std::vector<std::vector<MarkT>> m_marks;
    int m_fillRc = 0;               // the last step of the last page read
    // The fill reads the rows whole and hands them to the storage's rows
    // loaded last.
    bool m_wholeRows = false;
    // Where the last page read forwards ended (the position after it), in
    // which job, and how often the pages of the walk doubled.
    int m_forwardEnd = -1;
    size_t m_forwardJob = 0;
    int m_forwardGrowth = 0;
    bool m_loadsFirstRows = false;
    bool m_loadsEveryRow = false;
    // The fill of a start reads its rows whole for the storage's page rows.
    bool m_firstPageRows = false;
};

} // namespace IndexedStorage

// Compares a text id with a pattern in memory ("*" matches any one
// character); 0 on a match, else the difference of the first mismatch.
int compareTextIdPattern(const char* pattern, const char* text, int length);
