/*
 * Gives the field dialogs their list of road lines, fills and stores result records, and records
 * staked design points. The text id of a chosen line is translated into a reference mode; modes
 * also yield a record's line byte and the width that goes into a design point's name. A result
 * record needs its header and its numbered values before it is stored. A refused store is reported
 * to the user here, so callers of storeOrTell need no message of their own.
 */
#include "app/programs/roads/road3d/Road3DFieldSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/alignment/RoadPoint3DC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSR3dSlopeResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short R3DFIELD_TO_SERIAL = 76;
constexpr unsigned short R3DFIELD_JOB_TEXT = 913;
constexpr unsigned short R3DFIELD_REFLECTOR = 87;
// The longest point id a record holds.
constexpr std::size_t POINT_ID_MAX = 16;
} // namespace

namespace road3dfield
{
void fillLineList(SelectionListAdgC& list, const AlignmentC& alignment, CommandC* command)
{
    list.addItemTextId(CENTRE_LINE_TEXT, command);
    // Widths count by size, not sign: -3.5 gives an edge, while exactly 0.0001 does not.
    if (std::fabs(alignment.getRightWidth()) > EDGE_MIN_WIDTH)
        list.addItemTextId(RIGHT_EDGE_TEXT, command);
    if (std::fabs(alignment.getLeftWidth()) > EDGE_MIN_WIDTH)
        list.addItemTextId(LEFT_EDGE_TEXT, command);
}

std::int32_t referenceModeOf(TEXT_ID lineText)
{
    switch (lineText)
    {
    case LEFT_EDGE_TEXT:
        return AlignmentC::REFERENCE_LEFT;
    case CENTRE_LINE_TEXT:
        return AlignmentC::REFERENCE_CENTRE;
    case RIGHT_EDGE_TEXT:
        return AlignmentC::REFERENCE_RIGHT;
    default:
        return AlignmentC::REFERENCE_NONE;
    }
}

void selectLineOfMode(SelectionListAdgC& list, std::int32_t mode)
{
    // Stays -1 for a mode without a line; none of the three line words has that id, so the
    // selection is left as it was.
    TEXT_ID wanted = -1;
    if (mode == AlignmentC::REFERENCE_LEFT)
        wanted = LEFT_EDGE_TEXT;
    else if (mode == AlignmentC::REFERENCE_CENTRE)
        wanted = CENTRE_LINE_TEXT;
    else if (mode == AlignmentC::REFERENCE_RIGHT)
        wanted = RIGHT_EDGE_TEXT;
    for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
    {
        if (!list.isItemUsed(i))
            continue;
        // An item's text id is read through the selection, so each used item is selected on trial
        // and the former selection put back when it does not match.
        const std::uint16_t kept = list.getSelection();
        list.select(i);
        if (list.getSelectedTextId() == wanted)
        {
            list.setSelectionAndInitial(i);
            return;
        }
        list.select(kept);
    }
}

std::uint8_t lineByteOf(std::int32_t mode)
{
    // Depends on left, centre and right being consecutive values: mode 1 gives 1, while -1 or 7
    // gives 3.
    return mode >= AlignmentC::REFERENCE_LEFT && mode <= AlignmentC::REFERENCE_RIGHT ? static_cast<std::uint8_t>(mode)
                                                                                     : 3;
}

double readReflectorHeight()
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(R3DFIELD_REFLECTOR, VALUE_CURRENT, display, value);
    return value;
}

double negatedIfValid(double value)
{
    // Negating INVALID_DOUBLE would produce a different number, which later checks could take for
    // a real value.
    return isValidDouble(value) ? -value : value;
}

bool recordingToJob()
{
    // A status that cannot be read counts as 0, so recording then goes to the job.
    return devGetStatusOr(R3DFIELD_TO_SERIAL, 0) == 0;
}

