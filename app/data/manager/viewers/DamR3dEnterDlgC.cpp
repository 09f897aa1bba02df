#include "app/data/manager/viewers/DamR3dEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR3DENTER_LINES[] = {
    {10449, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10450, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10451, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10452, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10453, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10454, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10455, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {10456, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {10457, DamEvd3XDlgC::LINE_GRADE, 0, 4},
};
} // namespace

DamR3dEnterDlgC::DamR3dEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR3DENTER_LINES, static_cast<int>(std::size(DAMR3DENTER_LINES)), TITLE_TEXT)
{
    lineValue(0) = 0.0;
    lineValue(1) = 0.0;
    lineValue(2) = 0.0;
}

void DamR3dEnterDlgC::fill(FSR3dEnterC& record)
{
    lineText(1).assignNarrow(record.getAlignmentName());
    lineText(2).assignNarrow(record.getProfileName());
    lineValue(0) = record.getValue(1);
    lineValue(1) = record.getValue(2);
    lineValue(2) = record.getValue(3);
    lineValue(3) = record.getValue(4);
    lineValue(4) = record.getValue(5);
    // Kind 4, which the road program stores, and any code above it: an empty line.
    static const TEXT_ID kinds[] = {12825, 12826, 12827, 12828};
    const std::int16_t kind = record.getMode();
    if (kind >= 0 && kind <= 3)
        lineText(3).loadText(kinds[kind]);
    else
        lineText(3).clear();
}

void DamR3dEnterDlgC::fillFailed()
{
    clearLines();
    // The offsets and value 3 at their construction values.
    lineValue(0) = 0.0;
    lineValue(1) = 0.0;
    lineValue(2) = 0.0;
}
