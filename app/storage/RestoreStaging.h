#pragma once
#include <string>

// The staging folder of the backup restore, "<internal memory>\Restore.tmp",
// and what a restore that ended before its end (a crash, a power cut) left
// there. Each stage ("DB", "Formats", "System") copies into "<stage>", puts
// the instrument's files aside into "<stage>-old", marks "<stage>.in" once
// they all are aside, moves its copies in, and removes the folders and then
// the mark.
namespace restorestaging
{
std::u16string stagingRoot();
// The instrument folder the stage replaces files in.
std::u16string stageTarget(const std::u16string& stage);
// The stage's mark that the instrument's files are all aside: from here on
// the stage is completed, never undone.
std::u16string movingInMark(const std::u16string& stage);
// Brings each stage to the state before it (files still being put aside
// move back) or after it (copies still to be moved in move in), then removes
// the staging folder. Run before the job storage opens and before a restore.
void recoverInterrupted();
} // namespace restorestaging
