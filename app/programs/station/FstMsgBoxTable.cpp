/*
 * Keeps the rows of the free station's message boxes in one constant table and hands that table
 * out. A box class passes its id to get() and builds its TableMsgBoxC base from the result, so the
 * BOX_ID of the class and the first number of its row must agree. The rows stand in ascending
 * order of that id.
 */
#include "app/programs/station/FstMsgBoxTable.h"

#include <iterator>

namespace
{
// Field 0 of the point boxes is the point id, fields 1 and 2 of the
// mismatch boxes the limit and the second text.
const MsgBoxRowT FSTMSGBOXTABLE_ROWS[] = {
    {3650, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {3856, 3858, {3859, 3860, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3857, 2, 2, 2, 2}},
    {3861, 3863, {3864, 3865, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3862, 2, 2, 2, 2}},
    {3866, 3868, {3869, 3870, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3867, 2, 2, 2, 2}},
    {3871, 3873, {3874, 3875, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3872, 2, 2, 2, 2}},
    {3885, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {3890, 3891, {3892, 3893, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3900, 3901, {3902, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3910, 3911, {3912, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3920, 3921, {3922, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3940, 3944, {3945, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3941, 3942, 3943, 2, 2}},
    {3950, 3954, {3955, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3951, 3952, 3953, 2, 2}},
    {3960, 3964, {3965, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3961, 3962, 3963, 2, 2}},
    {3970, 3974, {3975, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {3971, 3972, 3973, 2, 2}},
    {3980, 3981, {3982, 2, 2, 2}, 800, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3990, 3991, {3992, 3993, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT fstMsgBoxTable()
{
    // The count is taken from the array, so an added row is included by itself. The rows have
    // static storage and outlive the call.
    return {FSTMSGBOXTABLE_ROWS, std::size(FSTMSGBOXTABLE_ROWS)};
}
