#include "app/services/PosFocusDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

PosFocusDlgC::PosFocusDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

PosFocusDlgC::~PosFocusDlgC() = default;
