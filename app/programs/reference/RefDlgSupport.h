#pragma once
#include <cstdint>

class AutoNumTextAdgC;
class CommandC;
class EventC;
class EventHandlerC;
class FixStringT;
class FSFieldbookItemC;
class PointLookupC;
class RefLineApplC;
class RLIDataC;
class SoftkeysAdgC;
class UserDialogAdgC;

// Small steps the reference line and arc program and its dialogs share.

// Replaces the command with the inert one.
void refReplaceWithNop(CommandC*& command);

// The program goes to the step and its replace command takes the place of
// the command; without a program the command becomes the inert one.
void refGoToStep(RefLineApplC* program, std::int32_t group, std::int32_t step, CommandC*& command);

// A key goes to the focused field first; with userKeysBeep a user or system
// key the field leaves unanswered only beeps. The command, aimed at the
// dialog when it has no target, then passes the dialog's filterCommand.
// Other events go the dialog's usual way.
void refDialogHandleEvent(UserDialogAdgC& dialog, EventC* event, CommandC*& command, bool userKeysBeep);

// The EDM settings, started for the program (its application id, 115
// without the data object) in place of the command; without them the box
// that says they are not available and the inert command.
void refStartEdmSettings(const RLIDataC* data, CommandC*& command);

// The job's point search of the program (points of kind 2) started in
// place of the command for the pattern; taken is the search's flag.
void refStartPointSearch(PointLookupC& lookup, const FixStringT& pattern, bool taken, CommandC*& command);

// What the commit of a measuring dialog's point id or reflector height did.
enum RefCommitT
{
    REF_COMMIT_NONE = 0,
    REF_COMMIT_POINT_ID = 1,
    REF_COMMIT_REFLECTOR = 2,
};
// A committed point id is checked against the job's (a double id asks
// what to do); a committed reflector height becomes the instrument's
// (system value 87). NONE, and nothing done, for another sender.
RefCommitT refCommitIdOrReflector(const EventHandlerC* from, const EventHandlerC* idField, FixStringT& pointId,
                                  const EventHandlerC* reflectorField, double reflector);

// The current value of a system value; INVALID_DOUBLE without one.
double refCurrentValue(unsigned short id);

// The station's easting, northing and height (system values 84 to 86);
// INVALID_DOUBLE for one that cannot be read.
void refReadStation(double (&station)[3]);

// The data object's line (base points 1 and 2, station, rotation and
// shifts) into the geometry state.
void refSetRefLineOf(const RLIDataC& data);

// The stake target at along, offset and height difference from the data
// object's line.
void refSetLineTargetOf(const RLIDataC& data, double along, double offset, double heightDiff);

// The common fields of a record of the program: now, the program's id and
// sub-id and the current job (system text 913).
void refFillRecordHead(FSFieldbookItemC& record, const RLIDataC& data);

// A menu of numbered lines with a softkey each: the lines from firstLine
// on, the softkeys from firstSoftkey on the bar, all sending the dialog's
// command. A dialog holds it as a member, so the adgets go after its
// destructor has hidden it.
struct RefNumberedMenuT
{
    static constexpr int MAX_LINES = 5;

    RefNumberedMenuT(int lineCount, std::int16_t firstLine, std::int16_t bar, std::int16_t firstSoftkey,
                     CommandC* command);
    ~RefNumberedMenuT();
    RefNumberedMenuT(const RefNumberedMenuT&) = delete;
    RefNumberedMenuT& operator=(const RefNumberedMenuT&) = delete;

    // The command's sender is a line or the bar.
    bool isSender(const EventHandlerC* from) const;
    // The line (from 0) the sender chose by its number or its softkey; -1
    // for none.
    int chosen(const EventHandlerC* from) const;

    int count;
    std::int16_t firstKey;
    AutoNumTextAdgC* lines[MAX_LINES];
    SoftkeysAdgC* softkeys;
};
