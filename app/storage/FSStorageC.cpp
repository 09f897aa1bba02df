#include "app/storage/FSStorageC.h"

#include <algorithm>

#include "app/storage/FSTypes.h"
#include "app/storage/RestoreStaging.h"

FSStorageC* FSStorageC::s_instance = nullptr;
uint64_t FSStorageC::s_serials = 0;

FSStorageC* FSStorageC::create()
{
    // A restore cut short by a crash left files aside or copies to move in:
    // the jobs are made whole before they are opened.
    restorestaging::recoverInterrupted();
    s_instance = new FSStorageC();
    s_instance->open();
    JobStorageIC::install(s_instance);
    return s_instance;
}

void FSStorageC::destroyInstance()
{
    if (s_instance != nullptr)
    {
        if (JobStorageIC::instance() == s_instance)
            JobStorageIC::install(nullptr);
        delete s_instance;
        s_instance = nullptr;
    }
}

FSStorageC::FSStorageC() : m_database(m_connection), m_serial(++s_serials) {}

FSStorageC::~FSStorageC()
{
    m_database.close();
}

bool FSStorageC::open()
{
    m_openFailed = false;
    m_memoryFull = false;
    m_hasJobs = false;
    if (m_database.open())
    {
        m_openFailed = false;
        m_memoryFull = m_database.getUsageRatio() > FULL_RATIO;
        return true;
    }
    m_openFailed = true;
    return false;
}

void FSStorageC::closeDatabase()
{
    m_database.close();
}

bool FSStorageC::openDatabase()
{
    return m_database.open();
}

bool FSStorageC::checkMemoryFull(float* ratio)
{
    const float r = m_database.getUsageRatio();
    if (ratio != nullptr)
        *ratio = r;
    return m_memoryFull ? r > FULL_RELEASE_RATIO : r > FULL_RATIO;
}

bool FSStorageC::transaction(int kind)
{
    if (m_openFailed)
        return false;
    const char* keyword = nullptr;
    switch (kind)
    {
    case TRANSACTION_BEGIN:
        keyword = "BEGIN";
        break;
    case TRANSACTION_COMMIT:
        keyword = "COMMIT";
        break;
    case TRANSACTION_ROLLBACK:
        keyword = "ROLLBACK";
        break;
    default:
        return false;
    }
    // Giving a raised cache back frees each of its pages (some 80 ms for a
    // full one): done when the next transaction begins, so that an import's
    // end does not wait for it (a BEGIN inside the open one changes nothing).
    if (kind == TRANSACTION_BEGIN && !m_bulkAliases.empty() && !m_connection.isInTransaction())
        endBulkInserts();
    return m_connection.exec(keyword) == ISConnectionC::RC_OK;
}

bool FSStorageC::prepareJob(const std::string& jobName, int contentType)
{
    if (m_openFailed || m_memoryFull)
        return false;
    std::string alias;
    int jobId = 0;
    ISDatabaseC::LookupT state = m_database.lookupJob(jobName, contentType, alias, jobId);
    if (state == ISDatabaseC::LOOKUP_NOT_REGISTERED)
    {
        if (!m_database.createJobDatabase(jobName, contentType))
            return false;
        state = m_database.lookupJob(jobName, contentType, alias, jobId);
    }
    return state == ISDatabaseC::LOOKUP_OK;
}

void FSStorageC::noteBulkInsert(const std::string& alias)
{
    for (const std::string& raised : m_bulkAliases)
        if (raised == alias)
            return;
    m_bulkAliases.push_back(alias);
    m_connection.exec("PRAGMA " + alias + ".cache_size=" + std::to_string(BULK_CACHE_PAGES));
}

