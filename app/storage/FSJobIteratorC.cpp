#include "app/storage/FSJobIteratorC.h"

#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

void FSJobIteratorC::setTypes()
{
    m_jobs.clearContentTypes();
    m_jobs.addContentType(FS_CONTENT_MEASUREMENT);
    m_jobs.addContentType(FS_CONTENT_FIXPOINT);
}

bool FSJobIteratorC::start(bool fromEnd)
{
    m_position = 0;
    m_name.clear();
    setTypes();
    m_jobs.execute();
    m_count = m_jobs.getCount();
    if (m_count <= 0)
        return false;
    if (fromEnd)
    {
        m_position = m_count;
        return m_jobs.last(m_name);
    }
    m_position = 1;
    return m_jobs.first(m_name);
}

bool FSJobIteratorC::next()
{
    if (m_position == 0)
        return false;
    if (m_jobs.next(m_name))
    {
        ++m_position;
        return true;
    }
    m_position = 0;
    if (m_wrapAround && m_jobs.first(m_name))
        m_position = 1;
    return m_position != 0;
}

bool FSJobIteratorC::previous()
{
    if (m_position == 0)
        return false;
    if (m_position != 1 && m_jobs.previous(m_name))
    {
        --m_position;
        return true;
    }
    m_position = 0;
    if (m_wrapAround && m_jobs.last(m_name))
        m_position = m_count;
    return m_position != 0;
}

const char* FSJobIteratorC::getJobName() const
{
    return m_position == 0 ? nullptr : m_name.c_str();
}

int FSJobIteratorC::count()
{
    setTypes();
    m_jobs.execute();
    return m_jobs.getCount();
}

bool FSJobIteratorC::hasJobs()
{
    return FSStorageC::getInstance()->hasJobs(false);
}
