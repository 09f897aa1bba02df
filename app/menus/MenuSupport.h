#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/NotAvailableBox.h"

class ApplicationC;
class CommandC;
class DialogAdgC;
class DialogWdgMementoC;

// Pieces the menus share: the start command of an application, the box of
// an entry whose application is not built in, and the rule for keys the
// menus do not offer yet.

// An ApplCmdC starting the application (operation 2), or null for none.
CommandC* makeApplStartCommand(ApplicationC* application);
// The start command of the application, or, without one, the box of the
// entry and a NopCmdC.
CommandC* startOrNotAvailable(ApplicationC* application, TEXT_ID entryName);
// Alarm beep and a NopCmdC in place of the command (which is deleted).
void beepAndNop(CommandC*& command);
// The dialog's widget focuses the child bound to the adget id.
bool focusAdgetOf(DialogAdgC& dialog, std::int16_t adgetId);
// The page and focus of the dialog's widget tree go into the menu's saved
// state; nothing without a tree.
void saveDialogState(const DialogAdgC& dialog, DialogWdgMementoC& saved);
// A valid saved state goes back into the dialog's widget tree.
void restoreDialogState(const DialogAdgC& dialog, const DialogWdgMementoC& saved);
// Cuts an icon's caption (after the number the button puts before it) to
// the width of its column in the icon grid, marking the cut with a point,
// so that neighbouring captions never run into each other.
void fitIconCaption(FixStringT& caption, std::int32_t number);
