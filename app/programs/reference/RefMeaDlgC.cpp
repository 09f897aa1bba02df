/*
 * Shows and records how a measured or stored point lies relative to a reference line or arc. The
 * base class drives both dialogs: events and softkeys lead to measuring, recording or a point
 * search, and refresh() turns the current coordinates into offset, along and height difference.
 * The derived classes supply the geometry through reduce(), which leaves its results in a shared
 * line state that the base copies into the members behind the fields. A point found by a search is
 * held, and live values do not replace it until its result is stored or a new measurement is
 * started.
 */
#include "app/programs/reference/RefMeaDlgC.h"

#include <cmath>

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/RefArcGraphAdgC.h"
#include "app/displays/RefLineGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/RliCoordViewDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSRefLineResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short REFMEA_DISTANCE_VALID = 160;
constexpr unsigned short REFMEA_TRACKING = 167;
constexpr unsigned short REFMEA_REFLECTOR = 87;
constexpr std::uint8_t REFMEA_PROGRAM_CODE = 115;
// The arc defined by its centre and start point: a full circle.
constexpr std::int32_t REFMEA_FULL_CIRCLE_METHOD = 3;

// INVALID_DOUBLE marks a missing value; its negative and anything beyond either count as missing
// too. NaN fails both comparisons and so is missing as well.
bool refmeaHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}
} // namespace

