/*
 * Supplies the constant row, with its alarm beep, that TableMsgBoxC works from; the class adds no
 * behaviour of its own.
 */
#include "app/online/RemoteSetoutUnitsFailDlgC.h"

namespace
{
const MsgBoxRowT REMOTESETOUT_UNITS_ROW{RemoteSetoutUnitsFailDlgC::DIALOG_ID, 8541, {8542, 2, 2, 2}, 0,
                                        MsgBoxRowT::BEEP_ALARM, {2, 2, 2, 2, 2}};
} // namespace

RemoteSetoutUnitsFailDlgC::RemoteSetoutUnitsFailDlgC() : TableMsgBoxC(REMOTESETOUT_UNITS_ROW)
{}

RemoteSetoutUnitsFailDlgC::~RemoteSetoutUnitsFailDlgC() = default;
