/*
 * Reads an alignment file line by line into a new job and removes that job again if the import
 * does not complete. runFirst opens the source and the transaction, then drives stepLine in
 * batches; stepLine patches the header, filters the lines and hands them to the reader. finish
 * commits what is left or turns to finishFailure, which rolls back and deletes by the name noted
 * in m_createdJob. The state and the done flag decide which way the run goes, so each failing step
 * sets a state before it returns.
 */
#include "app/data/transfer/DAMImpRoadStsDlgC.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/exchange/alignment/ImportAlnObjC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"

namespace
{
constexpr std::int16_t ROAD_BUSY_ADGET = 21;

bool roadHasPrefix(const char* name)
{
    if (name == nullptr || std::strlen(name) < 3)
        return false;
    char prefix[4] = {};
    // toupper is defined for unsigned char values, so the cast matters for characters that are
    // negative as plain char.
    for (int i = 0; i < 3; ++i)
        prefix[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return std::strcmp(prefix, "ALN") == 0 || std::strcmp(prefix, "PRF") == 0;
}
} // namespace

DAMImpRoadStsDlgC::DAMImpRoadStsDlgC(const char* roadName)
    : ImportStatusDlgC(DIALOG_ID, roadName), m_line{}, m_createdJob{}, m_lineCount(0), m_firstLine(true),
      m_anyImported(false)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpRoadStsDlgC::~DAMImpRoadStsDlgC()
{
    m_transaction.reset();
    m_reader.reset();
    clearMarker();
}

// ---- the header line and the filter --------------------------------------------------

bool DAMImpRoadStsDlgC::putRoadName(char* line, const char* roadName)
{
    if (line == nullptr || roadName == nullptr)
        return false;
    const char* part = nullptr;
    const char* underscore = std::strchr(roadName, '_');
    // The underscore counts at index 0 to 3: "ALN_ROAD1" gives "ROAD1". In "ALN12_3" it stands at
    // index 5, so the prefix rule applies and gives "12_3".
    if (underscore != nullptr && underscore - roadName < 4)
        part = underscore + 1;
    else if (roadHasPrefix(roadName))
        part = roadName + 3;
    else
        return false;
    if (std::strchr(line, ' ') == nullptr)
        return false;
    const bool wide = line[0] == '*';
    std::size_t length = std::strlen(part);
    const std::size_t limit = wide ? 16 : 8;
    if (length > limit)
        length = limit;
    // Index just past the first word's data: 7 + 8 = 15 for a narrow line, 8 + 16 = 24 for a wide
    // one with its leading "*". The line must reach beyond it, so the copy below stays inside the
    // text.
    const std::size_t end = wide ? 24 : 15;
    if (std::strlen(line) <= end)
        return false;
    const std::size_t start = end - length;
    std::memcpy(line + start, part, length);
    // Old data left of the name is overwritten backwards until a "0" or a sign is met. With
    // "ROAD1", "110001+OLDNAME1 " has start 10; indexes 9 to 7 become "0" and the "+" at 6 stops
    // the loop, giving "110001+000ROAD1 ".
    for (std::size_t i = start; i-- > 0;)
    {
        if (line[i] == '0' || line[i] == '+' || line[i] == '-')
            break;
        line[i] = '0';
    }
    return true;
}

bool DAMImpRoadStsDlgC::passesFilter(const char* line, bool firstLine)
{
    if (firstLine)
        return true;
    if (line == nullptr || (std::strncmp(line, "11", 2) != 0 && std::strncmp(line, "*11", 3) != 0))
        return false;
    // The blank in front ties each match to the start of a word, so the same digits inside a value
    // do not count.
    return std::strstr(line, " 83") != nullptr ||
           (std::strstr(line, " 81") != nullptr && std::strstr(line, " 82") != nullptr);
}

// ---- the run ----------------------------------------------------------------------------

void DAMImpRoadStsDlgC::noteCreatedJob()
{
    // The first name found is kept. Until there is one, each further imported line asks again.
    if (m_createdJob[0] != '\0')
        return;
    char name[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TEXT_IMPORTED_ALIGNMENT, name) != 0 || name[0] == '\0')
        return;
    // The array starts zeroed and its last byte is never written, so the name stays terminated
    // even when it is cut.
    std::strncpy(m_createdJob, name, sizeof m_createdJob - 1);
    // In the pool file before the job's first batch is committed.
    devSaveSysValues();
}

void DAMImpRoadStsDlgC::clearMarker()
{
    // With no job noted, the system text was not taken up by this import and is left alone.
    if (m_createdJob[0] == '\0')
        return;
    devSetSysAscii(TEXT_IMPORTED_ALIGNMENT, "");
    devSaveSysValues();
}

