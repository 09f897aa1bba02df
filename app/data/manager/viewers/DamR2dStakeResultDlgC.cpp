/*
 * Shows a road stake-out result: the point id and six numbers, which fill writes to the slots
 * named in the line table.
 */
#include "app/data/manager/viewers/DamR2dStakeResultDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DSTAKERESULT_LINES[] = {
    {14669, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14670, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {14671, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {14672, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {14673, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 2},
    {14674, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {14675, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
    {14676, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
};
} // namespace

DamR2dStakeResultDlgC::DamR2dStakeResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DSTAKERESULT_LINES,
                 static_cast<int>(std::size(DAMR2DSTAKERESULT_LINES)), TITLE_TEXT)
{}

// Getter n fills double n - 1, so getResultValue6 reaches double 5 on row 14676.
void DamR2dStakeResultDlgC::fill(FSR2dStakeResultC& record)
{
    lineText(1).assignNarrow(record.getPointId());
    lineValue(0) = record.getResultValue1();
    lineValue(1) = record.getResultValue2();
    // This value has to stay in double 2: row 14673 formats that slot as an angle difference,
    // while the other five doubles are shown as distances.
    lineValue(2) = record.getResultValue3();
    lineValue(3) = record.getResultValue4();
    lineValue(4) = record.getResultValue5();
    lineValue(5) = record.getResultValue6();
}
