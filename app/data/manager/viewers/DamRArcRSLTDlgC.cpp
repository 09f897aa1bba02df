/*
 * Shows the reference arc's four ids and two distances, copied by fill into the slots that the
 * line table binds to dialog lines.
 */
#include "app/data/manager/viewers/DamRArcRSLTDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARCRSLT_LINES[] = {
    {10704, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10705, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10706, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {10707, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
    {10708, DamEvd3XDlgC::LINE_POINT_NO, 0, 4},
    {10709, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10710, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
};
} // namespace

DamRArcRSLTDlgC::DamRArcRSLTDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMRARCRSLT_LINES, static_cast<int>(std::size(DAMRARCRSLT_LINES)), TITLE_TEXT)
{}

// The ids use texts 1 to 4, leaving 0 to the title, and all four have point number rows. The
// values start again at double 0, so getValue2 fills double 1 on row 10710.
void DamRArcRSLTDlgC::fill(FSRefArcResultC& record)
{
    lineText(1).format("%s", record.getId1());
    lineText(2).format("%s", record.getId2());
    lineText(3).format("%s", record.getId3());
    lineText(4).format("%s", record.getId4());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
}
