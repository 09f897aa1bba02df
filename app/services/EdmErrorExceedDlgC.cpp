/*
 * Builds the box from row 6890 of the shared error table.
 */
#include "app/services/EdmErrorExceedDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorExceedDlgC::EdmErrorExceedDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6890))
{}

EdmErrorExceedDlgC::~EdmErrorExceedDlgC() = default;
