#include "app/services/SystemMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT SYSTEMMSGBOXTABLE_ROWS[] = {
    {6125, 6127, {6128, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6126, 2, 2, 2, 2}},
    {6130, 6132, {6133, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6131, 2, 2, 2, 2}},
    {6135, 6137, {6138, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6136, 2, 2, 2, 2}},
    {6140, 6142, {6143, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6141, 2, 2, 2, 2}},
    {6150, 6154, {6155, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6151, 6152, 6153, 2, 2}},
    {6090, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6250, 6251, {6252, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6260, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6270, 6271, {6272, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6290, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6300, 6301, {6302, 6303, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6320, 6321, {6322, 6323, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6330, 6333, {6334, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6332, 2, 2, 2, 2}},
    {6350, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6355, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6390, 6391, {6392, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6410, 6411, {6412, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6420, 6421, {6422, 6423, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6430, 6431, {6432, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6435, 6436, {6437, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6450, 6451, {6452, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6460, 6461, {6462, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6470, 6471, {6472, 6473, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6480, 6481, {6482, 6483, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6484, 2, 2, 2, 2}},
    {6510, 6511, {6512, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6520, 6521, {6522, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6523, 2, 2, 2, 2}},
    {6525, 6526, {6527, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6530, 6531, {6532, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6535, 6536, {6537, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6570, 6571, {2, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6605, 6606, {6607, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6700, 6701, {6702, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6705, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6710, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6740, 6741, {6742, 6743, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6745, 6752, {6753, 6754, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6747, 6748, 6749, 6750, 6751}},
    {6755, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_NONE, {6757, 6758, 6759, 6760, 6761}},
    {6770, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {22110, 22111, {22112, 22113, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {22160, 22161, {22162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT systemMsgBoxTable()
{
    return MsgBoxTableT{SYSTEMMSGBOXTABLE_ROWS, std::size(SYSTEMMSGBOXTABLE_ROWS)};
}
