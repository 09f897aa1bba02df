/*
 * Shows the result of an orientation: its station, target count, flag and point id as texts, and
 * its angles and distances as doubles. fill does not follow the order on the screen; the index a
 * value is written to decides its line.
 */
#include "app/data/manager/viewers/DamEvd362DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD362_LINES[] = {
    {7379, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7380, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7381, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7382, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {7383, DamEvd3XDlgC::LINE_ANGLE, 0, 1},
    {7384, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {7385, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {7386, DamEvd3XDlgC::LINE_ANGLE, 21, 2},
    {7387, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {7388, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamEvd362DlgC::DamEvd362DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD362_LINES, static_cast<int>(std::size(DAMEVD362_LINES)), TITLE_TEXT)
{}

void DamEvd362DlgC::fill(FSOrientationResultC& record)
{
    lineText(4).format("%s", record.getPointId());
    lineValue(2) = record.getAzimuth();
    FSRecordRefT station;
    record.getStationRef(station);
    formatStationId(station, lineText(1));
    // "%d": a count of 0 shows as 0.
    lineText(2).format("%d", static_cast<int>(record.getTargetCount()));
    lineValue(0) = record.getResultValue();
    lineValue(1) = record.getSecondResultValue();
    // The flag is shown as a number, "1" when set and "2" when not, so the line is never empty.
    lineText(3).assignNarrow(record.getOrientationFlag() ? "1" : "2");
    // Values 3 and 4 are bound to distance lines, unlike the first two results, which are bound to
    // angle lines.
    lineValue(3) = record.getThirdResultValue();
    lineValue(4) = record.getFourthResultValue();
}
