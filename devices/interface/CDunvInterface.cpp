#include "devices/interface/CDunvInterface.h"
#include <atomic>
#include <mutex>
#include <new>
#include "devices/EventMgr/EventMgrC.h"
#include "devices/FSMgr/FSMgrIC.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemMgr/SystemMgrIC.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "devices/SystemUtility/KeyMonitorIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/TMCMgr/CalPointSetsIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/ComChannelHolderIC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "devices/interface/BluetoothPinSettingC.h"
#include "devices/interface/TSEventC.h"
#include "devices/sensors/EDMCtrlIC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "devices/wireless/BTMasterMgrIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
const char* const CDUNVINTERFACE_SOURCE = "devices/interface/CDunvInterface.cpp";

// The manager behind an interface, or null while none is installed; the gap
// is traced once per interface so a missing manager is visible, not noisy.
template <class IC>
IC* provider(const char* name)
{
    IC* p = IC::instance();
    if (p == nullptr)
    {
        static std::atomic<bool> s_traced{false};
        if (!s_traced.exchange(true))
            plat::debugOutput(CDUNVINTERFACE_SOURCE, "DUNV", "%s is not available: its operations fail", name);
    }
    return p;
}

#define PROVIDER(IC) provider<IC>(#IC)

const short CDUNVINTERFACE_FAILED = DEV_RC_FAILED;
const long FRAME_WIDTH = 320;
const long FRAME_HEIGHT = 240;
const long FRAME_BYTES = FRAME_WIDTH * FRAME_HEIGHT;
const unsigned long EXPORT_INTERNAL_FREE = 4000000000UL;
const unsigned long FREE_BYTES_CAP = 0xFFFFFFFFUL;
const double KEY_CHECK_CODE = 238.0;

// Status ids read here.
const unsigned short CDUNVINTERFACE_STATUS_RADIO_MODE = 72;
const unsigned short CDUNVINTERFACE_STATUS_BLUETOOTH_ON = 74;
const unsigned short CDUNVINTERFACE_STATUS_WIFI_ON = 127;
const unsigned short STATUS_GSI16 = 137;
const short CDUNVINTERFACE_RADIO_WIFI = 2;
const short CDUNVINTERFACE_RADIO_BLUETOOTH = 3;

const unsigned short SYSVAL_HZ_ANGLE = 21;
const unsigned short SYSVAL_REFRACTION = 538;

// Version slots of the system utility.
const short SLOT_FIRST_BOOT = 3;
const short SLOT_EBOOT = 2;
const short SLOT_SMM = 11;
const short SLOT_KEYBOARD_1 = 4;
const short SLOT_KEYBOARD_2 = 12;

bool statusIs(unsigned short id, short expected)
{
    StatusPoolIC* pool = PROVIDER(StatusPoolIC);
    short value = 0;
    return pool != nullptr && pool->getStatus(id, value) == DEV_RC_OK && value == expected;
}

short okOrFailed(int managerResult)
{
    return managerResult == 1 ? short(0) : CDUNVINTERFACE_FAILED;
}
} // namespace

CDunvInterface* CDunvInterface::s_poDunv = nullptr;
std::atomic<CDunvInterface*> CDunvInterface::s_published{nullptr};
namespace {
std::mutex g_CDunvInterfaceInstanceMutex;
}

CDunvInterface::CDunvInterface() = default;
CDunvInterface::~CDunvInterface() = default;

// ---- life cycle -------------------------------------------------------------

CDunvInterface* CDunvInterface::MakeInstance()
{
    // The animation threads reach the interface too: the first caller of
    // any thread creates it, exactly once.
    std::lock_guard<std::mutex> lock(g_CDunvInterfaceInstanceMutex);
    if (s_poDunv == nullptr)
        s_poDunv = new (std::nothrow) CDunvInterface();
    s_published.store(s_poDunv, std::memory_order_release);
    return s_poDunv;
}

void CDunvInterface::DestroyInstance()
{
    if (SystemMgrIC* mgr = PROVIDER(SystemMgrIC))
        mgr->destroyAll();
    std::lock_guard<std::mutex> lock(g_CDunvInterfaceInstanceMutex);
    s_published.store(nullptr, std::memory_order_release);
    delete s_poDunv;
    s_poDunv = nullptr;
}

void CDunvInterface::Delete() {}

bool CDunvInterface::Init()
{
    SystemMgrIC* mgr = PROVIDER(SystemMgrIC);
    return mgr != nullptr && mgr->Init();
}

bool CDunvInterface::Start()
{
    SystemMgrIC* mgr = PROVIDER(SystemMgrIC);
    return mgr != nullptr && mgr->Start();
}

bool CDunvInterface::Run()
{
    return true;
}

bool CDunvInterface::Stop()
{
    SystemMgrIC* mgr = PROVIDER(SystemMgrIC);
    return mgr != nullptr && mgr->Stop();
}

bool CDunvInterface::Cleanup()
{
    EventMgrC::getInstance()->cleanup();
    return true;
}

