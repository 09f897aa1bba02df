#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"

#include <iterator>

namespace
{
// Buttons by place: the first answers 1, the second 0. The boxes without
// buttons close themselves after their period.
const MsgBoxRowT SOAMSGBOXTABLE_ROWS[] = {
    // A station or target field missing or not valid.
    {31276, 31277, {31278, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Leave the program for its set-up (1) or stay (0).
    {31309, 31310, {31311, 31312, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Before the export dialog.
    {31322, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The station is stored already: overwrite (1) or not (0).
    {31650, 31651, {31652, 31653, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Its stored records are deleted: go on (1) or not (0).
    {31654, 31655, {31656, 31657, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The two readings of a pointing differ beyond their limit.
    {31658, 2, {2, 2, 2, 2}, 2000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The run is complete.
    {31659, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Change the face: closes when the instrument reports it.
    {31660, 2, {2, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NORMAL, {2, 2, 2, 2, 2}},
    // The end-of-cycle checks: 2C, vertical index and overall result.
    {31661, 31664, {31665, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {31662, 31663, 31666, 2, 2}},
    // The misclosure of a face beyond its limit.
    {31667, 2, {2, 2, 2, 2}, 2000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The targets and cycles out of tolerance between cycles, of one kind.
    {31668, 31672, {31673, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {31674, 2, 2, 2, 2}},
    // Measure the listed cycles again (1); ESC does not.
    {31675, 31676, {31677, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Measuring is not ready: limits, station, targets.
    {31689, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {31690, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {31691, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Leave measuring (1) or not (0).
    {31699, 31700, {31701, 31702, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // No instrument height.
    {31703, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A target id used by the station or another target.
    {31704, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // More than 8 targets, more than 10 cycles.
    {31705, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {31706, 2, {2, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The export: nothing exported (its button is softkey 31712), done.
    {31710, 31711, {31712, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {31713, 31714, {31715, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT soaMsgBoxTable()
{
    return {SOAMSGBOXTABLE_ROWS, std::size(SOAMSGBOXTABLE_ROWS)};
}
