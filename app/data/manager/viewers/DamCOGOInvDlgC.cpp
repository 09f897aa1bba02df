/*
 * Shows an inverse as two point ids and five values, with the table choosing how each value is
 * presented and fillLines supplying it.
 */
#include "app/data/manager/viewers/DamCOGOInvDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOINV_LINES[] = {
    {10509, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10510, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10511, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10512, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10513, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10514, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10515, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10516, DamEvd3XDlgC::LINE_GRADE, 0, 4},
};
} // namespace

// The line count is taken from the table itself, so an added row is counted without a change here;
// a row with a new index also needs its assignment in fillLines.
DamCOGOInvDlgC::DamCOGOInvDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMCOGOINV_LINES,
                     static_cast<int>(std::size(DAMCOGOINV_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamCOGOInvDlgC::fillLines(FSInvResultC& record)
{
    lineText(1).format("%s", record.getFromPointId());
    lineText(2).format("%s", record.getToPointId());
    lineValue(0) = record.getAzimuth();
    lineValue(1) = record.getHorizontalDistance();
    lineValue(2) = record.getSlopeDistance();
    lineValue(3) = record.getHeightDifference();
    lineValue(4) = record.getGrade();
}
