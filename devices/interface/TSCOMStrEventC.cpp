/*
 * Holds one received line and hands it out by copy: a caller may first ask the size with a null
 * buffer, then fetch the text.
 */
#include "devices/interface/TSCOMStrEventC.h"
#include <cstring>
#include <new>

TSCOMStrEventC::TSCOMStrEventC(const std::string& line, bool wired, uint32_t link)
    : TSEventC(TYPE_COM_STR), m_line(line), m_wired(wired), m_link(link)
{
}

TSCOMStrEventC::~TSCOMStrEventC() = default;

bool TSCOMStrEventC::CopyCOMString(char* buffer, unsigned size, unsigned& needed) const
{
    needed = static_cast<unsigned>(m_line.size()) + 1;
    if (buffer == nullptr)
        return true;
    // Equality fails too, as the terminator needs room: a line of 5 characters is refused at size
    // 5 and copied at size 6.
    if (m_line.size() >= size)
        return false;
    std::memcpy(buffer, m_line.c_str(), m_line.size() + 1);
    return true;
}

uint32_t TSCOMStrEventC::GetStrLength() const
{
    return static_cast<uint32_t>(m_line.size());
}

TSEventC* TSCOMStrEventC::Clone() const
{
    // A copy that cannot get its memory is no event at all.
    TSCOMStrEventC* copy = new (std::nothrow) TSCOMStrEventC(std::string(), m_wired, m_link);
    if (copy == nullptr)
        return nullptr;
    // The nothrow new covers only the object itself; assigning the text can allocate and throw, so
    // the unfinished copy is deleted and null returned.
    try
    {
        copy->m_line = m_line;
    }
    catch (const std::bad_alloc&)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

TSEventC::TypeT TSCOMStrEventC::getCOMEvtType() const
{
    return m_line.empty() ? TYPE_EMPTY_LINE : TYPE_COM_STR;
}
