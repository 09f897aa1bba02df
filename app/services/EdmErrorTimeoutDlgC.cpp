/*
 * Builds the box from error table row 6880, then writes the bracketed number into field 0.
 */
#include "app/services/EdmErrorTimeoutDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorTimeoutDlgC::EdmErrorTimeoutDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6880))
{
    setFieldBracketNumber(0, number);
}

EdmErrorTimeoutDlgC::~EdmErrorTimeoutDlgC() = default;
