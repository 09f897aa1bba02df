#include "app/data/transfer/DAMImpXmlStsDlgC.h"

#include <cstring>

#include "app/exchange/landxml/XMLImportSerial.h"

DAMImpXmlStsDlgC::DAMImpXmlStsDlgC(const char* jobName, bool append) : DAMImpBaseStsDlgC(jobName, append)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpXmlStsDlgC::~DAMImpXmlStsDlgC()
{
    m_reader.reset();
}

bool DAMImpXmlStsDlgC::importPart(const char* part, std::int32_t& mode, std::int32_t& count)
{
    for (;;)
    {
        char conflictId[17] = {};
        const std::int32_t result = m_reader->importPart(part, count, mode, conflictId);
        switch (result)
        {
        case XMLImportSerial::RESULT_CONFLICT:
            mode = askPointIdConflict(conflictId);
            redraw();
            // The same chunk again resumes at the point asked about.
            continue;
        case XMLImportSerial::RESULT_STORE_FAILED:
            setState(STATE_STORAGE_FULL);
            return false;
        case XMLImportSerial::RESULT_NOT_TAKEN:
        case XMLImportSerial::RESULT_NO_TAG:
            setState(STATE_NOTHING);
            return false;
        default:
            return true;
        }
    }
}

void DAMImpXmlStsDlgC::runImport()
{
    if (getState() != STATE_SOUND)
        return;
    m_reader = std::make_unique<XMLImportSerial>(m_targetName);
    std::int32_t mode = initialConflictMode();
    std::int32_t count = 0;
    std::int32_t committed = 0;
    bool endOfFile = false;
    char line[LINE_CAPACITY + 1];
    redraw();
    while (!endOfFile && getState() == STATE_SOUND)
    {
        int lines = 0;
        for (; lines < LINES_PER_BATCH && !endOfFile && getState() == STATE_SOUND; ++lines)
        {
            bool ended = false;
            const short read = readLine(source(), line, LINE_CAPACITY, ended);
            if (read == LINE_END)
                endOfFile = true;
            else if (read != LINE_READ)
                setState(STATE_UNREADABLE);
            else
            {
                // A line longer than the buffer goes on in the next piece:
                // only a line's real end is one for the reader, so a tag or
                // number cut at the buffer's end reads whole.
                if (ended)
                    std::strcat(line, "\n");
                importPart(line, mode, count);
            }
        }
        noteStored(count > 0 ? static_cast<std::uint32_t>(count) : 0);
        // Committed by the points stored, as the GSI import is: a commit
        // after every batch of lines (about a point a line) synced the job
        // file ten times as often and made the import several times slower.
        const bool commit = count > committed && commitDue(static_cast<std::uint32_t>(count - committed));
        if (commit)
            committed = count;
        endBatch(commit);
    }
    if (endOfFile && getState() == STATE_SOUND)
    {
        // A document cut before its end stores nothing of it.
        if (m_reader->endOfInput() != 0)
        {
            setState(STATE_NOTHING);
            return;
        }
        setCount(count > 0 ? static_cast<std::uint32_t>(count) : 0);
        setRefused(static_cast<std::uint32_t>(m_reader->refusedCount()),
                   static_cast<std::uint32_t>(m_reader->firstRefusedLine()));
        setDone();
    }
}
