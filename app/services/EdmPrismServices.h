#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

// The EDM mode (status 161, 0 to 12), the prism type (status 130, 0 to 10;
// 0 the user prism whose constant is system value 422) and the prism
// constant in use (system value 58), as the menus, the function keys and the
// programs share them. A mode or type of -1 means the current one.

// 1 for the reflectorless modes 6 to 9 (an unreadable mode counts as 0).
int isReflectorlessMode(std::int32_t mode);
// 1 when the instrument has a reflectorless EDM (device property 17) whose
// range class (status 110) is not 1, none.
int isReflectorlessAvailable();
void getEdmModeText(FixStringT& text, std::int32_t mode);
// Reflectorless or prism, by mode.
void getEdmTargetText(FixStringT& text, std::int32_t mode);
void getPrismTypeText(FixStringT& text, std::int32_t type);
// The ids of the three texts above (0: the text is empty).
TEXT_ID edmModeTextId(std::int32_t mode);
TEXT_ID edmTargetTextId(std::int32_t mode);
TEXT_ID prismTypeTextId(std::int32_t type);
// Writes a prism type that the EDM mode allows, only when the current one
// does not fit.
void fitPrismTypeToEdmMode();
// Type 0 takes the user prism constant, type 8 none (0.0); others keep 58.
void syncPrismConstant();
// The user prism constant (system value 422), unless skip.
short getUserPrismConstant(double& value, bool skip);
short setUserPrismConstant(double value, bool skip);
// After a change of the EDM mode: in a reflectorless mode the reflector
// height becomes 0 when asked; then the prism type and constant follow.
void clearReflectorHeightInRl(bool clearHeight);
// Statuses 216 and 217 off.
void clearRemoteSetoutStatuses();
// 1 when status 39 (which refuses the target toggle and laser pointer) is on.
int isStatus39On();
