#include "devices/SystemMgr/SystemMgrC.h"

#include "devices/EventMgr/EventMgrC.h"
#include "devices/Loader/FWRefresherC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/SystemMgr/CheckPowerC.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/FComChannelIC.h"
#include "devices/gnss/KxrLinkC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "devices/interface/TSMirtMsgEventC.h"
#include "devices/sensors/EDMCtrlC.h"
#include "devices/sensors/EDMCtrlIC.h"
#include "devices/sensors/SMMCtrlC.h"
#include "devices/sensors/SMMCtrlIC.h"
#include "devices/wireless/BTEspMgr.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "devices/wireless/BTMasterMgr.h"
#include "devices/wireless/BTMasterMgrIC.h"
#include "platform/BatteryDriverC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/MmTimer.h"
#include "platform/Notifications.h"
#include "platform/Wait.h"

#include <mutex>
#include <string_view>

namespace
{
const char* const SYSTEMMGR_SOURCE = "devices/SystemMgr/SystemMgrC.cpp";
const char* const SYSTEMMGR_CATEGORY = "SystemMgrC";
// Where the backup failures of the tick are reported from.
const char* const SYSTEMMGR_FAIL_SOURCE = ".\\SystemMgr\\SystemMgr.cpp";

const unsigned short STATUS_LIGHT_TIMEOUT = 38;
const unsigned short SYSTEMMGR_STATUS_RADIO_MODE = 72;
const unsigned short SYSTEMMGR_STATUS_BLUETOOTH_ON = 74;
const unsigned short STATUS_AUTO_OFF = 95;
const unsigned short SYSTEMMGR_STATUS_WIFI_ON = 127;
const unsigned short STATUS_POWER_OFF_MODE = 167;
const short SYSTEMMGR_RADIO_WIFI = 2;
const short SYSTEMMGR_RADIO_BLUETOOTH = 3;
const short POWER_OFF_SUPPRESSED = 2;
const int WIFI_STATION = 1;

const char16_t* const FOLDERS[] = {u"\\Internal Memory\\Formats", u"\\Internal Memory\\DB",
                                   u"\\Internal Memory\\System", u"\\Internal Memory\\Jobs"};

std::mutex g_SystemMgrInstanceMutex;
std::atomic<SystemMgrC*> g_SystemMgrInstance{nullptr};

short status(unsigned short id)
{
    short value = 0;
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->getStatus(id, value);
    return value;
}

void setStatus(unsigned short id, short value)
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->setStatus(id, value);
}

void trace(const char* text)
{
    plat::debugOutput(SYSTEMMGR_SOURCE, SYSTEMMGR_CATEGORY, "%s", text);
}

// A manager of a later subsystem that is not built in: the order goes on
// without it, and says so.
void skipped(const char* manager, const char* step)
{
    plat::debugOutput(SYSTEMMGR_SOURCE, SYSTEMMGR_CATEGORY, "%s is not built in: %s skipped\n", manager, step);
}

void step(const char* manager)
{
    plat::debugOutput(SYSTEMMGR_SOURCE, SYSTEMMGR_CATEGORY, "init %s\n", manager);
}

// A step of the order: required steps fail the call, tolerated ones only trace.
bool outcome(bool ok, bool required, const char* failTrace)
{
    if (!ok)
        trace(failTrace);
    return ok || !required;
}

struct ChannelStepT
{
    FComChannelIC::ChannelT channel;
    const char* name;
    const char* failTrace;
};
const ChannelStepT CHANNELS[] = {
    {FComChannelIC::CHANNEL_SERIAL, "FComC", "FComC init failed,but system continue.\n"},
    {FComChannelIC::CHANNEL_USB, "FComUSBC", "FComUSBC init failed,but system continue.\n"},
    {FComChannelIC::CHANNEL_VIRTUAL, "FComVirtualC", "FComVirtualC init failed,but system continue.\n"},
};

int lightTimeoutSeconds(short value)
{
    switch (value)
    {
    case 2:
        return 180;
    case 3:
        return 300;
    case 4:
        return 600;
    case 5:
        return 900;
    case 6:
        return 1800;
    default:
        return 0;
    }
}

static_assert(std::string_view(SystemMgrC::BATTERY_EVENT) == plat::BatteryDriverC::QUERY_EVENT,
              "the system manager waits on the event the battery driver raises");
} // namespace

SystemMgrC* SystemMgrC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_SystemMgrInstanceMutex);
    SystemMgrC* mgr = g_SystemMgrInstance.load();
    if (mgr == nullptr)
    {
        mgr = new SystemMgrC();
        g_SystemMgrInstance.store(mgr);
        SystemMgrIC::install(mgr);
    }
    return mgr;
}

