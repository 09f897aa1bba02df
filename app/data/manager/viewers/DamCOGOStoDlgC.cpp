#include "app/data/manager/viewers/DamCOGOStoDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOSTO_LINES[] = {
    {10572, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10573, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10574, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10575, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10576, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 2},
    {10577, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10578, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamCOGOStoDlgC::DamCOGOStoDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMCOGOSTO_LINES, static_cast<int>(std::size(DAMCOGOSTO_LINES)), TITLE_TEXT)
{}

void DamCOGOStoDlgC::fill(FSCOGOStoResultC& record)
{
    lineText(1).format("%s", record.getPointId());
    // Stored as the target point's height, then the reflector height.
    lineValue(0) = record.getTargetHeight();
    lineValue(1) = record.getDesignHeight();
    lineValue(2) = record.getAngleDifference();
    lineValue(3) = record.getDistanceDifference();
    lineValue(4) = record.getHeightDifference();
}
