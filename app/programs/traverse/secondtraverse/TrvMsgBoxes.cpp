/*
 * Keeps the constant rows of three message boxes and hands them out with their count taken from
 * the array, so an added row is counted by itself.
 */
#include "app/programs/traverse/secondtraverse/TrvMsgBoxes.h"

#include <iterator>

namespace
{
const MsgBoxRowT TRVMSGBOX_ROWS[] = {
    {31055, 31056, {31057, 2, 2, 2}, 2000, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {31058, 31059, {31060, 2, 2, 2}, 2000, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {31062, 31063, {31064, 2, 2, 2}, 2000, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT trvMsgBoxTable()
{
    return {TRVMSGBOX_ROWS, std::size(TRVMSGBOX_ROWS)};
}
