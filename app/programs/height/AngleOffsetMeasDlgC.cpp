/*
 * Offsets a target by angle: a distance is measured to a point beside it, and the target then
 * follows the telescope at that point's horizontal distance. Softkeys come in through onSoftkey.
 * The distance key stores the side point as measurement 0 of the application's angle calculation,
 * and from then on each angle update supplies measurement 1 and the station, and shows the
 * computed target. Recording stores the coordinates currently shown and ends that following, so
 * another target needs a new distance. The fields are bound to the dialog's own members by
 * address.
 */
#include "app/programs/height/AngleOffsetMeasDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
// The ids up to ANGOFF_HEIGHT are handed to readValue.
constexpr unsigned short ANGOFF_HZ = 21;
constexpr unsigned short ANGOFF_V = 22;
constexpr unsigned short ANGOFF_SLOPE = 31;
constexpr unsigned short ANGOFF_HORIZONTAL = 32;
constexpr unsigned short ANGOFF_EASTING = 81;
constexpr unsigned short ANGOFF_NORTHING = 82;
constexpr unsigned short ANGOFF_HEIGHT = 83;
// Unlike the ids above, this one is a device status, asked for through devGetStatusOr.
constexpr unsigned short ANGOFF_DISTANCE_MEASURED = 160;
} // namespace

AngleOffsetMeasDlgC::AngleOffsetMeasDlgC(ChineseOffsetMeasureApplC* application)
    : OffsetMethodDlgC(DIALOG_ID, application, POINT_ID, SOFTKEY_BAR), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_horizontalDistance(INVALID_DOUBLE), m_targetHeight(0.0),
      m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_distanceMeasured(0)
{
    // Each field gets the address of the member it shows, so changing the member is enough here
    // and no setter call follows.
    m_hzField = new AngleAdgC(HZ, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(V, &m_v, nullptr, 22);
    m_distanceFields[0] = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_distanceFields[1] = new DistanceAdgC(HORIZONTAL_DISTANCE, &m_horizontalDistance, nullptr, 0, INVALID_DOUBLE);
    // The one distance field given m_command. Its value starts at 0.0 instead of invalid, so
    // heights can be computed before anything is entered.
    m_distanceFields[2] = new DistanceAdgC(TARGET_HEIGHT, &m_targetHeight, &m_command, 0, 0.0);
    m_coordinateFields[0] = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[1] = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[2] = new CoordinateAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    for (std::int16_t key : {KEY_DISTANCE, KEY_RECORD, KEY_LEAVE})
        m_softkeys->addSoftkey(key, &m_command);
}

AngleOffsetMeasDlgC::~AngleOffsetMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The softkey bar is not deleted here, as it is a member of the base.
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_vField;
    delete m_hzField;
}

bool AngleOffsetMeasDlgC::fieldsUsable() const
{
    // After the first unusable field the remaining ones are no longer asked, because && stops
    // early.
    bool usable = m_hzField->isUsable() && m_vField->isUsable();
    for (DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    return usable;
}

// Leaves the angles, the target height and m_distanceMeasured alone. Measurement 0 therefore still
// counts after a clear, and the next angle update can fill the coordinates again.
void AngleOffsetMeasDlgC::clearResults()
{
    m_slopeDistance = INVALID_DOUBLE;
    m_horizontalDistance = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
}

void AngleOffsetMeasDlgC::measureSidePoint()
{
    checkPointIdUsable(m_pointId, true);
    // Any result other than 1 leaves the earlier side point and the shown values as they were.
    if (runDistanceMeasurement(0) != 1)
        return;
    // The angles as they are now: no angle event need have come since the
    // dialog opened.
    m_hz = readValue(ANGOFF_HZ, VALUE_CURRENT);
    m_v = readValue(ANGOFF_V, VALUE_CURRENT);
    m_slopeDistance = readValue(ANGOFF_SLOPE, VALUE_CURRENT);
    // These are the side point's own coordinates. They stay until an angle update computes the
    // target in their place.
    m_northing = readValue(ANGOFF_NORTHING, VALUE_CURRENT);
    m_easting = readValue(ANGOFF_EASTING, VALUE_CURRENT);
    m_height = readValue(ANGOFF_HEIGHT, VALUE_CURRENT);
    takeSidePoint(m_hz, m_v, readValue(ANGOFF_HORIZONTAL, VALUE_CURRENT));
    setPointIdText(m_pointId, 0);
}

// Sets the flag that lets onAngleUpdate compute, together with the measurement it relies on.
// Setting one without the other would compute from an old distance or not at all.
void AngleOffsetMeasDlgC::takeSidePoint(double hz, double v, double horizontalDistance)
{
    m_distanceMeasured = 1;
    m_horizontalDistance = horizontalDistance;
    m_app->getAngleCalc().setMeasurement(0, OCNAngMeasDataC(hz, v, horizontalDistance));
}

void AngleOffsetMeasDlgC::onAngleUpdate()
{
    m_hz = readValue(ANGOFF_HZ, VALUE_CURRENT);
    m_v = readValue(ANGOFF_V, VALUE_CURRENT);
    if (m_distanceMeasured == 0)
        return;
    // The side point's distance as measurement 0 holds it: the field is
    // cleared whenever the dialog comes back on top.
    OcnAngleOffsetCalcC& calc = m_app->getAngleCalc();
    // Measurement 1 joins the present pointing to the side point's distance. Measurement 0 stays
    // untouched, so turning the telescope repeatedly does not add up errors.
    calc.setMeasurement(1, OCNAngMeasDataC(m_hz, m_v, calc.getMeasurement(0).getHorizontalDistance()));
    calc.setStation(readStation());
    // When nothing can be computed, the previous coordinates stay on display.
    if (!calc.compute())
        return;
    const ChineseOSTCoordPointC& target = calc.getResult();
    m_northing = target.getNorthing();
    m_easting = target.getEasting();
    // The target height is taken off the computed height, so 102.50 with a target height of 1.50
    // gives 101.00. If either is invalid the result is invalid too, which keeps the marker value
    // out of the subtraction.
    m_height = isValidDouble(target.getHeight()) && isValidDouble(m_targetHeight) ? target.getHeight() - m_targetHeight
                                                                                  : INVALID_DOUBLE;
}

void AngleOffsetMeasDlgC::record(CommandC*& command)
{
    // The answer is preset to nop for the early returns; only a completed record replaces it with
    // VALUE_END.
    nop(command);
    if (!checkPointIdUsable(m_pointId, true) || checkCompensatorInRange(true) != 1)
        return;
    autoSwitchEdmToPrism(false);
    if (devGetStatusOr(ANGOFF_DISTANCE_MEASURED, 0) != 1)
    {
        devBeepAlarm();
        ErrNoDistanceDlgC box;
        box.run();
        return;
    }
    // Easting goes before northing here, the reverse of the field order. All are doubles, so a
    // swap would compile unnoticed.
    const StoreT stored = storeResult(m_easting, m_northing, m_height, nullptr);
    m_distanceMeasured = 0;
    if (stored == STORE_FAILED)
        return;
    showRecorded(stored);
    answer(command, VALUE_END);
}

void AngleOffsetMeasDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_DISTANCE:
        nop(command);
        measureSidePoint();
        return;
    case KEY_RECORD:
        record(command);
        return;
    case KEY_LEAVE:
        answer(command, VALUE_END);
        return;
    default:
        nop(command);
        return;
    }
}
