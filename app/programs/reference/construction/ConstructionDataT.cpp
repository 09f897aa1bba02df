/*
 * Holds the construction program's work state and the functions that fill it, working on a
 * ConstructionDataT handed in by the caller. Readings come from the device's numbered system
 * values, and a failed read becomes INVALID_DOUBLE, which the computations test for before doing
 * arithmetic. The usual path is a reset, then the start and end measurements, then the lengths
 * drawn from their copies. The base line is also kept in the device between runs, and the reset
 * loads it back. Instrument height and station are saved first, then cleared, and written back
 * afterwards.
 */
#include "app/programs/reference/construction/ConstructionDataT.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CNSDATA_TWO_PI = 6.28318530717958;
constexpr double CNS_MIN_BASE = 0.01;
constexpr unsigned short CNS_START_ID_TEXT = 401;
constexpr unsigned short CNS_END_ID_TEXT = 402;
constexpr unsigned short CNS_START_E_VALUE = 434;
constexpr unsigned short CNS_STATION_ID_TEXT = 912;

// An exact comparison works because the sentinel is assigned, never computed. Arithmetic on it
// would give a number that passes this test, so check the inputs before computing and not the
// result afterwards.
bool cnsDataHas(double value)
{
    return value != INVALID_DOUBLE;
}

double readValue(unsigned short id)
{
    return devGetSysValueOr(id, INVALID_DOUBLE);
}

// Measured values read again while the device answers busy.
double readValueRetry(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (getSysValueRetry(id, VALUE_CURRENT, display, system) != 0)
        return INVALID_DOUBLE;
    return system;
}

// The kept base-line values are read as stored, without a unit conversion.
double readStoredValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (devGetSysValue(id, static_cast<VALUE_RELATION>(0), display, system) != 0)
        return INVALID_DOUBLE;
    return system;
}

void readIdText(unsigned short id, FixStringT& out)
{
    // A failed read hands out an empty id, so an earlier text in out does not survive.
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(id, text) != 0)
        text[0] = '\0';
    out.assignNarrow(text);
}

bool writeIdText(unsigned short id, const FixStringT& text)
{
    char narrow[64] = {};
    // A text that cannot be converted is written as an empty one, and a longer one is cut to
    // DEV_SYS_TEXT_SIZE - 1 characters. The result tells only whether the device took the text.
    if (!text.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    narrow[DEV_SYS_TEXT_SIZE - 1] = '\0';
    return devSetSysAscii(id, narrow) == 0;
}
} // namespace

// The steps, the given flags and the sub-application request start at 0 here and are not touched
// by resetConstructionData, so a reset keeps the program in its current step.
ConstructionDataT::ConstructionDataT()
    : keepIds(0), step(0), subApplicationRequest(0), endGiven(0), startGiven(0), previousStep(0), stationId{}
{
    startId.clear();
    endId.clear();
    asBuiltId.clear();
    layoutId.clear();
    resetConstructionData(*this);
}