void CDunvInterface::Register(CMN::IEvent* callback)
{
    if (SystemUtilityIC* util = PROVIDER(SystemUtilityIC))
        util->registerCallback(callback);
}

void CDunvInterface::Unregister(CMN::IEvent*) {}
void CDunvInterface::Reset(CMN::IAppEvent::TypeT) {}

void CDunvInterface::SetKeyCheckFlag(bool on)
{
    m_keyCheck.store(on);
}

short CDunvInterface::SignalRestart()
{
    if (SystemUtilityIC* util = PROVIDER(SystemUtilityIC))
        util->forceRestart();
    return 0;
}

// ---- events and queues --------------------------------------------------------

void CDunvInterface::AddEvent(TypeT kind, double a, double b, double c)
{
    // While the remote key monitor captures keys, input with a positive second
    // value is marked so that the monitor can tell it apart.
    if (m_keyCheck.load() && b > 0.0)
        a = KEY_CHECK_CODE;
    EventMgrC::getInstance()->addEvent(kind, a, b, c);
}

void CDunvInterface::SendAKeyEvent(unsigned short code)
{
    EventMgrC::getInstance()->addEvent(ADD_EVENT_KEY, code, 0.0, 0.0);
}

short CDunvInterface::WaitOnEvent(long ms, bool all, short& key, short& touch, short& line, short& emptyLine,
                                  short& pool, short& message, short& measurement, short& timer)
{
    // The application waits again: the line it took is handled.
    if (ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC))
        holder->lineHandled();
    return EventMgrC::getInstance()->WaitOnEvent(ms, all, key, touch, line, emptyLine, pool, message,
                                                 measurement, timer);
}

bool CDunvInterface::HasPendingEvents()
{
    return EventMgrC::getInstance()->hasEventForWaiter();
}

short CDunvInterface::SendEvent(TSEventC& event)
{
    return EventMgrC::getInstance()->SendEvent(event);
}

short CDunvInterface::GetKey(long ms, unsigned short& key)
{
    return EventMgrC::getInstance()->GetKey(ms, key);
}

short CDunvInterface::GetTouch(long ms, unsigned short& x, unsigned short& y)
{
    return EventMgrC::getInstance()->GetTouch(ms, x, y);
}

short CDunvInterface::GetMirtMsg(EVENT_TYPE& code)
{
    return EventMgrC::getInstance()->GetMirtMsg(code);
}

short CDunvInterface::getPoolMessage(SPL_POOL_SELECT& pool, unsigned short& entry)
{
    return EventMgrC::getInstance()->getPoolMessage(pool, entry);
}

short CDunvInterface::receiveRS232Message(char* buffer, unsigned short size)
{
    bool wired = false;
    return receiveRS232Line(buffer, size, wired);
}

short CDunvInterface::receiveRS232Line(char* buffer, unsigned short size, bool& wired)
{
    wired = false;
    uint32_t link = 0;
    const short rc = EventMgrC::getInstance()->receiveRS232Message(buffer, size, &wired, &link);
    // The line's replies go to the link it came on.
    if (rc == DEV_RC_OK)
        if (ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC))
            holder->lineTaken(link);
    return rc;
}

void CDunvInterface::holdSerialLink(bool hold)
{
    if (ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC))
        holder->holdLink(hold);
}

void CDunvInterface::enterSerialTransfer()
{
    EventMgrC::getInstance()->enterSerialTransfer();
}

void CDunvInterface::leaveSerialTransfer()
{
    EventMgrC::getInstance()->leaveSerialTransfer();
}

short CDunvInterface::SetEventTimer(long ms, bool periodic, char& id)
{
    return EventMgrC::getInstance()->SetEventTimer(ms, periodic, id);
}

short CDunvInterface::GetEventTimer(char& id)
{
    return EventMgrC::getInstance()->GetEventTimer(id);
}

short CDunvInterface::ResetEventTimer(char id)
{
    return EventMgrC::getInstance()->ResetEventTimer(id);
}

short CDunvInterface::notifyMirtEventProcessed()
{
    return 0;
}

// ---- display and window, beeps ------------------------------------------------

short CDunvInterface::WriteDisplay(const char* frame)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->writeDisplay(frame) : CDUNVINTERFACE_FAILED;
}

long CDunvInterface::GetDisplayMemory(char* buffer, long length)
{
    // Nothing was copied when the display memory is missing.
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getDisplayMemory(buffer, length) : 0;
}

long CDunvInterface::GetDisplayResolution(long& width, long& height)
{
    width = FRAME_WIDTH;
    height = FRAME_HEIGHT;
    return FRAME_BYTES;
}

void CDunvInterface::HideWindow()
{
    if (SystemUtilityIC* util = PROVIDER(SystemUtilityIC))
        util->hideWindow();
}

short CDunvInterface::BeepShort()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->beepShort() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::BeepNormal()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->beepNormal() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::BeepLong()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->beepLong() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::BeepAlarm()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->beepAlarm() : CDUNVINTERFACE_FAILED;
}