SystemMgrC* SystemMgrC::existingInstance()
{
    return g_SystemMgrInstance.load();
}

SystemMgrC::~SystemMgrC() = default;

// ---- life cycle -------------------------------------------------------------------

bool SystemMgrC::Init()
{
    FSMgrC* fs = FSMgrC::getInstance();
    // Internal memory is a medium on the instrument and always there; on a
    // fresh host root its folder stands in for it and is made first.
    fs->makeDir(fs->getInternalMemoryPath());
    for (const char16_t* folder : FOLDERS)
    {
        if (fs->makeDir(folder) != FSMgrC::RC_OK)
        {
            trace("SystemMgrC::Init failed with makeDir!\n");
            return false;
        }
    }
    // Exports go to the removable memory until told otherwise.
    fs->setExpInternal(false);

    step("CPLMgr");
    if (!outcome(CPLMgr::getInstance()->init() != 0, true, "CPLMgr init failed!\n"))
        return false;
    step("SystemUtilityC");
    if (!outcome(SystemUtilityC::getInstance()->init(), true, "SystemUtilityC init failed!\n"))
        return false;
    step("SPLMgrC");
    if (!outcome(SPLMgrC::getInstance()->init(), true, "SPLMgrC init failed!\n"))
        return false;
    // The measurement manager and the main-board controller are built in:
    // they take their slots unless a provider (a test's) is there already.
    if (TMCMgrIC::instance() == nullptr)
        TMCMgrC::getInstance();
    // The calibration sets beside it: without them every calibration fails.
    if (CalPointSetsIC::instance() == nullptr)
        CalPointSetsC::getInstance();
    if (SMMCtrlIC::instance() == nullptr)
        SMMCtrlC::getInstance();
    if (EDMCtrlIC::instance() == nullptr)
        EDMCtrlC::getInstance();
    // So are the loader manager and the flash-disk refresher.
    if (LoaderManagerIC::instance() == nullptr)
        LoaderManagerC::getInstance(true);
    if (FWRefresherIC::instance() == nullptr)
        FWRefresherC::getInstance();
    // The ESP32 radio module manager, the same way.
    if (BTEspMgrIC::instance() == nullptr)
        BTEspMgrIC::install(BTEspMgr::getInstance());
    step("TMCMgrC");
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
    {
        if (!outcome(tmc->init(), true, "TMCMgrC init failed!\n"))
            return false;
    }
    else
    {
        skipped("TMCMgrC", "init");
    }
    step("EDMCtrlC");
    if (EDMCtrlIC* edm = EDMCtrlIC::instance())
        outcome(edm->init(), false, "EDMCtrlC init failed,but system continue.\n");
    else
        skipped("EDMCtrlC", "init");
    step("TPLMgrC");
    if (!outcome(TPLMgrC::getInstance()->init(), true, "TPLMgrC init failed!\n"))
        return false;
    // The Bluetooth master manager is built in; a provider already there (a
    // test's) stays.
    if (BTMasterMgrIC::instance() == nullptr)
        BTMasterMgr::getInstance();
    step("BTMasterMgr");
    if (BTMasterMgrIC* btm = BTMasterMgrIC::instance())
        outcome(btm->init(), false, "BTMasterMgr init failed,but system continue.\n");
    else
        skipped("BTMasterMgr", "init");
    step("BTEspMgr");
    if (BTEspMgrIC* esp = BTEspMgrIC::instance())
        outcome(esp->init(), false, "BTEspMgr init failed,but system continue.\n");
    else
        skipped("BTEspMgr", "init");
    step("SMMCtrlC");
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
        outcome(smm->init(), false, "SMMCtrlC init failed,but system continue.\n");
    else
        skipped("SMMCtrlC", "init");
    step("EventMgrC");
    if (!outcome(EventMgrC::getInstance()->init() != 0, true, "EventMgrC init failed!\n"))
        return false;
    step("KeyMonitorC");
    if (!outcome(KeyMonitorC::getInstance()->init(), true, "KeyMonitorC init failed!\n"))
        return false;
    for (const ChannelStepT& ch : CHANNELS)
    {
        step(ch.name);
        if (FComChannelIC* channel = FComChannelIC::channel(ch.channel))
            outcome(channel->init(), false, ch.failTrace);
        else
            skipped(ch.name, "init");
    }
    step("keyboard versions");
    SystemUtilityC::getInstance()->syncKeyboardVersions();
    step("image version");
    SystemUtilityC::getInstance()->syncImageVersion();
    return true;
}

