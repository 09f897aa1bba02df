/*
 * Guides the staking of an arc's centre or of a position on the arc, and stores the target and the
 * result. The first activation reads mode and method from m_data; they decide which fields show,
 * how the target is built and which record is stored. The wanted position is held twice, in
 * m_position for the fields and in pointAlong for the calculation. A step or a committed entry
 * therefore copies m_position to pointAlong and then calls updateTarget. Measured points go
 * through reduceMeasured, which expresses them in the same arc terms as the target.
 */
#include "app/programs/reference/RArcStoMeaDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/services/DirectionWords.h"
#include "app/storage/FSRefArcCenterPointC.h"
#include "app/storage/FSRefArcCenterPointResultC.h"
#include "app/storage/FSRefArcStkAngleC.h"
#include "app/storage/FSRefArcStkArcC.h"
#include "app/storage/FSRefArcStkChordC.h"
#include "app/storage/FSRefArcStkPtC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr TEXT_ID ARCSTO_CENTRE_TEXT = 11975;
constexpr TEXT_ID ARCSTO_MORE = 16;
constexpr TEXT_ID ARCSTO_LESS = 17;
constexpr TEXT_ID ARCSTO_LEFT = 18;
constexpr TEXT_ID ARCSTO_RIGHT = 19;
const char* const ARCSTO_NO_WORD = "---";
// Field states: shown but not selectable, hidden.
constexpr std::int32_t ARCSTO_LOCKED = 1;
constexpr std::int32_t ARCSTO_HIDDEN = 2;
constexpr double ARCSTO_TWO_PI = 2.0 * M_PI;

// Filled by position, so the order must follow the members of RLiStoIdsT. The same four softkeys
// appear in two lists in different orders.
const RLiStoIdsT ARCSTO_IDS = {
    RArcStoMeaDlgC::DIALOG_ID,
    RArcStoMeaDlgC::POINT_ID_FIELD,
    RArcStoMeaDlgC::REFLECTOR_FIELD,
    RArcStoMeaDlgC::HEIGHT_FIELD,
    RArcStoMeaDlgC::ANGLE_FIELD,
    RArcStoMeaDlgC::DISTANCE_FIELD,
    RArcStoMeaDlgC::ARC_LENGTH_FIELD,
    RArcStoMeaDlgC::OFFSET_FIELD,
    RArcStoMeaDlgC::SOFTKEY_BAR,
    {RArcStoMeaDlgC::KEY_MEASURE_RECORD, RArcStoMeaDlgC::KEY_MEASURE, RArcStoMeaDlgC::KEY_RECORD,
     RArcStoMeaDlgC::KEY_EDM, 0, 0},
    {RArcStoMeaDlgC::KEY_MEASURE, RArcStoMeaDlgC::KEY_RECORD, RArcStoMeaDlgC::KEY_MEASURE_RECORD,
     RArcStoMeaDlgC::KEY_EDM, 0, 0},
    RArcStoMeaDlgC::GRAPH,
    {11996, 11987, 0, 0, 11988},
};

// False for INVALID_DOUBLE, for its negative and for anything beyond them. NaN fails both
// comparisons and so counts as no value too.
bool arcstoHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}
// A position of a series: the point, the distribution's keyword, the
// increment (each kind has its own field) and the position staked.
template <class RecordT>
bool arcstoStoreSeries(RecordT& record, void (RecordT::*setIncrement)(double), double increment, const char* pointId,
                       const char* keyword, const RLIDataC& d)
{
    record.setPointId(pointId);
    record.setSecondId(keyword);
    (record.*setIncrement)(increment);
    record.setSharedValue1(d.pointAlong);
    record.setSharedValue2(d.pointOffset);
    return record.store();
}
} // namespace

