/*
 * Formats the current date as narrow text and hands it to a system value.
 */
#include "app/settings/CalDateStamp.h"

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/services/DateTimeTexts.h"

short writeCalibrationDate(unsigned short textId)
{
    TimeStampT now;
    makeCurrentTimeStamp(now);
    FixStringT text;
    formatDateText(now, text);
    char narrow[16] = {};
    // A failed conversion answers 2 and leaves the system value unwritten.
    if (!text.toNarrow(narrow, sizeof narrow))
        return 2;
    return devSetSysAscii(textId, narrow);
}