void FSStorageC::endBulkInserts()
{
    // A job detached meanwhile got its own cache again when attached.
    for (const std::string& alias : m_bulkAliases)
        m_connection.exec("PRAGMA " + alias + ".cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES));
    m_bulkAliases.clear();
}

bool FSStorageC::analyze()
{
    if (m_openFailed)
        return false;
    return m_database.analyze();
}

bool FSStorageC::hasJobs(bool force)
{
    if (m_openFailed)
        return false;
    if (m_hasJobs && !force)
        return true;
    ISResultT result;
    int count = 0;
    if (m_connection.query("SELECT COUNT(fs_jobid) AS num FROM fs_jobs WHERE (fs_contenttype=1 OR fs_contenttype=2)",
                           nullptr, result) == ISConnectionC::RC_ROW)
        count = result.getInt(0);
    m_hasJobs = count >= 1;
    return m_hasJobs;
}

int FSStorageC::countItems(const std::string& jobName, int contentType, int group)
{
    if (m_openFailed)
        return -1;
    std::string alias;
    int jobId = 0;
    const ISDatabaseC::LookupT state = m_database.lookupJob(jobName, contentType, alias, jobId);
    if (state == ISDatabaseC::LOOKUP_NOT_REGISTERED)
        return 0;
    if (state != ISDatabaseC::LOOKUP_OK)
        return -1;
    std::string sql = "SELECT SUM(fs_cnt) AS num FROM " + alias;
    if (contentType == FS_CONTENT_FIXPOINT)
        sql += ".fs_count WHERE fs_itemtype IN (18,56);";
    else if (group == 2)
        sql += ".fs_count WHERE fs_itemtype IN (2);";
    else
        sql += ".fs_count;";
    ISResultT result;
    if (m_connection.query(sql, nullptr, result) != ISConnectionC::RC_ROW)
        return -1;
    return result.getInt(0);
}

std::int64_t FSStorageC::countRowsOfType(const std::string& jobName, int contentType, uint8_t itemType)
{
    if (m_openFailed)
        return -1;
    std::string alias;
    int jobId = 0;
    const ISDatabaseC::LookupT state = m_database.lookupJob(jobName, contentType, alias, jobId);
    if (state == ISDatabaseC::LOOKUP_NOT_REGISTERED)
        return 0;
    if (state != ISDatabaseC::LOOKUP_OK)
        return -1;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType)};
    ISResultT result;
    const int rc =
        m_connection.query("SELECT fs_cnt FROM " + alias + ".fs_count WHERE fs_itemtype=?;", &values, result);
    if (rc == ISConnectionC::RC_DONE)
        return 0;
    if (rc != ISConnectionC::RC_ROW)
        return -1;
    return result.getInt64(0);
}

void FSStorageC::raiseTextId(const std::string& textId, std::string& upper)
{
    upper.assign(textId);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string FSStorageC::upperTextId(const std::string& textId)
{
    std::string upper;
    raiseTextId(textId, upper);
    return upper;
}

bool FSStorageC::insertRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                           const uint8_t* blob, int length, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (m_openFailed || m_memoryFull)
        return false;
    std::string alias;
    int jobId = 0;
    ISDatabaseC::LookupT state = m_database.lookupJob(jobName, contentType, alias, jobId);
    if (state == ISDatabaseC::LOOKUP_NOT_REGISTERED)
    {
        // The engine keeps a caller's transaction intact around the creation.
        if (!m_database.createJobDatabase(jobName, contentType))
            return false;
        state = m_database.lookupJob(jobName, contentType, alias, jobId);
    }
    if (state != ISDatabaseC::LOOKUP_OK)
        return false;
    const bool inTransaction = m_connection.isInTransaction();
    if (inTransaction)
        noteBulkInsert(alias);
    else if (!m_bulkAliases.empty())
        endBulkInserts();
    if (alias != m_insertAlias || m_insertValues.size() != 4)
    {
        m_insertAlias = alias;
        // OR FAIL: no insert of a record can break a constraint (its id is
        // the row id, the counting trigger changes a count only), and
        // without ABORT SQLite keeps no statement journal for it: in a
        // transaction each insert copied the pages it changed (the table's,
        // both indexes', the count's) into one and dropped it at its end.
        m_insertSql = "INSERT OR FAIL INTO " + alias + ".fs_main VALUES( NULL, ?, ?, ?, ? )";
        m_insertValues = {ISBindValueT::ofInt(0), ISBindValueT::ofText(std::string()), ISBindValueT::ofInt(0),
                          ISBindValueT::ofBlob(nullptr, 0)};
    }
    m_insertValues[0].intValue = itemType;
    raiseTextId(textId, m_insertValues[1].text);
    m_insertValues[3].blob = blob;
    m_insertValues[3].blobLength = length;
    const int rc = m_connection.executeWith(m_insertSql, m_insertValues);
    m_insertValues[3].blob = nullptr;
    if (rc != ISConnectionC::RC_OK)
    {
        // A full or failing medium undoes the whole transaction then: it is
        // begun again, so that the caller's later rows do not commit one by
        // one and its ROLLBACK still leaves the job as it was.
        if (inTransaction && !m_connection.isInTransaction())
            m_connection.exec("BEGIN");
        return false;
    }
    const int64_t rowId = m_connection.lastInsertRowId();
    if (rowId < 1 || rowId > FSRecordRefT::MAX_ROW_ID)
    {
        // A row no reference can name would be lost to every reader.
        ISConnectionC::ValuesT row{ISBindValueT::ofInt(static_cast<int32_t>(rowId))};
        m_connection.executeWith("DELETE FROM " + alias + ".fs_main WHERE fs_recid=?", row);
        return false;
    }
    ref = FSRecordRefT::make(jobId, rowId, itemType);
    return true;
}

