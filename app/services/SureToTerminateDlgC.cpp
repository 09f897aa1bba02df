#include "app/services/SureToTerminateDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

SureToTerminateDlgC::SureToTerminateDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6320))
{}

SureToTerminateDlgC::~SureToTerminateDlgC() = default;
