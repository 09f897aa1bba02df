/*
 * Keeps the rows in static storage, so the returned table, a pointer and a count, stays valid
 * after the call.
 */
#include "app/programs/survey/SurveyMsgBoxTable.h"

#include <iterator>

namespace
{
const MsgBoxRowT SURVEYMSGBOXTABLE_ROWS[] = {
    {8220, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}},
    {8230, 2, {2, 2, 2, 2}, 1600, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}},
};
} // namespace

MsgBoxTableT surveyMsgBoxTable()
{
    return {SURVEYMSGBOXTABLE_ROWS, std::size(SURVEYMSGBOXTABLE_ROWS)};
}
