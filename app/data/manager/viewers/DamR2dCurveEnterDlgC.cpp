/*
 * Shows one entered curve value and its text, the table deciding which dialog line each slot
 * feeds.
 */
#include "app/data/manager/viewers/DamR2dCurveEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DCURVEENTER_LINES[] = {
    {14689, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14690, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {14691, DamEvd3XDlgC::LINE_TEXT, 0, 1},
};
} // namespace

DamR2dCurveEnterDlgC::DamR2dCurveEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DCURVEENTER_LINES,
                 static_cast<int>(std::size(DAMR2DCURVEENTER_LINES)), TITLE_TEXT)
{}

// Double 0 goes to row 14690 as a coordinate and text 1 to row 14691. Changing a slot here means
// changing its row too.
void DamR2dCurveEnterDlgC::fill(FSR2dCurveEnterC& record)
{
    lineValue(0) = record.getValue();
    lineText(1).assignNarrow(record.getText());
}
