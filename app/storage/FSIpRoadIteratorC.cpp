#include "app/storage/FSIpRoadIteratorC.h"

#include <cstring>

#include "app/storage/FSStorageC.h"

bool FSIpRoadIteratorC::start(bool last)
{
    m_pointId.clear();
    m_exact = false;
    clearTextIdFilter();
    return startOn(m_contentType, nullptr, m_itemType, true, last);
}

bool FSIpRoadIteratorC::open(const char* jobName)
{
    m_pointId.clear();
    m_exact = false;
    clearTextIdFilter();
    return startOn(m_contentType, jobName != nullptr ? jobName : "", m_itemType, true, false);
}

bool FSIpRoadIteratorC::open(const char* jobName, const char* pointId)
{
    m_exact = false;
    m_pointId.set(pointId);
    if (!m_pointId.isActive())
        return open(jobName);
    // The bound filter of the query: "*" none, a pattern with "*", else the
    // id (upper-cased as the text-id column holds it).
    setTextIdFilter(m_pointId.text());
    const bool on = startOn(m_contentType, jobName != nullptr ? jobName : "", m_itemType, true, false);
    if (std::strchr(m_pointId.text(), '*') != nullptr)
        return on;
    m_exactRecords.clear();
    const bool wrap = getWrapAround();
    setWrapAround(false);
    for (bool more = on; more; more = FSItemIteratorC::next())
    {
        FSRecordRefT ref;
        FSItemIteratorC::getCurrentRef(ref);
        if (holdsExactId(ref))
            m_exactRecords.push_back(ref);
    }
    setWrapAround(wrap);
    m_exact = true;
    m_exactPosition = m_exactRecords.empty() ? 0 : 1;
    return m_exactPosition != 0;
}

bool FSIpRoadIteratorC::holdsExactId(const FSRecordRefT& ref) const
{
    std::vector<uint8_t> blob;
    if (!FSStorageC::getInstance()->loadBlob(ref, blob) || blob.size() < 2)
        return false;
    // The type byte, then the id and its terminating zero.
    const size_t length = static_cast<size_t>(m_pointId.length());
    return blob.size() >= length + 2 && std::memcmp(blob.data() + 1, m_pointId.text(), length) == 0 &&
           blob[length + 1] == 0;
}

void FSIpRoadIteratorC::getCurrentRef(FSRecordRefT& ref) const
{
    if (!m_exact)
    {
        FSItemIteratorC::getCurrentRef(ref);
        return;
    }
    ref = m_exactPosition > 0 ? m_exactRecords[static_cast<size_t>(m_exactPosition - 1)] : FSRecordRefT::empty();
}

bool FSIpRoadIteratorC::next()
{
    if (!m_exact)
        return FSItemIteratorC::next();
    if (m_exactPosition == 0)
        return false;
    if (m_exactPosition < static_cast<int>(m_exactRecords.size()))
        ++m_exactPosition;
    else
        m_exactPosition = getWrapAround() ? 1 : 0;
    return m_exactPosition != 0;
}

bool FSIpRoadIteratorC::previous()
{
    if (!m_exact)
        return FSItemIteratorC::previous();
    if (m_exactPosition == 0)
        return false;
    if (m_exactPosition > 1)
        --m_exactPosition;
    else
        m_exactPosition = getWrapAround() ? static_cast<int>(m_exactRecords.size()) : 0;
    return m_exactPosition != 0;
}

bool FSIpRoadIteratorC::isFirst() const
{
    return m_exact ? m_exactPosition == 1 : FSItemIteratorC::isFirst();
}

bool FSIpRoadIteratorC::isLast() const
{
    return m_exact ? m_exactPosition == static_cast<int>(m_exactRecords.size()) : FSItemIteratorC::isLast();
}

int FSIpRoadIteratorC::getCount()
{
    return m_exact ? static_cast<int>(m_exactRecords.size()) : FSItemIteratorC::getCount();
}

int FSIpRoadIteratorC::getPosition() const
{
    return m_exact ? m_exactPosition : FSItemIteratorC::getPosition();
}

int FSIpRoadIteratorC::count()
{
    return m_exact ? static_cast<int>(m_exactRecords.size()) : FSItemIteratorC::count();
}
