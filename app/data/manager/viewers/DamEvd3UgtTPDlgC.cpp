/*
 * Shows one target point record by copying its fields into numbered text and double slots, which
 * the line table binds to dialog lines. The last line is a station id that has to be looked up
 * through the record's links.
 */
#include "app/data/manager/viewers/DamEvd3UgtTPDlgC.h"

#include <iterator>

#include "app/storage/FSStationC.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3UGTTP_LINES[] = {
    {10809, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10810, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10811, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {10812, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10813, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10814, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10815, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10816, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
};
} // namespace

DamEvd3UgtTPDlgC::DamEvd3UgtTPDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3UGTTP_LINES,
                 static_cast<int>(std::size(DAMEVD3UGTTP_LINES)), TITLE_TEXT)
{}

// Texts and doubles are numbered apart, so text 2 and double 2 are different slots. Text 0 belongs
// to the title row and is not written here.
void DamEvd3UgtTPDlgC::fill(FSUgtTargetPointC& record)
{
    lineText(1).assignNarrow(record.getPointId());
    lineText(2).assignNarrow(record.getCode());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
    lineValue(2) = record.getHeight();
    lineValue(3) = record.getFourthValue();
    // The nearest station before the target, found when the record holds none.
    FSRecordRefT held;
    record.getLinkedRef(held);
    FSRecordRefT stationRef;
    // The qualified name selects the FSFieldbookItemC version of getLinkedRef. It takes held as
    // input, so the record's own link must be read first.
    record.FSFieldbookItemC::getLinkedRef(stationRef, FS_ITEM_STATION, held, true);
    formatStationId(stationRef, lineText(3));
}
