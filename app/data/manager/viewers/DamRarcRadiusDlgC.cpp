#include "app/data/manager/viewers/DamRarcRadiusDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMRARCRADIUS_LINES[] = {
    {7739, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7740, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
};
} // namespace

DamRarcRadiusDlgC::DamRarcRadiusDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMRARCRADIUS_LINES,
                 static_cast<int>(std::size(DAMRARCRADIUS_LINES)), TITLE_TEXT)
{}

void DamRarcRadiusDlgC::fill(FSRefArcRadiusC& record)
{
    lineValue(0) = record.getRadius();
}
