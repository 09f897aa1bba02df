/*
 * Builds the box from error table row 6840, then writes the bracketed number into field 0.
 */
#include "app/services/EdmErrorRestartDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorRestartDlgC::EdmErrorRestartDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6840))
{
    setFieldBracketNumber(0, number);
}

EdmErrorRestartDlgC::~EdmErrorRestartDlgC() = default;
