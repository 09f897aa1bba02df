/*
 * Keeps the ids of new points apart from those the current job already uses. The searches share
 * one pattern: test an id against the job's measurements, raise its trailing number, test again,
 * and put the starting id back if no free one turns up. The refresh from a system text and the
 * restore after a job change only prepare an id and pass it to checkDoublePoint, which searches
 * and writes the result. The work is done on narrow buffers; the FixStringT variants convert on
 * the way in and out. A counter and a lock object handle calls that arrive while a box or a check
 * is still running.
 */
#include "app/services/PointIds.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/CurrentJob.h"
#include "app/services/DeviceValueReads.h"
#include "app/services/DoublePointCheckPointIdLockC.h"
#include "app/services/DoublePointFailedDlgC.h"
#include "app/services/DoublePointPointExistDlgC.h"
#include "app/services/ErrPtNoToBigDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"

namespace
{
const unsigned short POINT_IDS_RUNNING_TEXT = 11;
const unsigned short POINT_IDS_INDIVIDUAL_TEXT = 910;
const unsigned short POINT_IDS_CURRENT_JOB = 913;
const unsigned short POINT_IDS_MODE_STATUS = 185;
const unsigned short POINT_IDS_CHECK_STATUS = 310;
// Upper bounds of the two loops: a search tests at most 1,000 ids, and the walk back to the last
// recorded id visits at most 1,001 records.
const int POINT_IDS_SEARCH_LIMIT = 1000;
const int POINT_IDS_WALK_LIMIT = 1001;
// Application sub-ids of measurements that findLastRecordedPointId passes over.
const std::uint8_t POINT_IDS_SUB_SETUP = 5;
const std::uint8_t POINT_IDS_SUB_ORIENTATION = 6;
// Room for an id, its growth by one character and a terminator.
const std::size_t POINT_IDS_WORK_SIZE = 57;
// The precision flag of a text written to the temporary pool.
const unsigned char POINT_IDS_POOL_FLAG = 255;

// Only the outermost increment shows its overflow box.
std::uint16_t g_pointIdsOverflowGuard = 0;

// Gives 0 for a mode other than 0 and 1.
unsigned short pointIdTextOfMode(std::int32_t mode)
{
    return mode == 0 ? POINT_IDS_RUNNING_TEXT : mode == 1 ? POINT_IDS_INDIVIDUAL_TEXT : 0;
}

// Copies at most the id's 17 characters and always ends the copy.
void pointIdsCopy(char* to, const char* from)
{
    // The bound of 17 leaves room for the terminator in an 18-byte id buffer. Null gives length 0,
    // so the copy ends up empty and memcpy is not reached with a null source.
    const std::size_t n = from != nullptr ? strnlen(from, POINT_ID_BUFFER_SIZE - 1) : 0;
    if (n > 0)
        std::memcpy(to, from, n);
    to[n] = '\0';
}

// The current job's name; empty after creating the default job did not help.
void currentJobForCheck(char (&job)[DEV_SYS_TEXT_SIZE])
{
    job[0] = '\0';
    if (devGetSysAscii(POINT_IDS_CURRENT_JOB, job) != 0)
        job[0] = '\0';
    if (job[0] != '\0')
        return;
    // Reached only when no job name could be read. The name is then read a second time, because
    // the call may have made a job current.
    openOrCreateDefaultJob(100, false);
    if (devGetSysAscii(POINT_IDS_CURRENT_JOB, job) != 0)
        job[0] = '\0';
}

// A plain range test, because std::isdigit is undefined for negative char values, which an 8-bit
// id can contain.
bool pointIdsIsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

// Works on a copy and writes back only after the length test, so a failed call leaves the caller's
// id as it was. The work buffer is larger than an id because the result may grow by one character
// before it is measured.
bool incrementPointId(char* id, bool showBox)
{
    if (id == nullptr)
        return false;
    char work[POINT_IDS_WORK_SIZE] = {};
    std::strncpy(work, id, POINT_ID_BUFFER_SIZE - 1);
    std::size_t n = std::strlen(work);
    if (n == 0)
    {
        std::strcpy(work, "1");
    }
    else if (!pointIdsIsDigit(work[n - 1]))
    {
        // An id that ends in a non-digit gets a new number: "AZ" becomes "AZ1".
        work[n] = '1';
        work[n + 1] = '\0';
    }
    else if (work[n - 1] != '9')
    {
        ++work[n - 1];
    }
    else
    {
        // Finds where the trailing run of nines begins; start is the index of its first nine. For
        // "A199" that is 2, for "A99" it is 1, for "99" it is 0.
        std::size_t start = n;
        while (start > 0 && work[start - 1] == '9')
            --start;
        if (start > 0 && pointIdsIsDigit(work[start - 1]))
        {
            // A digit in front of the nines takes the carry and the length stays the same: "A199"
            // becomes "A200".
            ++work[start - 1];
            for (std::size_t i = start; i < n; ++i)
                work[i] = '0';
        }
        else
        {
            // No digit can take the carry, so the number grows by one place: "A99" has start 1 and
            // n 3, index 1 becomes '1', indexes 2 and 3 become '0', and the result is "A100".
            work[start] = '1';
            for (std::size_t i = start + 1; i <= n; ++i)
                work[i] = '0';
            work[n + 1] = '\0';
        }
    }
    if (std::strlen(work) > POINT_ID_MAX_LENGTH)
    {
        // Counted up before the box runs and down after it, so an increment called while the box
        // is open finds 2 here and fails without a second box. Sixteen nines, for example, would
        // need 17 characters and end up here.
        ++g_pointIdsOverflowGuard;
        if (g_pointIdsOverflowGuard == 1 && showBox)
        {
            ErrPtNoToBigDlgC box;
            box.run();
        }
        --g_pointIdsOverflowGuard;
        return false;
    }
    pointIdsCopy(id, work);
    return true;
}

bool incrementPointIdString(FixStringT& id, bool showBox)
{
    char narrow[POINT_IDS_WORK_SIZE] = {};
    id.toNarrow(narrow, sizeof narrow);
    // Cuts the text to 16 characters before counting, so a longer id is shortened rather than
    // rejected as an overflow.
    narrow[POINT_ID_MAX_LENGTH] = '\0';
    if (!incrementPointId(narrow, showBox))
        return false;
    // The id goes in as an argument of "%s", so a percent sign in it is not read as a format.
    id.format("%s", narrow);
    return true;
}

// The asterisk is refused because matchIdPattern reads it as a placeholder.
bool checkPointIdUsable(const FixStringT& id, bool showBox)
{
    char narrow[POINT_IDS_WORK_SIZE] = {};
    id.toNarrow(narrow, sizeof narrow);
    if (narrow[0] != '\0' && std::strchr(narrow, '*') == nullptr)
        return true;
    if (showBox)
    {
        ErrPtnCrdDlgC box;
        box.run();
    }
    return false;
}

void setPointIdText(const FixStringT& id, std::int32_t mode)
{
    char narrow[POINT_IDS_WORK_SIZE] = {};
    id.toNarrow(narrow, sizeof narrow);
    narrow[POINT_ID_MAX_LENGTH] = '\0';
    setPointIdTextRaw(narrow, mode);
}

void readRunningPointId(char* out)
{
    if (out == nullptr)
        return;
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(POINT_IDS_RUNNING_TEXT, text) != 0)
        text[0] = '\0';
    pointIdsCopy(out, text);
}

