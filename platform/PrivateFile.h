#pragma once
#include "platform/InstrumentRoot.h"

#include <string_view>

// Files that hold secrets (network passwords) are readable and writable by
// their owner only.
namespace plat
{

// Creates the file empty when it is missing, with owner-only permissions
// from the start, and takes every permission of group and others away from
// an existing one. The parent folder must exist.
Rc makeOwnerOnlyFile(std::u16string_view path);
// Whether group and others have no permission on the file.
bool isOwnerOnlyFile(std::u16string_view path);

} // namespace plat
