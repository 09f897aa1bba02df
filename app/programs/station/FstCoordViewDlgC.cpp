/*
 * Shows the entered data of one target and closes on escape, enter or its softkey. The fields are
 * given pointers straight into the shared data record, which therefore has to outlive the dialog.
 * Keys arrive in handleEvent and the softkey in filterCommand; both end in close, which replaces
 * the pending command by one that closes this dialog.
 */
#include "app/programs/station/FstCoordViewDlgC.h"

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
#include "app/programs/station/FreeStationDataT.h"

FstCoordViewDlgC::FstCoordViewDlgC(FreeStationDataT& data)
    : UserDialogAdgC(DIALOG_ID), m_prototype(static_cast<std::uint16_t>(DIALOG_ID), -1)
{
    m_point = new PointNoAdgC(3541, &data.enteredId, nullptr);
    m_source = new StringAdgC(3542, &data.coordSourceText, nullptr);
    m_coordinates[0] = new CoordinateAdgC(3543, &data.enteredEasting, nullptr, 0, INVALID_DOUBLE);
    m_coordinates[1] = new CoordinateAdgC(3544, &data.enteredNorthing, nullptr, 0, INVALID_DOUBLE);
    m_height = new DistanceAdgC(3545, &data.enteredHeight, nullptr, 0, INVALID_DOUBLE);
    // Date and time are two views of the same time stamp.
    m_date = new DateAdgC(3546, &data.enteredTime, nullptr);
    m_time = new TimeAdgC(3547, &data.enteredTime, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(SOFTKEY_CLOSE, &m_prototype);
}

FstCoordViewDlgC::~FstCoordViewDlgC()
{
    // Taken off the screen first, while the fields it shows still exist; they are then deleted in
    // reverse order of creation.
    hide();
    delete m_softkeys;
    delete m_time;
    delete m_date;
    delete m_height;
    delete m_coordinates[1];
    delete m_coordinates[0];
    delete m_source;
    delete m_point;
}

void FstCoordViewDlgC::close(CommandC*& command)
{
    // The reference owns its command, so the old one is freed before it is replaced; a null
    // pointer is harmless here.
    delete command;
    auto* close = new DlgCmdC();
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    command = close;
}

void FstCoordViewDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The base class goes first; a closing key then overrides whatever command it produced.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && (key->getKeyCode() == KEY_ESC || key->getKeyCode() == KEY_ENTER))
        close(command);
}

void FstCoordViewDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
    {
        // Both the sender and the pressed key are tested, so a dialog command from elsewhere
        // cannot close the view.
        if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == SOFTKEY_CLOSE)
        {
            close(command);
            return;
        }
        // Other dialog commands end here: a command that does nothing takes their place, so they
        // do not travel on.
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool FstCoordViewDlgC::isUsable() const
{
    // The kind is tested along with the fields, and the first failing part ends the chain.
    return DialogAdgC::isUsable() && getKind() == KIND && m_point->isUsable() && m_source->isUsable() &&
           m_coordinates[0]->isUsable() && m_coordinates[1]->isUsable() && m_height->isUsable() &&
           m_date->isUsable() && m_time->isUsable();
}