// ---- time, language, versions, power ------------------------------------------

short CDunvInterface::GetMirtTime(char& hour, char& minute, char& second)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getTime(hour, minute, second) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::IsSystemTimeValid(bool& valid)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->isTimeValid(valid) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::SetSystemLanguage(char* name)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->setSystemLanguage(name) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetSystemLanguage(char* buffer)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getSystemLanguage(buffer) : CDUNVINTERFACE_FAILED;
}

bool CDunvInterface::getLanguageType(char* out, char)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr && util->getLanguageType(out);
}

short CDunvInterface::GetFwVersion(FwVersionT& version)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getFwVersion(version) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetFirstBootVersion(FwVersionT& version)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getVersion(SLOT_FIRST_BOOT, version) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetEBootVersion(FwVersionT& version)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getVersion(SLOT_EBOOT, version) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetSMMVersion(FwVersionT& version)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getVersion(SLOT_SMM, version) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetKbdSwVersion(char keyboard, FwVersionT& version)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    if (util == nullptr)
        return CDUNVINTERFACE_FAILED;
    return util->getVersion(keyboard == 2 ? SLOT_KEYBOARD_2 : SLOT_KEYBOARD_1, version);
}

short CDunvInterface::IsFirmwareOk(bool (&fits)[FW_COMPONENT_COUNT])
{
    if (SystemUtilityIC* util = PROVIDER(SystemUtilityIC))
        util->checkFirmwareVersions(fits);
    return 0;
}

short CDunvInterface::GetQelmVersion(FwVersionT&)
{
    return 0;
}

short CDunvInterface::GetMirtVersion(FwVersionT&)
{
    return 0;
}

bool CDunvInterface::HasProperty(CSV::SensorTypePropertyT property)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr && util->hasProperty(property);
}

short CDunvInterface::IsAbnormalShutdown(bool& abnormal, unsigned long& count)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    if (util == nullptr)
        return CDUNVINTERFACE_FAILED;
    abnormal = !util->checkPowerInfo(count);
    return 0;
}

bool CDunvInterface::TakeSettingsResetNote()
{
    StatusPoolIC* statuses = PROVIDER(StatusPoolIC);
    SPLMgrIC* values = PROVIDER(SPLMgrIC);
    // Both are asked, so that neither note is left for a later question.
    const bool statusReset = statuses != nullptr && statuses->takeResetNote();
    const bool valueReset = values != nullptr && values->takeResetNote();
    return statusReset || valueReset;
}

bool CDunvInterface::TakeSettingsLostChangeNote()
{
    StatusPoolIC* statuses = PROVIDER(StatusPoolIC);
    SPLMgrIC* values = PROVIDER(SPLMgrIC);
    const bool statusLost = statuses != nullptr && statuses->takeLostChangeNote();
    const bool valueLost = values != nullptr && values->takeLostChangeNote();
    return statusLost || valueLost;
}

short CDunvInterface::getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize)
{
    // 0 means "no record", which is also what a missing utility knows.
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getLastAbnormalShutdownTime(count, text, textSize) : 0;
}

short CDunvInterface::cleanPowerInfo()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->cleanPowerInfo() : CDUNVINTERFACE_FAILED;
}

bool CDunvInterface::PowerOffInf()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr && util->powerOff();
}

short CDunvInterface::notAutoShutDown()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    if (util == nullptr)
        return CDUNVINTERFACE_FAILED;
    util->clearAutoOffIdle();
    return 0;
}

short CDunvInterface::FormatFlashFileSystem()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->formatFlash() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::SetApplicationStatus(bool on)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->setApplicationStatus(on) : CDUNVINTERFACE_FAILED;
}

// ---- WiFi network records -------------------------------------------------------

short CDunvInterface::setWIFISSID(char* ssid)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    if (util == nullptr)
        return CDUNVINTERFACE_FAILED;
    util->setSsid(ssid);
    return 0;
}

short CDunvInterface::getWIFISSID(char* buffer)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    if (util == nullptr)
        return CDUNVINTERFACE_FAILED;
    util->getSsid(buffer);
    return 0;
}

short CDunvInterface::checkSSID(char* ssid, char* password)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->checkSsid(ssid, password) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::saveSSID(char* ssid, char* password)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->saveSsid(ssid, password) : CDUNVINTERFACE_FAILED;
}

// ---- keyboard and display module ---------------------------------------------------

short CDunvInterface::StartTouchCalibration()
{
    if (KeyMonitorIC* keys = PROVIDER(KeyMonitorIC))
        keys->startTouchCalibration();
    return 0;
}

// ---- system values and status ---------------------------------------------------

