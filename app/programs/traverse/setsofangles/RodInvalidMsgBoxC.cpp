/*
 * Builds a table-driven box from one constant row; running and answering stay with TableMsgBoxC.
 */
#include "app/programs/traverse/setsofangles/RodInvalidMsgBoxC.h"

namespace
{
const MsgBoxRowT RODINVALID_ROW = {31276, 31277, {31278, 2, 2, 2}, 0, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
} // namespace

RodInvalidMsgBoxC::RodInvalidMsgBoxC() : TableMsgBoxC(RODINVALID_ROW) {}

RodInvalidMsgBoxC::~RodInvalidMsgBoxC() = default;
