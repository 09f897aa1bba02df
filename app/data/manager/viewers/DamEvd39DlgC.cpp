/*
 * Shows the offsets stored with a point: fill copies the point id and the three offsets, in stored
 * order, into the slots bound by the line table. The slot numbers in fill and in the table's last
 * column must change together.
 */
#include "app/data/manager/viewers/DamEvd39DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD39_LINES[] = {
    {7549, DamEvd3XDlgC::LINE_TITLE, 0, 0},    {7550, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7551, DamEvd3XDlgC::LINE_DISTANCE, 0, 0}, {7552, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7553, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DamEvd39DlgC::DamEvd39DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD39_LINES, static_cast<int>(std::size(DAMEVD39_LINES)), TITLE_TEXT)
{}

void DamEvd39DlgC::fill(FS3DOffsetC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getFirstOffset();
    lineValue(1) = record.getSecondOffset();
    lineValue(2) = record.getThirdOffset();
}
