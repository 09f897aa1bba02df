/*
 * Shows a measured road point: its id, the chainage and four more values, passed from record to
 * dialog lines through numbered slots.
 */
#include "app/data/manager/viewers/DamR2dMerEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DMERENTER_LINES[] = {
    {14629, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14630, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {14631, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {14632, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {14633, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {14634, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {14635, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamR2dMerEnterDlgC::DamR2dMerEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DMERENTER_LINES,
                 static_cast<int>(std::size(DAMR2DMERENTER_LINES)), TITLE_TEXT)
{}

// The chainage sits between the first and second numbered values, so getter numbers and slots
// don't run in step: getValue1 fills double 0, but getValue2 fills double 2. Double 1 must stay
// the chainage, as row 14632 alone is a coordinate row.
void DamR2dMerEnterDlgC::fill(FSR2dMerEnterC& record)
{
    lineText(1).assignNarrow(record.getPointId());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getChainage();
    lineValue(2) = record.getValue2();
    lineValue(3) = record.getValue3();
    lineValue(4) = record.getValue4();
}
