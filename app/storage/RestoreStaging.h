#pragma once
#include <string>
#include <vector>

// The staging folder of the backup restore, "<internal memory>\Restore.tmp",
// and the one step that switches the instrument to what was staged there.
//
// Every part of a restore is staged first: the copies of a stage ("DB",
// "Formats", "System") in "<stage>", the configuration set in "Settings".
// Nothing of the instrument changes while they are. Then the switch mark
// "Switch" is written (synced, renamed into place): from it on the restore
// is completed, never undone. The switch then puts each stage's instrument
// files aside into "<stage>-old", marks "<stage>.in" once they all are
// aside, moves the copies in (each a rename), applies the set and saves the
// pools; last it removes the folders aside, the mark, then the rest.
// A start that finds the mark completes the switch (every step may run
// again) when the staging is what the mark lists (each copy by its size and
// checksum, no other file), else discards it; one that finds staging
// without the mark discards the staging.
namespace restorestaging
{
// One stage the switch replaces files of: the instrument file named keep
// (languages: the configured one) stays.
struct SwitchStageT
{
    std::u16string stage;
    std::u16string keep;
};

// Applies a staged configuration set to the statuses and saves the pools:
// true when every line was applied. The set's reader sits above the
// storage; the composition root installs it.
using SettingsApplierT = bool (*)(const std::u16string& setFile);
void installSettingsApplier(SettingsApplierT applier);

std::u16string stagingRoot();
// The instrument folder the stage replaces files in.
std::u16string stageTarget(const std::u16string& stage);
// The stage's mark that the instrument's files are all aside.
std::u16string movingInMark(const std::u16string& stage);
// The mark that the restore switches: written last, after every stage.
std::u16string switchMark();
// Where the configuration set is staged.
std::u16string settingsFolder();

// Writes the switch mark naming the stages, every staged copy and the
// staged set's file name (empty: none), each copy and the set with its
// size and checksum, the staged copies synced before it: false when it
// could not be written (nothing switched then).
bool markSwitch(const std::vector<SwitchStageT>& stages, const std::u16string& setFile);
// How a switch ended: done; done with a line of the set not applied;
// stopped by a move that failed or a mark that cannot be read (the mark
// stays); discarded because what the mark names is not all staged (the
// mark and the staging gone, the instrument's files as they were).
enum class SwitchResultT
{
    Completed,
    SettingsNotWhole,
    Stopped,
    Discarded,
};
// Completes the switch the mark names; every step may have run before.
// Before the first move it checks that the staging is what the mark lists
// (each copy by size and checksum, no file it does not list; a mark of an
// earlier version by names as that version did, the earliest by the
// stages' folders) and discards the switch when not. renamesBeforeCut >= 0 stops it after that many steps as
// a power cut would (tests).
SwitchResultT completeSwitch(int renamesBeforeCut = -1);
// Why a switch was discarded: the copy (or stage folder) the mark names
// is missing, a copy differs from what the mark holds of it, or a file of
// the staging is not in the mark.
enum class DiscardCauseT
{
    None,
    Missing,
    Changed,
    Unlisted,
};
struct DiscardNoteT
{
    std::u16string file;
    DiscardCauseT cause = DiscardCauseT::None;
};
// The last discarded switch's first file that did not match, taken once:
// the user is told (a start's discard has no dialog of its own).
bool takeDiscardNote(DiscardNoteT& note);
// A start's look at the staging folder: with the mark the switch is
// completed, without it the staging is discarded (files an earlier version
// left aside without the switch mark come back). Run at the start before
// anything reads the files or statuses a restore replaces, and before a
// restore.
void recoverInterrupted();
} // namespace restorestaging
