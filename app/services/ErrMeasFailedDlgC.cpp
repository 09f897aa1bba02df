#include "app/services/ErrMeasFailedDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrMeasFailedDlgC::ErrMeasFailedDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6070))
{}

ErrMeasFailedDlgC::~ErrMeasFailedDlgC() = default;
