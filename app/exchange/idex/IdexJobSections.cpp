/*
 * Writes the DATABASE, METEO and THEODOLITE sections as tab-indented lines through idexLine, with
 * rows taken from source objects that fetch a record and then write it. The open and close flags
 * let several calls share one enclosing block: the first passes open, the last passes close. Start
 * and end lines are sent whatever the output status, while the row loops stop once it is no longer
 * OUTPUT_STATUS_OK. The configuration list is one shared state, so CONFIGS has to come before the
 * SLOPE tables that look up its numbers.
 */
#include "app/exchange/idex/IdexJobSections.h"

#include <unordered_map>
#include <vector>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexMeteoSourceC.h"
#include "app/exchange/idex/IdexOutput.h"
#include "app/exchange/idex/IdexRecordSourceC.h"
#include "app/exchange/idex/IdexTheodoliteSourceC.h"
#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
// The same list held twice, in order and by key, so both must change together: a key 70 added
// third is keys[2], and numbers[70] is 3.
struct IdexConfigurationsT
{
    std::vector<std::int32_t> keys;
    std::unordered_map<std::int32_t, std::int32_t> numbers;
    std::int32_t current = 0;
};

IdexConfigurationsT& configurations()
{
    static IdexConfigurationsT s_configurations;
    return s_configurations;
}

bool outputOk()
{
    return getOutputStatus() == OUTPUT_STATUS_OK;
}
} // namespace

double idexToUnit(double value, SPL_UNIT kind, std::int16_t code)
{
    // An invalid value passes through unconverted, so idexReal can still turn it into an empty
    // field.
    if (!isValidDouble(value))
        return value;
    double out = value;
    if (devConvertSystemToUnit(0, value, kind, code, out) != 0)
        return value;
    return out;
}

void idexClearConfigurations()
{
    // Only the list is emptied; the current number stays as it was.
    IdexConfigurationsT& c = configurations();
    c.keys.clear();
    c.numbers.clear();
}

std::int32_t idexAddConfiguration(std::int32_t key)
{
    IdexConfigurationsT& c = configurations();
    // The number is worked out before push_back, hence the plus 1: with two keys held, a new one
    // gets 3. A key already there leaves the map unchanged and added is false.
    const auto [at, added] = c.numbers.emplace(key, static_cast<std::int32_t>(c.keys.size()) + 1);
    if (!added)
        return 0;
    c.keys.push_back(key);
    return at->second;
}

std::int32_t idexFindConfiguration(std::int32_t key)
{
    const IdexConfigurationsT& c = configurations();
    const auto at = c.numbers.find(key);
    return at != c.numbers.end() ? at->second : 0;
}

std::int32_t idexGetCurrentConfiguration()
{
    return configurations().current;
}

void idexSetCurrentConfiguration(std::int32_t number)
{
    configurations().current = number;
}

std::int32_t idexWriteRows(IdexRecordSourceC& source, std::int32_t block)
{
    std::int32_t written = 0;
    if (!source.hasRecords())
        return written;
    for (;;)
    {
        // A fetch result other than 0 skips this record but not the ones after it, and only rows
        // really written are counted.
        if (!source.fetch(block) && source.writeRow(block))
            ++written;
        if (!outputOk() || source.isLast(IDEX_W_POINTS) || !source.next())
            break;
    }
    return written;
}

void idexWritePointsOfKind(std::int32_t kind)
{
    IdexRecordSourceC source(kind, true);
    idexWriteRows(source, IDEX_W_POINTS);
}

void idexWriteDatabase(std::int32_t kind, bool open, bool close)
{
    if (open)
    {
        idexWriteSectionStart(IDEX_W_DATABASE);
        idexWriteSectionStart(IDEX_W_POINTS);
    }
    switch (kind)
    {
    case IDEX_KIND_FIXED:
    case IDEX_KIND_MEASURED:
    case IDEX_KIND_STATION:
    {
        IdexRecordSourceC source(kind, true);
        idexWriteRows(source, IDEX_W_POINTS);
        break;
    }
    case IDEX_KIND_FREE_STATION_TARGET:
    case IDEX_KIND_HEIGHT_TRANSFER_TARGET:
    case IDEX_KIND_ORIENTATION_TARGET:
    case IDEX_KIND_STAKEOUT:
    case IDEX_KIND_HIDDEN_POINT_TARGET:
        idexWritePointsOfKind(kind);
        break;
    // The job is walked twice with a fresh source each time, measurements for THEMINFO and
    // stations for ANNOTATIONS, because each table must be complete before the next one starts.
    case IDEX_KIND_THEMATIC:
    {
        idexWriteSectionStart(IDEX_W_THEMINFO);
        IdexRecordSourceC measured(IDEX_KIND_MEASURED, true);
        idexWriteRows(measured, IDEX_W_THEMINFO);
        idexLine("\t\tEND THEMINFO");
        idexWriteSectionStart(IDEX_W_ANNOTATIONS);
        IdexRecordSourceC stations(IDEX_KIND_STATION, true);
        idexWriteRows(stations, IDEX_W_ANNOTATIONS);
        idexLine("\t\tEND ANNOTATIONS");
        break;
    }
    default:
        break;
    }
    if (close)
    {
        idexLine("\tEND POINTS");
        idexLine("END DATABASE");
    }
}

