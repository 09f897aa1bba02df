/*
 * Holds the rows from which the coding message boxes are built and hands them out as one table,
 * where each box class looks up its row by id.
 */
#include "app/services/CodingMsgBoxTable.h"

#include <iterator>

namespace
{
// A row that waits for its softkey has 0 as its time and also uses the next two ids, as 9170 does
// with 9171 and 9172, so a new box id must keep clear of them.
const MsgBoxRowT CODINGMSGBOXTABLE_ROWS[] = {
    {9150, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9155, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9160, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9165, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9170, 9171, {9172, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9175, 9176, {9177, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9180, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9185, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9190, 9191, {9192, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9200, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {9205, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT codingMsgBoxTable()
{
    return MsgBoxTableT{CODINGMSGBOXTABLE_ROWS, std::size(CODINGMSGBOXTABLE_ROWS)};
}