bool SystemMgrC::Start()
{
    if (EDMCtrlIC* edm = EDMCtrlIC::instance())
    {
        if (!edm->startThread())
            return false;
    }
    else
    {
        skipped("EDMCtrlC", "start");
    }
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
    {
        if (!smm->startReader())
            return false;
    }
    else
    {
        skipped("SMMCtrlC", "start");
    }
    for (const ChannelStepT& ch : CHANNELS)
    {
        if (FComChannelIC* channel = FComChannelIC::channel(ch.channel))
        {
            if (!channel->start())
                return false;
        }
        else
        {
            skipped(ch.name, "start");
        }
    }

    // The radio module comes up as the settings left it; its failure only
    // switches the setting off.
    short radio = status(SYSTEMMGR_STATUS_RADIO_MODE);
    bool bluetooth = radio == SYSTEMMGR_RADIO_BLUETOOTH && status(SYSTEMMGR_STATUS_BLUETOOTH_ON) == 1;
    bool wifi = !bluetooth && radio == SYSTEMMGR_RADIO_WIFI && status(SYSTEMMGR_STATUS_WIFI_ON) == 1;
    if (bluetooth || wifi)
    {
        BTEspMgrIC* esp = BTEspMgrIC::instance();
        if (esp == nullptr)
        {
            skipped("BTEspMgr", "radio start");
        }
        else if (bluetooth && esp->startBle() != 1)
        {
            trace("init start BT failed\r\n");
            esp->stopBle();
            setStatus(SYSTEMMGR_STATUS_BLUETOOTH_ON, 0);
        }
        else if (wifi && esp->startWifi(WIFI_STATION) != 1)
        {
            trace("init start WIFI failed\r\n");
            esp->stopWifi();
            setStatus(SYSTEMMGR_STATUS_WIFI_ON, 0);
        }
    }

    if (!CheckPowerC::getInstance()->Start())
        return false;
    if (!SysMgrStart())
        return false;
    KeyMonitorC::getInstance();
    // The GNSS command link is built in, started last.
    if (KxrLinkIC::instance() == nullptr)
        KxrLinkC::getInstance();
    if (KxrLinkIC* kxr = KxrLinkIC::instance())
        kxr->start();
    else
        skipped("KxrLinkC", "start");
    return true;
}

bool SystemMgrC::Stop()
{
    for (const ChannelStepT& ch : CHANNELS)
        if (FComChannelIC* channel = FComChannelIC::channel(ch.channel))
            if (!channel->stop())
                return false;
    if (EDMCtrlIC* edm = EDMCtrlIC::instance())
        if (!edm->stop())
            return false;
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
        if (!smm->stop())
            return false;

    uint32_t timer = m_tickTimer.exchange(0);
    if (timer != 0)
        plat::timeKillEvent(timer);
    plat::BatteryDriverC::instance().stopPolling();
    if (m_thread.isRunning())
    {
        m_stopEvent.set();
        if (!m_thread.join(THREAD_STOP_MS))
        {
            // Threads are not killed from outside here; ask it to stop and
            // let it end on its own.
            trace("SystemMgrC::Stop, system thread did not end in time\n");
            m_thread.requestStop();
        }
    }
    closeHandles();
    return true;
}

bool SystemMgrC::Cleanup()
{
    EventMgrC::getInstance()->cleanup();
    return true;
}

void SystemMgrC::closeHandles()
{
    if (m_deviceRegistration != 0)
        plat::stopDeviceNotifications(m_deviceRegistration);
    m_deviceRegistration = 0;
    m_queue.close();
    m_stopEvent.close();
    m_batteryEvent.close();
    m_temperatureEvent.close();
    m_powerOffEvent.close();
}