short CDunvInterface::getSysValue(unsigned short id, VALUE_RELATION relation, double& display, double& system)
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr ? spl->getSysValue(id, display, system, SPLMgrIC::CALLER_OUTSIDE, relation) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::setSysValue(unsigned short id, double value, bool convert)
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    if (spl == nullptr)
        return CDUNVINTERFACE_FAILED;
    // Writing the horizontal angle sets the circle's offset, not a stored value.
    if (id == SYSVAL_HZ_ANGLE)
        return spl->setHzAngle(value, convert);
    return spl->setSysValue(id, value, convert, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT);
}

short CDunvInterface::getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                                 char& precision)
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr
               ? spl->getSysInfo(id, unit, measured, readable, writable, precision, SPLMgrIC::CALLER_OUTSIDE)
               : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getSysAscii(unsigned short id, char* text)
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr ? spl->getSysAscii(id, text, SPLMgrIC::CALLER_OUTSIDE) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::setSysAscii(unsigned short id, const char* text)
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr ? spl->setSysAscii(id, text, SPLMgrIC::CALLER_OUTSIDE) : CDUNVINTERFACE_FAILED;
}

void CDunvInterface::BackUpPools()
{
    if (SystemMgrIC* mgr = PROVIDER(SystemMgrIC))
        mgr->backUpPools();
}

