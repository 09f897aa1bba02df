/*
 * Builds the box from row 6355 of the system table.
 */
#include "app/services/EndOfDefAutoDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

EndOfDefAutoDlgC::EndOfDefAutoDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6355))
{}

EndOfDefAutoDlgC::~EndOfDefAutoDlgC() = default;
