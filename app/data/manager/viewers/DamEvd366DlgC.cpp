#include "app/data/manager/viewers/DamEvd366DlgC.h"

#include <iterator>

#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD366_LINES[] = {
    {7474, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7475, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7476, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7477, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7478, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7479, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7480, DamEvd3XDlgC::LINE_ANGLE, 0, 3},
    {7481, DamEvd3XDlgC::LINE_GRADE, 0, 4},
};
} // namespace

DamEvd366DlgC::DamEvd366DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD366_LINES, static_cast<int>(std::size(DAMEVD366_LINES)), TITLE_TEXT)
{}

void DamEvd366DlgC::fill(FSTieDistanceResultC& record)
{
    lineText(1).format("%s", record.getFromPointId());
    lineText(2).format("%s", record.getToPointId());
    lineValue(0) = record.getSlopeDistance();
    const double horizontal = record.getHorizontalDistance();
    const double height = record.getHeightDifference();
    lineValue(1) = horizontal;
    lineValue(2) = height;
    lineValue(3) = record.getAzimuth();
    // Unset for two points one above the other, and for an unset distance
    // or height difference.
    const bool graded = horizontal != 0.0 && isValidDouble(horizontal) && isValidDouble(height);
    lineValue(4) = graded ? height / horizontal : INVALID_DOUBLE;
}