void resetConstructionData(ConstructionDataT& d)
{
    d.startDistance = d.startHeightDiff = INVALID_DOUBLE;
    d.startUnshiftedE = d.startUnshiftedN = d.startUnshiftedH = INVALID_DOUBLE;
    d.startTargetE = d.startTargetN = d.startTargetH = INVALID_DOUBLE;
    d.startHz = INVALID_DOUBLE;
    d.endDistance = d.endHeightDiff = INVALID_DOUBLE;
    d.endUnshiftedE = d.endUnshiftedN = d.endUnshiftedH = INVALID_DOUBLE;
    d.endTargetE = d.endTargetN = d.endTargetH = INVALID_DOUBLE;
    d.endHz = INVALID_DOUBLE;
    // Fills both ids, the six coordinates and their unshifted copies, so it replaces the unshifted
    // values cleared above.
    loadBaseLine(d);
    d.measuredBaseLength = d.givenBaseLength = d.measuredHeightDiff = d.lengthDifference = INVALID_DOUBLE;
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(CNS_STATION_ID_TEXT, text) != 0)
        text[0] = '\0';
    // Copies the full size of stationId, so the text buffer must be at least that long. The last
    // byte is then forced to a terminator, which cuts a longer id.
    std::memcpy(d.stationId, text, sizeof d.stationId);
    d.stationId[sizeof d.stationId - 1] = '\0';
    d.stationE = readValue(84);
    d.stationN = readValue(85);
    d.stationH = readValue(86);
    // Zero and not INVALID_DOUBLE: currentAzimuth then works before a station is computed and
    // gives the plain circle reading.
    d.orientationCorrection = 0.0;
    d.lineAzimuth = 0.0;
    d.designStationE = d.designStationN = d.designStationH = INVALID_DOUBLE;
    d.stationAlong = d.stationOffset = d.stationHeightDiff = INVALID_DOUBLE;
    d.asBuiltId.clear();
    d.layoutId.clear();
    d.asBuiltAlong = d.asBuiltOffset = d.asBuiltHeightDiff = INVALID_DOUBLE;
    // With offset and along both missing, shiftBaseLine returns at once. clearBaseLinePoints
    // writes 0.0 instead, which counts as an entered shift of nothing.
    d.shiftOffset = d.shiftAlong = d.shiftHeight = INVALID_DOUBLE;
    d.layoutAlong = d.layoutOffset = d.layoutHeight = INVALID_DOUBLE;
    d.layoutLongitudinal = d.layoutLateral = d.layoutHeightDiff = INVALID_DOUBLE;
    d.layoutE = d.layoutN = d.layoutH = INVALID_DOUBLE;
    d.angleToTurn = INVALID_DOUBLE;
    d.keepIds = 0;
    d.reflectorHeight = readValue(87);
    d.instrumentHeight = readValue(88);
    d.savedInstrumentHeight = INVALID_DOUBLE;
    d.horizontalAngle = readValueRetry(21);
    d.horizontalDistance = d.heightDiff = INVALID_DOUBLE;
    d.targetE = d.targetN = d.targetH = INVALID_DOUBLE;
    d.foundFixedE = d.foundFixedN = d.foundFixedH = INVALID_DOUBLE;
    d.foundMeasuredE = d.foundMeasuredN = d.foundMeasuredH = INVALID_DOUBLE;
}

void setConstructionStep(ConstructionDataT& d, std::int32_t step)
{
    // Setting the same step again must not overwrite previousStep. Going 3, 5, 5 still leaves 3 as
    // the step to return to.
    if (step == d.step)
        return;
    d.previousStep = d.step;
    d.step = step;
}

bool saveBaseLine(const ConstructionDataT& d)
{
    // The order is fixed: loadBaseLine reads the values back by position.
    const double values[6] = {d.startE, d.startN, d.startH, d.endE, d.endN, d.endH};
    return saveBaseLineValues(d.startId, d.endId, values);
}

bool saveBaseLineValues(const FixStringT& startId, const FixStringT& endId, const double* values)
{
    bool ok = writeIdText(CNS_START_ID_TEXT, startId);
    // The write stands before "&& ok" so that it runs even after an earlier failure; the loop
    // below does the same. One refused item therefore makes the answer false without keeping the
    // others from being stored.
    ok = writeIdText(CNS_END_ID_TEXT, endId) && ok;
    for (int i = 0; i < 6; ++i)
        ok = devSetSysValue(static_cast<unsigned short>(CNS_START_E_VALUE + i), values[i], false) == 0 && ok;
    // The site must outlive a power cut right after it was computed.
    devSaveSysValues();
    return ok;
}

// The fields are filled whatever the answer is, so a caller that gets 0 must not take them for a
// site. Missing heights alone still give 1, since a site may be known in plan only.
std::int32_t loadBaseLine(ConstructionDataT& d)
{
    readIdText(CNS_START_ID_TEXT, d.startId);
    readIdText(CNS_END_ID_TEXT, d.endId);
    double* const targets[6] = {&d.startE, &d.startN, &d.startH, &d.endE, &d.endN, &d.endH};
    bool allZero = true;
    for (int i = 0; i < 6; ++i)
    {
        *targets[i] = readStoredValue(static_cast<unsigned short>(CNS_START_E_VALUE + i));
        // One value other than 0.0 is enough: a start at 0, 0, 0 with an end at 0, 10, 0 counts as
        // a kept site.
        allZero = allZero && *targets[i] == 0.0;
    }
    keepUnshiftedBaseLine(d);
    // A kept value that cannot be read leaves no usable site either.
    const bool planReadable = cnsDataHas(d.startE) && cnsDataHas(d.startN) && cnsDataHas(d.endE) && cnsDataHas(d.endN);
    return allZero || !planReadable ? 0 : 1;
}

