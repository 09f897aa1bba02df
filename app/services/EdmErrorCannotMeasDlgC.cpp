/*
 * Builds the box from row 6870 of the shared error table.
 */
#include "app/services/EdmErrorCannotMeasDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorCannotMeasDlgC::EdmErrorCannotMeasDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6870))
{}

EdmErrorCannotMeasDlgC::~EdmErrorCannotMeasDlgC() = default;
