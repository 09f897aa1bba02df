#pragma once
#include <cstdint>

#include "app/framework/EventHandlerC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

class WidgetIC;

// The model side of one element of the user interface. Registered in the
// adget registry under its id from construction to destruction, so widgets
// built from a layout find it; bound to the widget that draws it.
class AdgetC : public EventHandlerC
{
public:
    // Never registered; any number of adgets may have it.
    static constexpr std::int16_t NO_ID = 2;
    // What the id becomes when the registration failed.
    static constexpr std::int16_t FAILED_ID = 1;

    AdgetC(std::int32_t kind, std::int16_t id);
    ~AdgetC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    virtual std::int32_t getKind() const;
    // Not kind 1, registered under its id (or id 2), and its widget valid.
    virtual bool isUsable() const;

    std::int16_t getId() const { return m_id; }
    WidgetIC* getWidget() const { return m_widget; }
    // Binding only; the widget factory and the widget's destructor call it.
    void setWidget(WidgetIC* widget) { m_widget = widget; }
    bool getStateFlag() const { return m_stateFlag; }
    void setStateFlag(bool on) { m_stateFlag = on; }
    bool getSecondFlag() const { return m_secondFlag; }
    void setSecondFlag(bool on) { m_secondFlag = on; }

    // Ignored without a widget; otherwise the widget follows the adget's
    // position from now on.
    void setWidgetPosition(std::int32_t x, std::int32_t y);
    PointT getPosition() const;
    bool hasPosition() const { return m_positionSet; }
    void clearPosition() { m_positionSet = false; }
    // The widget's rectangle, empty without a widget.
    RectT getRect() const;
    // On a dialog: focuses the widget of another adget; see DialogAdgC.
    bool focusChild(const AdgetC& other);

private:
    std::int32_t m_kind;
    std::int16_t m_id;
    WidgetIC* m_widget;
    bool m_stateFlag;
    bool m_secondFlag;
    PointT m_position;
    bool m_positionSet;
};

// Run-time type test from a chain link to an adget; null-safe.
AdgetC* toAdget(EventHandlerC* handler);
