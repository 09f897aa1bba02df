#include "app/data/manager/viewers/DamEvd364DlgC.h"

#include <iterator>

#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD364_LINES[] = {
    {7419, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7420, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {7421, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7422, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {7423, DamEvd3XDlgC::LINE_TEXT, 0, 4},
    {7424, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {7425, DamEvd3XDlgC::LINE_TEXT, 0, 5},
    {7426, DamEvd3XDlgC::LINE_TEXT, 0, 6},
    {7427, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {7428, DamEvd3XDlgC::LINE_TEXT, 0, 7},
};

// The volume over an area; an empty line when the height or the area is
// unset, not a product of the no-value mark.
void areaVolumeText(double height, double area, FixStringT& text)
{
    text.clear();
    if (isValidDouble(height) && isValidDouble(area))
        formatVolumeText(height * area, text);
}
} // namespace

DamEvd364DlgC::DamEvd364DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD364_LINES, static_cast<int>(std::size(DAMEVD364_LINES)), TITLE_TEXT)
{}

void DamEvd364DlgC::fill(FSAreaResultC& record)
{
    lineText(1).format("%d", static_cast<int>(record.getPointCount()));
    // The second area's call first: lines 7422 and 7423 show the first area's units.
    FixStringT unused1;
    FixStringT unused2;
    formatAreaText(record.getAreaWithHeights(), lineText(6), unused1, unused2);
    formatAreaText(record.getArea(), lineText(2), lineText(3), lineText(4));
    lineValue(0) = record.getPerimeter();
    lineValue(1) = record.getPerimeterWithHeights();
    areaVolumeText(record.getVolumeHeight(), record.getArea(), lineText(5));
    areaVolumeText(record.getVolumeHeight(), record.getAreaWithHeights(), lineText(7));
}
