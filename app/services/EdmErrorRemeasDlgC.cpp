/*
 * Builds the box from error table row 6850, then writes the bracketed number into field 0.
 */
#include "app/services/EdmErrorRemeasDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorRemeasDlgC::EdmErrorRemeasDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6850))
{
    setFieldBracketNumber(0, number);
}

EdmErrorRemeasDlgC::~EdmErrorRemeasDlgC() = default;
