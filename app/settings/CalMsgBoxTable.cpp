/*
 * Keeps the rows of the calibration's message boxes in one constant array and hands them out with
 * their count, so that a box finds its row by id.
 */
#include "app/settings/CalMsgBoxTable.h"

#include <iterator>

namespace
{
// The question (8180) and the wait box (8195) are silent; the wait box
// closes itself after 100 ms.
const MsgBoxRowT CALMSGBOXTABLE_ROWS[] = {
    {8160, 8161, {8162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8165, 8166, {8167, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8170, 8171, {8172, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8175, 8176, {8177, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8180, 8181, {8182, 8183, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {8185, 8186, {8187, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8190, 8191, {8192, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8195, 8196, {8197, 2, 2, 2}, 100, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT calMsgBoxTable()
{
    // The count comes from the array itself, so a row added above is found without a change here.
    return {CALMSGBOXTABLE_ROWS, std::size(CALMSGBOXTABLE_ROWS)};
}
