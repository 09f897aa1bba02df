/*
 * Shows one computed point with its task's name, which fill copies from the record and has
 * translated before the point's id and coordinates are set.
 */
#include "app/data/manager/viewers/DamCOGOXYDlgC.h"

#include <iterator>

#include "app/data/manager/viewers/DamCogoTaskName.h"

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMCOGOXY_LINES[] = {
    {10526, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10527, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10528, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {10529, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {10530, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
};
} // namespace

DamCOGOXYDlgC::DamCOGOXYDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMCOGOXY_LINES, static_cast<int>(std::size(DAMCOGOXY_LINES)), TITLE_TEXT)
{}

void DamCOGOXYDlgC::fill(FSXYResultC& record)
{
    lineText(1).format("%s", record.getTaskLabel());
    // Must follow the copy above: it changes the label already in text 1, and a later copy would
    // undo it.
    translateCogoTaskName(lineText(1));
    lineText(2).format("%s", record.getPointId());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
}
