/*
 * Copies a check point's three texts and four numbers into the dialog's bound storage. The texts
 * are narrow strings and are widened by assignNarrow rather than formatted.
 */
#include "app/data/manager/viewers/DamTraCheckPointResultsDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRACHECKPOINTRESULTS_LINES[] = {
    {14989, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14990, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {14991, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {14992, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
    {14993, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 0},
    {14994, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {14995, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {14996, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamTraCheckPointResultsDlgC::DamTraCheckPointResultsDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMTRACHECKPOINTRESULTS_LINES,
                 static_cast<int>(std::size(DAMTRACHECKPOINTRESULTS_LINES)), TITLE_TEXT)
{}

void DamTraCheckPointResultsDlgC::fill(FSTraCheckPointResultC& record)
{
    lineText(1).assignNarrow(record.getText2());
    lineText(2).assignNarrow(record.getText3());
    lineText(3).assignNarrow(record.getText1());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getValue3();
    lineValue(3) = record.getValue4();
}
