#include "app/settings/MenuSwInfoApplC.h"

#include "app/settings/MenuSysInfoApplC.h"
#include "app/settings/MnuSWInfoDlgC.h"

MenuSwInfoApplC::MenuSwInfoApplC() = default;

MenuSwInfoApplC::~MenuSwInfoApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

void MenuSwInfoApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    MenuSysInfoApplC::refuseMeasuringKey(event, command);
}

bool MenuSwInfoApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        auto* dialog = new MnuSWInfoDlgC();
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

bool MenuSwInfoApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}
