#pragma once
#include <cstdint>

// The widget type of a layout record, which is also the widget's type and
// the kind of the adget it shows (16 bits in layouts, 32 in objects).
using WDG_TYPE = std::int32_t;

namespace wdg
{
constexpr WDG_TYPE NONE = 1;
constexpr WDG_TYPE DEFAULT_LEAF = 2;
constexpr WDG_TYPE DIALOG = 3;
constexpr WDG_TYPE PAGE = 4;
constexpr WDG_TYPE STRING = 6;
constexpr WDG_TYPE TEXT = 9;
constexpr WDG_TYPE BUTTON = 10;
constexpr WDG_TYPE SELECTION_LIST = 11;
constexpr WDG_TYPE TITLE = 34;
constexpr WDG_TYPE AUTO_NUM_BUTTON = 37;
constexpr WDG_TYPE SOFTKEYS = 42;
constexpr WDG_TYPE SOFTKEYS_NO_NUMPAD = 43;
constexpr WDG_TYPE SOFTKEYS_NUMPAD = 44;
constexpr WDG_TYPE AUTO_NUM_TEXT = 51;
constexpr WDG_TYPE TITLE_STRING = 59;

// The adget id under which the default leaf adget is registered.
constexpr std::int16_t DEFAULT_ADGET_ID = 3;
} // namespace wdg
