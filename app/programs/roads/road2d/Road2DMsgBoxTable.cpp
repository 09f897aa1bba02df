#include "app/programs/roads/road2d/Road2DMsgBoxTable.h"

#include <iterator>

namespace
{
// The accepted-element notice has no button and closes itself.
const MsgBoxRowT ROAD2DMSGBOXTABLE_ROWS[] = {
    // CheckDistDlgC
    {16140, 16141, {16142, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // CheckObjectDlgC
    {16150, 16151, {16152, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // ConfirmObjectDlgC
    {16160, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
    // RangeMDlgC: clear (answer 1) or keep (answer 0) the first chainage.
    {16400, 16401, {16402, 16403, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT road2DMsgBoxTable()
{
    return {ROAD2DMSGBOXTABLE_ROWS, std::size(ROAD2DMSGBOXTABLE_ROWS)};
}
