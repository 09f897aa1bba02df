#include "app/graphics/AutoNumTextWdgC.h"

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/AdgetC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/AutoNumTextAdgIC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
const int AUTONUMTEXTWDG_PROPERTY_NUMERIC_KEYBOARD = 0;
} // namespace

AutoNumTextWdgC::AutoNumTextWdgC() : TextWdgC(TYPE), m_number(-1), m_numbersShown(false)
{
}

AutoNumTextWdgC::~AutoNumTextWdgC() = default;

bool AutoNumTextWdgC::deserialize(UIiStreamC& in)
{
    if (!TextWdgC::deserialize(in))
        return false;
    if (in.getBuffer().remaining() < 1)
        return false;
    m_number = static_cast<std::int8_t>(in.readByte());
    m_numbersShown = devHasProperty(static_cast<CSV::SensorTypePropertyT>(AUTONUMTEXTWDG_PROPERTY_NUMERIC_KEYBOARD));
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}

bool AutoNumTextWdgC::serialize(UIoStreamC& out) const
{
    TextWdgC::serialize(out);
    out.writeU8(static_cast<std::uint8_t>(m_number));
    return true;
}

bool AutoNumTextWdgC::isFocusable() const
{
    return true;
}

void AutoNumTextWdgC::loadText()
{
    const auto* adget = dynamic_cast<const AutoNumTextAdgIC*>(getAdget());
    if (adget != nullptr && !adget->getText().isEmpty())
        setShownText(adget->getText());
    else
        loadOwnText();
}

FixStringT AutoNumTextWdgC::formatNumber() const
{
    FixStringT label;
    if (m_number >= 10 && m_number <= 18)
        label.format("(0%d)", m_number - 9);
    else
        label.format(" (%d)", m_number);
    return label;
}

void AutoNumTextWdgC::handleTouch(TouchEvtC* event, CommandC*& command)
{
    PointT point;
    if (command != nullptr || event == nullptr || !event->getPoint(point))
        return;
    AdgetC* adget = getAdget();
    const auto* leaf = dynamic_cast<const LeafAdgC*>(adget);
    if (dynamic_cast<const AutoNumTextAdgIC*>(adget) == nullptr || leaf == nullptr ||
        leaf->getCommandPrototype() == nullptr)
        return;
    if (getRect().isNull() || !getRect().normalized().contains(point))
        return;
    command = leaf->getCommandPrototype()->clone();
    command->setTarget(adget);
}

void AutoNumTextWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    if (dc == nullptr || leaf == nullptr || leaf->getEditState() == 2 || isDrawn())
        return;
    const std::int32_t selector = isFocused() ? 4 : (leaf->getEditState() == 1 ? 1 : 0);
    const std::int32_t previousSelector = dc->setColour(selector);
    const DisplayColoursT previousColours = dc->setColours(leaf->getColours());
    loadText();
    setDrawn(true);
    const FixStringT& text = getText();
    const PointT point = getPosition();
    const SizeT cell = dc->getTextExtent8(text);
    dc->drawText(point, text, cell);
    if (m_numbersShown)
    {
        const FixStringT label = formatNumber();
        const std::int32_t x = scaleLayoutX(LABEL_X);
        dc->drawText(PointT(x, point.y), label, cell);
        const SizeT extent = dc->getTextExtentFont(label, cell);
        setRect(RectT(point.x, point.y, x + extent.width - 1, point.y + extent.height - 1));
    }
    else
    {
        const SizeT extent = dc->getTextExtentFont(text, cell);
        setRect(RectT(point.x, point.y, point.x + extent.width - 1, point.y + extent.height - 1));
    }
    dc->setColour(previousSelector);
    dc->setColours(previousColours);
}
