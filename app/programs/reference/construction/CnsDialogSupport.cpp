#include "app/programs/reference/construction/CnsDialogSupport.h"

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/JobRecording.h"

namespace
{
// Its label names the settings when they are not available.
constexpr TEXT_ID CNS_EDM_NAME = 9633;
} // namespace

bool cnsCheckIdOrWarn(const FixStringT& id)
{
    if (isConstructionPointIdUsable(id))
        return true;
    devBeepAlarm();
    CnsInvalidDataEnteredDlgC box;
    box.run();
    return false;
}

void cnsRecordMeasurement(FixStringT& id)
{
    recordMeasurement(ConstructionDataT::PROGRAM_CODE, 0, false, id, nullptr, true, true);
}

CommandC* cnsStartEdmSettings()
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    return startOrNotAvailable(
        settings != nullptr ? settings->createEdmSetupAppl(ConstructionDataT::PROGRAM_CODE, 0) : nullptr, CNS_EDM_NAME);
}
