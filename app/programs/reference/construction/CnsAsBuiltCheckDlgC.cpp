/*
 * Runs the as-built check: a distance measurement is reduced against the base line, shown, and
 * recorded under the current point id. The values live in the shared construction data, and the
 * fields and the view point straight into it, so computeAsBuilt only has to update that data.
 * m_measured guards both the recomputation and the recording, and filterCommand sorts the user
 * commands by the field or softkey that sent them.
 */
#include "app/programs/reference/construction/CnsAsBuiltCheckDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/ConstructionAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

CnsAsBuiltCheckDlgC::CnsAsBuiltCheckDlgC(ConstructionDataT* data)
    : CnsMeasuringDlgC(DIALOG_ID), m_data(data), m_measured(0), m_command(CMD_KIND_USER, 0)
{
    setNextFreePointId(m_data->asBuiltId, 0, false);
    // Cleared because the construction data may still hold the results of an earlier check.
    m_data->asBuiltAlong = m_data->asBuiltOffset = m_data->asBuiltHeightDiff = INVALID_DOUBLE;
    m_idField = new PointNoAdgC(POINT_ID, &m_data->asBuiltId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_data->reflectorHeight, &m_command, 0, 0.0);
    m_alongField = new DistanceAdgC(ALONG, &m_data->asBuiltAlong, nullptr, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(OFFSET, &m_data->asBuiltOffset, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_data->asBuiltHeightDiff, nullptr, 0, INVALID_DOUBLE);
    m_view = new ConstructionAdgC(VIEW, &m_data->asBuiltAlong, &m_data->asBuiltOffset, &m_data->stationAlong,
                                  &m_data->stationOffset);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The loop needs the softkey ids to be consecutive, 9648 to 9653; all six send the same
    // command.
    for (std::int16_t key = KEY_LAYOUT; key <= KEY_EDM; ++key)
        m_softkeys->addSoftkey(key, &m_command);
}

CnsAsBuiltCheckDlgC::~CnsAsBuiltCheckDlgC()
{
    hide();
    delete m_softkeys;
    delete m_view;
    delete m_heightField;
    delete m_offsetField;
    delete m_alongField;
    delete m_reflectorField;
    delete m_idField;
}

bool CnsAsBuiltCheckDlgC::isUsable() const
{
    return CnsMeasuringDlgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
           m_alongField->isUsable() && m_offsetField->isUsable() && m_heightField->isUsable() &&
           m_view->isUsable() && m_softkeys->isUsable();
}

void CnsAsBuiltCheckDlgC::activate()
{
    // Read again before computing, as the height may have changed while another dialog was active.
    readReflectorHeight(*m_data);
    if (m_measured != 0)
        computeAsBuilt(*m_data);
    CnsMeasuringDlgC::activate();
}

void CnsAsBuiltCheckDlgC::measure()
{
    // Any result but 1 clears the flag, so an earlier measurement can no longer be recorded.
    m_measured = runDistanceMeasurement(ConstructionDataT::PROGRAM_CODE) == 1 ? 1 : 0;
    if (m_measured != 0)
        computeAsBuilt(*m_data);
}

void CnsAsBuiltCheckDlgC::recordIfUsable()
{
    if (!cnsCheckIdOrWarn(m_data->asBuiltId))
        return;
    cnsRecordMeasurement(m_data->asBuiltId);
    // The next id the job does not use yet.
    checkDoublePointId(m_data->asBuiltId, 0, true, false);
}

void CnsAsBuiltCheckDlgC::measureAndRecord(CommandC*&)
{
    // Checked before measuring, so an unusable id costs no measurement; recordIfUsable checks
    // again because the record softkey calls it directly.
    if (!cnsCheckIdOrWarn(m_data->asBuiltId))
        return;
    measure();
    if (m_measured != 0)
        recordIfUsable();
}

void CnsAsBuiltCheckDlgC::refreshAfterMeasurement()
{
    if (m_measured != 0)
        computeAsBuilt(*m_data);
}

void CnsAsBuiltCheckDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        CnsMeasuringDlgC::filterCommand(command);
        return;
    }
    // The sender must be read before the command is deleted. The no-op then stands in unless a
    // case below replaces it.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_idField)
    {
        checkDoublePointId(m_data->asBuiltId, 0, true, true);
        return;
    }
    if (from == m_reflectorField)
    {
        // A new reflector height changes the result of a measurement already taken, so it is
        // reduced again without measuring.
        cnsStoreReflectorHeight(*m_data);
        if (m_measured != 0)
            computeAsBuilt(*m_data);
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_LAYOUT:
        toStep(*m_data, command, CNS_STEP_LAYOUT);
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
        // Without a measurement the key does nothing and shows no message.
        if (m_measured != 0)
            recordIfUsable();
        break;
    case KEY_EDM:
        delete command;
        command = cnsStartEdmSettings();
        break;
    default:
        break;
    }
}
