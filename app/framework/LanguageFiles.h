#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// Reading language files and their information. Paths are 8-bit instrument
// paths; the files are read through the host layer.

// Largest language file taken into memory; a larger one counts as unreadable.
constexpr std::uint32_t MAX_LANGUAGE_FILE_SIZE = 16u * 1024u * 1024u;

// The information of a language file. name: 33 bytes or null; the firmware
// version is wanted when all four outputs are given, the language version
// when both are. False for a missing, empty or oversized file and for a
// version text asked for that breaks its format.
QELM_API bool readLanguageFileInfo(const char* path, char* name, std::int16_t* fwMain, std::int16_t* fwSub,
                                   std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major,
                                   std::int16_t* minor);
// The same information from a language file already read into memory.
QELM_API bool languageImageInfo(const std::uint8_t* image, std::uint32_t imageLength, char* name,
                                std::int16_t* fwMain, std::int16_t* fwSub, std::int16_t* fwSpecial,
                                std::int16_t* fwBuild, std::int16_t* major, std::int16_t* minor);
// What a file is as a language file, by the one rule every language file
// meets whatever put it there (the build, the upload, a restore): the
// language manager offers and loads only whole ones. Whole: this system's
// language package with every part the resources need and its information
// readable (the firmware numbers it names are not compared). Damaged: empty,
// unreadable, shorter than a package's mark, or a language package that is
// not whole (cut short, damaged parts). Foreign: a file that does not begin
// as a package, of some other kind.
enum LanguageFileStateT
{
    LANGUAGE_FILE_WHOLE = 0,
    LANGUAGE_FILE_DAMAGED = 1,
    LANGUAGE_FILE_FOREIGN = 2,
};
QELM_API LanguageFileStateT checkLanguageImage(const std::uint8_t* image, std::uint32_t imageLength);
QELM_API LanguageFileStateT checkLanguageFile(const char* path);
// The language folder (256 bytes): the device services' path, or the
// instrument's default "\Internal Memory\System" while they have none.
QELM_API void getLanguageFolderNarrow(char* buffer);
// The built-in language's folder: the device services' Windows path, or
// "\Application Data" while they have none.
QELM_API void getWindowsFolderNarrow(char* buffer);
// Bytes of the file, counted by reading it to its end (or past the largest
// language file); 0 when it cannot be opened.
QELM_API std::uint32_t getFileSize(const char* path);
// The whole file in one new[] block through one open: its size from the open
// file, then read to that size or its end (length: the bytes read). nullptr
// with length 0 when it cannot be opened or is empty, and with length
// MAX_LANGUAGE_FILE_SIZE + 1 when it is larger than that (nothing read).
QELM_API std::uint8_t* readWholeFile(const char* path, std::uint32_t& length);
// Reads the file in chunks of 1000 into the buffer; a chunk that would not
// fit is dropped with all after it. Answers the bytes read.
QELM_API std::uint32_t readFileInto(const char* path, std::uint8_t* buffer, std::uint32_t length);
