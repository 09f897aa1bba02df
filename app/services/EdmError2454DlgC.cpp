/*
 * Builds the box from row 6970 of the error table.
 */
#include "app/services/EdmError2454DlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmError2454DlgC::EdmError2454DlgC() : TableMsgBoxC(errorMsgBoxTable().get(6970))
{}

EdmError2454DlgC::~EdmError2454DlgC() = default;
