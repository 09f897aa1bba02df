#include "app/data/manager/viewers/DamBDEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMBDENT_LINES[] = {
    {10616, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10617, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10618, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10619, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10620, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
};
} // namespace

DamBDEntDlgC::DamBDEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMBDENT_LINES,
                     static_cast<int>(std::size(DAMBDENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamBDEntDlgC::fillLines(FSBDEntC& record)
{
    // The record holds both ids before the angle; the layout shows the angle between them.
    lineText(1).format("%s", record.getPointId1());
    lineValue(0) = record.getAzimuth();
    lineText(2).format("%s", record.getPointId2());
    lineValue(1) = record.getDistance();
}
