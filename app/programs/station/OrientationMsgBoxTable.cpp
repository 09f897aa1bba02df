/*
 * Holds the constant rows of the message boxes and hands them out with a count taken from the
 * array itself, so the count follows when a row is added or removed.
 */
#include "app/programs/station/OrientationMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT ORIENTATIONMSGBOXTABLE_ROWS[] = {
    {2140, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {2150, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {2160, 2161, {2162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2170, 2171, {2172, 2173, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2180, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {2260, 2261, {2262, 2263, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2270, 2271, {2272, 2273, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT orientationMsgBoxTable()
{
    // The rows have static storage and outlive the call.
    return {ORIENTATIONMSGBOXTABLE_ROWS, std::size(ORIENTATIONMSGBOXTABLE_ROWS)};
}
