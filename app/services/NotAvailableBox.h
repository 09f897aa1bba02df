#pragma once

#include "app/framework/FixStringT.h"

// The box of a part of the system that is not built in: an information box
// with the part's name as its title and the "not available" line; nothing is
// started. Menus, softkeys and searches whose provider slot is empty show it
// rather than doing nothing.

inline constexpr TEXT_ID NOT_AVAILABLE_TEXT = 24064;

void showNotAvailableBox(TEXT_ID entryName);
