#include "app/storage/ISRecordIteratorC.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace IndexedStorage
{

namespace
{
std::string firstChars(const char* text, size_t n)
{
    std::string s(text);
    if (s.size() > n)
        s.resize(n);
    return s;
}
} // namespace

void ISRecordIteratorC::setJobName(const char* name)
{
    m_jobNameOn = name != nullptr;
    m_jobName = name != nullptr ? firstChars(name, FS_TEXT_MAX) : std::string();
}

void ISRecordIteratorC::setContentType(int contentType)
{
    m_contentTypeOn = true;
    m_contentType = contentType;
}

void ISRecordIteratorC::clearContentType()
{
    m_contentTypeOn = false;
}

std::string ISRecordIteratorC::toGlob(const char* pattern, int mode)
{
    const std::string text = firstChars(pattern, FS_TEXT_MAX);
    std::string glob;
    for (char c : text)
    {
        if (c == '*')
            glob += mode == 1 ? '?' : '*';
        else if (c == '?')
            glob += "[?]"; // only "*" is a wildcard of the operator
        else if (c == '[')
            glob += "[[]";
        else
            glob += c;
    }
    return FSStorageC::upperTextId(glob);
}

void ISRecordIteratorC::setTextIdPattern(const char* pattern, int mode)
{
    if (pattern == nullptr || std::strcmp(pattern, "*") == 0)
    {
        clearTextIdFilter();
        return;
    }
    m_textIdOn = true;
    m_textIdMode = TEXT_PATTERN;
    m_textIdValue = toGlob(pattern, mode);
}

void ISRecordIteratorC::setTextIdFilter(const char* text)
{
    if (text == nullptr || std::strcmp(text, "*") == 0)
    {
        clearTextIdFilter();
        return;
    }
    if (std::strchr(text, '*') != nullptr)
    {
        setTextIdPattern(text, 0);
        return;
    }
    m_textIdOn = true;
    m_textIdMode = TEXT_EXACT;
    m_textIdValue = FSStorageC::upperTextId(firstChars(text, FS_TEXT_MAX));
}

void ISRecordIteratorC::setTextIdExact(const char* text)
{
    m_textIdOn = true;
    m_textIdMode = TEXT_EXACT;
    m_textIdValue = FSStorageC::upperTextId(firstChars(text != nullptr ? text : "", FS_TEXT_MAX));
}

void ISRecordIteratorC::clearTextIdFilter()
{
    m_textIdOn = false;
    m_textIdValue.clear();
}

void ISRecordIteratorC::setFlagFilter(bool on, int value)
{
    m_flagOn = on;
    m_flagValue = value;
}

void ISRecordIteratorC::addItemType(uint8_t type)
{
    m_itemTypesOn = true;
    m_itemTypes.push_back(type);
}

void ISRecordIteratorC::clearItemTypes()
{
    m_itemTypesOn = false;
    m_itemTypes.clear();
}

void ISRecordIteratorC::reset()
{
    ISRowIteratorC::reset();
    m_total = 0;
    m_pages = 0;
    m_cache.clear();
    m_cursor = 0;
    m_marks.clear();
    m_forwardEnd = -1;
    m_forwardGrowth = 0;
}

bool ISRecordIteratorC::collectJobs()
{
    m_jobs.clear();
    m_currentJob = 0;
    // One job by name and content type, found by the engine's last lookup:
    // the registry need not be asked again.
    JobEntryT cached;
    if (m_jobNameOn && m_contentTypeOn &&
        storage()->getDatabase().findCachedJob(m_jobName, m_contentType, cached.jobId, cached.alias))
    {
        m_jobs.push_back(cached);
        m_nullText.assign(1, -1);
        return true;
    }
    // One job by name and content type: the engine's lookup finds it in the
    // registry and attaches it, so the job's selection that follows asks
    // the registry no second time. A job it cannot attach is collected as
    // below, and its selection fails as before.
    if (m_jobNameOn && m_contentTypeOn)
    {
        const ISDatabaseC::LookupT found =
            storage()->getDatabase().lookupJob(m_jobName, m_contentType, cached.alias, cached.jobId);
        if (found == ISDatabaseC::LOOKUP_NOT_REGISTERED)
        {
            m_nullText.clear();
            return false;
        }
        if (found == ISDatabaseC::LOOKUP_OK)
        {
            m_jobs.push_back(cached);
            m_nullText.assign(1, -1);
            return true;
        }
    }
    ISConnectionC::ValuesT values;
    std::string conditions;
    if (m_jobNameOn)
    {
        conditions += "fs_jobname=? ";
        values.push_back(ISBindValueT::ofText(m_jobName));
    }
    if (m_contentTypeOn)
    {
        if (!conditions.empty())
            conditions += "AND ";
        conditions += "fs_contenttype=? ";
        values.push_back(ISBindValueT::ofInt(m_contentType));
    }
    const std::string sql = conditions.empty() ? std::string("SELECT fs_jobid, fs_dbname FROM temp.fs_jobs;")
                                               : "SELECT fs_jobid, fs_dbname FROM temp.fs_jobs WHERE " + conditions + ";";
    ISResultT result;
    int rc = connection().query(sql, &values, result);
    while (rc == ISConnectionC::RC_ROW)
    {
        JobEntryT job;
        job.jobId = result.getInt(0);
        job.alias = result.getText(1);
        m_jobs.push_back(job);
        rc = result.next();
    }
    m_nullText.assign(m_jobs.size(), -1);
    return !m_jobs.empty();
}

void ISRecordIteratorC::buildWhere()
{
    m_values.clear();
    std::string types;
    if (m_itemTypesOn && !m_itemTypes.empty())
    {
        for (uint8_t type : m_itemTypes)
        {
            if (!types.empty())
                types += "OR ";
            types += "fs_itemtype=? ";
            m_values.push_back(ISBindValueT::ofInt(type));
        }
        types = "( " + types + ") ";
    }
    std::string conditions = types;
    if (m_textIdOn)
    {
        if (!conditions.empty())
            conditions += "AND ";
        // The value is always bound, never written into the statement.
        conditions += m_textIdMode == TEXT_PATTERN ? "fs_textid GLOB ? " : "fs_textid=? ";
        m_values.push_back(ISBindValueT::ofText(m_textIdValue));
    }
    if (m_flagOn)
    {
        if (!conditions.empty())
            conditions += "AND ";
        conditions += "fs_flag1=? ";
        m_values.push_back(ISBindValueT::ofInt(m_flagValue));
    }
    m_conditions = std::move(conditions);
}

std::string ISRecordIteratorC::clause() const
{
    // Built where it is used (a filtered count, the plain query), not at
    // every job selection: a page, a seek and an exact id's start build
    // their own statements from the conditions.
    if (m_currentJob >= m_jobs.size())
        return std::string();
    const std::string& alias = m_jobs[m_currentJob].alias;
    if (!m_conditions.empty())
        return "FROM " + alias + ".fs_main WHERE " + m_conditions + getOrderBy();
    return "FROM " + alias + ".fs_main " + getOrderBy();
}

bool ISRecordIteratorC::selectJob(size_t index)
{
    if (index >= m_jobs.size())
        return false;
    m_currentJob = index;
    buildWhere();
    return storage()->getDatabase().selectJobById(m_jobs[index].jobId);
}

size_t ISRecordIteratorC::jobIndexOf(int jobId) const
{
    for (size_t i = 0; i < m_jobs.size(); ++i)
    {
        if (m_jobs[i].jobId == jobId)
            return i;
    }
    return m_jobs.size();
}

void ISRecordIteratorC::buildQuery()
{
    m_statement = "SELECT fs_recid, fs_itemtype " + clause();
}

bool ISRecordIteratorC::count()
{
    // Reset first: with no job left to read, the count is 0, not the last one.
    reset();
    if (!collectJobs())
        return false;
    return countJobs();
}

bool ISRecordIteratorC::countJobs()
{
    m_marks.assign(m_jobs.size(), {});
    for (size_t i = 0; i < m_jobs.size(); ++i)
    {
        if (!selectJob(i))
            return false;
        JobEntryT& job = m_jobs[i];
        std::string sql;
        if ((m_textIdOn || m_flagOn) && marksApply())
        {
            // The filtered count reads every matching row anyway: walking
            // their ids instead costs about the same and keeps the marks.
            const int n = countMarking(i);
            if (n < 0)
            {
                m_cache.clear();
                m_total = 0;
                return false;
            }
            job.first = m_total;
            job.count = n;
            m_total += n;
            m_cache.insert(m_cache.end(), static_cast<size_t>(n), FSRecordRefT{FSRecordRefT::keyOfJob(job.jobId), 0});
            continue;
        }
        if (m_textIdOn || m_flagOn)
        {
            sql = "SELECT COUNT(fs_recid) AS num " + clause();
        }
        else if (m_itemTypesOn && !m_itemTypes.empty())
        {
            sql = "SELECT SUM(fs_cnt) AS num FROM " + job.alias + ".fs_count WHERE ";
            for (size_t t = 0; t < m_itemTypes.size(); ++t)
                sql += t == 0 ? "fs_itemtype=? " : "OR fs_itemtype=? ";
        }
        else
        {
            sql = "SELECT SUM(fs_cnt) AS num FROM " + job.alias + ".fs_count ";
        }
        ISResultT result;
        if (connection().query(sql, &m_values, result) != ISConnectionC::RC_ROW)
        {
            m_cache.clear();
            m_total = 0;
            return false;
        }
        const int n = result.getInt(0) > 0 ? result.getInt(0) : 0;
        job.first = m_total;
        job.count = n;
        m_total += n;
        m_cache.insert(m_cache.end(), static_cast<size_t>(n),
                       FSRecordRefT{FSRecordRefT::keyOfJob(job.jobId), 0});
    }
    m_pages = m_total / PAGE_SIZE;
    m_count = m_total;
    if (m_jobs.size() > 1)
        selectJob(0);
    return m_total > 0;
}

bool ISRecordIteratorC::start()
{
    if (storage()->isOpenFailed())
        return false;
    m_values.clear();
    reset();
    const bool any = collectJobs();
    if (any && m_jobs.size() == 1)
    {
        const int started = startOneJob();
        if (started >= 0)
            return started > 0;
        reset();
    }
    // The count and the first page read the job files in one transaction:
    // taking and checking a file's lock for each statement costs more than
    // the reading. A caller's transaction is used as it is.
    ISConnectionC& c = connection();
    const bool own = any && !c.isInTransaction() && c.exec("BEGIN") == ISConnectionC::RC_OK;
    const bool ok = any && countJobs() && fetchRows();
    if (own && c.isInTransaction())
        c.exec("COMMIT");
    return ok;
}

int ISRecordIteratorC::startOneJob()
{
    if (!selectJob(0))
        return 0;
    // The first rows up to a whole-job load; fewer are the whole job, and
    // then that one statement is the count too.
    JobEntryT& job = m_jobs[0];
    job.first = 0;
    // A caller that loads every row takes a larger first statement, read
    // whole: the walk then reads each row once.
    m_firstPageRows = m_loadsEveryRow && marksApply() && !descending();
    const int limit = m_firstPageRows ? EVERY_ROW_LIMIT : WHOLE_JOB_LIMIT;
    job.count = limit;
    m_cache.assign(static_cast<size_t>(limit), FSRecordRefT{FSRecordRefT::keyOfJob(job.jobId), 0});
    // An exact text id lists few rows, and the caller loads one of them
    // next: the same statement reads them whole for the storage to answer
    // that load, instead of a query of its own.
    m_wholeRows = !m_firstPageRows && (m_loadsFirstRows || (m_textIdOn && m_textIdMode == TEXT_EXACT));
    const int read = fill(0, 0, false, limit, -1, 0);
    m_wholeRows = false;
    m_firstPageRows = false;
    const bool finished =
        m_fillRc == ISConnectionC::RC_ROW || m_fillRc == ISConnectionC::RC_DONE || m_fillRc == ISConnectionC::RC_OK;
    if (!finished)
        return -1;
    if (read == limit)
    {
        // A larger job: counted as in the general start, which loads its
        // first page only.
        const std::vector<FSRecordRefT> firstRows(m_cache.begin(), m_cache.begin() + PAGE_SIZE);
        m_cache.clear();
        m_total = 0;
        if (!countJobs())
            return -1;
        for (size_t i = 0; i < firstRows.size() && i < m_cache.size(); ++i)
            m_cache[i] = firstRows[i];
        return 1;
    }
    job.count = read;
    m_cache.resize(static_cast<size_t>(read));
    m_total = read;
    m_pages = m_total / PAGE_SIZE;
    m_count = m_total;
    return read > 0 ? 1 : 0;
}

bool ISRecordIteratorC::fetchRows()
{
    return loadPage(0);
}

bool ISRecordIteratorC::textOrder() const
{
    return m_sortOn && m_sortKey == SORT_TEXTID;
}

bool ISRecordIteratorC::descending() const
{
    return m_sortOn && m_sortDirection == SORT_DESC;
}

bool ISRecordIteratorC::oneItemType() const
{
    if (!m_itemTypesOn || m_itemTypes.empty())
        return false;
    return std::all_of(m_itemTypes.begin(), m_itemTypes.end(), [this](uint8_t t) { return t == m_itemTypes[0]; });
}

std::string ISRecordIteratorC::fromClause(size_t index, bool text, bool whole) const
{
    std::string from = text ? "fs_recid, fs_itemtype, fs_textid" : "fs_recid, fs_itemtype";
    from += whole ? ", fs_flag1, fs_object FROM " : " FROM ";
    from += m_jobs[index].alias + ".fs_main ";
    if (readsByRowId())
        from += "NOT INDEXED ";
    return from;
}

bool ISRecordIteratorC::readsByRowId() const
{
    // Several item types in record-id order: an index on the type would
    // gather and sort every remaining row for each page (and look each up
    // in the table for a count); the row ids in order with the filter read
    // each row once.
    return !textOrder() && m_itemTypesOn && !oneItemType() && !m_textIdOn;
}

std::string ISRecordIteratorC::orderBy(bool up) const
{
    const char* dir = up ? "ASC" : "DESC";
    std::string order = "ORDER BY ";
    if (textOrder())
    {
        order += std::string("fs_textid ") + dir + ", ";
        if (!oneItemType())
            order += std::string("fs_itemtype ") + dir + ", ";
    }
    else if (m_sortOn && m_sortKey == SORT_JOB)
    {
        order += std::string("fs_job ") + dir + ", "; // fs_main has no such column: the query fails as before
    }
    return order + "fs_recid " + dir + " ";
}

void ISRecordIteratorC::appendKeyset(std::string& sql, ISConnectionC::ValuesT& values, bool up,
                                     const AnchorT& anchor)
{
    const char* op = up ? " > " : " < ";
    if (!textOrder())
    {
        sql += std::string("fs_recid") + op + "? ";
        values.push_back(ISBindValueT::ofInt(static_cast<int32_t>(anchor.rowId)));
        return;
    }
    // With one item type the type is the same in every row and the row
    // values match the index on type and text id.
    const bool one = oneItemType();
    const std::string ties = one ? "fs_recid" : "( fs_itemtype, fs_recid )";
    const std::string tieValues = one ? "?" : "( ?, ? )";
    if (anchor.textNull)
    {
        // NULL text ids come first going up.
        sql += up ? "( fs_textid IS NOT NULL OR " + ties + " > " + tieValues + " ) "
                  : "( fs_textid IS NULL AND " + ties + " < " + tieValues + " ) ";
    }
    else
    {
        const std::string all = one ? "( fs_textid, fs_recid )" : "( fs_textid, fs_itemtype, fs_recid )";
        const std::string allValues = one ? "( ?, ? )" : "( ?, ?, ? )";
        if (!up && hasNullText(m_currentJob))
            sql += "( " + all + op + allValues + " OR fs_textid IS NULL ) ";
        else
            sql += all + op + allValues + " ";
        values.push_back(ISBindValueT::ofText(anchor.text));
    }
    if (!one)
        values.push_back(ISBindValueT::ofInt(anchor.itemType));
    values.push_back(ISBindValueT::ofInt(static_cast<int32_t>(anchor.rowId)));
}

bool ISRecordIteratorC::hasNullText(size_t index)
{
    if (index >= m_nullText.size())
        return true;
    if (m_nullText[index] < 0)
    {
        std::string sql = "SELECT 1 FROM " + m_jobs[index].alias + ".fs_main WHERE ";
        if (!m_conditions.empty())
            sql += m_conditions + "AND ";
        sql += "fs_textid IS NULL LIMIT 1";
        ISResultT result;
        const int rc = connection().query(sql, &m_values, result);
        m_nullText[index] = rc == ISConnectionC::RC_DONE || rc == ISConnectionC::RC_OK ? 0 : 1;
    }
    return m_nullText[index] != 0;
}

bool ISRecordIteratorC::readAnchor(size_t index, int position, AnchorT& anchor)
{
    const FSRecordRefT& e = m_cache[static_cast<size_t>(position)];
    anchor.rowId = e.rowId();
    anchor.itemType = e.type;
    if (!textOrder())
        return true;
    // The text id is read again from the row, so the page continues where
    // the row stands now.
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(e.rowId())};
    ISResultT result;
    if (connection().query("SELECT fs_textid, fs_itemtype FROM " + m_jobs[index].alias + ".fs_main WHERE fs_recid=?",
                           &values, result) != ISConnectionC::RC_ROW)
        return false;
    anchor.textNull = result.isNull(0);
    anchor.text = result.getText(0);
    anchor.itemType = result.getInt(1);
    return true;
}

