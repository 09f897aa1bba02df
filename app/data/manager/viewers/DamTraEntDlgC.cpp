/*
 * Shows one traverse entry: a starting point id, an angle and two distances. The COGO viewer base
 * receives the title and task texts at construction, and fillLines supplies the rest, text and
 * value indexes being counted separately, each matching the table.
 */
#include "app/data/manager/viewers/DamTraEntDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMTRAENT_LINES[] = {
    {10588, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {10589, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {10590, DamEvd3XDlgC::LINE_ANGLE, 0, 0},
    {10591, DamEvd3XDlgC::LINE_DISTANCE, 0, 1},
    {10592, DamEvd3XDlgC::LINE_DISTANCE, 0, 2},
};
} // namespace

DamTraEntDlgC::DamTraEntDlgC(DamApplC& application)
    : DamCogoViewerT(DIALOG_ID, application, DAMTRAENT_LINES,
                     static_cast<int>(std::size(DAMTRAENT_LINES)), TITLE_TEXT, TASK_TEXT)
{}

void DamTraEntDlgC::fillLines(FSTraEntC& record)
{
    lineText(1).format("%s", record.getFromPointId());
    lineValue(0) = record.getAzimuth();
    lineValue(1) = record.getDistance();
    lineValue(2) = record.getOffset();
}
