/*
 * Answers the code-list commands that need no dialog: each call checks its list number or name,
 * works on the code list and sends one reply, either a "name,number,count" line or a reply code.
 * The constructor makes the list object and registers it both as the current list and as the
 * serial one, and the destructor withdraws it from both before deleting it.
 */
#include "app/online/CodeListCommandC.h"

#include <cstdio>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"

CodeListCommandC::CodeListCommandC() : m_codes(new CodeListFileC())
{
    CodeListFileC::setCurrent(m_codes);
    setSerialCodeList(m_codes);
}

CodeListCommandC::~CodeListCommandC()
{
    // Each registration is cleared only while it still names this object, so a list registered
    // since then stays in place.
    if (getSerialCodeList() == m_codes)
        setSerialCodeList(nullptr);
    if (CodeListFileC::current() == m_codes)
        CodeListFileC::setCurrent(nullptr);
    delete m_codes;
}

void CodeListCommandC::sendListLine(int n, std::int16_t count)
{
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d", m_codes->getName(n), n, static_cast<int>(count));
    writeOutputLine();
}

void CodeListCommandC::reportCurrent()
{
    m_number = 1;
    m_count = m_codes->getCodeCount(1);
    sendListLine(1, m_count);
}

void CodeListCommandC::setName(int n)
{
    if (!CodeListFileC::isValidListNo(n))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    m_number = static_cast<std::int16_t>(n);
    // Read before the rename, so the reply line carries the count from before it.
    m_count = m_codes->getCodeCount(n);
    const char* name = getSerialNameArgument();
    if (name == nullptr)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    // A name that could not be stored (the old record unreadable or kept,
    // the job's file held) is refused, as a failed erase is: the line would
    // read as done.
    if (m_codes->setName(name, n) == 0)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    sendListLine(n, m_count);
}

void CodeListCommandC::erase(bool withNumber, int n)
{
    // Without a number list 1 is meant. The success reply differs too: ERASE/CODE gets a plain OK,
    // CODE/ERASE/1 gets "name,1,0".
    const int list = withNumber ? n : 1;
    if (!CodeListFileC::isValidListNo(list))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    bool erased = false;
    {
        // The guard covers the erase alone and is gone before a reply is sent.
        BusyStateGuardC busy;
        erased = m_codes->clearCodeList();
    }
    if (!erased)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (withNumber)
        sendListLine(list, 0);
    else
        sendReplyCode(SERIAL_REPLY_OK);
}
