/*
 * Writes a table of IDEX blocks to the computer. The public constructor announces the job and
 * switches the acknowledgement on, while the protected one leaves both to the derived class. The
 * first "?" then runs the whole table inside one onSerialLine call, and the next "?" ends the
 * dialog.
 */
#include "app/online/IdexSndJobDlgC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/exchange/serial/SerialJobList.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace
{
const unsigned short IDEXSND_STATUS_ACTIVE = 188;
} // namespace

IdexSndJobDlgC::IdexSndJobDlgC(std::int16_t dialogId, const IdexSectionT* sections, std::size_t count,
                               bool measurements)
    : SerialTransferDlgC(dialogId), m_sections(sections), m_count(count),
      m_holdsActive(true), m_savedActive(devGetStatusOr(IDEXSND_STATUS_ACTIVE, 0))
{
    devSetStatus(IDEXSND_STATUS_ACTIVE, 1);
    char name[SERIAL_JOB_NAME_LENGTH + 1] = {};
    int n = 0;
    getSerialCurrentJob(name, sizeof name, n);
    const std::int32_t fixCount = getJobFixPointCount(n);
    const std::int32_t measCount = getJobMeasCount(n);
    showValues(n, measurements ? measCount : fixCount, name);
    sendJobLine(name, n, fixCount, measCount);
    startAcknowledged();
}

// Only the pointer to the table is kept, so the sections must outlive the dialog.
IdexSndJobDlgC::IdexSndJobDlgC(std::int16_t dialogId, const IdexSectionT* sections, std::size_t count)
    : SerialTransferDlgC(dialogId), m_sections(sections), m_count(count)
{
}

IdexSndJobDlgC::~IdexSndJobDlgC()
{
    setLineAcknowledgement(false);
    // The protected constructor never took the status, so there is no saved value to write back.
    if (m_holdsActive)
        devSetStatus(IDEXSND_STATUS_ACTIVE, m_savedActive);
}

void IdexSndJobDlgC::startAcknowledged()
{
    setLineAcknowledgement(true);
}

void IdexSndJobDlgC::onSerialLine(const char* line, CommandC*& command)
{
    // Other lines are ignored and leave the dialog open.
    if (line[0] != '?')
    {
        command = new NopCmdC();
        return;
    }
    if (m_finished || m_started)
    {
        command = endCommand();
        return;
    }
    m_started = true;
    for (; m_written < m_count; ++m_written)
    {
        const IdexSectionT& s = m_sections[m_written];
        // A failed block ends the dialog without the end-of-data line, and m_written stays at that
        // block: if the third fails, it is 2.
        if (idexWriteBlock(s.block, s.part, s.first, s.second) != 0)
        {
            GsiPrintfOutputHelperC::CleanUp();
            command = endCommand();
            return;
        }
    }
    sendEndOfData();
    m_finished = true;
    command = new NopCmdC();
}
