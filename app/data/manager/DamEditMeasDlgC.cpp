/*
 * Edits two values of one measurement and compares them with a snapshot to tell whether there is
 * anything to save. The constructor loads the record, the first activation copies its values to
 * the fields and the snapshot, and save puts the fields back into the record. A save with equal
 * values leaves the way back does; otherwise it asks about a point id already in use, updates the
 * record and shows it by its key.
 */
#include "app/data/manager/DamEditMeasDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamEditMeasExistsDlgC.h"
#include "app/data/manager/DamEditMeasFailedDlgC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "platform/CoreTypes.h"

namespace
{
// No '*' in a stored point id: it is the searches' wildcard.
const std::uint32_t DAMEDITMEAS_POINT_OPTION = 1;
} // namespace

DamEditMeasDlgC::DamEditMeasDlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_pointLine(nullptr), m_heightLine(nullptr), m_pointText(), m_targetHeight(INVALID_DOUBLE),
      m_application(application), m_record(), m_initialPointId(), m_initialTargetHeight(0.0), m_activated(false)
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_SAVE, &m_command);
    // No command here: save reads the point id straight from m_pointText.
    m_pointLine = new PointNoAdgC(POINT_LINE, &m_pointText, nullptr);
    m_pointLine->addOptions(DAMEDITMEAS_POINT_OPTION);
    m_heightLine = new DistanceAdgC(HEIGHT_LINE, &m_targetHeight, &m_command, 0, INVALID_DOUBLE);
    FSRecordRefT ref;
    m_application.getRecordList().getCurrentRef(ref);
    // Only the record is read here; the fields are filled on the first activation.
    m_record.load(ref);
}

DamEditMeasDlgC::~DamEditMeasDlgC()
{
    // Hidden first, while the lines and softkeys it shows still exist.
    hide();
    delete m_heightLine;
    delete m_pointLine;
    delete m_softkeys;
}

void DamEditMeasDlgC::activate()
{
    UserDialogAdgC::activate();
    // The dialog is activated again under every box it shows: only the first
    // activation reads the record, so a box does not take back the edits.
    if (m_activated)
        return;
    m_activated = true;
    m_pointText.format("%s", m_record.getPointId());
    m_targetHeight = m_record.getTargetHeight();
    // Taken from the same record values as the fields, so an untouched dialog compares equal in
    // save.
    std::snprintf(m_initialPointId, sizeof(m_initialPointId), "%s", m_record.getPointId());
    m_initialTargetHeight = m_targetHeight;
    if (DialogWidgetIC* widget = getDialogWidget())
        widget->focusById(POINT_LINE);
}

void DamEditMeasDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        back(command);
}

void DamEditMeasDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_SAVE)
        {
            save(command);
            return;
        }
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            back(command);
            return;
        }
    }
    // Nothing has to be copied: save reads m_targetHeight itself, so the height line's command is
    // swapped for a no-op.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_heightLine)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void DamEditMeasDlgC::back(CommandC*& command)
{
    DamApplC::discardCommand(command);
    // When the record cannot be shown, whatever command the call left is dropped and this dialog
    // stays.
    if (!m_application.showCurrentRecord(command))
    {
        DamApplC::discardCommand(command);
        command = new NopCmdC();
    }
}

void DamEditMeasDlgC::save(CommandC*& command)
{
    // Room for 16 characters and the terminator; a text that does not convert counts as an empty
    // id.
    char pointId[17] = {};
    if (!m_pointText.toNarrow(pointId, sizeof(pointId)))
        pointId[0] = '\0';
    // Comparing doubles exactly works here because the snapshot is a plain copy of the field's
    // first value.
    if (std::strcmp(pointId, m_initialPointId) == 0 && m_targetHeight == m_initialTargetHeight)
    {
        DamDataNotChangedDlgC box;
        box.run();
        back(command);
        return;
    }
    DamApplC::discardCommand(command);
    // Asked before the record is touched, so an answer other than 1 leaves the record as it was
    // and the dialog open.
    if (m_application.isPointIdUsedElsewhere(pointId))
    {
        DamEditMeasExistsDlgC question;
        if (question.run() != 1)
        {
            command = new NopCmdC();
            return;
        }
    }
    m_record.setPointId(pointId);
    m_record.setTargetHeight(m_targetHeight);
    // The viewer is asked for only after the update succeeded, and by the key of the record just
    // written.
    if (m_record.update() && m_application.showMeasurementByRef(command, m_record.getRecordRef().key))
        return;
    DamApplC::discardCommand(command);
    DamEditMeasFailedDlgC box;
    box.run();
    command = new NopCmdC();
}

bool DamEditMeasDlgC::isUsable() const
{
    // One unusable child is enough to make the whole dialog unusable.
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_pointLine->isUsable() && m_heightLine->isUsable();
}
