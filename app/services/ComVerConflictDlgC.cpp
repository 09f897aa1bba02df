/*
 * Builds the version conflict box from row 6220 of the error table.
 */
#include "app/services/ComVerConflictDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ComVerConflictDlgC::ComVerConflictDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6220))
{}

ComVerConflictDlgC::~ComVerConflictDlgC() = default;