void fillHeader(FSFieldbookItemC& record)
{
    TimeStampT stamp;
    makeCurrentTimeStamp(stamp);
    record.setTimeStamp(stamp);
    record.setAppId(Road3DDataC::PROGRAM_CODE);
    record.setAppSubId(Road3DDataC::APP_SUB_ID);
    record.setFlag(false);
    char job[DEV_SYS_TEXT_SIZE] = {};
    // Zero means the text was read. Otherwise the buffer is emptied, so no leftover text ends up
    // as the job name.
    if (devGetSysAscii(R3DFIELD_JOB_TEXT, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
}

void fillResultHeader(FSR3dStakeCheckResultC& record, const FixStringT& name, std::uint8_t kind, std::uint8_t line)
{
    fillHeader(record);
    char id[17] = {};
    narrowName(name, id);
    record.setName(id);
    record.setFirstMode(kind);
    record.setSecondMode(line);
}

bool storeOrTell(FSFieldbookItemC& record)
{
    if (record.store())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

bool designPointName(double chainage, std::int32_t mode, const AlignmentC& alignment, char (&name)[64])
{
    char base[32] = {};
    // The width of 7 pads short chainages with leading blanks, which count towards the id's
    // length: 5 becomes two blanks and "5.000".
    std::snprintf(base, sizeof base, "%7.3f", chainage);
    if (mode == AlignmentC::REFERENCE_LEFT)
        std::snprintf(name, sizeof name, "%s+L%.3f", base, alignment.getLeftWidth());
    else if (mode == AlignmentC::REFERENCE_RIGHT)
        std::snprintf(name, sizeof name, "%s+R%.3f", base, alignment.getRightWidth());
    else
        std::snprintf(name, sizeof name, "%s", base);
    // Chainage 12345.678 with a right width of 3.5 gives "12345.678+R3.500", 16 characters, and
    // fits; 123456.789 makes it 17 and is refused. A name cut off by the 64-byte buffer is still
    // far longer than 16, so it is refused too.
    return std::strlen(name) <= POINT_ID_MAX;
}

bool recordDesignPoint(double chainage, const AlignmentC& alignment, const RoadPoint3DC& design)
{
    char name[64] = {};
    if (!designPointName(chainage, alignment.getReferenceMode(), alignment, name))
    {
        ErrPtDataInvDlgC box;
        box.run();
        return true;
    }
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(R3DFIELD_JOB_TEXT, job) != 0)
        job[0] = '\0';
    return recordFixedPoint(name, job, design.getX(), design.getY(), design.getHeight(), "").isValid();
}

bool recordStakedDesignPoint(double chainage, const AlignmentC& alignment, const RoadPoint3DC& design)
{
    // The height is not part of this test: a design point with a missing height still goes on to
    // be recorded.
    if (!isValidDouble(design.getX()) || !isValidDouble(design.getY()) || !isValidDouble(alignment.getStartChainage()))
        return true;
    return recordDesignPoint(chainage, alignment, design);
}

void narrowName(const FixStringT& text, char (&name)[17])
{
    if (!text.toNarrow(name, sizeof name))
        name[0] = '\0';
}

// The header only declares the record class and so has to state the count itself; this stops the
// build if the two ever differ.
static_assert(STAKE_CHECK_VALUES == FSR3dStakeCheckResultC::VALUE_COUNT, "a stake or check result holds twelve values");

void setStakeCheckValues(FSR3dStakeCheckResultC& record, const double (&values)[STAKE_CHECK_VALUES])
{
    // Array positions start at 0 and record values at 1, so values[0] becomes value 1 and
    // values[11] value 12.
    for (int i = 0; i < STAKE_CHECK_VALUES; ++i)
        record.setValue(i + 1, values[i]);
}

void setSlopeResultValues(FSR3dSlopeResultC& record, const double (&values)[SLOPE_RESULT_VALUES])
{
    // Position in the array and number in the record differ: values[1] goes to value 4 and
    // values[4] to value 2. Callers must fill the array in this order.
    static constexpr int BASE_ORDER[] = {1, 4, 6, 8, 2, 5};
    for (int i = 0; i < 6; ++i)
        record.setValue(BASE_ORDER[i], values[i]);
    // Shifts by 4, so values[6] becomes slope value 2 and values[12] slope value 8. Slope value 1
    // is written last, from values[13].
    for (int i = 6; i < 13; ++i)
        record.setSlopeValue(i - 4, values[i]);
    record.setSlopeValue(1, values[13]);
}
} // namespace road3dfield
