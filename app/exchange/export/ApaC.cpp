/*
 * Prepares the pool values for an exchange of points with a CAD program and reads the point lines
 * it sends. Constructing the object decides once, from the selected format, whether the
 * acknowledged mode applies, and only then switches the serial handshake. The publishing functions
 * are static and leave their results in the pool, where 433 starts at 0 with the fixed values and
 * is overwritten by the count for a station. Incoming lines are split at commas, checked field by
 * field and written to the pool under the point ids.
 */
#include "app/exchange/export/ApaC.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/exchange/formatters/FieldTable.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short ID_POINT = 11;
const unsigned short ID_EASTING = 81;
const unsigned short ID_NORTHING = 82;
const unsigned short ID_HEIGHT = 83;

// A field of a point line is a number: blanks, an optional sign, digits and
// an optional '.' with at least one digit after it, nothing more; a sign
// alone counts as 0.
bool readNumberField(const char* field, double& value)
{
    const char* p = field;
    while (*p == ' ')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool any = p != digits;
    if (*p == '.')
    {
        // A point needs a digit after it but none before: ".5" passes, "12." and "." are refused.
        const char* fraction = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == fraction)
            return false;
        any = true;
    }
    // Only leading blanks are skipped, so "  12.5" is read and "12.5 " is refused.
    if (*p != '\0')
        return false;
    if (!any)
    {
        if (p == start)
            return false;
        value = 0.0;
        return true;
    }
    // The scan has let through plain decimals only, so strtod meets no exponent, hex or nan form
    // and needs no end pointer.
    value = std::strtod(start, nullptr);
    return true;
}

short writeCoordinate(unsigned short id, double value)
{
    return writeNumberValue(id, value, SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, false);
}
} // namespace

ApaC::ApaC(FormatListC& formats)
{
    if (!formats.isApaCadFormat(formats.getSelectedFormatIndex()))
        return;
    m_acknowledged = true;
    m_passState = PASS_NONE;
    enterCadHandshake();
}

void ApaC::publishFixedValues()
{
    writeTextValue(420, "1", false);
    writeTextValue(421, "1", false);
    writeTextValue(422, "9911", false);
    writeTextValue(423, "0", false);
    writeTextValue(424, "r", false);
    writeNumberValue(ID_MEASUREMENT_COUNT, 0.0, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
    writeNumberValue(ID_NO_DISTANCE, INVALID_DOUBLE, SPL_UNIT_DISTANCE, SPL_UNIT_DISTANCE, false);
}

void ApaC::publishStationCount(const char* jobName, const FSRecordRefT& station, double& counterA,
                               double& counterB)
{
    counterA = COUNTER_A_START;
    counterB = COUNTER_B_START;
    publishBlockCounters(counterA, counterB, false);
    // A walk of its own from the station: the export's walk stays where it is.
    FSFieldbookItemIteratorC walk;
    walk.setWrapAround(false);
    double count = 0.0;
    if (walk.open(jobName, false) && walk.seekKey(station.key))
    {
        // next() runs before the first item is looked at, so the start station itself does not end
        // the walk at the station test.
        while (!walk.isLast() && walk.next())
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            const std::uint8_t type = getItemType(ref);
            if (type == FS_ITEM_STATION)
                break;
            if (type != FS_ITEM_MEASUREMENT)
                continue;
            FSMeasurementC measurement;
            if (!measurement.load(ref) || measurement.getFlag())
                continue;
            count += 1.0;
            const TimeStampT& stamp = measurement.getTimeStamp();
            // Each counted measurement overwrites the time, so the last one's remains; when none
            // is counted, 681 and 682 are not written here.
            writeNumberValue(ID_LAST_MINUTE, stamp.getMinute(), SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
            writeNumberValue(ID_LAST_HOUR, stamp.getHour(), SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
        }
    }
    // Written for a count of 0 too, so the number of an earlier station does not stay in the pool.
    writeNumberValue(ID_MEASUREMENT_COUNT, count, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, false);
}

short ApaC::readPointLine(const char* line)
{
    if (line == nullptr || line[0] != 'G' || line[1] != ',')
        return 1;
    // The fields are cut in a copy: the shared line buffer may hold the line.
    char text[OUTPUT_LINE_SIZE] = {};
    std::strncpy(text, line + 2, sizeof text - 1);
    char* fields[4] = {};
    char* p = text;
    // All four fields must end in a comma, the height too: "G,7,100.5,200.25,31.2," gives id 7,
    // northing 100.5, easting 200.25 and height 31.2. Without the last comma 0 is returned before
    // anything is written; text after it is ignored.
    for (char*& field : fields)
    {
        char* comma = std::strchr(p, ',');
        if (comma == nullptr)
            return 0;
        *comma = '\0';
        field = p;
        p = comma + 1;
    }
    if (writeTextValue(ID_POINT, fields[0], true) != 0)
        return 0;
    double northing = 0.0;
    double easting = 0.0;
    if (!readNumberField(fields[1], northing) || writeCoordinate(ID_NORTHING, northing) != 0)
        return 0;
    if (!readNumberField(fields[2], easting) || writeCoordinate(ID_EASTING, easting) != 0)
        return 0;
    double height = 0.0;
    // An empty or unreadable height does not refuse the point, unlike the two coordinates above;
    // it is stored as INVALID_DOUBLE.
    if (!readNumberField(fields[3], height))
        height = INVALID_DOUBLE;
    return writeCoordinate(ID_HEIGHT, height) == 0 ? 1 : 0;
}
