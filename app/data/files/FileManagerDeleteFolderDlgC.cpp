/*
 * Hands the shared delete question the bare folder name, with null turned into an empty text.
 */
#include "app/data/files/FileManagerDeleteFolderDlgC.h"

#include <string>

FileManagerDeleteFolderDlgC::FileManagerDeleteFolderDlgC(const char16_t* name) : FileManagerDeleteDlgC(BOX_ID, (std::u16string(name != nullptr ? name : u"")).c_str())
{}

FileManagerDeleteFolderDlgC::~FileManagerDeleteFolderDlgC() = default;
