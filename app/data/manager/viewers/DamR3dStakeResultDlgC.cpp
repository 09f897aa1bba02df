/*
 * Shows a stake or check result as a name, nine numbers and a side text. The table fixes the order
 * and format of the lines, and fill gathers the values in that order. The side lookup is static,
 * so the slope result viewer uses it without an instance of this class.
 */
#include "app/data/manager/viewers/DamR3dStakeResultDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR3DSTAKERESULT_LINES[] = {
    {10469, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10470, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10471, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10472, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10473, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10474, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10475, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
    {10476, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 5},
    {10477, DamEvd3XDlgC::LINE_DISTANCE, 0, 6},
    {10478, DamEvd3XDlgC::LINE_COORDINATE, 0, 7},
    {10479, DamEvd3XDlgC::LINE_DISTANCE, 0, 8},
    {10480, DamEvd3XDlgC::LINE_TEXT, 0, 2},
};
} // namespace

DamR3dStakeResultDlgC::DamR3dStakeResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR3DSTAKERESULT_LINES,
                 static_cast<int>(std::size(DAMR3DSTAKERESULT_LINES)), TITLE_TEXT)
{}

// The value numbers follow the layout, not the record's order. For example, getValue(3) comes
// last, in double 8 on row 10479.
void DamR3dStakeResultDlgC::fill(FSR3dStakeCheckResultC& record)
{
    lineText(1).assignNarrow(record.getName());
    lineValue(0) = record.getValue(1);
    lineValue(1) = record.getValue(4);
    lineValue(2) = record.getValue(2);
    lineValue(3) = record.getValue(8);
    lineValue(4) = record.getValue(5);
    // Value 11 must go to double 5, the only row with the angle difference format.
    lineValue(5) = record.getValue(11);
    lineValue(6) = record.getValue(12);
    lineValue(7) = record.getValue(6);
    lineValue(8) = record.getValue(3);
    sideText(record.getSecondMode(), lineText(2));
}

// Writes straight into the caller's text, so each viewer passes its own slot.
void DamR3dStakeResultDlgC::sideText(int side, FixStringT& text)
{
    static const TEXT_ID sides[] = {12800, 12801, 12802};
    // Both bounds guard the array index: side 2 loads 12802, while -1 or 3 clears the text and
    // leaves nothing from an earlier record.
    if (side >= 0 && side <= 2)
        text.loadText(sides[side]);
    else
        text.clear();
}
