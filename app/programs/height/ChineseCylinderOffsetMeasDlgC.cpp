/*
 * Finds the centre and radius of a cylinder from two tangent directions and one distance measured
 * along their bisector. takeTangent stores the left and right directions in either order, and
 * onAngleUpdate then shows how far the telescope is from the bisector. measureCentre checks the
 * tangents, the aim and the added distance before it measures, hands the readings to the
 * application's cylinder calculation and stores the result at once. The taken flags, not the
 * directions themselves, decide whether a tangent counts. Angles are in radians, and those that
 * cross north are folded by one turn.
 */
#include "app/programs/height/ChineseCylinderOffsetMeasDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/OCNInsertInfoC.h"
#include "app/programs/height/OCNNotPosC.h"
#include "app/programs/height/OcnAngleOffsetCalcC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CYLOFF_PI = OcnAngleOffsetCalcC::PI_WRITTEN;
constexpr double CYLOFF_TWO_PI = OcnAngleOffsetCalcC::TWO_PI_WRITTEN;
constexpr unsigned short CYLOFF_HZ = 21;
constexpr unsigned short CYLOFF_V = 22;
constexpr unsigned short CYLOFF_SLOPE = 31;
constexpr unsigned short CYLOFF_EDM_MODE = 161;

// The EDM modes with a prism, in which the front of the cylinder is not
// what the distance reaches: the added distance must be entered.
bool cylOffNeedsAddedDistance(short mode)
{
    // Together with cylOffReflectorless this covers modes 0 to 12 without overlap. A new mode must
    // be added to one of them, or clearResults will leave the added distance as it is.
    return (mode >= 0 && mode <= 5) || mode == 8 || mode == 10;
}

bool cylOffReflectorless(short mode)
{
    return mode == 6 || mode == 7 || mode == 9 || mode == 11 || mode == 12;
}
} // namespace

ChineseCylinderOffsetMeasDlgC::ChineseCylinderOffsetMeasDlgC(ChineseOffsetMeasureApplC* application)
    : OffsetMethodDlgC(DIALOG_ID, application, POINT_ID, SOFTKEY_BAR), m_currentHz(INVALID_DOUBLE),
      m_leftHz(INVALID_DOUBLE), m_rightHz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_difference(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_radius(INVALID_DOUBLE), m_addedDistance(INVALID_DOUBLE),
      m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_leftTaken(0), m_rightTaken(0)
{
    // The readings start out reset; measureCentre fills them only after a successful distance
    // measurement.
    m_data.reset();
    m_angleFields[0] = new AngleAdgC(LEFT_HZ, &m_leftHz, nullptr, 21);
    m_angleFields[1] = new AngleAdgC(RIGHT_HZ, &m_rightHz, nullptr, 21);
    m_angleFields[2] = new AngleAdgC(V, &m_v, nullptr, 22);
    m_differenceField = new AngleDifferenceAdgC(DIFFERENCE, &m_difference, nullptr, 0);
    m_distanceFields[0] = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_distanceFields[1] = new DistanceAdgC(RADIUS, &m_radius, nullptr, 0, INVALID_DOUBLE);
    // The added distance and the code are the two fields given m_command; the others are passed
    // nullptr.
    m_distanceFields[2] = new DistanceAdgC(ADDED_DISTANCE, &m_addedDistance, &m_command, 0, INVALID_DOUBLE);
    m_coordinateFields[0] = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[1] = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[2] = new CoordinateAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_codeField = new StringAdgC(CODE, &m_code, &m_command);
    for (std::int16_t key : {KEY_MEASURE, KEY_LEFT, KEY_RIGHT, KEY_RECORD, KEY_LEAVE})
        m_softkeys->addSoftkey(key, &m_command);
}

ChineseCylinderOffsetMeasDlgC::~ChineseCylinderOffsetMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_codeField;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    delete m_differenceField;
    for (AngleAdgC* field : m_angleFields)
        delete field;
}

