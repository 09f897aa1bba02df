#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/laytool/LayModel.h"

// Builds the ".lay" image of a language: a sorted package of packages
// (1 layouts, 2 texts, 3 monochrome fonts, 4 colour fonts, 5 information).
// Fonts are rasterised from the faces in faceDir. False with a reason.
bool writeLanguage(const LanguageT& language, const std::string& faceDir, std::vector<std::uint8_t>& image,
                   std::string& error);

// One layout stream: the dialog record, its pages, their leaves.
std::vector<std::uint8_t> layoutBytes(const DialogT& dialog);
// A sorted package of the items (keys taken as unsigned 16-bit).
std::vector<std::uint8_t> packageBytes(const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& items,
                                       const char* name);
