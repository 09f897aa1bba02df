#include "app/services/ErrPtNoToBigDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrPtNoToBigDlgC::ErrPtNoToBigDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6020))
{}

ErrPtNoToBigDlgC::~ErrPtNoToBigDlgC() = default;
