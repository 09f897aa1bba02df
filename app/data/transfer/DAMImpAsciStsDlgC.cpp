/*
 * Imports a text file line by line through an ACI importer built from the column layout kept in
 * the statuses. runImport() reads the lines in batches and gives each complete one to
 * importLine(), which has it stored, refused or skipped, or asks about a conflicting point id. A
 * refused line does not stop the run; a read or store failure does, by changing the state both
 * loops test. The first refusal is remembered so that showFailureBox() can name its line and
 * cause.
 */
#include "app/data/transfer/DAMImpAsciStsDlgC.h"

#include "app/exchange/ascii/AsciiImportC.h"

DAMImpAsciStsDlgC::DAMImpAsciStsDlgC(const char* jobName, bool append) : DAMImpBaseStsDlgC(jobName, append)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpAsciStsDlgC::~DAMImpAsciStsDlgC()
{
    // The importer was created with a pointer to m_layout, so it is released before any member is
    // destroyed.
    m_importer.reset();
}

// Returns once the line is dealt with. After a conflict the same line is parsed again with the
// operator's answer; mode is the caller's variable, so the answer also goes along with the lines
// that follow.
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
            refuseLine(m_importer->refusal());
            return true;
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
    // Set after loading, so that nothing read from the statuses can replace it.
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
            bool ended = false;
            bool nul = false;
            const short read = readWideLine(source(), line, LINE_CAPACITY, ended, nul);
            if (read == LINE_END)
                endOfFile = true;
            else if (read != LINE_READ)
                setState(STATE_UNREADABLE);
            else
            {
                // Counted before the line is judged, so a refusal records the right number. An
                // overlong line counts once, however many reads its rest takes.
                ++m_line;
                if (!ended)
                {
                    // Longer than any line the layout reads: refused whole,
                    // its rest read past (never read as lines of their own).
                    char rest[LINE_CAPACITY];
                    while (!ended && readLine(source(), rest, sizeof rest, ended) == LINE_READ)
                    {
                    }
                    refuseLine(ACI::AsciiImportImplC::REFUSAL_TOO_LONG);
                }
                // The text stops at a NUL byte: what comes before it is not
                // the line.
                else if (nul)
                    refuseLine(REFUSAL_NUL);
                else
                    importLine(line, mode, count);
            }
        }
        // True only for a full batch. The read that meets the end counts too: a file of three
        // lines makes four passes.
        endBatch(lines == LINES_PER_BATCH);
    }
    if (endOfFile && getState() == STATE_SOUND)
    {
        setCount(count);
        setRefused(m_refused, m_firstRefusedLine);
        setDone();
    }
}

void DAMImpAsciStsDlgC::refuseLine(std::uint8_t why)
{
    if (m_refused++ == 0)
    {
        m_firstRefusedLine = m_line;
        m_firstRefusal = why;
    }
}

std::int32_t DAMImpAsciStsDlgC::showFailureBox(std::int32_t state)
{
    if (!hasFaultCause(state))
        return DAMImpBaseStsDlgC::showFailureBox(state);
    static constexpr TEXT_ID VALUE_LINES[] = {23797, 23798};
    static constexpr TEXT_ID TOO_LONG_LINES[] = {23799, 23800};
    static constexpr TEXT_ID NO_POINT_LINES[] = {23801, 23802};
    static constexpr TEXT_ID COLUMN_LINES[] = {23803, 23804};
    static constexpr TEXT_ID NUL_LINES[] = {23805, 23806};
    static constexpr TEXT_ID NO_ID_LINES[] = {23792, 23793};
    // Also the text for any cause the switch does not list.
    const TEXT_ID* cause = NO_POINT_LINES;
    switch (m_firstRefusal)
    {
    case ACI::AsciiImportImplC::REFUSAL_VALUE:
        cause = VALUE_LINES;
        break;
    case ACI::AsciiImportImplC::REFUSAL_TOO_LONG:
        cause = TOO_LONG_LINES;
        break;
    case ACI::AsciiImportImplC::REFUSAL_COLUMN:
        cause = COLUMN_LINES;
        break;
    case ACI::AsciiImportImplC::REFUSAL_NO_ID:
        cause = NO_ID_LINES;
        break;
    case REFUSAL_NUL:
        cause = NUL_LINES;
        break;
    default:
        break;
    }
    FileFaultBoxC box(TEXT_FILE_NOT_IMPORTED, getSourcePath(), cause[0], cause[1], m_firstRefusedLine, keptNothing());
    return box.run();
}

bool DAMImpAsciStsDlgC::hasFaultCause(std::int32_t state) const
{
    return state == STATE_NOTHING && m_refused > 0;
}
