#include "app/storage/FSR3dAlignmentIteratorExtendC.h"

#include <cstring>

#include "app/storage/FSR3dAlignmentC.h"

bool FSR3dAlignmentIteratorExtendC::start(bool last)
{
    const bool started = FSR3dAlignmentIteratorC::start(last);
    m_seam = getCount() <= 0;
    return started;
}

bool FSR3dAlignmentIteratorExtendC::next()
{
    if (getCount() > 0 && m_seam)
    {
        m_seam = false;
        if (isLast())
            return FSR3dAlignmentIteratorC::next();
        return getPosition() != 0;
    }
    const bool moved = FSR3dAlignmentIteratorC::next();
    if (m_stopAtSeam && isFirst())
        m_seam = true;
    return moved;
}

bool FSR3dAlignmentIteratorExtendC::previous()
{
    if (getCount() > 0 && m_seam)
    {
        m_seam = false;
        if (isFirst())
            return FSR3dAlignmentIteratorC::previous();
        return getPosition() != 0;
    }
    const bool moved = FSR3dAlignmentIteratorC::previous();
    if (m_stopAtSeam && isLast() && getPosition() != 0)
        m_seam = true;
    return moved;
}

bool FSR3dAlignmentIteratorExtendC::findJob(const char* name, bool last)
{
    start(last);
    if (name == nullptr || getCount() <= 0 || getPosition() == 0)
        return false;
    for (;;)
    {
        FSRecordRefT ref;
        getCurrentRef(ref);
        FSR3dAlignmentC alignment;
        if (alignment.load(ref) && std::strcmp(alignment.getJobName(), name) == 0)
            return true;
        if (last ? isFirst() : isLast())
        {
            if (m_stopAtSeam)
                m_seam = true;
            return false;
        }
        const bool moved = last ? FSR3dAlignmentIteratorC::previous() : FSR3dAlignmentIteratorC::next();
        if (!moved)
            return false;
    }
}
