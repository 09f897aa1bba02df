#include "app/graphics/AutoNumButtonWdgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/AdgetC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/ButtonAdgIC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
const int AUTONUMBUTTONWDG_PROPERTY_NUMERIC_KEYBOARD = 0;

// Floor of a / 2, also for negative a.
std::int32_t halfDown(std::int32_t a)
{
    return a >= 0 ? a / 2 : -((-a + 1) / 2);
}
} // namespace

AutoNumButtonWdgC::AutoNumButtonWdgC() : ButtonWdgC(TYPE), m_number(-1), m_numbersShown(false)
{
}

AutoNumButtonWdgC::~AutoNumButtonWdgC() = default;

bool AutoNumButtonWdgC::deserialize(UIiStreamC& in)
{
    if (!readCaptionRecord(in))
        return false;
    if (in.getBuffer().remaining() < 1)
        return false;
    m_number = static_cast<std::int8_t>(in.readByte());
    m_numbersShown = devHasProperty(static_cast<CSV::SensorTypePropertyT>(AUTONUMBUTTONWDG_PROPERTY_NUMERIC_KEYBOARD));
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}

bool AutoNumButtonWdgC::serialize(UIoStreamC& out) const
{
    ButtonWdgC::serialize(out);
    out.writeU8(static_cast<std::uint8_t>(m_number));
    return true;
}

std::int32_t AutoNumButtonWdgC::getNumber() const
{
    const auto* button = dynamic_cast<const ButtonAdgIC*>(getAdget());
    if (button != nullptr && button->getNumber() != ButtonAdgIC::NO_NUMBER)
        return button->getNumber();
    return m_number;
}

FixStringT AutoNumButtonWdgC::formatNumber() const
{
    const std::int32_t number = getNumber();
    FixStringT label;
    if (number >= 10 && number <= 18)
        label.format("0%d ", number - 9);
    else
        label.format("%d ", number);
    return label;
}

BitmapRefC* AutoNumButtonWdgC::getNumberBitmap() const
{
    // Below 1 the ids would name other pictures (the folder, the page
    // background).
    const std::int32_t number = getNumber();
    if (number < 1 || number >= 20)
        return nullptr;
    return stw::storeBitmap(NUMBER_BITMAP_BASE + number);
}

BitmapRefC* AutoNumButtonWdgC::getDisableBitmap() const
{
    return stw::storeBitmap(DISABLE_BITMAP);
}

RectT AutoNumButtonWdgC::getTouchRect() const
{
    const PointT p = getPosition();
    return RectT(p.x - 29, p.y - 6, p.x + 76, p.y + 73);
}

void AutoNumButtonWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const auto* leaf = dynamic_cast<const LeafAdgC*>(getAdget());
    if (dc == nullptr || leaf == nullptr || leaf->getEditState() == 2 || isDrawn())
        return;
    const auto* button = dynamic_cast<const ButtonAdgIC*>(leaf);
    if (button != nullptr && devHasTouchScreen())
        setRect(getTouchRect());
    const std::int32_t previousSelector = dc->getColour();
    const DisplayColoursT previousColours = dc->setColours(leaf->getColours());
    const PointT position = getPosition();
    BitmapRefC* picture = button != nullptr ? button->getBitmap() : nullptr;
    if (picture != nullptr)
    {
        const SizeT first = picture->getSize();
        const SizeT second = picture->getSecondSize();
        PointT point = position;
        // The focused look may be larger; keep it centred over the caption.
        if (isFocused() && picture->getSecondPixels() != nullptr &&
            (second.width != first.width || second.height != first.height))
            point.x -= (second.width - first.width) / 2;
        FixStringT caption;
        if (!button->getCaption().isEmpty())
            caption.assign(button->getCaption());
        else
            caption.loadTextChecked(getCaptionId());
        setDrawn(true);
        const bool colour = uiHasColourDisplay();
        dc->setColour(isFocused() ? (colour ? 5 : 4) : (colour ? 3 : 0));
        dc->drawBitmap(point, picture->get());
        FixStringT text;
        // A button without a number (0) shows only its caption.
        if (m_numbersShown && getNumber() >= 1)
            text = formatNumber();
        text.append(caption);
        dc->setColour(0);
        const SizeT cell = dc->getTextExtent8(text);
        std::int32_t x =
            position.x + halfDown(first.width - cell.width * static_cast<std::int32_t>(text.length()));
        if (x < 0)
            x = 0;
        dc->drawText(PointT(x, position.y + first.height + 2), text, cell);
    }
    else
    {
        dc->setColour(0);
        setDrawn(true);
        loadCaption();
        const FixStringT& caption = getCaption();
        const SizeT cell = dc->getTextExtent8(caption);
        dc->drawText(position, caption, cell);
        const SizeT extent = dc->getTextExtentFont(caption, cell);
        setRect(RectT(position.x, position.y, position.x + extent.width - 1, position.y + extent.height - 1));
        const std::int32_t number = getNumber();
        FixStringT label;
        if (number >= 10 && number <= 18)
            label.format(" (0%d)", number - 9);
        else
            label.format("  (%d)", number);
        dc->drawText(PointT(scaleLayoutX(LABEL_X), position.y), label, cell);
    }
    dc->setColour(previousSelector);
    dc->setColours(previousColours);
}
