/*
 * Shows one tolerance set: three doubles, a count turned into text, an option turned into a
 * translated word, and the name.
 */
#include "app/data/manager/viewers/DamEvd3UgtTolDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3UGTTOL_LINES[] = {
    {10829, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10830, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10831, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10832, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {10833, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10834, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10835, DamEvd3XDlgC::LINE_TEXT, 0, 3},
};
} // namespace

DamEvd3UgtTolDlgC::DamEvd3UgtTolDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3UGTTOL_LINES,
                 static_cast<int>(std::size(DAMEVD3UGTTOL_LINES)), TITLE_TEXT)
{}

// Double 0 feeds the angle row, doubles 1 and 2 the distance rows, so the tolerances can't change
// places freely.
void DamEvd3UgtTolDlgC::fill(FSTolTraverseC& record)
{
    lineValue(0) = record.getFirstTolerance();
    lineValue(1) = record.getSecondTolerance();
    lineValue(2) = record.getThirdTolerance();
    lineText(1).format("%d", static_cast<int>(record.getCountSetting()));
    static const TEXT_ID kinds[] = {19380, 19381, 19382};
    const std::int16_t kind = record.getOptionSetting();
    // The option counts from 1 and the array from 0: option 1 loads 19380 and option 3 loads
    // 19382. Options 0 or 4 empty the line, so no word from an earlier fill stays.
    if (kind >= 1 && kind <= 3)
        lineText(2).loadText(kinds[kind - 1]);
    else
        lineText(2).clear();
    lineText(3).assignNarrow(record.getName());
}
