#include "app/services/ErrNoMeasTargetMsgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrNoMeasTargetMsgC::ErrNoMeasTargetMsgC() : TableMsgBoxC(errorMsgBoxTable().get(6563))
{}

ErrNoMeasTargetMsgC::~ErrNoMeasTargetMsgC() = default;
