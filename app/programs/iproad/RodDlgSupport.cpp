/*
 * Serves the data dialogs with text conversions, the inert reply for softkeys that stay in the
 * dialog, the road check box and the storing of records. rodReplaceAndStore ties the storage
 * helpers together: it opens the transaction, deletes, runs the caller's store and ends in
 * rodCommit, with a refused delete or commit shown through rodTellRefused.
 */
#include "app/programs/iproad/RodDlgSupport.h"

#include <cstdio>
#include <cstring>

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodRHCMsgBoxC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSItemC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RODDLG_CURRENT_JOB = 913;
} // namespace

void rodCurrentJobName(FixStringT& name)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // On a failed read the name becomes empty, whatever the call left in the buffer.
    if (devGetSysAscii(RODDLG_CURRENT_JOB, job) != 0)
        job[0] = '\0';
    name.format("%s", job);
}

std::string rodNarrow(const FixStringT& text)
{
    char buffer[240] = {};
    if (!text.toNarrow(buffer, sizeof buffer))
        buffer[0] = '\0';
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

void rodFormatCounter(FixStringT& text, int position, int count, std::size_t limit)
{
    char counter[32] = {};
    std::snprintf(counter, sizeof counter, "%d/%d", position, count);
    // With limit 5, 12/34 is shown and 12/345, six characters, becomes -/-.
    if (position < 1 || count < 1 || std::strlen(counter) > limit)
        text.format("-/-");
    else
        text.format("%s", counter);
}

void rodReplaceWithNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

void rodShowAlignmentCheck(RodApplC* application)
{
    // Without an application both values stay unset and the box still appears.
    double azimuthBreak = INVALID_DOUBLE;
    double lengthDiscrepancy = INVALID_DOUBLE;
    if (application != nullptr)
        application->getData().rodCheckRoad(azimuthBreak, lengthDiscrepancy);
    RodRHCMsgBoxC box;
    box.setValues(azimuthBreak, lengthDiscrepancy);
    box.run();
}

void rodTellRefused()
{
    IntMemoryFullDlgC box;
    box.run();
}

bool rodCommit(FSWriteTransactionC& whole)
{
    if (whole.commit())
        return true;
    rodTellRefused();
    return false;
}

bool rodReplaceAndStore(FSItemC* old, const std::function<bool()>& store)
{
    FSWriteTransactionC whole(nullptr, {});
    if (old != nullptr && !old->deleteStored())
    {
        // Stored beside the old one, the new record would make two of the id.
        whole.rollback();
        rodTellRefused();
        return false;
    }
    // A false store skips the commit, so the transaction leaves scope uncommitted.
    return store() && rodCommit(whole);
}