void SystemMgrC::destroyAll()
{
    // Nothing may tick or read notifications into the managers freed below.
    uint32_t timer = m_tickTimer.exchange(0);
    if (timer != 0)
        plat::timeKillEvent(timer);
    plat::BatteryDriverC::instance().stopPolling();
    if (m_thread.isRunning())
    {
        m_stopEvent.set();
        m_thread.requestStop();
        m_thread.join();
    }
    closeHandles();

    const FComChannelIC::ChannelT order[] = {FComChannelIC::CHANNEL_USB, FComChannelIC::CHANNEL_SERIAL,
                                             FComChannelIC::CHANNEL_VIRTUAL};
    for (FComChannelIC::ChannelT ch : order)
        if (FComChannelIC* channel = FComChannelIC::channel(ch))
            channel->destroy();
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
    {
        smm->stop();
        smm->destroy();
    }
    if (EDMCtrlIC* edm = EDMCtrlIC::instance())
        edm->destroy();
    SPLMgrC::destroyInstance();
    CalPointSetsC::destroyInstance();
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
        tmc->destroy();
    TPLMgrC::destroy();
    KeyMonitorC::destroyInstance();
    EventMgrC::destroyInstance();
    SystemUtilityC::destroyInstance();
    CPLMgr::destroyInstance();

    {
        std::lock_guard<std::mutex> lock(g_SystemMgrInstanceMutex);
        g_SystemMgrInstance.store(nullptr);
        if (SystemMgrIC::instance() == this)
            SystemMgrIC::install(nullptr);
    }
    SystemMgrLauncherC::installIfEmpty();
    delete this;
}

// ---- device messages ------------------------------------------------------------------

bool SystemMgrC::postDeviceMessage(int code)
{
    if (code < 0 || code >= DEVICE_MESSAGE_SLOTS)
        return false;
    uint32_t now = plat::getTickCount();
    uint32_t last = m_lastPosted[code].load();
    if (last != 0 && plat::tickElapsed(last, now) <= DEVICE_MESSAGE_INTERVAL_MS)
        return false;
    // 0 marks "never posted", so a post at tick 0 is kept as tick 1.
    m_lastPosted[code].store(now == 0 ? 1 : now);
    short rc = EventMgrC::getInstance()->SendEvent(TSMirtMsgEventC(EVENT_TYPE(code)));
    return rc == DEV_RC_OK || rc == DEV_RC_DONE;
}

void SystemMgrC::postVolumeMessage(int code)
{
    EventMgrC::getInstance()->SendEvent(TSMirtMsgEventC(EVENT_TYPE(code)));
}

// ---- system thread and tick ---------------------------------------------------------------

bool SystemMgrC::SysMgrStart()
{
    m_queue = plat::MsgQueueC::create(QUEUE_NAME, plat::MsgQueueC::NO_LIMIT, QUEUE_MESSAGE_SIZE, true);
    if (!m_queue.isValid())
        return false;
    m_deviceRegistration = plat::requestDeviceNotifications(plat::FATFS_MOUNT_GUID, QUEUE_NAME);
    if (m_deviceRegistration == 0)
    {
        closeHandles();
        return false;
    }
    m_stopEvent = plat::SyncEventC::create(true, false, STOP_EVENT);
    if (!m_stopEvent.isValid())
        return false;
    m_stopEvent.reset();
    m_batteryEvent = plat::SyncEventC::create(false, false, BATTERY_EVENT);
    if (!m_batteryEvent.isValid())
    {
        trace("SystemMgrC::SysMgrStart,Cannot open BAT_EVENT.\n");
        return false;
    }
    m_temperatureEvent = plat::SyncEventC::create(false, false, TEMPERATURE_EVENT);
    if (!m_temperatureEvent.isValid())
    {
        trace("SystemMgrC::SysMgrStart,Cannot open TEMP_EVENT.\n");
        return false;
    }
    // Nothing else on the host raises the battery-query event: the host's
    // battery driver polls as the instrument's does from boot.
    if (!plat::BatteryDriverC::instance().startPolling())
        trace("SystemMgrC::SysMgrStart,battery poll not started.\n");
    m_powerOffEvent = plat::SyncEventC(false, false);
    if (!m_thread.start([this](plat::ThreadC& self) { SysMgrThreadProc(self); }))
    {
        trace("SystemMgrC::SysMgrStart,create SystemMgrThread faild!\n");
        return false;
    }
    uint32_t timer = plat::timeSetEvent(TICK_MS, TICK_RESOLUTION_MS, &SystemMgrC::tickCallback,
                                        reinterpret_cast<uintptr_t>(this), plat::TIME_PERIODIC);
    if (timer == 0)
    {
        trace("SystemMgrC::SysMgrStart,setup timer faild!\n");
        return false;
    }
    m_tickTimer.store(timer);
    return true;
}

