/*
 * Warns with a beep that no job is stored and turns its one softkey into the command that ends the
 * search.
 */
#include "app/data/search/PseDataBaseEmtpyDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"

PseDataBaseEmtpyDlgC::PseDataBaseEmtpyDlgC(PtSrchC&)
    : UserDialogAdgC(DIALOG_ID), m_softkeyCommand(CMD_KIND_USER, 0), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // Sounds as the dialog is created, not when it is shown.
    devBeepAlarm();
    m_softkeys->addSoftkey(SOFTKEY_END, &m_softkeyCommand);
}

PseDataBaseEmtpyDlgC::~PseDataBaseEmtpyDlgC()
{
    hide();
    delete m_softkeys;
}

void PseDataBaseEmtpyDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == SOFTKEY_END)
    {
        // The old command is deleted here because the reference is about to take the new one.
        delete command;
        command = PtSrchC::endCommand();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool PseDataBaseEmtpyDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable();
}
