/*
 * Runs angle and distance measurements, carries their results from the instrument's system values
 * and statuses into the shared measurement model, and fills measurement records from that model.
 * The angle and distance measurements first set a validity flag and then call the matching read,
 * which can clear the flag but does not raise it. Reads with keeping also copy valid measured
 * values into the kept fields. State reads come after the distance read, because both write the
 * reflector height and the later one stands.
 */
#include "app/programs/station/MeasCtrlC.h"

#include "app/framework/CommonServicesIC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/services/DeviceValueReads.h"
#include "app/storage/FSMeasurementC.h"
#include "platform/CoreTypes.h"

namespace
{
// Both in this one unit, so the model is built before the controller that
// points at it and destroyed after it.
MeasMdlC g_measMdl;
MeasCtrlC g_measCtrl(&g_measMdl);

constexpr TMC_MEASURE_PRG MEASCTRL_PROGRAM_END = TMC_MEASURE_PRG(0);
constexpr TMC_MEASURE_PRG MEASCTRL_PROGRAM_SIGNAL = TMC_MEASURE_PRG(5);
constexpr double MEASCTRL_WEAK_SIGNAL_LIMIT = 1.0;
constexpr double MEASCTRL_SIGNAL_LIMIT = 15.0;

// One read; INVALID_DOUBLE when it fails.
double measCtrlReadOnce(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    return devGetSysValue(id, relation, display, system) == 0 ? system : INVALID_DOUBLE;
}

// A failed read arrives as INVALID_DOUBLE and must not wipe out the last good value in the kept
// field.
void measCtrlKeepIfRead(double measured, double& kept)
{
    if (isValidDouble(measured))
        kept = measured;
}

// A status as a flag; the caller's preset stays when it cannot be read.
std::uint8_t measCtrlReadStatusFlag(unsigned short id, std::uint8_t preset, bool whenZero)
{
    short value = 0;
    if (devGetStatus(id, value) != 0)
        return preset;
    // Comparing the two truth values covers both senses: a status of 0 gives 1 with whenZero set
    // and 0 without it, a status of 3 the reverse.
    return (value == 0) == whenZero ? 1 : 0;
}
}  // namespace

MeasMdlC& getMeasMdl()
{
    return g_measMdl;
}

MeasCtrlC& getMeasCtrl()
{
    return g_measCtrl;
}

bool MeasCtrlC::hasValidModel() const
{
    return m_model != nullptr && m_model->isValid();
}

bool MeasCtrlC::readAngles(bool keep)
{
    MeasMdlC& m = *m_model;
    m.m_hzLive = getCurrentValueRetried(21);
    m.m_hzMeasured = measCtrlReadOnce(21, VALUE_LAST_MEASUREMENT);
    m.m_vLive = getCurrentValueRetried(22);
    m.m_vMeasured = measCtrlReadOnce(22, VALUE_LAST_MEASUREMENT);
    if (keep)
    {
        measCtrlKeepIfRead(m.m_hzMeasured, m.m_hzKept);
        measCtrlKeepIfRead(m.m_vMeasured, m.m_vKept);
    }
    m.m_changed = 1;
    // With all four values valid the flag is returned as it stood, so a plain refresh cannot turn
    // 0 into 1. This is why measureAngles sets it to 1 beforehand.
    if (isValidDouble(m.m_hzLive) && isValidDouble(m.m_hzMeasured) && isValidDouble(m.m_vLive) &&
        isValidDouble(m.m_vMeasured))
        return m.m_anglesValid != 0;
    m.m_anglesValid = 0;
    return false;
}

