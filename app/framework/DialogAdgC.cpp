/*
 * Builds and tears down one dialog's widget tree and steers the focus on its page. show gets the
 * tree from the widget factory and puts back the state saved by the last hide; hide and the
 * destructor delete the tree and set the event wait mask back to all sources. onFocusEnter and
 * onFocusLeave use the leaf's state flag as a latch, so a repeated call without its counterpart in
 * between does nothing.
 */
#include "app/framework/DialogAdgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogWdgMementoIC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/WidgetFactoryIC.h"

namespace
{
const char* const NAVIGATION = "NAVIGATION";

// Page kinds with their own focus order.
const std::int32_t PAGE_KIND_ENTER_ROUND = 15;
const std::int32_t PAGE_KIND_ARROW_BACK = 19;
const std::int32_t PAGE_KIND_ARROW_FORWARD = 20;

const int ORDER_ENTER = 0;
const int ORDER_ARROW = 1;
} // namespace

DialogAdgC::DialogAdgC(std::int16_t dialogId)
    : AdgetC(KIND, dialogId), m_savedState(nullptr), m_restore(true), m_pageBackground(false),
      m_singlePageTab(true), m_titleOverride(0), m_frameless(false)
{
    devDbgLogPrintf(NAVIGATION, "", "\n-> Dialog: %d", dialogId);
}

// Unlike hide, this saves no state: the tree and the memento both go with the dialog.
DialogAdgC::~DialogAdgC()
{
    delete m_savedState;
    m_savedState = nullptr;
    delete getWidget();
    setWidget(nullptr);
    setEventWaitMask(WAIT_MASK_ALL);
    devDbgLogPrintf(NAVIGATION, "", "\n<- Dialog: %d", getId());
}

void DialogAdgC::handleEvent(EventC* event, CommandC*& command)
{
    EventHandlerC::handleEvent(event, command);
}

void DialogAdgC::filterCommand(CommandC*&)
{
}

bool DialogAdgC::isUsable() const
{
    return AdgetC::isUsable() && getKind() == KIND;
}

DialogWidgetIC* DialogAdgC::getDialogWidget() const
{
    return dynamic_cast<DialogWidgetIC*>(getWidget());
}

bool DialogAdgC::show()
{
    // Already shown: building a second tree would orphan the first.
    if (getWidget() != nullptr)
        return true;
    WidgetFactoryIC* factory = WidgetFactoryIC::instance();
    if (factory == nullptr || !factory->createDialogWidgets(*this))
        return false;
    DialogWidgetIC* widget = getDialogWidget();
    // The memento is kept after restoring; the next hide or the destructor deletes it.
    if (widget != nullptr && getRestoreFlag() && m_savedState != nullptr)
        widget->restoreState(*m_savedState);
    return getWidget() != nullptr;
}

void DialogAdgC::hide()
{
    // The old memento goes first, so a hide without a widget leaves no saved state.
    delete m_savedState;
    m_savedState = nullptr;
    if (WidgetIC* widget = getWidget())
    {
        // The state is read from the live tree, so it must be saved before the delete below.
        if (DialogWidgetIC* dialogWidget = getDialogWidget())
            m_savedState = dialogWidget->saveState();
        delete widget;
        setWidget(nullptr);
    }
    setEventWaitMask(WAIT_MASK_ALL);
}

void DialogAdgC::activate()
{
}

void DialogAdgC::deactivate()
{
}

void DialogAdgC::onUpdate()
{
}

bool DialogAdgC::getRestoreFlag() const
{
    return m_restore;
}

bool DialogAdgC::setRestoreFlag(bool on)
{
    const bool previous = m_restore;
    m_restore = on;
    return previous;
}

void DialogAdgC::onFocusEnter(AdgetC& leaf, DialogAdgC&)
{
    if (leaf.getStateFlag())
        return;
    // Set even when the focus then stays put, so that onFocusLeave still runs its steps for this
    // leaf.
    leaf.setStateFlag(true);
    DialogWidgetIC* widget = getDialogWidget();
    if (widget == nullptr || !widget->isFocusedChild(leaf))
        return;
    // Entering moves the focus on by one: kind 20 goes one forward in arrow order, kind 19 one
    // back, any other kind one forward in ENTER order.
    switch (widget->getShownPageKind())
    {
    case PAGE_KIND_ARROW_BACK:
        widget->moveFocus(ORDER_ARROW, -1);
        break;
    case PAGE_KIND_ARROW_FORWARD:
        widget->moveFocus(ORDER_ARROW, 1);
        break;
    default:
        widget->moveFocus(ORDER_ENTER, 1);
        break;
    }
}

void DialogAdgC::onFocusLeave(AdgetC& leaf, DialogAdgC&)
{
    if (!leaf.getStateFlag())
        return;
    if (DialogWidgetIC* widget = getDialogWidget())
    {
        // The paired steps add up to zero: kind 19 goes +1, then -1, stepping off the current
        // child and back.
        switch (widget->getShownPageKind())
        {
        case PAGE_KIND_ENTER_ROUND:
            widget->moveFocus(ORDER_ENTER, -1);
            widget->moveFocus(ORDER_ENTER, 1);
            break;
        case PAGE_KIND_ARROW_BACK:
            widget->moveFocus(ORDER_ARROW, 1);
            widget->moveFocus(ORDER_ARROW, -1);
            break;
        case PAGE_KIND_ARROW_FORWARD:
            widget->moveFocus(ORDER_ARROW, -1);
            widget->moveFocus(ORDER_ARROW, 1);
            break;
        default:
            break;
        }
    }
    // Cleared last, so an onFocusEnter for this leaf during the steps above returns at once.
    leaf.setStateFlag(false);
}

bool DialogAdgC::isOverlay() const
{
    return false;
}

bool DialogAdgC::returnsOne() const
{
    return true;
}

bool DialogAdgC::focusById(std::int16_t adgetId)
{
    DialogWidgetIC* widget = getDialogWidget();
    return widget != nullptr && widget->focusById(adgetId);
}
