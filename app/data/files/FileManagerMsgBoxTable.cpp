#include "app/data/files/FileManagerMsgBoxTable.h"

#include <iterator>

namespace
{
// Questions put yes on the first softkey (answer 1) and no on the last;
// the delete boxes name the entry in their text field.
const MsgBoxRowT FILEMANAGERMSGBOXTABLE_ROWS[] = {
    {14120, 14121, {14122, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14130, 14131, {14132, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14140, 14141, {14142, 14143, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {14144, 2, 2, 2, 2}},
    {14150, 14151, {14152, 14153, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {14154, 2, 2, 2, 2}},
    {14160, 14161, {14162, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14165, 14166, {14167, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14180, 14181, {14182, 14183, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {14200, 14201, {14202, 14203, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {14260, 14261, {14262, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT fileManagerMsgBoxTable()
{
    return {FILEMANAGERMSGBOXTABLE_ROWS, std::size(FILEMANAGERMSGBOXTABLE_ROWS)};
}
