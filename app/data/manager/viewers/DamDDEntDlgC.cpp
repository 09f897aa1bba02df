/*
 * Shows two point ids, each followed by its distance, and leaves the task's name to the base,
 * whose fill calls fillLines first and writes that name afterwards.
 */
#include "app/data/manager/viewers/DamDDEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMDDENT_LINES[] = {
    {10630, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10631, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10632, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10633, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10634, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
};
} // namespace

DamDDEntDlgC::DamDDEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMDDENT_LINES,
                     static_cast<int>(std::size(DAMDDENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamDDEntDlgC::fillLines(FSDDEntC& record)
{
    // Text 0 belongs to the title, so text n goes with distance n - 1: text 2 stands above value
    // 1.
    lineText(1).format("%s", record.getPointId1());
    lineValue(0) = record.getDistance1();
    lineText(2).format("%s", record.getPointId2());
    lineValue(1) = record.getDistance2();
}
