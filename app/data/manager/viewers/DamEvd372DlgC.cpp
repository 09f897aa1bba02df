/*
 * Shows an orientation residual: fill copies the point id and three residuals into the slots bound
 * by the line table. The angle residual goes to slot 0, the one bound to an angle difference line,
 * and the other two are shown as distances.
 */
#include "app/data/manager/viewers/DamEvd372DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD372_LINES[] = {
    {7509, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7510, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7511, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 0},
    {7512, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7513, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DamEvd372DlgC::DamEvd372DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD372_LINES, static_cast<int>(std::size(DAMEVD372_LINES)), TITLE_TEXT)
{}

void DamEvd372DlgC::fill(FSOrientationResidualC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getAngleResidual();
    lineValue(1) = record.getDistanceResidual();
    lineValue(2) = record.getHeightResidual();
}
