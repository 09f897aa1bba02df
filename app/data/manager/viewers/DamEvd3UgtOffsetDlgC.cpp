/*
 * Shows an offset of the mining program: fill copies the point id and eight values into the slots
 * bound by the line table, then turns the kind byte into a text. One group of three distances is
 * shown in another order than it is stored.
 */
#include "app/data/manager/viewers/DamEvd3UgtOffsetDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3UGTOFFSET_LINES[] = {
    {10929, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10930, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10931, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10932, DamEvd3XDlgC::LINE_ANGLE, 0, 1},
    {10933, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10934, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10935, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
    {10936, DamEvd3XDlgC::LINE_COORDINATE, 0, 5},
    {10937, DamEvd3XDlgC::LINE_COORDINATE, 0, 6},
    {10938, DamEvd3XDlgC::LINE_DISTANCE, 0, 7},
    {10939, DamEvd3XDlgC::LINE_TEXT, 0, 2},
};
} // namespace

DamEvd3UgtOffsetDlgC::DamEvd3UgtOffsetDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3UGTOFFSET_LINES,
                 static_cast<int>(std::size(DAMEVD3UGTOFFSET_LINES)), TITLE_TEXT)
{}

void DamEvd3UgtOffsetDlgC::fill(FSUgtOffsetC& record)
{
    lineText(1).assignNarrow(record.getPointId());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    // Stored A, B, C; shown C, A, B.
    lineValue(3) = record.getValue3();
    lineValue(4) = record.getValue4();
    lineValue(2) = record.getValue5();
    lineValue(5) = record.getValue6();
    lineValue(6) = record.getValue7();
    lineValue(7) = record.getValue8();
    static const TEXT_ID kinds[] = {19680, 19681, 19682, 19683};
    const int kind = record.getByteValue();
    // Kinds count from 1 and the array from 0, so kind 3 loads kinds[2], text 19682. Any other
    // byte, 0 included, gives an empty line.
    if (kind >= 1 && kind <= 4)
        lineText(2).loadText(kinds[kind - 1]);
    else
        lineText(2).clear();
}
