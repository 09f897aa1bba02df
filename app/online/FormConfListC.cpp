/*
 * Lists the output formats to the computer as "name,index,kind,content" lines, one for each step.
 * sendIndex sends a line and keeps its index, from which sendNextLine finds the following one. A
 * format list already registered for the serial line is shared; otherwise the object makes one,
 * registers it and deletes it at the end.
 */
#include "app/online/FormConfListC.h"

#include <cstdio>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/online/SerialDispatcher.h"

namespace
{
const std::int32_t FORM_LIST_ASCII_INDEX = 3;
}

FormConfListC::FormConfListC() : m_formats(getSerialFormatList())
{
    if (m_formats == nullptr)
    {
        m_formats = new FormatListC(false);
        m_created = true;
        setSerialFormatList(m_formats);
    }
    setOnline(1);
}

FormConfListC::~FormConfListC()
{
    if (!m_created)
        return;
    if (getSerialFormatList() == m_formats)
        setSerialFormatList(nullptr);
    delete m_formats;
}

void FormConfListC::sendFirstLine()
{
    if (!sendIndex(0))
        sendEndOfList();
}

bool FormConfListC::sendNextLine()
{
    // The skip comes before the range test: after index 2 comes 4, and with exactly four formats
    // the list ends after 2.
    std::int32_t next = m_index + 1;
    if (next == FORM_LIST_ASCII_INDEX)
        ++next;
    return sendIndex(next);
}

bool FormConfListC::sendIndex(std::int32_t index)
{
    // Past the end nothing changes, so m_index stays at the last line sent.
    if (index >= m_formats->getFormatCount())
        return false;
    m_index = index;
    m_formats->getFormatName(index, m_name, sizeof m_name);
    m_kind = m_formats->getFormatKind(index);
    m_order = m_formats->getFormatContent(index);
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d,%d", m_name, static_cast<int>(index),
                  static_cast<int>(m_kind), static_cast<int>(m_order));
    writeOutputLine();
    return true;
}
