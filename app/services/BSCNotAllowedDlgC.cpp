/*
 * Passes system table entry 6770 to the base and sets no fields.
 */
#include "app/services/BSCNotAllowedDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

BSCNotAllowedDlgC::BSCNotAllowedDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6770))
{}

BSCNotAllowedDlgC::~BSCNotAllowedDlgC() = default;
