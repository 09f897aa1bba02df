/*
 * Fills three text lines with the ids of a line's start, its end and a point; the base's fill
 * calls fillLines and then writes the task's name.
 */
#include "app/data/manager/viewers/DamDOEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMDOENT_LINES[] = {
    {10661, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10662, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10663, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10664, DamEvd3XDlgC::LINE_TEXT, 0, 3},
};
} // namespace

DamDOEntDlgC::DamDOEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMDOENT_LINES,
                     static_cast<int>(std::size(DAMDOENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamDOEntDlgC::fillLines(FSDOEntC& record)
{
    lineText(1).format("%s", record.getLineStartId());
    lineText(2).format("%s", record.getLineEndId());
    lineText(3).format("%s", record.getPointId());
}
