#include "app/services/MeasurementWrappers.h"

#include "app/framework/DevFacade.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/MenuBoxesIC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/EdmDeviceErrorDistRangeExceedDlgC.h"
#include "app/services/ErrCompensatorOutOfRangeDlgC.h"
#include "app/services/ErrorDispatch.h"
#include "app/services/MeasuredValues.h"
#include "app/services/NegDistNotAllowedDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short MEASUREMENT_WRAPPERS_ERROR_SHOWN = 1001;
const std::int16_t MEASUREMENT_WRAPPERS_BUSY_ADGET = 21;
const unsigned short MEASUREMENT_WRAPPERS_TARGET_OFFSET = 168;
const unsigned short MEASUREMENT_WRAPPERS_COMPENSATOR = 174;
const unsigned short MEASUREMENT_WRAPPERS_EDM_MODE = 161;
const unsigned short MEASUREMENT_WRAPPERS_RANGE_CLASS = 110;
const unsigned short MEASUREMENT_WRAPPERS_AUTO_PRISM = 218;
const unsigned short MEASUREMENT_WRAPPERS_SLOPE = 31;
const unsigned short MEASUREMENT_WRAPPERS_HORIZONTAL = 32;
const unsigned short MEASUREMENT_WRAPPERS_THRESHOLDS = 400;
const unsigned short MEASUREMENT_WRAPPERS_FIRST_CLASS = 973;
const short MEASUREMENT_WRAPPERS_ABORTED = 8;
const short MEASUREMENT_WRAPPERS_EDM_ERROR = 1292;
const short MEASUREMENT_WRAPPERS_TILT_OUT = 1283;
const long MEASUREMENT_WRAPPERS_WAIT_MS = 90000;
const int MEASUREMENT_WRAPPERS_TRIES = 3;
const TMC_SENSOR_DEVICE MEASUREMENT_WRAPPERS_EDM_DEVICE = static_cast<TMC_SENSOR_DEVICE>(2);
const TMC_MEASURE_PRG MEASUREMENT_WRAPPERS_MEASURE = static_cast<TMC_MEASURE_PRG>(14);
const TMC_MEASURE_PRG MEASUREMENT_WRAPPERS_CLEAR = static_cast<TMC_MEASURE_PRG>(3);

// The type countProgramUse counted last; 0 at start, as the counters have it.
std::uint8_t g_measurementWrappersLastUse = 0;

void setMeasurementErrorShown(double value)
{
    devSetTempPoolData(MEASUREMENT_WRAPPERS_ERROR_SHOWN, nullptr, value, SPL_UNIT_NUMBER, 0, false);
}

bool measurementWrappersReflectorless(short mode)
{
    return mode >= 6 && mode <= 9;
}

void measurementWrappersRestoreOffset(bool on)
{
    if (on)
        devSetStatus(MEASUREMENT_WRAPPERS_TARGET_OFFSET, 1);
}

void clearCheckTieHook()
{
    if (FieldProgramsIC* programs = FieldProgramsIC::instance())
        programs->clearCheckTiePoints();
}

void storeCheckTieHook(std::uint8_t programCode)
{
    if (FieldProgramsIC* programs = FieldProgramsIC::instance())
        programs->storeCheckTiePoint(programCode);
}

void measurementWrappersCompensatorBox()
{
    ErrCompensatorOutOfRangeDlgC box;
    MenuBoxesIC* menus = MenuBoxesIC::instance();
    if (box.run() == 1 && menus != nullptr)
        menus->runLevelDialog();
}

// True when a retry of the EDM error may help (402, 404, 406).
bool isRetryableEdmError()
{
    unsigned short number = 0;
    if (devGetDeviceError(MEASUREMENT_WRAPPERS_EDM_DEVICE, number) != 0)
        return false;
    return number == 402 || number == 404 || number == 406;
}

