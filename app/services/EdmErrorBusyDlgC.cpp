/*
 * Builds the box from row 6900 of the error table.
 */
#include "app/services/EdmErrorBusyDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorBusyDlgC::EdmErrorBusyDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6900))
{}

EdmErrorBusyDlgC::~EdmErrorBusyDlgC() = default;
