#include "app/programs/reference/RLiMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT RLIMSGBOXTABLE_ROWS[] = {
    // The base points less than 0.01 apart: an alarm waiting for its button.
    {5720, 5725, {5726, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // A measurement or result recorded: a quiet note.
    {5740, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The arc points fail the method's checks; a radius that does not fit.
    {11970, 11971, {11972, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11997, 11998, {11999, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // The line-segment definition: an entry too long, invalid data.
    {13056, 13057, {13058, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {13060, 13061, {13062, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // A value missing in the line-segment or grid definition: an alarm that
    // closes itself.
    {13063, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT rliMsgBoxTable()
{
    return {RLIMSGBOXTABLE_ROWS, std::size(RLIMSGBOXTABLE_ROWS)};
}
