/*
 * Shows a point staked on the reference arc as its id and three distances, using a fill of its
 * own.
 */
#include "app/data/manager/viewers/DamRarSTKPTDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARSTKPT_LINES[] = {
    {10720, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10721, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10722, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10723, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10724, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DamRarSTKPTDlgC::DamRarSTKPTDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMRARSTKPT_LINES, static_cast<int>(std::size(DAMRARSTKPT_LINES)), TITLE_TEXT)
{}

// The mode value comes first, in double 0 on row 10722, and the two shared values follow in
// doubles 1 and 2. Text 1 is the id, as text 0 is the title's.
void DamRarSTKPTDlgC::fill(FSRefArcStkPtC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getModeValue();
    lineValue(1) = record.getSharedValue1();
    lineValue(2) = record.getSharedValue2();
}
