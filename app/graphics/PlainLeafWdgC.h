#pragma once
#include <cstdint>
#include <vector>

#include "app/graphics/LeafWdgC.h"

// The leaf the factory builds for a layout type whose own widget class is
// not part of the library yet: it reads (and writes back) the class's own
// fields of the record so the layout stays aligned, keeps the text id, the
// number and the softkey bar's keyboard variant the page needs, and draws
// as a plain leaf (its adget's text).
class QELM_API PlainLeafWdgC : public LeafWdgC
{
public:
    // The record field groups after the three leaf bytes.
    enum class FieldsT
    {
        None,
        Width,
        Text,
        WidthText,
        TextNumber,
        Softkeys,
    };
    static constexpr int MAX_SOFTKEY_LEVELS = 32;
    static constexpr int MAX_SOFTKEYS_PER_LEVEL = 16;

    // recordType is the layout's type (43 and 44 give a softkey bar of type 42).
    explicit PlainLeafWdgC(WDG_TYPE recordType);
    ~PlainLeafWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    bool serialize(UIoStreamC& out) const override;

    static FieldsT fieldsOf(WDG_TYPE recordType);
    std::int16_t getTextId() const { return m_textId; }
    std::uint8_t getNumber() const { return m_number; }
    // 0 every instrument, 1 only without, 2 only with a numeric keyboard.
    int getBarMode() const { return m_barMode; }
    int getLevelCount() const { return static_cast<int>(m_levels.size()); }

private:
    struct SoftkeyT
    {
        std::int16_t text;
        std::int16_t id;
    };
    FieldsT m_fields;
    std::int16_t m_textId;
    std::uint8_t m_number;
    int m_barMode;
    std::vector<std::vector<SoftkeyT>> m_levels;
};
