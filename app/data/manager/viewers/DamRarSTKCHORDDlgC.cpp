/*
 * Sets up the lines for a point staked by chord length, with methodValue handing the chord to the
 * shared DamArcStakeViewerT.
 */
#include "app/data/manager/viewers/DamRarSTKCHORDDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARSTKCHORD_LINES[] = {
    {10749, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10750, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10751, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10752, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10753, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10754, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

// With no fill in this class, the rows must keep to slots the template fills: texts 1 and 2,
// doubles 0 to 2.
DamRarSTKCHORDDlgC::DamRarSTKCHORDDlgC(DamApplC& application)
    : DamArcStakeViewerT(DIALOG_ID, application, DAMRARSTKCHORD_LINES,
                         static_cast<int>(std::size(DAMRARSTKCHORD_LINES)), TITLE_TEXT)
{}
