/*
 * Shows a change of the reference line: fill copies four values, in stored order, into the slots
 * bound by the line table, the first as an angle and the rest as distances. It writes no text,
 * since the title is the one text line.
 */
#include "app/data/manager/viewers/DamEvd3RLSDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3RLS_LINES[] = {
    {7564, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7565, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {7566, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7567, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7568, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamEvd3RLSDlgC::DamEvd3RLSDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3RLS_LINES, static_cast<int>(std::size(DAMEVD3RLS_LINES)), TITLE_TEXT)
{}

void DamEvd3RLSDlgC::fill(FSRefLineShiftC& record)
{
    lineValue(0) = record.getShift1();
    lineValue(1) = record.getShift2();
    lineValue(2) = record.getShift3();
    lineValue(3) = record.getShift4();
}
