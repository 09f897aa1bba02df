/*
 * Hands one constant row to TableMsgBoxC and adds no behaviour of its own.
 */
#include "app/programs/traverse/setsofangles/RodExitMsgBoxC.h"

namespace
{
const MsgBoxRowT RODEXIT_ROW = {31309, 31310, {31311, 31312, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
} // namespace

RodExitMsgBoxC::RodExitMsgBoxC() : TableMsgBoxC(RODEXIT_ROW) {}

RodExitMsgBoxC::~RodExitMsgBoxC() = default;
