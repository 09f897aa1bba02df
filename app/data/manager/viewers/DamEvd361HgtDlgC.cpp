#include "app/data/manager/viewers/DamEvd361HgtDlgC.h"

#include <iterator>

#include "app/graphics/DialogWdgMementoC.h"
#include "app/storage/FSHeightTransferResultC.h"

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

DialogWdgMementoC DamEvd361HgtDlgC::s_savedState;

DamEvd361HgtDlgC::DamEvd361HgtDlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD361HGT_LINES, static_cast<int>(std::size(DAMEVD361HGT_LINES)));
}

DamEvd361HgtDlgC::~DamEvd361HgtDlgC() = default;

DialogWdgMementoC& DamEvd361HgtDlgC::getSavedState()
{
    return s_savedState;
}

void DamEvd361HgtDlgC::showRecord(const FSRecordRefT& ref)
{
    FSHeightTransferResultC record;
    if (!record.load(ref))
    {
        clearLines();
        return;
    }
    lineText(0).loadText(TITLE_TEXT);
    FSRecordRefT station;
    record.getStationRef(station);
    formatStationId(station, lineText(1));
    lineValue(0) = record.getSigmaHeight();
    lineValue(1) = record.getHeightChange();
}
