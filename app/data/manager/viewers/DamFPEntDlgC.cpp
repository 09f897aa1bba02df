/*
 * Shows the entry of a line-line task: four point ids, two offsets and the stored task label, each
 * put into the slot its table row names.
 */
#include "app/data/manager/viewers/DamFPEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMFPENT_LINES[] = {
    {10644, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10645, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10646, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10647, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {10648, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {10649, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10650, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10651, DamEvd3XDlgC::LINE_TEXT, 0, 5},
};
} // namespace

// The row count comes from the array itself, so a new row needs no change here, only a slot filled
// in fillLines.
DamFPEntDlgC::DamFPEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMFPENT_LINES,
                     static_cast<int>(std::size(DAMFPENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamFPEntDlgC::fillLines(FSFPEntC& record)
{
    // The ids take texts 1 to 4 in record order. The label is text 5 although its row, 10651,
    // comes after both distances, since texts and doubles are counted separately.
    lineText(1).format("%s", record.getPointId1());
    lineText(2).format("%s", record.getPointId2());
    lineText(3).format("%s", record.getPointId3());
    lineText(4).format("%s", record.getPointId4());
    lineValue(0) = record.getOffset1();
    lineValue(1) = record.getOffset2();
    // The task text as stored, in the language of its day.
    lineText(5).format("%s", record.getTaskLabel());
}