void SystemMgrC::SysMgrThreadProc(plat::ThreadC& self)
{
    const plat::WaitHandleC handles[] = {m_stopEvent, m_queue, m_batteryEvent, m_temperatureEvent, m_powerOffEvent,
                                         self.stopEvent()};
    const uint32_t count = sizeof handles / sizeof handles[0];
    for (;;)
    {
        uint32_t result = plat::waitForMultiple(handles, count, false, plat::INFINITE);
        switch (result)
        {
        case plat::WAIT_OBJECT_0:
        case plat::WAIT_OBJECT_0 + 5:
            return;
        case plat::WAIT_OBJECT_0 + 1:
            readVolumeNotification();
            break;
        case plat::WAIT_OBJECT_0 + 2:
            if (SMMCtrlIC* smm = SMMCtrlIC::instance())
                smm->queueCommand("T1:0\r\n", 0);
            else
                skipped("SMMCtrlC", "battery query");
            break;
        case plat::WAIT_OBJECT_0 + 3:
            break;
        case plat::WAIT_OBJECT_0 + 4:
            SystemUtilityC::getInstance()->powerOff();
            break;
        default:
            trace("Error in SystemMgr thread!");
            break;
        }
    }
}

void SystemMgrC::readVolumeNotification()
{
    uint8_t record[QUEUE_MESSAGE_SIZE] = {};
    uint32_t got = 0;
    if (m_queue.read(record, sizeof record, got, 0) != plat::MsgQueueResultT::Ok)
    {
        trace("SystemMgrC::SysMgrThreadProc,ReadMsgQueue error!\n");
        return;
    }
    uint32_t attached = uint32_t(record[20]) | uint32_t(record[21]) << 8 | uint32_t(record[22]) << 16 |
                        uint32_t(record[23]) << 24;
    char16_t first = char16_t(record[28] | record[29] << 8);
    if (attached == 0)
        postVolumeMessage(MESSAGE_VOLUME_REMOVED);
    else if (first != u'I')
        postVolumeMessage(MESSAGE_VOLUME_MOUNTED);
}

void SystemMgrC::tickCallback(uint32_t, uint32_t, uintptr_t user, uintptr_t, uintptr_t)
{
    reinterpret_cast<SystemMgrC*>(user)->tick();
}

void SystemMgrC::backUpPools()
{
    if (CPLMgr* statusPool = dynamic_cast<CPLMgr*>(StatusPoolIC::instance()))
        if (statusPool->saveToFile() != DEV_RC_OK)
            plat::debugOutput(SYSTEMMGR_SOURCE, SYSTEMMGR_CATEGORY, "FAIL:%s,%d\n", SYSTEMMGR_FAIL_SOURCE, 789);
    if (SPLMgrC* values = dynamic_cast<SPLMgrC*>(SPLMgrIC::instance()))
        if (values->saveToFile() != DEV_RC_OK)
            plat::debugOutput(SYSTEMMGR_SOURCE, SYSTEMMGR_CATEGORY, "FAIL:%s,%d\n", SYSTEMMGR_FAIL_SOURCE, 794);
}

void SystemMgrC::tick()
{
    backUpPools();

    SystemUtilityC* util = SystemUtilityC::existingInstance();
    m_powerInfoSeconds += TICK_SECONDS;
    if (m_powerInfoSeconds > POWER_INFO_SECONDS)
    {
        m_powerInfoSeconds = 0;
        if (util != nullptr)
            util->writePowerInfo(false);
    }

    m_autoOffSeconds += TICK_SECONDS;
    if (util != nullptr && status(STATUS_AUTO_OFF) == 1)
    {
        bool idle = util->takeAutoOffIdle();
        if (!idle)
        {
            m_autoOffSeconds = 0;
        }
        else if (m_autoOffSeconds > AUTO_OFF_SECONDS)
        {
            m_autoOffSeconds = 0;
            if (status(STATUS_POWER_OFF_MODE) != POWER_OFF_SUPPRESSED)
                m_powerOffEvent.set();
        }
    }

    tickIllumination();
}

void SystemMgrC::tickIllumination()
{
    int timeout = lightTimeoutSeconds(status(STATUS_LIGHT_TIMEOUT));
    if (timeout == 0)
    {
        m_lightSeconds[0] = m_lightSeconds[1] = 0;
        return;
    }
    m_lightSeconds[0] += TICK_SECONDS;
    m_lightSeconds[1] += TICK_SECONDS;
    SystemUtilityC* util = SystemUtilityC::existingInstance();
    KeyMonitorC* keys = KeyMonitorC::existingInstance();
    if (util == nullptr || keys == nullptr)
        return;
    for (int k = 0; k < 2; ++k)
    {
        // While a keyboard is dark its counter runs on.
        if (!keys->isLightOn(k))
            continue;
        bool idle = util->takeKeyboardIdle(k);
        if (!idle)
        {
            m_lightSeconds[k] = 0;
        }
        else if (m_lightSeconds[k] > timeout)
        {
            keys->lightOff(k);
            m_lightSeconds[k] = 0;
        }
    }
}
