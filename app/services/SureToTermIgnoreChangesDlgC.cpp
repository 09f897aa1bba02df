#include "app/services/SureToTermIgnoreChangesDlgC.h"

namespace
{
const MsgBoxRowT SURETOTERMIGNORE_ROW = {6370, 6371, {6372, 6373, 2, 2}, 0, MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}};
} // namespace

SureToTermIgnoreChangesDlgC::SureToTermIgnoreChangesDlgC() : TableMsgBoxC(SURETOTERMIGNORE_ROW)
{}

SureToTermIgnoreChangesDlgC::~SureToTermIgnoreChangesDlgC() = default;
