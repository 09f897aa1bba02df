#include "app/data/manager/viewers/DamEvd371DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD371_LINES[] = {
    {7494, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7495, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7496, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 0},
    {7497, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7498, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7499, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
    // Not 7500 and 7501: the orientation residual's viewer and its position
    // line have those ids, and an adget id is one adget's while it lives.
    {DamEvd371DlgC::FIFTH_LINE, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
    {DamEvd371DlgC::SIXTH_LINE, DamEvd3XDlgC::LINE_COORDINATE, 0, 5},
};
} // namespace

DamEvd371DlgC::DamEvd371DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD371_LINES, static_cast<int>(std::size(DAMEVD371_LINES)), TITLE_TEXT)
{}

void DamEvd371DlgC::fill(FSStationResidualC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getHzResidual();
    lineValue(1) = record.getDistanceResidual();
    lineValue(2) = record.getHeightResidual();
    lineValue(3) = record.getFourthValue();
    lineValue(4) = record.getFifthValue();
    lineValue(5) = record.getSixthValue();
}