bool FSStorageC::updateRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                           const uint8_t* blob, int length, const FSRecordRefT& ref)
{
    if (m_openFailed || m_memoryFull)
        return false;
    std::string alias;
    int jobId = 0;
    // A job deleted meanwhile is not brought back as an empty file: the
    // update fails.
    if (m_database.lookupJob(jobName, contentType, alias, jobId) != ISDatabaseC::LOOKUP_OK)
        return false;
    if (ref.jobId() != jobId)
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType), ISBindValueT::ofText(upperTextId(textId)),
                                  ISBindValueT::ofInt(0), ISBindValueT::ofBlob(blob, length),
                                  ISBindValueT::ofInt(ref.rowId())};
    // An update of a row that is gone changes nothing and is no success.
    return m_connection.executeWith("UPDATE " + alias +
                                        ".fs_main SET fs_itemtype=?, fs_textid=?, fs_flag1 =?, fs_object=?WHERE "
                                        "fs_recid=?;",
                                    values) == ISConnectionC::RC_OK &&
           m_connection.changes() == 1;
}

bool FSStorageC::aliasOf(const FSRecordRefT& ref, std::string& alias)
{
    if (m_openFailed || ref.key < 0)
        return false;
    return m_database.getSchemaOfJob(ref.jobId(), alias);
}

bool FSStorageC::loadAhead(const FSRecordRefT& ref, bool& found, uint8_t& itemType, uint16_t& flags,
                           std::vector<uint8_t>& blob)
{
    const int64_t rowId = ref.rowId();
    if (m_ahead.empty() && !m_aheadToEnd)
        return false;
    if (ref.jobId() != m_aheadJobId || rowId < m_aheadFrom || (!m_aheadToEnd && rowId > m_aheadTo) ||
        m_connection.getChangeCount() != m_aheadChanges)
        return false;
    // Rows are in record id order; a row id between them is no row.
    const auto at = std::lower_bound(m_ahead.begin(), m_ahead.end(), rowId,
                                     [](const AheadRowT& row, int64_t id) { return row.rowId < id; });
    found = at != m_ahead.end() && at->rowId == rowId;
    if (found)
    {
        itemType = at->itemType;
        flags = at->flags;
        blob = at->blob;
    }
    return true;
}

bool FSStorageC::isWalkingForwards(const FSRecordRefT& ref) const
{
    const int64_t rowId = ref.rowId();
    for (size_t i = 0; i < LOAD_HISTORY; ++i)
    {
        if (m_lastJobIds[i] == ref.jobId() && rowId > m_lastRowIds[i] && rowId - m_lastRowIds[i] <= READ_AHEAD_GAP)
            return true;
    }
    // Just past the rows read ahead: the walk goes on.
    return ref.jobId() == m_aheadJobId && !m_aheadToEnd && rowId > m_aheadTo &&
           rowId - m_aheadTo <= READ_AHEAD_GAP;
}

