#include "app/graphics/DisplayContextC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/FontC.h"
#include "app/graphics/QuillColorKorvexDcC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"

namespace
{
// The device property of a row-by-row colour frame.
constexpr int PROPERTY_ROW_FRAME = 203;
// Character 162 shows the folder picture when its height fits the cell.
constexpr std::uint16_t FOLDER_CHAR = 162;
constexpr std::int32_t FOLDER_BITMAP = 112;
} // namespace

DisplayContextC* DisplayContextC::s_instance = nullptr;

DisplayContextC* DisplayContextC::getInstance()
{
    if (s_instance == nullptr) {
        if (!uiHasColourDisplay())
            s_instance = new QuillMonoDcC();
        else if (devHasProperty(CSV::SensorTypePropertyT(PROPERTY_ROW_FRAME)))
            s_instance = new QuillColorTessmarkDcC();
        else
            s_instance = new QuillColorKorvexDcC();
        s_instance->open();
        DisplayContextIC::install(s_instance);
    }
    return s_instance;
}

void DisplayContextC::destroyInstance()
{
    if (DisplayContextIC::instance() == s_instance)
        DisplayContextIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

DisplayContextC::DisplayContextC() : m_fonts{}, m_selector(0), m_vertical(0), m_lineStyle(0), m_colours()
{
}

const BitmapC* DisplayContextC::setBackdrop(const BitmapC* backdrop)
{
    const BitmapC* previous = m_backdrop;
    m_backdrop = backdrop;
    return previous;
}

const BitmapC* DisplayContextC::getGlyph(std::uint16_t code, const SizeT& cell)
{
    if (code == FOLDER_CHAR) {
        if (BitmapRefC* folder = BitmapStoreC::getInstance()->find(FOLDER_BITMAP)) {
            const BitmapC* b = folder->get();
            if (b != nullptr && b->getSize().height == cell.height)
                return b;
        }
    }
    for (int i = 0; i < MAX_FONTS && m_fonts[i] != nullptr; ++i) {
        if (m_fonts[i]->getCellSize().height != cell.height)
            continue;
        if (const BitmapC* glyph = m_fonts[i]->getGlyph(code))
            return glyph;
    }
    return nullptr;
}

FontC* DisplayContextC::findFont(std::uint16_t code, const SizeT& cell)
{
    for (int i = 0; i < MAX_FONTS && m_fonts[i] != nullptr; ++i)
        if (m_fonts[i]->getCellSize().height == cell.height && m_fonts[i]->hasGlyph(code))
            return m_fonts[i];
    return nullptr;
}

int DisplayContextC::getFontCount() const
{
    int n = 0;
    while (n < MAX_FONTS && m_fonts[n] != nullptr)
        ++n;
    return n;
}

bool DisplayContextC::addFont(FontC* font)
{
    const int n = getFontCount();
    if (n >= MAX_FONTS || font == nullptr)
        return false;
    m_fonts[n] = font;
    return true;
}

std::int32_t DisplayContextC::setDrawMode(std::int32_t style)
{
    const std::int32_t previous = m_lineStyle;
    m_lineStyle = style;
    return previous;
}

std::int32_t DisplayContextC::setColour(std::int32_t selector)
{
    const std::int32_t previous = m_selector;
    m_selector = selector;
    return previous;
}

std::int32_t DisplayContextC::setTextVertical(std::int32_t vertical)
{
    const std::int32_t previous = m_vertical;
    m_vertical = vertical;
    return previous;
}

DisplayColoursT DisplayContextC::setColours(const DisplayColoursT& colours)
{
    const DisplayColoursT previous = m_colours;
    m_colours = colours;
    return previous;
}
