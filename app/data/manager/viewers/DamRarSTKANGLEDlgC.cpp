/*
 * Sets up the lines for a point staked by angle; the filling is left to DamArcStakeViewerT, with
 * methodValue supplying the angle.
 */
#include "app/data/manager/viewers/DamRarSTKANGLEDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARSTKANGLE_LINES[] = {
    {10764, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10765, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10766, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10767, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10768, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10769, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

// Double 0 has an angle row here, which fits a methodValue that returns an angle.
DamRarSTKANGLEDlgC::DamRarSTKANGLEDlgC(DamApplC& application)
    : DamArcStakeViewerT(DIALOG_ID, application, DAMRARSTKANGLE_LINES,
                         static_cast<int>(std::size(DAMRARSTKANGLE_LINES)), TITLE_TEXT)
{}
