/*
 * Shows a residual of the mining traverse: fill copies two texts and eight values into the slots
 * bound by the line table, three as angles, four as distances and the last as a plain number.
 * fillFailed is the counterpart that leaves the lines without data.
 */
#include "app/data/manager/viewers/DamEvd3UgtResiDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3UGTRESI_LINES[] = {
    {10849, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10850, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10851, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {10852, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10853, DamEvd3XDlgC::LINE_ANGLE, 0, 1},
    {10854, DamEvd3XDlgC::LINE_ANGLE, 0, 2},
    {10855, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10856, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
    {10857, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
    {10858, DamEvd3XDlgC::LINE_DISTANCE, 0, 6},
    {10859, DamEvd3XDlgC::LINE_NUMBER, 0, 7},
};
} // namespace

DamEvd3UgtResiDlgC::DamEvd3UgtResiDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3UGTRESI_LINES,
                 static_cast<int>(std::size(DAMEVD3UGTRESI_LINES)), TITLE_TEXT)
{
    // fillFailed relies on this lower limit of 1: widening the range to take in 0 would make its 0
    // a number to show.
    setNumberFormat(10859, 1.0, 6.0, 0);
}

void DamEvd3UgtResiDlgC::fill(FSUgtResidualC& record)
{
    lineText(1).assignNarrow(record.getFirstText());
    lineText(2).assignNarrow(record.getSecondText());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
    lineValue(3) = record.getValue4();
    lineValue(4) = record.getValue5();
    lineValue(5) = record.getValue6();
    lineValue(6) = record.getValue7();
    lineValue(7) = record.getShortValue();
}

void DamEvd3UgtResiDlgC::fillFailed()
{
    // Comes first, so that clearing cannot overwrite the 0 set for the number line.
    clearLines();
    // 0 lies outside the number's range: dashes.
    lineValue(7) = 0.0;
}