bool MeasCtrlC::readDistances(bool keep)
{
    MeasMdlC& m = *m_model;
    m.m_slopeDistanceLive = getCurrentValueRetried(31);
    m.m_slopeDistanceMeasured = measCtrlReadOnce(31, VALUE_LAST_MEASUREMENT);
    m.m_horizontalDistanceMeasured = measCtrlReadOnce(32, VALUE_LAST_MEASUREMENT);
    m.m_heightDifferenceLive = getCurrentValueRetried(33);
    m.m_heightDifferenceMeasured = measCtrlReadOnce(33, VALUE_LAST_MEASUREMENT);
    if (keep)
    {
        measCtrlKeepIfRead(m.m_slopeDistanceMeasured, m.m_slopeDistanceKept);
        measCtrlKeepIfRead(m.m_horizontalDistanceMeasured, m.m_horizontalDistanceKept);
        measCtrlKeepIfRead(m.m_heightDifferenceMeasured, m.m_heightDifferenceKept);
    }
    // Takes the height that belongs to the last measurement; a later readStates replaces it with
    // the current one.
    readReflectorHeight();
    m.m_changed = 1;
    if (isValidDouble(m.m_slopeDistanceLive) && isValidDouble(m.m_slopeDistanceMeasured) &&
        isValidDouble(m.m_horizontalDistanceMeasured) && isValidDouble(m.m_heightDifferenceLive) &&
        isValidDouble(m.m_heightDifferenceMeasured))
        return m.m_distanceValid != 0;
    m.m_distanceValid = 0;
    return false;
}

void MeasCtrlC::readStates()
{
    MeasMdlC& m = *m_model;
    m.m_hzClockwise = measCtrlReadStatusFlag(171, m.m_hzClockwise, true);
    m.m_compensatorOn = measCtrlReadStatusFlag(173, m.m_compensatorOn, false);
    // Both copies follow status 173; status 178 itself is not read.
    m.m_status178Copy = m.m_compensatorOn;
    m.m_compensatorCopy = m.m_compensatorOn;
    m.m_status179Flag = measCtrlReadStatusFlag(179, m.m_status179Flag, false);
    m.m_status176Flag = measCtrlReadStatusFlag(176, m.m_status176Flag, false);
    m.m_reflectorConstant = measCtrlReadOnce(58, VALUE_CURRENT);
    m.m_reflectorHeight = measCtrlReadOnce(87, VALUE_CURRENT);
    short value = m.m_edmType;
    devGetStatus(161, value);
    m.m_edmType = value;
    value = m.m_reflectorKind;
    devGetStatus(130, value);
    m.m_reflectorKind = value;
}

void MeasCtrlC::readReflectorHeight()
{
    m_model->m_reflectorHeight = measCtrlReadOnce(87, VALUE_LAST_MEASUREMENT);
    m_model->m_changed = 1;
}

bool MeasCtrlC::setReflectorHeight(const double* value)
{
    const double height = value != nullptr ? *value : m_model->m_reflectorHeight;
    const bool written = devSetSysValue(87, height, false) == 0;
    m_model->m_reflectorHeight = written ? height : INVALID_DOUBLE;
    return written;
}

bool MeasCtrlC::measureAngles()
{
    m_model->m_anglesValid = 1;
    m_model->m_anglesValid = readAngles(true) ? 1 : 0;
    return m_model->m_anglesValid != 0;
}

bool MeasCtrlC::measureDistance()
{
    CommonServicesIC* services = CommonServicesIC::instance();
    const bool measured = services != nullptr && services->runDistanceMeasurement(0);
    // Must be set before the read: if the measurement failed, older values may still be readable,
    // and the 0 makes readDistances return false all the same.
    m_model->m_distanceValid = measured ? 1 : 0;
    m_model->m_distanceValid = readDistances(true) ? 1 : 0;
    return m_model->m_distanceValid != 0;
}

bool MeasCtrlC::measureAll()
{
    // Both results are stored before they are combined, so a failed distance does not skip the
    // angles.
    const bool distance = measureDistance();
    const bool angles = measureAngles();
    readStates();
    return distance && angles;
}

