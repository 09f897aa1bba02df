#include "app/services/ErrPtDataInvDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrPtDataInvDlgC::ErrPtDataInvDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6110))
{}

ErrPtDataInvDlgC::~ErrPtDataInvDlgC() = default;
