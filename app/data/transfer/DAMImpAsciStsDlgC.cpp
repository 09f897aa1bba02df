#include "app/data/transfer/DAMImpAsciStsDlgC.h"

#include "app/exchange/ascii/AsciiImportC.h"

DAMImpAsciStsDlgC::DAMImpAsciStsDlgC(const char* jobName, bool append) : DAMImpBaseStsDlgC(jobName, append)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpAsciStsDlgC::~DAMImpAsciStsDlgC()
{
    m_importer.reset();
}

bool DAMImpAsciStsDlgC::importLine(const char16_t* line, std::int32_t& mode, std::uint32_t& count)
{
    for (;;)
    {
        char conflictId[17] = {};
        const short result = m_importer->parseLine(line, mode, conflictId);
        switch (result)
        {
        case IMPORT_STORED:
            ++count;
            return true;
        case IMPORT_REFUSED:
        case IMPORT_SKIPPED:
            return true;
        case IMPORT_STORE_FAILED:
            setState(STATE_STORAGE_FULL);
            return false;
        case IMPORT_CONFLICT:
            mode = askPointIdConflict(conflictId);
            redraw();
            continue;
        default:
            setState(STATE_NOT_APPLIED);
            return false;
        }
    }
}

void DAMImpAsciStsDlgC::runImport()
{
    if (getState() != STATE_SOUND)
        return;
    // The layout the definition dialog left in the statuses.
    m_layout.loadFromStatus(m_targetName);
    m_layout.source = ACI::SOURCE_FILE;
    m_importer = ACI::AsciiImportC::create(&m_layout);
    if (m_importer == nullptr)
    {
        setState(STATE_NOT_APPLIED);
        return;
    }
    std::int32_t mode = initialConflictMode();
    std::uint32_t count = 0;
    bool endOfFile = false;
    char16_t line[LINE_CAPACITY];
    redraw();
    while (!endOfFile && getState() == STATE_SOUND)
    {
        int lines = 0;
        for (; lines < LINES_PER_BATCH && !endOfFile && getState() == STATE_SOUND; ++lines)
        {
            const short read = readWideLine(source(), line, LINE_CAPACITY);
            if (read == LINE_END)
                endOfFile = true;
            else if (read != LINE_READ)
                setState(STATE_UNREADABLE);
            else
                importLine(line, mode, count);
        }
        endBatch(lines == LINES_PER_BATCH);
    }
    if (endOfFile && getState() == STATE_SOUND)
    {
        setCount(count);
        setDone();
    }
}
