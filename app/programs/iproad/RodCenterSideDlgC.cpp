/*
 * Guides the user to a design point given by chainage, offset and offset angle, and records the
 * measured target as a stake result. Entries and softkeys write to the program's RodDataC, and
 * compute() then derives every shown position value from there. m_measured gates the recording: a
 * measurement counts for one chainage only, so whatever changes the chainage clears it. After a
 * stored result the dialog moves on to the next chainage.
 */
#include "app/programs/iproad/RodCenterSideDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCoordMsgBoxC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"
#include "app/programs/iproad/RodOutRangeMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSStoResultIteratorC.h"
#include "platform/CoreTypes.h"

// The offset starts at zero and its angle at half pi, a right angle; the position values start
// invalid until compute() can derive them.
RodCenterSideDlgC::RodCenterSideDlgC(RodApplC* application)
    : RodMeasureDlgC(DIALOG_ID, application, REFLECTOR, INTERVAL, DIRECTION, SOFTKEY_BAR), m_chainage(INVALID_DOUBLE),
      m_turn(INVALID_DOUBLE), m_along(INVALID_DOUBLE), m_across(INVALID_DOUBLE), m_locatedChainage(INVALID_DOUBLE),
      m_locatedOffset(INVALID_DOUBLE), m_chainageDifference(INVALID_DOUBLE), m_offset(0.0),
      m_offsetAngle(RodDataC::ROD_HALF_PI), m_designNorthing(INVALID_DOUBLE), m_designEasting(INVALID_DOUBLE),
      m_designAzimuth(INVALID_DOUBLE)
{
    // The fields write straight into the members whose addresses they get. Only chainage, offset
    // and offset angle also get m_command, and these are the three that onField answers.
    m_chainageField = new CoordinateAdgC(CHAINAGE, &m_chainage, &m_command, 0, INVALID_DOUBLE);
    m_turnField = new AngleDifferenceAdgC(TURN, &m_turn, nullptr, 0);
    m_alongField = new DistanceAdgC(ALONG, &m_along, nullptr, 0, INVALID_DOUBLE);
    m_acrossField = new DistanceAdgC(ACROSS, &m_across, nullptr, 0, INVALID_DOUBLE);
    m_labelField = new StringAdgC(LABEL, &m_label, nullptr);
    m_locatedChainageField = new CoordinateAdgC(LOCATED_CHAINAGE, &m_locatedChainage, nullptr, 0, INVALID_DOUBLE);
    m_locatedOffsetField = new DistanceAdgC(LOCATED_OFFSET, &m_locatedOffset, nullptr, 0, INVALID_DOUBLE);
    m_differenceField = new DistanceAdgC(CHAINAGE_DIFFERENCE, &m_chainageDifference, nullptr, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_offset, &m_command, 0, 0.0);
    m_offsetAngleField = new AngleAdgC(OFFSET_ANGLE, &m_offsetAngle, &m_command, 0);
    for (std::int16_t id : {MEASURE_SOFTKEY, RECORD_SOFTKEY, PREVIOUS_SOFTKEY, FIXED_POINT_SOFTKEY,
                            TAKE_CHAINAGE_SOFTKEY, EDM_SOFTKEY, DESIGN_SOFTKEY})
        m_bar->addSoftkey(id, &m_command);
    // The road range, station and target must be read before compute(), and the range before the
    // stake chainage is set to its start.
    m_data.rodReadRoadRange();
    m_data.readStationValues();
    m_data.readTargetValues();
    m_reflectorHeight = m_data.m_reflectorHeight;
    m_data.m_offset = m_offset;
    m_data.m_offsetAngle = m_offsetAngle;
    m_data.m_stakeChainage = m_data.m_roadStart;
    showInterval();
    compute();
    m_data.rodCurrentPointLabel(m_label);
}

RodCenterSideDlgC::~RodCenterSideDlgC()
{
    // The dialog is hidden before its fields go, so that it is not on show with deleted fields.
    hide();
    delete m_offsetAngleField;
    delete m_offsetField;
    delete m_differenceField;
    delete m_locatedOffsetField;
    delete m_locatedChainageField;
    delete m_labelField;
    delete m_acrossField;
    delete m_alongField;
    delete m_turnField;
    delete m_chainageField;
}

bool RodCenterSideDlgC::areFieldsUsable() const
{
    return m_chainageField->isUsable() && m_turnField->isUsable() && m_alongField->isUsable() &&
           m_acrossField->isUsable() && m_labelField->isUsable() && m_locatedChainageField->isUsable() &&
           m_locatedOffsetField->isUsable() && m_differenceField->isUsable() && m_offsetField->isUsable() &&
           m_offsetAngleField->isUsable();
}

