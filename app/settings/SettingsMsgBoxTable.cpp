/*
 * Holds the fixed rows of the settings message boxes and hands them out as a pointer with a count.
 * The rows are static, so the table stays valid after the call.
 */
#include "app/settings/SettingsMsgBoxTable.h"

#include <iterator>

namespace
{
// Field 0 of the wrong-PIN box is the number of entries left.
const MsgBoxRowT SETTINGSMSGBOXTABLE_ROWS[] = {
    {1775, 1777, {1778, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {1776, 2, 2, 2, 2}},
    {1910, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1920, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1940, 1941, {1942, 1943, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1950, 2, {2, 2, 2, 2}, 100, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1960, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1990, 1991, {1992, 1993, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT settingsMsgBoxTable()
{
    // The count is taken from the array, so an added row is included.
    return {SETTINGSMSGBOXTABLE_ROWS, std::size(SETTINGSMSGBOXTABLE_ROWS)};
}
