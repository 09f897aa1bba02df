/*
 * Measures a side point and computes the target from it with an entered offset angle and distance.
 * measureAndCompute carries the work: it checks the entries, measures, fills m_input, has the
 * application's calculator compute and copies the result to the shown coordinates, then stores it
 * if asked. The offset angle is held without its sign, which lives in m_sideSign and is applied
 * just before the calculation. onSoftkey chooses between measuring, measuring with recording,
 * recording what is shown and leaving.
 */
#include "app/programs/height/SingleDisOffsetMeasDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/OCNInsertInfoC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
// Value numbers passed to readValue; the reading source is given separately with each call.
constexpr unsigned short SDOFF_HZ = 21;
constexpr unsigned short SDOFF_V = 22;
constexpr unsigned short SDOFF_SLOPE = 31;
constexpr unsigned short SDOFF_EASTING = 81;
constexpr unsigned short SDOFF_NORTHING = 82;
} // namespace

SingleDisOffsetMeasDlgC::SingleDisOffsetMeasDlgC(ChineseOffsetMeasureApplC* application)
    : OffsetMethodDlgC(DIALOG_ID, application, POINT_ID, SOFTKEY_BAR), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_offsetAngle(INVALID_DOUBLE), m_offsetDistance(INVALID_DOUBLE),
      m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE)
{
    m_input.reset();
    m_sideSign.assignNarrow("+");
    // The fields are given the addresses of the members, so the code below assigns plain members
    // and not the fields. Offset angle, offset distance and code also get the dialog's command;
    // the others get none.
    m_hzField = new AngleAdgC(HZ, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(V, &m_v, nullptr, 22);
    m_offsetAngleField = new AngleAdgC(OFFSET_ANGLE, &m_offsetAngle, &m_command, 0);
    m_slopeField = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_offsetDistanceField = new DistanceAdgC(OFFSET_DISTANCE, &m_offsetDistance, &m_command, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_codeField = new StringAdgC(CODE, &m_code, &m_command);
    m_signField = new StringAdgC(SIDE_SIGN, &m_sideSign, nullptr);
    for (std::int16_t key : {KEY_MEASURE_RECORD, KEY_MEASURE, KEY_RECORD, KEY_LEAVE})
        m_softkeys->addSoftkey(key, &m_command);
}

SingleDisOffsetMeasDlgC::~SingleDisOffsetMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // m_softkeys comes from the base class and is not deleted here.
    delete m_signField;
    delete m_codeField;
    delete m_eastingField;
    delete m_northingField;
    delete m_offsetDistanceField;
    delete m_slopeField;
    delete m_offsetAngleField;
    delete m_vField;
    delete m_hzField;
}

bool SingleDisOffsetMeasDlgC::fieldsUsable() const
{
    return m_hzField->isUsable() && m_vField->isUsable() && m_offsetAngleField->isUsable() &&
           m_slopeField->isUsable() && m_offsetDistanceField->isUsable() && m_northingField->isUsable() &&
           m_eastingField->isUsable() && m_codeField->isUsable() && m_signField->isUsable();
}

// The first character alone decides, so an empty sign counts as plus.
bool SingleDisOffsetMeasDlgC::isMinus() const
{
    char sign[4] = {};
    m_sideSign.toNarrow(sign, sizeof sign);
    return sign[0] == '-';
}

// The entered offset angle, offset distance and code survive, but the side falls back to plus.
void SingleDisOffsetMeasDlgC::clearResults()
{
    m_slopeDistance = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_sideSign.assignNarrow("+");
}

// Takes the current angles, while measureAndCompute takes distance and coordinates from the last
// measurement.
void SingleDisOffsetMeasDlgC::onAngleUpdate()
{
    m_hz = readValue(SDOFF_HZ, VALUE_CURRENT);
    m_v = readValue(SDOFF_V, VALUE_CURRENT);
}

bool SingleDisOffsetMeasDlgC::onOwnKey(std::int32_t code)
{
    // The angle is entered without a sign: the minus key turns the side.
    if (code != KEY_MINUS || !m_offsetAngleField->isWidgetFocused())
        return false;
    // With the angle field out of focus the key is declined above, and the side stays as it is.
    m_sideSign.assignNarrow(isMinus() ? "+" : "-");
    return true;
}

bool SingleDisOffsetMeasDlgC::measureAndCompute(bool record, CommandC*& command)
{
    // Done first, so that the early returns all leave the command in the same state. A successful
    // record alone goes on to answer it.
    nop(command);
    // The point id is checked for a plain measurement too, but an unusable one stops the work only
    // when recording.
    const bool usable = checkPointIdUsable(m_pointId, true);
    if (record && !usable)
        return false;
    // Both offsets must be set before the distance is measured, since the calculation can't do
    // without them.
    if (!isValidDouble(m_offsetDistance) || !isValidDouble(m_offsetAngle))
    {
        OCNInsertInfoC box;
        box.run();
        return false;
    }
    // An entry of 0.2 with the minus sign goes into the calculation as -0.2; the shown angle keeps
    // its positive value.
    const double angle = isMinus() ? -m_offsetAngle : m_offsetAngle;
    if (runDistanceMeasurement(0) != 1)
        return false;
    // The angles as they are now: no angle event need have come since the
    // dialog opened.
    onAngleUpdate();
    m_slopeDistance = readValue(SDOFF_SLOPE, VALUE_LAST_MEASUREMENT);
    // These are the side point's coordinates, held in locals because m_northing and m_easting show
    // the computed target.
    const double northing = readValue(SDOFF_NORTHING, VALUE_LAST_MEASUREMENT);
    const double easting = readValue(SDOFF_EASTING, VALUE_LAST_MEASUREMENT);
    m_input.m_hz = m_hz;
    m_input.m_v = m_v;
    m_input.m_easting = easting;
    m_input.m_northing = northing;
    m_input.m_offsetAngle = angle;
    m_input.m_offsetDistance = m_offsetDistance;
    OcnSingleDisOffsetCalcC& calc = m_app->getSingleDisCalc();
    // The calculator works on the record it was last given, so this must come before compute.
    calc.setMeasurement(m_input);
    if (!calc.compute())
        return false;
    m_northing = calc.getResult().getNorthing();
    m_easting = calc.getResult().getEasting();
    if (!record)
        return true;
    // The result has no height, hence INVALID_DOUBLE in its place. Note that easting is passed
    // before northing.
    const StoreT stored = storeResult(m_easting, m_northing, INVALID_DOUBLE, &m_code);
    if (stored == STORE_FAILED)
        return false;
    showRecorded(stored);
    // Reached only after a successful store; a failed one leaves the dialog open with its result.
    answer(command, VALUE_END);
    return true;
}

void SingleDisOffsetMeasDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    // Both keys share one path and differ in the record flag. The return value is not needed here,
    // as the outcome is already in the command.
    case KEY_MEASURE_RECORD:
    case KEY_MEASURE:
        measureAndCompute(key == KEY_MEASURE_RECORD, command);
        return;
    case KEY_RECORD:
        // Records the coordinates on display without measuring again.
        recordShown(command, m_easting, m_northing, INVALID_DOUBLE, &m_code);
        return;
    case KEY_LEAVE:
        answer(command, VALUE_BACK);
        return;
    default:
        nop(command);
        return;
    }
}
