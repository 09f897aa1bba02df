/*
 * Takes layout 6790 from the error box table, then fills field 0 with the code.
 */
#include "app/services/AngErrorGeneralDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

AngErrorGeneralDlgC::AngErrorGeneralDlgC(std::int32_t code) : TableMsgBoxC(errorMsgBoxTable().get(6790))
{
    setFieldNumber(0, code);
}

AngErrorGeneralDlgC::~AngErrorGeneralDlgC() = default;
