/*
 * Builds four message boxes from one table: each constructor looks up its row by box number and
 * hands it to TableMsgBoxC.
 */
#include "app/data/search/JseMsgBoxes.h"

#include <iterator>

namespace
{
// The first value of a row is the number the constructors ask for; 2980 alone has 800 as its
// closing time and no beep.
const MsgBoxRowT JSEMSGBOXES_ROWS[] = {
    {2950, 2951, {2952, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2960, 2961, {2962, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2970, 2971, {2972, 2, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {2980, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};

// The table is built on the first call and then kept.
const MsgBoxRowT& jseMsgBoxRow(std::int16_t boxId)
{
    static const MsgBoxTableT table{JSEMSGBOXES_ROWS, std::size(JSEMSGBOXES_ROWS)};
    return table.get(boxId);
}
} // namespace

JseSetMesDlgC::JseSetMesDlgC() : TableMsgBoxC(jseMsgBoxRow(2980))
{}

JseSetMesDlgC::~JseSetMesDlgC() = default;

JseMemFullDlgC::JseMemFullDlgC() : TableMsgBoxC(jseMsgBoxRow(2960))
{}

JseMemFullDlgC::~JseMemFullDlgC() = default;

JseInvJobNameDlgC::JseInvJobNameDlgC() : TableMsgBoxC(jseMsgBoxRow(2970))
{}

JseInvJobNameDlgC::~JseInvJobNameDlgC() = default;

JseJobExistDlgC::JseJobExistDlgC() : TableMsgBoxC(jseMsgBoxRow(2950))
{}

JseJobExistDlgC::~JseJobExistDlgC() = default;
