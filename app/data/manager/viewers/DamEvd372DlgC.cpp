#include "app/data/manager/viewers/DamEvd372DlgC.h"

#include <iterator>

#include "app/graphics/DialogWdgMementoC.h"
#include "app/storage/FSOrientationResidualC.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD372_LINES[] = {
    {7509, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7510, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7511, DamEvd3XDlgC::LINE_ANGLE_DIFFERENCE, 0, 0},
    {7512, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7513, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DialogWdgMementoC DamEvd372DlgC::s_savedState;

DamEvd372DlgC::DamEvd372DlgC(DamApplC& application) : DamEvd3XDlgC(DIALOG_ID, &application)
{
    addLines(DAMEVD372_LINES, static_cast<int>(std::size(DAMEVD372_LINES)));
}

DamEvd372DlgC::~DamEvd372DlgC() = default;

DialogWdgMementoC& DamEvd372DlgC::getSavedState()
{
    return s_savedState;
}

void DamEvd372DlgC::showRecord(const FSRecordRefT& ref)
{
    FSOrientationResidualC record;
    if (!record.load(ref))
    {
        clearLines();
        return;
    }
    lineText(0).loadText(TITLE_TEXT);
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getAngleResidual();
    lineValue(1) = record.getDistanceResidual();
    lineValue(2) = record.getHeightResidual();
}