// Counts the distance in its class of system value 400's thresholds; nothing
// when the text or the distance cannot be read.
void countDistanceClass()
{
    const short mode = devGetStatusOr(MEASUREMENT_WRAPPERS_EDM_MODE, 5);
    if (mode == 5 || mode == 9)
        return;
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(MEASUREMENT_WRAPPERS_THRESHOLDS, text) != 0)
        return;
    double display = 0.0;
    double distance = 0.0;
    if (devGetSysValue(MEASUREMENT_WRAPPERS_SLOPE, VALUE_LAST_MEASUREMENT, display, distance) != 0)
        return;
    unsigned short counter = MEASUREMENT_WRAPPERS_FIRST_CLASS + 6;
    bool textEnded = false;
    for (int i = 0; i < 6; ++i)
    {
        // Characters 2 and 3, 4 and 5, ... (from 1); a pair past the text's
        // end is NUL and so lies above every distance.
        const char a = textEnded ? '\0' : text[1 + 2 * i];
        textEnded = textEnded || a == '\0';
        const char b = textEnded ? '\0' : text[2 + 2 * i];
        textEnded = textEnded || b == '\0';
        if (distance < parseDistanceThreshold(a, b))
        {
            counter = static_cast<unsigned short>(MEASUREMENT_WRAPPERS_FIRST_CLASS + i);
            break;
        }
    }
    incrementCounterValue(counter);
}

// The counter of a type, 0 for a type that is not counted.
unsigned short programUseCounter(std::uint8_t type)
{
    switch (type)
    {
    case 0: return 1208;
    case 1: return 1213;
    case 2: return 1214;
    case 3: return 1215;
    case 4: return 1219;
    case 5: return 1224;
    case 6: return 1225;
    case 7: return 1226;
    case 8: return 1227;
    case 82:
    case 83:
    case 84:
    case 85: return 1202;
    case 87: return 1221;
    case 89: return 1212;
    case 92: return 1207;
    case 96: return 1211;
    case 98: return 1218;
    case 101: return 1220;
    case 104: return 1205;
    case 105: return 1202;
    case 106: return 1201;
    case 107: return 1200;
    case 108: return 1204;
    case 109: return 1206;
    case 113: return 1217;
    case 115: return 1203;
    case 116: return 1222;
    case 117: return 1223;
    case 123: return 1216;
    case 125: return 1209;
    default: return 0;
    }
}

bool isCountedAgain(std::uint8_t type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 101:
    case 105:
    case 113:
    case 123: return true;
    default: return false;
    }
}
} // namespace

int runDistanceMeasurement(std::uint8_t programCode)
{
    setMeasurementErrorShown(0.0);
    BusyStateAdgC busy(MEASUREMENT_WRAPPERS_BUSY_ADGET);
    busy.show();
    const bool offsetOn = devGetStatusOr(MEASUREMENT_WRAPPERS_TARGET_OFFSET, 0) == 1;

    if (checkCompensatorInRange(true) == 0)
    {
        setMeasurementErrorShown(1.0);
        return 0;
    }

    short result = 0;
    for (int tries = 0;;)
    {
        if (devMeasDist(MEASUREMENT_WRAPPERS_MEASURE, false) == MEASUREMENT_WRAPPERS_ABORTED)
        {
            measurementWrappersRestoreOffset(offsetOn);
            return 0;
        }
        result = devWaitOnDist(MEASUREMENT_WRAPPERS_WAIT_MS);
        if (result == MEASUREMENT_WRAPPERS_EDM_ERROR && isRetryableEdmError() && ++tries < MEASUREMENT_WRAPPERS_TRIES)
            continue;
        break;
    }

    if (result == MEASUREMENT_WRAPPERS_ABORTED)
    {
        measurementWrappersRestoreOffset(offsetOn);
        return 0;
    }
    if (result == MEASUREMENT_WRAPPERS_TILT_OUT)
    {
        clearCheckTieHook();
        measurementWrappersRestoreOffset(offsetOn);
        measurementWrappersCompensatorBox();
        return 0;
    }
    if (result != 0)
    {
        setMeasurementErrorShown(1.0);
        devMeasDist(MEASUREMENT_WRAPPERS_CLEAR, true);
        clearCheckTieHook();
        measurementWrappersRestoreOffset(offsetOn);
        COM_HandleErrorMsg(result);
        return 0;
    }

    if (checkDistanceRange() == 3)
    {
        EdmDeviceErrorDistRangeExceedDlgC box;
        box.run();
    }
    if (checkNegativeDistance() == 1)
        return 0;
    storeCheckTieHook(programCode);
    countDistanceClass();
    return 1;
}

