/*
 * Builds the box from row 6960 of the error table.
 */
#include "app/services/EdmError2453DlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmError2453DlgC::EdmError2453DlgC() : TableMsgBoxC(errorMsgBoxTable().get(6960))
{}

EdmError2453DlgC::~EdmError2453DlgC() = default;
