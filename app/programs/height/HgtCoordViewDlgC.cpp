/*
 * Shows a read-only snapshot of one point, taken from the model each time the dialog is activated.
 * The fields are bound to members of the dialog, so activate fills those members and the base
 * class then brings up the fields. The softkey and both closing keys end in the same close method,
 * which hands a close command back to the caller.
 */
#include "app/programs/height/HgtCoordViewDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/HeightTransferModelC.h"

// The fields receive the addresses of members, so those members must live as long as the fields
// do. The point id is copied, which makes the dialog independent of the caller's string.
HgtCoordViewDlgC::HgtCoordViewDlgC(const FixStringT& pointId, HeightTransferModelC& model)
    : UserDialogAdgC(DIALOG_ID), m_model(model), m_values{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    m_pointId.assign(pointId);
    m_pointField = new PointNoAdgC(5076, &m_pointId, nullptr);
    m_sourceField = new StringAdgC(5077, &m_source, nullptr);
    m_coordinateFields[0] = new CoordinateAdgC(5078, &m_values[0], nullptr, 0, INVALID_DOUBLE);
    m_coordinateFields[1] = new CoordinateAdgC(5079, &m_values[1], nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(5080, &m_values[2], nullptr, 0, INVALID_DOUBLE);
    m_dateField = new DateAdgC(5081, &m_time, nullptr);
    m_timeField = new TimeAdgC(5082, &m_time, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_CLOSE, &m_command);
}

HgtCoordViewDlgC::~HgtCoordViewDlgC()
{
    // Hidden first, while the fields still exist. The members they point to are destroyed only
    // after this body has deleted them.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_heightField;
    delete m_coordinateFields[1];
    delete m_coordinateFields[0];
    delete m_sourceField;
    delete m_pointField;
}

bool HgtCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_pointField->isUsable();
}

void HgtCoordViewDlgC::activate()
{
    // An empty id never counts as a match, even when the model has no target and its id is empty
    // too.
    if (!m_pointId.isEmpty() && m_pointId.equals(m_model.m_targetId))
    {
        m_values[0] = m_model.m_targetEasting;
        m_values[1] = m_model.m_targetNorthing;
        m_values[2] = m_model.m_targetHeight;
        m_source.assign(m_model.m_coordSource);
        m_time = m_model.m_targetTime;
    }
    else
    {
        m_values[0] = m_values[1] = m_values[2] = INVALID_DOUBLE;
        m_source.clear();
        m_time = TimeStampT();
    }
    // Called last, so that the fields find the new values when they are activated.
    UserDialogAdgC::activate();
}

// Frees the command passed in before replacing it, so the reference must hold null or a command
// that may be deleted.
void HgtCoordViewDlgC::close(CommandC*& command)
{
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    command = close;
}

void HgtCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER))
    {
        close(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void HgtCoordViewDlgC::filterCommand(CommandC*& command)
{
    // The bar has a single softkey, so knowing that the command comes from the bar is enough.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        close(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