int checkCompensatorInRange(bool ask)
{
    if (devGetStatusOr(MEASUREMENT_WRAPPERS_COMPENSATOR, 2) < 2)
        return 1;
    if (ask)
        measurementWrappersCompensatorBox();
    return 0;
}

int checkDistanceRange()
{
    if (!measurementWrappersReflectorless(devGetStatusOr(MEASUREMENT_WRAPPERS_EDM_MODE, 0)))
        return 0;
    double display = 0.0;
    double slope = 0.0;
    if (devGetSysValue(MEASUREMENT_WRAPPERS_SLOPE, VALUE_CURRENT, display, slope) != 0)
        return 0;
    const short rangeClass = devGetStatusOr(MEASUREMENT_WRAPPERS_RANGE_CLASS, 1);
    if (rangeClass == 2 && slope > 30.0)
        return 3;
    if (rangeClass == 3 && slope > 400.0)
        return 3;
    return 0;
}

double parseDistanceThreshold(char a, char b)
{
    // '*' to '/' lie below '0' and count as negative digits, as the
    // thresholds have always been read.
    const auto accepted = [](char c) { return c >= 0x2A && c <= 0x39; };
    if (!accepted(a) || !accepted(b))
        return INVALID_DOUBLE;
    return (a - 0x30) * 100.0 + (b - 0x30) * 10.0;
}

int checkNegativeDistance()
{
    double display = 0.0;
    double horizontal = 0.0;
    double slope = 0.0;
    const bool negative =
        (devGetSysValue(MEASUREMENT_WRAPPERS_HORIZONTAL, VALUE_CURRENT, display, horizontal) == 0 && horizontal < 0.0) ||
        (devGetSysValue(MEASUREMENT_WRAPPERS_SLOPE, VALUE_CURRENT, display, slope) == 0 && slope < 0.0);
    if (!negative)
        return 0;
    clearDistanceMeasurement();
    setMeasurementErrorShown(1.0);
    NegDistNotAllowedDlgC box;
    box.run();
    return 1;
}

int autoSwitchEdmToPrism(bool measureFirst)
{
    if (devGetStatusOr(MEASUREMENT_WRAPPERS_AUTO_PRISM, 0) != 1 ||
        !measurementWrappersReflectorless(devGetStatusOr(MEASUREMENT_WRAPPERS_EDM_MODE, 0)))
        return 1;
    if (measureFirst)
    {
        if (devGetStatusOr(173, 0) != 0 || devGetStatusOr(178, 0) != 0)
            devMeasAngle();
        else
            devWait(50);
    }
    if (MenuBoxesIC* menus = MenuBoxesIC::instance())
        menus->switchEdmTargetToPrism();
    return 1;
}

short incrementCounterValue(unsigned short id)
{
    double display = 0.0;
    double value = 0.0;
    const short read = devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, value);
    if (read != 0)
        return read;
    return devSetSysValue(id, value + 1.0, false);
}

void countProgramUse(std::uint8_t type)
{
    if (type == g_measurementWrappersLastUse)
    {
        if (isCountedAgain(type))
            incrementCounterValue(programUseCounter(type));
        return;
    }
    if (type == 100)
        return;
    if (const unsigned short counter = programUseCounter(type))
        incrementCounterValue(counter);
    g_measurementWrappersLastUse = type;
}

void resetProgramUseMemory()
{
    g_measurementWrappersLastUse = 0;
}
