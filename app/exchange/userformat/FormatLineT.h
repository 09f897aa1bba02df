#pragma once
#include <cstddef>
#include <cstdint>

// What one line of a user-defined format prints and how: its key, the field
// descriptors its conversions consume in order, the items a lookup may
// filter by, and the printf-style template.

// Result codes of the user-format engine.
inline constexpr short FORMAT_RC_DONE = 1;
inline constexpr short FORMAT_RC_FULL = 2;
inline constexpr short FORMAT_RC_NOT_FOUND = 3;
inline constexpr short FORMAT_RC_SELECTOR = 11;
inline constexpr short FORMAT_RC_WRONG_KIND = 12;
inline constexpr short FORMAT_RC_MISSING_ARGUMENT = 13;
inline constexpr short FORMAT_RC_SYNTAX = 19;
inline constexpr short FORMAT_RC_DUPLICATE_ITEM = 25;

// Unit classes of a field.
inline constexpr std::uint8_t FORMAT_CLASS_NONE = 0;
inline constexpr std::uint8_t FORMAT_CLASS_ANGLE = 1;
inline constexpr std::uint8_t FORMAT_CLASS_LENGTH = 2;
inline constexpr std::uint8_t FORMAT_CLASS_TEMPERATURE = 3;
inline constexpr std::uint8_t FORMAT_CLASS_PRESSURE = 4;

// Value kinds a conversion asks for and a scanned value is stored as.
inline constexpr std::uint8_t FORMAT_KIND_UINT16 = 1;
inline constexpr std::uint8_t FORMAT_KIND_INT16 = 2;
inline constexpr std::uint8_t FORMAT_KIND_UINT32 = 3;
inline constexpr std::uint8_t FORMAT_KIND_INT32 = 4;
inline constexpr std::uint8_t FORMAT_KIND_UINT32_B = 5;
inline constexpr std::uint8_t FORMAT_KIND_LONG = 6;
inline constexpr std::uint8_t FORMAT_KIND_ZERO = 7;
inline constexpr std::uint8_t FORMAT_KIND_DOUBLE = 8;
inline constexpr std::uint8_t FORMAT_KIND_LONG_DOUBLE = 9;
inline constexpr std::uint8_t FORMAT_KIND_FLOAT = 10;
inline constexpr std::uint8_t FORMAT_KIND_TEXT = 11;
inline constexpr std::uint8_t FORMAT_KIND_CHAR = 12;

// Unit of a field: the format's letter, the instrument's setting, or one of
// the explicit unit kinds (ten times the class plus a number).
inline constexpr std::uint8_t FORMAT_UNIT_LETTER = 0;
inline constexpr std::uint8_t FORMAT_UNIT_SETTING = 1;

// Field flags.
inline constexpr std::uint32_t FIELD_SCALE = 1;
inline constexpr std::uint32_t FIELD_CUT = 2;
inline constexpr std::uint32_t FIELD_CUT_KEEP_LAST = 4;
inline constexpr std::uint32_t FIELD_NEGATIVE = 8;
inline constexpr std::uint32_t FIELD_OPTIONAL = 16;
inline constexpr std::uint32_t FIELD_SKIP_MISSING = 32;

struct FormatLineKeyT
{
    std::uint8_t kind = 1;
    std::uint8_t type = 1;
    std::int32_t code = 0;
    std::uint16_t number = 0;

    bool operator==(const FormatLineKeyT& other) const = default;
};

struct FormatFieldT
{
    std::uint16_t valueId = 0;
    std::uint8_t unitClass = FORMAT_CLASS_LENGTH;
    std::uint8_t valueKind = 0;
    std::uint8_t unit = FORMAT_UNIT_LETTER;
    std::uint32_t flags = FIELD_SCALE;
};

struct FormatLineT
{
    static constexpr std::size_t FIELD_SLOTS = 50;
    static constexpr std::size_t MAX_FIELDS = FIELD_SLOTS - 1;
    static constexpr std::size_t ITEM_SLOTS = 20;
    static constexpr std::size_t MAX_ITEMS = ITEM_SLOTS - 1;
    static constexpr std::size_t TEXT_SIZE = 1528;

    FormatLineKeyT key;
    std::uint16_t fieldCount = 0;
    FormatFieldT fields[FIELD_SLOTS];
    std::uint16_t itemCount = 0;
    std::uint32_t items[ITEM_SLOTS] = {};
    char text[TEXT_SIZE] = {};
    // How many descriptors the conversion engine has taken in the walk
    // under way (0 when none): the last one taken is the current field.
    std::int32_t cursor = 0;

    // Back to a new slot's contents.
    void clear();
    // 1, or 2 when 49 descriptors are held.
    short addField(const FormatFieldT& field);
    // 1; 2 when 19 items are held; 25 for an item the line holds already
    // or 0 as its first item.
    short addItem(std::uint32_t item);
    // 1, or 2 for a template of more than 1,527 characters (the line keeps
    // its text then: nothing is cut).
    short setText(const char* text);
    bool hasText() const { return text[0] != '\0'; }
};
