/*
 * Lays out a computed distance-offset point: the table ties each line to a text or value index,
 * and fillLines puts the record's data there.
 */
#include "app/data/manager/viewers/DamCOGODODlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGODO_LINES[] = {
    {10557, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10558, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10559, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {10560, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10561, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10562, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamCOGODODlgC::DamCOGODODlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMCOGODO_LINES,
                     static_cast<int>(std::size(DAMCOGODO_LINES)), TITLE_TEXT, TASK_TEXT)
{}

// Values 0 and 1 go to coordinate lines, 2 and 3 to distance lines. The values are all set alike,
// so a swapped index would compile and show a number under the wrong line.
void DamCOGODODlgC::fillLines(FSDOResultC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
    lineValue(2) = record.getDistance();
    lineValue(3) = record.getOffset();
}
