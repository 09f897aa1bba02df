#include "app/data/manager/viewers/DamRefPlaneResultC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMREFPLANERESULT_LINES[] = {
    {15099, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {15100, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {15101, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {15102, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {15103, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {15104, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
    {15105, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
    {15106, DamEvd3XDlgC::LINE_COORDINATE, 0, 5},
};
} // namespace

DamRefPlaneResultC::DamRefPlaneResultC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMREFPLANERESULT_LINES,
                 static_cast<int>(std::size(DAMREFPLANERESULT_LINES)), TITLE_TEXT)
{}

void DamRefPlaneResultC::fill(FSRefPlaneResultC& record)
{
    lineText(1).format("%s", record.getPointId());
    // In both groups of three the layout shows the second value first.
    lineValue(0) = record.getValue2();
    lineValue(1) = record.getValue1();
    lineValue(2) = record.getValue3();
    lineValue(3) = record.getValue5();
    lineValue(4) = record.getValue4();
    lineValue(5) = record.getValue6();
}
