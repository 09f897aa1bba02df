/*
 * Shows a grade result: fill copies one text and four values into the slots bound by the line
 * table, with the short value between the second and third distance.
 */
#include "app/data/manager/viewers/DamEvd3GradeResultDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD3GRADERESULT_LINES[] = {
    {10889, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10890, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {10891, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
    {10892, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10893, DamEvd3XDlgC::LINE_NUMBER, 0, 2},
    {10894, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
};
} // namespace

DamEvd3GradeResultDlgC::DamEvd3GradeResultDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD3GRADERESULT_LINES,
                 static_cast<int>(std::size(DAMEVD3GRADERESULT_LINES)), TITLE_TEXT)
{
    // The id must be that of the table's number line, whose slot 2 receives the short value; the
    // range is -999 to 999.
    setNumberFormat(10893, -999.0, 999.0, 0);
}

void DamEvd3GradeResultDlgC::fill(FSGradeResultC& record)
{
    lineText(1).assignNarrow(record.getText());
    lineValue(0) = record.getValue1();
    lineValue(1) = record.getValue2();
    lineValue(2) = record.getShortValue();
    lineValue(3) = record.getValue3();
}
