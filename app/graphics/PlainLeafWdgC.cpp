#include "app/graphics/PlainLeafWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

namespace
{
WDG_TYPE ownType(WDG_TYPE recordType)
{
    return recordType == wdg::SOFTKEYS_NO_NUMPAD || recordType == wdg::SOFTKEYS_NUMPAD ? wdg::SOFTKEYS : recordType;
}
} // namespace

PlainLeafWdgC::PlainLeafWdgC(WDG_TYPE recordType)
    : LeafWdgC(ownType(recordType), -1), m_fields(fieldsOf(recordType)), m_textId(-1), m_number(0),
      m_barMode(recordType == wdg::SOFTKEYS_NO_NUMPAD ? 1 : (recordType == wdg::SOFTKEYS_NUMPAD ? 2 : 0)),
      m_levels()
{
}

PlainLeafWdgC::~PlainLeafWdgC() = default;

PlainLeafWdgC::FieldsT PlainLeafWdgC::fieldsOf(WDG_TYPE type)
{
    switch (type)
    {
    case 11: case 12: case 13: case 14: case 16: case 32: case 59:
        return FieldsT::Width;
    case 6:
        return FieldsT::WidthText;
    case 9: case 10: case 34:
        return FieldsT::Text;
    case 37: case 51:
        return FieldsT::TextNumber;
    case 42: case 43: case 44:
        return FieldsT::Softkeys;
    default:
        return FieldsT::None;
    }
}

bool PlainLeafWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    std::uint16_t v = 0;
    switch (m_fields)
    {
    case FieldsT::None:
        return true;
    case FieldsT::Width:
        if (!in.readU16(v))
            return false;
        setWidth(static_cast<std::int16_t>(v));
        return true;
    case FieldsT::WidthText:
        if (!in.readU16(v))
            return false;
        setWidth(static_cast<std::int16_t>(v));
        if (!in.readU16(v))
            return false;
        m_textId = static_cast<std::int16_t>(v);
        return true;
    case FieldsT::Text:
        if (!in.readU16(v))
            return false;
        m_textId = static_cast<std::int16_t>(v);
        return true;
    case FieldsT::TextNumber:
        if (!in.readU16(v))
            return false;
        m_textId = static_cast<std::int16_t>(v);
        if (in.getBuffer().remaining() < 1)
            return false;
        m_number = static_cast<std::uint8_t>(in.readByte());
        return true;
    case FieldsT::Softkeys: {
        if (!in.readU16(v) || v >= MAX_SOFTKEY_LEVELS)
            return false;
        const int levels = v + 1;
        for (int l = 0; l < levels; ++l)
        {
            std::uint16_t count = 0;
            if (!in.readU16(count) || count > MAX_SOFTKEYS_PER_LEVEL)
                return false;
            std::vector<SoftkeyT> level;
            for (int k = 0; k < count; ++k)
            {
                std::uint16_t text = 0;
                std::uint16_t id = 0;
                if (!in.readU16(text) || !in.readU16(id))
                    return false;
                level.push_back({static_cast<std::int16_t>(text), static_cast<std::int16_t>(id)});
            }
            m_levels.push_back(level);
        }
        return true;
    }
    }
    return false;
}

bool PlainLeafWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    switch (m_fields)
    {
    case FieldsT::None:
        break;
    case FieldsT::Width:
        out.writeU16(static_cast<std::uint16_t>(getWidth()));
        break;
    case FieldsT::WidthText:
        out.writeU16(static_cast<std::uint16_t>(getWidth()));
        out.writeU16(static_cast<std::uint16_t>(m_textId));
        break;
    case FieldsT::Text:
        out.writeU16(static_cast<std::uint16_t>(m_textId));
        break;
    case FieldsT::TextNumber:
        out.writeU16(static_cast<std::uint16_t>(m_textId));
        out.writeU8(m_number);
        break;
    case FieldsT::Softkeys:
        out.writeU16(static_cast<std::uint16_t>(m_levels.empty() ? 0 : m_levels.size() - 1));
        for (const auto& level : m_levels)
        {
            out.writeU16(static_cast<std::uint16_t>(level.size()));
            for (const SoftkeyT& key : level)
            {
                out.writeU16(static_cast<std::uint16_t>(key.text));
                out.writeU16(static_cast<std::uint16_t>(key.id));
            }
        }
        break;
    }
    return true;
}