bool FSStorageC::readAhead(const FSRecordRefT& ref, const std::string& alias)
{
    m_ahead.clear();
    m_aheadJobId = 0;
    m_aheadToEnd = false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(ref.rowId()), ISBindValueT::ofInt(READ_AHEAD_ROWS)};
    ISResultT result;
    int rc = m_connection.query("SELECT fs_recid, fs_itemtype, fs_object, fs_flag1 FROM " + alias +
                                    ".fs_main WHERE fs_recid>=? ORDER BY fs_recid LIMIT ?;",
                                &values, result);
    while (rc == ISConnectionC::RC_ROW)
    {
        AheadRowT row;
        row.rowId = result.getInt64(0);
        row.itemType = static_cast<uint8_t>(result.getInt(1));
        int length = 0;
        const auto* data = static_cast<const uint8_t*>(result.getBlob(2, length));
        row.blob.assign(data, data + (data != nullptr ? length : 0));
        row.flags = static_cast<uint16_t>(result.getInt(3) & 1);
        m_ahead.push_back(std::move(row));
        rc = result.next();
    }
    const bool finished = rc == ISConnectionC::RC_DONE || rc == ISConnectionC::RC_OK;
    // A row that failed (a value over the limit) is not covered: its own
    // read fails as it would have.
    if (m_ahead.empty() && !finished)
        return false;
    m_aheadJobId = ref.jobId();
    m_aheadFrom = ref.rowId();
    m_aheadToEnd = finished && static_cast<int>(m_ahead.size()) < READ_AHEAD_ROWS;
    m_aheadTo = m_ahead.empty() ? ref.rowId() : m_ahead.back().rowId;
    m_aheadChanges = m_connection.getChangeCount();
    return true;
}

const FSStorageC::AheadRowT* FSStorageC::findRecent(const FSRecordRefT& ref)
{
    if (m_recentCount == 0 || m_connection.getChangeCount() != m_recentChanges)
        return nullptr;
    for (size_t i = 0; i < m_recentCount; ++i)
    {
        RecentRowT& recent = m_recent[i];
        if (recent.jobId == ref.jobId() && recent.row.rowId == ref.rowId())
        {
            recent.used = ++m_recentClock;
            return &recent.row;
        }
    }
    return nullptr;
}

void FSStorageC::keepRecent(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob,
                            size_t length)
{
    if (m_connection.getChangeCount() != m_recentChanges)
    {
        m_recentCount = 0;
        m_recentChanges = m_connection.getChangeCount();
    }
    // The row itself, else a free place, else the one used longest ago.
    size_t at = 0;
    while (at < m_recentCount && (m_recent[at].jobId != ref.jobId() || m_recent[at].row.rowId != ref.rowId()))
        ++at;
    if (at == m_recentCount)
    {
        if (m_recentCount < RECENT_ROWS)
            ++m_recentCount;
        else
        {
            at = 0;
            for (size_t i = 1; i < RECENT_ROWS; ++i)
                if (m_recent[i].used < m_recent[at].used)
                    at = i;
        }
    }
    RecentRowT& recent = m_recent[at];
    recent.jobId = ref.jobId();
    recent.used = ++m_recentClock;
    recent.row.rowId = ref.rowId();
    recent.row.itemType = itemType;
    recent.row.flags = flags;
    recent.row.blob.assign(blob, blob + length);
}

void FSStorageC::beginPageRows(int jobId, int64_t after, bool everyRow)
{
    // A record reads a page row's bytes in place: its page stays as it is,
    // and this page's loads go their own way.
    m_pageRefused = m_pageHolds > 0;
    if (m_pageRefused)
        return;
    m_page.clear();
    m_pageBytes.clear();
    m_pageNext = 0;
    m_pageJobId = jobId;
    m_pageChanges = m_connection.getChangeCount();
    m_pageAfter = after;
    m_pageEveryRow = everyRow;
}

