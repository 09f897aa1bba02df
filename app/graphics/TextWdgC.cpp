#include "app/graphics/TextWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"
#include "app/graphics/DisplayContextC.h"

TextWdgC::TextWdgC() : TextWdgC(TYPE)
{
}

TextWdgC::TextWdgC(WDG_TYPE type) : LeafWdgC(type, -1), m_drawn(false), m_textId(-1), m_text()
{
}

TextWdgC::~TextWdgC() = default;

bool TextWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    std::uint16_t id = 0;
    if (!in.readU16(id))
        return false;
    m_textId = static_cast<TEXT_ID>(id);
    return true;
}

bool TextWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(m_textId));
    return true;
}

void TextWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}

void TextWdgC::loadOwnText()
{
    if (!m_text.loadTextChecked(m_textId))
        m_text.format("TXTID%hd", m_textId);
}

void TextWdgC::loadText()
{
    loadOwnText();
}

void TextWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr || m_drawn)
        return;
    m_drawn = true;
    loadText();
    // The page's selector (transparent text) stays; only the colours are
    // the plain ones, whatever a field drawn before left.
    const DisplayColoursT previous = dc->setColours(DisplayColoursT());
    const PointT point = getPosition();
    const SizeT cell = dc->getTextExtent8(m_text);
    dc->drawText(point, m_text, cell);
    const SizeT extent = dc->getTextExtentFont(m_text, cell);
    RectT rect(point.x, point.y, point.x + extent.width - 1, point.y + extent.height - 1);
    std::int32_t colonX = 0;
    if (getColonColumn(colonX))
    {
        dc->drawText(PointT(colonX, point.y), FixStringT(u':'), cell);
        rect.setRight(colonX + cell.width);
    }
    setRect(rect);
    dc->setColours(previous);
}
