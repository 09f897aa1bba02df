/*
 * Swaps the active EDM mode, prism type and reflector height with a second remembered set. The
 * refusals come first, then the new mode is chosen, and only then are the settings written. The
 * prism constant is synchronised last, once mode and type are in place.
 */
#include "app/menus/EdmTargetToggle.h"

#include "app/framework/DevFacade.h"
#include "app/menus/QteSetIRDlgC.h"
#include "app/menus/QteSetRLDlgC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/NoRLInstalledDlgC.h"
#include "app/services/TiltStateT.h"

namespace
{
const unsigned short TOGGLE_EDM_MODE = 161;
const unsigned short TOGGLE_OTHER_MODE = 201;
const unsigned short TOGGLE_PRISM_TYPE = 130;
const unsigned short TOGGLE_OTHER_PRISM_TYPE = 207;
const unsigned short TOGGLE_REFLECTOR_HEIGHT = 87;
const unsigned short TOGGLE_OTHER_REFLECTOR_HEIGHT = 420;

bool toggleCountsReflectorless(short mode)
{
    return mode == 6 || mode == 7 || mode == 9 || mode == 11 || mode == 12;
}
} // namespace

void toggleEdmTargetMode(std::int32_t, bool showBox, bool keepReflectorHeight)
{
    if (isStatus39On() == 1)
    {
        devBeepAlarm();
        return;
    }
    clearDistanceMeasurement();
    const short other = devGetStatusOr(TOGGLE_OTHER_MODE, 0);
    const short current = devGetStatusOr(TOGGLE_EDM_MODE, 0);
    if (isStatusFixed(TOGGLE_EDM_MODE))
    {
        InfoFixDlgC box;
        box.run();
        return;
    }
    if (isReflectorlessAvailable() == 0)
    {
        NoRLInstalledDlgC box;
        box.run();
        return;
    }
    // A remembered mode is taken only if it belongs to the other kind; otherwise 0 or 6 is used.
    // Modes 11 and 12 count as reflectorless when left but are not returned to: leaving 11 stores
    // 11, and the next switch back gives 6.
    short mode = 0;
    bool reflectorless = false;
    if (current > 12)
    {
        mode = 0;
    }
    else if (toggleCountsReflectorless(current))
    {
        mode = other == 0 || other == 1 || other == 5 || other == 10 ? other : 0;
    }
    else
    {
        mode = other == 6 || other == 7 || other == 9 ? other : 6;
        reflectorless = true;
    }
    // Both types are read before either is written, or the swap would lose one.
    const short otherType = devGetStatusOr(TOGGLE_OTHER_PRISM_TYPE, 0);
    const short type = devGetStatusOr(TOGGLE_PRISM_TYPE, 0);
    devSetStatus(TOGGLE_OTHER_MODE, current);
    devSetStatus(TOGGLE_EDM_MODE, mode);
    devSetStatus(TOGGLE_OTHER_PRISM_TYPE, type);
    devSetStatus(TOGGLE_PRISM_TYPE, otherType);
    fitPrismTypeToEdmMode();
    syncPrismConstant();
    const double height = devGetSysValueOr(TOGGLE_REFLECTOR_HEIGHT, 0.0);
    const double stored = devGetSysValueOr(TOGGLE_OTHER_REFLECTOR_HEIGHT, 0.0);
    // With a prism at 1.5 and 0 stored, going reflectorless sets 0 and stores 1.5; switching back
    // restores 1.5.
    if (!keepReflectorHeight)
    {
        devSetSysValue(TOGGLE_REFLECTOR_HEIGHT, isReflectorlessMode(mode) == 1 ? 0.0 : stored, false);
        devSetSysValue(TOGGLE_OTHER_REFLECTOR_HEIGHT, height, false);
    }
    if (!showBox)
        return;
    if (reflectorless)
    {
        QteSetRLDlgC box;
        box.run();
    }
    else
    {
        QteSetIRDlgC box;
        box.run();
    }
}
