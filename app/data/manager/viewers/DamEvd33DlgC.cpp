/*
 * Turns one corrections record into lines of text. Apart from the title all lines are plain texts,
 * so fill does the formatting itself: unit services handle pressure, temperature and feet, and two
 * local helpers handle the plain numbers. Each line has its own text index, and fill rewrites them
 * all for every record.
 */
#include "app/data/manager/viewers/DamEvd33DlgC.h"

#include <iterator>

#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD33_LINES[] = {
    {7259, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7260, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7261, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7262, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {7263, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {7264, DamEvd3XDlgC::LINE_TEXT, 0, 5},
    {7265, DamEvd3XDlgC::LINE_TEXT, 0, 6},
    {7266, DamEvd3XDlgC::LINE_TEXT, 0, 7},
    {7267, DamEvd3XDlgC::LINE_TEXT, 0, 8},
    {7268, DamEvd3XDlgC::LINE_TEXT, 0, 9},
    {7269, DamEvd3XDlgC::LINE_TEXT, 0, 10},
    {7270, DamEvd3XDlgC::LINE_TEXT, 0, 11},
    {7271, DamEvd3XDlgC::LINE_TEXT, 0, 12},
    {7272, DamEvd3XDlgC::LINE_TEXT, 0, 13},
};

// An unset value gives an empty line: the formats would print the no-value
// mark as a number of 309 digits.
void correctionsWholeNumber(double value, FixStringT& text)
{
    if (isValidDouble(value))
        formatWholeNumber(value, text);
    else
        text.clear();
}
// The format must take exactly one double, since value is the sole argument passed.
void correctionsFormat(double value, const char* format, FixStringT& text)
{
    if (isValidDouble(value))
        text.format(format, value);
    else
        text.clear();
}
} // namespace

DamEvd33DlgC::DamEvd33DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD33_LINES, static_cast<int>(std::size(DAMEVD33_LINES)), TITLE_TEXT)
{}

void DamEvd33DlgC::fill(FSCorrectionsC& record)
{
    correctionsWholeNumber(record.getAtmosphericPpm(), lineText(1));
    const double projection = record.getProjectionPpm();
    const double reduction = record.getHeightReductionPpm();
    // The sum needs both parts: 12 and -8 give 4, but with either one unset the line stays empty
    // instead of passing off the other part as the total.
    const bool bothSet = isValidDouble(projection) && isValidDouble(reduction);
    correctionsWholeNumber(bothSet ? projection + reduction : INVALID_DOUBLE, lineText(2));
    correctionsWholeNumber(reduction, lineText(3));
    correctionsWholeNumber(projection, lineText(4));
    correctionsWholeNumber(record.getIndividualPpm(), lineText(5));
    // Cleared first because the formatter runs only for a set pressure; otherwise the pressure of
    // the record shown before would stay. The temperature below follows the same pattern.
    lineText(6).clear();
    if (isValidDouble(record.getPressure()))
        formatPressureText(record.getPressure(), lineText(6));
    formatWholeFeetText(record.getPressureHeight(), lineText(7));
    lineText(8).clear();
    if (isValidDouble(record.getDryTemperature()))
        formatTemperatureText(record.getDryTemperature(), lineText(8), true);
    // The doubled percent sign prints a single one: 65.0 becomes "65 %".
    correctionsFormat(record.getRelativeHumidity(), "%2.0f %%", lineText(9));
    correctionsFormat(record.getRefractionCoefficient(), "%3.2f", lineText(10));
    formatWholeFeetText(record.getReductionHeight(), lineText(11));
    formatWholeFeetText(record.getOffsetCentralMeridian(), lineText(12));
    // Width 8 with four decimals pads 0.9996 with two leading blanks.
    correctionsFormat(record.getScaleFactorCentralMeridian(), "%8.4f", lineText(13));
}
