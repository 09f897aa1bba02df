#include "app/programs/station/TolSureToTerminateDlgC.h"

#include "app/programs/station/StationSetupMsgBoxTable.h"

TolSureToTerminateDlgC::TolSureToTerminateDlgC() : TableMsgBoxC(stationSetupMsgBoxTable().get(BOX_ID))
{}

TolSureToTerminateDlgC::~TolSureToTerminateDlgC() = default;