// The entry members are overwritten from m_data first, so a caller must store a new entry in
// m_data before calling this, as enterChainage and onField do.
void RodCenterSideDlgC::compute()
{
    BusyStateGuardC busy;
    // The walks of the design point and of the located target: one read.
    FSReadTransactionC reading;
    RodDataC& d = m_data;
    m_chainage = d.m_stakeChainage;
    m_reflectorHeight = d.m_reflectorHeight;
    m_offset = d.m_offset;
    m_offsetAngle = d.m_offsetAngle;
    d.rodPointAtChainage(d.m_stakeChainage, d.m_offset, d.m_offsetAngle, m_designNorthing, m_designEasting,
                         m_designAzimuth);
    const bool design = isValidDouble(m_designNorthing) && isValidDouble(m_designEasting);
    const bool station = isValidDouble(d.m_stationNorthing) && isValidDouble(d.m_stationEasting);
    const bool target = isValidDouble(d.m_targetNorthing) && isValidDouble(d.m_targetEasting);
    // Both stay invalid unless design point, station and target are all known.
    m_along = m_across = INVALID_DOUBLE;
    if (design && station && target)
    {
        const double toDesign =
            RodDataC::rodAzimuth(d.m_targetNorthing, d.m_targetEasting, m_designNorthing, m_designEasting);
        const double toTarget =
            RodDataC::rodAzimuth(d.m_stationNorthing, d.m_stationEasting, d.m_targetNorthing, d.m_targetEasting);
        // The vector from target to design point is split along the line of sight from the
        // station. With the station at 0/0, the target at northing 100, easting 0 and the design
        // point at 103/4, t is 5 and the angle about 53.13 degrees, so along is 3 and across is 4.
        const double b = RodDataC::rodAngleDifference(toDesign, toTarget);
        const double t = RodDataC::rodDistance(m_designNorthing, m_designEasting, d.m_targetNorthing,
                                               d.m_targetEasting);
        m_along = t * std::cos(b);
        m_across = t * std::sin(b);
        // The full-circle difference decides the side. For azimuths of 10 and 350 degrees, -340
        // becomes 20 and across keeps its sign; for 350 and 10 it is 340, more than half a circle,
        // and across is negated.
        double side = toDesign - toTarget;
        if (side < 0.0)
            side += RodDataC::ROD_TWO_PI;
        if (side > RodDataC::ROD_PI)
            m_across = -m_across;
    }
    computeTurn();
    m_locatedChainage = m_locatedOffset = m_chainageDifference = INVALID_DOUBLE;
    // A result of 0 means the target could be related to the road; the located values are then
    // read from m_data.
    if (target && d.rodChainageOffsetOfPoint(d.m_targetNorthing, d.m_targetEasting) == 0)
    {
        m_locatedChainage = d.m_locatedChainage;
        m_locatedOffset = d.m_locatedOffset;
        // Positive when the target lies past the staked chainage: located at 105 and staked at 100
        // gives 5.
        if (isValidDouble(d.m_stakeChainage))
            m_chainageDifference = d.m_locatedChainage - d.m_stakeChainage;
    }
    showInterval();
}

// Needs only the station and the design point, so the turn can be shown before a target exists.
void RodCenterSideDlgC::computeTurn()
{
    const RodDataC& d = m_data;
    const bool design = isValidDouble(m_designNorthing) && isValidDouble(m_designEasting);
    const bool station = isValidDouble(d.m_stationNorthing) && isValidDouble(d.m_stationEasting);
    m_turn = design && station ? turnTo(RodDataC::rodAzimuth(d.m_stationNorthing, d.m_stationEasting,
                                                             m_designNorthing, m_designEasting))
                               : INVALID_DOUBLE;
}

void RodCenterSideDlgC::enterChainage()
{
    RodDataC& d = m_data;
    // Both ends of the road are allowed. On a road from 0 to 500, an entry of 500 stands, while
    // 500.01 brings the box and puts the chainage back to 0.
    if (!isValidDouble(m_chainage) || m_chainage > d.m_roadEnd || m_chainage < d.m_roadStart)
    {
        RodOutRangeMsgBoxC box;
        box.run();
        m_chainage = d.m_roadStart;
    }
    d.m_stakeChainage = m_chainage;
    // The last measurement belonged to the former chainage, so recording needs a new one.
    m_measured = false;
    compute();
    d.rodCurrentPointLabel(m_label);
}