void FSStorageC::addPageRow(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob,
                            int length)
{
    if (m_pageRefused)
        return;
    // Only ascending rows of the page's job, so a load can search them.
    if (m_openFailed || ref.key < 0 || ref.jobId() != m_pageJobId ||
        (!m_page.empty() && m_page.back().rowId >= ref.rowId()) || ref.rowId() <= m_pageAfter)
    {
        // A row turned away: the page no longer holds every row up to its end.
        m_pageEveryRow = false;
        return;
    }
    const size_t n = blob != nullptr && length > 0 ? static_cast<size_t>(length) : 0;
    PageRowT row;
    row.rowId = ref.rowId();
    row.offset = m_pageBytes.size();
    row.length = n;
    row.itemType = itemType;
    row.flags = flags;
    m_pageBytes.insert(m_pageBytes.end(), blob, blob + n);
    m_page.push_back(row);
}

const FSStorageC::PageRowT* FSStorageC::searchPageRow(int64_t rowId) const
{
    const auto at = std::lower_bound(m_page.begin(), m_page.end(), rowId,
                                     [](const PageRowT& row, int64_t id) { return row.rowId < id; });
    return at != m_page.end() && at->rowId == rowId ? &*at : nullptr;
}

bool FSStorageC::nearestBeforeInPage(const FSRecordRefT& from, uint8_t itemType, int64_t& found) const
{
    if (!m_pageEveryRow || m_page.empty() || from.jobId() != m_pageJobId ||
        m_connection.getChangeCount() != m_pageChanges)
        return false;
    const int64_t rowId = from.rowId();
    const auto begin = m_page.begin();
    const auto end = m_page.end();
    if (rowId <= m_pageAfter || rowId > (end - 1)->rowId)
        return false;
    auto at = std::lower_bound(begin, end, rowId, [](const PageRowT& row, int64_t id) { return row.rowId < id; });
    // Every row of the job between the page's start and this one is here:
    // the last of the type among them is the answer; none, and it lies
    // before the page.
    while (at != begin)
    {
        --at;
        if (at->itemType == itemType)
        {
            found = at->rowId;
            return true;
        }
    }
    return false;
}

bool FSStorageC::isLoadedLately(const FSRecordRefT& ref) const
{
    // The page rows' loads are not copied to the rows loaded last (a walk's
    // every record): their rows say whether a load took them.
    if (!m_page.empty() && ref.jobId() == m_pageJobId && m_connection.getChangeCount() == m_pageChanges)
    {
        const PageRowT* row = findPageRow(ref.rowId());
        if (row != nullptr && row->taken)
            return true;
    }
    if (m_recentCount == 0 || m_connection.getChangeCount() != m_recentChanges)
        return false;
    for (size_t i = 0; i < m_recentCount; ++i)
        if (m_recent[i].jobId == ref.jobId() && m_recent[i].row.rowId == ref.rowId())
            return true;
    return false;
}

bool FSStorageC::loadRow(const FSRecordRefT& ref, uint8_t& itemType, uint16_t& flags, std::vector<uint8_t>& blob)
{
    if (m_openFailed || ref.key < 0)
        return false;
    // Not kept with the rows loaded last as well: the page rows answer its
    // loads again while they stand, and a walk takes every one of them.
    const uint8_t* pageBytes = nullptr;
    size_t pageLength = 0;
    if (takePageRow(ref, itemType, flags, pageBytes, pageLength))
    {
        blob.assign(pageBytes, pageBytes + pageLength);
        return true;
    }
    bool found = false;
    if (loadAhead(ref, found, itemType, flags, blob))
    {
        if (found)
            keepRecent(ref, itemType, flags, blob);
        return found;
    }
    if (const AheadRowT* recent = findRecent(ref))
    {
        itemType = recent->itemType;
        flags = recent->flags;
        blob = recent->blob;
        return true;
    }
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    if (isWalkingForwards(ref) && readAhead(ref, alias) && loadAhead(ref, found, itemType, flags, blob))
    {
        if (found)
            keepRecent(ref, itemType, flags, blob);
        return found;
    }
    for (size_t i = LOAD_HISTORY - 1; i > 0; --i)
    {
        m_lastJobIds[i] = m_lastJobIds[i - 1];
        m_lastRowIds[i] = m_lastRowIds[i - 1];
    }
    m_lastJobIds[0] = ref.jobId();
    m_lastRowIds[0] = ref.rowId();
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(ref.rowId())};
    ISResultT result;
    if (m_connection.query("SELECT fs_itemtype, fs_object, fs_flag1 FROM " + alias + ".fs_main WHERE fs_recid=?;",
                           &values, result) != ISConnectionC::RC_ROW)
        return false;
    itemType = static_cast<uint8_t>(result.getInt(0));
    int length = 0;
    const auto* data = static_cast<const uint8_t*>(result.getBlob(1, length));
    blob.assign(data, data + (data != nullptr ? length : 0));
    flags = static_cast<uint16_t>(result.getInt(2) & 1);
    keepRecent(ref, itemType, flags, blob);
    return true;
}

