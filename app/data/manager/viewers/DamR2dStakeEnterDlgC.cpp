/*
 * Shows the five numbers entered for a stake-out, the chainage first, each through the double slot
 * its table row is bound to.
 */
#include "app/data/manager/viewers/DamR2dStakeEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DSTAKEENTER_LINES[] = {
    {14649, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14650, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {14651, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {14652, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
    {14653, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {14654, DamEvd3XDlgC::LINE_DISTANCE, 0, 4},
};
} // namespace

DamR2dStakeEnterDlgC::DamR2dStakeEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DSTAKEENTER_LINES,
                 static_cast<int>(std::size(DAMR2DSTAKEENTER_LINES)), TITLE_TEXT)
{}

// No text slot is filled, as the title is the only text row. The stake getters count from 2 and
// the doubles from 0, so getStakeValue5 fills double 4, shown on row 14654.
void DamR2dStakeEnterDlgC::fill(FSR2dStakeEnterC& record)
{
    lineValue(0) = record.getChainage();
    lineValue(1) = record.getStakeValue2();
    lineValue(2) = record.getStakeValue3();
    lineValue(3) = record.getStakeValue4();
    lineValue(4) = record.getStakeValue5();
}
