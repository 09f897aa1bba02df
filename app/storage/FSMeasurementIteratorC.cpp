#include "app/storage/FSMeasurementIteratorC.h"

void FSMeasurementIteratorC::setPattern(const char* pattern)
{
    invalidate();
    if (!m_pattern.set(pattern))
    {
        clearPattern();
        return;
    }
    setTextIdFilter(m_pattern.text());
}

void FSMeasurementIteratorC::clearPattern()
{
    invalidate();
    m_pattern.clear();
    clearTextIdFilter();
}

bool FSMeasurementIteratorC::run(const char* jobName, const char* pattern, bool last)
{
    invalidate();
    setContentType(FS_CONTENT_MEASUREMENT);
    clearItemTypes();
    addItemType(FS_ITEM_MEASUREMENT);
    setJobName(jobName);
    if (pattern != nullptr)
        setPattern(pattern);
    else
        clearPattern();
    return FSItemIteratorC::start(last);
}

bool FSMeasurementIteratorC::start(bool last)
{
    return run(nullptr, nullptr, last);
}

bool FSMeasurementIteratorC::startWithPattern(const char* pattern)
{
    return run(nullptr, pattern != nullptr ? pattern : "", false);
}

bool FSMeasurementIteratorC::open(const char* jobName)
{
    return run(jobName != nullptr ? jobName : "", nullptr, false);
}

bool FSMeasurementIteratorC::openWithPattern(const char* jobName, const char* pattern)
{
    return run(jobName != nullptr ? jobName : "", pattern != nullptr ? pattern : "", false);
}

bool FSMeasurementIteratorC::openWithPatternFrom(const char* jobName, const char* pattern, bool last)
{
    return run(jobName != nullptr ? jobName : "", pattern != nullptr ? pattern : "", last);
}
