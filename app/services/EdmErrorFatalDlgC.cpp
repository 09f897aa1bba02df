/*
 * Builds the box from row 6930 of the error table.
 */
#include "app/services/EdmErrorFatalDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorFatalDlgC::EdmErrorFatalDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6930))
{}

EdmErrorFatalDlgC::~EdmErrorFatalDlgC() = default;