// Nothing is written back when the entry cannot be read or is empty.
void normalizePointIdText(unsigned short textId, bool inSystemPool)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (inSystemPool)
    {
        if (devGetSysAscii(textId, text) != 0)
            return;
    }
    else
    {
        // A temporary entry that holds a number is no id.
        char* pooled = nullptr;
        double display = 0.0;
        double stored = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        if (devGetTempPoolData(textId, pooled, display, stored, kind, precision) != 0 || kind != SPL_UNIT_TEXT ||
            pooled == nullptr)
            return;
        pointIdsCopy(text, pooled);
    }
    if (text[0] == '\0')
        return;
    char out[DEV_SYS_TEXT_SIZE] = {};
    const char* from = text;
    std::size_t n = 0;
    if (*from == '+')
        ++from;
    else if (*from == '-')
        out[n++] = *from++;
    // Stops at the first character other than zero, letters included: "007" becomes "7" and "00A1"
    // becomes "A1".
    while (*from == '0')
        ++from;
    // If the zeros were the whole number, one is put back: "000" gives "0". The look at from[-1]
    // tells this from a lone sign, which has no zero to restore, and the test against text keeps
    // that look inside the buffer.
    if (*from == '\0' && from != text && from[-1] == '0')
        out[n++] = '0';
    // The limit subtracts a minus sign already written and the terminator.
    const std::size_t rest = strnlen(from, sizeof out - n - 1);
    std::memcpy(out + n, from, rest);
    out[n + rest] = '\0';

    if (!inSystemPool)
    {
        devSetTempPoolData(textId, out, 0.0, SPL_UNIT_TEXT, static_cast<char>(POINT_IDS_POOL_FLAG), false);
        return;
    }
    // The individual mode would take the write of the running text for its own.
    const bool individual = textId == POINT_IDS_RUNNING_TEXT && devGetStatusOr(POINT_IDS_MODE_STATUS, 0) == 1;
    if (individual)
        devSetStatus(POINT_IDS_MODE_STATUS, 0);
    devSetSysAscii(textId, out);
    // Put back only if it was 1 before; any other status value has not been touched.
    if (individual)
        devSetStatus(POINT_IDS_MODE_STATUS, 1);
}

