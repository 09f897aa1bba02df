#include "app/programs/station/TolTolerancesSetDlgC.h"

#include "app/programs/station/StationSetupMsgBoxTable.h"

TolTolerancesSetDlgC::TolTolerancesSetDlgC() : TableMsgBoxC(stationSetupMsgBoxTable().get(BOX_ID))
{}

TolTolerancesSetDlgC::~TolTolerancesSetDlgC() = default;
