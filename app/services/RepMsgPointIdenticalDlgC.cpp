#include "app/services/RepMsgPointIdenticalDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

RepMsgPointIdenticalDlgC::RepMsgPointIdenticalDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

RepMsgPointIdenticalDlgC::~RepMsgPointIdenticalDlgC() = default;
