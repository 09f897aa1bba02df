/*
 * Builds box 6160 and puts the caller's result code into its first field.
 */
#include "app/services/ComServiceDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ComServiceDlgC::ComServiceDlgC(std::int32_t code) : TableMsgBoxC(errorMsgBoxTable().get(6160))
{
    setFieldNumber(0, code);
}

ComServiceDlgC::~ComServiceDlgC() = default;
