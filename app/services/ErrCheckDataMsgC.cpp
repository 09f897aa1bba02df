#include "app/services/ErrCheckDataMsgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrCheckDataMsgC::ErrCheckDataMsgC(bool quiet) : ErrQuietableMsgBoxC(errorMsgBoxTable().get(6560), quiet)
{
}

ErrCheckDataMsgC::~ErrCheckDataMsgC() = default;
