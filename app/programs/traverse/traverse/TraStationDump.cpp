/*
 * Walks the current job's traverse station records in ascending record order and sends each loaded
 * one as a block of text lines. Values are first printed to text, with a mark for missing ones,
 * and then pass through one sender that keeps lines short enough for the receiver.
 */
#include "app/programs/traverse/traverse/TraStationDump.h"

#include <cstdio>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/storage/FSTraPointC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
constexpr unsigned short TRADUMP_JOB = 913;
// 200 divided by pi: a right angle, 1.5708 rad, reads 100 gon.
constexpr double TRADUMP_RADIANS_TO_GON = 63.66197723675814;
// A line the instrument's fixed string can take.
constexpr std::size_t TRADUMP_LINE = 56;
constexpr std::size_t TRADUMP_BUFFER = 500;

// One line, cut to what the fixed string takes but keeping its line end.
void traDumpSend(const char* format, const char* text)
{
    char line[TRADUMP_BUFFER] = {};
    std::snprintf(line, sizeof line, format, text);
    if (std::strlen(line) > TRADUMP_LINE)
    {
        // A line of 70 characters keeps its first 55; the line end becomes the 56th and the
        // terminator follows it.
        line[TRADUMP_LINE - 1] = '\n';
        line[TRADUMP_LINE] = '\0';
    }
    sendTraverseTrace(line);
}

// "%.5f" of the value; a value without value reads "---" (its full print
// runs to over 300 digits and no line could hold it).
void traDumpValue(const char* format, double value, double factor = 1.0)
{
    char number[TRADUMP_BUFFER] = {};
    // Tested before the factor is applied, so a missing value is never scaled.
    if (value < INVALID_DOUBLE)
        std::snprintf(number, sizeof number, "%.5f", value * factor);
    else
        std::snprintf(number, sizeof number, "---");
    traDumpSend(format, number);
}

// The returned id may lie inside the caller's point, so it has to be used before the next call
// loads that point again.
const char* traDumpPointId(const FSTraStationInfoC& station, int index, FSTraPointC& point)
{
    return station.getPoint(index, point) ? point.getPointId() : "";
}
} // namespace

void sendTraverseStations()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRADUMP_JOB, job) != 0)
        job[0] = '\0';
    FSUserIteratorC stations;
    stations.setJobName(job);
    stations.addItemType(FS_ITEM_TRAVERSE_STATION);
    stations.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    // Without this the walk might start over after the last record, and the loop below ends only
    // when next() fails.
    stations.setWrapAround(false);
    if (!stations.start(false) || stations.getCount() <= 0)
        return;
    do
    {
        FSRecordRefT ref;
        stations.getCurrentRef(ref);
        FSTraStationInfoC station;
        // In a do-while loop, continue still evaluates the condition: next() runs and a record
        // that cannot be loaded is passed over.
        if (!station.load(ref))
            continue;
        FSTraPointC point;
        traDumpSend("----- Station: %s -----\n", traDumpPointId(station, FSTraStationInfoC::STATION, point));
        traDumpValue("TravAngle    : %s gon\n", station.getTraverseAngle(), TRADUMP_RADIANS_TO_GON);
        traDumpSend("BackSight ID : %s\n", traDumpPointId(station, FSTraStationInfoC::BACKSIGHT, point));
        traDumpValue("HorDistBS    : %s m\n", station.getDistance(true));
        traDumpValue("HeightDiff BS: %s m\n", station.getHeight(true));
        traDumpSend("ForeSight ID : %s\n", traDumpPointId(station, FSTraStationInfoC::FORESIGHT, point));
        traDumpValue("HorDistFS    : %s m\n", station.getDistance(false));
        traDumpValue("HeightDiff FS: %s m\n", station.getHeight(false));
    } while (stations.next());
}