// The ids and the unshifted copies stay as they are; only the current line and the shift are
// cleared.
void clearBaseLinePoints(ConstructionDataT& d)
{
    d.startE = d.startN = d.startH = INVALID_DOUBLE;
    d.endE = d.endN = d.endH = INVALID_DOUBLE;
    d.shiftOffset = d.shiftAlong = d.shiftHeight = 0.0;
}

// shiftBaseLine works from these copies, so they must be renewed whenever the base line is
// replaced by something other than a shift.
void keepUnshiftedBaseLine(ConstructionDataT& d)
{
    d.startUnshiftedE = d.startE;
    d.startUnshiftedN = d.startN;
    d.startUnshiftedH = d.startH;
    d.endUnshiftedE = d.endE;
    d.endUnshiftedN = d.endN;
    d.endUnshiftedH = d.endH;
}

// Each value is read on its own, so a missing height or distance does not spoil the angle. The
// previous measurement in these shared fields is overwritten.
void readConstructionMeasurement(ConstructionDataT& d)
{
    d.horizontalAngle = readValueRetry(21);
    d.horizontalDistance = readValueRetry(32);
    d.heightDiff = readValueRetry(33);
    d.targetE = readValueRetry(81);
    d.targetN = readValueRetry(82);
    d.targetH = readValueRetry(83);
}

// Copies the reading at once, because the next measurement reuses the shared fields. Angle,
// distance and height difference go into the station solution, the target coordinates into the
// measured base length.
void takeStartMeasurement(ConstructionDataT& d)
{
    readConstructionMeasurement(d);
    d.startDistance = d.horizontalDistance;
    d.startHeightDiff = d.heightDiff;
    d.startTargetE = d.targetE;
    d.startTargetN = d.targetN;
    d.startTargetH = d.targetH;
    d.startHz = d.horizontalAngle;
}

void takeEndMeasurement(ConstructionDataT& d)
{
    readConstructionMeasurement(d);
    d.endDistance = d.horizontalDistance;
    d.endHeightDiff = d.heightDiff;
    d.endTargetE = d.targetE;
    d.endTargetN = d.targetN;
    d.endTargetH = d.targetH;
    d.endHz = d.horizontalAngle;
}

void readReflectorHeight(ConstructionDataT& d)
{
    d.reflectorHeight = readValue(87);
}

// Must be followed by restoreInstrumentHeight before it is called again: a second call would read
// back the 0.0 written here and lose the kept height.
void saveInstrumentHeight(ConstructionDataT& d)
{
    d.instrumentHeight = readValue(88);
    d.savedInstrumentHeight = d.instrumentHeight;
    d.instrumentHeight = 0.0;
    devSetSysValue(88, 0.0, false);
}

// Valid only after saveInstrumentHeight, as savedInstrumentHeight has no value before that.
void restoreInstrumentHeight(ConstructionDataT& d)
{
    d.instrumentHeight = d.savedInstrumentHeight;
    devSetSysValue(88, d.instrumentHeight, false);
}

// Takes the station from the device, not from stationE, stationN and stationH. writeSavedStation
// puts the same three values back after clearInstrumentStation.
void saveInstrumentStation(ConstructionDataT& d)
{
    d.designStationE = readValue(84);
    d.designStationN = readValue(85);
    d.designStationH = readValue(86);
}

void clearInstrumentStation(ConstructionDataT&)
{
    devSetSysValue(84, 0.0, false);
    devSetSysValue(85, 0.0, false);
    devSetSysValue(86, 0.0, false);
}

void writeSavedStation(const ConstructionDataT& d)
{
    devSetSysValue(84, d.designStationE, false);
    devSetSysValue(85, d.designStationN, false);
    devSetSysValue(86, d.designStationH, false);
}

void restoreDesignStation(ConstructionDataT& d)
{
    d.stationE = d.designStationE;
    d.stationN = d.designStationN;
    d.stationH = d.designStationH;
    // Once the set-up has turned the circle to azimuths of the line system, adding the line's
    // azimuth leads back to the given system. A reading of 0.5 on a line with azimuth 1.2 means
    // 1.7 there. Only the fields change here, not the device.
    d.orientationCorrection = d.lineAzimuth;
}

