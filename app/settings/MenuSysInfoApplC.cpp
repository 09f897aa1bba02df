/*
 * Keeps one information dialog alive across stops and starts. stop() pops down to it and parks it
 * in m_kept, and takeDialog() hands it out again or builds one if none is parked. The destructor
 * frees both the stacked dialogs and the parked one.
 */
#include "app/settings/MenuSysInfoApplC.h"

#include "app/settings/MnuSysInfoDlgC.h"

MenuSysInfoApplC::MenuSysInfoApplC() : m_kept(nullptr), m_initialPage(0), m_icons()
{
    hideStatusIcons(m_icons, true);
}

MenuSysInfoApplC::~MenuSysInfoApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_kept;
    restoreStatusIcons(m_icons);
}

DialogAdgC* MenuSysInfoApplC::takeDialog()
{
    // The cast holds because stop() parks only a dialog with this class's DIALOG_ID.
    auto* dialog = static_cast<MnuSysInfoDlgC*>(m_kept);
    m_kept = nullptr;
    if (dialog == nullptr)
        dialog = new MnuSysInfoDlgC();
    dialog->setInitialPage(m_initialPage);
    return dialog;
}

void MenuSysInfoApplC::dropDialog(DialogAdgC* dialog)
{
    delete dialog;
}

bool MenuSysInfoApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    // Boxes and dialogs over the information go; the information stays.
    while (DialogAdgC* top = popDialog())
    {
        if (top->getId() == MnuSysInfoDlgC::DIALOG_ID)
        {
            delete m_kept;
            m_kept = top;
            break;
        }
        delete top;
    }
    return stopped;
}
