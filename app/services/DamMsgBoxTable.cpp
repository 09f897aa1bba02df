/*
 * Holds the constant rows that describe a group of message boxes and hands them out as one table.
 * A dialog class calls damMsgBoxTable(), picks its row with get() by the row's first number and
 * passes it to its TableMsgBoxC base, as boxes 7025 and 7055 do. The rows are private to this
 * source file, so other code reaches them through that function.
 */
#include "app/services/DamMsgBoxTable.h"

#include <iterator>

namespace
{
// A row gives the box number, a second number, four button places, the time in ms after which the
// box closes by itself (0 for none), the beep and five further places. A 2 marks an unused place:
// 7025 has the single button 7027, while 7055 has no button and closes after 800 ms. Button
// numbers need not ascend, so keep their order: 14910 lists 14913 before 14912.
const MsgBoxRowT DAMMSGBOXTABLE_ROWS[] = {
    {7005, 7006, {7007, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7010, 7011, {7012, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7015, 7016, {7017, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7020, 7021, {7022, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7025, 7026, {7027, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7030, 7031, {7032, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7035, 7036, {7037, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7040, 7041, {7042, 7043, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7045, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7055, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7065, 7066, {7067, 7068, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7075, 7076, {7077, 7078, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7080, 7081, {7082, 7083, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {7085, 7086, {7087, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7090, 7093, {7094, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {7092, 2, 2, 2, 2}},
    {7095, 7096, {7097, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {7760, 7762, {7763, 7764, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {7761, 2, 2, 2, 2}},
    {14850, 14852, {14853, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {14851, 2, 2, 2, 2}},
    {14860, 14861, {14903, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {14862, 14863, 2, 2, 2}},
    {14870, 14871, {14872, 14873, 14874, 14878}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14875, 14876, {14877, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14880, 14881, {14882, 14883, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14885, 14886, {14887, 14888, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14890, 14891, {14892, 14893, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {14895, 14896, {14897, 14898, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {14900, 14902, {14903, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {14901, 14904, 2, 2, 2}},
    {14905, 14906, {14907, 14908, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14910, 14911, {14913, 14912, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {14915, 14916, {14917, 14918, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14920, 14922, {14923, 14926, 14924, 14925}, 0, MsgBoxRowT::BEEP_ALARM, {14921, 2, 2, 2, 2}},
    {14930, 14932, {14933, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {14931, 14929, 2, 2, 2}},
    {14935, 14938, {14939, 14940, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {14936, 14937, 14934, 14928, 2}},
    {15050, 15052, {15053, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {15051, 2, 2, 2, 2}},
    {15200, 15201, {15202, 15203, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {15210, 15211, {15212, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {15250, 15251, {2, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {15258, 2, 2, 2, 2}},
    {15390, 15391, {15392, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT damMsgBoxTable()
{
    // The row count comes from the array itself, so a new row needs no change here. The array has
    // static storage, so its address stays valid after the return.
    return MsgBoxTableT{DAMMSGBOXTABLE_ROWS, std::size(DAMMSGBOXTABLE_ROWS)};
}
