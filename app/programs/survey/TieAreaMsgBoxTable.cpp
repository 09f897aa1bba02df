#include "app/programs/survey/TieAreaMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT TIEAREAMSGBOXTABLE_ROWS[] = {
    // Tie stored.
    {4770, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Area recorded.
    {4975, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // 50 points reached.
    {4980, 4981, {4982, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Fewer than 3 points.
    {4990, 4991, {4992, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // A job point taken.
    {4995, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT tieAreaMsgBoxTable()
{
    return {TIEAREAMSGBOXTABLE_ROWS, std::size(TIEAREAMSGBOXTABLE_ROWS)};
}
