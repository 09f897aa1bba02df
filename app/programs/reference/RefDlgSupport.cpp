/*
 * Common steps for the reference program's dialogs: swapping commands, routing keys, starting
 * other applications, passing the data object's line to the geometry state, filling record heads
 * and running a numbered menu. Where a function replaces a command, it deletes the one passed in
 * and stores the new one through the same reference, so a caller must keep no other pointer to the
 * old one. The functions hold no state of their own; only the menu owns adgets for its lifetime.
 */
#include "app/programs/reference/RefDlgSupport.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/RefPointDlgFields.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/PointIds.h"
#include "app/services/PointLookupC.h"
#include "app/storage/FSFieldbookItemC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short REFDLG_JOB_TEXT = 913;
constexpr unsigned short REFDLG_REFLECTOR = 87;
// The program's code where there is no data object, and for the point
// search with its item filter of kind 2.
constexpr std::uint8_t REFDLG_PROGRAM_CODE = 115;
constexpr std::int32_t REFDLG_SEARCH_FILTER = 2;
// The EDM settings' entry name for the "not available" box.
constexpr TEXT_ID REFDLG_EDM_NAME = 277;
} // namespace

void refReplaceWithNop(CommandC*& command)
{
    // Deleting null does nothing, so this also serves when no command has come up yet.
    delete command;
    command = new NopCmdC();
}

void refGoToStep(RefLineApplC* program, std::int32_t group, std::int32_t step, CommandC*& command)
{
    if (program == nullptr)
    {
        refReplaceWithNop(command);
        return;
    }
    // The program moves first, so its replace command is fetched with the new step already set.
    program->goToStep(group, step);
    delete command;
    command = program->replaceCommand();
}

void refDialogHandleEvent(UserDialogAdgC& dialog, EventC* event, CommandC*& command, bool userKeysBeep)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        // The qualified name bypasses virtual dispatch; a plain call would return to the dialog's
        // override and, where that calls this function, never end.
        dialog.UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = dialog.getNextHandler())
        next->handleEvent(event, command);
    // A command still null means the focused field did not answer the key. The inert command then
    // marks it as handled.
    if (command == nullptr && userKeysBeep)
    {
        const std::int32_t code = key->getKeyCode();
        if (code == KEY_USER1 || code == KEY_USER2 || code == KEY_SYSTEM)
        {
            devBeepAlarm();
            command = new NopCmdC();
        }
    }
    // The target is filled in before the filter runs, and one already set is kept.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(&dialog);
    // This runs even when no command came out, so a dialog's filterCommand has to accept null.
    dialog.filterCommand(command);
}

void refStartEdmSettings(const RLIDataC* data, CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    const std::uint8_t code = data != nullptr ? data->getAppId() : REFDLG_PROGRAM_CODE;
    delete command;
    // Both a missing settings service and a failed creation reach the helper as null, which leads
    // to the same box.
    command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(code, 0) : nullptr,
                                  REFDLG_EDM_NAME);
}

void refStartPointSearch(PointLookupC& lookup, const FixStringT& pattern, bool taken, CommandC*& command)
{
    delete command;
    // The new command has to exist before the search starts, since startSearch is given it to work
    // on.
    command = new ApplCmdC(0);
    lookup.startSearch(command, pattern, REFDLG_PROGRAM_CODE, true, REFDLG_SEARCH_FILTER, taken, false);
}

RefCommitT refCommitIdOrReflector(const EventHandlerC* from, const EventHandlerC* idField, FixStringT& pointId,
                                  const EventHandlerC* reflectorField, double reflector)
{
    // The sender is recognised by its address alone, so the caller passes the very field objects
    // it shows.
    if (from == idField)
    {
        checkDoublePointId(pointId, 0, true, true);
        return REF_COMMIT_POINT_ID;
    }
    if (from == reflectorField)
    {
        devSetSysValue(REFDLG_REFLECTOR, reflector, false);
        return REF_COMMIT_REFLECTOR;
    }
    return REF_COMMIT_NONE;
}

double refCurrentValue(unsigned short id)
{
    return refPointReadValue(id, VALUE_CURRENT);
}

void refReadStation(double (&station)[3])
{
    station[0] = devGetSysValueOr(84, INVALID_DOUBLE);
    station[1] = devGetSysValueOr(85, INVALID_DOUBLE);
    station[2] = devGetSysValueOr(86, INVALID_DOUBLE);
}

void refSetRefLineOf(const RLIDataC& data)
{
    setRefLine(data.points[0], data.points[1], data.station, data.rotation, data.alongShift, data.offsetShift,
               data.heightShift);
}

void refSetLineTargetOf(const RLIDataC& data, double along, double offset, double heightDiff)
{
    // The target call takes only the two base points, so the three distances are handed over
    // beforehand.
    setLineOffset(offset);
    setLineAlong(along);
    setLineHeightDiff(heightDiff);
    setLineStakeTarget(data.points[0], data.points[1]);
}

void refFillRecordHead(FSFieldbookItemC& record, const RLIDataC& data)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A failed read may leave part of a text in the buffer, so the name is emptied and the record
    // still gets a valid string.
    if (devGetSysAscii(REFDLG_JOB_TEXT, job) != 0)
        job[0] = '\0';
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(data.getAppId());
    record.setAppSubId(data.getAppSubId());
    record.setJobName(job);
}

RefNumberedMenuT::RefNumberedMenuT(int lineCount, std::int16_t firstLine, std::int16_t bar, std::int16_t firstSoftkey,
                                   CommandC* command)
    : count(lineCount < MAX_LINES ? lineCount : MAX_LINES), firstKey(firstSoftkey), lines{}
{
    // Ids run on from the first: three lines from 100 become 100, 101 and 102, and the softkeys
    // follow the same pattern, so line and key k belong together.
    for (int k = 0; k < count; ++k)
        lines[k] = new AutoNumTextAdgC(static_cast<std::int16_t>(firstLine + k), command);
    softkeys = new SoftkeysAdgC(bar);
    for (int k = 0; k < count; ++k)
        softkeys->addSoftkey(static_cast<std::int16_t>(firstSoftkey + k), command);
}

RefNumberedMenuT::~RefNumberedMenuT()
{
    // The adgets go in the reverse order of their creation. The command they share is not deleted
    // here and stays with the caller.
    delete softkeys;
    for (int k = count - 1; k >= 0; --k)
        delete lines[k];
}

bool RefNumberedMenuT::isSender(const EventHandlerC* from) const
{
    if (from == softkeys)
        return true;
    // Stopping at count keeps a null sender from matching the unused null entries.
    for (int k = 0; k < count; ++k)
        if (from == lines[k])
            return true;
    return false;
}

int RefNumberedMenuT::chosen(const EventHandlerC* from) const
{
    for (int k = 0; k < count; ++k)
        if (from == lines[k] || (from == softkeys && softkeys->getPressedSoftkey() == firstKey + k))
            return k;
    return -1;
}
