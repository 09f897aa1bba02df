/*
 * Builds the box from error table row 6940, then writes the bracketed number into field 0.
 */
#include "app/services/EdmErrorOtherDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorOtherDlgC::EdmErrorOtherDlgC(std::int32_t number) : TableMsgBoxC(errorMsgBoxTable().get(6940))
{
    setFieldBracketNumber(0, number);
}

EdmErrorOtherDlgC::~EdmErrorOtherDlgC() = default;
