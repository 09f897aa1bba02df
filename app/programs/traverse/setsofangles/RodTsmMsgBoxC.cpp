/*
 * Fills a constant table row whose 800 is the closing time in milliseconds.
 */
#include "app/programs/traverse/setsofangles/RodTsmMsgBoxC.h"

namespace
{
const MsgBoxRowT RODTSM_ROW = {31322, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
} // namespace

RodTsmMsgBoxC::RodTsmMsgBoxC() : TableMsgBoxC(RODTSM_ROW) {}

RodTsmMsgBoxC::~RodTsmMsgBoxC() = default;
