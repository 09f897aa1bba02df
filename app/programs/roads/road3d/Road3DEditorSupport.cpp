/*
 * Carries out the dialog changes and path edits the alignment editors have in common. Dialog
 * changes all end in one helper that puts a dialog command into the caller's command slot, to be
 * executed by the road program. The element functions work through the path's cursor, so they
 * depend on where it stands and some of them move it. A command that gets replaced is deleted
 * first, so callers must not hold on to it.
 */
#include "app/programs/roads/road3d/Road3DEditorSupport.h"

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/alignment/SegmentC.h"
#include "app/programs/roads/alignment/RoadPointC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DSureToTerminateDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "platform/CoreTypes.h"

namespace road3dedit
{
namespace
{
// Frees the command already in the slot, then fills the slot with one for the next dialog, which
// has received the current dialog's program beforehand.
void issue(CommonBaseDlg& current, CommonBaseDlg* next, DLG_OP operation, CommandC*& command)
{
    delete command;
    command = nullptr;
    Road3DApplC* application = current.getApplication();
    next->setApplication(application);
    auto* dialogCommand = new DlgCmdC();
    dialogCommand->setOperation(next, operation);
    dialogCommand->setExecutor(application);
    command = dialogCommand;
}
} // namespace

bool isSet(double value)
{
    // Comparisons with NaN are false, so this single test rejects NaN as well as INVALID_DOUBLE.
    return value < INVALID_DOUBLE;
}

void replaceDialog(CommonBaseDlg& current, CommonBaseDlg* next, CommandC*& command)
{
    issue(current, next, DLG_OP_REPLACE, command);
}

void openDialog(CommonBaseDlg& current, CommonBaseDlg* next, CommandC*& command)
{
    issue(current, next, DLG_OP_OPEN, command);
}

void backToSelection(CommonBaseDlg& current, CommandC*& command)
{
    replaceDialog(current, new SelAlignFilesDlg(), command);
}

bool confirmLeave()
{
    Road3DSureToTerminateDlgC box;
    return box.run() != 0;
}

void leaveEditor(CommonBaseDlg& current, bool askFirst, CommandC*& command)
{
    // A command already present means the event has been answered, and leaving now would discard
    // it.
    if (command != nullptr)
        return;
    if (askFirst && !confirmLeave())
    {
        command = new NopCmdC();
        return;
    }
    backToSelection(current, command);
}

void stepElement(PathC& path, bool forward)
{
    if (forward)
    {
        path.next();
        // Going on from the last element puts the cursor past the end, from where it wraps. With
        // three elements, forward from the third gives the first, and back from the first gives
        // the third.
        if (path.isPastEnd())
            path.toFirst();
    }
    else if (path.isAtFirst())
    {
        path.toLast();
    }
    else
    {
        path.previous();
    }
}

bool stepOnKey(EventC* event, CommandC*& command, const EventHandlerC* numberField, bool editing, PathC* path)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return false;
    const std::int32_t code = key->getKeyCode();
    if (code != KEY_LEFT && code != KEY_RIGHT)
        return false;
    const bool onNumber = command != nullptr && command->getTarget() == numberField;
    // While editing, a key that nobody answered is refused as well. A command aimed at another
    // field passes untouched, so left and right keep working there.
    if (editing && (onNumber || command == nullptr))
    {
        devBeepAlarm();
        delete command;
        command = new NopCmdC();
        // False although the key is answered, because true is reserved for a cursor that has
        // moved.
        return false;
    }
    if (!onNumber || path == nullptr || path->count() == 0)
        return false;
    stepElement(*path, code == KEY_RIGHT);
    return true;
}

bool putElement(PathC* path, std::unique_ptr<SegmentC>& element, bool replaceLast)
{
    if (path == nullptr)
        return false;
    if (!replaceLast)
        return path->append(element);
    path->toLast();
    return path->replaceAt(element, path->currentIndex());
}

void dropElement(PathC& path, RoadPointC& working)
{
    if (path.currentSegment() == nullptr)
        return;
    // Read before the cursor moves, since the removal must hit the edited element. With the cursor
    // at 2, it goes to 1, the working point takes the end of element 1, and element 2 is removed.
    const std::uint16_t index = path.currentIndex();
    if (path.isAtFirst())
    {
        copyPoint(working, path.currentSegment()->getStartPoint());
    }
    else
    {
        path.previous();
        if (SegmentC* before = path.currentSegment())
            copyPoint(working, before->getEndPoint());
    }
    path.removeAt(index);
}

bool storePath(Road3DDataC& data, PathC& path, RoadPointC& working, const RoadPointC& before)
{
    bool stored = false;
    {
        // The busy state lasts for this block only, so it is over before the memory-full box runs.
        BusyStateGuardC busy;
        stored = data.storeAlignment(path);
    }
    if (stored)
        return true;
    working = before;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

bool focusField(DialogAdgC& dialog, std::int16_t adgetId)
{
    if (dialog.focusById(adgetId))
        return true;
    auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
    if (tree == nullptr)
        return false;
    const int shown = tree->getCurrentPageIndex();
    for (int page = 0; page < tree->getPageCount(); ++page)
    {
        if (page == shown)
            continue;
        // The page has to be turned before the field can be focused on it. A page that holds the
        // field stays shown; if none does, the page shown at the start is selected again.
        tree->selectPage(page);
        if (dialog.focusById(adgetId))
            return true;
    }
    tree->selectPage(shown);
    return false;
}

void copyPoint(RoadPointC& to, const RoadPointC& from)
{
    to.setName(from.getName());
    to.setX(from.getX());
    to.setY(from.getY());
}
} // namespace road3dedit
