#include "app/framework/DlgCmdC.h"

#include "app/framework/ApplicationC.h"
#include "app/framework/DialogAdgC.h"

DlgCmdC::DlgCmdC(std::uint16_t value)
    : CommandC(CMD_KIND_DLG, value), m_executor(nullptr), m_operation(DLG_OP_NONE), m_dialog(nullptr)
{
}

DlgCmdC::~DlgCmdC() = default;

CommandC* DlgCmdC::clone() const
{
    return new DlgCmdC(*this);
}

bool DlgCmdC::execute()
{
    if (m_executor == nullptr)
        return false;
    if (m_dialog == nullptr && m_operation != DLG_OP_CLOSE)
        return false;
    switch (m_operation)
    {
    case DLG_OP_REPLACE:
    {
        DialogAdgC* closed = m_executor->replaceTopDialog(m_dialog);
        DialogAdgC* top = m_executor->getTopDialog();
        if (closed != nullptr && closed != top)
            delete closed;
        // A dialog that could not be shown was not taken over; it was made
        // for this command alone, so it goes with it.
        if (m_dialog != closed && m_dialog != top && !m_executor->holdsDialog(m_dialog))
            delete m_dialog;
        m_dialog = nullptr;
        return true;
    }
    case DLG_OP_OPEN:
        return openDialog();
    case DLG_OP_CLOSE:
        delete m_executor->popDialog();
        return true;
    default:
        return false;
    }
}

bool DlgCmdC::openDialog()
{
    DialogAdgC* dialog = m_dialog;
    m_dialog = nullptr;
    if (m_executor->pushDialog(dialog))
        return true;
    // Refused (full stack, overlay on top, or it cannot be shown): not taken
    // over by the application and held by nobody else.
    if (!m_executor->holdsDialog(dialog))
        delete dialog;
    return false;
}

bool DlgCmdC::isValid() const
{
    return getKind() == CMD_KIND_DLG && m_operation != DLG_OP_NONE &&
           (m_dialog != nullptr || m_operation == DLG_OP_CLOSE);
}

void DlgCmdC::setOperation(DialogAdgC* dialog, std::int32_t operation)
{
    m_dialog = dialog;
    m_operation = operation;
}

DlgCmdC* DlgCmdC::fromCommand(CommandC* command)
{
    return command != nullptr && command->getKind() == CMD_KIND_DLG ? static_cast<DlgCmdC*>(command) : nullptr;
}

void bindDlgCmdExecutor(CommandC* command, ApplicationC* application)
{
    if (DlgCmdC* dlg = DlgCmdC::fromCommand(command))
        dlg->setExecutor(application);
}
