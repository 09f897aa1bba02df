#include "app/programs/reference/construction/CnsMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT CNSMSGBOXTABLE_ROWS[] = {
    // No station from these measurements: OK restarts the site.
    {9680, 9681, {9682, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Quit the program? Yes answers 1, no and escape 0.
    {9700, 9701, {9702, 9703, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // No site stored yet.
    {9720, 9721, {9722, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // An empty id or one with "*": the caller beeps, the box closes itself.
    {9740, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The measured base line not longer than 1 cm.
    {9745, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Turn the telescope to face I.
    {9750, 9751, {9752, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT cnsMsgBoxTable()
{
    return {CNSMSGBOXTABLE_ROWS, std::size(CNSMSGBOXTABLE_ROWS)};
}
