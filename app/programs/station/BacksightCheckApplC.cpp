/*
 * Runs the check's dialog stack and lets the check be left and taken up again. stop() parks the
 * dialog in m_resumeDialog instead of deleting it, and the next start() pushes that one, so its
 * state survives.
 */
#include "app/programs/station/BacksightCheckApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/programs/station/BscMeasDlgC.h"
#include "app/programs/station/BscTargetListC.h"

BacksightCheckApplC::BacksightCheckApplC() : m_targets(std::make_unique<BscTargetListC>()), m_resumeDialog(nullptr)
{}

BacksightCheckApplC::~BacksightCheckApplC()
{
    // The dialogs above the parked one, then the parked one.
    while (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        if (top != m_resumeDialog)
            delete top;
    }
    delete m_resumeDialog;
    m_resumeDialog = nullptr;
}

bool BacksightCheckApplC::start()
{
    DialogAdgC* dialog = m_resumeDialog != nullptr ? m_resumeDialog : new BscMeasDlgC(this);
    // From here the dialog belongs to the stack or to this method, no longer to the parking place;
    // otherwise the destructor could delete it twice.
    m_resumeDialog = nullptr;
    if (getTopDialog() != dialog && !pushDialog(dialog))
    {
        delete dialog;
        return false;
    }
    if (!UserApplicationC::start())
    {
        delete popDialog();
        return false;
    }
    return getTopDialog() != nullptr;
}

bool BacksightCheckApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    DialogAdgC* top = getTopDialog();
    // An open function dialog is dropped first, so that the dialog beneath it is the one parked.
    if (top != nullptr && top->getId() == FNC_DIALOG)
        delete popDialog();
    if (getTopDialog() != nullptr)
        m_resumeDialog = popDialog();
    return stopped;
}

void BacksightCheckApplC::handleEvent(EventC* event, CommandC*& command)
{
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    filterCommand(command);
}
