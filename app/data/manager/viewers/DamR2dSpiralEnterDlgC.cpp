/*
 * Shows three entered spiral values and a text, moved from the record into the slots that the line
 * table refers to.
 */
#include "app/data/manager/viewers/DamR2dSpiralEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DSPIRALENTER_LINES[] = {
    {14709, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14710, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {14711, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {14712, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {14713, DamEvd3XDlgC::LINE_TEXT, 0, 1},
};
} // namespace

DamR2dSpiralEnterDlgC::DamR2dSpiralEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DSPIRALENTER_LINES,
                 static_cast<int>(std::size(DAMR2DSPIRALENTER_LINES)), TITLE_TEXT)
{}

// Each value lands one slot below its getter number: getValue3 fills double 2, shown on row 14712.
// The text is number 1 because the title row holds text 0.
void DamR2dSpiralEnterDlgC::fill(FSR2dSpiralEnterC& record)
{
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
    lineText(1).assignNarrow(record.getText());
}
