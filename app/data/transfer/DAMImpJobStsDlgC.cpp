/*
 * Takes points from a text file into a job, one line at a time. runImport reads the lines in
 * batches, importLine scans and stores one of them, trying again after an id conflict is answered,
 * and refuseLine keeps the tally for the done box. The state steers the run: once it is no longer
 * sound, both loops stop and the import is not marked done.
 */
#include "app/data/transfer/DAMImpJobStsDlgC.h"

#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportConflict.h"

DAMImpJobStsDlgC::DAMImpJobStsDlgC(const char* jobName, bool append) : DAMImpBaseStsDlgC(jobName, append)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

void DAMImpJobStsDlgC::refuseLine()
{
    // The count is tested before it is raised, so just the first refusal records m_line, which
    // runImport has already advanced to the current line.
    if (m_refused++ == 0)
        m_firstRefusedLine = m_line;
}

DAMImpJobStsDlgC::~DAMImpJobStsDlgC()
{
    clearImportMarker();
    m_fix.reset();
}

bool DAMImpJobStsDlgC::importLine(const char* line, std::int32_t& mode, std::uint32_t& pending)
{
    if (!m_fix->scanImportLine(line))
    {
        if (m_fix->isLineRefused() || m_fix->isLineDamaged())
            refuseLine();
        return true;
    }
    for (;;)
    {
        char conflictId[17] = {};
        const short result = m_fix->storeImportedPoint(mode, conflictId);
        switch (result)
        {
        case IMPORT_STORED:
            ++pending;
            return true;
        case IMPORT_STORE_FAILED:
            setState(STATE_STORAGE_FULL);
            return false;
        case IMPORT_CONFLICT:
            // mode belongs to runImport, so the answer also goes along with the lines that follow.
            mode = askPointIdConflict(conflictId);
            redraw();
            // The box may have used the pool the line was read into.
            if (!m_fix->scanImportLine(line))
                return true;
            continue;
        default:
            // Not a point to store, or skipped by the conflict rule.
            return true;
        }
    }
}

void DAMImpJobStsDlgC::runImport()
{
    if (getState() != STATE_SOUND)
        return;
    m_fix = std::make_unique<FixC>(m_targetName, false, true);
    m_fix->prepareImport();
    std::int32_t mode = initialConflictMode();
    std::uint32_t pending = 0;
    std::uint32_t total = 0;
    bool endOfFile = false;
    char line[LINE_CAPACITY];
    redraw();
    while (!endOfFile && getState() == STATE_SOUND)
    {
        for (int i = 0; i < LINES_PER_BATCH && !endOfFile && getState() == STATE_SOUND; ++i)
        {
            bool ended = false;
            const short read = readLine(source(), line, sizeof line, ended);
            if (read == LINE_END)
                endOfFile = true;
            else if (read != LINE_READ)
                setState(STATE_UNREADABLE);
            else
            {
                ++m_line;
                if (!ended)
                {
                    // Longer than any point line: refused whole, its rest
                    // read past (never read as lines of their own).
                    while (!ended && read == LINE_READ && readLine(source(), line, sizeof line, ended) == LINE_READ)
                    {
                    }
                    refuseLine();
                }
                // An empty line is passed over: the file goes on after it.
                else if (line[0] != '\0')
                    importLine(line, mode, pending);
            }
        }
        // pending counts points stored since the last commit, not lines. It moves into total
        // before noteStored, so with total 40 and pending 10 the figure is 50 whether or not this
        // batch commits.
        const bool commit = commitDue(pending);
        if (commit)
        {
            total += pending;
            pending = 0;
        }
        noteStored(total + pending);
        endBatch(commit);
    }
    // Points of a last batch that was not due for a commit are still in pending.
    total += pending;
    if (endOfFile && getState() == STATE_SOUND)
    {
        setCount(total);
        setRefused(m_refused, m_firstRefusedLine);
        setDone();
    }
}
