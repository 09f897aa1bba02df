/*
 * Builds a query over temp.fs_jobs, copies the names it yields into memory and then walks a cursor
 * over that copy. A changed content type filter shows only after buildQuery and fetchRows have run
 * again. The moves share m_cursor and hand the name out through nameAt.
 */
#include "app/storage/ISJobIteratorC.h"

#include "app/storage/FSTypes.h"

namespace IndexedStorage
{

void ISJobIteratorC::addContentType(int contentType)
{
    m_contentTypesOn = true;
    m_contentTypes.push_back(contentType);
}

void ISJobIteratorC::clearContentTypes()
{
    m_contentTypesOn = false;
    m_contentTypes.clear();
}

void ISJobIteratorC::buildQuery()
{
    m_values.clear();
    if (!m_contentTypesOn || m_contentTypes.empty())
    {
        m_statement = "SELECT fs_jobname FROM temp.fs_jobs GROUP BY fs_jobname";
        return;
    }
    std::string conditions;
    for (int type : m_contentTypes)
    {
        // Types 3 and 5 give "( fs_contenttype=? OR fs_contenttype=? )", with 3 and 5 bound in
        // that order.
        if (!conditions.empty())
            conditions += "OR ";
        conditions += "fs_contenttype=? ";
        m_values.push_back(ISBindValueT::ofInt(type));
    }
    m_statement = "SELECT fs_jobname FROM temp.fs_jobs WHERE ( " + conditions + ") GROUP BY fs_jobname";
}

bool ISJobIteratorC::fetchRows()
{
    m_names.clear();
    // The result must already stand on its first row, which is read before next() is called.
    int rc = ISConnectionC::RC_ROW;
    while (rc == ISConnectionC::RC_ROW && static_cast<int>(m_names.size()) < MAX_NAMES)
    {
        m_names.emplace_back(m_result.getText(0));
        rc = m_result.next();
    }
    m_count = static_cast<int>(m_names.size());
    m_cursor = 0;
    return m_count > 0;
}

void ISJobIteratorC::reset()
{
    // The content type filter survives a reset.
    ISRowIteratorC::reset();
    m_names.clear();
    m_cursor = 0;
}

bool ISJobIteratorC::nameAt(size_t index, std::string& name) const
{
    if (index >= m_names.size() || m_names[index].size() > FS_TEXT_MAX)
    {
        name.clear();
        return false;
    }
    name = m_names[index];
    return true;
}

bool ISJobIteratorC::first(std::string& name)
{
    if (m_names.empty())
        return false;
    m_cursor = 0;
    return nameAt(m_cursor, name);
}

bool ISJobIteratorC::last(std::string& name)
{
    if (m_names.empty())
        return false;
    m_cursor = m_names.size() - 1;
    return nameAt(m_cursor, name);
}

bool ISJobIteratorC::next(std::string& name)
{
    // Adding to the cursor instead of subtracting from the unsigned size keeps an empty list from
    // wrapping round.
    if (m_cursor + 1 >= m_names.size())
        return false;
    // The cursor stays advanced even if nameAt refuses an overlong name, so another call goes past
    // it.
    ++m_cursor;
    return nameAt(m_cursor, name);
}

bool ISJobIteratorC::previous(std::string& name)
{
    if (m_names.empty() || m_cursor == 0)
        return false;
    --m_cursor;
    return nameAt(m_cursor, name);
}

bool ISJobIteratorC::getCurrent(std::string& name) const
{
    return nameAt(m_cursor, name);
}

} // namespace IndexedStorage