int ISRecordIteratorC::fill(size_t index, int at, bool backwards, int limit, int anchorPosition, int skip)
{
    const JobEntryT& job = m_jobs[index];
    const int end = job.first + job.count;
    const bool text = textOrder();
    // The list goes up the sort columns unless it is descending.
    const bool up = descending() == backwards;
    // The filter's values, then at most three of the anchor and the limit
    // and offset: room for all at once.
    ISConnectionC::ValuesT values;
    values.reserve(m_values.size() + 5);
    values.assign(m_values.begin(), m_values.end());
    AnchorT anchor;
    if (anchorPosition >= 0 && !readAnchor(index, anchorPosition, anchor))
    {
        // The anchor row is gone: counted from the job's end instead.
        anchorPosition = -1;
        skip = backwards ? end - 1 - at : at - job.first;
    }
    // A walk forwards in record order that loaded the entry before this
    // page loads the page's rows too: read whole here, they need no second
    // read of their own (the storage's read-ahead).
    const bool pageRows = (m_firstPageRows && !backwards && anchorPosition < 0 && skip == 0) ||
                          (!m_wholeRows && !backwards && anchorPosition >= 0 && marksApply() && !descending() &&
                           storage()->isLoadedLately(m_cache[static_cast<size_t>(anchorPosition)]));
    const bool whole = m_wholeRows || pageRows;
    m_pageQuery = "SELECT " + fromClause(index, text, whole);
    if (!m_conditions.empty() || anchorPosition >= 0)
        m_pageQuery += "WHERE ";
    m_pageQuery += m_conditions;
    if (anchorPosition >= 0)
    {
        if (!m_conditions.empty())
            m_pageQuery += "AND ";
        appendKeyset(m_pageQuery, values, up, anchor);
    }
    m_pageQuery += orderBy(up) + "LIMIT ? OFFSET ?";
    values.push_back(ISBindValueT::ofInt(limit));
    values.push_back(ISBindValueT::ofInt(skip));

    // With no condition but the job and nothing skipped, the page holds
    // every row of the job after the anchor's up to its last.
    if (pageRows)
        storage()->beginPageRows(job.jobId, anchor.rowId, m_conditions.empty() && skip == 0);
    ISResultT result;
    int rc = connection().query(m_pageQuery, &values, result);
    int filled = 0;
    for (int p = at; rc == ISConnectionC::RC_ROW && filled < limit && p >= job.first && p < end;
         p += backwards ? -1 : 1)
    {
        const FSRecordRefT ref =
            FSRecordRefT::make(job.jobId, result.getInt64(0), static_cast<uint8_t>(result.getInt(1)));
        m_cache[static_cast<size_t>(p)] = ref;
        if (whole)
        {
            const int flagColumn = text ? 3 : 2;
            const auto flags = static_cast<uint16_t>(result.getInt(flagColumn) & 1);
            int length = 0;
            const auto* blob = static_cast<const uint8_t*>(result.getBlob(flagColumn + 1, length));
            if (pageRows)
                storage()->addPageRow(ref, ref.type, flags, blob, length);
            else
                storage()->keepLoadedRow(ref, ref.type, flags, blob, length);
        }
        ++filled;
        rc = result.next();
    }
    m_fillRc = rc;
    return filled;
}

