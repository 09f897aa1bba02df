#include "app/data/manager/viewers/DamProResultDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMPRORESULT_LINES[] = {
    {22179, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {22180, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {22181, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {22182, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {22183, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {22184, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {22185, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
    {22186, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
};
} // namespace

DamProResultDlgC::DamProResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMPRORESULT_LINES,
                 static_cast<int>(std::size(DAMPRORESULT_LINES)), TITLE_TEXT)
{}

void DamProResultDlgC::fill(FSProjectionResultC& record)
{
    lineText(1).format("%s", record.getPointId());
    // The layout puts north before east: the first two of the group change places.
    lineValue(0) = record.getFootNorthing();
    lineValue(1) = record.getFootEasting();
    lineValue(2) = record.getFootHeight();
    lineValue(3) = record.getAlong();
    lineValue(4) = record.getOffset();
    lineValue(5) = record.getHeightDifference();
}
