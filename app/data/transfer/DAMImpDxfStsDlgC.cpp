#include "app/data/transfer/DAMImpDxfStsDlgC.h"

#include "app/exchange/dxf/DxfImportC.h"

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
            setState(STATE_UNREADABLE);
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
        const bool commit = steps > COMMIT_STEPS;
        if (commit)
            steps = 0;
        endBatch(commit);
    }
    if (endOfFile && getState() == STATE_SOUND)
    {
        setCount(count);
        setDone();
    }
}
