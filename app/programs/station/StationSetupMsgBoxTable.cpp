/*
 * Pairs the static row array with its length; std::size takes the count from the array itself, so
 * an added row is included without another edit.
 */
#include "app/programs/station/StationSetupMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT STATIONSETUPMSGBOXTABLE_ROWS[] = {
    {3090, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {19470, 19471, {19472, 2, 2, 2}, 1000, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {19475, 19476, {19477, 19478, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT stationSetupMsgBoxTable()
{
    return {STATIONSETUPMSGBOXTABLE_ROWS, std::size(STATIONSETUPMSGBOXTABLE_ROWS)};
}
