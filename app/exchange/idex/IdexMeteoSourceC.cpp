/*
 * Collects the weather and refraction values of the current job and writes them as ELEMENTS rows.
 * The constructor fixes the job name and counts the stations; writeElements then walks the
 * measurements once, going from each to its station and its corrections record. The set of written
 * corrections keys keeps a record shared by several stations down to one row.
 */
#include "app/exchange/idex/IdexMeteoSourceC.h"

#include <cstdio>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexJobSections.h"
#include "app/exchange/idex/IdexOutput.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

IdexMeteoSourceC::IdexMeteoSourceC()
{
    idexCurrentJob(m_jobName);
    FSItemIteratorC stations;
    if (stations.startOn(FS_CONTENT_MEASUREMENT, m_jobName, FS_ITEM_STATION, false, false))
        m_stationCount = stations.getCount();
}

void IdexMeteoSourceC::writeElements()
{
    if (m_written)
        return;
    // Set before the walk starts, so a job whose measurements cannot be opened is not tried again.
    m_written = true;
    FSItemIteratorC measurements;
    measurements.setWrapAround(false);
    if (!measurements.startOn(FS_CONTENT_MEASUREMENT, m_jobName, FS_ITEM_MEASUREMENT, false, false))
        return;
    std::int32_t lastStation = -1;
    IdexUnitsT units{};
    idexGetUnits(units);
    do
    {
        FSRecordRefT ref;
        measurements.getCurrentRef(ref);
        FSMeasurementC measurement;
        if (!measurement.load(ref))
            continue;
        FSRecordRefT stationRef;
        measurement.getStationRef(stationRef);
        // Only the first measurement of an unbroken run on one station is looked at: station keys
        // 5, 5, 7 give two looks, at the first 5 and at 7.
        if (stationRef.key == lastStation)
            continue;
        lastStation = stationRef.key;
        FSStationC station;
        char stationId[IDEX_ESCAPED_SIZE];
        idexEscaped(stationRef.isValid() && station.load(stationRef) ? station.getPointId() : "", stationId);
        FSRecordRefT correctionsRef;
        measurement.getCorrectionsRef(correctionsRef);
        FSCorrectionsC corrections;
        const bool loaded = correctionsRef.isValid() && corrections.load(correctionsRef);
        const std::int32_t key = loaded ? correctionsRef.key : -1;
        // The set refuses a key it already holds, which drops the repeated row. Key -1 stands for
        // no loaded corrections and bypasses the set, so several stations may each get a row
        // without values.
        if (key != -1 && !m_elements.insert(key).second)
            continue;
        char date[IDEX_DATE_SIZE] = {};
        if (!loaded)
        {
            // The separators stay although the fields are empty, so the row keeps its six columns.
            idexLine("\t\t%d,\t\"%s\",\t%s,\t,\t,\t;", stationRef.key, stationId, date);
            continue;
        }
        idexFormatDate(corrections.getTimeStamp(), date);
        char temperature[40], pressure[40], refraction[40];
        idexReal(idexToUnit(corrections.getDryTemperature(), SPL_UNIT_TEMPERATURE, units.temperatureCode),
                 temperature);
        idexReal(idexToUnit(corrections.getPressure(), SPL_UNIT_PRESSURE, units.pressureCode), pressure);
        idexReal(corrections.getRefractionCoefficient(), refraction);
        idexLine("\t\t%d,\t\"%s\",\t%s,\t%s,\t%s,\t%s;", stationRef.key, stationId, date, temperature, pressure,
                 refraction);
    } while (getOutputStatus() == OUTPUT_STATUS_OK && !measurements.isLast() && measurements.next());
}
