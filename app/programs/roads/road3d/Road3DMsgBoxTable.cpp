#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

#include <iterator>

namespace
{
// Buttons by place: the first answers 1, the second 0. The recording notice
// has none and closes itself; the two boxes that say the work cannot go on
// sound the alarm.
const MsgBoxRowT ROAD3DMSGBOXTABLE_ROWS[] = {
    // CheckObjDlgC
    {12170, 12171, {12172, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // EqualPointsDlgC
    {12175, 12176, {12177, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DStakeInfoDlgC
    {12500, 12501, {12502, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DSureToTerminateDlgC
    {12505, 12506, {12507, 12508, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DFileNameNeededDlgC
    {12510, 12511, {12512, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DOnlyPosValuesDlgC
    {12515, 12516, {12517, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DEndHorAlignDlgC
    {12520, 12521, {12523, 12522, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DEndVertAlignDlgC
    {12525, 12526, {12528, 12527, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // InvalidChainageDlgC
    {12535, 12536, {12537, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DDelAlgnDlgC
    {12610, 12611, {12612, 12613, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DAlignExistsDlgC
    {12615, 12616, {12617, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DNoAlignExistsDlgC
    {12620, 12621, {12622, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Road3DOutOfAlignDlgC
    {12625, 12626, {12627, 12628, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DNoDistDlgC
    {12670, 12671, {12672, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DInclOutOfRangeDlgC
    {12675, 12676, {12677, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DHgtMustBeDefinedDlgC
    {12680, 12681, {12682, 12683, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DRecordDlgC
    {12685, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DDefChainNeededDlgC
    {12690, 12691, {12692, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Road3DStationMismatchDlgC
    {12695, 12697, {12698, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT road3DMsgBoxTable()
{
    return {ROAD3DMSGBOXTABLE_ROWS, std::size(ROAD3DMSGBOXTABLE_ROWS)};
}