bool areBothBasePointsGiven(const ConstructionDataT& d)
{
    return d.startGiven == 1 && d.endGiven == 1;
}

bool isMeasuredBaseLineLongEnough(const ConstructionDataT& d)
{
    // Computed afresh from the two measured targets, so computeMeasuredBaseLine need not have run.
    // A missing coordinate counts as too short.
    const double length = constructionPlanDistance(d.startTargetE, d.startTargetN, d.endTargetE, d.endTargetN);
    return cnsDataHas(length) && length > CNS_MIN_BASE;
}

void computeMeasuredBaseLine(ConstructionDataT& d)
{
    d.measuredBaseLength = constructionPlanDistance(d.startTargetE, d.startTargetN, d.endTargetE, d.endTargetN);
    // End minus start, so a line that rises towards the end is positive. A missing height leaves
    // the length above valid.
    d.measuredHeightDiff =
        cnsDataHas(d.startTargetH) && cnsDataHas(d.endTargetH) ? d.endTargetH - d.startTargetH : INVALID_DOUBLE;
}

void computeGivenBaseLength(ConstructionDataT& d)
{
    d.givenBaseLength = constructionPlanDistance(d.startE, d.startN, d.endE, d.endN);
}

void computeBaseLengthDifference(ConstructionDataT& d)
{
    // Needs both lengths computed beforehand. The sign is dropped: 10.02 measured against 10.00
    // given, or the other way round, gives 0.02.
    d.lengthDifference = cnsDataHas(d.measuredBaseLength) && cnsDataHas(d.givenBaseLength)
                             ? std::fabs(d.measuredBaseLength - d.givenBaseLength)
                             : INVALID_DOUBLE;
}

double currentAzimuth(double correction)
{
    // Triggers an angle measurement first, so that the circle values read next are current.
    devMeasAngle();
    const double hz = readValueRetry(21);
    const double v = readValueRetry(22);
    // The vertical angle does not enter the result, but without it the angle reading is not
    // accepted.
    if (!cnsDataHas(correction) || !cnsDataHas(hz) || !cnsDataHas(v))
        return INVALID_DOUBLE;
    // The added full turn keeps a slightly negative sum in range. For example, 6.0 + 1.0 + 6.283 =
    // 13.283 folds to 0.717.
    return std::fmod(hz + correction + CNSDATA_TWO_PI, CNSDATA_TWO_PI);
}

double lineAzimuthOf(double e1, double n1, double e2, double n2)
{
    if (!cnsDataHas(e1) || !cnsDataHas(n1) || !cnsDataHas(e2) || !cnsDataHas(n2))
        return INVALID_DOUBLE;
    // Easting comes first, so the angle counts from north towards east, between -pi and pi. A line
    // due west gives about -1.571, and callers wanting 0 to 2 pi must fold it. Two equal points
    // give 0.
    return std::atan2(e2 - e1, n2 - n1);
}

double constructionPlanDistance(double e1, double n1, double e2, double n2)
{
    // Without a coordinate there is no distance (never one from a sentinel).
    if (!cnsDataHas(e1) || !cnsDataHas(n1) || !cnsDataHas(e2) || !cnsDataHas(n2))
        return INVALID_DOUBLE;
    return std::sqrt((e2 - e1) * (e2 - e1) + (n2 - n1) * (n2 - n1));
}

bool isConstructionPointIdUsable(const FixStringT& id)
{
    if (id.isEmpty())
        return false;
    char narrow[DEV_SYS_TEXT_SIZE] = {};
    if (!id.toNarrow(narrow, sizeof narrow))
        return false;
    // An id with an asterisk is refused, so the point searches that use this check never look for
    // one.
    return std::strchr(narrow, '*') == nullptr;
}

void computeStationOffsets(ConstructionDataT& d)
{
    // This call also reads the last measurement again, so the angle, distance and target fields
    // may change as a side effect.
    const ConstructionOffsetsT o = offsetsAgainstBaseLine(d, d.stationE, d.stationN, d.stationH);
    d.stationAlong = o.along;
    d.stationOffset = o.offset;
    // Without a station height, the height part of the line result means nothing and is dropped;
    // along and offset stay valid.
    d.stationHeightDiff = cnsDataHas(d.stationH) ? o.heightDiff : INVALID_DOUBLE;
}
