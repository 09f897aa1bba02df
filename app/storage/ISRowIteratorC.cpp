/*
 * Runs a query from start to end within execute: old values and the count are cleared, the derived
 * class builds the statement, and rows are read before the result closes. A sort order has effect
 * only where getOrderBy's text is put into the statement.
 */
#include "app/storage/ISRowIteratorC.h"

#include "app/storage/FSStorageC.h"

namespace IndexedStorage
{

FSStorageC* ISRowIteratorC::storage()
{
    return FSStorageC::getInstance();
}

ISConnectionC& ISRowIteratorC::connection()
{
    return FSStorageC::getInstance()->getConnection();
}

// An unknown key sorts by fs_recid. SORT_JOB with SORT_DESC gives "ORDER BY fs_job DESC ",
// trailing space included.
std::string ISRowIteratorC::getOrderBy() const
{
    if (!m_sortOn)
        return std::string();
    std::string order = "ORDER BY ";
    switch (m_sortKey)
    {
    case SORT_JOB:
        order += "fs_job ";
        break;
    case SORT_TEXTID:
        order += "fs_textid ";
        break;
    default:
        order += "fs_recid ";
        break;
    }
    order += m_sortDirection == SORT_DESC ? "DESC " : "ASC ";
    return order;
}

bool ISRowIteratorC::fetchRows()
{
    reset();
    return false;
}

void ISRowIteratorC::reset()
{
    m_count = 0;
}

void ISRowIteratorC::setSortOrder(int key, int direction)
{
    m_sortOn = true;
    m_sortKey = key;
    m_sortDirection = direction;
}

void ISRowIteratorC::clearSortOrder()
{
    m_sortOn = false;
}

bool ISRowIteratorC::execute()
{
    if (storage()->isOpenFailed())
        return false;
    m_values.clear();
    reset();
    buildQuery();
    bool ok = false;
    // Any code other than RC_ROW skips fetchRows and makes execute return false.
    if (connection().query(m_statement, &m_values, m_result) == ISConnectionC::RC_ROW)
        ok = fetchRows();
    m_result.close();
    return ok;
}

} // namespace IndexedStorage
