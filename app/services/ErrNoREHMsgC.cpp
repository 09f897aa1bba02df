#include "app/services/ErrNoREHMsgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrNoREHMsgC::ErrNoREHMsgC() : TableMsgBoxC(errorMsgBoxTable().get(6566))
{}

ErrNoREHMsgC::~ErrNoREHMsgC() = default;
