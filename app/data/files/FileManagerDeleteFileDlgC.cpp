/*
 * Appends the question mark before the base shortens the text, so a long name keeps it.
 */
#include "app/data/files/FileManagerDeleteFileDlgC.h"

#include <string>

FileManagerDeleteFileDlgC::FileManagerDeleteFileDlgC(const char16_t* name) : FileManagerDeleteDlgC(BOX_ID, (std::u16string(name != nullptr ? name : u"") + u" ?").c_str())
{}

FileManagerDeleteFileDlgC::~FileManagerDeleteFileDlgC() = default;
