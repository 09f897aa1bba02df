#include "app/storage/FSItemIteratorC.h"

#include <algorithm>

#include "app/storage/FSTypes.h"

namespace
{
const uint8_t POINT_TYPES[] = {2, 3, 68, 6, 14, 89, 81, 10, 23, 26, 33, 71, 112, 113, 114, 115, 53};
const uint8_t OTHER_TYPES[] = {9,  4,  5,  69, 70, 7,  8,  16, 17, 21, 13, 15, 22, 24, 25, 35, 36, 27, 28, 29, 30,
                               31, 32, 34, 72, 73, 74, 82, 83, 84, 85, 86, 87, 88, 90, 37, 38, 39, 40, 41, 42, 43,
                               44, 45, 46, 47, 48, 49, 50, 51, 91, 93, 96, 94, 95, 98, 52, 54, 55, 57, 58};
} // namespace

void FSItemIteratorC::invalidate()
{
    m_position = 0;
    m_count = -1;
}

bool FSItemIteratorC::startOn(int contentType, const char* jobName, uint8_t itemType, bool unflaggedOnly,
                              bool last)
{
    invalidate();
    setContentType(contentType);
    setJobName(jobName);
    clearItemTypes();
    addItemType(itemType);
    setUnflaggedOnly(unflaggedOnly ? 1 : 0);
    return FSItemIteratorC::start(last);
}

void FSItemIteratorC::setJobName(const char* name)
{
    m_records.setJobName(name);
    invalidate();
}

void FSItemIteratorC::setContentType(int contentType)
{
    m_records.setContentType(contentType);
    invalidate();
}

void FSItemIteratorC::clearContentType()
{
    m_records.clearContentType();
    invalidate();
}

void FSItemIteratorC::setTextIdFilter(const char* text)
{
    m_records.setTextIdFilter(text);
    invalidate();
}

void FSItemIteratorC::setTextIdPattern(const char* pattern, int mode)
{
    m_records.setTextIdPattern(pattern, mode);
    invalidate();
}

void FSItemIteratorC::setTextIdExact(const char* text)
{
    m_records.setTextIdExact(text);
    invalidate();
}

void FSItemIteratorC::clearTextIdFilter()
{
    m_records.clearTextIdFilter();
    invalidate();
}

void FSItemIteratorC::setUnflaggedOnly(int mode)
{
    m_records.setFlagFilter(mode == 1, 0);
    invalidate();
}

void FSItemIteratorC::addItemType(uint8_t type)
{
    if (std::find(m_types.begin(), m_types.end(), type) == m_types.end() &&
        static_cast<int>(m_types.size()) < MAX_TYPES)
        m_types.push_back(type);
    m_count = -1;
}

void FSItemIteratorC::addItemTypeGroup(int group, bool pointsOnly)
{
    m_types.clear();
    if (group == 1)
    {
        for (uint8_t t : POINT_TYPES)
            addItemType(t);
        if (!pointsOnly)
        {
            for (uint8_t t : OTHER_TYPES)
                addItemType(t);
        }
    }
    else if (group == 2)
    {
        addItemType(FS_ITEM_FIXED_POINT);
        addItemType(FS_ITEM_UGT_FIXED_POINT);
    }
    else
    {
        for (int t = 1; t <= FS_ITEM_LAST; ++t)
            addItemType(static_cast<uint8_t>(t));
    }
    m_count = -1;
}

void FSItemIteratorC::clearItemTypes()
{
    m_types.clear();
    m_count = -1;
}

void FSItemIteratorC::setSortOrder(int key, bool ascending)
{
    m_sortKey = key;
    m_ascending = ascending;
    invalidate();
}

void FSItemIteratorC::getSortOrder(int& key, bool& ascending) const
{
    key = m_sortKey;
    ascending = m_ascending;
}

void FSItemIteratorC::handOver()
{
    m_records.clearItemTypes();
    for (uint8_t t : m_types)
        m_records.addItemType(t);
    m_records.setSortOrder(m_sortKey == SORT_TEXT_ID ? IndexedStorage::ISRowIteratorC::SORT_TEXTID
                                                     : IndexedStorage::ISRowIteratorC::SORT_RECID,
                           m_ascending ? IndexedStorage::ISRowIteratorC::SORT_ASC
                                       : IndexedStorage::ISRowIteratorC::SORT_DESC);
}

bool FSItemIteratorC::start(bool fromEnd)
{
    m_position = 0;
    handOver();
    const bool started = m_records.start();
    m_count = m_records.getTotal();
    if (!started)
        return false;
    FSRecordRefT ref;
    if (fromEnd)
    {
        if (!m_records.last(ref))
            return false;
        m_position = m_count;
        return true;
    }
    if (!m_records.first(ref))
        return false;
    m_position = 1;
    return true;
}

bool FSItemIteratorC::wrapAround()
{
    FSRecordRefT ref;
    m_position = 0;
    if (m_wrapAround && m_records.first(ref))
        m_position = 1;
    return m_position != 0;
}

bool FSItemIteratorC::previous()
{
    if (m_position == 0)
        return false;
    FSRecordRefT ref;
    if (m_position != 1 && m_records.previous(ref))
    {
        --m_position;
        return true;
    }
    m_position = 0;
    if (m_wrapAround && m_records.last(ref))
        m_position = m_count;
    return m_position != 0;
}

int FSItemIteratorC::getCount()
{
    if (m_count < 0)
        count();
    return m_count;
}

int FSItemIteratorC::count()
{
    handOver();
    m_records.start();
    m_count = m_records.getTotal();
    return m_count;
}

bool FSItemIteratorC::seekKey(int32_t key)
{
    if (m_count <= 0 || key < 0)
        return false;
    FSRecordRefT before;
    m_records.getCurrent(before);
    if (m_records.seek(key, true, false))
    {
        m_position = m_records.getCursor() + 1;
        return true;
    }
    // Back where it stood: a failed seek may have read other pages.
    if (m_position != 0 && before.key >= 0 && m_records.seek(before.key, true, false))
        m_position = m_records.getCursor() + 1;
    return false;
}

bool FSItemIteratorC::dropRows(const std::vector<FSRecordRefT>& gone)
{
    if (m_count <= 0 || m_position == 0)
        return false;
    // Rows of types the list does not walk hold no place in it.
    std::vector<FSRecordRefT> listed;
    for (const FSRecordRefT& ref : gone)
        if (m_types.empty() || ref.type == 0 || std::find(m_types.begin(), m_types.end(), ref.type) != m_types.end())
            listed.push_back(ref);
    if (!m_records.dropRows(listed))
        return false;
    m_count = m_records.getTotal();
    if (m_count == 0)
    {
        m_position = 0;
        return true;
    }
    if (m_records.getCursor() >= 0)
    {
        m_position = m_records.getCursor() + 1;
        return true;
    }
    // Nothing left before it: on the last record, which the next step wraps
    // from to the first, as it does after a start.
    FSRecordRefT ref;
    m_position = m_records.last(ref) ? m_count : 0;
    return true;
}

void FSItemIteratorC::loadAround()
{
    if (m_position != 0)
        m_records.loadAround();
}
