#pragma once
#include <cstdint>
#include <memory>

class CommandC;
class CommonBaseDlg;
class DialogAdgC;
class EventC;
class EventHandlerC;
class PathC;
class Road3DDataC;
class RoadPointC;
class SegmentC;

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
// Escape in an element editor: a new element asks the leave question
// first (kept on "no"), then the alignment selection.
void leaveEditor(CommonBaseDlg& current, bool askFirst, CommandC*& command);
// The cursor one element on or back, round from one end to the other.
void stepElement(PathC& path, bool forward);
// Left or right on the element number steps the path's cursor (true then).
// Editing the last element refuses the step with a beep (the command
// answered): stepping would leave an inner element to be replaced or
// removed, and a profile a gap.
bool stepOnKey(EventC* event, CommandC*& command, const EventHandlerC* numberField, bool editing, PathC* path);
// The built element appended, or in place of the last one; false when the
// path (null, or full) did not take it.
bool putElement(PathC* path, std::unique_ptr<SegmentC>& element, bool replaceLast);
// Drops the element under the cursor (the one being edited): the working
// point goes back to where it started, the cursor to the one before.
void dropElement(PathC& path, RoadPointC& working);
// Stores the path into the job (busy meanwhile). Refused, nothing of it is
// in the job: the working point is put back as it was before, the
// memory-full box shown, and false.
bool storePath(Road3DDataC& data, PathC& path, RoadPointC& working, const RoadPointC& before);
// Focuses the field of that id, turning to its page when another one is
// shown; false when no page holds it.
bool focusField(DialogAdgC& dialog, std::int16_t adgetId);
// A plan or profile point of the editor: name and both coordinates.
void copyPoint(RoadPointC& to, const RoadPointC& from);
} // namespace road3dedit
