#include "app/services/ErrCompensatorOutOfRangeDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrCompensatorOutOfRangeDlgC::ErrCompensatorOutOfRangeDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6030))
{}

ErrCompensatorOutOfRangeDlgC::~ErrCompensatorOutOfRangeDlgC() = default;
