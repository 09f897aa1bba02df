/*
 * Translates the stored settings of an adjustment into texts. All three lines are texts, so fill
 * turns codes into text ids and writes no doubles.
 */
#include "app/data/manager/viewers/DamTraAdjustmentParametersDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRAADJUSTMENTPARAMETERS_LINES[] = {
    {15039, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {15040, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {15041, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {15042, DamEvd3XDlgC::LINE_TEXT, 0, 3},
};
} // namespace

DamTraAdjustmentParametersDlgC::DamTraAdjustmentParametersDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMTRAADJUSTMENTPARAMETERS_LINES,
                 static_cast<int>(std::size(DAMTRAADJUSTMENTPARAMETERS_LINES)), TITLE_TEXT)
{}

void DamTraAdjustmentParametersDlgC::fill(FSTraAdjParametersC& record)
{
    // The ids run against the codes: 0 gives 17027 and 1 gives 17026, so this cannot become a sum
    // of a base id and the code.
    switch (record.getAdjustmentMethod())
    {
    case 0:
        lineText(1).loadText(17027);
        break;
    case 1:
        lineText(1).loadText(17026);
        break;
    default:
        lineText(1).clear();
        break;
    }
    static const TEXT_ID distributions[] = {17028, 17029, 17030};
    const std::int16_t distribution = record.getHeightDistribution();
    // Guards the three-entry array: code 2 gives 17030, while 3 or -1 empties the line instead of
    // reading outside it.
    if (distribution >= 0 && distribution < 3)
        lineText(2).loadText(distributions[distribution]);
    else
        lineText(2).clear();
    lineText(3).loadText(record.getApplyScale() != 0 ? 17001 : 17002);
}
