#include "app/services/ErrToleranceExceededMsgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrToleranceExceededMsgC::ErrToleranceExceededMsgC(bool quiet) : ErrQuietableMsgBoxC(errorMsgBoxTable().get(6550), quiet)
{
}

ErrToleranceExceededMsgC::~ErrToleranceExceededMsgC() = default;