bool RodCenterSideDlgC::onField(std::int16_t adgetId)
{
    switch (adgetId)
    {
    case CHAINAGE:
        enterChainage();
        return true;
    case OFFSET:
        // A cleared offset counts as zero. Unlike a new chainage, a new offset keeps the
        // measurement.
        m_data.m_offset = isValidDouble(m_offset) ? m_offset : 0.0;
        compute();
        return true;
    case OFFSET_ANGLE:
        // A cleared angle is not taken over; compute() then puts the previous one back into the
        // field.
        if (isValidDouble(m_offsetAngle))
            m_data.m_offsetAngle = m_offsetAngle;
        compute();
        return true;
    default:
        return false;
    }
}

bool RodCenterSideDlgC::onSoftkey(std::int16_t softkeyId, CommandC*& command)
{
    switch (softkeyId)
    {
    case MEASURE_SOFTKEY:
        measure();
        return true;
    case RECORD_SOFTKEY:
        recordStakeResult();
        return true;
    case PREVIOUS_SOFTKEY:
    {
        const std::int32_t interval = m_data.m_interval;
        // The step takes its direction from the sign of the interval, so it is negated for this
        // one call and restored before anything else uses it: 20 becomes -20 and then 20 again.
        m_data.m_interval = -interval;
        m_data.rodStepStakeChainage(m_label);
        m_data.m_interval = interval;
        m_measured = false;
        compute();
        return true;
    }
    case FIXED_POINT_SOFTKEY:
        compute();
        // Easting goes before northing in this call, the reverse of the order in
        // storeIpStakeoutResult.
        recordFixedPoint(m_data.m_stakeChainage, m_data.m_targetEasting, m_data.m_targetNorthing,
                         m_data.m_targetHeight);
        return true;
    case TAKE_CHAINAGE_SOFTKEY:
        // Without a located target the stake chainage stays as it is, yet the measurement is
        // dropped all the same.
        if (isValidDouble(m_locatedChainage))
            m_data.m_stakeChainage = m_locatedChainage;
        m_measured = false;
        compute();
        return true;
    case EDM_SOFTKEY:
        startEdmSettings(command, EDM_SOFTKEY);
        return true;
    case DESIGN_SOFTKEY:
        showDesignPoint();
        return true;
    default:
        return false;
    }
}

void RodCenterSideDlgC::showDesignPoint()
{
    // Computed again so that the box shows a design point that matches the chainage, offset and
    // angle beside it.
    compute();
    RodCoordMsgBoxC box;
    box.m_chainage = m_data.m_stakeChainage;
    box.m_northing = m_designNorthing;
    box.m_easting = m_designEasting;
    box.m_offset = m_data.m_offset;
    box.m_offsetAngle = m_data.m_offsetAngle;
    box.run();
}

// Runs in a fixed order: check the measurement, form the id, settle an overwrite, store, then step
// on. A false return at any stage leaves the chainage and the measurement state untouched.
bool RodCenterSideDlgC::recordStakeResult()
{
    RodDataC& d = m_data;
    if (!m_measured)
    {
        RodNoMeasureMsgBoxC box;
        box.run();
        return false;
    }
    FixStringT id;
    // A chainage or offset the packed id cannot carry is refused as the
    // unset values are: an id made of it would name another point.
    const bool valid = isValidDouble(d.m_targetNorthing) && isValidDouble(d.m_targetEasting) &&
                       isValidDouble(d.m_targetHeight) && isValidDouble(d.m_stakeChainage) &&
                       RodDataC::makeRodPointId(d.m_stakeChainage, d.m_offset, id);
    // The id is formed last in the condition above, so it can be relied on only when valid is
    // true.
    if (!mayRecordUnderId(valid))
        return false;
    FSStoResultC same;
    bool replace = false;
    {
        // The walk ends before the write.
        FSStoResultIteratorC results;
        // Fills same and replace when a result under this id is to be overwritten; a refusal ends
        // here with nothing written.
        if (!confirmOverwrite(results, same, id, replace))
            return false;
    }
    // Null stands for a plain new record. The lambda reports success through the reference, which
    // is valid only once the store has worked.
    const bool stored = replaceAndStore(replace ? &same : nullptr, [&] {
        FSRecordRefT ref;
        ::storeIpStakeoutResult(ref, id, m_jobName, d.m_targetNorthing, d.m_targetEasting, d.m_targetHeight,
                                m_label);
        return ref.isValid();
    });
    if (!stored)
        return false;
    RodSaveSuccessMsgBoxC box;
    box.run();
    // Steps only after the result is stored, since the id and the label just written belong to the
    // old chainage. The label is renewed by the same call.
    d.rodStepStakeChainage(m_label);
    m_measured = false;
    compute();
    return true;
}
