/*
 * Shows a result of the mining traverse: fill copies two texts and five values, in stored order,
 * into the slots bound by the line table, the first value as an angle and the other four as
 * distances. Texts count from 1 here because text 0 is bound to the title line, while the doubles
 * start at 0.
 */
#include "app/data/manager/viewers/DamEvd3UgtResultDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3UGTRESULT_LINES[] = {
    {10869, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10870, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10871, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {10872, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10873, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10874, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10875, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10876, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamEvd3UgtResultDlgC::DamEvd3UgtResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3UGTRESULT_LINES,
                 static_cast<int>(std::size(DAMEVD3UGTRESULT_LINES)), TITLE_TEXT)
{}

void DamEvd3UgtResultDlgC::fill(FSUgtResultC& record)
{
    lineText(1).assignNarrow(record.getFirstText());
    lineText(2).assignNarrow(record.getSecondText());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
    lineValue(3) = record.getValue4();
    lineValue(4) = record.getValue5();
}
