/*
 * Shows a traverse's tolerances behind an on/off text. A record that is switched off takes the
 * same path as one that could not be filled, so the two look alike in the dialog.
 */
#include "app/data/manager/viewers/DamTraToleranceDlgC.h"

#include <iterator>

#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRATOLERANCE_LINES[] = {
    {14950, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14951, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {14952, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {14953, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {14954, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {14955, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {14956, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamTraToleranceDlgC::DamTraToleranceDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMTRATOLERANCE_LINES,
                 static_cast<int>(std::size(DAMTRATOLERANCE_LINES)), TITLE_TEXT)
{}

void DamTraToleranceDlgC::fill(FSTraToleranceC& record)
{
    if (record.getSwitch() == 0)
    {
        // The record may still hold numbers while switched off; returning here keeps them from
        // being shown.
        fillFailed();
        return;
    }
    lineText(1).loadText(17001);
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
    lineValue(3) = record.getValue4();
    lineValue(4) = record.getValue5();
}

void DamTraToleranceDlgC::fillFailed()
{
    // Switched off: the title stays as it is.
    lineText(1).loadText(17002);
    // The addresses are those of the bound doubles, so the loop overwrites what the lines display.
    // A value line added to the table needs its index here as well, or it would keep the previous
    // record's number.
    for (double* unset : {&lineValue(0), &lineValue(1), &lineValue(2), &lineValue(3), &lineValue(4)})
        *unset = INVALID_DOUBLE;
}
