/*
 * Gives a handler its identity in the shared registry, from construction to destruction, and
 * forwards geometry and focus requests to an attached widget. The widget is optional, so these
 * methods have an answer for null.
 */
#include "app/framework/AdgetC.h"

#include "app/framework/DialogWidgetIC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/WidgetIC.h"

AdgetC::AdgetC(std::int32_t kind, std::int16_t id)
    : m_kind(kind), m_id(id), m_widget(nullptr), m_stateFlag(false), m_secondFlag(false), m_position(-1, -1),
      m_positionSet(false)
{
    // A refused registration matters only when a real id was requested; NO_ID stays as it is.
    if (!RegistryC::getInstance()->registerAdget(this, id) && id != NO_ID)
        m_id = FAILED_ID;
}

AdgetC::~AdgetC()
{
    RegistryC::getInstance()->remove(this);
}

void AdgetC::handleEvent(EventC* event, CommandC*& command)
{
    EventHandlerC::handleEvent(event, command);
}

void AdgetC::filterCommand(CommandC*&)
{
}

std::int32_t AdgetC::getKind() const
{
    return m_kind;
}

bool AdgetC::isUsable() const
{
    if (m_kind == 1)
        return false;
    // The registry must still map the id to this very object, so one whose id now finds another
    // adget is unusable.
    if (m_id != NO_ID && RegistryC::getInstance()->findAdget(m_id) != this)
        return false;
    return m_widget == nullptr || m_widget->isValid();
}

void AdgetC::setWidgetPosition(std::int32_t x, std::int32_t y)
{
    // Without a widget the position is dropped, not kept for a later one.
    if (m_widget == nullptr)
        return;
    m_widget->setFollowsAdget(true);
    m_position = PointT(x, y);
    m_positionSet = true;
}

PointT AdgetC::getPosition() const
{
    // A position set here wins over the widget's own; with neither available the result is (-1,
    // -1).
    if (!m_positionSet && m_widget != nullptr && !m_widget->followsAdget())
        return m_widget->getPosition();
    return m_position;
}

RectT AdgetC::getRect() const
{
    return m_widget != nullptr ? m_widget->getRect() : RectT();
}

bool AdgetC::focusChild(const AdgetC& other)
{
    auto* dialogWidget = dynamic_cast<DialogWidgetIC*>(m_widget);
    if (dialogWidget == nullptr || other.getWidget() == nullptr)
        return false;
    return dialogWidget->focusAdget(other);
}

AdgetC* toAdget(EventHandlerC* handler)
{
    return dynamic_cast<AdgetC*>(handler);
}
