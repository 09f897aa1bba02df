#include "app/services/ErrPtnInvDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrPtnInvDlgC::ErrPtnInvDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6100))
{}

ErrPtnInvDlgC::~ErrPtnInvDlgC() = default;
