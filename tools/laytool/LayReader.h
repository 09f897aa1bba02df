#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/laytool/LayModel.h"

// Reads a ".lay" image back into the model. Every field is read inside the
// image: an entry pointing outside its package, a record that runs past its
// layout, a font whose records do not fit is refused with a reason.
bool readLanguage(const std::vector<std::uint8_t>& image, LanguageT& language, std::string& error);