bool ISRecordIteratorC::loadPage(int position)
{
    const bool backwards = position < 0;
    const int p = backwards ? -position : position;
    if (p >= static_cast<int>(m_cache.size()))
        return false;
    const size_t index = jobIndexOf(m_cache[static_cast<size_t>(p)].jobId());
    if (index >= m_jobs.size() || !selectJob(index))
        return false;
    const JobEntryT& job = m_jobs[index];
    const int end = job.first + job.count;

    // The page continues from the nearest loaded entry of the job on the
    // side it comes from (normally the neighbour); the rows between, or
    // those from the job's start or end, are skipped.
    if (!backwards)
    {
        int anchor = p - 1;
        while (anchor >= job.first && !isLoaded(anchor))
            --anchor;
        const bool anchored = anchor >= job.first;
        const int skip = anchored ? p - anchor - 1 : p - job.first;
        // A walk that goes on from the end of the page read last reads the
        // next one twice as large, up to MAX_PAGE_GROWTH doublings: each
        // page is a read transaction of the job file, whose locks and checks
        // cost more than its rows on a long walk (an export of a job).
        const bool goesOn = anchored && anchor == p - 1 && p == m_forwardEnd && index == m_forwardJob;
        m_forwardGrowth = goesOn ? std::min(m_forwardGrowth + 1, MAX_PAGE_GROWTH) : 0;
        const int pageSize = PAGE_SIZE << m_forwardGrowth;
        const int limit = p == 0 && job.count < WHOLE_JOB_LIMIT ? job.count : std::min(pageSize, end - p);
        const int filled = fill(index, p, false, limit, anchored ? anchor : -1, skip);
        m_forwardEnd = p + filled;
        m_forwardJob = index;
        if (filled == 0)
            return p != job.first;
        return true;
    }
    const int start = p - (PAGE_SIZE - 1) >= job.first ? p - (PAGE_SIZE - 1) : job.first;
    int anchor = p + 1;
    while (anchor < end && !isLoaded(anchor))
        ++anchor;
    const bool anchored = anchor < end;
    const int skip = anchored ? anchor - p - 1 : end - 1 - p;
    if (fill(index, p, true, p - start + 1, anchored ? anchor : -1, skip) == 0)
        return start != job.first;
    return true;
}

