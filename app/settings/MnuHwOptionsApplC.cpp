#include "app/settings/MnuHwOptionsApplC.h"

#include "app/settings/MenuSysInfoApplC.h"
#include "app/settings/MnuHwOptionsDlgC.h"

MnuHwOptionsApplC::MnuHwOptionsApplC() = default;

MnuHwOptionsApplC::~MnuHwOptionsApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

void MnuHwOptionsApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    MenuSysInfoApplC::refuseMeasuringKey(event, command);
}

bool MnuHwOptionsApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        auto* dialog = new MnuHwOptionsDlgC();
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

bool MnuHwOptionsApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}
