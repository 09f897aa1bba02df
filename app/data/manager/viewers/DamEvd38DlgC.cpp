#include "app/data/manager/viewers/DamEvd38DlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMEVD38_LINES[] = {
    {7529, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {7530, DamEvd3XDlgC::LINE_POINT_NO, 0, 1},
    {7531, DamEvd3XDlgC::LINE_COORDINATE, 0, 0},
    {7532, DamEvd3XDlgC::LINE_COORDINATE, 0, 1},
    {7533, DamEvd3XDlgC::LINE_COORDINATE, 0, 2},
    {7534, DamEvd3XDlgC::LINE_DISTANCE, 0, 3},
    {7535, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {7536, DamEvd3XDlgC::LINE_POINT_NO, 0, 3},
    {7537, DamEvd3XDlgC::LINE_COORDINATE, 0, 4},
};
} // namespace

DamEvd38DlgC::DamEvd38DlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMEVD38_LINES, static_cast<int>(std::size(DAMEVD38_LINES)), TITLE_TEXT)
{}

void DamEvd38DlgC::fill(FSStationC& record)
{
    lineText(1).format("%s", record.getPointId());
    lineValue(0) = record.getEasting();
    lineValue(1) = record.getNorthing();
    lineValue(2) = record.getHeight();
    lineValue(3) = record.getInstrumentHeight();
    lineText(2).format("%s", record.getCode());
    // The auxiliary point id and value are the record's remark and second height.
    lineText(3).format("%s", record.getRemark());
    lineValue(4) = record.getSecondHeight();
}
