/*
 * Shows a remote height result together with data from a second record. The ids and the remote
 * height come straight from the result, while the other five values appear only if fill finds and
 * loads the measurement that belongs to the remote point.
 */
#include "app/data/manager/viewers/DamEvd365DlgC.h"

#include <cstring>
#include <iterator>

#include "app/storage/FSMeasurementC.h"
#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD365_LINES[] = {
    {7449, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7450, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {7451, DamEvd3XDlgC::LINE_POINT_NO, 0, 2},
    {7452, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7453, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7454, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {7455, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
    {7456, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
    {7457, DamEvd3XDlgC::LINE_DISTANCE, 0, 5},
};
} // namespace

DamEvd365DlgC::DamEvd365DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD365_LINES, static_cast<int>(std::size(DAMEVD365_LINES)), TITLE_TEXT)
{}

void DamEvd365DlgC::fill(FSRemoteHeightResultC& record)
{
    lineText(1).assignNarrow(record.getBasePointId());
    lineText(2).assignNarrow(record.getPointId());
    lineValue(0) = record.getRemoteHeight();
    // The measurement of the remote point: the nearest one before the result,
    // and only when its id is the remote point's, byte for byte.
    FSRecordRefT held;
    FSRecordRefT measured;
    record.getLinkedRef(measured, FS_ITEM_MEASUREMENT, held, true);
    FSMeasurementC measurement;
    // The type is tested before the load, and the ids are compared last because the measurement's
    // id is there only once it has loaded.
    if (measured.isValid() && measured.type == FS_ITEM_MEASUREMENT && measurement.load(measured) &&
        std::strcmp(measurement.getPointId(), record.getPointId()) == 0)
    {
        // These two differences come from the result itself, yet they too stay unset without a
        // matching measurement.
        lineValue(1) = record.getDeltaEasting();
        lineValue(2) = record.getDeltaNorthing();
        lineValue(3) = measurement.getEasting();
        lineValue(4) = measurement.getNorthing();
        lineValue(5) = measurement.getHeight();
        return;
    }
    // Sets all five, so that no value of an earlier record can remain beside the new ids and
    // remote height.
    for (double* unset : {&lineValue(1), &lineValue(2), &lineValue(3), &lineValue(4), &lineValue(5)})
        *unset = INVALID_DOUBLE;
}
