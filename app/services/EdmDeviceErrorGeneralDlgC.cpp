/*
 * Builds the box from error table row 6000, then puts the caller's code into field 0.
 */
#include "app/services/EdmDeviceErrorGeneralDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmDeviceErrorGeneralDlgC::EdmDeviceErrorGeneralDlgC(std::int32_t code) : TableMsgBoxC(errorMsgBoxTable().get(6000))
{
    setFieldNumber(0, code);
}

EdmDeviceErrorGeneralDlgC::~EdmDeviceErrorGeneralDlgC() = default;
