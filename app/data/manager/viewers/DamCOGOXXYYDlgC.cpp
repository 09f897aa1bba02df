/*
 * Shows two computed points under the name of their task. Unlike viewers with a fixed task text,
 * this one takes the name from the record, so it fills text 1 itself.
 */
#include "app/data/manager/viewers/DamCOGOXXYYDlgC.h"

#include <iterator>

#include "app/data/manager/viewers/DamCogoTaskName.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOXXYY_LINES[] = {
    {10540, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10541, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10542, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10543, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {10544, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {10545, DamEvd3XDlgC::LINE_TEXT, 0, 3},
    {10546, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {10547, DamEvd3XDlgC::LINE_COORDINATE, 0, 3},
};
} // namespace

DamCOGOXXYYDlgC::DamCOGOXXYYDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMCOGOXXYY_LINES, static_cast<int>(std::size(DAMCOGOXXYY_LINES)), TITLE_TEXT)
{}

void DamCOGOXXYYDlgC::fill(FSXXYYResultC& record)
{
    lineText(1).format("%s", record.getTaskLabel());
    // Works in place on text 1, so the stored label must be written there first.
    translateCogoTaskName(lineText(1));
    lineText(2).format("%s", record.getPointId1());
    lineText(3).format("%s", record.getPointId2());
    // Values 0 and 1 belong to the first point, 2 and 3 to the second.
    lineValue(0) = record.getEasting1();
    lineValue(1) = record.getNorthing1();
    lineValue(2) = record.getEasting2();
    lineValue(3) = record.getNorthing2();
}
