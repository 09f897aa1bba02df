/*
 * Asks for the instrument height and reports how to go on. The height field works on the dialog's
 * own copy, m_instrumentHeight, which getInstrumentHeight() hands out. Field and softkeys share
 * one closing command; filterCommand() finds the key behind it, and onSoftkey() turns that into a
 * result code before the command goes on to close the dialog.
 */
#include "app/programs/station/SstHiEntryDlgC.h"

#include <initializer_list>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/NopCmdC.h"

SstHiEntryDlgC::SstHiEntryDlgC(double instrumentHeight)
    : UserDialogAdgC(DIALOG_ID), m_instrumentHeight(instrumentHeight), m_result(0), m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(this, DLG_OP_CLOSE);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_instrumentHeight, &m_closeCommand, 0, 0.0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_BACK, KEY_OK, KEY_TRANSFER})
        m_softkeys->addSoftkey(key, &m_closeCommand);
}

SstHiEntryDlgC::~SstHiEntryDlgC()
{
    // Must come before the deletes: the base destructor runs only after this body, when the adgets
    // are gone.
    hide();
    delete m_softkeys;
    delete m_heightField;
}

void SstHiEntryDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID)
    {
        // ENTER on the height continues as OK does.
        const std::int16_t key =
            command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : static_cast<std::int16_t>(KEY_OK);
        onSoftkey(key, command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool SstHiEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void SstHiEntryDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    switch (softkey)
    {
    case KEY_BACK:
        m_result = RESULT_BACK;
        break;
    case KEY_OK:
        m_result = RESULT_CONFIRM;
        break;
    case KEY_TRANSFER:
        // The program writes the chosen point before it starts the transfer.
        m_result = RESULT_TRANSFER;
        break;
    default:
        // An unknown key must not close the dialog: the closing command is replaced, and m_result
        // keeps its value.
        delete command;
        command = new NopCmdC();
        break;
    }
    // onSoftkey() is public and can be called without a command; a known key then sets the result
    // alone.
    if (command != nullptr)
        command->setTarget(this);
}