bool ISRecordIteratorC::loadMissing(int position, bool backwards)
{
    loadPage(backwards ? -position : position);
    return isLoaded(position);
}

bool ISRecordIteratorC::first(FSRecordRefT& ref)
{
    if (m_total == 0)
        return false;
    m_cursor = 0;
    const bool loaded = ensureLoaded(0, false);
    ref = m_cache[0];
    return loaded;
}

bool ISRecordIteratorC::last(FSRecordRefT& ref)
{
    if (m_total == 0)
        return false;
    m_cursor = m_total - 1;
    if (!ensureLoaded(m_cursor, true))
        return false;
    ref = m_cache[static_cast<size_t>(m_cursor)];
    return true;
}

bool ISRecordIteratorC::previous(FSRecordRefT& ref)
{
    if (m_total == 0 || m_cursor <= 0)
        return false;
    if (!ensureLoaded(m_cursor - 1, true))
        return false;
    --m_cursor;
    ref = m_cache[static_cast<size_t>(m_cursor)];
    return true;
}

int ISRecordIteratorC::findRow(size_t index, int64_t rowId, bool exact, AnchorT& row)
{
    const bool text = textOrder();
    ISConnectionC::ValuesT values = m_values;
    std::string sql = "SELECT " + fromClause(index, text) + "WHERE ";
    if (!m_conditions.empty())
        sql += m_conditions + "AND ";
    sql += exact ? "fs_recid=? " : "fs_recid>=? " + orderBy(!descending()) + "LIMIT 1";
    values.push_back(ISBindValueT::ofInt(static_cast<int32_t>(rowId)));
    ISResultT result;
    const int rc = connection().query(sql, &values, result);
    if (rc != ISConnectionC::RC_ROW)
        return rc == ISConnectionC::RC_OK ? 0 : -1;
    row.rowId = result.getInt64(0);
    row.itemType = result.getInt(1);
    row.textNull = text && result.isNull(2);
    row.text = text ? result.getText(2) : "";
    return 1;
}

