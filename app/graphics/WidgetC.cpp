#include "app/graphics/WidgetC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/WidgetFactoryC.h"

namespace
{
std::int32_t s_screenWidth = 0;
std::int32_t s_screenHeight = 0;

void fetchScreenSize()
{
    if (s_screenWidth > 0)
        return;
    std::int32_t w = 0;
    std::int32_t h = 0;
    devGetDisplayResolution(w, h);
    s_screenWidth = w > 0 ? w : 320;
    s_screenHeight = h > 0 ? h : 240;
}
} // namespace

template <class B>
WidgetBaseT<B>::WidgetBaseT(WDG_TYPE type)
    : m_type(type), m_adget(nullptr), m_adgetId(NO_ADGET_YET), m_position(0, 0), m_rect(), m_colon(false),
      m_followsAdget(false)
{
    fetchScreenSize();
}

template <class B>
WidgetBaseT<B>::~WidgetBaseT()
{
    if (m_adget != nullptr && m_adget->getWidget() == this)
        m_adget->setWidget(nullptr);
    m_adget = nullptr;
}

template <class B>
std::int32_t WidgetBaseT<B>::screenWidth()
{
    fetchScreenSize();
    return s_screenWidth;
}

template <class B>
std::int32_t WidgetBaseT<B>::screenHeight()
{
    fetchScreenSize();
    return s_screenHeight;
}

template <class B>
void WidgetBaseT<B>::handleEvent(EventC* event, CommandC*& command)
{
    if (EventHandlerC* next = this->getNextHandler())
        next->handleEvent(event, command);
    filterCommand(command);
}

template <class B>
void WidgetBaseT<B>::passEvent(void* argument, CommandC*& command)
{
    draw(static_cast<DisplayContextC*>(argument), command);
}

template <class B>
void WidgetBaseT<B>::filterCommand(CommandC*&)
{
}

template <class B>
void WidgetBaseT<B>::draw(DisplayContextC*, CommandC*&)
{
}

template <class B>
void WidgetBaseT<B>::setAdget(AdgetC* adget)
{
    m_adget = adget;
    if (adget != nullptr)
        this->setNextHandler(adget);
}

template <class B>
void WidgetBaseT<B>::setPosition(const PointT& point)
{
    const SizeT size = m_rect.getSize();
    m_rect = RectT(point, size);
}

template <class B>
PointT WidgetBaseT<B>::getPosition() const
{
    if (m_followsAdget && m_adget != nullptr && m_adget->hasPosition())
        return m_adget->getPosition();
    return m_position;
}

template <class B>
bool WidgetBaseT<B>::isValid() const
{
    return m_type != wdg::NONE && m_position.x >= 0 && m_position.y >= 0;
}

template <class B>
bool WidgetBaseT<B>::deserialize(UIiStreamC& in)
{
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    if (!in.readU16(type) || !in.readU16(id))
        return false;
    std::int16_t adgetId = static_cast<std::int16_t>(id);
    AdgetC* adget = nullptr;
    if (adgetId != AdgetC::NO_ID)
    {
        RegistryC* registry = RegistryC::getInstance();
        adget = registry->findAdget(adgetId);
        if (adget == nullptr)
        {
            adgetId = WidgetFactoryC::defaultAdgetId(static_cast<std::int16_t>(type));
            adget = registry->findAdget(adgetId);
        }
        if (adget == nullptr)
        {
            // The default leaf adget cannot take this widget's kind: its kind
            // is fixed at construction.
            adgetId = wdg::DEFAULT_ADGET_ID;
            adget = registry->findAdget(adgetId);
        }
    }
    if (adget != nullptr)
    {
        setAdget(adget);
        m_followsAdget = adget->hasPosition();
    }
    m_adgetId = adgetId;
    if (!in.readU16(x) || !in.readU16(y))
        return false;
    m_position = PointT(static_cast<std::uint16_t>(scaleLayoutX(static_cast<std::int16_t>(x))),
                        static_cast<std::uint16_t>(scaleLayoutY(static_cast<std::int16_t>(y))));
    if (in.getBuffer().remaining() == 0)
        return false;
    m_colon = in.readByte() == 1;
    return true;
}

template <class B>
bool WidgetBaseT<B>::serialize(UIoStreamC& out) const
{
    out.writeU16(static_cast<std::uint16_t>(m_type));
    out.writeU16(static_cast<std::uint16_t>(m_adgetId));
    out.writeU16(static_cast<std::uint16_t>(m_position.x));
    out.writeU16(static_cast<std::uint16_t>(m_position.y));
    out.writeU8(m_colon ? 1 : 0);
    return true;
}

template <class B>
bool WidgetBaseT<B>::getColonColumn(std::int32_t& x) const
{
    if (!m_colon)
        return false;
    const auto* page = dynamic_cast<const PageWdgC*>(this->getPreviousHandler());
    if (page == nullptr)
        return false;
    x = page->getPosition().x;
    return x != 0;
}

template <class B>
void WidgetBaseT<B>::appendHandler(EventHandlerC* handler)
{
    if (handler == nullptr)
        return;
    EventHandlerC* last = this;
    for (int guard = 0; guard < 1000; ++guard)
    {
        if (last == handler)
            return;
        if (last->getNextHandler() == nullptr)
            break;
        last = last->getNextHandler();
    }
    if (last != handler)
        last->setNextHandler(handler);
}

template <class B>
void WidgetBaseT<B>::insertHandlerChain(EventHandlerC* after, EventHandlerC* chain)
{
    if (after == nullptr || chain == nullptr)
        return;
    EventHandlerC* rest = after->getNextHandler();
    after->setNextHandler(chain);
    EventHandlerC* end = chain;
    for (int guard = 0; guard < 1000 && end->getNextHandler() != nullptr; ++guard)
        end = end->getNextHandler();
    end->setNextHandler(rest);
}

template <class B>
void WidgetBaseT<B>::removeHandler(EventHandlerC* handler)
{
    EventHandlerC* h = this;
    for (int guard = 0; guard < 1000 && h != nullptr; ++guard, h = h->getNextHandler())
    {
        if (h->getNextHandler() == handler && handler != nullptr)
        {
            h->setNextHandler(handler->getNextHandler());
            handler->setNextHandler(nullptr);
            return;
        }
    }
}

template <class B>
void WidgetBaseT<B>::targetCommand(CommandC* command)
{
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

template class WidgetBaseT<WidgetIC>;
template class WidgetBaseT<DialogWidgetIC>;
