/*
 * Reads system values, texts and status flags and republishes them as pool entries through
 * writeTextValue and writeNumberValue. publishRecordingMeasurement gathers the observation and the
 * settings around it, publishRecordingCode the code texts; both use small helpers that fix the
 * arguments their entries share. Nothing is returned or kept between calls, so a failed read shows
 * only in the values written and, for the observation, in a debug line.
 */
#include "app/exchange/export/RecordingValues.h"

#include <cmath>
#include <cstdio>

#include "app/exchange/export/RecordFieldWriters.h"
#include "app/framework/DevFacade.h"
#include "app/services/JobRecording.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"

namespace
{
const unsigned short RECVAL_POINT_ID_TEXT = 910;
const unsigned short RECVAL_ATMOSPHERIC_PPM = 522;
const unsigned short RECVAL_INDIVIDUAL_PPM = 525;
const unsigned short RECVAL_PRISM_CONSTANT = 58;
const unsigned short RECVAL_COMPENSATOR = 173;
const unsigned short RECVAL_SENSOR_B = 178;
const unsigned short RECVAL_SENSOR_C = 179;
const unsigned short RECVAL_FIRST_CODE_TEXT = 41;
const unsigned short RECVAL_LAST_CODE_TEXT = 49;

void recvalText(unsigned short poolId, unsigned short textId)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    // A failed read still writes the entry, with an empty text in place of whatever the call left
    // in the buffer.
    if (devGetSysAscii(textId, text) != 0)
        text[0] = '\0';
    writeTextValue(poolId, text, false);
}

void recvalNumber(unsigned short poolId, double value, SPL_UNIT gsiUnit)
{
    writeNumberValue(poolId, value, SPL_UNIT_NUMBER2, gsiUnit, true);
}

// "%+04.0f%+04.0f" of the ppm sum and the prism constant in mm; a sum that
// rounds to nothing is never written as "-000".
void recvalCorrectionsText()
{
    const double atmospheric = devGetSysValueOr(RECVAL_ATMOSPHERIC_PPM, 0.0);
    const double individual = devGetSysValueOr(RECVAL_INDIVIDUAL_PPM, 0.0);
    const double constant = devGetSysValueOr(RECVAL_PRISM_CONSTANT, 0.0);
    // Either part may be missing: it then counts as 0 and the other still goes into the sum.
    const double ppm = (atmospheric < INVALID_DOUBLE ? atmospheric : 0.0) +
                       (individual < INVALID_DOUBLE ? individual : 0.0);
    const double mm = constant < INVALID_DOUBLE ? constant * 1000.0 : 0.0;
    char text[64] = {};
    // The width of 4 includes the sign: 12 ppm and a constant of -0.034 m give "+012-034".
    std::snprintf(text, sizeof text, "%+04.0f%+04.0f", ppm, mm);
    if (std::fabs(ppm) < 1.0 && text[0] == '-')
        text[0] = '+';
    text[17] = '\0';
    writeTextValue(51, text, false);
}
} // namespace

void publishRecordingMeasurement()
{
    const bool compensator = devGetStatusOr(RECVAL_COMPENSATOR, 0) != 0;
    const bool sensorB = devGetStatusOr(RECVAL_SENSOR_B, 0) != 0;
    const bool sensorC = devGetStatusOr(RECVAL_SENSOR_C, 0) != 0;
    // Two independent parts are added: with only the compensator on the sum is 48 + 3 = 51, with
    // only sensor C on it is 0 + 2 = 2. Entries 321 and 322 below test the same two conditions and
    // have to change with them.
    const double sensorState = ((sensorB || compensator) ? 48.0 : 0.0) + ((!sensorB && !sensorC) ? 3.0 : 2.0);
    recvalNumber(1004, sensorState, SPL_UNIT_NUMBER2);
    recvalText(11, RECVAL_POINT_ID_TEXT);

    double hz = INVALID_DOUBLE;
    double v = INVALID_DOUBLE;
    double slope = INVALID_DOUBLE;
    // A value that cannot be read goes out as 0, as in every GSI export.
    if (!readRecordObservation(true, hz, v, slope))
        plat::debugOutput("QELM", "EXCHANGE", "serial record: the measurement could not be read whole\n");
    recvalNumber(21, hz, SPL_UNIT_ANGLE);
    recvalNumber(22, v, SPL_UNIT_ANGLE);
    recvalNumber(31, slope, SPL_UNIT_DISTANCE);
    recvalCorrectionsText();
    recvalNumber(58, devGetSysValueOr(RECVAL_PRISM_CONSTANT, INVALID_DOUBLE), SPL_UNIT_NUMBER2);
    for (unsigned short id : {81, 82, 83})
        recvalNumber(id, devGetSysValueOr(id, INVALID_DOUBLE), SPL_UNIT_COORDINATE);
    recvalNumber(87, devGetSysValueOr(87, INVALID_DOUBLE), SPL_UNIT_DISTANCE);
    recvalNumber(88, devGetSysValueOr(88, INVALID_DOUBLE), SPL_UNIT_DISTANCE);
    writeTextValue(321, (sensorB || compensator) ? "3" : "0", false);
    writeTextValue(322, (!sensorB && !sensorC) ? "3" : "2", false);
    writeTextValue(331, "0", false);
}

void publishRecordingCode()
{
    // The system text number is also the pool id here, whereas the point id is read from 910 and
    // written to 11.
    for (unsigned short id = RECVAL_FIRST_CODE_TEXT; id <= RECVAL_LAST_CODE_TEXT; ++id)
        recvalText(id, id);
}
