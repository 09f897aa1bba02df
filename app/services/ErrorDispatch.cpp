#include "app/services/ErrorDispatch.h"

#include "app/framework/DevFacade.h"
#include "app/services/AngErrorGeneralDlgC.h"
#include "app/services/EdmDeviceErrorGeneralDlgC.h"
#include "app/services/EdmDeviceErrorTimeoutDlgC.h"
#include "app/services/EdmError1000DlgC.h"
#include "app/services/EdmError2453DlgC.h"
#include "app/services/EdmError2454DlgC.h"
#include "app/services/EdmErrorBusyDlgC.h"
#include "app/services/EdmErrorCannotMeasDlgC.h"
#include "app/services/EdmErrorExceedDlgC.h"
#include "app/services/EdmErrorFatalDlgC.h"
#include "app/services/EdmErrorInvalidDistanceDlgC.h"
#include "app/services/EdmErrorLightDlgC.h"
#include "app/services/EdmErrorLowBatteryDlgC.h"
#include "app/services/EdmErrorOtherDlgC.h"
#include "app/services/EdmErrorRemeasDlgC.h"
#include "app/services/EdmErrorRemeasorRestartDlgC.h"
#include "app/services/EdmErrorRestartDlgC.h"
#include "app/services/EdmErrorSignalDlgC.h"
#include "app/services/EdmErrorTimeoutDlgC.h"
#include "app/services/TmcErrorGeneralDlgC.h"

namespace
{
const short ERROR_DISPATCH_EDM_ERROR = 1292;
const TMC_SENSOR_DEVICE ERROR_DISPATCH_EDM_DEVICE = static_cast<TMC_SENSOR_DEVICE>(2);

// Runs the box; true when the operator asked for a restart (answer 1).
template <class BoxT, class... ArgsT>
bool runErrorBox(ArgsT... args)
{
    BoxT box(args...);
    return box.run() == 1;
}

void restartWhen(bool confirmed)
{
    if (confirmed)
        devSignalRestart();
}

void showEdmErrorBox(unsigned short number)
{
    switch (number)
    {
    case 326:
    case 500:
    case 501:
    case 502:
    case 503:
    case 504:
    case 507:
    case 508: runErrorBox<EdmErrorTimeoutDlgC>(number); break;
    case 331:
    case 401: restartWhen(runErrorBox<EdmErrorLightDlgC>()); break;
    case 402: restartWhen(runErrorBox<EdmError1000DlgC>()); break;
    case 403:
    case 404: restartWhen(runErrorBox<EdmErrorRestartDlgC>(number)); break;
    case 405: runErrorBox<EdmErrorExceedDlgC>(); break;
    // The EDM gives no number of its own for 406: the box shows none.
    case 406: runErrorBox<EdmErrorRemeasDlgC>(0); break;
    case 407:
    case 408: runErrorBox<EdmErrorLowBatteryDlgC>(); break;
    case 411:
    case 412:
    case 413:
    case 414: runErrorBox<EdmErrorRemeasorRestartDlgC>(number); break;
    case 424:
    case 425:
    case 426: runErrorBox<EdmErrorSignalDlgC>(number); break;
    case 427:
    case 428: runErrorBox<EdmErrorRemeasDlgC>(number); break;
    case 431: runErrorBox<EdmErrorBusyDlgC>(); break;
    case 441: runErrorBox<EdmErrorFatalDlgC>(); break;
    case 453: runErrorBox<EdmError2453DlgC>(); break;
    case 454: runErrorBox<EdmError2454DlgC>(); break;
    case 600: runErrorBox<EdmErrorInvalidDistanceDlgC>(); break;
    default: runErrorBox<EdmErrorOtherDlgC>(number); break;
    }
}
} // namespace

void COM_HandleErrorMsg(short code)
{
    devDbgLogPrintf("QELM_DIST_ERROR", "", "COM_HandleErrorMsg %d\n", static_cast<int>(code));
    unsigned short number = 0;
    if (code == ERROR_DISPATCH_EDM_ERROR && devGetDeviceError(ERROR_DISPATCH_EDM_DEVICE, number) == 0)
    {
        devDbgLogPrintf("QELM_DIST_ERROR", "", "GetDeviceError EDM %d\n", static_cast<int>(number));
        showEdmErrorBox(number);
        return;
    }
    if (code == 6)
        runErrorBox<EdmErrorCannotMeasDlgC>();
    else if (code >= 256 && code <= 511)
        runErrorBox<AngErrorGeneralDlgC>(code);
    else if (code >= 768 && code <= 1023)
        runErrorBox<EdmDeviceErrorGeneralDlgC>(code);
    else if (code >= 1280 && code <= 1535)
        runErrorBox<TmcErrorGeneralDlgC>(code);
    else
        runErrorBox<EdmDeviceErrorTimeoutDlgC>();
}
