#include "app/programs/survey/StakeoutMsgBoxTable.h"

#include <iterator>

namespace
{
// The callers sound the alarm beep themselves where one is due.
const MsgBoxRowT STAKEOUTMSGBOXTABLE_ROWS[] = {
    {4300, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {4310, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {4320, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT stakeoutMsgBoxTable()
{
    return {STAKEOUTMSGBOXTABLE_ROWS, std::size(STAKEOUTMSGBOXTABLE_ROWS)};
}
