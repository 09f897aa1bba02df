/*
 * Defines two message boxes as rows of one constant table; each constructor looks up its row by
 * box id for the TableMsgBoxC base.
 */
#include "app/data/search/PseMsgBoxes.h"

#include <iterator>

namespace
{
const MsgBoxRowT PSEMSGBOXES_ROWS[] = {
    {8380, 8381, {8382, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8395, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};

const MsgBoxRowT& pseMsgBoxRow(std::int16_t boxId)
{
    // Built on the first lookup and shared by both boxes from then on.
    static const MsgBoxTableT table{PSEMSGBOXES_ROWS, std::size(PSEMSGBOXES_ROWS)};
    return table.get(boxId);
}
} // namespace

PseDataSavedDlgC::PseDataSavedDlgC() : TableMsgBoxC(pseMsgBoxRow(8395))
{}

PseDataSavedDlgC::~PseDataSavedDlgC() = default;

PsePointExistsAlreadyDlgC::PsePointExistsAlreadyDlgC() : TableMsgBoxC(pseMsgBoxRow(8380))
{}

PsePointExistsAlreadyDlgC::~PsePointExistsAlreadyDlgC() = default;
