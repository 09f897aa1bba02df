/*
 * Shows the name of the job that was searched without a hit and offers a softkey that swaps this
 * dialog for the job selection.
 */
#include "app/data/search/PseNoPntFndDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"

namespace
{
const std::int32_t PSE_NO_POINT_EDIT_IDLE = 3;
} // namespace

PseNoPntFndDlgC::PseNoPntFndDlgC(PtSrchC& search)
    : UserDialogAdgC(DIALOG_ID), m_search(search), m_jobName(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_jobField(new StringAdgC(JOB_FIELD, &m_jobName, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    devBeepAlarm();
    m_jobField->setEditState(nullptr, PSE_NO_POINT_EDIT_IDLE);
    m_softkeys->addSoftkey(SOFTKEY_NEW_SEARCH, &m_softkeyCommand);
}

PseNoPntFndDlgC::~PseNoPntFndDlgC()
{
    // Hidden first, while the adgets it shows still exist.
    hide();
    delete m_softkeys;
    delete m_jobField;
}

void PseNoPntFndDlgC::activate()
{
    // The job field points at m_jobName, so the name is fetched before the base class activates
    // the dialog.
    m_jobName.assign(m_search.getJobName());
    UserDialogAdgC::activate();
}

void PseNoPntFndDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == SOFTKEY_NEW_SEARCH)
    {
        // The command is owned here: it goes before the pointer is set to its replacement.
        delete command;
        DialogAdgC* next = m_search.createDialog(PtSrchC::DLG_JOB_SELECTION);
        if (next == nullptr)
        {
            // Without a dialog to go to, a no-op takes the command's place and this dialog stays.
            command = new NopCmdC();
            return;
        }
        auto* replace = new DlgCmdC();
        replace->setOperation(next, DLG_OP_REPLACE);
        replace->setExecutor(&m_search);
        command = replace;
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

bool PseNoPntFndDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField->isUsable() && m_softkeys->isUsable();
}
