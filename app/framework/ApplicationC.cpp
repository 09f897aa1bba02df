/*
 * Runs a stack of dialogs and keeps the event chain pointing at the widget of the topmost one.
 * Opening a dialog deactivates the previous one, shows the new one and stacks it after that
 * succeeded; closing goes the other way and brings back the dialog below. An overlay leaves the
 * dialog under it visible, while any other dialog hides it, and both paths branch on this
 * difference.
 */
#include "app/framework/ApplicationC.h"

#include "app/framework/BusyAnimationIC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/WidgetIC.h"

namespace
{
void markFullRedraw()
{
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
}
} // namespace

ApplicationC::ApplicationC() = default;

ApplicationC::~ApplicationC()
{
    // Each dialog is off the stack before its destructor runs.
    while (DialogAdgC* dialog = m_dialogs.pop())
        delete dialog;
}

void ApplicationC::handleEvent(EventC* event, CommandC*& command)
{
    EventHandlerC::handleEvent(event, command);
}

void ApplicationC::filterCommand(CommandC*& command)
{
    bindDlgCmdExecutor(command, this);
}

bool ApplicationC::start()
{
    DialogAdgC* top = m_dialogs.getTop();
    if (top == nullptr)
        return true;
    // stop cut the chain; an application started again takes events again.
    if (top->getWidget() != nullptr)
        setNextHandler(top->getWidget());
    return top->getWidget() != nullptr;
}

bool ApplicationC::stop()
{
    // Leaves m_dialogs untouched, so start can link the same top dialog again.
    if (!m_dialogs.isEmpty())
        setNextHandler(nullptr);
    return true;
}

bool ApplicationC::isTopDialogUsable() const
{
    DialogAdgC* top = m_dialogs.getTop();
    return top == nullptr || top->isUsable();
}

// The topmost dialog's widget becomes the next handler and the dialog is
// activated.
void ApplicationC::makeTopCurrent()
{
    // The stack must not be empty here; the callers make sure of it.
    DialogAdgC* top = m_dialogs.getTop();
    setNextHandler(top->getWidget());
    top->activate();
}

bool ApplicationC::pushDialog(DialogAdgC* dialog)
{
    // On every false return the dialog was not stacked and still belongs to the caller.
    if (dialog == nullptr || m_dialogs.isFull())
        return false;
    if (BusyAnimationIC* busy = BusyAnimationIC::instance())
        busy->reset();
    const bool overlay = dialog->isOverlay();
    DialogAdgC* previous = m_dialogs.getTop();
    bool previousIsOverlay = false;
    if (previous != nullptr)
    {
        previousIsOverlay = previous->isOverlay();
        // Just an overlay may open above an overlay. Refusing before deactivate leaves the current
        // dialog active.
        if (!overlay && previousIsOverlay)
            return false;
        previous->deactivate();
        if (!overlay)
            previous->hide();
    }
    if (dialog->show())
    {
        m_dialogs.push(dialog);
        makeTopCurrent();
        return true;
    }
    if (previous != nullptr)
    {
        // Undoes the steps above. Under an overlay the previous dialog was never hidden and is
        // still the next handler, so a redraw and activate are enough; otherwise it must be shown
        // again first.
        if (overlay)
        {
            markFullRedraw();
            previous->activate();
        }
        else
        {
            previous->show();
            makeTopCurrent();
        }
    }
    return false;
}

DialogAdgC* ApplicationC::popDialog()
{
    DialogAdgC* closed = m_dialogs.getTop();
    if (closed == nullptr)
        return nullptr;
    // Read before closing, since it decides below how the uncovered dialog comes back.
    const bool overlay = closed->isOverlay();
    closed->deactivate();
    m_dialogs.pop();
    closed->hide();
    if (DialogAdgC* top = m_dialogs.getTop())
    {
        if (overlay)
            markFullRedraw();
        else
            top->show();
        makeTopCurrent();
    }
    else
    {
        setNextHandler(nullptr);
    }
    return closed;
}

DialogAdgC* ApplicationC::replaceTopDialog(DialogAdgC* dialog)
{
    // Popping first frees a slot, so this works on a full stack too. The result is the closed
    // dialog and does not tell whether the new one opened; holdsDialog can.
    DialogAdgC* closed = popDialog();
    if (dialog != nullptr)
        pushDialog(dialog);
    return closed;
}

bool ApplicationC::hasDialog(std::int16_t dialogId) const
{
    for (int i = 0; i < m_dialogs.count(); ++i)
    {
        const DialogAdgC* dialog = m_dialogs.at(i);
        if (dialog == nullptr)
            break;
        if (dialog->getId() == dialogId)
            return true;
    }
    return false;
}

bool ApplicationC::holdsDialog(const DialogAdgC* dialog) const
{
    for (int i = 0; i < m_dialogs.count(); ++i)
    {
        if (m_dialogs.at(i) == dialog)
            return true;
    }
    return false;
}
