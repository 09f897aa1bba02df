/*
 * Shows a traverse's calculated result. Most fields are copied straight into the storage bound to
 * their lines; the two precisions are first turned into ratio texts, which is why their lines are
 * text lines and not number lines. The plain number lines get their formats in the constructor,
 * before any record is filled in.
 */
#include "app/data/manager/viewers/DamTraResultsDlgC.h"

#include <iterator>

#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRARESULTS_LINES[] = {
    {15009, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {15010, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {15011, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {15012, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
    {15013, DamEvd3XDlgC::LINE_NUMBER, 0, 0},
    {15014, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {15015, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {15016, DamEvd3XDlgC::LINE_TEXT, 0, 5},
    {15017, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {15018, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 3},
    {15019, DamEvd3XDlgC::LINE_NUMBER, 0, 4},
    {15020, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
    {15021, DamEvd3XDlgC::LINE_DISTANCE, 0, 6},
    {15022, DamEvd3XDlgC::LINE_DISTANCE, 0, 7},
};

// A precision ratio is stored as its denominator; unset gives an empty line.
void traverseRatioText(double denominator, FixStringT& text)
{
    // A denominator of 25000.5 becomes "1/25000.5000". The unset value has to be caught first, or
    // it would be printed as if it were a real ratio.
    if (isValidDouble(denominator))
        text.format("1/%.4f", denominator);
    else
        text.clear();
}
} // namespace

DamTraResultsDlgC::DamTraResultsDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMTRARESULTS_LINES,
                 static_cast<int>(std::size(DAMTRARESULTS_LINES)), TITLE_TEXT)
{
    // These two ids are the table's LINE_NUMBER lines; a changed id in the table must be changed
    // here too.
    setNumberFormat(15013, 0.0, 9999.9, 0);
    setNumberFormat(15019, 0.0, 100.0, 10);
}

void DamTraResultsDlgC::fill(FSTraCalcResultC& record)
{
    // The record's third text is shown first, then its first and second, so the getter numbers do
    // not follow the line order.
    lineText(1).assignNarrow(record.getText3());
    lineText(2).assignNarrow(record.getText1());
    lineText(3).assignNarrow(record.getText2());
    lineValue(0) = record.getStationCount();
    lineValue(1) = record.getLength();
    traverseRatioText(record.getHeightPrecision(), lineText(4));
    traverseRatioText(record.getPlanPrecision(), lineText(5));
    lineValue(2) = record.getLinearMisclosure();
    lineValue(3) = record.getAngularMisclosure();
    lineValue(4) = record.getRatio();
    lineValue(5) = record.getEastingCorrection();
    lineValue(6) = record.getNorthingCorrection();
    lineValue(7) = record.getHeightCorrection();
}
