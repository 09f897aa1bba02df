/*
 * Builds the Hz angle box from row 6300 of the system table.
 */
#include "app/services/ConfirmHz0DlgC.h"

#include "app/services/SystemMsgBoxTable.h"

ConfirmHz0DlgC::ConfirmHz0DlgC() : TableMsgBoxC(systemMsgBoxTable().get(6300))
{}

ConfirmHz0DlgC::~ConfirmHz0DlgC() = default;
