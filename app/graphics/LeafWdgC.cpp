#include "app/graphics/LeafWdgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/EditingServicesIC.h"
#include "app/framework/EventC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/LeafEdAdgC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/DisplayContextC.h"

LeafWdgC::LeafWdgC(WDG_TYPE type, std::int16_t width)
    : WidgetC(type), m_cached(), m_focused(false), m_stayOnEnter(false), m_enterOrder(ORDER_UNSET),
      m_arrowOrder(ORDER_UNSET), m_width(width)
{
}

LeafWdgC::~LeafWdgC() = default;

void LeafWdgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_TOUCH)
    {
        WidgetC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    handleTouch(TouchEvtC::fromEvent(event), command);
    targetCommand(command);
    filterCommand(command);
}

void LeafWdgC::filterCommand(CommandC*&)
{
}

bool LeafWdgC::deserialize(UIiStreamC& in)
{
    if (!WidgetC::deserialize(in))
        return false;
    if (in.getBuffer().remaining() < 3)
        return false;
    m_enterOrder = static_cast<std::uint8_t>(in.readByte());
    m_arrowOrder = static_cast<std::uint8_t>(in.readByte());
    m_stayOnEnter = in.readByte() != 0;
    return true;
}

bool LeafWdgC::serialize(UIoStreamC& out) const
{
    WidgetC::serialize(out);
    out.writeU8(m_enterOrder);
    out.writeU8(m_arrowOrder);
    out.writeU8(m_stayOnEnter ? 1 : 0);
    return true;
}

bool LeafWdgC::isValid() const
{
    return true;
}

bool LeafWdgC::isFocusable() const
{
    if (m_enterOrder == 0 && m_arrowOrder == 0)
        return false;
    if (const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget()))
        return leaf->isFocusable();
    return true;
}

void LeafWdgC::clearContent(int)
{
    m_cached.clear();
}

void LeafWdgC::handleTouch(TouchEvtC* event, CommandC*& command)
{
    if (command != nullptr || !m_focused || event == nullptr)
        return;
    auto* edit = dynamic_cast<LeafEdAdgC*>(getAdget());
    PointT point;
    if (edit == nullptr || !event->getPoint(point) || getRect().isNull() || !getRect().normalized().contains(point))
        return;
    edit->onTouch(event, command);
}

const FixStringT* LeafWdgC::fetchText() const
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    return leaf != nullptr ? leaf->getDisplayText() : nullptr;
}

void LeafWdgC::setFocus(int state)
{
    clearContent(state);
    m_focused = state != 0;
    AdgetC* adget = getAdget();
    if (adget != nullptr)
        setNextHandler(adget);
    if (auto* leaf = dynamic_cast<LeafAdgC*>(adget))
        leaf->attachWidget(state, this);
}

int LeafWdgC::getOrder(int mode) const
{
    if (mode == MODE_ENTER)
        return m_enterOrder;
    if (mode == MODE_ARROW)
        return m_arrowOrder;
    return -1;
}

bool LeafWdgC::isInTabOrder() const
{
    return (m_enterOrder != 0 && m_enterOrder != ORDER_UNSET) || (m_arrowOrder != 0 && m_arrowOrder != ORDER_UNSET);
}

void LeafWdgC::draw(DisplayContextC* dc, CommandC*& passThrough)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    const std::int32_t editState = leaf != nullptr ? leaf->getEditState() : 0;
    if (editState == 2)
        return;
    if (dc != nullptr)
    {
        std::int32_t selector = editState == 1 ? 1 : (editState == 3 ? 3 : 0);
        const FixStringT* text = fetchText();
        if (text != nullptr && (m_focused || !text->equals(m_cached)))
        {
            m_cached.assign(*text);
            if (m_focused)
            {
                EditingServicesIC* services = EditingServicesIC::instance();
                selector = services != nullptr && services->getActiveEditor() != nullptr ? 0 : 4;
            }
            const DisplayColoursT oldColours =
                leaf != nullptr ? dc->setColours(leaf->getColours()) : dc->getColours();
            const std::int32_t oldSelector = dc->setColour(selector);
            const PointT point = getPosition();
            const SizeT cell = dc->getTextExtent8(*text);
            dc->drawText(point, *text, cell);
            const SizeT extent = dc->getTextExtentFont(*text, cell);
            RectT rect(point.x, point.y, point.x + extent.width - 1, point.y + extent.height - 1);
            std::int32_t colonX = 0;
            if (getColonColumn(colonX))
            {
                const FixStringT colon(u':');
                dc->drawText(PointT(colonX, point.y), colon, cell);
                rect.setRight(colonX + cell.width);
            }
            setRect(rect);
            dc->setColour(oldSelector);
            dc->setColours(oldColours);
        }
    }
    if (EventHandlerC* next = getNextHandler())
        next->passEvent(dc, passThrough);
}

bool LeafWdgC::deserializeValueField(UIiStreamC& in, bool sized)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (sized) {
        std::uint16_t width = 0;
        if (!in.readU16(width))
            return false;
        setWidth(static_cast<std::int16_t>(width));
    }
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    clearContent(0);
    return true;
}
