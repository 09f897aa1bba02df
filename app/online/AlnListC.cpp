/*
 * Answers a list request one output line per call, walking the stored alignments and closing with
 * a free-slot line. sendFirstLine must come first, since it covers the empty list; sendNextLine
 * then continues the same walk until it returns false. Both share the walk flags and the line
 * counter.
 */
#include "app/online/AlnListC.h"

#include <cstdio>

#include "app/exchange/export/OutputChannel.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSR3dAlignmentC.h"

namespace
{
const double ALN_LIST_FREE_PERCENT = 1.0;
}

AlnListC::AlnListC() : m_freeSlot(getJobMemoryUsePercent() >= ALN_LIST_FREE_PERCENT)
{
    m_alignments.setWrapAround(false);
    setOnline(1);
}

void AlnListC::sendFirstLine()
{
    if (sendNextAlignment())
        return;
    // No alignment: one free-slot line whatever the memory, then the end.
    sendFreeSlot();
}

bool AlnListC::sendNextLine()
{
    if (sendNextAlignment())
        return true;
    // With the free-slot line already sent, as for an empty list, nothing may follow it.
    if (m_freeSlotSent || !m_freeSlot)
        return false;
    sendFreeSlot();
    return true;
}

bool AlnListC::sendNextAlignment()
{
    while (!m_walkEnded)
    {
        // The first pass starts the iterator, later ones step it; an empty store ends the walk at
        // once.
        const bool moved = m_walking ? (!m_alignments.isLast() && m_alignments.next())
                                     : (m_alignments.start(false) && m_alignments.getCount() > 0);
        m_walking = true;
        if (!moved)
        {
            m_walkEnded = true;
            break;
        }
        FSRecordRefT ref;
        m_alignments.getCurrentRef(ref);
        FSR3dAlignmentC alignment;
        if (!alignment.load(ref) || alignment.getFlag())
            continue;
        ++m_line;
        std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d", alignment.getJobName(), m_line,
                      static_cast<int>(alignment.getKind()));
        writeOutputLine();
        return true;
    }
    return false;
}

void AlnListC::sendFreeSlot()
{
    m_freeSlotSent = true;
    ++m_line;
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, ",%d,0", m_line);
    writeOutputLine();
}
