/*
 * Imports the points of a DXF drawing into a job, feeding the reader one pair at a time and
 * turning each result into a count, a question or a state. runImport owns the running count and
 * the conflict mode, which onResult changes by reference. Any state other than sound ends both
 * loops. A fault of the drawing is recorded before its state is set, and the failure box later
 * takes its text from that record.
 */
#include "app/data/transfer/DAMImpDxfStsDlgC.h"

#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/FixStringT.h"

namespace
{
constexpr TEXT_ID FAULT_TITLE = 23787;
constexpr TEXT_ID FAULT_CUT_LINES[] = {23788, 23789};
constexpr TEXT_ID FAULT_DAMAGED_LINES[] = {23790, 23791};
constexpr TEXT_ID FAULT_NO_ID_LINES[] = {23792, 23793};
constexpr TEXT_ID FAULT_BINARY_LINES[] = {23809, 23810};

// Each array holds two text ids, read as [0] and [1] by the box; a fault without its own pair gets
// the damaged-drawing lines.
const TEXT_ID* dxfFaultLines(std::uint8_t fault)
{
    switch (fault)
    {
    case DxfImportC::FAULT_CUT:
        return FAULT_CUT_LINES;
    case DxfImportC::FAULT_NO_ID:
        return FAULT_NO_ID_LINES;
    case DxfImportC::FAULT_BINARY:
        return FAULT_BINARY_LINES;
    default:
        return FAULT_DAMAGED_LINES;
    }
}
} // namespace

DAMImpDxfStsDlgC::DrawingFaultBoxC::DrawingFaultBoxC(const std::u16string& file, std::uint8_t fault,
                                                     std::uint32_t line, bool nothingImported)
    : FileFaultBoxC(FAULT_TITLE, file, dxfFaultLines(fault)[0], dxfFaultLines(fault)[1], line, nothingImported)
{
}

DAMImpDxfStsDlgC::DAMImpDxfStsDlgC(const DxfImportC& options, bool append)
    : DAMImpBaseStsDlgC(options.jobName(), append), m_reader(std::make_unique<DxfImportC>(options, false))
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpDxfStsDlgC::~DAMImpDxfStsDlgC()
{
    clearImportMarker();
    m_reader.reset();
}

bool DAMImpDxfStsDlgC::onResult(short result, std::int32_t& mode, std::uint32_t& count, bool& endOfFile)
{
    // Only a conflict goes round again: the retry's result passes through the same switch, so a
    // point stored on retry is counted here and a further conflict asks again.
    for (;;)
    {
        switch (result)
        {
        case DxfImportC::RESULT_STORED:
            ++count;
            return true;
        case DxfImportC::RESULT_END:
            endOfFile = true;
            return true;
        case DxfImportC::RESULT_STORE_FAILED:
            setState(STATE_STORAGE_FULL);
            return false;
        case DxfImportC::RESULT_ERROR:
            // The stick is blamed only when it could not be read; a drawing
            // it reads that cannot be imported is named with why.
            if (m_reader->fault() == DxfImportC::FAULT_READ)
                setState(STATE_UNREADABLE);
            else
            {
                // An error without a fault is recorded as damaged, because hasDrawingFault needs a
                // fault to choose the drawing's own box.
                m_fault = m_reader->fault() == DxfImportC::FAULT_NONE ? DxfImportC::FAULT_DAMAGED : m_reader->fault();
                m_faultLine = m_reader->faultLine();
                setState(STATE_NOT_APPLIED);
            }
            return false;
        case DxfImportC::RESULT_CONFLICT:
            mode = askPointIdConflict(m_reader->getPendingPointId());
            redraw();
            // The read goes on with the new mode at the point asked about.
            result = m_reader->retryPendingPoint(mode);
            continue;
        default:
            return true;
        }
    }
}

void DAMImpDxfStsDlgC::runImport()
{
    if (getState() != STATE_SOUND)
        return;
    if (m_reader == nullptr)
    {
        setState(STATE_NOT_APPLIED);
        return;
    }
    std::int32_t mode = initialConflictMode();
    std::uint32_t count = 0;
    int steps = 0;
    bool endOfFile = false;
    redraw();
    while (!endOfFile && getState() == STATE_SOUND)
    {
        for (int i = 0; i < LINES_PER_BATCH && !endOfFile && getState() == STATE_SOUND; ++i)
        {
            ++steps;
            onResult(m_reader->importNextPair(source(), mode), mode, count, endOfFile);
        }
        // Steps add up across batches until a commit: a total of 500 does not commit yet, 501 does
        // and the count restarts at 0.
        const bool commit = steps > COMMIT_STEPS;
        if (commit)
            steps = 0;
        endBatch(commit);
    }
    // endBatch can still set a state after the last pair was read, so reaching the end of the file
    // is not enough to be done.
    if (endOfFile && getState() == STATE_SOUND)
    {
        setCount(count);
        setRefused(m_reader->refusedCount(), m_reader->firstRefusedLine());
        setDone();
    }
}

std::int32_t DAMImpDxfStsDlgC::showFailureBox(std::int32_t state)
{
    if (!hasDrawingFault(state))
        return DAMImpBaseStsDlgC::showFailureBox(state);
    DrawingFaultBoxC box(getSourcePath(), m_fault, m_faultLine, keptNothing());
    return box.run();
}

bool DAMImpDxfStsDlgC::hasFaultCause(std::int32_t state) const
{
    return hasDrawingFault(state) || DAMImpBaseStsDlgC::hasFaultCause(state);
}

bool DAMImpDxfStsDlgC::hasDrawingFault(std::int32_t state) const
{
    // The state alone does not tell: a missing reader sets it too, with no fault recorded, and
    // then the base class decides the box.
    return state == STATE_NOT_APPLIED && m_fault != DxfImportC::FAULT_NONE;
}
