/*
 * Sends the job list one entry per call. sendFrom looks for the first entry at or after a number
 * and keeps it in m_line, where sendNextLine goes on.
 */
#include "app/online/JobConfListC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/serial/SerialJobList.h"

JobConfListC::JobConfListC()
{
    setOnline(1);
}

void JobConfListC::sendFirstLine()
{
    // An empty list is closed at once.
    if (!sendFrom(1))
        sendEndOfList();
}

bool JobConfListC::sendNextLine()
{
    return sendFrom(m_line + 1);
}

bool JobConfListC::sendFrom(int n)
{
    const int number = findJobListEntryFrom(n);
    if (number == 0)
        return false;
    m_line = number;
    formatSerialJobLine(outputLineBuffer(), OUTPUT_LINE_SIZE, number);
    writeOutputLine();
    return true;
}
