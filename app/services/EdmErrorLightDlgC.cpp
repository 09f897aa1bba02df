/*
 * Builds the box from row 6820 of the error table.
 */
#include "app/services/EdmErrorLightDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorLightDlgC::EdmErrorLightDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6820))
{}

EdmErrorLightDlgC::~EdmErrorLightDlgC() = default;