bool MeasCtrlC::measureIfSignal()
{
    // Stays true when the signal is too weak: leaving out the distance is no failure, and the
    // result then rests on the angles alone.
    bool ok = true;
    if (isSignalSufficient())
    {
        ok = measureDistance();
    }
    else
    {
        refresh(false);
    }
    // measureAngles stands first so that it runs even when ok is already false.
    ok = measureAngles() && ok;
    readStates();
    return ok;
}

void MeasCtrlC::refresh(bool keep)
{
    readAngles(keep);
    readDistances(keep);
    readStates();
}

void MeasCtrlC::forgetDistances()
{
    MeasMdlC& m = *m_model;
    for (double* value : {&m.m_slopeDistanceLive, &m.m_slopeDistanceMeasured, &m.m_slopeDistanceKept,
                          &m.m_horizontalDistanceMeasured, &m.m_horizontalDistanceKept, &m.m_heightDifferenceLive,
                          &m.m_heightDifferenceMeasured, &m.m_heightDifferenceKept})
        *value = INVALID_DOUBLE;
    m.m_distanceValid = 0;
    m.m_changed = 1;
}

void MeasCtrlC::fillMeasurement(FSMeasurementC* record)
{
    if (record == nullptr)
        return;
    const MeasMdlC& m = *m_model;
    short liveValues = 1;  // a failed read leaves 1: the live V
    devGetStatus(324, liveValues);
    record->setKindBits(0);
    record->setTargetHeight(m.m_reflectorHeight);
    record->setHz(m.m_hzLive);
    // The measured V needs a valid distance and a status 324 of 0; the horizontal angle is the
    // live one in either case.
    record->setV(m.m_distanceValid == 1 && liveValues == 0 ? m.m_vMeasured : m.m_vLive);
    short face = 0;
    const bool faceRead = devGetStatus(122, face) == 0;
    // The record holds the status plus one, so 0 becomes 1 and 1 becomes 2, which leaves 0 for a
    // face that could not be read.
    record->setFace(faceRead ? static_cast<std::uint16_t>(face + 1) : 0);
    record->setSlopeDistance(m.m_slopeDistanceMeasured);
    record->setHasDistance(m.m_distanceValid != 0);
    record->setHzRight(m.m_hzClockwise != 0);
    record->setStatus179Flag(m.m_status179Flag != 0);
    record->setStatus178Flag(m.m_status178Copy != 0);
    record->setCompensatorOn(m.m_compensatorCopy != 0);
    record->setStatus176Flag(m.m_status176Flag != 0);
    record->setReflectorConstant(m.m_reflectorConstant);
    record->setEdmType(m.m_edmType);
    record->setReflectorKind(m.m_reflectorKind);
}

bool isSignalSufficient()
{
    short mode = 0;
    const bool modeRead = devGetStatus(161, mode) == 0;
    const bool weakSignalMode = mode == 6 || mode == 7 || mode == 9 || mode == 11 || mode == 12;
    const bool modeAcceptable = modeRead && mode >= 0 && mode <= 12;
    // A signal of 5.0 is enough in mode 7, where it must exceed 1.0, but not in mode 2, where it
    // must exceed 15.0. An unread mode is refused even with a strong signal.
    const double limit = weakSignalMode ? MEASCTRL_WEAK_SIGNAL_LIMIT : MEASCTRL_SIGNAL_LIMIT;
    if (devMeasDist(MEASCTRL_PROGRAM_SIGNAL, true) == 0)
    {
        double display = INVALID_DOUBLE;
        double signal = INVALID_DOUBLE;
        const bool read = devGetSysValue(528, VALUE_CURRENT, display, signal) == 0;
        if (read && signal > limit)
        {
            devMeasDist(MEASCTRL_PROGRAM_END, false);
            return modeAcceptable;
        }
    }
    // Also ends the signal program after a weak signal or a failed read.
    devMeasDist(MEASCTRL_PROGRAM_END, false);
    return false;
}
