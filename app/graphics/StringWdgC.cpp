#include "app/graphics/StringWdgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

StringWdgC::StringWdgC(std::int16_t width) : LeafWdgC(TYPE, width), m_initialTextId(-1), m_initialText()
{
}

StringWdgC::~StringWdgC() = default;

bool StringWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    std::uint16_t width = 0;
    std::uint16_t id = 0;
    if (!in.readU16(width) || !in.readU16(id))
        return false;
    setWidth(static_cast<std::int16_t>(width));
    setInitialTextId(static_cast<TEXT_ID>(id));
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    clearContent(0);
    return true;
}

bool StringWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    out.writeU16(static_cast<std::uint16_t>(m_initialTextId));
    return true;
}

const FixStringT* StringWdgC::getInitialText() const
{
    return m_initialText.isEmpty() ? nullptr : &m_initialText;
}

void StringWdgC::setInitialTextId(TEXT_ID id)
{
    m_initialTextId = id;
    m_initialText.clear();
    if (id != 0 && id != -1)
        m_initialText.loadText(id);
}
