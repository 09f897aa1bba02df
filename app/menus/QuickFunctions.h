#pragma once
#include <cstdint>

class CommandC;

// The quick functions: short actions a program reaches without leaving
// itself, run from the function-key menu and the two user keys. Ids are
// the values of the user-key statuses (204 key 23, 229 key 24): 0 target
// toggle, 1 light, 2 level, 3 laser pointer, 4 height transfer, 5 offset,
// 6 free coding, 7 distance unit, 8 angle unit, 9 hidden point, 10 delete
// last record, 11 tracking, 12 check tie, 13 none, 14 main menu, 15 PIN
// dialog, 16 backsight check, 17 touch input, 18 EDM settings, 19 second
// offset (menu only), 20 none assigned.
//
// The starts first delete the pending command and leave the new command,
// or none, in its place. An application that is not built in shows the
// "not available" box and leaves a NopCmdC.

inline constexpr std::int32_t QUICK_FUNC_NONE = 20;
// The main menu's program code ('d').
inline constexpr std::uint8_t QUICK_FUNC_MENU_CODE = 100;

// Runs quick function id for the program code (0 none); command is the
// caller's pending command, replaced or left as the table of functions
// says.
void runQuickFunction(std::int32_t id, std::int32_t programCode, CommandC*& command);
// Status 204 for key 23, 229 for key 24; 20 for other keys and when the
// status cannot be read.
std::int32_t getUserKeyFunction(std::int32_t keyCode);
void runUserKeyFunction(std::int32_t keyCode, std::int32_t programCode, CommandC*& command);
// The quick functions the main object runs when no program takes the key:
// 1, 3, 14 and 17.
bool isGlobalUserKeyFunction(std::int32_t keyCode);
// The main menu's user keys, when no command was produced: 4, 6, 7, 8, 13,
// 14, 18 and 20 beep with a NopCmdC, 19 leaves no command, the others run
// for the main menu's code.
void runMainMenuUserKey(std::int32_t keyCode, CommandC*& command);
// The settings and tools menus' user keys: 0 to 3, 11, 15 and 17 run for
// the main menu's code; the others leave the command as it is.
void runMenuUserKey(std::int32_t keyCode, CommandC*& command);

// The operations, each callable on its own.
void toggleLight();
std::int32_t showLevelDialog();
// 1 when the pointer was switched.
std::int32_t toggleLaserPointer();
// 1 when the EDM mode was set. The program code is not used.
std::int32_t toggleTracking(std::int32_t programCode);
void toggleTouchInput();
void cycleDistanceUnit();
void cycleAngleUnit();
void startOffsetApplication(CommandC*& command, std::int32_t programCode);
void startSecondOffsetApplication(CommandC*& command, std::int32_t programCode);
void startFreeCoding(CommandC*& command, std::int32_t programCode, std::int32_t subId);
void startHeightTransfer(CommandC*& command, std::int32_t variant);
void startHiddenPoint(CommandC*& command, std::int32_t programCode);
void startCheckTie(CommandC*& command, std::int32_t programCode);
void startBacksightCheck(std::int32_t programCode, CommandC*& command);
void startEdmSettings(std::int32_t programCode, CommandC*& command);
void openPinDialog(CommandC*& command, std::int32_t dialogOperation);
void exitToMainMenu(CommandC*& command);
