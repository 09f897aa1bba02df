/*
 * Edits the individual ppm and leads on to the atmosphere dialog or back to the settings. The
 * field works on the shared record directly, so only Back has something to undo. Softkeys arrive
 * in filterCommand, and onSoftkey turns them into a command that replaces this dialog.
 */
#include "app/settings/EsuPpmDlgC.h"

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/EsuAtmosDlgC.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/EsuSetDlgC.h"

EsuPpmDlgC::EsuPpmDlgC(EsuDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_remembered(data.values().individualPpm),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    // Bound to the record itself, which must therefore outlive this dialog.
    m_field = new NumericAdgC(PPM_FIELD, &m_data.values().individualPpm, &m_prototype);
    m_field->setDecimals(0);
    m_field->setRange(-999.9, 999.9);
    m_field->setNegativeAllowed(true);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_BACK, KEY_ATMOS, KEY_OK})
        m_softkeys->addSoftkey(key, &m_prototype);
}

EsuPpmDlgC::~EsuPpmDlgC()
{
    hide();
    delete m_softkeys;
    delete m_field;
}

bool EsuPpmDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_field->isUsable() && m_softkeys->isUsable();
}

void EsuPpmDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    DialogAdgC* next = nullptr;
    if (softkey == KEY_BACK)
    {
        // Undone before the next dialog is built on the record.
        m_data.values().individualPpm = m_remembered;
        next = new EsuSetDlgC(m_data);
    }
    else if (softkey == KEY_ATMOS)
    {
        next = new EsuAtmosDlgC(m_data);
    }
    else if (softkey == KEY_OK)
    {
        next = new EsuSetDlgC(m_data);
    }
    if (next == nullptr)
    {
        // An unknown key opens nothing, and the no-op fills the emptied command.
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    replace->setOperation(next, DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}

void EsuPpmDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID ||
        command->getTarget() != m_softkeys)
    {
        // Commands from the field end here too, as their edit is already in the record.
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The key is read from m_softkeys, not from the command, so the command can go first.
    delete command;
    command = nullptr;
    onSoftkey(m_softkeys->getPressedSoftkey(), command);
}
