#include "app/menus/ProgramsApplC.h"

#include "app/menus/ProgDlgC.h"

ProgramsApplC::ProgramsApplC() : m_dialog(nullptr)
{
}

ProgramsApplC::~ProgramsApplC()
{
    // Kept off the stack while stopped; on it, the stack deletes it.
    if (m_dialog != nullptr && !holdsDialog(m_dialog))
        delete m_dialog;
}

bool ProgramsApplC::start()
{
    if (m_dialog == nullptr)
        m_dialog = new ProgDlgC();
    if (!holdsDialog(m_dialog) && !pushDialog(m_dialog))
    {
        delete m_dialog;
        m_dialog = nullptr;
        return false;
    }
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    delete popDialog();
    m_dialog = nullptr;
    return false;
}

bool ProgramsApplC::stop()
{
    if (!UserApplicationC::stop())
        return false;
    if (m_dialog != nullptr && getTopDialog() == m_dialog)
        popDialog();
    return true;
}
