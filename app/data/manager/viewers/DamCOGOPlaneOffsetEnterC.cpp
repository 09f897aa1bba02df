#include "app/data/manager/viewers/DamCOGOPlaneOffsetEnterC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOPLANEOFFSETENTER_LINES[] = {
    {15409, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {15410, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {15411, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {15412, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {15413, DamEvd3XDlgC::LINE_TEXT, 0, 4},
};
} // namespace

DamCOGOPlaneOffsetEnterC::DamCOGOPlaneOffsetEnterC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMCOGOPLANEOFFSETENTER_LINES,
                     static_cast<int>(std::size(DAMCOGOPLANEOFFSETENTER_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamCOGOPlaneOffsetEnterC::fillLines(FSCogoPlaneOffsetEnterC& record)
{
    // The stored task text is not shown: the header names the task.
    lineText(1).format("%s", record.getPlanePointId1());
    lineText(2).format("%s", record.getPlanePointId2());
    lineText(3).format("%s", record.getPlanePointId3());
    lineText(4).format("%s", record.getPointId());
}