int ISRecordIteratorC::countBeside(size_t index, const AnchorT& row, bool after)
{
    ISConnectionC::ValuesT values = m_values;
    std::string sql = "SELECT COUNT(*) FROM " + m_jobs[index].alias + ".fs_main " +
                      (readsByRowId() ? "NOT INDEXED WHERE " : "WHERE ");
    if (!m_conditions.empty())
        sql += m_conditions + "AND ";
    // The rows before it in the list are those after it going the other way.
    appendKeyset(sql, values, after != descending(), row);
    ISResultT result;
    if (connection().query(sql, &values, result) != ISConnectionC::RC_ROW)
        return -1;
    return result.getInt(0);
}

bool ISRecordIteratorC::nearerEnd(size_t index, int64_t rowId)
{
    // In record-id order the row ids tell which side holds fewer rows; the
    // lowest and highest come from the table's key at once.
    if (textOrder())
        return false;
    ISResultT result;
    const std::string table = m_jobs[index].alias + ".fs_main";
    if (connection().query("SELECT (SELECT MIN(fs_recid) FROM " + table + "), (SELECT MAX(fs_recid) FROM " + table +
                               ")",
                           nullptr, result) != ISConnectionC::RC_ROW)
        return false;
    const int64_t below = rowId - result.getInt64(0);
    const int64_t above = result.getInt64(1) - rowId;
    return descending() ? below < above : above < below;
}

