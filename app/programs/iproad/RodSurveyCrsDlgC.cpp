/*
 * Runs the cross-section survey: road, station and target values are read into m_data, compute()
 * turns them into the shown figures, and a softkey stores the measured point. The figures are
 * members bound to their fields by address, so compute() only has to write the members. The
 * station located on the road gives the azimuth for the turn and, the first time, the section
 * chainage; after that the chainage comes from the operator or the next softkey. m_measured guards
 * recording: without a current measurement no cross-section point is written.
 */
#include "app/programs/iproad/RodSurveyCrsDlgC.h"

#include <cmath>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSCssPTC.h"
#include "app/storage/FSCssPTIteratorC.h"
#include "app/storage/FSReadTransactionC.h"
#include "platform/CoreTypes.h"

// All figures start as INVALID_DOUBLE and m_first as true, so the first compute() finds no
// previous height and may take the section chainage from the station.
RodSurveyCrsDlgC::RodSurveyCrsDlgC(RodApplC* application)
    : RodMeasureDlgC(DIALOG_ID, application, REFLECTOR, INTERVAL, DIRECTION, SOFTKEY_BAR), m_chainage(INVALID_DOUBLE),
      m_offset(INVALID_DOUBLE), m_distance(INVALID_DOUBLE), m_heightDifference(INVALID_DOUBLE),
      m_turn(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_sectionAzimuth(INVALID_DOUBLE), m_first(true)
{
    m_stationText.clear();
    // The chainage is the only value field here handed m_command; onField() answers its entry. The
    // others get a null command.
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, &m_command, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_distanceField = new DistanceAdgC(DISTANCE, &m_distance, nullptr, 0, INVALID_DOUBLE);
    m_heightDifferenceField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifference, nullptr, 0, INVALID_DOUBLE);
    m_turnField = new AngleDifferenceAdgC(TURN, &m_turn, nullptr, 0);
    m_stationField = new StringAdgC(STATION_CHAINAGE, &m_stationText, nullptr);
    m_northingField = new CoordinateAdgC(NORTHING, &m_northing, nullptr, 0, INVALID_DOUBLE);
    m_eastingField = new CoordinateAdgC(EASTING, &m_easting, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new CoordinateAdgC(HEIGHT, &m_height, nullptr, 0, INVALID_DOUBLE);
    m_labelField = new StringAdgC(LABEL, &m_label, nullptr);
    for (std::int16_t id : {MEASURE_SOFTKEY, RECORD_SOFTKEY, NEXT_SOFTKEY, FIXED_POINT_SOFTKEY, EDM_SOFTKEY})
        m_bar->addSoftkey(id, &m_command);
    // Road range, station and target must be in m_data before compute() uses them. The label is
    // asked for last, because compute() may replace the stake chainage by the station's.
    m_data.rodReadRoadRange();
    m_data.readStationValues();
    m_data.readTargetValues();
    m_reflectorHeight = m_data.m_reflectorHeight;
    showInterval();
    compute();
    m_data.rodCurrentPointLabel(m_label);
}

RodSurveyCrsDlgC::~RodSurveyCrsDlgC()
{
    // Hidden before the fields are deleted, so that none is freed while the dialog still shows it;
    // the deletion runs in reverse order of creation.
    hide();
    delete m_labelField;
    delete m_heightField;
    delete m_eastingField;
    delete m_northingField;
    delete m_stationField;
    delete m_turnField;
    delete m_heightDifferenceField;
    delete m_distanceField;
    delete m_offsetField;
    delete m_chainageField;
}

bool RodSurveyCrsDlgC::areFieldsUsable() const
{
    return m_chainageField->isUsable() && m_offsetField->isUsable() && m_distanceField->isUsable() &&
           m_heightDifferenceField->isUsable() && m_turnField->isUsable() && m_stationField->isUsable() &&
           m_northingField->isUsable() && m_eastingField->isUsable() && m_heightField->isUsable() &&
           m_labelField->isUsable();
}

// Refreshes every figure from m_data. Both searches write the same m_located members, so what the
// station's search found must be used up before the point's search overwrites it. If the station
// cannot be located, the earlier section azimuth stays in force.
void RodSurveyCrsDlgC::compute()
{
    BusyStateGuardC busy;
    // The walks locating the station and the point: one read.
    FSReadTransactionC reading;
    RodDataC& d = m_data;
    m_chainage = d.m_stakeChainage;
    m_reflectorHeight = d.m_reflectorHeight;
    // Against the height shown so far: the previous point's.
    m_heightDifference = isValidDouble(d.m_targetHeight) && isValidDouble(m_height)
                             ? d.m_targetHeight - m_height
                             : INVALID_DOUBLE;
    m_northing = d.m_targetNorthing;
    m_easting = d.m_targetEasting;
    m_height = d.m_targetHeight;
    if (isValidDouble(d.m_stationNorthing) && isValidDouble(d.m_stationEasting) &&
        d.rodChainageOffsetOfPoint(d.m_stationNorthing, d.m_stationEasting) == 0)
    {
        m_stationText.format("%.3lf", d.m_locatedChainage);
        // Only the first time the station is located does its chainage become the section
        // chainage; later calls must not undo what the operator entered or stepped to.
        if (m_first)
        {
            d.m_stakeChainage = m_chainage = d.m_locatedChainage;
            m_offset = d.m_locatedOffset;
            m_first = false;
        }
        // The station's tangent, whatever the section chainage: the
        // instrument keeps looking square to the road where it stands.
        m_sectionAzimuth = d.m_locatedAzimuth;
    }
    if (!m_first || (isValidDouble(m_northing) && isValidDouble(m_easting)))
    {
        if (isValidDouble(m_northing) && isValidDouble(m_easting) &&
            d.rodChainageOffsetOfPoint(m_northing, m_easting) == 0)
        {
            const double o = d.m_locatedOffset;
            const double dc = d.m_locatedChainage - m_chainage;
            // Along the road at the point's offset: on a curve the arc there
            // is (R - o) / R of the axis' arc, R signed by the turning
            // direction (inside to the right on a right-hand curve).
            double r = d.m_locatedRadius;
            // The radius comes unsigned with a separate direction, and the sign makes one formula
            // serve both curves. With 2.000 along the axis, offset 10 and radius 200, a right-hand
            // curve gives 2 * 190 / 200 = 1.900; a left-hand one has r = -200 and gives 2 * -210 /
            // -200 = 2.100. Without a valid radius the axis distance is taken unchanged.
            if (isValidDouble(r) && r > 0.0 && d.m_locatedDirection < 0)
                r = -r;
            m_distance = isValidDouble(r) ? dc * (r - o) / r : dc;
            m_offset = o;
        }
        else
        {
            m_offset = m_distance = INVALID_DOUBLE;
        }
    }
    computeTurn();
    showInterval();
}

void RodSurveyCrsDlgC::computeTurn()
{
    // Square to the road on the right is the tangent's azimuth plus a quarter turn; without a
    // located station there is no direction to turn to.
    m_turn = isValidDouble(m_sectionAzimuth) ? turnTo(m_sectionAzimuth + RodDataC::ROD_HALF_PI) : INVALID_DOUBLE;
}

bool RodSurveyCrsDlgC::onField(std::int16_t adgetId)
{
    if (adgetId != CHAINAGE)
        return false;
    RodDataC& d = m_data;
    // Confirming the chainage already in force skips compute(), which would otherwise compare the
    // target height with itself. The measurement is dropped, so recording asks for a new one.
    if (isValidDouble(m_chainage) && m_chainage == d.m_stakeChainage)
    {
        m_measured = false;
        return true;
    }
    d.m_stakeChainage = m_chainage;
    compute();
    d.rodCurrentPointLabel(m_label);
    return true;
}

bool RodSurveyCrsDlgC::onSoftkey(std::int16_t softkeyId, CommandC*& command)
{
    switch (softkeyId)
    {
    case MEASURE_SOFTKEY:
        measure();
        return true;
    case RECORD_SOFTKEY:
        recordCrossSectionPoint();
        return true;
    case NEXT_SOFTKEY:
        // Stepping changes the stake chainage and the label together, so compute() follows to
        // bring the distance from the section line up to date.
        m_data.rodStepStakeChainage(m_label);
        m_measured = false;
        compute();
        return true;
    case FIXED_POINT_SOFTKEY:
        recordFixedPoint(m_data.m_stakeChainage, m_easting, m_northing, m_height);
        return true;
    case EDM_SOFTKEY:
        startEdmSettings(command, EDM_SOFTKEY);
        return true;
    default:
        return false;
    }
}

// Checks the measurement, packs chainage and offset into the id, settles a clash with an existing
// point, then writes. Each refusal returns false and leaves m_measured as it was, so the operator
// can try again.
bool RodSurveyCrsDlgC::recordCrossSectionPoint()
{
    if (!m_measured)
    {
        RodNoMeasureMsgBoxC box;
        box.run();
        return false;
    }
    const double chainage = m_data.m_stakeChainage;
    FixStringT id;
    // The packing stands last in the chain, so it only sees a chainage below the limit and valid
    // numbers. An invalid result still goes to mayRecordUnderId(), which decides on it.
    const bool valid = isValidDouble(chainage) && chainage < CHAINAGE_LIMIT && isValidDouble(m_offset) &&
                       isValidDouble(m_height) && RodDataC::makeRodPointId(chainage, m_offset, id);
    if (!mayRecordUnderId(valid))
        return false;
    // Declared outside the block because the point to be replaced is needed after the iterator has
    // been closed.
    FSCssPTC same;
    bool replace = false;
    {
        // The walk ends before the write.
        FSCssPTIteratorC points;
        if (!confirmOverwrite(points, same, id, replace))
            return false;
    }
    const double height = m_height;
    // The old point is handed over only when the overwrite was confirmed. The lambda reports
    // success by whether the writer returned a valid reference.
    const bool stored = replaceAndStore(replace ? &same : nullptr, [&] {
        FSRecordRefT ref;
        ::storeCrossSectionPoint(ref, id, m_jobName, height, m_label);
        return ref.isValid();
    });
    if (!stored)
        return false;
    RodSaveSuccessMsgBoxC box;
    box.run();
    // One measurement gives one stored point: the next record needs a new measurement.
    m_measured = false;
    return true;
}
