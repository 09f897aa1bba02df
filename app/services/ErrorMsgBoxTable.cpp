#include "app/services/ErrorMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT ERRORMSGBOXTABLE_ROWS[] = {
    {6000, 6001, {6002, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6003, 2, 2, 2, 2}},
    {6020, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6030, 6031, {6033, 6032, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6060, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6070, 6071, {6072, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6080, 6081, {6082, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6100, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6110, 6111, {6112, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6120, 6122, {6123, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6121, 2, 2, 2, 2}},
    {6160, 6161, {6162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6163, 2, 2, 2, 2}},
    {6170, 6171, {6172, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6180, 6181, {6182, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6220, 6221, {6222, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6340, 6341, {6342, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6540, 2, {2, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6550, 6551, {6552, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6560, 6561, {6562, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6563, 6564, {6565, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6566, 6567, {6568, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6580, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6590, 6591, {6592, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6610, 6611, {6612, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6630, 6631, {6632, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {6790, 6791, {6792, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6793, 2, 2, 2, 2}},
    {6800, 6801, {6802, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {6803, 2, 2, 2, 2}},
    {6820, 6821, {6822, 6823, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6830, 6831, {6832, 6833, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6840, 6842, {6843, 6844, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6841, 2, 2, 2, 2}},
    {6850, 6852, {6853, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6851, 2, 2, 2, 2}},
    {6860, 6862, {6863, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6861, 2, 2, 2, 2}},
    {6870, 6871, {6872, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6880, 6882, {6883, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6881, 2, 2, 2, 2}},
    {6890, 6891, {6892, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6900, 6901, {6902, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6910, 6912, {6913, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6911, 2, 2, 2, 2}},
    {6920, 6921, {6922, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6930, 6931, {6932, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6940, 6942, {6943, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {6941, 2, 2, 2, 2}},
    {6950, 6951, {6952, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6960, 6961, {6962, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {6970, 6971, {6972, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {21500, 21501, {21502, 21503, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {22190, 22191, {22192, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {22210, 22211, {22212, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT errorMsgBoxTable()
{
    return MsgBoxTableT{ERRORMSGBOXTABLE_ROWS, std::size(ERRORMSGBOXTABLE_ROWS)};
}
