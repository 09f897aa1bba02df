/*
 * Holds the rows from which the quick function dialogs are built and hands them out as one table.
 * A dialog's constructor picks its row with get and the box id, so the id in the first column must
 * match the number used there.
 */
#include "app/menus/FncMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT FNCMSGBOXTABLE_ROWS[] = {
    {5900, 5901, {5902, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5905, 5906, {5907, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5910, 5911, {5912, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5940, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5950, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5980, 5981, {5982, 5983, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3100, 3101, {3102, 3103, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {3110, 3111, {3112, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_LONG, {2, 2, 2, 2, 2}},
    {3120, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3130, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3140, 3141, {3142, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {3150, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT fncMsgBoxTable()
{
    // The count comes from the array itself, so an added row needs no second change.
    return MsgBoxTableT{FNCMSGBOXTABLE_ROWS, std::size(FNCMSGBOXTABLE_ROWS)};
}