short CDunvInterface::saveSysValues()
{
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr ? spl->saveNow() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getStatus(unsigned short id, short& value)
{
    StatusPoolIC* pool = PROVIDER(StatusPoolIC);
    return pool != nullptr ? pool->getStatus(id, value) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::setStatus(unsigned short id, short value)
{
    StatusPoolIC* pool = PROVIDER(StatusPoolIC);
    return pool != nullptr ? pool->setStatus(id, value) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                                    bool& fixed)
{
    StatusPoolIC* pool = PROVIDER(StatusPoolIC);
    return pool != nullptr ? pool->getStatusInfo(id, maximum, readable, writable, fixed) : CDUNVINTERFACE_FAILED;
}

// ---- temporary pool -------------------------------------------------------------

short CDunvInterface::getTempPoolData(unsigned short id, char*& text, double& display, double& system,
                                      SPL_UNIT& kind, char& precision)
{
    TPLMgrIC* tpl = PROVIDER(TPLMgrIC);
    return tpl != nullptr ? tpl->getData(id, text, display, system, kind, precision) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::setTempPoolData(unsigned short id, const char* text, double value, SPL_UNIT kind,
                                      char precision, bool fromDisplay)
{
    TPLMgrIC* tpl = PROVIDER(TPLMgrIC);
    return tpl != nullptr ? tpl->setData(id, text, value, kind, precision, fromDisplay) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::cleanTempPool()
{
    TPLMgrIC* tpl = PROVIDER(TPLMgrIC);
    return tpl != nullptr ? tpl->clean() : CDUNVINTERFACE_FAILED;
}

// ---- GSI words and formatted output ---------------------------------------------

short CDunvInterface::scanPrintFormat(char* formatTemplate, unsigned short size, char* line)
{
    short gsi16 = 0;
    StatusPoolIC* pool = PROVIDER(StatusPoolIC);
    if (pool != nullptr)
        pool->getStatus(STATUS_GSI16, gsi16);
    return gsi16 != 0 ? scanPrintFormat_GSI16(formatTemplate, size, line)
                      : scanPrintFormat_GSI8(formatTemplate, size, line);
}

short CDunvInterface::scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line)
{
    GsiCodecIC* gsi = PROVIDER(GsiCodecIC);
    return gsi != nullptr ? gsi->scanPrintFormat_GSI8(formatTemplate, size, line) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line)
{
    GsiCodecIC* gsi = PROVIDER(GsiCodecIC);
    return gsi != nullptr ? gsi->scanPrintFormat_GSI16(formatTemplate, size, line) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::printFormat(char* text)
{
    GsiCodecIC* gsi = PROVIDER(GsiCodecIC);
    return gsi != nullptr ? gsi->printFormat(text) : CDUNVINTERFACE_FAILED;
}

unsigned long CDunvInterface::getGsiCutWordCount()
{
    GsiCodecIC* gsi = PROVIDER(GsiCodecIC);
    return gsi != nullptr ? gsi->getCutWordCount() : 0;
}

short CDunvInterface::printDefinedFormat(char*)
{
    plat::debugOutput(CDUNVINTERFACE_SOURCE, "DUNV", "printDefinedFormat");
    return CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GSIWordToSystem(const char* word, unsigned short& index, char* data, double& value,
                                      SPL_UNIT& unit)
{
    GsiCodecIC* gsi = PROVIDER(GsiCodecIC);
    return gsi != nullptr ? gsi->GSIWordToSystem(word, index, data, value, unit) : CDUNVINTERFACE_FAILED;
}

// ---- units and corrections ------------------------------------------------------

short CDunvInterface::convertMmiToSystem(unsigned short id, double value, SPL_UNIT kind, double& out)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertMmiToSystem(id, value, kind, out) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::convertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool flag)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertSystemToMmi(id, value, kind, out, flag) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::convertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertSystemToUnit(id, value, kind, unit, out) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::convertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertUnitToSystem(value, kind, unit, out) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::convertHgt2Press(double height, double& pressure)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertHgt2Press(height, pressure) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::convertPress2Hgt(double pressure, double& height)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->convertPress2Hgt(pressure, height) : CDUNVINTERFACE_FAILED;
}

// No humidity formula stands behind these: they answer no value rather
// than leave the caller's variable undefined.
short CDunvInterface::convertDryRel2Wet(double, double, double& wet)
{
    wet = INVALID_DOUBLE;
    return 0;
}

short CDunvInterface::convertWetDry2Rel(double, double, double& relative)
{
    relative = INVALID_DOUBLE;
    return 0;
}

short CDunvInterface::atmCorr(bool store, double a, double b, double c, double& ppm)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->atmCorr(store, a, b, c, ppm) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::geomReduction(bool store, double a, double b, double& ppm)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->geomReduction(store, a, b, ppm) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::geomProjection(bool store, double a, double b, double c, double& ppm)
{
    UnitConversionIC* conv = PROVIDER(UnitConversionIC);
    return conv != nullptr ? conv->geomProjection(store, a, b, c, ppm) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::refractiveCorr(bool store, double, double coefficient, unsigned short, double&)
{
    // Only the coefficient is kept; nothing is computed here.
    if (!store)
        return 0;
    SPLMgrIC* spl = PROVIDER(SPLMgrIC);
    return spl != nullptr
               ? spl->setSysValue(SYSVAL_REFRACTION, coefficient, false, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT)
               : CDUNVINTERFACE_FAILED;
}

// ---- paths and files --------------------------------------------------------------

// A missing file-system manager gives empty paths rather than null pointers,
// so callers that build paths from them cannot crash.
#define FS_PATH(op)                                \
    const char16_t* CDunvInterface::op()           \
    {                                              \
        FSMgrIC* fs = PROVIDER(FSMgrIC);           \
        return fs != nullptr ? fs->op() : u"";     \
    }

FS_PATH(getRootPath)
FS_PATH(getInternalMemoryPath)
FS_PATH(getRemovableMemoryPath)
FS_PATH(getRamDiskPath)
FS_PATH(getWorkingPath)
FS_PATH(getSystemPath)
FS_PATH(getDbgPath)
FS_PATH(getLanguagePath)
FS_PATH(getFormatsFilePath)
FS_PATH(getDatabasePath)
FS_PATH(getKeyFilePath)
FS_PATH(getApplDataPath)
FS_PATH(getBitmapPath)
FS_PATH(getWindowsPath)
#undef FS_PATH

void CDunvInterface::setWorkingPath(const char16_t*) {}
void CDunvInterface::resetPath() {}
void CDunvInterface::makeDirStructure() {}

short CDunvInterface::makeDir(const char16_t* folder)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->makeDir(folder) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::deleteFile(const char16_t* path, bool clearAttributes)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->deleteFile(path, clearAttributes) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::removeDirectory(const char16_t* folder, bool keepFolder)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->removeDirectory(folder, keepFolder) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::fileExist(const char16_t* folder, const char16_t* name)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->fileExist(folder, name) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::fileExistExInf(const char16_t* path)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->fileExistExInf(path) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::fileSize(const char16_t* path, long* size)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->fileSize(path, size) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::hasExtMemFolder()
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    return fs != nullptr ? fs->hasExtMemFolder() : CDUNVINTERFACE_FAILED;
}

// Instrument paths on both sides; the platform refuses a path that leaves
// the root. 0 copied, else the failure (nothing is left half-written under
// the target's name when the copy fails).
short CDunvInterface::copyFile(const char16_t* from, const char16_t* to, bool overwrite)
{
    if (from == nullptr || to == nullptr)
        return CDUNVINTERFACE_FAILED;
    return plat::copyFile(from, to, !overwrite) == plat::Rc::Ok ? 0 : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::SetExpInternal(bool on)
{
    if (FSMgrIC* fs = PROVIDER(FSMgrIC))
        fs->setExpInternal(on);
    return 0;
}

short CDunvInterface::GetFreeUsbStickStorage(unsigned long& bytes)
{
    FSMgrIC* fs = PROVIDER(FSMgrIC);
    if (fs != nullptr && fs->isExpInternal())
    {
        bytes = EXPORT_INTERNAL_FREE;
        return 0;
    }
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    if (plat::getDiskSpace(u"\\Hard Disk", freeBytes, totalBytes) != plat::Rc::Ok)
        freeBytes = 0;
    bytes = freeBytes > FREE_BYTES_CAP ? FREE_BYTES_CAP : static_cast<unsigned long>(freeBytes);
    return 0;
}

// ---- measurement ------------------------------------------------------------------

short CDunvInterface::measDist(TMC_MEASURE_PRG program, bool wait)
{
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    return tmc != nullptr ? tmc->measDist(program, wait) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::waitOnDist(long ms)
{
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    return tmc != nullptr ? tmc->waitOnDist(ms) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::measAngle()
{
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    return tmc != nullptr ? tmc->measAngle() : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::measIncl(TMC_INCLINE_MODE, double& first, double& second)
{
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    return tmc != nullptr ? tmc->measIncl(first, second) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::offsetDist(bool store, double a, double b, double c)
{
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    return tmc != nullptr ? tmc->offsetDist(store, a, b, c) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code)
{
    SensorErrorsIC* errors = PROVIDER(SensorErrorsIC);
    return errors != nullptr ? errors->getDeviceError(device, code) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::GetEdmVersionInf()
{
    // While the EDM firmware is being updated the EDM must not be asked; a
    // known version is not asked again.
    EDMCtrlIC* edm = PROVIDER(EDMCtrlIC);
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    if (edm == nullptr || tmc == nullptr)
        return CDUNVINTERFACE_FAILED;
    if (!edm->isBusy() && !edm->isVersionKnown())
        tmc->requestEdmVersion();
    return 0;
}

short CDunvInterface::SetAdjustElectricBubbleModeDunv(bool on)
{
    plat::debugOutput(CDUNVINTERFACE_SOURCE, "DUNV", "SetAdjustElectricBubbleModeDunv %d ", on ? 1 : 0);
    TMCMgrIC* tmc = PROVIDER(TMCMgrIC);
    if (tmc == nullptr)
        return CDUNVINTERFACE_FAILED;
    tmc->setElectricBubbleMode(on);
    return 0;
}

// ---- calibration sets -------------------------------------------------------------

short CDunvInterface::savePointSets(bool faceOne, short set, long& timeOut)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->savePointSets(faceOne, set, timeOut) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getPointSets(bool faceOne, short set, double& hz, double& v)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->getPointSets(faceOne, set, hz, v) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::hzCollimationSets(bool store, double& a, double& b)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->hzCollimationSets(store, a, b) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::tiltAxisSets(bool store, double& a, double& b)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->tiltAxisSets(store, a, b) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::verticalIndexSets(bool store, double& a, double& b)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->verticalIndexSets(store, a, b) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::inclineIndexSets(bool store, double& a, double& b, double& c, double& d)
{
    CalPointSetsIC* cal = PROVIDER(CalPointSetsIC);
    return cal != nullptr ? cal->inclineIndexSets(store, a, b, c, d) : CDUNVINTERFACE_FAILED;
}

// ---- remote channel ---------------------------------------------------------------

short CDunvInterface::sendRS232Message(const char* text)
{
    ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC);
    return holder != nullptr ? holder->send(text) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::sendMessage(const char* text)
{
    ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC);
    return holder != nullptr ? holder->send(text) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::useCableChannel()
{
    ComChannelHolderIC* holder = PROVIDER(ComChannelHolderIC);
    return holder != nullptr ? holder->useCable() : CDUNVINTERFACE_FAILED;
}

// ---- Bluetooth and WiFi module ----------------------------------------------------

bool CDunvInterface::BTCommStartInf()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr && esp->btCommStart();
}

bool CDunvInterface::BTCommStopInf()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr && esp->btCommStop();
}

bool CDunvInterface::BTCommConnectedInf()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr && esp->isBtConnected();
}

bool CDunvInterface::CheckBlueToothSettingOpenInf()
{
    return statusIs(CDUNVINTERFACE_STATUS_RADIO_MODE, CDUNVINTERFACE_RADIO_BLUETOOTH) && statusIs(CDUNVINTERFACE_STATUS_BLUETOOTH_ON, 1);
}

bool CDunvInterface::CheckWIFISettingOpenInf()
{
    return statusIs(CDUNVINTERFACE_STATUS_RADIO_MODE, CDUNVINTERFACE_RADIO_WIFI) && statusIs(CDUNVINTERFACE_STATUS_WIFI_ON, 1);
}

bool CDunvInterface::RestoreBlueToothCommInf()
{
    if (CheckBlueToothSettingOpenInf())
        return BTCommStartInf();
    return true;
}

short CDunvInterface::startBTEsp()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr ? okOrFailed(esp->startBle()) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::stopBTEsp()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr ? okOrFailed(esp->stopBle()) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::startWIFI()
{
    const int STATION_MODE = 1;
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr ? okOrFailed(esp->startWifi(STATION_MODE)) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::stopWIFI()
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr ? okOrFailed(esp->stopWifi()) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::searchWIFI(char* list, unsigned char& count)
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    if (esp == nullptr)
        return CDUNVINTERFACE_FAILED;
    int found = esp->searchWifi(list, count);
    // The module never reports more than the list can take; keep it so.
    if (found < 0)
        found = 0;
    if (found > count)
        found = count;
    count = static_cast<unsigned char>(found);
    return found > 0 ? short(0) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::connectWIFI(char* ssid, char* password, char* third)
{
    BTEspMgrIC* esp = PROVIDER(BTEspMgrIC);
    return esp != nullptr ? okOrFailed(esp->connectWifi(ssid, password, third)) : CDUNVINTERFACE_FAILED;
}

bool CDunvInterface::BTMasterStartInf()
{
    BTMasterMgrIC* bt = PROVIDER(BTMasterMgrIC);
    return bt != nullptr && bt->start(BluetoothPinSettingC::pin().c_str());
}

bool CDunvInterface::BTMasterStopInf()
{
    BTMasterMgrIC* bt = PROVIDER(BTMasterMgrIC);
    return bt != nullptr && bt->stop();
}

bool CDunvInterface::BTMasterSearchPeripheral(char* names, unsigned char* count)
{
    BTMasterMgrIC* bt = PROVIDER(BTMasterMgrIC);
    return bt != nullptr && bt->searchPeripheral(names, count);
}

bool CDunvInterface::BTMasterConnectPeripheral(char* address)
{
    BTMasterMgrIC* bt = PROVIDER(BTMasterMgrIC);
    return bt != nullptr && bt->connectPeripheral(address, 1);
}

// ---- GNSS link, loaders -------------------------------------------------------------

short CDunvInterface::SendKXRCommand(std::string text, unsigned char type, unsigned long ms)
{
    KxrLinkIC* kxr = PROVIDER(KxrLinkIC);
    return kxr != nullptr ? kxr->sendCommand(text, type, ms) : CDUNVINTERFACE_FAILED;
}

bool CDunvInterface::WaitKXRCommand(unsigned long ms)
{
    KxrLinkIC* kxr = PROVIDER(KxrLinkIC);
    return kxr != nullptr && kxr->waitAnswer(ms);
}

short CDunvInterface::uploadFromFile(const char* file, CMN::DeviceType, bool)
{
    LoaderManagerIC* loader = PROVIDER(LoaderManagerIC);
    return loader != nullptr ? loader->runUploadWithBusyFlag(file) : CDUNVINTERFACE_FAILED;
}

short CDunvInterface::getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list)
{
    LoaderManagerIC* loader = PROVIDER(LoaderManagerIC);
    return loader != nullptr ? loader->getHeaderData(file, header, list) : CDUNVINTERFACE_FAILED;
}

// The loader manager's upload-busy byte; no manager, no upload.
bool CDunvInterface::isUploadInProgress()
{
    LoaderManagerIC* loader = LoaderManagerIC::instance();
    return loader != nullptr && loader->isUploadBusy();
}

// ---- text conversion ----------------------------------------------------------------

const char16_t* CDunvInterface::ModifyStringLen(const char16_t* text, unsigned short n, bool)
{
    if (text == nullptr)
        return text;
    std::u16string_view whole(text);
    if (whole.size() <= n)
        return text;
    m_shortened.assign(whole.substr(whole.size() - n));
    return m_shortened.c_str();
}

bool CDunvInterface::WCharToAscii(const char16_t* from, char* to, unsigned short)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr && util->wideToAscii(from, to);
}

bool CDunvInterface::AsciiToWChar(char16_t* to, const char* from, unsigned short)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr && util->asciiToWide(to, from) > 0;
}

// ---- debug log ------------------------------------------------------------------------

short CDunvInterface::DbgLogPrintf(const char*, const char*, const char*, ...)
{
    return 0;
}

short CDunvInterface::DbgLogPrintf(const char*, const char*, const char*, va_list)
{
    return 0;
}

short CDunvInterface::DbgLogWrite(const char*, const char*)
{
    return 0;
}

short CDunvInterface::DbgLogWrite(const char*, const char*, const char*)
{
    return 0;
}

bool CDunvInterface::DbgIsFlagSet(unsigned long)
{
    return false;
}

// ---- stubs ----------------------------------------------------------------------------

short CDunvInterface::SwitchKeyLongPressed(bool, unsigned short) { return 0; }
short CDunvInterface::SwitchKeyRepeat(bool, unsigned short) { return 0; }
short CDunvInterface::mainParser(const char*) { return 0; }
short CDunvInterface::wait(long) { return 0; }
short CDunvInterface::ClearDisplay() { return 0; }
short CDunvInterface::ScreenSaver(bool) { return 0; }
short CDunvInterface::WriteDisplay(long, long, const char*) { return 0; }
short CDunvInterface::SetDisplayMemory(const char*, long) { return 0; }
bool CDunvInterface::GetInstAccuracy(double&, double&) { return false; }
bool CDunvInterface::GetEDMMode(short&) { return false; }
bool CDunvInterface::GetEDMType(short&) { return false; }
short CDunvInterface::edmPing(short&) { return 0; }
short CDunvInterface::getUserPrismCorr(TMC_AIM_TYPE, double&) { return 0; }
short CDunvInterface::setUserPrismCorr(TMC_AIM_TYPE, double) { return 0; }
// The variable beep: the system utility's, success without one.
short CDunvInterface::StartVarBeep(short intensity)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->startVarBeep(intensity) : 0;
}

short CDunvInterface::StopVarBeep()
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->stopVarBeep() : 0;
}

short CDunvInterface::GetVarBeepIntens(short& intensity)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getVarBeepIntens(intensity) : 0;
}

short CDunvInterface::SetVarBeepIntens(short intensity)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->setVarBeepIntens(intensity) : 0;
}

