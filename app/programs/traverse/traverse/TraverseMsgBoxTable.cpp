#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"

#include <iterator>

namespace
{
// Buttons by place: the first answers 1, the second 0, the third 2, the
// fourth 3.
const MsgBoxRowT TRAVERSEMSGBOXTABLE_ROWS[] = {
    // No distance: nothing recorded.
    {17160, 17161, {17162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Quit the traverse (2) or stay (3).
    {17170, 17171, {2, 2, 17172, 17173}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The last station: keep (0), measure again (2), end the program (3).
    {17180, 17181, {2, 17184, 17182, 17183}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A check point out of tolerance: closes itself after a second.
    {17245, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // A set out of tolerance: the last target again (0), the set again (2),
    // accept (3).
    {17280, 17283, {2, 17285, 17284, 17286}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // A point without coordinates or id.
    {17290, 17291, {17292, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // An open traverse: continue (1), later (2), a new traverse (3).
    {17300, 17301, {17304, 2, 17302, 17303}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A new traverse deletes the open one.
    {17310, 17311, {17312, 17313, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Use the start azimuth.
    {17315, 17316, {17317, 17318, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The current job holds a finished traverse.
    {17360, 17361, {17362, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // Little job memory left: the percentage in 17371.
    {17370, 17372, {17373, 17374, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {17371, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT traverseMsgBoxTable()
{
    return {TRAVERSEMSGBOXTABLE_ROWS, std::size(TRAVERSEMSGBOXTABLE_ROWS)};
}
