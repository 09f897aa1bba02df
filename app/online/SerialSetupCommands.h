#pragma once
#include <cstddef>
#include <cstdint>

// The format, alignment and language commands of the serial interface that
// answer at once. n is the command's last number, the alignment name the
// command's name argument. Application thread only.

// The format last reported by FORM/SET or FORM/ERASE.
struct CurrentFormatT
{
    char name[21] = {};
    std::uint16_t kind = 0;
    std::uint16_t order = 0;
};
const CurrentFormatT& getCurrentFormatRecord();

// CONF/FORM/n: the name of format n as the line, empty when n is none.
void reportFormatName(std::int32_t n);
// FORM/SET/n: "name,n,kind,order", reply 1 when n cannot be selected.
void selectFormatByCommand(std::int32_t n);
// FORM/ERASE/n: the file of user format n deleted, then the line of entry
// n; reply 1 for a built-in format or a failed delete.
void eraseFormatByCommand(std::int32_t n);
// FORM/CONF/ERASE: every "*.frt" of the formats folder (a fixed pattern,
// nothing of the line); reply 0, or 1 when the delete failed.
void eraseAllFormatFiles();
// ROAD/ERASE/s: "s,0" once no element of the alignment is left, reply 1
// otherwise.
void eraseAlignmentByCommand();
// LANG/CONF: "name,number" of the selected language.
void reportSelectedLanguage();
// LANG/SET/n: language n made current and loaded, "name,n"; reply 1 for a
// number outside the list or a failed load. The screen is drawn anew.
void selectLanguageByCommand(std::int32_t n);
