#include "app/data/manager/viewers/DamEvd371HgtDlgC.h"

#include <iterator>

#include "app/graphics/DialogWdgMementoC.h"
#include "app/storage/FSHeightTransferResidualC.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD371HGT_LINES[] = {
    {7869, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7870, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7871, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7872, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
};
} // namespace

DialogWdgMementoC DamEvd371HgtDlgC::s_savedState;

DamEvd371HgtDlgC::DamEvd371HgtDlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD371HGT_LINES, static_cast<int>(std::size(DAMEVD371HGT_LINES)));
}

DamEvd371HgtDlgC::~DamEvd371HgtDlgC() = default;

DialogWdgMementoC& DamEvd371HgtDlgC::getSavedState()
{
    return s_savedState;
}

void DamEvd371HgtDlgC::showRecord(const FSRecordRefT& ref)
{
    FSHeightTransferResidualC record;
    if (!record.load(ref))
    {
        clearLines();
        return;
    }
    lineText(0).loadText(TITLE_TEXT);
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getResidual();
    lineValue(1) = record.getSecondValue();
}
