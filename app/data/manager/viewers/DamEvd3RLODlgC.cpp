/*
 * Shows a point measured against the reference line: fill copies the point id and three values, in
 * stored order, into the slots bound by the line table, where all three are shown as distances.
 * Text 0 belongs to the title line.
 */
#include "app/data/manager/viewers/DamEvd3RLODlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3RLO_LINES[] = {
    {7578, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7579, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {7580, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7581, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7582, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DamEvd3RLODlgC::DamEvd3RLODlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3RLO_LINES, static_cast<int>(std::size(DAMEVD3RLO_LINES)), TITLE_TEXT)
{}

void DamEvd3RLODlgC::fill(FSRefLineOffsetC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
}
