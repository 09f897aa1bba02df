#include "app/services/NegDistNotAllowedDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

NegDistNotAllowedDlgC::NegDistNotAllowedDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6340))
{}

NegDistNotAllowedDlgC::~NegDistNotAllowedDlgC() = default;
