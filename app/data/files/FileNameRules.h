#pragma once
#include <string>
#include <string_view>

// Names the operator types or a file or a stick hands over, before they
// become part of a path: one plain name, never a path, and only what a
// stick can hold.

// The longest name a stick folder holds.
inline constexpr std::size_t FILE_NAME_MAX = 255;

// A character no name on a stick may hold: a separator, a drive colon, a
// wildcard, a quote, a redirection or a control character.
bool isStickForbiddenChar(char16_t c);
// Not empty, at most 255 characters, no forbidden character, not beginning
// with "." (so neither "." nor ".." nor a hidden name).
bool isPlainFileName(std::u16string_view name);
// The name with every forbidden character and a leading "." replaced by
// "_", cut to 255 characters; "_" for an empty name.
std::u16string makePlainFileName(std::u16string_view name);
// The text without the blanks before and after it (an edited field gives
// its text padded to the field's width).
std::u16string trimBlanks(std::u16string_view text);
// A name as a stick can list it: not empty, no forbidden character.
bool isListableName(std::u16string_view name);
