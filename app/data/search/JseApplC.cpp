/*
 * Runs the job search as an application with one dialog at a time. start pushes the search dialog
 * before the base class starts, and replaceCommand swaps search and entry. Dialogs still on the
 * stack are deleted by stop or the destructor.
 */
#include "app/data/search/JseApplC.h"

#include "app/data/search/JseJobEntryDlgC.h"
#include "app/data/search/JseJobSrchDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"

JseApplC::JseApplC(std::uint8_t programCode) : m_programCode(programCode)
{}

JseApplC::~JseApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

bool JseApplC::start()
{
    auto* search = new JseJobSrchDlgC(*this);
    // A dialog that was not taken onto the stack still belongs to this method.
    if (!pushDialog(search))
        delete search;
    if (getTopDialog() == nullptr)
        return false;
    if (!UserApplicationC::start())
    {
        delete popDialog();
        return false;
    }
    return true;
}

bool JseApplC::stop()
{
    // The base class stops first, while the dialog still exists; its result is kept for the
    // caller.
    const bool stopped = UserApplicationC::stop();
    if (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

CommandC* JseApplC::replaceCommand(bool entry)
{
    // The casts give both branches the common type that the conditional expression needs.
    DialogAdgC* next = entry ? static_cast<DialogAdgC*>(new JseJobEntryDlgC(*this))
                             : static_cast<DialogAdgC*>(new JseJobSrchDlgC(*this));
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    replace->setExecutor(this);
    return replace;
}

CommandC* JseApplC::endCommand()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
