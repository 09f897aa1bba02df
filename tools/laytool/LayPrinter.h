#pragma once
#include <string>

#include "tools/laytool/LayModel.h"

// The canonical readable form of a language: information, fonts, texts by
// id, dialogs by id. Parsing it gives the same language back.
std::string printLanguage(const LanguageT& language);
// A quoted source string of a text (escapes for quote, backslash, controls).
std::string quoteText(const std::u16string& text);
