/*
 * Binds the lines of a bearing-bearing entry to numbered texts and values, which fillLines loads
 * from the record.
 */
#include "app/data/manager/viewers/DamBBEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMBBENT_LINES[] = {
    {10602, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10603, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10604, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10605, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10606, DamEvd3XDlgC::LINE_ANGLE, 0, 1},
};
} // namespace

DamBBEntDlgC::DamBBEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMBBENT_LINES,
                     static_cast<int>(std::size(DAMBBENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

// The indices must match the last column of the table: row 10606 is bound to value 1, the second
// azimuth. Texts and values are numbered separately.
void DamBBEntDlgC::fillLines(FSBBEntC& record)
{
    lineText(1).format("%s", record.getPointId1());
    lineValue(0) = record.getAzimuth1();
    lineText(2).format("%s", record.getPointId2());
    lineValue(1) = record.getAzimuth2();
}