bool ISRecordIteratorC::marksApply() const
{
    return !textOrder() && !(m_sortOn && m_sortKey == SORT_JOB);
}

int ISRecordIteratorC::countMarking(size_t index)
{
    std::string sql = "SELECT fs_recid FROM " + m_jobs[index].alias + ".fs_main ";
    if (readsByRowId())
        sql += "NOT INDEXED ";
    if (!m_conditions.empty())
        sql += "WHERE " + m_conditions;
    sql += "ORDER BY fs_recid ASC";
    ISResultT result;
    int rc = connection().query(sql, &m_values, result);
    std::vector<MarkT>& marks = m_marks[index];
    int n = 0;
    for (; rc == ISConnectionC::RC_ROW; ++n, rc = result.next())
    {
        if (n % MARK_STRIDE == 0)
            marks.push_back(MarkT{result.getInt64(0), n});
    }
    if (rc != ISConnectionC::RC_DONE && rc != ISConnectionC::RC_OK)
    {
        marks.clear();
        return -1;
    }
    return n;
}

int ISRecordIteratorC::positionFromMarks(size_t index, int64_t rowId)
{
    if (index >= m_marks.size() || m_marks[index].empty() || !marksApply())
        return -1;
    const std::vector<MarkT>& marks = m_marks[index];
    // The last mark at or below the row.
    const auto above = std::upper_bound(marks.begin(), marks.end(), rowId,
                                        [](int64_t row, const MarkT& mark) { return row < mark.rowId; });
    if (above == marks.begin())
        return -1;
    const int64_t markRow = (above - 1)->rowId;
    const int markPlace = (above - 1)->place;
    ISConnectionC::ValuesT values = m_values;
    std::string sql = "SELECT COUNT(*) FROM " + m_jobs[index].alias + ".fs_main " +
                      (readsByRowId() ? "NOT INDEXED WHERE " : "WHERE ");
    if (!m_conditions.empty())
        sql += m_conditions + "AND ";
    sql += "fs_recid>=? AND fs_recid<? ";
    values.push_back(ISBindValueT::ofInt(static_cast<int32_t>(markRow)));
    values.push_back(ISBindValueT::ofInt(static_cast<int32_t>(rowId)));
    ISResultT result;
    if (connection().query(sql, &values, result) != ISConnectionC::RC_ROW)
        return -1;
    const int ascending = markPlace + result.getInt(0);
    const int count = m_jobs[index].count;
    if (ascending < 0 || ascending >= count)
        return -1;
    return descending() ? count - 1 - ascending : ascending;
}

