#pragma once
#include <string>
#include <vector>

#include "app/upload/LanguageEntryT.h"

namespace LDR
{
struct LogObjHdrT;
struct CommonPhyHdrT;
} // namespace LDR

// What the upload dialogs read of the package files in the upload folder
// of the stick: their headers through the device services, nothing more.
namespace fwu
{
// The upload folder ("\Hard Disk\System") as the device services name it.
std::u16string uploadFolder();
// The full paths of the ".fw" files of the folder; folders and links are
// passed over (nothing on the stick is followed through a link), as are
// names too long for an entry's path.
std::vector<std::u16string> packageFiles(const std::u16string& folder);
// The headers of the file; false when they cannot be read.
bool readHeaders(const std::u16string& path, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& objects);
// A package the upload takes: its logical id is 383 (device property 203),
// or 376 on devices that report property 210 or 219.
bool isUsablePackage(const LDR::LogObjHdrT& header);
// An entry of a usable package: its first object's name, its path, not
// chosen; false when the file is no usable package.
bool makeEntry(const std::u16string& path, LanguageEntryT& entry);
// Copies at most the units an entry's text holds, always ended.
void copyText(char16_t (&to)[LanguageEntryT::TEXT_UNITS], const std::u16string& from);
} // namespace fwu
