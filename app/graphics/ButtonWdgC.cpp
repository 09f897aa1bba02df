#include "app/graphics/ButtonWdgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/AdgetC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/ButtonAdgIC.h"
#include "app/graphics/DisplayContextC.h"

ButtonWdgC::ButtonWdgC() : ButtonWdgC(TYPE)
{
}

ButtonWdgC::ButtonWdgC(WDG_TYPE type) : LeafWdgC(type, -1), m_drawn(false), m_captionId(-1), m_caption()
{
}

ButtonWdgC::~ButtonWdgC() = default;

bool ButtonWdgC::readCaptionRecord(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    std::uint16_t id = 0;
    if (!in.readU16(id))
        return false;
    m_captionId = static_cast<TEXT_ID>(id);
    return true;
}

bool ButtonWdgC::deserialize(UIiStreamC& in)
{
    if (!readCaptionRecord(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}

bool ButtonWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(m_captionId));
    return true;
}

void ButtonWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}

void ButtonWdgC::loadCaption()
{
    if (!m_caption.loadTextChecked(m_captionId))
        m_caption.format("TXTID%hd", m_captionId);
}

bool ButtonWdgC::isPlaceholder(const FixStringT& caption)
{
    if (caption.isEmpty() || caption.length() > MAX_PLACEHOLDER)
        return false;
    for (std::uint32_t i = 0; i < caption.length(); ++i)
        if (caption.data()[i] != u'$')
            return false;
    return true;
}

void ButtonWdgC::handleTouch(TouchEvtC* event, CommandC*& command)
{
    PointT point;
    if (command != nullptr || event == nullptr || !isFocusable() || !event->getPoint(point))
        return;
    AdgetC* adget = getAdget();
    const auto* leaf = dynamic_cast<const LeafAdgC*>(adget);
    if (dynamic_cast<const ButtonAdgIC*>(adget) == nullptr || leaf == nullptr ||
        leaf->getCommandPrototype() == nullptr)
        return;
    const RectT rect = adget->getRect();
    if (rect.isNull() || !rect.normalized().contains(point))
        return;
    command = leaf->getCommandPrototype()->clone();
    command->setTarget(adget);
}

void ButtonWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    AdgetC* adget = getAdget();
    if (dc == nullptr || m_drawn || adget == nullptr)
        return;
    const auto* button = dynamic_cast<const ButtonAdgIC*>(adget);
    const auto* leaf = dynamic_cast<const LeafAdgC*>(adget);
    BitmapRefC* picture = button != nullptr ? button->getBitmap() : nullptr;
    const PointT point = getPosition();
    if (picture != nullptr)
        setRect(RectT(point, picture->getSize()));
    const std::int32_t previousSelector = dc->setColour(isFocused() ? 4 : 0);
    const DisplayColoursT previousColours =
        dc->setColours(leaf != nullptr ? leaf->getColours() : DisplayColoursT());
    const bool hidden = leaf != nullptr && leaf->getEditState() == 2;
    if (picture != nullptr)
    {
        // Drawn on every pass: the picture's look follows the selector.
        dc->drawBitmap(point, picture->get());
    }
    else
    {
        loadCaption();
        const SizeT cell = dc->getTextExtent8(m_caption);
        if (isPlaceholder(m_caption))
        {
            // The adget's caption may change at any time: repainted on
            // every pass, over a cleared field.
            FixStringT blanks;
            for (std::uint32_t i = 0; i < m_caption.length(); ++i)
                blanks.appendChar(' ');
            dc->drawText(point, blanks, cell);
            if (!hidden && button != nullptr)
            {
                const FixStringT& caption = button->getCaption();
                const std::int32_t shift =
                    cell.width * (static_cast<std::int32_t>(m_caption.length()) -
                                  static_cast<std::int32_t>(caption.length())) / 2;
                dc->drawText(PointT(point.x + shift, point.y), caption, cell);
            }
        }
        else
        {
            if (!hidden)
                dc->drawText(point, m_caption, cell);
            m_drawn = true;
        }
        // A text button nobody gave a rectangle gets that of its field, so
        // that it can be tapped.
        if (getRect().isNull())
        {
            const SizeT extent = dc->getTextExtentFont(m_caption, cell);
            if (extent.width > 0 && extent.height > 0)
                setRect(RectT(point.x, point.y, point.x + extent.width - 1, point.y + extent.height - 1));
        }
    }
    dc->setColour(previousSelector);
    dc->setColours(previousColours);
}
