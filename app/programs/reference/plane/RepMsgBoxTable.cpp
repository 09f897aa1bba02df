#include "app/programs/reference/plane/RepMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT REPMSGBOXTABLE_ROWS[] = {
    // A point without easting, northing or height: an alarm that closes itself.
    {5730, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Notes that close themselves: the plane defined.
    {15670, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Quit the program? Yes answers 1, no and escape 0.
    {15705, 15706, {15707, 15708, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // The result recorded; the points span no plane.
    {15709, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {15710, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT repMsgBoxTable()
{
    return {REPMSGBOXTABLE_ROWS, std::size(REPMSGBOXTABLE_ROWS)};
}