void FSStorageC::keepLoadedRow(const FSRecordRefT& ref, uint8_t itemType, uint16_t flags, const uint8_t* blob,
                               int length)
{
    if (m_openFailed || ref.key < 0)
        return;
    // Straight into the recent rows: the page's bytes are the row's.
    keepRecent(ref, itemType, flags, blob, blob != nullptr && length > 0 ? static_cast<size_t>(length) : 0);
}

bool FSStorageC::loadBlob(const FSRecordRefT& ref, std::vector<uint8_t>& blob)
{
    uint8_t type = 0;
    uint16_t flags = 0;
    return loadRow(ref, type, flags, blob);
}

bool FSStorageC::deleteRow(const FSRecordRefT& ref, uint8_t itemType)
{
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(ref.rowId())};
    const bool ok =
        m_connection.executeWith("DELETE FROM " + alias + ".fs_main WHERE fs_recid=?", values) == ISConnectionC::RC_OK;
    if (itemType == FS_ITEM_JOB)
        hasJobs(true);
    return ok;
}

bool FSStorageC::getFlags(const FSRecordRefT& ref, uint16_t& flags)
{
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(ref.rowId())};
    ISResultT result;
    if (m_connection.query("SELECT fs_flag1 FROM " + alias + ".fs_main WHERE fs_recid=?;", &values, result) !=
        ISConnectionC::RC_ROW)
        return false;
    flags = static_cast<uint16_t>(result.getInt(0) & 1);
    return true;
}

bool FSStorageC::setFlags(const FSRecordRefT& ref, uint16_t flags)
{
    if (m_openFailed || m_memoryFull)
        return false;
    uint16_t stored = 0;
    if (!getFlags(ref, stored))
        return false;
    if (stored == (flags & 1))
        return false;
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(flags & 1), ISBindValueT::ofInt(ref.rowId())};
    return m_connection.executeWith("UPDATE " + alias + ".fs_main SET fs_flag1=? WHERE fs_recid=?;", values) ==
           ISConnectionC::RC_OK;
}

bool FSStorageC::getItemType(const FSRecordRefT& ref, uint8_t& itemType)
{
    if (m_openFailed || ref.key < 0)
        return false;
    if (const AheadRowT* recent = findRecent(ref))
    {
        itemType = recent->itemType;
        return true;
    }
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(ref.rowId())};
    ISResultT result;
    if (m_connection.query("SELECT fs_itemtype FROM " + alias + ".fs_main WHERE fs_recid=?;", &values, result) !=
        ISConnectionC::RC_ROW)
        return false;
    itemType = static_cast<uint8_t>(result.getInt(0));
    return true;
}

int FSStorageC::getContentType(const FSRecordRefT& ref)
{
    if (m_openFailed || ref.key < 0)
        return 0;
    std::string name;
    int contentType = 0;
    return m_database.getJobOfId(ref.jobId(), name, contentType) ? contentType : 0;
}

bool FSStorageC::readTextColumn(const std::string& sql, const ISConnectionC::ValuesT& values, std::string& text)
{
    ISResultT result;
    if (m_connection.query(sql, &values, result) != ISConnectionC::RC_ROW)
        return false;
    const int length = result.getTextLength(0);
    text = length > FS_TEXT_MAX ? std::string() : std::string(result.getText(0), static_cast<size_t>(length));
    return true;
}

bool FSStorageC::getJobName(const FSRecordRefT& ref, std::string& name)
{
    if (m_openFailed || ref.key < 0)
        return false;
    // Every record read names its job: the registry's row is read once.
    std::string registered;
    int contentType = 0;
    if (!m_database.getJobOfId(ref.jobId(), registered, contentType))
        return false;
    name = registered.size() > static_cast<size_t>(FS_TEXT_MAX) ? std::string() : registered;
    return true;
}

