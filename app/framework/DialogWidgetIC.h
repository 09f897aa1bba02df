#pragma once
#include <cstdint>

#include "app/framework/WidgetIC.h"

class AdgetC;
class DialogWdgMementoIC;

// The root widget of a dialog as its dialog adget uses it: saving and
// restoring its state across hide and show, and moving the focus on the
// shown page.
class DialogWidgetIC : public WidgetIC
{
public:
    // A new state object, owned by the caller.
    virtual DialogWdgMementoIC* saveState() const = 0;
    virtual void restoreState(const DialogWdgMementoIC& state) = 0;

    virtual int getPageCount() const = 0;
    // The widget kind of the shown page, -1 without one.
    virtual std::int32_t getShownPageKind() const = 0;
    // True when the shown page's focused child is bound to the adget.
    virtual bool isFocusedChild(const AdgetC& adget) const = 0;
    // Moves the focus on the shown page: order 0 ENTER order, 1 arrow order;
    // a negative count moves backwards.
    virtual void moveFocus(int order, int steps) = 0;
    // Focuses the widget of the adget (looked up by the adget's id on the
    // current page first), showing its page; true when it has the focus.
    virtual bool focusAdget(const AdgetC& adget) = 0;
    // The current page focuses its child bound to the adget id; true when
    // that child has the focus afterwards.
    virtual bool focusById(std::int16_t adgetId) = 0;
};
