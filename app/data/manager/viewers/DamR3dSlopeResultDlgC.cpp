/*
 * Shows a slope stake-out result, mixing general values with the slope's own and ending in a side
 * text. The table gives the order and format of the lines, and fill picks the record value for
 * each slot. The side wording is shared with the stake result viewer.
 */
#include "app/data/manager/viewers/DamR3dSlopeResultDlgC.h"

#include <iterator>

#include "app/data/manager/viewers/DamR3dStakeResultDlgC.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR3DSLOPERESULT_LINES[] = {
    {10428, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10429, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10430, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10431, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10432, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10433, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10434, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
    {10435, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
    {10436, DamEvd3XDlgC::LINE_DISTANCE, 0, 6},
    {10437, DamEvd3XDlgC::LINE_DISTANCE, 0, 7},
    {10438, DamEvd3XDlgC::LINE_GRADE, 0, 8},
    {10439, DamEvd3XDlgC::LINE_TEXT, 0, 2},
};
} // namespace

DamR3dSlopeResultDlgC::DamR3dSlopeResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR3DSLOPERESULT_LINES,
                 static_cast<int>(std::size(DAMR3DSLOPERESULT_LINES)), TITLE_TEXT)
{}

// Value numbers are the record's, not the slots': getValue(4) fills double 1, the coordinate on
// row 10431.
void DamR3dSlopeResultDlgC::fill(FSR3dSlopeResultC& record)
{
    lineText(1).assignNarrow(record.getName());
    lineValue(0) = record.getValue(1);
    lineValue(1) = record.getValue(4);
    // Values 13 to 20 are the slope's own.
    lineValue(2) = record.getSlopeValue(1);
    // These three again come from getValue, whose numbering is separate from getSlopeValue: number
    // 5 is read from both and gives doubles 4 and 7.
    lineValue(3) = record.getValue(8);
    lineValue(4) = record.getValue(5);
    lineValue(5) = record.getValue(6);
    lineValue(6) = record.getSlopeValue(7);
    lineValue(7) = record.getSlopeValue(5);
    // Slope value 6 belongs in double 8, the one slot shown as a grade.
    lineValue(8) = record.getSlopeValue(6);
    DamR3dStakeResultDlgC::sideText(record.getSecondMode(), lineText(2));
}