RArcStoMeaDlgC::RArcStoMeaDlgC()
    : RLiStoBaseDlgC(ARCSTO_IDS), m_mode(0), m_method(0), m_firstActivation(true), m_position(INVALID_DOUBLE),
      m_increment(INVALID_DOUBLE)
{
    m_centreText.loadText(ARCSTO_CENTRE_TEXT);
    m_centreField = new StringAdgC(CENTRE_TEXT, &m_centreText, nullptr);
    m_positionList = new SelectionListAdgC(POSITION_LIST);
    m_positionList->addItemText(&m_positionText, m_command);
    m_positionField = new DistanceAdgC(POSITION_FIELD, &m_position, m_command, 0, INVALID_DOUBLE);
    // Without data the position keeps INVALID_DOUBLE, and showPosition below writes dashes.
    if (m_data != nullptr)
    {
        m_position = m_data->pointAlong;
        m_increment = m_data->arcStakeValues[1];
        // The wanted height is the centre's.
        m_data->pointHeightDiff = 0.0;
    }
    showPosition();
}

RArcStoMeaDlgC::~RArcStoMeaDlgC()
{
    // The dialog is hidden while its fields still exist; only then are they deleted.
    hide();
    delete m_positionField;
    delete m_positionList;
    delete m_centreField;
}

double RArcStoMeaDlgC::wantedAlong() const
{
    // At the centre there is no way along or across the arc to go.
    return m_mode == CENTRE_MODE || m_data == nullptr ? INVALID_DOUBLE : m_data->pointAlong;
}

double RArcStoMeaDlgC::wantedOffset() const
{
    return m_mode == CENTRE_MODE || m_data == nullptr ? INVALID_DOUBLE : m_data->pointOffset;
}

// Unlike the along and offset values, this one also holds in centre mode.
double RArcStoMeaDlgC::wantedHeightDiff() const
{
    return m_data != nullptr ? m_data->pointHeightDiff : INVALID_DOUBLE;
}

// Needs m_data, which is used here without a test.
void RArcStoMeaDlgC::reduceMeasured(double easting, double northing, double height)
{
    const RLIDataC& d = *m_data;
    const double radius = d.getRadius();
    arcOffsetsOfPoint(d.points[0], d.points[1], radius, easting, northing, height);
    // The arc length measured is the one nearest the wanted position, so
    // the way to go runs the short way round (a point just before the
    // start, or the end of a full circle, is not a turn away).
    const double along = getLineAlong();
    const double wanted = wantedAlong();
    const double turn = ARCSTO_TWO_PI * radius;
    // Whole turns are added until the measured length lies within half a turn of the wanted one.
    // With radius 10 a turn is 62.832: measured 62.0 and wanted 1.0 give round(-0.971) = -1, so
    // the length becomes -0.832 and 1.832 is left to go, not -61. A missing value or a zero radius
    // leaves the length as it was, which also keeps the division from a zero turn.
    if (arcstoHas(along) && arcstoHas(wanted) && arcstoHas(turn) && turn > 0.0)
        setLineAlong(along + turn * std::round((wanted - along) / turn));
}

void RArcStoMeaDlgC::makeWords(FixStringT (&words)[WORD_COUNT]) const
{
    directionWord(getAngleToTurn(), ARCSTO_RIGHT, ARCSTO_LEFT, ARCSTO_NO_WORD, true, words[WORD_TURN]);
    directionWord(getDistanceDiff(), ARCSTO_MORE, ARCSTO_LESS, ARCSTO_NO_WORD, false, words[WORD_DISTANCE]);
    directionWord(getHeightToGo(), ARCSTO_MORE, ARCSTO_LESS, ARCSTO_NO_WORD, false, words[WORD_HEIGHT]);
}

