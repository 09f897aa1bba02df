/*
 * Shows the entry of an extension task as three point ids and one distance, with fillLines
 * supplying the values for the rows of the line table.
 */
#include "app/data/manager/viewers/DamExtenEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEXTENENT_LINES[] = {
    {10689, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10690, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10691, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10692, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {10693, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
};
} // namespace

DamExtenEntDlgC::DamExtenEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMEXTENENT_LINES,
                     static_cast<int>(std::size(DAMEXTENENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

// This viewer overrides fillLines, not fill, because it sits on DamCogoViewerT, which also takes
// TASK_TEXT in the constructor. Text 0 is bound to the title row, so the ids start at 1.
void DamExtenEntDlgC::fillLines(FSExtenEntC& record)
{
    lineText(1).format("%s", record.getLineStartId());
    lineText(2).format("%s", record.getLineEndId());
    lineText(3).format("%s", record.getThirdPointId());
    lineValue(0) = record.getExtension();
}
