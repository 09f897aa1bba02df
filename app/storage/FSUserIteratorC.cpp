#include "app/storage/FSUserIteratorC.h"

bool FSUserIteratorC::start(bool last)
{
    setContentType(FS_CONTENT_MEASUREMENT);
    return FSItemIteratorC::start(last);
}

void FSUserIteratorC::setPattern(const char* pattern)
{
    invalidate();
    if (!m_pattern.set(pattern))
    {
        clearPattern();
        return;
    }
    setTextIdFilter(m_pattern.text());
}

void FSUserIteratorC::clearPattern()
{
    invalidate();
    m_pattern.clear();
    clearTextIdFilter();
}