// The mode is tested before the method, so a centre is stored the same way whatever the method is.
// Method 1 records a single position; methods 2, 3 and 4 record a series with the increment taken
// from arcStakeValues[1], [2] and [3]. Any other method stores nothing and still returns true, so
// the caller does not take it for a failed store.
bool RArcStoMeaDlgC::storeTarget(const char* pointId)
{
    const RLIDataC& d = *m_data;
    if (m_mode == CENTRE_MODE)
    {
        FSRefArcCenterPointC record;
        fillCommon(record);
        record.setPointId(pointId);
        record.setEasting(getStakeEasting());
        record.setNorthing(getStakeNorthing());
        record.setHeight(getStakeHeight());
        return record.store();
    }
    const char* keyword = d.stakeKeyword();
    switch (m_method)
    {
    case 1:
    {
        FSRefArcStkPtC record;
        fillCommon(record);
        record.setPointId(pointId);
        record.setModeValue(d.arcStakeValues[0]);
        record.setSharedValue1(d.pointAlong);
        record.setSharedValue2(d.pointOffset);
        return record.store();
    }
    case 2:
    {
        FSRefArcStkArcC record;
        fillCommon(record);
        return arcstoStoreSeries(record, &FSRefArcStkArcC::setArcLength, d.arcStakeValues[1], pointId, keyword, d);
    }
    case 3:
    {
        FSRefArcStkChordC record;
        fillCommon(record);
        return arcstoStoreSeries(record, &FSRefArcStkChordC::setChordLength, d.arcStakeValues[2], pointId, keyword, d);
    }
    case 4:
    {
        FSRefArcStkAngleC record;
        fillCommon(record);
        return arcstoStoreSeries(record, &FSRefArcStkAngleC::setAngle, d.arcStakeValues[3], pointId, keyword, d);
    }
    default:
        // No definition to record.
        return true;
    }
}

bool RArcStoMeaDlgC::storeResult(const char* pointId)
{
    if (m_mode != CENTRE_MODE)
        return RLiStoBaseDlgC::storeResult(pointId);
    // Target minus measured, each without value when a side has none.
    auto toGo = [](double target, double measured) {
        // Both sides are tested so that INVALID_DOUBLE never enters the subtraction as a number. A
        // target of 100.250 and a measured 100.200 give 0.050; if only the measured height is
        // missing, only the height has no value.
        return arcstoHas(target) && arcstoHas(measured) ? target - measured : INVALID_DOUBLE;
    };
    FSRefArcCenterPointResultC record;
    fillCommon(record);
    record.setEasting(toGo(m_target[0], m_measured[0]));
    record.setNorthing(toGo(m_target[1], m_measured[1]));
    record.setHeight(toGo(m_target[2], m_measured[2]));
    return record.store();
}

void RArcStoMeaDlgC::showPosition()
{
    if (arcstoHas(m_position))
    {
        char text[40];
        // Three decimals, as in the dashes below; snprintf cuts a text too long for the buffer.
        std::snprintf(text, sizeof text, "%.3f", m_position);
        m_positionText.assignNarrow(text);
    }
    else
        m_positionText.assignNarrow("----.---");
    // The list item is set again after each change of the text, in both cases.
    m_positionList->setItemText(0, &m_positionText);
}

// Carries the values in m_data over to the stake target and the display. It uses m_data without a
// test, so a caller must have checked it, as the present ones do.
void RArcStoMeaDlgC::updateTarget()
{
    RLIDataC& d = *m_data;
    if (m_mode == CENTRE_MODE)
    {
        // The centre has no arc values, so any left from before are cleared.
        clearLineOffsets();
        clearLineHeightDiff();
        setStakeTarget(d.points[0], d.station);
    }
    else
    {
        setLineOffset(d.pointOffset);
        setLineAlong(d.pointAlong);
        setLineHeightDiff(d.pointHeightDiff);
        setArcStakeTarget(d.points[0], d.points[1], d.station, d.getRadius(), d.pointAlong, d.pointOffset);
    }
    // Called after either branch, when the new target is complete.
    targetChanged();
    showPosition();
    refresh();
}

