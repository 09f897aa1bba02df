#include "app/services/SystemMsgBoxesC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/MenuBoxesIC.h"
#include "app/framework/MirtEvtC.h"
#include "app/services/ComBatteryDlgC.h"
#include "app/services/ComServiceDlgC.h"
#include "app/services/ComTemperatureDlgC.h"
#include "app/services/ComVerConflictDlgC.h"
#include "app/services/EndOfDefAutoDlgC.h"
#include "app/services/ErrCompensatorOutOfRangeDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/LowBatteryDlgC.h"
#include "app/services/MnuPowerOffDlgC.h"
#include "app/services/USBFaultRemoveDlgC.h"
#include "app/services/UploadBusyDlgC.h"

SystemMsgBoxesC* SystemMsgBoxesC::s_instance = nullptr;

namespace
{
// Application thread only, like the boxes that fill it.
std::int32_t g_systemBoxesPostponed[SystemMsgBoxesC::MAX_POSTPONED];
int g_systemBoxesPostponedCount = 0;

template <class BoxT, class... ArgsT>
int runSystemBox(ArgsT... args)
{
    BoxT box(args...);
    return box.run();
}
} // namespace

void SystemMsgBoxesC::installIfEmpty()
{
    if (SystemMsgBoxesIC::instance() != nullptr)
        return;
    s_instance = new SystemMsgBoxesC();
    SystemMsgBoxesIC::install(s_instance);
}

void SystemMsgBoxesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    if (SystemMsgBoxesIC::instance() == s_instance)
        SystemMsgBoxesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
    clearPostponed();
}

bool SystemMsgBoxesC::runBox(BoxT box, std::int32_t code, int& answer)
{
    switch (box)
    {
    case BOX_VERSION_CONFLICT: answer = runSystemBox<ComVerConflictDlgC>(); break;
    case BOX_BATTERY: answer = runSystemBox<ComBatteryDlgC>(); break;
    case BOX_TEMPERATURE: answer = runSystemBox<ComTemperatureDlgC>(); break;
    case BOX_SERVICE: answer = runSystemBox<ComServiceDlgC>(code); break;
    case BOX_BT_CONNECTED:
    case BOX_USB_CONNECTED:
    case BOX_BT_LOST:
    case BOX_USB_LOST:
    {
        // The connection boxes are the menus'.
        MenuBoxesIC* menus = MenuBoxesIC::instance();
        return menus != nullptr && menus->runConnectionBox(box, answer);
    }
    case BOX_USB_REMOVED: answer = runSystemBox<USBFaultRemoveDlgC>(); break;
    case BOX_INT_MEMORY_FULL: answer = runSystemBox<IntMemoryFullDlgC>(); break;
    case BOX_LOW_BATTERY: answer = runSystemBox<LowBatteryDlgC>(); break;
    case BOX_COMPENSATOR_OUT_OF_RANGE: answer = runSystemBox<ErrCompensatorOutOfRangeDlgC>(); break;
    case BOX_END_OF_KEY_SEQUENCE: answer = runSystemBox<EndOfDefAutoDlgC>(); break;
    case BOX_UPLOAD_BUSY: answer = runSystemBox<UploadBusyDlgC>(); break;
    case BOX_POWER_OFF: answer = runSystemBox<MnuPowerOffDlgC>(); break;
    default: return false;
    }
    return true;
}

void SystemMsgBoxesC::queuePostponedMessages()
{
    EventQueueIC* queue = EventQueueIC::instance();
    if (g_systemBoxesPostponedCount == 0 || queue == nullptr || !queue->isEmpty())
        return;
    const std::int32_t code = g_systemBoxesPostponed[0];
    for (int i = 1; i < g_systemBoxesPostponedCount; ++i)
        g_systemBoxesPostponed[i - 1] = g_systemBoxesPostponed[i];
    --g_systemBoxesPostponedCount;
    queue->push(new MirtEvtC(code, 0));
}

void SystemMsgBoxesC::postponeDeviceMessage(std::int32_t code)
{
    if (g_systemBoxesPostponedCount < MAX_POSTPONED)
        g_systemBoxesPostponed[g_systemBoxesPostponedCount++] = code;
    else
        devDbgLogPrintf("NAVIGATION", "", "device message %d dropped: postponed list full\n", static_cast<int>(code));
}

int SystemMsgBoxesC::getPostponedCount()
{
    return g_systemBoxesPostponedCount;
}

void SystemMsgBoxesC::clearPostponed()
{
    g_systemBoxesPostponedCount = 0;
}
