#include "app/storage/FSMeasurementIteratorC.h"

#include <cstring>

void FSMeasurementIteratorC::setPattern(const char* pattern)
{
    invalidate();
    const size_t n = pattern != nullptr ? std::strlen(pattern) : 0;
    m_patternLength = static_cast<int32_t>(n < FS_TEXT_MAX ? n : FS_TEXT_MAX);
    if (m_patternLength == 0)
    {
        clearPattern();
        return;
    }
    std::memcpy(m_pattern, pattern, static_cast<size_t>(m_patternLength));
    m_pattern[m_patternLength] = '\0';
    m_patternActive = true;
    setTextIdFilter(m_pattern);
}

void FSMeasurementIteratorC::clearPattern()
{
    invalidate();
    m_patternActive = false;
    m_patternLength = 0;
    m_pattern[0] = '\0';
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
