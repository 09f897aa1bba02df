#include "app/services/TmcErrorGeneralDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

TmcErrorGeneralDlgC::TmcErrorGeneralDlgC(std::int32_t code) : TableMsgBoxC(errorMsgBoxTable().get(6800))
{
    setFieldNumber(0, code);
}

TmcErrorGeneralDlgC::~TmcErrorGeneralDlgC() = default;
