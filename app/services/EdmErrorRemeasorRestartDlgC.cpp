/*
 * Builds the box from error table row 6910 first, then writes the caller's bracketed number into
 * field 0.
 */
#include "app/services/EdmErrorRemeasorRestartDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorRemeasorRestartDlgC::EdmErrorRemeasorRestartDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6910))
{
    setFieldBracketNumber(0, number);
}

EdmErrorRemeasorRestartDlgC::~EdmErrorRemeasorRestartDlgC() = default;