bool FSStorageC::findNearestOfType(const FSRecordRefT& from, uint8_t itemType, bool before, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    std::string alias;
    if (!aliasOf(from, alias))
        return false;
    const int64_t rowId = from.rowId();
    const NearestBeforeT& last = m_nearestBefore;
    if (before && last.valid && last.jobId == from.jobId() && last.itemType == itemType &&
        last.changes == m_connection.getChangeCount() && rowId >= last.from && (last.next < 0 || rowId <= last.next))
    {
        if (last.found < 0)
            return false;
        ref = FSRecordRefT::make(from.jobId(), last.found, itemType);
        return true;
    }
    int64_t found = -1;
    // A walk that reads its pages whole (a job export) has the rows before
    // this one at hand: a record's link to the station before it needs no
    // read of the job file of its own.
    if (before && nearestBeforeInPage(from, itemType, found))
    {
        ref = FSRecordRefT::make(from.jobId(), found, itemType);
        return true;
    }
    if (!before)
    {
        nearestOfType(alias, itemType, rowId, false, found);
        if (found < 0)
            return false;
        ref = FSRecordRefT::make(from.jobId(), found, itemType);
        return true;
    }
    // Looking back, the next row of the type at or after this one bounds the
    // rows that have the same answer: both asked in one statement, one read
    // of the job file (its locks and the journal's check) rather than two.
    int64_t next = -1;
    if (nearestAround(alias, itemType, rowId, found, next) == ISConnectionC::RC_ERROR)
        return false;
    m_nearestBefore = {true, from.jobId(), itemType, rowId, found, next, m_connection.getChangeCount()};
    if (found < 0)
        return false;
    ref = FSRecordRefT::make(from.jobId(), found, itemType);
    return true;
}

int FSStorageC::nearestOfType(const std::string& alias, uint8_t itemType, int64_t rowId, bool before, int64_t& found)
{
    found = -1;
    const std::string sql = "SELECT fs_recid FROM " + alias + ".fs_main INDEXED BY index_fs_item WHERE fs_itemtype=? AND " +
                            (before ? "fs_recid<? ORDER BY fs_recid DESC" : "fs_recid>=? ORDER BY fs_recid ASC") +
                            " LIMIT 1;";
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType), ISBindValueT::ofInt(rowId)};
    ISResultT result;
    const int rc = m_connection.query(sql, &values, result);
    if (rc == ISConnectionC::RC_ROW)
    {
        found = result.getInt64(0);
        return rc;
    }
    // Only a finished query says there is none.
    return rc == ISConnectionC::RC_DONE || rc == ISConnectionC::RC_OK ? ISConnectionC::RC_DONE : ISConnectionC::RC_ERROR;
}

int FSStorageC::nearestAround(const std::string& alias, uint8_t itemType, int64_t rowId, int64_t& before, int64_t& next)
{
    before = -1;
    next = -1;
    const std::string rows = "SELECT fs_recid FROM " + alias + ".fs_main INDEXED BY index_fs_item WHERE fs_itemtype=?1 AND ";
    const std::string sql = "SELECT (" + rows + "fs_recid<?2 ORDER BY fs_recid DESC LIMIT 1), (" + rows +
                            "fs_recid>=?2 ORDER BY fs_recid ASC LIMIT 1);";
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType), ISBindValueT::ofInt(rowId)};
    ISResultT result;
    if (m_connection.query(sql, &values, result) != ISConnectionC::RC_ROW)
        return ISConnectionC::RC_ERROR;
    if (!result.isNull(0))
        before = result.getInt64(0);
    if (!result.isNull(1))
        next = result.getInt64(1);
    return before >= 0 ? ISConnectionC::RC_ROW : ISConnectionC::RC_DONE;
}

bool FSStorageC::getTextId(const FSRecordRefT& ref, std::string& textId)
{
    std::string alias;
    if (!aliasOf(ref, alias))
        return false;
    return readTextColumn("SELECT fs_textid FROM " + alias + ".fs_main WHERE fs_recid=?;",
                          ISConnectionC::ValuesT{ISBindValueT::ofInt(ref.rowId())}, textId);
}

