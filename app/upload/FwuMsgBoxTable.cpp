/*
 * Keeps the upload's message boxes as constant rows and hands them out together with their number.
 * The rows have static storage, so a pointer to them stays valid after the call.
 */
#include "app/upload/FwuMsgBoxTable.h"

#include <iterator>

namespace
{
// One OK softkey each, on the right; every one sounds the alarm.
const MsgBoxRowT FWUMSGBOXTABLE_ROWS[] = {
    {18850, 18851, {18852, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {18855, 18856, {18857, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {18870, 18871, {18872, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {18880, 18881, {18882, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {18890, 18891, {18892, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {18895, 18896, {18897, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT fwuMsgBoxTable()
{
    // The count follows the array, so a new row needs no second edit.
    return {FWUMSGBOXTABLE_ROWS, std::size(FWUMSGBOXTABLE_ROWS)};
}
