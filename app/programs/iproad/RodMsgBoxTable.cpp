#include "app/programs/iproad/RodMsgBoxTable.h"

#include <iterator>

namespace
{
// Buttons by place: the first answers 1, the second 0.
const MsgBoxRowT RODMSGBOXTABLE_ROWS[] = {
    // The road check: the largest azimuth break and length discrepancy.
    {31263, 31266, {31267, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Replace the stored point of the same name?
    {31272, 31273, {31274, 31275, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Saved: closes itself.
    {31279, 2, {2, 2, 2, 2}, 500, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Recording without a measurement.
    {31286, 31287, {31288, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A road file could not be transmitted.
    {31296, 31297, {31298, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // A road file was transmitted.
    {31299, 31300, {31301, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The stake chainage lies outside the road.
    {31302, 31303, {31304, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The reflector height changed after the measurement.
    {31305, 31306, {31307, 31308, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Not every principal point comes from an intersection point.
    {31313, 31314, {31315, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The job holds an end point already.
    {31316, 31317, {31318, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // An end point must lie beyond the road.
    {31319, 31320, {31321, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The transmission runs: closes itself.
    {31323, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // The design point: its five values in value fields of their own.
    {31352, 31358, {31360, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT rodMsgBoxTable()
{
    return {RODMSGBOXTABLE_ROWS, std::size(RODMSGBOXTABLE_ROWS)};
}
