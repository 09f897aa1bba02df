#include "app/services/ErrOperationFailedC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrOperationFailedC::ErrOperationFailedC() : TableMsgBoxC(errorMsgBoxTable().get(22190))
{}

ErrOperationFailedC::~ErrOperationFailedC() = default;