bool DAMImpRoadStsDlgC::stepLine()
{
    const short read = readLine(source(), m_line, sizeof m_line);
    if (read == LINE_FAILED)
        setState(STATE_UNREADABLE);
    // The end of the file and a read failure both set done, which ends the loops in runFirst; the
    // state tells them apart.
    if (read != LINE_READ || getState() != STATE_SOUND)
    {
        setDone();
        return false;
    }
    // Counts each line read, the header and filtered lines included; this is the number the done
    // command receives.
    ++m_lineCount;
    const bool first = m_firstLine;
    m_firstLine = false;
    if (first && !putRoadName(m_line, m_targetName))
    {
        setState(STATE_NOT_APPLIED);
        return false;
    }
    // A line passed over still returns true, so it counts towards the next commit.
    if (!passesFilter(m_line, first) || !m_reader->scanLine(m_line))
        return true;
    if (!m_reader->processLine())
    {
        setState(STATE_NOT_APPLIED);
        return false;
    }
    m_anyImported = true;
    noteCreatedJob();
    return true;
}

void DAMImpRoadStsDlgC::runFirst()
{
    {
        FormatListC formats(false);
        formats.resetSelection();
    }
    devSetStatus(STATUS_SELECTED_FORMAT, 0);
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    if (!openSource())
    {
        setState(STATE_UNREADABLE);
        return;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    if (!storage->isMemoryFull())
        m_transaction = std::make_unique<ImportTransactionC>();
    // No transaction is made when the memory is full. One that did not open is dropped here, so
    // finishFailure has nothing to roll back.
    if (m_transaction == nullptr || !m_transaction->isOpen())
    {
        m_transaction.reset();
        setState(STATE_NOT_APPLIED);
        return;
    }
    m_reader = std::make_unique<ImportAlnObjC>();
    redraw();
    std::uint32_t sinceCommit = 0;
    while (!isDone() && getState() == STATE_SOUND)
    {
        for (int i = 0; i < LINES_PER_BATCH && !isDone() && getState() == STATE_SOUND; ++i)
            if (stepLine())
                ++sinceCommit;
        // Checked between batches, so a commit can come some lines after the limit is passed.
        // Lines after the last commit are left to finish.
        if (sinceCommit > COMMIT_LINES && getState() == STATE_SOUND)
        {
            sinceCommit = 0;
            const int answer = m_transaction->commitBatch();
            if (answer != ImportTransactionC::BATCH_NEXT)
                setState(STATE_STORAGE_FULL);
        }
        pollAndRedraw();
        updateProgress();
    }
}

// ---- the finish ---------------------------------------------------------------------------

CommandC* DAMImpRoadStsDlgC::finish()
{
    if (getState() == STATE_SOUND && !isDone())
        return nullptr;
    // A file that ends before its end record is a cut one: the reader would
    // drop its job anyway.
    if (getState() == STATE_SOUND && m_anyImported && m_reader != nullptr && !m_reader->isFinished())
        setState(STATE_NOT_APPLIED);
    if (getState() != STATE_SOUND || !m_anyImported)
        return finishFailure();
    closeSource();
    const bool committed = m_transaction != nullptr && m_transaction->commit();
    m_transaction.reset();
    FSStorageC* storage = FSStorageC::getInstance();
    if (!committed)
    {
        // m_transaction is already gone here, so a transaction still open on the connection has to
        // be rolled back directly.
        if (storage->getConnection().isInTransaction())
            storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
        setState(STATE_STORAGE_FULL);
        return nullptr;
    }
    if (!storage->isOpenFailed())
    {
        // The commit went through but the memory is now full. The changed state sends a later call
        // to finishFailure, which deletes the job by name.
        if (storage->checkMemoryFull(nullptr))
        {
            storage->setMemoryFull(true);
            setState(STATE_STORAGE_FULL);
            return nullptr;
        }
        int total = 0;
        if (storage->getDatabase().needsAnalyze(total))
            storage->analyze();
    }
    // Complete: the reader keeps its job, and the marker goes.
    m_reader.reset();
    clearMarker();
    return doneCommand(m_text1, static_cast<std::int32_t>(m_lineCount), true);
}

CommandC* DAMImpRoadStsDlgC::finishFailure()
{
    // The rollback cannot take back batches already committed, which is why the job is also
    // deleted by name below.
    if (m_transaction != nullptr)
        m_transaction->rollback();
    m_transaction.reset();
    {
        BusyStateAdgC busy(ROAD_BUSY_ADGET);
        busy.show();
        // Only the alignment job this import made; a measurement or
        // fixed-point job of the same name is the operator's.
        if (m_createdJob[0] != '\0')
        {
            char name[FS_TEXT_CAPACITY] = {};
            std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), m_createdJob);
            deleteAlignmentJob(name, sizeof name);
        }
        m_reader.reset();
        FSStorageC* storage = FSStorageC::getInstance();
        // The full flag is lifted only when a new check, made after the deletion, finds room
        // again.
        if (!storage->isOpenFailed() && storage->isMemoryFull() && !storage->checkMemoryFull(nullptr))
            storage->setMemoryFull(false);
    }
    // Cleared after the deletion, so the stored name outlasts the job if the run is cut off in
    // between.
    clearMarker();
    closeSource();
    if (isDone() && !m_anyImported && getState() != STATE_STICK_GONE)
        setState(STATE_NOTHING);
    return failureCommand(showStateBox(getState()));
}
