#pragma once
#include <cstdint>

class CommandC;
class CommonBaseDlg;
class DialogAdgC;
class RoadPointC;

// Steps the alignment editors share: one dialog replacing or opening over
// another with the program as executor, the selection to go back to, and
// the value checks of the entry fields.
namespace road3dedit
{
// A value entered or computed (NaN counts as missing).
bool isSet(double value);
// The next dialog gets the program of the current one and replaces it.
void replaceDialog(CommonBaseDlg& current, CommonBaseDlg* next, CommandC*& command);
// The next dialog opens over the current one.
void openDialog(CommonBaseDlg& current, CommonBaseDlg* next, CommandC*& command);
// The alignment selection replaces the current dialog.
void backToSelection(CommonBaseDlg& current, CommandC*& command);
// The leave question: true for its first button (leave).
bool confirmLeave();
// Focuses the field of that id, turning to its page when another one is
// shown; false when no page holds it.
bool focusField(DialogAdgC& dialog, std::int16_t adgetId);
// A plan or profile point of the editor: name and both coordinates.
void copyPoint(RoadPointC& to, const RoadPointC& from);
} // namespace road3dedit
