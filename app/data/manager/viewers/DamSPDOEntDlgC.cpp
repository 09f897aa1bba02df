/*
 * Shows the two line point ids and the two distances of one entry. The constructor passes a title
 * and a task text to the COGO viewer base, and fillLines writes only from text 1 on, leaving text
 * 0, the title line's, alone. The indexes must agree with the table's last column.
 */
#include "app/data/manager/viewers/DamSPDOEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMSPDOENT_LINES[] = {
    {10674, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10675, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10676, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10677, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10678, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
};
} // namespace

DamSPDOEntDlgC::DamSPDOEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMSPDOENT_LINES,
                     static_cast<int>(std::size(DAMSPDOENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamSPDOEntDlgC::fillLines(FSSPDOEntC& record)
{
    lineText(1).format("%s", record.getLineStartId());
    lineText(2).format("%s", record.getLineEndId());
    lineValue(0) = record.getDistance();
    lineValue(1) = record.getOffset();
}