void idexWriteMeteo()
{
    idexWriteSectionStart(IDEX_W_METEO);
    idexWriteSectionStart(IDEX_W_ELEMENTS);
    IdexMeteoSourceC meteo;
    // A job without station records gets an empty table, as the count is then 0.
    for (int i = 0; i < meteo.getStationCount() && outputOk(); ++i)
        meteo.writeElements();
    idexLine("\tEND ELEMENTS");
    idexLine("END METEO");
}

void idexWriteInstruments(bool open, bool close)
{
    if (open)
        idexWriteSectionStart(IDEX_W_THEODOLITE);
    idexWriteSectionStart(IDEX_W_INSTRUMENTS);
    IdexTheodoliteSourceC source(IDEX_W_INSTRUMENTS);
    if (source.fetch(IDEX_W_INSTRUMENTS) == 0)
        source.writeRow(IDEX_W_INSTRUMENTS);
    idexLine("\tEND INSTRUMENTS");
    if (close)
        idexLine("END THEODOLITE");
}

void idexWriteConfigs(bool open, bool close)
{
    if (open)
        idexWriteSectionStart(IDEX_W_THEODOLITE);
    IdexTheodoliteSourceC source(IDEX_W_CONFIGS);
    idexWriteSectionStart(IDEX_W_CONFIGS);
    // No next call is made here: fetch itself moves on, so a result other than 0 ends the table,
    // unlike in idexWriteRows, where it skips one record.
    while (outputOk() && source.fetch(IDEX_W_CONFIGS) == 0)
        source.writeRow(IDEX_W_CONFIGS);
    idexLine("\tEND CONFIGS");
    if (close)
        idexLine("END THEODOLITE");
}

bool idexWriteStationSetup(IdexRecordSourceC& stations, IdexRecordSourceC& measurements)
{
    // A key of -1 means there is no usable station; leaving before the first line keeps an empty
    // SETUP block out of the file.
    const FSRecordRefT station = stations.fetchSetupStation();
    if (station.key == -1)
        return false;
    idexWriteSectionStart(IDEX_W_SETUP);
    stations.writeRow(IDEX_W_POINTS);
    idexLine("\tEND SETUP");
    idexWriteSectionStart(IDEX_W_SLOPE);
    // Each table walks the measurements from the first.
    measurements.restart();
    for (;;)
    {
        // IDEX_OBSERVATION_NONE writes no row and ends the table, IDEX_OBSERVATION_MORE writes one
        // and goes on, and any other result writes the last row and ends.
        const short found = measurements.fetchNextObservation(station.key);
        if (found != IDEX_OBSERVATION_NONE)
            measurements.writeRow(IDEX_W_POINTS);
        if (found != IDEX_OBSERVATION_MORE || !outputOk())
            break;
    }
    idexLine("\tEND SLOPE");
    return true;
}

void idexWriteSetups(bool open, bool close)
{
    if (open)
        idexWriteSectionStart(IDEX_W_THEODOLITE);
    IdexRecordSourceC stations(IDEX_KIND_STATION, false);
    IdexRecordSourceC measurements(IDEX_KIND_MEASURED, true);
    if (stations.hasRecords())
    {
        for (;;)
        {
            // The result is not needed: a station without a setup is passed over and the walk goes
            // on to the next.
            idexWriteStationSetup(stations, measurements);
            if (!outputOk() || stations.isLast(IDEX_W_POINTS) || !stations.next())
                break;
        }
    }
    if (close)
        idexLine("END THEODOLITE");
}
