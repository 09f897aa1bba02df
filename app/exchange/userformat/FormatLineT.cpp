/*
 * Fills one format line step by step in fixed arrays; each adder tests its limit before it writes,
 * so a refused field, item or text leaves the line as it was.
 */
#include "app/exchange/userformat/FormatLineT.h"

#include <cstring>

void FormatLineT::clear()
{
    key = FormatLineKeyT{};
    fieldCount = 0;
    for (FormatFieldT& field : fields)
        field = FormatFieldT{};
    itemCount = 0;
    std::memset(items, 0, sizeof items);
    text[0] = '\0';
    cursor = 0;
}

short FormatLineT::addField(const FormatFieldT& field)
{
    if (fieldCount >= MAX_FIELDS)
        return FORMAT_RC_FULL;
    fields[fieldCount++] = field;
    return FORMAT_RC_DONE;
}

short FormatLineT::addItem(std::uint32_t item)
{
    if (itemCount == 0 && item == 0)
        return FORMAT_RC_DUPLICATE_ITEM;
    // The search comes before the room test, so an item the line already holds answers 25 even
    // when all 19 places are taken.
    for (std::uint16_t i = 0; i < itemCount; ++i)
        if (items[i] == item)
            return FORMAT_RC_DUPLICATE_ITEM;
    if (itemCount >= MAX_ITEMS)
        return FORMAT_RC_FULL;
    items[itemCount++] = item;
    return FORMAT_RC_DONE;
}

short FormatLineT::setText(const char* newText)
{
    const char* given = newText != nullptr ? newText : "";
    const std::size_t length = std::strlen(given);
    if (length >= TEXT_SIZE)
        return FORMAT_RC_FULL;
    std::memcpy(text, given, length + 1);
    return FORMAT_RC_DONE;
}
