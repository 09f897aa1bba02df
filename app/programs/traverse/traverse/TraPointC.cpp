/*
 * Moves a traverse point between the instrument's system values, the records of the job and the
 * traverse's own calculations. Reading and writing the station use the same pairing: X is the
 * easting, Y the northing and the mark height the instrument height. A number without value is
 * INVALID_DOUBLE throughout, so values are tested before they are compared. The device calls
 * answer 0 for success, whereas the store methods here answer 1.
 */
#include "app/programs/traverse/traverse/TraPointC.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSTraPointC.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
// Marks both the station records and the target point records written here.
constexpr std::uint8_t TRAPOINT_PROGRAM_CODE = 89;
constexpr unsigned short TRAPOINT_CURRENT_JOB = 913;
constexpr unsigned short TRAPOINT_STATION_ID = 912;
constexpr unsigned short TRAPOINT_STATION_CODE = 71;
constexpr unsigned short TRAPOINT_STATION_EASTING = 84;
constexpr unsigned short TRAPOINT_STATION_NORTHING = 85;
constexpr unsigned short TRAPOINT_STATION_HEIGHT = 86;
constexpr unsigned short TRAPOINT_REFLECTOR_HEIGHT = 87;
constexpr unsigned short TRAPOINT_INSTRUMENT_HEIGHT = 88;
// Two points are one when they differ by less than this in each axis.
constexpr double TRAPOINT_SAME = 0.001;

// A NaN also counts as no value, since it compares false.
bool traPointHasValue(double value)
{
    return value < INVALID_DOUBLE;
}

FixStringT traPointReadText(unsigned short id)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    FixStringT result;
    if (devGetSysAscii(id, text) == 0)
        result.assignNarrow(text);
    return result;
}

double traPointReadValue(unsigned short id)
{
    // The call fills two values; the display one is dropped here, and value counts only when the
    // call answers 0.
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return devGetSysValue(id, VALUE_CURRENT, display, value) == 0 ? value : INVALID_DOUBLE;
}

bool traPointCurrentJob(char (&job)[DEV_SYS_TEXT_SIZE])
{
    return devGetSysAscii(TRAPOINT_CURRENT_JOB, job) == 0;
}

bool traPointSameHeight(double stored, double height)
{
    // Heights of 12.3450 and 12.3454 are the same. A height set on one side only makes the points
    // different, which the last line settles.
    if (traPointHasValue(stored) && traPointHasValue(height))
        return std::fabs(stored - height) < TRAPOINT_SAME;
    return !traPointHasValue(stored) && !traPointHasValue(height);
}
} // namespace

TraPointC::TraPointC(const FixStringT& name, double x, double y, double height, double markHeight,
                     const FixStringT& code, std::uint8_t sourceItemType)
    : GmpPoint3DC(name, x, y, height), m_markHeight(markHeight), m_code(code), m_sourceItemType(sourceItemType)
{
}

// Replaces the name, coordinates, heights and code, but leaves the source item type as it was.
void TraPointC::readInstrumentStation()
{
    setName(traPointReadText(TRAPOINT_STATION_ID));
    double display = INVALID_DOUBLE;
    double instrumentHeight = INVALID_DOUBLE;
    getSysValueOrInvalid(TRAPOINT_INSTRUMENT_HEIGHT, VALUE_CURRENT, display, instrumentHeight);
    m_markHeight = instrumentHeight;
    setX(traPointReadValue(TRAPOINT_STATION_EASTING));
    setY(traPointReadValue(TRAPOINT_STATION_NORTHING));
    setHeight(traPointReadValue(TRAPOINT_STATION_HEIGHT));
    m_code = traPointReadText(TRAPOINT_STATION_CODE);
}

int TraPointC::writeInstrumentStation() const
{
    sendTraverseTrace("setInstrSetupStation\n");
    if (devSetSysAscii(TRAPOINT_STATION_ID, TraRecordTextT(getName()).buffer) != 0)
        sendTraverseTrace("setStationNr - failed\n");
    // Each value carries its own failure text, so the loop can trace the one that failed and go on
    // with the next.
    const struct
    {
        unsigned short id;
        double value;
        const char* failed;
    } values[] = {
        {TRAPOINT_STATION_EASTING, getX(), "setEast - failed\n"},
        {TRAPOINT_STATION_NORTHING, getY(), "setNorth - failed\n"},
        {TRAPOINT_STATION_HEIGHT, getHeight(), "setHeight - failed\n"},
        {TRAPOINT_INSTRUMENT_HEIGHT, m_markHeight, "setHeightInstr - failed\n"},
    };
    for (const auto& value : values)
        if (devSetSysValue(value.id, value.value, false) != 0)
            sendTraverseTrace(value.failed);
    if (devSetSysAscii(TRAPOINT_STATION_CODE, TraRecordTextT(m_code).buffer) != 0)
        sendTraverseTrace("setDescription - failed\n");
    // Comes last because the call is handed none of this point's data: the station settings have
    // to be in place before it.
    if (!recordStation(TRAPOINT_PROGRAM_CODE, 0, false, nullptr))
        sendTraverseTrace("Write Stn to FS - failed\n");
    return 1;
}