bool ChineseCylinderOffsetMeasDlgC::fieldsUsable() const
{
    bool usable = m_differenceField->isUsable() && m_codeField->isUsable();
    for (AngleAdgC* field : m_angleFields)
        usable = usable && field->isUsable();
    for (DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    return usable;
}

// Keeps the tangents and their flags, so a dialog shown on top of this one does not cost the user
// the sightings already made.
void ChineseCylinderOffsetMeasDlgC::clearResults()
{
    m_northing = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_radius = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    // The fallback -1 belongs to neither group of modes, so the added distance then stays
    // unchanged.
    const short mode = devGetStatusOr(CYLOFF_EDM_MODE, -1);
    if (cylOffNeedsAddedDistance(mode))
    {
        // An invalid added distance makes measureCentre refuse, which forces a new entry; the
        // focus is moved to the field for it.
        m_addedDistance = INVALID_DOUBLE;
        focusById(ADDED_DISTANCE);
    }
    else if (cylOffReflectorless(mode))
    {
        // Zero is a valid value, so the centre can be measured without an entry.
        m_addedDistance = 0.0;
    }
}

double ChineseCylinderOffsetMeasDlgC::bisector(double left, double right)
{
    if (right >= left)
        return (left + right) * 0.5;
    // The right tangent lies past north, so one turn is added before halving. With left 6.0 and
    // right 0.5 the sum gives about 6.3916, which is over a full turn and folds back to about
    // 0.1084.
    double centre = (left + right + CYLOFF_TWO_PI) * 0.5;
    if (centre > CYLOFF_TWO_PI)
        centre -= CYLOFF_TWO_PI;
    return centre;
}

double ChineseCylinderOffsetMeasDlgC::fromBisector(double hz, double centre)
{
    // One fold is enough as long as both directions lie within the same single turn. For hz 0.01
    // and centre 6.28 the difference is -6.27, which becomes about 0.0132. Exactly -pi turns into
    // pi.
    double difference = hz - centre;
    if (difference > CYLOFF_PI)
        difference -= CYLOFF_TWO_PI;
    else if (difference <= -CYLOFF_PI)
        difference += CYLOFF_TWO_PI;
    return difference;
}

void ChineseCylinderOffsetMeasDlgC::onAngleUpdate()
{
    m_currentHz = readValue(CYLOFF_HZ, VALUE_CURRENT);
    m_v = readValue(CYLOFF_V, VALUE_CURRENT);
    // Until both tangents count, the difference field is left alone and no bisector is formed.
    if (m_leftTaken != 0 && m_rightTaken != 0 && isValidDouble(m_currentHz))
        m_difference = fromBisector(m_currentHz, bisector(m_leftHz, m_rightHz));
}

void ChineseCylinderOffsetMeasDlgC::takeTangent(bool left)
{
    const bool usable = checkPointIdUsable(m_pointId, true);
    // The direction as it is now: no angle event need have come since the
    // telescope stopped.
    onAngleUpdate();
    if (isValidDouble(m_currentHz))
    {
        // Taking the same side again replaces its direction and keeps the other one.
        double& taken = left ? m_leftHz : m_rightHz;
        taken = m_currentHz;
        if (isValidDouble(m_leftHz) && isValidDouble(m_rightHz))
        {
            // The angle from the bisector to the tangent just taken.
            const double right = m_rightHz < m_leftHz ? m_rightHz + CYLOFF_TWO_PI : m_rightHz;
            // The right tangent is already unfolded, so the difference needs no folding. Left 6.0
            // and right 0.5 give a centre of about 6.3916, and the field shows about -0.3916 for
            // the left tangent or 0.3916 for the right. The next angle update replaces this with
            // the telescope's own distance from the bisector.
            const double centre = (m_leftHz + right) * 0.5;
            m_difference = left ? m_leftHz - centre : right - centre;
        }
    }
    // Without a usable point id the direction is shown but does not count as taken.
    if (usable)
        (left ? m_leftTaken : m_rightTaken) = 1;
}

void ChineseCylinderOffsetMeasDlgC::measureCentre()
{
    // The result is kept for later: the checks below still show their boxes with an unusable id,
    // but nothing is measured.
    const bool usable = checkPointIdUsable(m_pointId, true);
    onAngleUpdate();
    if (m_leftTaken == 0 || m_rightTaken == 0 || !isValidDouble(m_currentHz))
    {
        // Decided: without both tangents there is no bisector to measure on.
        OCNInsertInfoC box;
        box.run();
        return;
    }
    // Folded: a bisector just below north and a sighting just past it are
    // a hair apart, not a turn.
    if (m_currentHz == m_rightHz || m_currentHz == m_leftHz ||
        std::fabs(fromBisector(m_currentHz, bisector(m_leftHz, m_rightHz))) > AIM_TOLERANCE)
    {
        // A sighting equal to a tangent is refused even when it is within the tolerance. Tangents
        // at 1.0 and 1.0001 have their bisector at 1.00005, so both would otherwise pass as centre
        // sightings.
        OCNNotPosC box;
        box.run();
        return;
    }
    if (!isValidDouble(m_addedDistance))
    {
        OCNInsertInfoC box;
        box.run();
        return;
    }
    bool recordFailed = false;
    // The readings are taken before the measurement, which may bring the
    // dialog back on top and so clear an added distance.
    const double centreHz = m_currentHz;
    const double v = m_v;
    const double added = m_addedDistance;
    if (usable && runDistanceMeasurement(0) == 1)
    {
        // Read after the measurement, since clearResults may have wiped the member while it ran.
        m_slopeDistance = readValue(CYLOFF_SLOPE, VALUE_LAST_MEASUREMENT);
        m_data.m_centreHz = centreHz;
        // The tangents need no copies taken beforehand, because clearResults does not touch them.
        m_data.m_leftHz = m_leftHz;
        m_data.m_rightHz = m_rightHz;
        m_data.m_v = v;
        m_data.m_slopeDistance = m_slopeDistance;
        m_data.m_addedDistance = added;
        OcnCylinderOffsetCalcC& calc = m_app->getCylinderCalc();
        // The readings and the station must both be set before compute.
        calc.setMeasurement(m_data);
        calc.setStation(readStation());
        if (calc.compute())
        {
            m_northing = calc.getResult().getNorthing();
            m_easting = calc.getResult().getEasting();
            m_height = calc.getResult().getHeight();
            m_radius = calc.getRadius();
            recordFailed = storeResult(m_easting, m_northing, m_height, &m_code) == STORE_FAILED;
        }
    }
    // After a failed store the tangents still count, so the centre can be measured again without
    // sighting them anew.
    if (usable && !recordFailed)
    {
        m_leftTaken = 0;
        m_rightTaken = 0;
    }
}

void ChineseCylinderOffsetMeasDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_LEFT:
    case KEY_RIGHT:
        nop(command);
        takeTangent(key == KEY_LEFT);
        return;
    case KEY_MEASURE:
        nop(command);
        measureCentre();
        return;
    case KEY_RECORD:
        // Passes on the values as shown, without a new measurement; the measure key has already
        // stored its own result.
        recordShown(command, m_easting, m_northing, m_height, &m_code);
        return;
    case KEY_LEAVE:
        answer(command, VALUE_END);
        return;
    default:
        nop(command);
        return;
    }
}
