/*
 * Shows one staked point in a dialog that serves two kinds of record. The sign test on the
 * record's label decides the title and the edit states of the lines, after which every value is
 * copied whatever the kind. The kind is worked out anew in each fill, so states left by the
 * previous record are overwritten.
 */
#include "app/data/manager/viewers/DamRliTargetPointDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRLITARGETPOINT_LINES[] = {
    {15069, DamEvd3XDlgC::LINE_TITLE, 0, 0},      {15070, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {15071, DamEvd3XDlgC::LINE_COORDINATE, 0, 0}, {15072, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {15073, DamEvd3XDlgC::LINE_COORDINATE, 0, 2}, {15074, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
    {15075, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},   {15076, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {15077, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},   {15078, DamEvd3XDlgC::LINE_DISTANCE, 0, 6},
    {15079, DamEvd3XDlgC::LINE_TEXT, 0, 3},       {15080, DamEvd3XDlgC::LINE_DISTANCE, 0, 7},
};
// The grid lines and the segment lines; the line value (15078) belongs to both.
const std::int16_t DAMRLITARGETPOINT_GRID[] = {15074, 15075};
// An id listed here must also stand in the line table, and a line special to one kind belongs in
// just one of the two lists.
const std::int16_t DAMRLITARGETPOINT_SEGMENT[] = {15076, 15077, 15079, 15080};
const std::int16_t DAMRLITARGETPOINT_LINE_VALUE = 15078;
} // namespace

DamRliTargetPointDlgC::DamRliTargetPointDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMRLITARGETPOINT_LINES,
                 static_cast<int>(std::size(DAMRLITARGETPOINT_LINES)), SEGMENT_TITLE)
{}

bool DamRliTargetPointDlgC::isGridPoint(const char* pointId)
{
    // Only the first character counts: "+12" and "-3" are grid points, "12+" is not. The null test
    // must come before the character is read.
    return pointId != nullptr && (pointId[0] == '+' || pointId[0] == '-');
}

void DamRliTargetPointDlgC::fill(FSRefLineTargetPointC& record)
{
    // The record's first text is the point id, the second the segment and
    // the third the method.
    const bool grid = isGridPoint(record.getLabel());
    lineText(0).loadText(grid ? GRID_TITLE : SEGMENT_TITLE);
    for (std::int16_t lineId : DAMRLITARGETPOINT_GRID)
        setLineEditState(lineId, grid ? 0 : 1);
    for (std::int16_t lineId : DAMRLITARGETPOINT_SEGMENT)
        setLineEditState(lineId, grid ? 1 : 0);
    // Set on each fill because the line is in neither list and applies to both kinds.
    setLineEditState(DAMRLITARGETPOINT_LINE_VALUE, 0);
    lineText(1).format("%s", record.getLabel());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
    lineValue(2) = record.getHeight();
    lineValue(3) = record.getValue4();
    lineValue(4) = record.getValue5();
    lineValue(5) = record.getValue6();
    lineValue(6) = record.getValue7();
    lineValue(7) = record.getValue8();
    lineText(2).format("%s", record.getPointId());
    lineText(3).format("%s", record.getSecondId());
}