int ISRecordIteratorC::positionOf(size_t index, const AnchorT& row)
{
    const int marked = positionFromMarks(index, row.rowId);
    if (marked >= 0)
        return marked;
    // The rows on the nearer side are counted: from the end, the place is
    // the job's count of the start less the rows after it, as a page read
    // back from the job's end takes it.
    const JobEntryT& job = m_jobs[index];
    if (nearerEnd(index, row.rowId))
    {
        const int after = countBeside(index, row, true);
        if (after >= 0 && after < job.count)
            return job.count - 1 - after;
    }
    return countBeside(index, row, false);
}

int ISRecordIteratorC::seekStart(int32_t key, bool exact)
{
    if (key < 0)
        return exact ? m_total : 0;
    const int keyJob = key >> FSRecordRefT::ROW_BITS;
    const int64_t rowId = key & FSRecordRefT::ROW_MASK;
    // Every key of a job lies between (job id << 23) and the next job's.
    for (size_t j = 0; j < m_jobs.size(); ++j)
    {
        const JobEntryT& job = m_jobs[j];
        if (job.count == 0)
            continue;
        if (job.jobId == keyJob)
        {
            AnchorT row;
            if (!selectJob(j))
                return 0;
            const int found = findRow(j, rowId, exact, row);
            if (found < 0)
                return 0; // the walk from the start decides
            const int at = found > 0 ? positionOf(j, row) : job.count;
            if (at < 0)
                return 0;
            if (at < job.count)
            {
                const int position = job.first + at;
                m_cache[static_cast<size_t>(position)] =
                    FSRecordRefT::make(job.jobId, row.rowId, static_cast<uint8_t>(row.itemType));
                return position;
            }
            if (exact)
                return m_total;
            continue; // none at or above it in this job: the next job's first
        }
        if (!exact && job.jobId > keyJob)
            return job.first;
    }
    return m_total;
}

