/*
 * Stakes out a point given by its distance along a line, its offset and its height, showing how
 * far the measured position is from it. The fields edit the shared construction data directly, and
 * each change or measurement recomputes the differences the graphic draws. An edited id may start
 * a search that leaves the dialog; a pending flag makes the next activation fetch the result.
 * Copies of the last id and values let an edit be told from a mere confirmation, and a measured
 * flag guards recording.
 */
#include "app/programs/reference/construction/CnsLayoutDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/SetOutPositionAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/ErrPtNotFoundDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short CNSLAYOUT_STATUS_RECORDING = 185;
} // namespace

// The fields and the graphic keep pointers into the data, so it must outlive the dialog.
CnsLayoutDlgC::CnsLayoutDlgC(ConstructionDataT* data)
    : CnsMeasuringDlgC(DIALOG_ID), m_data(data), m_measured(0), m_searchPending(0),
      m_inputCopy{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_command(CMD_KIND_USER, 0)
{
    m_idCopy.clear();
    m_data->layoutLongitudinal = m_data->layoutLateral = m_data->layoutHeightDiff = INVALID_DOUBLE;
    m_idField = new PointNoAdgC(POINT_ID, &m_data->layoutId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_data->reflectorHeight, &m_command, 0, 0.0);
    m_alongField = new DistanceAdgC(ALONG, &m_data->layoutAlong, &m_command, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_data->layoutOffset, &m_command, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT, &m_data->layoutHeight, &m_command, 0, INVALID_DOUBLE);
    m_graphic = new SetOutPositionAdgC(GRAPHIC, &m_data->layoutLongitudinal, &m_data->layoutLateral,
                                       &m_data->layoutHeightDiff, &m_data->angleToTurn);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // Relies on the softkey ids running without a gap from KEY_AS_BUILT to KEY_EDM.
    for (std::int16_t key = KEY_AS_BUILT; key <= KEY_EDM; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

CnsLayoutDlgC::~CnsLayoutDlgC()
{
    hide();
    delete m_softkeys;
    delete m_graphic;
    delete m_heightField;
    delete m_offsetField;
    delete m_alongField;
    delete m_reflectorField;
    delete m_idField;
}

bool CnsLayoutDlgC::isUsable() const
{
    return CnsMeasuringDlgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
           m_alongField->isUsable() && m_offsetField->isUsable() && m_heightField->isUsable() &&
           m_graphic->isUsable() && m_softkeys->isUsable();
}

void CnsLayoutDlgC::activate()
{
    readReflectorHeight(*m_data);
    // Each activation, also the one after a search or the EDM settings, asks for a new measurement
    // before KEY_RECORD works.
    m_measured = 0;
    computeLayoutDifferences(*m_data, 1);
    if (m_searchPending != 0)
    {
        m_searchPending = 0;
        takeSearchResult();
    }
    // Copied after the search result is taken, so that a found point's values are the ones the
    // next edit is compared with.
    m_inputCopy[0] = m_data->layoutAlong;
    m_inputCopy[1] = m_data->layoutOffset;
    m_inputCopy[2] = m_data->layoutHeight;
    CnsMeasuringDlgC::activate();
}

void CnsLayoutDlgC::takeSearchResult()
{
    // A job point in the line system: easting is the offset, northing the
    // distance along the line.
    if (!cnsTakeFoundPoint(*m_data, m_data->layoutId, m_data->layoutOffset, m_data->layoutAlong, m_data->layoutHeight))
    {
        // The copy decides which id survives a search without a point. With A staked and B typed,
        // a B found among the measured points leaves the copy at A, so A returns; an unknown B was
        // copied before the search and stays.
        m_data->layoutId.assign(m_idCopy);
        return;
    }
    m_idCopy.assign(m_data->layoutId);
    // The height is not required here: a point with only a valid position is accepted without the
    // box.
    if (isValidDouble(m_data->layoutOffset) && isValidDouble(m_data->layoutAlong))
    {
        computeLayoutDifferences(*m_data, 1);
        return;
    }
    ErrPtDataInvDlgC box;
    box.run();
}

void CnsLayoutDlgC::afterEdit(CommandC*& command, bool idEdited)
{
    // An edit starts from no distance of its own.
    clearDistanceMeasurement();
    m_measured = 0;
    bool fromFixedPoint = false;
    if (idEdited)
    {
        const std::int32_t fixed = findFixedPointById(*m_data, m_data->layoutId);
        const std::int32_t measured = findMeasuredPointById(*m_data, m_data->layoutId);
        // Tested before the fixed points, so an id found in both goes through the search. The
        // values are then filled in by the next activation, not here.
        if (measured == 1)
        {
            cnsStartPointSearch(*m_data, command, m_data->layoutId);
            m_searchPending = 1;
            return;
        }
        if (fixed == 0)
        {
            // Not a point of the job: the id is free, so a search left
            // without a point keeps it as the staked point's name.
            m_idCopy.assign(m_data->layoutId);
            ErrPtNotFoundDlgC box;
            box.run();
            cnsStartPointList(*m_data, command);
            m_searchPending = 1;
            return;
        }
        m_data->layoutAlong = m_data->foundFixedN;
        m_data->layoutOffset = m_data->foundFixedE;
        m_data->layoutHeight = m_data->foundFixedH;
        fromFixedPoint = true;
    }
    computeLayoutDifferences(*m_data, 1);
    const double now[3] = {m_data->layoutAlong, m_data->layoutOffset, m_data->layoutHeight};
    bool changed = false;
    // Compared exactly with the last accepted values. From 10, 2 and 0, typing an offset of 2.5
    // counts as a change and brings a new id; confirming 2 again keeps the id.
    for (int i = 0; i < 3; ++i)
        changed = changed || now[i] != m_inputCopy[i];
    // Typed values are no job point any more: the staked point is recorded
    // under the next id the job does not use (an empty id could not be).
    if (changed && !fromFixedPoint)
        setNextFreePointId(m_data->layoutId, 0, false);
    m_idCopy.assign(m_data->layoutId);
    for (int i = 0; i < 3; ++i)
        m_inputCopy[i] = now[i];
}

void CnsLayoutDlgC::measure()
{
    // Only an answer of 1 counts as measured; the differences are recomputed either way.
    m_measured = runDistanceMeasurement(ConstructionDataT::PROGRAM_CODE) == 1 ? 1 : 0;
    computeLayoutDifferences(*m_data, currentMode());
}

void CnsLayoutDlgC::record()
{
    // Status 185 tells the recording this is a layout: the id stays.
    devSetStatus(CNSLAYOUT_STATUS_RECORDING, 1);
    cnsRecordMeasurement(m_data->layoutId);
    // Reset at once, so that a later recording is not taken for a layout.
    devSetStatus(CNSLAYOUT_STATUS_RECORDING, 0);
}

void CnsLayoutDlgC::measureAndRecord(CommandC*&)
{
    // The id is checked before measuring, so that no measurement is made that could not be
    // recorded. The command stays the inert one, as the dialog remains open.
    if (!cnsCheckIdOrWarn(m_data->layoutId))
        return;
    measure();
    if (m_measured != 0 && isConstructionPointIdUsable(m_data->layoutId))
        record();
}

void CnsLayoutDlgC::refreshAfterMeasurement()
{
    // Leaves m_measured alone; measure() is the one place that sets it.
    computeLayoutDifferences(*m_data, currentMode());
}

void CnsLayoutDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        CnsMeasuringDlgC::filterCommand(command);
        return;
    }
    // The target has to be read before the command is deleted. It is compared with the field
    // pointers to find which one was edited, and the inert command stands in for branches that set
    // no other.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_idField)
    {
        afterEdit(command, true);
        return;
    }
    if (from == m_alongField || from == m_offsetField || from == m_heightField)
    {
        afterEdit(command, false);
        return;
    }
    if (from == m_reflectorField)
    {
        cnsStoreReflectorHeight(*m_data);
        computeLayoutDifferences(*m_data, currentMode());
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_AS_BUILT:
        toStep(*m_data, command, CNS_STEP_AS_BUILT);
        break;
    case KEY_SHIFT:
        toStep(*m_data, command, CNS_STEP_SHIFT);
        break;
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        break;
    case KEY_MEASURE:
        measure();
        break;
    case KEY_RECORD:
        if (m_measured != 0 && cnsCheckIdOrWarn(m_data->layoutId))
            record();
        break;
    case KEY_EDM:
        // cnsStartEdmSettings() returns a new command without seeing the old one, so the inert
        // command is deleted here; toStep() does that itself.
        delete command;
        command = cnsStartEdmSettings();
        break;
    default:
        break;
    }
}