// A missing or empty id counts as not in use, so the searches accept an empty id without raising
// it.
bool pointIdExistsInJob(const char* jobName, const char* id)
{
    if (jobName == nullptr || id == nullptr || jobName[0] == '\0' || id[0] == '\0')
        return false;
    FSMeasurementIteratorC measurements;
    measurements.setUnflaggedOnly(1);
    // The id is a bound text filter of the query, never part of its text.
    return measurements.openWithPattern(jobName, id) && measurements.getCount() > 0;
}

// Sorted by record id in descending order, so the first record that passes the tests is the
// newest. The buffer is emptied up front and stays empty on false.
bool findLastRecordedPointId(const char* jobName, char* out)
{
    if (out == nullptr)
        return false;
    out[0] = '\0';
    if (jobName == nullptr || jobName[0] == '\0')
        return false;
    FSMeasurementIteratorC measurements;
    measurements.setUnflaggedOnly(1);
    measurements.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!measurements.open(jobName))
        return false;
    // The count limits the walk, so it ends even if next() keeps succeeding: three measurements
    // give at most four steps.
    int steps = measurements.getCount() + 1;
    if (steps > POINT_IDS_WALK_LIMIT)
        steps = POINT_IDS_WALK_LIMIT;
    for (int step = 0; step < steps; ++step)
    {
        if (step > 0 && !measurements.next())
            break;
        FSRecordRefT ref;
        measurements.getCurrentRef(ref);
        FSMeasurementC measurement;
        // A record that does not load is passed over and does not end the walk.
        if (!measurement.load(ref))
            continue;
        const std::uint8_t subId = measurement.getAppSubId();
        if (subId == POINT_IDS_SUB_SETUP || subId == POINT_IDS_SUB_ORIENTATION)
            continue;
        pointIdsCopy(out, measurement.getPointId());
        return true;
    }
    return false;
}

// Starts from the running text whatever the mode is; the mode only decides which text receives the
// result. With the check switched off or without a job, the caller gets the running id and nothing
// is written.
void findNextFreePointId(char* id, std::int32_t mode, bool showBox)
{
    if (id == nullptr)
        return;
    readRunningPointId(id);
    if (devGetStatusOr(POINT_IDS_CHECK_STATUS, 1) == 0)
        return;
    char job[DEV_SYS_TEXT_SIZE] = {};
    currentJobForCheck(job);
    if (job[0] == '\0')
        return;
    char backup[POINT_ID_BUFFER_SIZE] = {};
    pointIdsCopy(backup, id);
    bool found = false;
    for (int step = 0; step < POINT_IDS_SEARCH_LIMIT; ++step)
    {
        // Tested before the first increment, so a running id that is still free is kept.
        if (!pointIdExistsInJob(job, id))
        {
            found = true;
            break;
        }
        if (!incrementPointId(id, showBox))
            break;
    }
    if (!found)
    {
        // After an overflow or 1,000 used ids, the buffer goes back to the running id and the
        // mode's text is left alone.
        pointIdsCopy(id, backup);
        return;
    }
    setPointIdTextRaw(id, mode);
}

void setNextFreePointId(FixStringT& id, std::int32_t mode, bool showBox)
{
    // The individual mode gets a plain "0" with no search and no write to its text.
    if (mode == 1)
    {
        id.assignNarrow("0");
        return;
    }
    char narrow[POINT_ID_BUFFER_SIZE] = {};
    findNextFreePointId(narrow, mode, showBox);
    id.format("%s", narrow);
}

