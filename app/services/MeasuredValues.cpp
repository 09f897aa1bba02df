/*
 * Reads system values from the instrument and turns failures into INVALID_DOUBLE or a return code.
 * A mark in the temp pool, shared by the readers, keeps one EDM error from being reported at every
 * read.
 */
#include "app/services/MeasuredValues.h"

#include "app/framework/DevFacade.h"
#include "app/services/ErrorDispatch.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short MEASURED_VALUES_ERROR_SHOWN = 1001;
const unsigned short MEASURED_VALUES_TARGET_OFFSET = 168;
const short MEASURED_VALUES_EDM_ERROR = 1292;
const int MEASURED_VALUES_READ_ATTEMPTS = 10;

// Codes besides 0 that still leave the numbers in use: 1284 keeps them, 1286 does not.
bool measuredValuesUsable(short code)
{
    return code == 0 || code == 1283 || code == 1284 || code == 1285 || code == 1288 || code == 1289;
}

// True when the failure of the current measurement was already reported.
bool measuredValuesErrorShown()
{
    char* text = nullptr;
    double display = 0.0;
    double value = 0.0;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    // An entry that cannot be read counts as not yet reported.
    if (devGetTempPoolData(MEASURED_VALUES_ERROR_SHOWN, text, display, value, kind, precision) != 0)
        return false;
    return value != 0.0;
}
} // namespace

int getSysValueOrInvalid(unsigned short id, VALUE_RELATION relation, double& first, double& second)
{
    const short code = devGetSysValue(id, relation, first, second);
    if (measuredValuesUsable(code))
        return 1;
    if (code == MEASURED_VALUES_EDM_ERROR && !measuredValuesErrorShown())
    {
        // Marked before the message is handled, so a read made meanwhile does not report it again.
        devSetTempPoolData(MEASURED_VALUES_ERROR_SHOWN, nullptr, 1.0, SPL_UNIT_NUMBER, 0, false);
        COM_HandleErrorMsg(code);
    }
    first = INVALID_DOUBLE;
    second = INVALID_DOUBLE;
    return 0;
}

// Tries up to ten times without a pause and returns the last code. Only 0 ends it early, so 1283
// is retried here although getSysValueOrInvalid accepts it.
short getSysValueRetry(unsigned short id, VALUE_RELATION relation, double& first, double& second)
{
    short code = 0;
    for (int attempt = 0; attempt < MEASURED_VALUES_READ_ATTEMPTS; ++attempt)
    {
        code = devGetSysValue(id, relation, first, second);
        if (code == 0)
            break;
    }
    return code;
}

double getCurrentValueRetried(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueRetry(id, VALUE_CURRENT, display, value) == 0 ? value : INVALID_DOUBLE;
}

void clearDistanceMeasurement()
{
    short offset = 0;
    // Remembered before the distance call and set again after it, so an offset that was on stays
    // on.
    const bool offsetOn = devGetStatus(MEASURED_VALUES_TARGET_OFFSET, offset) == 0 && offset == 1;
    devMeasDist(static_cast<TMC_MEASURE_PRG>(3), true);
    if (offsetOn)
        devSetStatus(MEASURED_VALUES_TARGET_OFFSET, 1);
}
