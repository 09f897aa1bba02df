/*
 * Looks up box 3090 in the station setup table and hands it to TableMsgBoxC.
 */
#include "app/programs/station/SstConfirmMsgBoxC.h"

#include "app/programs/station/StationSetupMsgBoxTable.h"

SstConfirmMsgBoxC::SstConfirmMsgBoxC() : TableMsgBoxC(stationSetupMsgBoxTable().get(BOX_ID))
{}

SstConfirmMsgBoxC::~SstConfirmMsgBoxC() = default;