int TraPointC::storeAsFixedPoint() const
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A failed read may leave something in the buffer, so it is emptied; the search and the store
    // then go on with an empty job name.
    if (!traPointCurrentJob(job))
        job[0] = '\0';
    const TraRecordTextT id(getName());
    // The point's own id, exactly: a "*" in it is a character of this id,
    // never a pattern that another point's record could answer.
    FSFixedPointIteratorC points;
    if (points.openExact(job, id.buffer))
    {
        const int count = points.getCount();
        for (int step = 0; step < count; ++step)
        {
            // The opened iterator already stands on the first record, so next is called only from
            // the second step on.
            if (step > 0 && !points.next())
                break;
            FSRecordRefT ref;
            points.getCurrentRef(ref);
            FSFixedPointC stored;
            // A record that cannot be loaded is passed over, and a later one may still match.
            if (!stored.load(ref))
                continue;
            if (isSameStoredPoint(stored.getEasting(), stored.getNorthing(), stored.getHeight()))
                return 1;
        }
    }
    // Reached when no record of this id matched. One with the same id but other coordinates does
    // not stop the store.
    return recordFixedPoint(id.buffer, job, getX(), getY(), getHeight(), TraRecordTextT(m_code).buffer).isValid() ? 1
                                                                                                                  : 0;
}

bool TraPointC::isSameStoredPoint(double easting, double northing, double height) const
{
    // The id is not compared, so the caller must have looked the record up by it. Each axis is
    // tested alone: 0.0009 off in both easting and northing still matches, though the points lie
    // about 0.0013 apart, while 0.002 in one axis does not.
    return traPointHasValue(easting) && traPointHasValue(northing) && std::fabs(easting - getX()) < TRAPOINT_SAME &&
           std::fabs(northing - getY()) < TRAPOINT_SAME && traPointSameHeight(height, getHeight());
}

int TraPointC::storeTargetPoint(std::int16_t role) const
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (!traPointCurrentJob(job))
        return 0;
    // Role 3 is stored as 3, while -1 and 7 both become 5.
    const std::int16_t stored =
        role >= TRA_ROLE_START_POINT && role <= TRA_ROLE_CHECK_POINT ? role : static_cast<std::int16_t>(TRA_ROLE_OTHER);
    FSTraTargetPointC record(TraRecordTextT(getName()).buffer, getX(), getY(), getHeight(), m_sourceItemType, stored);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    // The time, program code and job name are not among the constructor's arguments and must be
    // set before store.
    record.setTimeStamp(now);
    record.setAppId(TRAPOINT_PROGRAM_CODE);
    record.setJobName(job);
    return record.store() ? 1 : 0;
}

double getPointX(const GmpPointC& point)
{
    return point.getX();
}

double getPointY(const GmpPointC& point)
{
    return point.getY();
}

void setPointXFrom(GmpPointC& point, const double& x)
{
    point.setX(x);
}

void setPointYFrom(GmpPointC& point, const double& y)
{
    point.setY(y);
}

int traSetNextFreePointId(FixStringT& id)
{
    setNextFreePointId(id, 0, false);
    return 1;
}

int traUsePointId(FixStringT& id, bool check, bool interactive)
{
    // The answer is 1 on both paths, so the caller learns of a changed id only from the argument
    // itself.
    if (check)
        checkDoublePointId(id, 0, true, interactive);
    else
        setPointIdText(id, 0);
    return 1;
}

bool traReadReflectorHeight(double& height)
{
    double display = INVALID_DOUBLE;
    if (devGetSysValue(TRAPOINT_REFLECTOR_HEIGHT, VALUE_CURRENT, display, height) != 0)
    {
        // The device call is given the caller's variable directly, so a failure resets it and no
        // earlier height stays behind.
        height = INVALID_DOUBLE;
        return false;
    }
    return true;
}

bool traWriteReflectorHeight(double height)
{
    return devSetSysValue(TRAPOINT_REFLECTOR_HEIGHT, height, false) == 0;
}
