/*
 * Shows the station of a height transfer with two stored values, which fill copies into the
 * doubles bound to the distance lines.
 */
#include "app/data/manager/viewers/DamEvd361HgtDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD361HGT_LINES[] = {
    {7849, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7850, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7851, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7852, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
};
} // namespace

DamEvd361HgtDlgC::DamEvd361HgtDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD361HGT_LINES, static_cast<int>(std::size(DAMEVD361HGT_LINES)), TITLE_TEXT)
{}

void DamEvd361HgtDlgC::fill(FSHeightTransferResultC& record)
{
    FSRecordRefT station;
    record.getStationRef(station);
    formatStationId(station, lineText(1));
    lineValue(0) = record.getSigmaHeight();
    lineValue(1) = record.getHeightChange();
}
