/*
 * Shows the target held by a StakeoutCalcC and closes itself through the application. The value
 * adgets are given addresses inside the calculation object, which this dialog does not own and
 * which must outlive it. Closing has two ways in, the softkey's command and the ESC or ENTER key,
 * and both end in a command from makeClose().
 */
#include "app/programs/station/BacksightCheckCoordViewDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/services/StakeoutCalcC.h"
#include "platform/CoreTypes.h"

BacksightCheckCoordViewDlgC::BacksightCheckCoordViewDlgC(StakeoutCalcC* calc, ApplicationC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(this, DLG_OP_CLOSE);
    m_pointId = new PointNoAdgC(POINT_ID, &calc->m_targetId, nullptr);
    m_easting = new CoordinateAdgC(EASTING, &calc->m_target.e, nullptr, 0, INVALID_DOUBLE);
    m_northing = new CoordinateAdgC(NORTHING, &calc->m_target.n, nullptr, 0, INVALID_DOUBLE);
    m_height = new DistanceAdgC(HEIGHT, &calc->m_target.h, nullptr, 0, INVALID_DOUBLE);
    // Date and time are two views of the same time stamp.
    m_date = new DateAdgC(DATE, &calc->m_targetTime, nullptr);
    m_time = new TimeAdgC(TIME, &calc->m_targetTime, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_OK, &m_closeCommand);
}

BacksightCheckCoordViewDlgC::~BacksightCheckCoordViewDlgC()
{
    // Hidden before the adgets are deleted, since the widgets on screen refer to them.
    hide();
    delete m_softkeys;
    delete m_time;
    delete m_date;
    delete m_height;
    delete m_northing;
    delete m_easting;
    delete m_pointId;
}

// Builds a new close command with executor and target set; it is handed over to the caller through
// the command reference.
CommandC* BacksightCheckCoordViewDlgC::makeClose()
{
    auto* close = new DlgCmdC(DIALOG_ID);
    close->setOperation(this, DLG_OP_CLOSE);
    close->setExecutor(m_app);
    close->setTarget(this);
    return close;
}

void BacksightCheckCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The keys count only when the base left no command, so an adget that answered the key keeps
    // precedence.
    if (key != nullptr && command == nullptr && (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER))
        command = makeClose();
}

void BacksightCheckCoordViewDlgC::filterCommand(CommandC*& command)
{
    // The softkey's command carries this dialog's id but was given no executor in the constructor.
    // It is replaced by a complete one; any other command goes to the base.
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID)
    {
        delete command;
        command = makeClose();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool BacksightCheckCoordViewDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}