bool FSStorageC::findRowsByTextId(const std::string* jobName, int contentType, uint8_t itemType,
                                  const std::string& text, std::vector<FSRecordRefT>& refs)
{
    refs.clear();
    if (m_openFailed)
        return false;
    std::vector<int> jobIds;
    if (jobName != nullptr)
    {
        std::string alias;
        int jobId = 0;
        if (m_database.lookupJob(*jobName, contentType, alias, jobId) != ISDatabaseC::LOOKUP_OK)
            return false;
        jobIds.push_back(jobId);
    }
    else
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofInt(contentType)};
        ISResultT result;
        int rc = m_connection.query("SELECT fs_jobid FROM temp.fs_jobs WHERE fs_contenttype=?;", &values, result);
        for (; rc == ISConnectionC::RC_ROW; rc = result.next())
            jobIds.push_back(result.getInt(0));
        if (rc != ISConnectionC::RC_DONE && rc != ISConnectionC::RC_OK)
            return false;
    }
    const std::string upper = upperTextId(text.substr(0, static_cast<size_t>(FS_TEXT_MAX)));
    for (int jobId : jobIds)
    {
        std::string alias;
        if (!m_database.getSchemaOfJob(jobId, alias))
            return false;
        ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType), ISBindValueT::ofText(upper),
                                      ISBindValueT::ofInt(0)};
        ISResultT result;
        int rc = m_connection.query("SELECT fs_recid FROM " + alias +
                                        ".fs_main INDEXED BY index_fs_textid WHERE fs_itemtype=? AND fs_textid=? "
                                        "AND fs_flag1=? ORDER BY fs_recid;",
                                    &values, result);
        for (; rc == ISConnectionC::RC_ROW; rc = result.next())
            refs.push_back(FSRecordRefT::make(jobId, result.getInt64(0), itemType));
        if (rc != ISConnectionC::RC_DONE && rc != ISConnectionC::RC_OK)
            return false;
    }
    return true;
}

int FSStorageC::queryRowsOfType(const std::string& jobName, int contentType, uint8_t itemType, ISResultT& rows,
                                int& jobId)
{
    if (m_openFailed)
        return ISConnectionC::RC_ERROR;
    std::string alias;
    switch (m_database.lookupJob(jobName, contentType, alias, jobId))
    {
    case ISDatabaseC::LOOKUP_OK:
        break;
    case ISDatabaseC::LOOKUP_NOT_REGISTERED:
        return ISConnectionC::RC_DONE;
    default:
        return ISConnectionC::RC_ERROR;
    }
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(itemType), ISBindValueT::ofInt(0)};
    return m_connection.query("SELECT fs_recid, fs_object, fs_flag1 FROM " + alias +
                                  ".fs_main WHERE fs_itemtype=? AND fs_flag1=? ORDER BY fs_recid;",
                              &values, rows);
}

bool FSStorageC::deleteJobs(const std::string* jobName, int contentType)
{
    if (m_openFailed)
        return false;
    std::vector<std::string> aliases;
    {
        ISConnectionC::ValuesT values;
        std::string sql;
        if (jobName != nullptr)
        {
            values = {ISBindValueT::ofText(*jobName), ISBindValueT::ofInt(contentType)};
            sql = "SELECT fs_dbname FROM temp.fs_jobs WHERE fs_jobname=? AND fs_contenttype=?;";
        }
        else
        {
            values = {ISBindValueT::ofInt(contentType)};
            sql = "SELECT fs_dbname FROM temp.fs_jobs WHERE fs_contenttype=?;";
        }
        ISResultT result;
        int rc = m_connection.query(sql, &values, result);
        while (rc == ISConnectionC::RC_ROW)
        {
            aliases.emplace_back(result.getText(0));
            rc = result.next();
        }
    }
    bool ok = !aliases.empty();
    for (const std::string& alias : aliases)
    {
        if (!m_database.deleteJobDatabase(alias))
            ok = false;
    }
    if (!aliases.empty())
        hasJobs(true);
    return ok;
}
