#include "app/storage/FSR3dJobIteratorC.h"

#include "app/storage/FSTypes.h"

void FSR3dJobIteratorC::setTypes()
{
    m_jobs.clearContentTypes();
    m_jobs.addContentType(FS_CONTENT_ALIGNMENT);
}

bool FSR3dJobIteratorC::start(bool last)
{
    m_position = 0;
    m_name.clear();
    setTypes();
    m_jobs.execute();
    m_count = m_jobs.getCount();
    if (m_count <= 0)
    {
        m_count = m_count < 0 ? 0 : m_count;
        return false;
    }
    if (last)
    {
        m_position = m_count;
        return m_jobs.last(m_name);
    }
    m_position = 1;
    return m_jobs.first(m_name);
}

bool FSR3dJobIteratorC::next()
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

bool FSR3dJobIteratorC::previous()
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

const char* FSR3dJobIteratorC::getCurrent() const
{
    return m_position == 0 ? nullptr : m_name.c_str();
}

int FSR3dJobIteratorC::count()
{
    setTypes();
    m_jobs.execute();
    m_count = m_jobs.getCount();
    return m_count;
}
