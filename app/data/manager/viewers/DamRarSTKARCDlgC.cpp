/*
 * Sets up the lines for a point staked by arc length, relying on DamArcStakeViewerT for the
 * filling and on methodValue for the length.
 */
#include "app/data/manager/viewers/DamRarSTKARCDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARSTKARC_LINES[] = {
    {10734, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10735, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10736, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10737, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10738, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10739, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

// The table has static storage, so it stays valid for as long as a dialog may refer to it.
DamRarSTKARCDlgC::DamRarSTKARCDlgC(DamApplC& application)
    : DamArcStakeViewerT(DIALOG_ID, application, DAMRARSTKARC_LINES,
                         static_cast<int>(std::size(DAMRARSTKARC_LINES)), TITLE_TEXT)
{}
