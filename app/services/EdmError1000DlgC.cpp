/*
 * Builds the box from row 6830 of the error table.
 */
#include "app/services/EdmError1000DlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmError1000DlgC::EdmError1000DlgC() : TableMsgBoxC(errorMsgBoxTable().get(6830))
{}

EdmError1000DlgC::~EdmError1000DlgC() = default;
