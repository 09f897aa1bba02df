/*
 * Shows an entered start chainage with two texts of the same record, matched to dialog lines by
 * the slot numbers in the table.
 */
#include "app/data/manager/viewers/DamR2dChainEnterDlgC.h"

#include <iterator>

namespace
{
// Line id, adget, value type, bound text or double.
const DamEvd3XDlgC::LineT DAMR2DCHAINENTER_LINES[] = {
    {14609, DamEvd3XDlgC::LINE_TITLE, 0, 0},
    {14610, DamEvd3XDlgC::LINE_TEXT, 0, 1},
    {14611, DamEvd3XDlgC::LINE_TEXT, 0, 2},
    {14612, DamEvd3XDlgC::LINE_DISTANCE, 0, 0},
};
} // namespace

DamR2dChainEnterDlgC::DamR2dChainEnterDlgC(DamApplC& application)
    : DamViewerT(DIALOG_ID, application, DAMR2DCHAINENTER_LINES,
                 static_cast<int>(std::size(DAMR2DCHAINENTER_LINES)), TITLE_TEXT)
{}

// Text 0 is the title's, so the record's texts use 1 and 2. The chainage is double 0, which row
// 14612 formats as a distance.
void DamR2dChainEnterDlgC::fill(FSR2dChainEnterC& record)
{
    lineText(1).assignNarrow(record.getText1());
    lineText(2).assignNarrow(record.getText2());
    lineValue(0) = record.getChainage();
}