// A call made while the lock is held returns at once and leaves the id untouched. The lock object
// lives until the function returns, so it also covers the boxes and the write of the text.
void checkDoublePoint(char* id, std::int32_t mode, bool writeText, bool interactive)
{
    if (id == nullptr || DoublePointCheckPointIdLockC::isHeld())
        return;
    DoublePointCheckPointIdLockC lock;
    if (devGetStatusOr(POINT_IDS_CHECK_STATUS, 1) == 0)
    {
        if (writeText)
            setPointIdTextRaw(id, mode);
        return;
    }
    char job[DEV_SYS_TEXT_SIZE] = {};
    currentJobForCheck(job);
    if (job[0] == '\0')
        return;

    char backup[POINT_ID_BUFFER_SIZE] = {};
    pointIdsCopy(backup, id);
    bool stillExists = true;
    bool told = false;
    int tries = 0;
    for (; tries < POINT_IDS_SEARCH_LIMIT; ++tries)
    {
        if (!pointIdExistsInJob(job, id))
        {
            stillExists = false;
            break;
        }
        // The box about an existing point comes up once per call, however many used ids follow.
        if (interactive && !told)
        {
            told = true;
            DoublePointPointExistDlgC box;
            box.run();
        }
        if (!incrementPointId(id, interactive))
        {
            // Counts the attempt that overflowed. If "Z999999999999999" is in use, the first
            // increment fails and tries is 1, so the operator sees the overflow box but not the
            // one for an exhausted search.
            ++tries;
            break;
        }
    }
    if (stillExists && tries >= POINT_IDS_SEARCH_LIMIT && interactive)
    {
        DoublePointFailedDlgC box;
        box.run();
    }
    // Must come before the write below, so that the text receives the original id and not the last
    // one tried.
    if (stillExists)
        pointIdsCopy(id, backup);
    if (writeText)
        setPointIdTextRaw(id, mode);
}

void checkDoublePointId(FixStringT& id, std::int32_t mode, bool writeText, bool interactive)
{
    char narrow[POINT_IDS_WORK_SIZE] = {};
    id.toNarrow(narrow, sizeof narrow);
    narrow[POINT_ID_MAX_LENGTH] = '\0';
    checkDoublePoint(narrow, mode, writeText, interactive);
    id.format("%s", narrow);
}

// Normalizing comes first, so the value read afterwards has no leading zeros. The id is replaced
// only if the requested mode is the one selected in status 185; the default of -1 matches neither
// mode.
void refreshPointIdFromText(char* id, std::int32_t mode)
{
    const unsigned short text = pointIdTextOfMode(mode);
    normalizePointIdText(text, true);
    const short selected = devGetStatusOr(POINT_IDS_MODE_STATUS, -1);
    if ((mode != 0 && mode != 1) || selected != mode || id == nullptr)
        return;
    char value[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(text, value) != 0)
        value[0] = '\0';
    checkDoublePoint(value, mode, true, false);
    pointIdsCopy(id, value);
}

void refreshPointIdString(FixStringT& id, std::int32_t mode)
{
    char narrow[POINT_IDS_WORK_SIZE] = {};
    id.toNarrow(narrow, sizeof narrow);
    narrow[POINT_ID_MAX_LENGTH] = '\0';
    refreshPointIdFromText(narrow, mode);
    id.format("%s", narrow);
}

// Leaves everything as it is when there is no current job or it cannot be loaded. If the last
// recorded id is "P12", the candidate is "P13", and checkDoublePoint moves on to "P14" if "P13" is
// taken too. No boxes are shown.
void restorePointIdFromJob()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(POINT_IDS_CURRENT_JOB, job) != 0 || job[0] == '\0' || !isJobLoadable(job))
        return;
    const std::int32_t mode = devGetStatusOr(POINT_IDS_MODE_STATUS, 0);
    char candidate[POINT_ID_BUFFER_SIZE] = {};
    if (findLastRecordedPointId(job, candidate))
        incrementPointId(candidate, false);
    else
        std::strcpy(candidate, "1");
    checkDoublePoint(candidate, mode, true, false);
}

// With an asterisk, only the pattern's positions are compared: "A*3" accepts "A73B" but not "A7",
// which has no third character. The length test comes before id[i], so the id is not read past its
// end.
bool matchIdPattern(const char* id, const char* pattern)
{
    if (id == nullptr)
        id = "";
    if (pattern == nullptr)
        pattern = "";
    if (std::strchr(pattern, '*') == nullptr)
        return std::strcmp(id, pattern) == 0;
    const std::size_t idLength = std::strlen(id);
    for (std::size_t i = 0; pattern[i] != '\0'; ++i)
    {
        if (pattern[i] == '*')
            continue;
        if (i >= idLength || pattern[i] != id[i])
            return false;
    }
    return true;
}