bool ISRecordIteratorC::seek(int32_t key, bool exact, bool below)
{
    if (m_total == 0)
        return false;
    // The walk starts where the key stands instead of at the first entry.
    for (int i = seekStart(key, exact); i < m_total; ++i)
    {
        if (!ensureLoaded(i, false))
            continue; // a row deleted since the count
        const int32_t k = m_cache[static_cast<size_t>(i)].key;
        if (exact)
        {
            if (k == key)
            {
                m_cursor = i;
                return true;
            }
        }
        else if (k >= key)
        {
            m_cursor = below ? (i > 0 ? i - 1 : 0) : i;
            if (below && i > 0)
                ensureLoaded(m_cursor, true);
            return true;
        }
    }
    if (!exact && below)
    {
        m_cursor = m_total - 1;
        return ensureLoaded(m_cursor, true);
    }
    return false;
}

int ISRecordIteratorC::placeOfDropped(size_t index, int64_t rowId) const
{
    const JobEntryT& job = m_jobs[index];
    const int end = job.first + job.count;
    if (m_cursor < job.first || m_cursor >= end || !isLoaded(m_cursor))
        return -1;
    // Entries go up the row ids unless the list is descending: walk from
    // the cursor towards the row over loaded entries only.
    const int64_t here = m_cache[static_cast<size_t>(m_cursor)].rowId();
    if (here == rowId)
        return m_cursor;
    const bool up = rowId > here;
    const int step = up != descending() ? 1 : -1;
    for (int p = m_cursor + step, taken = 0;; p += step, ++taken)
    {
        if (p < job.first || p >= end)
            return -2; // past the job's first or last entry
        if (taken >= DROP_REACH || !isLoaded(p))
            return -1;
        const int64_t at = m_cache[static_cast<size_t>(p)].rowId();
        if (at == rowId)
            return p;
        if (up ? at > rowId : at < rowId)
            return -2; // between two neighbouring entries
    }
}

void ISRecordIteratorC::loadAround()
{
    if (m_cursor < 0 || m_cursor >= m_total)
        return;
    if (m_cursor > 0)
        ensureLoaded(m_cursor - 1, true);
    if (m_cursor + 1 < m_total)
        ensureLoaded(m_cursor + 1, false);
}

bool ISRecordIteratorC::dropRows(const std::vector<FSRecordRefT>& gone)
{
    if (!marksApply() || m_cursor < 0 || m_cursor >= m_total)
        return false;
    std::vector<int> places;
    for (const FSRecordRefT& ref : gone)
    {
        const size_t index = jobIndexOf(ref.jobId());
        if (ref.key < 0 || index >= m_jobs.size())
            continue; // a job the list does not hold
        const int place = placeOfDropped(index, ref.rowId());
        if (place == -1)
            return false;
        if (place >= 0 && std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    }
    // From the last place down, so the places still to drop stay as found.
    std::sort(places.begin(), places.end(), std::greater<int>());
    for (int place : places)
    {
        const size_t index = jobIndexOf(m_cache[static_cast<size_t>(place)].jobId());
        const int64_t rowId = m_cache[static_cast<size_t>(place)].rowId();
        m_cache.erase(m_cache.begin() + place);
        --m_total;
        --m_jobs[index].count;
        for (size_t j = index + 1; j < m_jobs.size(); ++j)
            --m_jobs[j].first;
        if (index < m_marks.size())
            for (MarkT& mark : m_marks[index])
                if (mark.rowId > rowId)
                    --mark.place;
        if (place <= m_cursor)
            --m_cursor;
    }
    m_pages = m_total / PAGE_SIZE;
    m_count = m_total;
    return true;
}

} // namespace IndexedStorage

int compareTextIdPattern(const char* pattern, const char* text, int length)
{
    const std::string p = FSStorageC::upperTextId(pattern != nullptr ? pattern : "");
    const std::string t = FSStorageC::upperTextId(text != nullptr ? text : "");
    if (length < 0)
        length = 0;
    const auto at = [](const std::string& s, size_t i) -> int {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    };
    const size_t n = static_cast<size_t>(length);
    if (t.size() != n && p.find('*') == std::string::npos)
        return t.size() > n ? -at(t, n) : -at(p, t.size());
    for (size_t i = 0; i < n; ++i)
    {
        if (i >= t.size())
        {
            size_t j = i;
            while (j < p.size() && p[j] == '*')
                ++j;
            return -at(p, j);
        }
        if (at(p, i) == '*')
            continue;
        const int diff = at(t, i) - at(p, i);
        if (diff != 0)
            return diff;
    }
    return 0;
}