void RArcStoMeaDlgC::activate()
{
    // A new point after a recorded one wants its own distance.
    if (devGetStatusOr(167, 0) == 0 && m_idAdvanced != 0)
        m_distanceMeasured = 0;
    // The base activates last, so it starts with the distance flag already cleared.
    RLiStoBaseDlgC::activate();
}

// Works once, on the first activation that finds data; without data the flag stays set and the
// next activation tries again. Later activations return at once and so keep the mode, the field
// states and a position already stepped to.
void RArcStoMeaDlgC::afterActivation()
{
    if (!m_firstActivation || m_data == nullptr)
        return;
    m_firstActivation = false;
    m_mode = m_data->getStep();
    m_method = m_data->getArcStakeMethod();
    const bool single = m_method == 1;
    // The position has two fields, of which one is hidden: method 1 shows the entry field, the
    // other methods show the list that can be stepped. In centre mode the one shown is locked as
    // well, since the target is fixed.
    if (m_mode == CENTRE_MODE)
    {
        m_centreField->setEditState(this, ARCSTO_LOCKED);
        m_positionField->setEditState(this, single ? ARCSTO_LOCKED : ARCSTO_HIDDEN);
        m_positionList->setEditState(this, single ? ARCSTO_HIDDEN : ARCSTO_LOCKED);
    }
    else
    {
        m_centreField->setEditState(this, ARCSTO_HIDDEN);
        if (single)
            m_positionList->setEditState(this, ARCSTO_HIDDEN);
        else
        {
            m_positionField->setEditState(this, ARCSTO_HIDDEN);
            // No stepping from the start point itself.
            if (m_data->pointAlong == 0.0)
                m_positionList->setEditState(this, ARCSTO_LOCKED);
        }
    }
    updateTarget();
}

void RArcStoMeaDlgC::onStepKey(std::int32_t key, CommandC*& command)
{
    // Only a step made on the position list counts; other commands are left alone.
    if (command == nullptr || command->getTarget() != m_positionList || m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    const double radius = d.getRadius();
    // The step must be an arc length. Method 2 has it directly; the other methods multiply an
    // angle by the radius, so 0.1 at radius 50 steps 5.0 along the arc.
    const double step = m_method == 2 ? m_increment : d.arcStakeValues[5] * radius;
    const double total = d.arcStakeValues[4];
    // A key other than KEY_RIGHT steps back.
    if (key == KEY_RIGHT)
        m_position = refArcStepForward(m_position, d.stakeMode, step, d.arcStakeValues[7], radius, total,
                                       d.arcStakeValues[6]);
    else
        m_position = refArcStepBack(m_position, d.stakeMode, step, d.arcStakeWord, d.arcStakeValues[7], radius,
                                    total, d.arcStakeValues[6]);
    // pointAlong has to be set before updateTarget, which builds the target from it and not from
    // m_position.
    d.pointAlong = m_position;
    updateTarget();
}

// Handles a committed position and the record softkey itself; the rest goes to the base class.
void RArcStoMeaDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || m_data == nullptr)
    {
        RLiStoBaseDlgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_positionField)
    {
        // A committed position without value is ignored.
        if (arcstoHas(m_position))
        {
            m_data->pointAlong = m_position;
            updateTarget();
        }
        // Both outcomes end as a no-op. After a commit without value pointAlong keeps the earlier
        // position, so the target does not move.
        refReplaceWithNop(command);
        return;
    }
    // The cast gives null when the command comes from something other than a softkey bar, and the
    // command then falls through to the base, as do the other softkeys.
    auto* bar = dynamic_cast<SoftkeysAdgC*>(command->getTarget());
    if (bar != nullptr && bar->getId() == SOFTKEY_BAR && bar->getPressedSoftkey() == KEY_RECORD)
    {
        // Recorded: the program goes back to the definition.
        if (recordStakePoint() != 0)
            return;
        // A result of 0 stops the command here, so the program does not go back to the definition.
        refReplaceWithNop(command);
        return;
    }
    RLiStoBaseDlgC::filterCommand(command);
}
