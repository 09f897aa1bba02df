/*
 * Holds the fixed table of the menus' message boxes and hands it out with its length. A dialog
 * asks the returned table for a row by box id, as MnuBTGetDlgC does with get(1550), and passes
 * that row to its TableMsgBoxC base. Nothing here changes at run time, so a new box needs just a
 * row and a caller that names its id.
 */
#include "app/menus/MenuMsgBoxTable.h"

#include <iterator>

namespace
{
// The first number is the box id and must be unique for a lookup to be clear. The rows are not
// sorted by it (21400 stands before 1500), so a search may not rely on order. Rows 1550, 1570 and
// 22140 have a last group that does not start with 2; they are the boxes whose constructors write
// fieldText(0).
const MsgBoxRowT MENUMSGBOXTABLE_ROWS[] = {
    {1510, 1511, {1512, 1513, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // Save the settings? Yes (1) stores, No (2) leaves without storing, the
    // escape key (0) stays on the page.
    {1520, 1521, {1522, 2, 1523, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {21400, 21401, {21402, 21403, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1500, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1530, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1540, 1541, {1542, 1543, 2, 2}, 0, MsgBoxRowT::BEEP_NORMAL, {2, 2, 2, 2, 2}},
    {1550, 1551, {1552, 1553, 2, 2}, 0, MsgBoxRowT::BEEP_NORMAL, {1554, 2, 2, 2, 2}},
    {1560, 1561, {1562, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1570, 1571, {1572, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {1573, 2, 2, 2, 2}},
    {1590, 1591, {1592, 1593, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1595, 1596, {1597, 1598, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1490, 1491, {1492, 1493, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1585, 1586, {1588, 1587, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1640, 1641, {1642, 1643, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1645, 1646, {1647, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1650, 1651, {1652, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {1660, 1661, {1662, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {22140, 22142, {22143, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {22141, 2, 2, 2, 2}},
    {22150, 22151, {22152, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1670, 1671, {1672, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5920, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {5930, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    {1680, 1681, {1682, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

// The array has static storage, so the table stays valid after the call, and std::size counts an
// added row by itself.
MsgBoxTableT menuMsgBoxTable()
{
    return MsgBoxTableT{MENUMSGBOXTABLE_ROWS, std::size(MENUMSGBOXTABLE_ROWS)};
}
