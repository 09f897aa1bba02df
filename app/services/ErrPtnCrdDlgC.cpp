#include "app/services/ErrPtnCrdDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrPtnCrdDlgC::ErrPtnCrdDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6060))
{}

ErrPtnCrdDlgC::~ErrPtnCrdDlgC() = default;
