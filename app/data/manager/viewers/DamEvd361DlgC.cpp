/*
 * Shows the station of a result and its four stored sigmas, which fill copies into the bound
 * doubles for the distance lines to display.
 */
#include "app/data/manager/viewers/DamEvd361DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD361_LINES[] = {
    {7359, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7360, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7361, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7362, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7363, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7364, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamEvd361DlgC::DamEvd361DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD361_LINES, static_cast<int>(std::size(DAMEVD361_LINES)), TITLE_TEXT)
{}

void DamEvd361DlgC::fill(FSStationResultC& record)
{
    FSRecordRefT station;
    record.getStationRef(station);
    formatStationId(station, lineText(1));
    lineValue(0) = record.getSigmaEasting();
    lineValue(1) = record.getSigmaNorthing();
    lineValue(2) = record.getSigmaHeight();
    // As stored: the viewer computes nothing.
    lineValue(3) = record.getSigmaPosition();
}
