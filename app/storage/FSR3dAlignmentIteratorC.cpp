#include "app/storage/FSR3dAlignmentIteratorC.h"

#include <cstring>
#include <string>

void FSR3dAlignmentIteratorC::setJobName(const char* name)
{
    const size_t n = name != nullptr ? std::strlen(name) : 0;
    m_patternLength = static_cast<int32_t>(n < FS_TEXT_MAX ? n : FS_TEXT_MAX);
    m_patternOn = m_patternLength > 0;
    if (m_patternOn)
        std::memcpy(m_jobPattern, name, static_cast<size_t>(m_patternLength));
    m_jobPattern[m_patternLength] = '\0';
    FSItemIteratorC::setJobName(m_patternOn ? m_jobPattern : nullptr);
}

void FSR3dAlignmentIteratorC::setKindFilter(int kind)
{
    m_kindFilter = kind;
    if (kind == 2)
        clearTextIdFilter();
    else
        setTextIdFilter(std::to_string(kind).c_str());
}

bool FSR3dAlignmentIteratorC::run(bool last)
{
    setContentType(FS_CONTENT_ALIGNMENT);
    clearItemTypes();
    addItemType(FS_ITEM_ALIGNMENT);
    return FSItemIteratorC::start(last);
}

bool FSR3dAlignmentIteratorC::start(bool last)
{
    setJobName(nullptr);
    return run(last);
}

bool FSR3dAlignmentIteratorC::open(const char* name)
{
    setJobName(name);
    return run(false);
}