RefMeaBaseDlgC::RefMeaBaseDlgC(std::int16_t dialogId, std::int16_t firstField, std::int16_t bar,
                               std::int16_t firstKey, RefLineApplC* program)
    : UserDialogAdgC(dialogId), m_data(RLIDataC::getInstance()), m_program(program), m_stationE(INVALID_DOUBLE),
      m_stationN(INVALID_DOUBLE), m_east(INVALID_DOUBLE), m_north(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_along(INVALID_DOUBLE), m_offset(INVALID_DOUBLE), m_heightDiff(INVALID_DOUBLE), m_reflector(INVALID_DOUBLE),
      m_distanceMeasured(0), m_command(CMD_KIND_USER, 0), m_firstKey(firstKey), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_held(0), m_searchPending(0), m_graphic(nullptr)
{
    // Field numbers run on from firstField: for the arc's 11871 the reflector is 11872, the offset
    // 11873, the along 11874 and the height difference 11875. The fields get the members'
    // addresses, so they show what refresh() writes there.
    m_idField = new PointNoAdgC(firstField, &m_pointId, &m_command);
    m_reflectorField = new DistanceAdgC(static_cast<std::int16_t>(firstField + 1), &m_reflector, &m_command, 0,
                                        INVALID_DOUBLE);
    m_valueFields[0] = new DistanceAdgC(static_cast<std::int16_t>(firstField + 2), &m_offset, nullptr, 0, INVALID_DOUBLE);
    m_valueFields[1] = new DistanceAdgC(static_cast<std::int16_t>(firstField + 3), &m_along, nullptr, 0, INVALID_DOUBLE);
    m_valueFields[2] =
        new DistanceAdgC(static_cast<std::int16_t>(firstField + 4), &m_heightDiff, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(bar);
    // The key number is added to the bar's first key here and the first key is subtracted again in
    // onUserCommand(), so both dialogs share one set of KEY_ values.
    for (std::int16_t key = KEY_DISTANCE; key <= KEY_COORDINATES; ++key)
        m_softkeys->addSoftkey(static_cast<std::int16_t>(firstKey + key), &m_command);
    // The station as it is now (84 to 86).
    if (m_data != nullptr)
        m_data->station.clear();
    m_stationE = devGetSysValueOr(84, INVALID_DOUBLE);
    m_stationN = devGetSysValueOr(85, INVALID_DOUBLE);
}

// Hidden first, while the fields are still there. The graphic is not deleted here, since the
// derived class that made it owns it.
RefMeaBaseDlgC::~RefMeaBaseDlgC()
{
    hide();
    delete m_softkeys;
    for (DistanceAdgC* field : m_valueFields)
        delete field;
    delete m_reflectorField;
    delete m_idField;
}

bool RefMeaBaseDlgC::isUsable() const
{
    // A missing data object makes the dialog unusable, which is how the constructor's null case
    // comes to light. A missing graphic is allowed, an unusable one is not.
    bool usable = UserDialogAdgC::isUsable() && m_data != nullptr && m_idField->isUsable() &&
                  m_reflectorField->isUsable() && m_softkeys->isUsable();
    for (const DistanceAdgC* field : m_valueFields)
        usable = usable && field->isUsable();
    return usable && (m_graphic == nullptr || m_graphic->isUsable());
}

// While tracking runs, the earlier distance flag is kept; otherwise a new distance must be
// measured before record() takes a live point.
void RefMeaBaseDlgC::startValues()
{
    setNextFreePointId(m_pointId, 0, false);
    readReflector();
    if (devGetStatusOr(REFMEA_TRACKING, 0) == 0)
        m_distanceMeasured = 0;
}

void RefMeaBaseDlgC::readReflector()
{
    m_reflector = refCurrentValue(REFMEA_REFLECTOR);
}

void RefMeaBaseDlgC::refresh(bool withAngles)
{
    // A held job point keeps its own values. record() relies on this, as it refreshes just before
    // it fills the result.
    if (m_held != 0)
        return;
    if (withAngles)
    {
        m_hz = refCurrentValue(21);
        m_v = refCurrentValue(22);
    }
    const short status = devGetStatusOr(REFMEA_DISTANCE_VALID, 0);
    if (status == 1 && m_distanceMeasured != 0)
    {
        m_east = refCurrentValue(81);
        m_north = refCurrentValue(82);
        m_height = refCurrentValue(83);
        reduce(m_east, m_north, m_height);
    }
    else
    {
        m_east = m_north = m_height = INVALID_DOUBLE;
        // The coordinates are dropped in this branch, the offsets only on one of these conditions.
        // With status 1 but no distance measured, refresh(false) can therefore leave the last
        // offsets in the shared state, and they are copied again below.
        if (withAngles || status == 0 || clearsAlwaysWithoutDistance())
        {
            clearLineOffsets();
            clearLineHeightDiff();
        }
    }
    m_offset = getLineOffset();
    m_along = getLineAlong();
    m_heightDiff = getLineHeightDiff();
}

// The hold is released first, as refresh() would otherwise return at once. A failed distance
// clears the flag here, so an earlier one no longer counts, unlike in measureAndRecord().
void RefMeaBaseDlgC::measure()
{
    m_held = 0;
    readReflector();
    m_distanceMeasured = runDistanceMeasurement(REFMEA_PROGRAM_CODE) == 1 ? 1 : 0;
    refresh(false);
    refresh(true);
}

void RefMeaBaseDlgC::measureAndRecord()
{
    m_held = 0;
    readReflector();
    // A failed distance keeps the flag of an earlier one.
    if (runDistanceMeasurement(REFMEA_PROGRAM_CODE) == 1)
        m_distanceMeasured = 1;
    record();
    refresh(false);
    refresh(true);
}

void RefMeaBaseDlgC::record()
{
    if (m_data == nullptr)
        return;
    // Copied before recordMeasurement() gets m_pointId, so that the result carries the id the
    // point was recorded with even if the member moves on.
    const FixStringT recordedId(m_pointId);
    // The measurement and its result reach the job together or not at all.
    FSWriteTransactionC whole = beginJobAction();
    bool measured = true;
    const bool held = m_held != 0;
    // A job point: only its result is recorded (its beep once it is).
    if (!held)
    {
        if (checkCompensatorInRange(true) == 0)
            return;
        if (m_distanceMeasured == 0)
        {
            ErrNoDistanceDlgC box;
            box.run();
            return;
        }
        measured = recordMeasurement(m_data->getAppId(), m_data->getAppSubId(), false, m_pointId, nullptr,
                                     m_distanceMeasured != 0, true);
        afterRecordMeasurement();
    }
    // Brings a live point's values up to date for the result; for a held point it changes nothing,
    // and the values from loadFoundPoint() are stored.
    refresh(false);
    char narrowId[18] = {};
    FixStringT shortId(recordedId);
    shortId.substring(0, 16);
    if (!shortId.toNarrow(narrowId, sizeof narrowId))
        narrowId[0] = '\0';
    FSRefLineResultC result;
    refFillRecordHead(result, *m_data);
    result.setPointId(narrowId);
    result.setResult1(m_reflector);
    result.setResult2(m_along);
    result.setResult3(m_offset);
    result.setResult4(m_heightDiff);
    result.setResult5(INVALID_DOUBLE);
    result.setResult6(INVALID_DOUBLE);
    // The order counts: after a failed measurement no result is written, and after a failed result
    // nothing is committed. Each of these failures leads to the rollback below.
    const bool stored = measured && result.store() && whole.commit();
    if (!stored)
    {
        // Neither the measurement nor its result is recorded (a failed
        // measurement has shown its own box); the rollback gives the id back.
        whole.rollback();
        if (measured)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
    }
    else if (held)
    {
        devBeepLong();
    }
    afterStore(stored);
    // A job point not recorded stays held for the next try.
    if (stored)
        m_held = 0;
    readReflector();
    refresh(false);
}

void RefMeaBaseDlgC::loadFoundPoint(const FSRecordRefT& ref)
{
    m_offset = m_along = m_heightDiff = INVALID_DOUBLE;
    m_east = m_north = m_height = INVALID_DOUBLE;
    m_foundRef = ref;
    char id[18] = {};
    bool read = readPointRecord(ref, id, &m_east, &m_north, &m_height, nullptr, nullptr, nullptr, false);
    if (read)
    {
        m_pointId.assignNarrow(id);
        reduce(m_east, m_north, m_height);
        m_offset = getLineOffset();
        m_along = getLineAlong();
        m_heightDiff = getLineHeightDiff();
    }
    // accepts() judges the members just filled from the reduction, so it has to come after it.
    // What is acceptable differs between line and arc.
    if (read && accepts())
    {
        m_held = 1;
        readReflector();
        return;
    }
    RLiErrCoordInpDlgC box;
    box.run();
}

void RefMeaBaseDlgC::activate()
{
    // Has to come before the search result is taken: in the line dialog it sets a new free point
    // id, which the id of a found point then replaces.
    beforeActivation();
    if (m_searchPending != 0)
    {
        m_searchPending = 0;
        m_lookup.takeResult(&m_pointId);
        if (m_lookup.getPointKind() != PointLookupC::KIND_NONE)
            loadFoundPoint(m_lookup.readFoundPoint());
        m_hz = m_v = INVALID_DOUBLE;
    }
    if (m_held == 0)
    {
        refresh(false);
        devMeasAngle();
    }
    UserDialogAdgC::activate();
}

void RefMeaBaseDlgC::deactivate()
{
    // The next program goes on from this id.
    setPointIdText(m_pointId, 0);
    UserDialogAdgC::deactivate();
}

// Only starts the search. The result is fetched by the next activate(), which the pending flag
// tells to look for it.
void RefMeaBaseDlgC::search(CommandC*& command, const FixStringT& pattern, bool taken)
{
    refStartPointSearch(m_lookup, pattern, taken, command);
    m_searchPending = 1;
}

void RefMeaBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        refresh(true);
        if (edmTracking())
            refresh(false);
        break;
    case MEASURING_TRIGGER_2:
        measure();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        measureAndRecord();
        command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RefMeaBaseDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void RefMeaBaseDlgC::onUserCommand(CommandC*& command)
{
    EventHandlerC* from = command->getTarget();
    const RefCommitT commit = refCommitIdOrReflector(from, m_idField, m_pointId, m_reflectorField, m_reflector);
    if (commit == REF_COMMIT_REFLECTOR)
        refresh(false);
    // A finished entry in the id or reflector field needs nothing more, so its command becomes a
    // no-operation. Other senders than these fields and the softkeys keep their command unchanged.
    if (commit != REF_COMMIT_NONE)
    {
        refReplaceWithNop(command);
        return;
    }
    if (from != m_softkeys)
        return;
    const std::int32_t pressed = m_softkeys->getPressedSoftkey() - m_firstKey;
    if (pressed == KEY_BACK)
    {
        onBack(command);
        return;
    }
    // The keys below start from a no-operation; those that open something exchange it, and an
    // unknown key leaves it as the answer.
    delete command;
    command = new NopCmdC();
    switch (pressed)
    {
    case KEY_DISTANCE:
        measure();
        break;
    case KEY_RECORD:
        record();
        break;
    case KEY_MEASURE_RECORD:
        measureAndRecord();
        break;
    case KEY_EDM:
        refStartEdmSettings(m_data, command);
        break;
    case KEY_SEARCH_ALL:
        search(command, FixStringT('*'), false);
        break;
    case KEY_SEARCH:
        search(command, m_pointId, false);
        break;
    case KEY_SEARCH_TAKEN:
        search(command, m_pointId, true);
        break;
    case KEY_COORDINATES:
    {
        delete command;
        auto* open = new DlgCmdC();
        open->setOperation(new RliCoordViewDlgC(m_pointId, m_foundRef, m_foundRef.isValid()), DLG_OP_OPEN);
        open->setTarget(this);
        command = open;
        break;
    }
    default:
        break;
    }
}

RefArcMeaDlgC::RefArcMeaDlgC(RefLineApplC* program)
    : RefMeaBaseDlgC(DIALOG_ID, 11871, SOFTKEY_BAR, FIRST_SOFTKEY, program), m_radius(INVALID_DOUBLE),
      m_totalLength(INVALID_DOUBLE), m_kinds{0, 0, 0}
{
    for (int i = 0; i < 4; ++i)
        m_pointE[i] = m_pointN[i] = INVALID_DOUBLE;
    m_eastField = new CoordinateAdgC(11898, &m_east, nullptr, 0, INVALID_DOUBLE);
    m_northField = new CoordinateAdgC(11899, &m_north, nullptr, 0, INVALID_DOUBLE);
    // Start, end, centre, third point; station; point; radius, total and
    // point's arc length; kinds.
    m_graph = new RefArcGraphAdgC(GRAPHIC, &m_pointE[1], &m_pointN[1], &m_pointE[2], &m_pointN[2], &m_pointE[0],
                                  &m_pointN[0], &m_pointE[3], &m_pointN[3], &m_stationE, &m_stationN, &m_east,
                                  &m_north, &m_radius, &m_totalLength, &m_along, &m_kinds[0], &m_kinds[1],
                                  &m_kinds[2]);
    setGraphic(m_graph);
    if (m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    m_radius = d.getRadius();
    if (d.getArcMethod() == REFMEA_FULL_CIRCLE_METHOD)
    {
        // A full circle has no end point of its own: its length is the circumference, about 62.83
        // for a radius of 10, and the end's kind is set to 0.
        m_graph->setFullCircle(true);
        m_graph->setCentreShown(true);
        m_totalLength = 2.0 * M_PI * m_radius;
        m_kinds[1] = 0;
    }
    else
    {
        // Reduces the arc's end point as if it had been measured, without a height; its along is
        // the total length. The shared state is cleared afterwards so that these values do not
        // pass for a measured point's.
        arcOffsetsOfPoint(d.points[0], d.points[1], m_radius, d.points[2].easting, d.points[2].northing,
                          INVALID_DOUBLE);
        m_totalLength = getLineAlong();
        m_kinds[1] = d.points[2].source;
    }
    clearLineOffsets();
    clearLineHeightDiff();
    // Index 0 is the centre, 1 the start, 2 the end and 3 the third point. The graphic was given
    // addresses, so filling the arrays now still reaches it.
    for (int i = 0; i < 4; ++i)
    {
        m_pointE[i] = d.points[i].easting;
        m_pointN[i] = d.points[i].northing;
    }
    m_kinds[0] = d.points[1].source;
    m_kinds[2] = d.points[3].source;
    startValues();
}

RefArcMeaDlgC::~RefArcMeaDlgC()
{
    hide();
    delete m_graph;
    delete m_northField;
    delete m_eastField;
}

bool RefArcMeaDlgC::isUsable() const
{
    return RefMeaBaseDlgC::isUsable() && m_eastField->isUsable() && m_northField->isUsable();
}

void RefArcMeaDlgC::reduce(double easting, double northing, double height)
{
    if (m_data != nullptr)
        arcOffsetsOfPoint(m_data->points[0], m_data->points[1], m_radius, easting, northing, height);
}

bool RefArcMeaDlgC::accepts() const
{
    // Offset and along must both be there or both be missing; one alone is refused. The height
    // difference plays no part.
    return refmeaHas(m_offset) == refmeaHas(m_along);
}

void RefArcMeaDlgC::afterStore(bool stored)
{
    if (stored)
    {
        RLiMsgStoreResDlgC box;
        box.run();
    }
    // The next id is proposed whether or not the result was stored. The data object exists here,
    // as record() returns early without one.
    FixStringT next(pointId());
    m_data->proposeNextPointId(next);
}

bool RefArcMeaDlgC::onBack(CommandC*& command)
{
    delete command;
    if (m_program == nullptr)
    {
        command = new NopCmdC();
        return true;
    }
    // Another step: this dialog goes with the replace command.
    m_program->goToStep(RefLineApplC::GROUP_ARC, 15);
    command = m_program->replaceCommand();
    return true;
}

RLiRefMeaDlgC::RLiRefMeaDlgC(RefLineApplC* program)
    : RefMeaBaseDlgC(DIALOG_ID, 5631, SOFTKEY_BAR, FIRST_SOFTKEY, program), m_stationAlong(INVALID_DOUBLE),
      m_stationOffset(INVALID_DOUBLE), m_lineLength(INVALID_DOUBLE), m_kinds{0, 0}
{
    m_graph = new RefLineGraphAdgC(GRAPHIC, &m_along, &m_offset, &m_stationAlong, &m_stationOffset, &m_lineLength,
                                   &m_kinds[0], &m_kinds[1]);
    setGraphic(m_graph);
    if (m_data == nullptr)
        return;
    RLIDataC& d = *m_data;
    refSetRefLineOf(d);
    clearLineOffsets();
    clearTargetHeight();
    m_kinds[0] = d.points[0].source;
    m_kinds[1] = d.points[1].source;
    m_lineLength = d.getLineLength();
    setLineAlong(0.0);
    setLineOffset(0.0);
    // Reduces the station to the line like a point, so that the graphic can place it by along and
    // offset. The state is cleared afterwards to keep these from showing as the first point's
    // values.
    lineOffsetsOfPoint(d.points[0], m_stationE, m_stationN);
    m_stationAlong = getLineAlong();
    m_stationOffset = getLineOffset();
    clearLineOffsets();
}

RLiRefMeaDlgC::~RLiRefMeaDlgC()
{
    // The last values outlive the dialog in the data object, and are copied before the members go.
    if (m_data != nullptr)
    {
        m_data->pointAlong = m_along;
        m_data->pointOffset = m_offset;
        m_data->pointHeightDiff = m_heightDiff;
    }
    hide();
    delete m_graph;
}

bool RLiRefMeaDlgC::isUsable() const
{
    return RefMeaBaseDlgC::isUsable();
}

// Runs at each activation, so the line dialog takes a new free point id and the current reflector
// value whenever it comes up; the arc dialog does this once, in its constructor.
void RLiRefMeaDlgC::beforeActivation()
{
    startValues();
}

void RLiRefMeaDlgC::reduce(double easting, double northing, double height)
{
    if (m_data == nullptr)
        return;
    lineOffsetsOfPoint(m_data->points[0], easting, northing);
    lineHeightOfPoint(m_data->points[0], m_data->points[1], height);
}

// A point with a height difference alone is accepted, and so is one with both along and offset.
// One with just along or just offset is refused, as is one with no value at all.
bool RLiRefMeaDlgC::accepts() const
{
    const bool along = refmeaHas(m_along);
    const bool offset = refmeaHas(m_offset);
    return along == offset && (along || refmeaHas(m_heightDiff));
}

void RLiRefMeaDlgC::afterRecordMeasurement()
{
    checkDoublePointId(pointId(), 0, true, false);
}

// Nothing follows a store here, neither a message nor a proposed id; the next free id comes with
// the next activation.
void RLiRefMeaDlgC::afterStore(bool)
{
}
