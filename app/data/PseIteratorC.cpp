/*
 * Narrows the storage iterator by item type, job and point id, then starts it at the front. The
 * type set is separate from the searches: selectItemTypes replaces it, and searchInJob and
 * searchAllJobs leave it as it is. Both searches settle the job and the id filter before start, so
 * the first record already obeys them.
 */
#include "app/data/PseIteratorC.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/storage/FSTypes.h"

namespace
{
const std::int32_t PSE_ITERATOR_MINING_PROPERTY = 312;
const std::int32_t PSE_ITERATOR_MAX_ID = 16;

bool pseIteratorHasMining()
{
    return devHasProperty(static_cast<CSV::SensorTypePropertyT>(PSE_ITERATOR_MINING_PROPERTY));
}
} // namespace

PseIteratorC::PseIteratorC()
{
    clearItemTypes();
    addItemType(FS_ITEM_MEASUREMENT);
    addItemType(FS_ITEM_FIXED_POINT);
    if (pseIteratorHasMining())
        addItemType(FS_ITEM_UGT_FIXED_POINT);
}

PseIteratorC::~PseIteratorC() = default;

bool PseIteratorC::start(bool fromEnd)
{
    return FSItemIteratorC::start(fromEnd);
}

void PseIteratorC::selectItemTypes(std::uint32_t mask)
{
    clearItemTypes();
    if ((mask & PSE_TYPE_MEASUREMENT) != 0)
        addItemType(FS_ITEM_MEASUREMENT);
    if ((mask & PSE_TYPE_STATION) != 0)
        addItemType(FS_ITEM_STATION);
    if ((mask & PSE_TYPE_HIDDEN_POINT) != 0)
        addItemType(FS_ITEM_HIDDEN_POINT_TARGET);
    if ((mask & PSE_TYPE_FIXED_POINT) != 0)
        addItemType(FS_ITEM_FIXED_POINT);
    // Without the property the mining bits are dropped: a mask of 0x30 then adds no type and ends
    // at FS_ITEM_NONE below.
    if (pseIteratorHasMining())
    {
        if ((mask & PSE_TYPE_MINING_TARGET) != 0)
            addItemType(FS_ITEM_UGT_TARGET_POINT);
        if ((mask & PSE_TYPE_MINING_FIXED_POINT) != 0)
            addItemType(FS_ITEM_UGT_FIXED_POINT);
    }
    // No type selected must find nothing, not every record: a type no row
    // has stands in.
    if (!hasItemTypes())
        addItemType(FS_ITEM_NONE);
}

bool PseIteratorC::searchInJob(const char* jobName, const char* pointId)
{
    setJobName(jobName);
    applyPointIdFilter(pointId);
    return start(false);
}

bool PseIteratorC::searchAllJobs(const char* pointId)
{
    clearJobName();
    applyPointIdFilter(pointId);
    return start(false);
}

void PseIteratorC::applyPointIdFilter(const char* pointId)
{
    invalidate();
    std::int32_t length = pointId != nullptr ? static_cast<std::int32_t>(std::strlen(pointId)) : 0;
    // A longer id is cut, so 20 characters filter on their first 16. The zeroed 17-byte buffer
    // keeps its terminator.
    if (length > PSE_ITERATOR_MAX_ID)
        length = PSE_ITERATOR_MAX_ID;
    m_filterLength = length;
    std::memset(m_filterText, 0, sizeof m_filterText);
    // Null and empty ids both remove the filter, so records are not narrowed by id.
    if (length > 0)
    {
        m_filterSet = 1;
        std::memcpy(m_filterText, pointId, static_cast<std::size_t>(length));
        setTextIdFilter(m_filterText);
    }
    else
    {
        m_filterSet = 0;
        clearTextIdFilter();
    }
}

void PseIteratorC::rewindToFirst()
{
    // With 5 records and the cursor on the third, three steps lead through the fourth and fifth to
    // the first.
    const int count = getCount();
    if (count <= 0)
        return;
    // The iterator wraps, so at most count steps lead back to the first.
    for (int step = 0; step < count && !isFirst(); ++step)
        next();
}
