#include "app/storage/ISRecordIteratorC.h"

#include <cstring>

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
}

bool ISRecordIteratorC::collectJobs()
{
    m_jobs.clear();
    m_currentJob = 0;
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
    const std::string sql = conditions.empty() ? std::string("SELECT fs_jobid, fs_dbname FROM main.fs_jobs;")
                                               : "SELECT fs_jobid, fs_dbname FROM main.fs_jobs WHERE " + conditions + ";";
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
    const std::string& alias = m_jobs[m_currentJob].alias;
    if (!conditions.empty())
        m_clause = "FROM " + alias + ".fs_main WHERE " + conditions + getOrderBy();
    else
        m_clause = "FROM " + alias + ".fs_main " + getOrderBy();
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
    m_statement = "SELECT fs_recid, fs_itemtype " + m_clause;
}

bool ISRecordIteratorC::count()
{
    if (!collectJobs())
        return false;
    reset();
    for (size_t i = 0; i < m_jobs.size(); ++i)
    {
        if (!selectJob(i))
            return false;
        JobEntryT& job = m_jobs[i];
        std::string sql;
        if (m_textIdOn || m_flagOn)
        {
            sql = "SELECT COUNT(fs_recid) AS num " + m_clause;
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
    if (!count())
        return false;
    return fetchRows();
}

bool ISRecordIteratorC::fetchRows()
{
    return loadPage(0);
}

bool ISRecordIteratorC::isLoaded(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_cache.size()))
        return false;
    const FSRecordRefT& e = m_cache[static_cast<size_t>(position)];
    return e.key >= 0 && e.type != 0;
}

bool ISRecordIteratorC::loadPage(int position)
{
    const bool backwards = position < 0;
    int p = backwards ? -position : position;
    if (p >= static_cast<int>(m_cache.size()))
        return false;
    const size_t index = jobIndexOf(m_cache[static_cast<size_t>(p)].jobId());
    if (index >= m_jobs.size() || !selectJob(index))
        return false;
    const JobEntryT& job = m_jobs[index];
    if (backwards)
        p = p - (PAGE_SIZE - 1) >= job.first ? p - (PAGE_SIZE - 1) : job.first;

    if (p == 0 && job.count < WHOLE_JOB_LIMIT)
    {
        m_pageQuery = "SELECT fs_recid, fs_itemtype " + m_clause + ";";
    }
    else
    {
        const int offset = p - job.first;
        m_pageQuery = "SELECT fs_recid, fs_itemtype " + m_clause + "LIMIT 50" +
                      (offset > 0 ? " OFFSET " + std::to_string(offset) : std::string()) + ";";
    }
    ISResultT result;
    int rc = connection().query(m_pageQuery, &m_values, result);
    if (rc != ISConnectionC::RC_ROW)
        return p != job.first;
    const int end = job.first + job.count;
    for (int at = p; rc == ISConnectionC::RC_ROW && at < end; ++at)
    {
        m_cache[static_cast<size_t>(at)] =
            FSRecordRefT::make(job.jobId, result.getInt64(0), static_cast<uint8_t>(result.getInt(1)));
        rc = result.next();
    }
    return true;
}

bool ISRecordIteratorC::ensureLoaded(int position, bool backwards)
{
    if (isLoaded(position))
        return true;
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

bool ISRecordIteratorC::next(FSRecordRefT& ref)
{
    if (m_total == 0 || m_cursor + 1 >= m_total)
        return false;
    if (!ensureLoaded(m_cursor + 1, false))
        return false;
    ++m_cursor;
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

bool ISRecordIteratorC::getCurrent(FSRecordRefT& ref) const
{
    if (m_cursor < 0 || m_cursor >= m_total)
    {
        ref = FSRecordRefT::empty();
        return false;
    }
    ref = m_cache[static_cast<size_t>(m_cursor)];
    return isLoaded(m_cursor);
}

bool ISRecordIteratorC::seek(int32_t key, bool exact, bool below)
{
    if (m_total == 0)
        return false;
    for (int i = 0; i < m_total; ++i)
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
