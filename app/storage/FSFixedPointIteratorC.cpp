#include "app/storage/FSFixedPointIteratorC.h"

void FSFixedPointIteratorC::setPattern(const char* pattern)
{
    invalidate();
    if (!m_pattern.set(pattern))
    {
        clearPattern();
        return;
    }
    setTextIdFilter(m_pattern.text());
}

void FSFixedPointIteratorC::clearPattern()
{
    invalidate();
    m_pattern.clear();
    clearTextIdFilter();
}

bool FSFixedPointIteratorC::run(const char* jobName, const char* pattern, uint8_t itemType, bool last)
{
    invalidate();
    setContentType(FS_CONTENT_FIXPOINT);
    setJobName(jobName);
    if (pattern != nullptr)
        setPattern(pattern);
    else
        clearPattern();
    clearItemTypes();
    if (itemType != 0)
    {
        addItemType(itemType);
    }
    else
    {
        addItemType(FS_ITEM_FIXED_POINT);
        addItemType(FS_ITEM_UGT_FIXED_POINT);
    }
    return FSItemIteratorC::start(last);
}

bool FSFixedPointIteratorC::start(bool last)
{
    return run(nullptr, nullptr, 0, last);
}

bool FSFixedPointIteratorC::startWithPattern(const char* pattern)
{
    return run(nullptr, pattern != nullptr ? pattern : "", 0, false);
}

bool FSFixedPointIteratorC::open(const char* jobName)
{
    return run(jobName != nullptr ? jobName : "", nullptr, 0, false);
}

bool FSFixedPointIteratorC::openWithPattern(const char* jobName, const char* pattern)
{
    return run(jobName != nullptr ? jobName : "", pattern != nullptr ? pattern : "", 0, false);
}

bool FSFixedPointIteratorC::openWithPatternAndType(const char* jobName, const char* pattern, uint8_t itemType)
{
    return run(jobName != nullptr ? jobName : "", pattern != nullptr ? pattern : "", itemType, false);
}

bool FSFixedPointIteratorC::startWithPatternAndType(const char* pattern, uint8_t itemType)
{
    return run(nullptr, pattern != nullptr ? pattern : "", itemType, false);
}

bool FSFixedPointIteratorC::openExact(const char* jobName, const char* pointId)
{
    invalidate();
    setContentType(FS_CONTENT_FIXPOINT);
    setJobName(jobName != nullptr ? jobName : "");
    m_pattern.clear();
    setTextIdExact(pointId);
    clearItemTypes();
    addItemType(FS_ITEM_FIXED_POINT);
    addItemType(FS_ITEM_UGT_FIXED_POINT);
    return FSItemIteratorC::start(false);
}
