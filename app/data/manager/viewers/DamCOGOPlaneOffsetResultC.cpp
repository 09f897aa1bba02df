/*
 * Presents a plane offset result, the table linking each line to the text or value that fillLines
 * takes from the record.
 */
#include "app/data/manager/viewers/DamCOGOPlaneOffsetResultC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOPLANEOFFSETRESULT_LINES[] = {
    {15119, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {15120, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {15121, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {15122, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {15123, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {15124, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamCOGOPlaneOffsetResultC::DamCOGOPlaneOffsetResultC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMCOGOPLANEOFFSETRESULT_LINES,
                     static_cast<int>(std::size(DAMCOGOPLANEOFFSETRESULT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

// The height shares the coordinate line type with easting and northing, while the offset, value 3,
// uses the distance type. Each index here must agree with its table row.
void DamCOGOPlaneOffsetResultC::fillLines(FSCogoPlaneOffsetResultC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
    lineValue(2) = record.getHeight();
    lineValue(3) = record.getOffset();
}
