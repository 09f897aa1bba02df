#include "app/settings/MenuSysInfoApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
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

void MenuSysInfoApplC::refuseMeasuringKey(const EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code != KEY_TRIGGER_2 && code != KEY_TRIGGER_1 && code != KEY_SYSTEM)
        return;
    delete command;
    command = new NopCmdC();
    devBeepAlarm();
}

void MenuSysInfoApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    refuseMeasuringKey(event, command);
}

bool MenuSysInfoApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        auto* dialog = static_cast<MnuSysInfoDlgC*>(m_kept);
        m_kept = nullptr;
        if (dialog == nullptr)
            dialog = new MnuSysInfoDlgC();
        dialog->setInitialPage(m_initialPage);
        if (!pushDialog(dialog))
        {
            delete dialog;
            return false;
        }
    }
    if (UserApplicationC::start())
        return true;
    delete popDialog();
    return false;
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
