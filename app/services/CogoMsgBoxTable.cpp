#include "app/services/CogoMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT COGOMSGBOXTABLE_ROWS[] = {
    // The result was recorded: a note that closes itself (no buttons, so no
    // softkey bar, as the other notes).
    {11095, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A point without usable coordinates, the calculation not possible, a
    // point id missing, no distance: each waits for its one softkey.
    {11100, 11101, {11102, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11105, 11106, {11107, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11108, 11109, {11110, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11111, 11112, {11113, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // The focus off a point field, coinciding points, a value missing.
    {11369, 11370, {11371, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11372, 11373, {11374, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // An entered value not acceptable (COGO, road 2D, reference line).
    {11375, 11376, {11377, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {11378, 11379, {11380, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // The two computed points of an intersection given the same id.
    {11385, 11386, {11387, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    // The reference plane's defining points are identical: a quiet note.
    {15711, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT cogoMsgBoxTable()
{
    return {COGOMSGBOXTABLE_ROWS, std::size(COGOMSGBOXTABLE_ROWS)};
}
