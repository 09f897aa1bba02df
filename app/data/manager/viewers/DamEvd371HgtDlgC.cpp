/*
 * Shows a height transfer residual: fill copies the point id and two doubles from the record into
 * the slots bound by the line table, the residual as a distance and the second value as a
 * coordinate.
 */
#include "app/data/manager/viewers/DamEvd371HgtDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD371HGT_LINES[] = {
    {7869, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7870, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7871, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7872, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
};
} // namespace

DamEvd371HgtDlgC::DamEvd371HgtDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD371HGT_LINES, static_cast<int>(std::size(DAMEVD371HGT_LINES)), TITLE_TEXT)
{}

void DamEvd371HgtDlgC::fill(FSHeightTransferResidualC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getResidual();
    lineValue(1) = record.getSecondValue();
}