short CDunvInterface::GetStakeoutBeepStatus(bool& on)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->getStakeoutBeepStatus(on) : 0;
}

short CDunvInterface::SetStakeoutBeepStatus(bool on)
{
    SystemUtilityIC* util = PROVIDER(SystemUtilityIC);
    return util != nullptr ? util->setStakeoutBeepStatus(on) : 0;
}
short CDunvInterface::SignalStop() { return 0; }
short CDunvInterface::SignalReset() { return 0; }
short CDunvInterface::SetSignalActivity(bool) { return 0; }
short CDunvInterface::ReduceRamDisk() { return 0; }
short CDunvInterface::GetFreeFlashFileSystemStorage(unsigned long&) { return 0; }
// The stick is a host folder here: formatting empties it. Links go as
// links (the tree walk never follows one), the folder itself stays, and
// nothing outside it is touched. 0 only when the stick is empty afterwards.
short CDunvInterface::FormatUsbStick()
{
    constexpr short FORMAT_FAILED = 26;
    if (!plat::isDirectory(u"\\Hard Disk"))
        return FORMAT_FAILED;
    std::vector<plat::FindDataT> entries;
    {
        plat::FindFileC find;
        plat::FindDataT data;
        for (plat::Rc rc = find.findFirst(u"\\Hard Disk\\*", data); rc == plat::Rc::Ok; rc = find.findNext(data))
            entries.push_back(data);
    }
    for (const plat::FindDataT& entry : entries)
    {
        const std::u16string path = u"\\Hard Disk\\" + entry.name;
        const bool folder = (entry.attributes & plat::FA_DIRECTORY) != 0 &&
                            (entry.attributes & plat::FA_REPARSE_POINT) == 0;
        if (folder)
            plat::removeDirectoryTree(path);
        else
            plat::deleteFile(path);
    }
    plat::FindFileC left;
    plat::FindDataT data;
    return left.findFirst(u"\\Hard Disk\\*", data) == plat::Rc::NotFound ? 0 : FORMAT_FAILED;
}
short CDunvInterface::MountFlashFileSystem() { return 0; }
short CDunvInterface::MountUsbStick() { return 0; }
short CDunvInterface::DismountFlashFileSystem() { return 0; }
short CDunvInterface::DismountUsbStick() { return 0; }
short CDunvInterface::DefragFlashFileSystem() { return 0; }
short CDunvInterface::DefragUsbStick() { return 0; }
short CDunvInterface::ScandiskFlashFileSystem() { return 0; }
short CDunvInterface::ScandiskUsbStick() { return 0; }
short CDunvInterface::EnableUsbStick() { return 0; }
short CDunvInterface::DisableUsbStick() { return 0; }
short CDunvInterface::EnableUsbDevicePort() { return 0; }
short CDunvInterface::DisableUsbDevicePort() { return 0; }
short CDunvInterface::ForcePowerOff() { return 0; }
short CDunvInterface::IsFfsFormatedFreshly(bool&) { return 0; }
short CDunvInterface::ImportCaldata(const char*) { return 0; }
short CDunvInterface::ExportCaldata(const char*) { return 0; }
short CDunvInterface::ImportConfig(const char*) { return 0; }
short CDunvInterface::ExportConfig(const char*) { return 0; }
short CDunvInterface::GetQelmCalDataStream(CSV_QelmCalDataStreamT, char*, unsigned long&) { return 0; }
short CDunvInterface::SetQelmCalDataStream(CSV_QelmCalDataStreamT, const char*, unsigned long) { return 0; }
short CDunvInterface::ClearQelmCalDataStream(CSV_QelmCalDataStreamT) { return 0; }
short CDunvInterface::GetEfiSwVersion(FwVersionT&) { return 0; }
short CDunvInterface::findFirstFile(const char16_t*, char16_t*, long&) { return 0; }
short CDunvInterface::findNextFile(long, char16_t*) { return 0; }
short CDunvInterface::findClose(long) { return 0; }
short CDunvInterface::renameFile(const char16_t*, const char16_t*) { return 0; }
short CDunvInterface::parseFilePath(const char16_t*, char16_t*, char16_t*) { return 0; }
bool CDunvInterface::isRestartRequired() { return true; }
bool CDunvInterface::validFileType(const char*) { return true; }
bool CDunvInterface::IsAscii(const char*) { return true; }
// The PIN the master module starts with: kept as its setting.
bool CDunvInterface::BTSetPin(const char* pin) { return BluetoothPinSettingC::store(pin); }
void CDunvInterface::enableStatusLockOverwrite() {}
void CDunvInterface::disableStatusLockOverwrite() {}
void CDunvInterface::CannotConnectMsgDlg() {}
