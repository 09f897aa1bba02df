#include "devices/SystemUtility/SystemUtilityC.h"

#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SysInfoFileC.h"
#include "devices/SystemUtility/VersionSlotsC.h"
#include "devices/SystemUtility/WifiInfoFileC.h"
#include "devices/interface/IEvent.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "platform/BeeperDriverC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
#include "platform/DisplayDriverC.h"
#include "platform/EnvironmentMs.h"
#include "platform/FileC.h"
#include "platform/FindFileC.h"
#include "platform/LocalTime.h"
#include "platform/Power.h"
#include "platform/RegistryC.h"
#include "platform/StopSteps.h"
#include "platform/TemperatureDriverC.h"
#include "platform/Text.h"

#include <cstring>
#include <string>

namespace
{
const char* const SYSTEMUTILITY_SOURCE = "devices/SystemUtility/SystemUtilityC.cpp";
const char* const SYSTEMUTILITY_CATEGORY = "SystemUtilityC";
// Where the backup failures of power-off are reported from.
const char* const SYSTEMUTILITY_FAIL_SOURCE = ".\\SystemUtility\\SystemUtility.cpp";

const unsigned short STATUS_BEEP_VOLUME = 30;

const int PATTERN_NORMAL = 1;
const int PATTERN_ALARM = 2;
const int PATTERN_SHORT = 3;
const int PATTERN_LONG = 4;

const uint32_t POWER_OFF_RADIO_MS = 2000;
const uint32_t POWER_OFF_SETTLE_MS = 150;
const uint32_t FORMAT_SETTLE_MS = 30000;
// Test runs of the format shorten the settling (nothing on the host flash
// needs it); unset, the instrument's own period.
const char* const FORMAT_SETTLE_ENV = "ORLA_FORMAT_SETTLE_MS";
const uint32_t FORMAT_SETTLE_MIN_MS = 0;
const int BATTERY_FIRST_QUERIES = 6;
const size_t DEVICE_NAME_BYTES = 40;
const size_t DISPLAY_ANSWER = 32;
const size_t TEXT_MAX = 261;
// Where the configured language file is kept between power-ons.
const char16_t* const LANGUAGE_KEY = u"System\\Language";
const char16_t* const LANGUAGE_VALUE = u"File";

std::mutex g_SystemUtilityInstanceMutex;
std::atomic<SystemUtilityC*> g_SystemUtilityInstance{nullptr};

short utilityStatus(unsigned short id)
{
    short value = 0;
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->getStatus(id, value);
    return value;
}

void fail(int line)
{
    plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "FAIL:%s,%d\n", SYSTEMUTILITY_FAIL_SOURCE, line);
}

// The text between the first and the last double quote of an answer.
void quotedPart(const char* answer, size_t size, char* out)
{
    if (out == nullptr)
        return;
    std::string text(answer, strnlen(answer, size));
    size_t first = text.find('"');
    size_t last = text.rfind('"');
    std::string inner = first != std::string::npos && last > first ? text.substr(first + 1, last - first - 1) : "";
    std::memcpy(out, inner.c_str(), inner.size() + 1);
}
} // namespace

SystemUtilityC* SystemUtilityC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_SystemUtilityInstanceMutex);
    SystemUtilityC* util = g_SystemUtilityInstance.load();
    if (util == nullptr)
    {
        util = new SystemUtilityC();
        g_SystemUtilityInstance.store(util);
        SystemUtilityIC::install(util);
    }
    return util;
}

SystemUtilityC* SystemUtilityC::existingInstance()
{
    return g_SystemUtilityInstance.load();
}

void SystemUtilityC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_SystemUtilityInstanceMutex);
    SystemUtilityC* util = g_SystemUtilityInstance.exchange(nullptr);
    if (util == nullptr)
        return;
    if (SystemUtilityIC::instance() == util)
        SystemUtilityIC::install(nullptr);
    delete util;
}

SystemUtilityC::SystemUtilityC()
{
    std::strcpy(m_language, DEFAULT_LANGUAGE);
}

bool SystemUtilityC::init()
{
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        std::memset(m_language, 0, sizeof m_language);
        std::strcpy(m_language, DEFAULT_LANGUAGE);
    }
    loadSystemLanguage();
    if (m_beeper.open(u"BUZ1:") != plat::Rc::Ok)
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "++CreateFile[BEP1:] Device  Failed!++\r\n");
    std::memset(m_powerStatus, 0, sizeof m_powerStatus);
    m_powerQuery = plat::PowerStatusC::lookupQuery("coredll.dll", "GetSystemPowerStatusEx2");
    m_batteryFirst = true;
    m_batteryCache = 0;
    m_batteryRefresh = 0;
    m_autoOffIdle.store(false);
    m_keyboardIdle[0].store(false);
    m_keyboardIdle[1].store(false);
    loadProperties();
    return true;
}

void SystemUtilityC::loadProperties()
{
    // The table starts zeroed; the instrument's provisioning sets what it has.
    for (auto& value : m_properties)
        value.store(0);
    plat::FileC file;
    if (file.open(PROPERTY_FILE, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
    {
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "no device property provisioning, the table stays zero\n");
        return;
    }
    std::string text;
    char chunk[512];
    size_t got = 0;
    while (file.read(chunk, sizeof chunk, got) == plat::Rc::Ok && got > 0 && text.size() < 65536)
        text.append(chunk, got);
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        int id = -1;
        int value = 0;
        char extra = 0;
        if (std::sscanf(line.c_str(), "%d %d %c", &id, &value, &extra) != 2 || id < 0 || id >= PROPERTY_COUNT ||
            value < -32768 || value > 32767)
        {
            plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "device properties line %d ignored\n", lineNo);
            continue;
        }
        m_properties[size_t(id)].store(short(value));
    }
}

// ---- display memory and window ----------------------------------------------------

void SystemUtilityC::registerCallback(CMN::IEvent* callback)
{
    m_callback.store(callback);
}

short SystemUtilityC::writeDisplay(const char* frame)
{
    if (frame == nullptr)
        return DEV_RC_INVALID;
    {
        plat::CriticalSectionLockC lock(m_displayLock);
        std::memcpy(m_display.data(), frame, DISPLAY_BYTES);
    }
    // Told after the lock is left, so the host may fetch the frame at once.
    if (CMN::IEvent* callback = m_callback.load())
        callback->onEvent(CMN::IEvent::NEW_FRAME, 0);
    return DEV_RC_OK;
}

long SystemUtilityC::getDisplayMemory(char* buffer, long)
{
    if (buffer == nullptr)
        return 0;
    plat::CriticalSectionLockC lock(m_displayLock);
    std::memcpy(buffer, m_display.data(), DISPLAY_BYTES);
    return DISPLAY_BYTES;
}

void SystemUtilityC::hideWindow()
{
    if (CMN::IEvent* callback = m_callback.load())
        callback->onEvent(CMN::IEvent::HIDE_WINDOW, 0);
}

// ---- beeper -------------------------------------------------------------------------

bool SystemUtilityC::beep(int pattern)
{
    if (!m_beeper.isOpen())
        return false;
    uint32_t words[plat::BeeperDriverC::PATTERN_WORDS] = {};
    switch (pattern)
    {
    case PATTERN_NORMAL:
        words[0] = 1, words[1] = 50;
        break;
    case PATTERN_ALARM:
        words[0] = 3, words[1] = 60, words[2] = 40, words[3] = 20;
        break;
    case PATTERN_SHORT:
        words[0] = 1, words[1] = 20;
        break;
    case PATTERN_LONG:
        words[0] = 1, words[1] = 400;
        break;
    default:
        break;
    }
    words[17] = 1;
    if (!m_beeper.deviceIoControl(plat::BeeperDriverC::IOCTL_BEEP, words, sizeof words, nullptr, 0))
    {
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "++BEEP DeviceIoControl Failed!++\r\n");
        return false;
    }
    return true;
}

bool SystemUtilityC::beepIfAudible(int pattern)
{
    return utilityStatus(STATUS_BEEP_VOLUME) != 0 && beep(pattern);
}

short SystemUtilityC::beepShort()
{
    beepIfAudible(PATTERN_SHORT);
    return DEV_RC_OK;
}

short SystemUtilityC::beepNormal()
{
    beepIfAudible(PATTERN_NORMAL);
    return DEV_RC_OK;
}

short SystemUtilityC::beepLong()
{
    beepIfAudible(PATTERN_LONG);
    return DEV_RC_OK;
}

short SystemUtilityC::beepAlarm()
{
    beepIfAudible(PATTERN_ALARM);
    return DEV_RC_OK;
}

short SystemUtilityC::setBeepVolume(short value)
{
    uint32_t level = value == 1 ? 15 : value == 2 ? 50 : 0;
    if (level == 0 || !m_beeper.isOpen())
        return DEV_RC_OK;
    if (!m_beeper.deviceIoControl(plat::BeeperDriverC::IOCTL_SET_LEVEL, &level, sizeof level, nullptr, 0))
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "++BEEP DeviceIoControl Failed!++\r\n");
    return DEV_RC_OK;
}

short SystemUtilityC::setBrightness(short level)
{
    if (level < 0 || level > 10)
        return DEV_RC_REFUSED;
    KeyMonitorC::getInstance()->setBrightness(short(level * 10));
    return DEV_RC_OK;
}

short SystemUtilityC::checkLevel33(short level)
{
    return level == 0 || level == 10 ? DEV_RC_OK : DEV_RC_REFUSED;
}

// ---- battery, temperature, time, language ------------------------------------------------

short SystemUtilityC::getBatteryPercent(short& percent)
{
    auto query = [this] {
        return m_powerQuery != nullptr && m_powerQuery(m_powerStatus, sizeof m_powerStatus, true) != 0;
    };
    if (m_batteryFirst)
    {
        // The first readings after start are unsettled; a few quick queries
        // let the gauge catch up.
        for (int i = 0; i < BATTERY_FIRST_QUERIES; ++i)
        {
            if (!query())
            {
                plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "Could not get the battery status!\n");
                return DEV_RC_FAILED;
            }
        }
    }
    if (!query())
    {
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "Could not get the battery status!\n");
        return DEV_RC_FAILED;
    }
    uint8_t reading = m_powerStatus[2];
    if (reading == plat::PowerStatusC::PERCENT_UNKNOWN)
        return DEV_RC_OK;
    uint32_t now = plat::getTickCount();
    if (m_batteryFirst)
    {
        m_batteryCache = reading;
        m_batteryRefresh = now;
        m_batteryFirst = false;
    }
    else if (plat::tickElapsed(m_batteryRefresh, now) > BATTERY_REFRESH_MS)
    {
        m_batteryCache = reading;
        m_batteryRefresh = now;
    }
    percent = m_batteryCache;
    return DEV_RC_OK;
}

short SystemUtilityC::getTemperature(char& first, char& second)
{
    first = char(128);
    second = char(128);
    plat::StreamDeviceC device;
    if (device.open(u"TMP1:") != plat::Rc::Ok)
    {
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "++CreateFile[TMP1:] Device  Failed!++\r\n");
        return DEV_RC_FAILED;
    }
    int32_t words[4] = {};
    if (!device.deviceIoControl(plat::TemperatureDriverC::IOCTL_QUERY, nullptr, 0, words, sizeof words))
    {
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "Query the temperature failed\r\n");
        return DEV_RC_FAILED;
    }
    if (words[0] != 0)
        first = char(uint8_t(words[1]));
    if (words[2] != 0)
        second = char(uint8_t(words[3]));
    return DEV_RC_OK;
}

short SystemUtilityC::getTime(char& hour, char& minute, char& second)
{
    plat::SystemTimeT now = plat::getLocalTime();
    hour = char(now.hour);
    minute = char(now.minute);
    second = char(now.second);
    return DEV_RC_OK;
}

short SystemUtilityC::isTimeValid(bool& valid)
{
    valid = plat::getLocalTime().year != 0;
    return valid ? DEV_RC_OK : DEV_RC_READ_FAILED;
}

short SystemUtilityC::setSystemLanguage(const char* name)
{
    if (name == nullptr || std::strlen(name) + 1 > LANGUAGE_NAME_SIZE)
        return DEV_RC_INVALID;
    std::lock_guard<std::mutex> lock(m_textLock);
    std::memset(m_language, 0, sizeof m_language);
    std::strcpy(m_language, name);
    return DEV_RC_OK;
}

void SystemUtilityC::loadSystemLanguage()
{
    plat::RegistryC key;
    std::u16string name;
    if (key.openKey(plat::RegRootT::LocalMachine, LANGUAGE_KEY) != plat::Rc::Ok ||
        key.queryString(LANGUAGE_VALUE, name) != plat::Rc::Ok || name.empty())
        return;
    const std::string narrow = plat::wideToAnsi(name);
    if (narrow.size() + 1 > LANGUAGE_NAME_SIZE)
        return;
    std::lock_guard<std::mutex> lock(m_textLock);
    std::memset(m_language, 0, sizeof m_language);
    std::strcpy(m_language, narrow.c_str());
}

void SystemUtilityC::saveSystemLanguage()
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        name = m_language;
    }
    plat::RegistryC key;
    if (key.createKey(plat::RegRootT::LocalMachine, LANGUAGE_KEY) != plat::Rc::Ok ||
        key.setString(LANGUAGE_VALUE, plat::ansiToWide(name)) != plat::Rc::Ok)
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY,
                          "the configured language %s cannot be kept: the registry cannot be written\n", name.c_str());
}

short SystemUtilityC::getSystemLanguage(char* buffer)
{
    if (buffer == nullptr)
        return DEV_RC_INVALID;
    std::lock_guard<std::mutex> lock(m_textLock);
    std::memcpy(buffer, m_language, LANGUAGE_NAME_SIZE);
    return DEV_RC_OK;
}

bool SystemUtilityC::getLanguageType(char* out)
{
    plat::FindFileC find;
    plat::FindDataT data;
    if (find.findFirst(u"\\Windows\\*.lay", data) != plat::Rc::Ok)
        return false;
    find.close();
    std::string name = plat::wideToAnsi(data.name).substr(0, TEXT_MAX - 1);
    size_t at = name.find("Lang");
    if (at == std::string::npos || out == nullptr)
        return false;
    std::string type = name.substr(at, 7);
    std::memcpy(out, type.data(), type.size());
    return true;
}

// ---- properties and identification ----------------------------------------------------

bool SystemUtilityC::hasProperty(int id)
{
    switch (id)
    {
    case 7:
    case 22:
    case 23:
    case 100:
    case 203:
    case 302:
    case 304:
    case 305:
    case 306:
    case 318:
    case 505:
        return true;
    case 5:
        return m_properties[5].load() != 1;
    default:
        return id >= 0 && id < PROPERTY_COUNT && id != 7 && m_properties[size_t(id)].load() == 1;
    }
}

short SystemUtilityC::getPropertyValue(int index)
{
    return index >= 0 && index < PROPERTY_COUNT ? m_properties[size_t(index)].load() : short(0);
}

short SystemUtilityC::getDeviceName(char* out)
{
    plat::RegistryC key;
    std::u16string name;
    if (out == nullptr || key.openKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda") != plat::Rc::Ok ||
        key.queryString(u"DEVNAME", name) != plat::Rc::Ok)
        return DEV_RC_OK;
    size_t count = std::min(name.size(), DEVICE_NAME_BYTES / 2);
    for (size_t i = 0; i < count; ++i)
        out[i] = char(uint8_t(name[i]));
    return DEV_RC_OK;
}

short SystemUtilityC::getDisplayInfo(char* first, char* second)
{
    char* outs[2] = {first, second};
    for (uint8_t which = 1; which <= 2; ++which)
    {
        char answer[DISPLAY_ANSWER] = {};
        if (plat::DisplayDriverC::instance().extEscape(plat::DisplayDriverC::ESCAPE_IDENTIFICATION, &which, 1, answer,
                                                       sizeof answer) > 0)
            quotedPart(answer, sizeof answer, outs[which - 1]);
    }
    return DEV_RC_OK;
}

short SystemUtilityC::readFlashInfo(char* buffer, long length)
{
    uint8_t info[DataFlashMgr::INFO_RECORD_SIZE];
    if (!DataFlashMgr::getInstance()->getFactoryData(info, sizeof info, DataFlashMgr::INFO_RECORD_AT))
        return DEV_RC_READ_FAILED;
    if (buffer != nullptr && length > 0)
        std::memcpy(buffer, info, std::min<size_t>(size_t(length), DataFlashMgr::INFO_RECORD_SIZE));
    return DEV_RC_OK;
}

// ---- activity flags -----------------------------------------------------------------------

bool SystemUtilityC::takeAutoOffIdle()
{
    return m_autoOffIdle.exchange(true);
}

void SystemUtilityC::clearAutoOffIdle()
{
    m_autoOffIdle.store(false);
}

bool SystemUtilityC::takeKeyboardIdle(int keyboard)
{
    if (keyboard != 0 && keyboard != 1)
        return false;
    return m_keyboardIdle[keyboard].exchange(true);
}

void SystemUtilityC::clearKeyboardIdle(int keyboard)
{
    if (keyboard == 0 || keyboard == 1)
        m_keyboardIdle[keyboard].store(false);
}

// ---- power ------------------------------------------------------------------------------

bool SystemUtilityC::powerOff()
{
    // Each step is noted: whoever waits for the stop sees it go on, however
    // slowly a busy machine lets it run.
    plat::noteStopStep(SYSTEMUTILITY_SOURCE, "power-off begun");
    if (BTEspMgrIC* esp = BTEspMgrIC::instance())
        esp->btCommStop();
    else
        plat::debugOutput(SYSTEMUTILITY_SOURCE, SYSTEMUTILITY_CATEGORY, "no radio module manager: Bluetooth not halted\n");
    plat::noteStopStep(SYSTEMUTILITY_SOURCE, "radio halted");
    plat::sleepMs(POWER_OFF_RADIO_MS);
    plat::noteStopStep(SYSTEMUTILITY_SOURCE, "radio settled");

    // The pools are saved only where they were loaded; a pool that was never
    // initialised has nothing of the user's to keep.
    if (CPLMgr* status = dynamic_cast<CPLMgr*>(StatusPoolIC::instance()))
    {
        status->preparePowerOff();
        if (status->saveToFile() != DEV_RC_OK)
            fail(1419);
        plat::noteStopStep(SYSTEMUTILITY_SOURCE, "status pool saved");
    }
    if (SPLMgrC* values = dynamic_cast<SPLMgrC*>(SPLMgrIC::instance()))
    {
        if (values->saveToFile() != DEV_RC_OK)
            fail(1424);
        plat::noteStopStep(SYSTEMUTILITY_SOURCE, "value pool saved");
    }
    saveSystemLanguage();
    plat::noteStopStep(SYSTEMUTILITY_SOURCE, "language saved");
    plat::sleepMs(POWER_OFF_SETTLE_MS);
    return plat::powerOffSystem();
}

short SystemUtilityC::formatFlash()
{
    // The user's data go; "System" stays: the installed languages and the
    // instrument's own files, without which it starts with no language.
    short rc = FSMgrC::getInstance()->clearFolderExcept(u"\\Internal Memory", u"System");
    // The instrument starts again in the language it runs in now.
    saveSystemLanguage();
    plat::sleepMs(plat::environmentMs(FORMAT_SETTLE_ENV, FORMAT_SETTLE_MIN_MS, FORMAT_SETTLE_MS, FORMAT_SETTLE_MS));
    forceRestart();
    return rc;
}

void SystemUtilityC::forceRestart()
{
    plat::setSystemPowerState(plat::POWER_STATE_RESET, plat::POWER_FORCE);
}

short SystemUtilityC::setApplicationStatus(bool)
{
    return DEV_RC_OK;
}

// ---- version slots ------------------------------------------------------------------------

short SystemUtilityC::getFwVersion(FwVersionT& version)
{
    return getVersion(VersionSlotsC::SLOT_IMAGE, version);
}

short SystemUtilityC::getVersion(short slot, FwVersionT& version)
{
    if (slot < 0 || slot >= VersionSlotsC::SLOT_COUNT)
        return DEV_RC_INVALID;
    uint8_t area[VersionSlotsC::AREA_SIZE];
    short rc = FlashDiskC::getInstance()->access(FlashDiskC::MODE_READ, VersionSlotsC::AREA_OFFSET,
                                                 VersionSlotsC::AREA_SIZE, area);
    if (rc != DEV_RC_OK)
        return rc;
    VersionSlotsC::parse(reinterpret_cast<const char*>(area) + slot * VersionSlotsC::SLOT_SIZE, version);
    return DEV_RC_OK;
}

short SystemUtilityC::setVersion(short slot, const FwVersionT& version)
{
    if (slot < 0 || slot >= VersionSlotsC::SLOT_COUNT)
        return DEV_RC_INVALID;
    FlashDiskC* flash = FlashDiskC::getInstance();
    uint8_t area[VersionSlotsC::AREA_SIZE];
    short rc = flash->access(FlashDiskC::MODE_READ, VersionSlotsC::AREA_OFFSET, VersionSlotsC::AREA_SIZE, area);
    if (rc != DEV_RC_OK)
        return rc;
    VersionSlotsC::format(version, reinterpret_cast<char*>(area) + slot * VersionSlotsC::SLOT_SIZE);
    return flash->access(FlashDiskC::MODE_WRITE, VersionSlotsC::AREA_OFFSET, VersionSlotsC::AREA_SIZE, area);
}

void SystemUtilityC::syncImageVersion()
{
    const FwVersionT build = VersionSlotsC::buildVersion();
    FwVersionT stored;
    // An unreadable slot is left alone, as for the keyboards.
    if (getVersion(VersionSlotsC::SLOT_IMAGE, stored) != DEV_RC_OK)
        return;
    if (stored.main != build.main || stored.sub != build.sub || stored.special != build.special ||
        stored.build != build.build || stored.day != build.day || stored.month != build.month ||
        stored.year != build.year)
        setVersion(VersionSlotsC::SLOT_IMAGE, build);
}

void SystemUtilityC::syncKeyboardVersions()
{
    const struct
    {
        int keyboard;
        short slot;
    } pairs[] = {{1, VersionSlotsC::SLOT_KEYBOARD_1}, {2, VersionSlotsC::SLOT_KEYBOARD_2}};
    KeyMonitorC* keys = KeyMonitorC::getInstance();
    for (const auto& p : pairs)
    {
        FwVersionT stored;
        FwVersionT module;
        // A slot or keyboard that cannot be read leaves the slot alone rather
        // than overwriting a known version with nothing.
        if (getVersion(p.slot, stored) != DEV_RC_OK || keys->getKeyboardSwVersion(p.keyboard, module) != DEV_RC_OK)
            continue;
        if (module.main == stored.main && module.sub == stored.sub && module.build == stored.build)
            continue;
        FwVersionT fresh;
        fresh.main = module.main;
        fresh.sub = module.sub;
        setVersion(p.slot, fresh);
    }
}

// ---- state files ------------------------------------------------------------------------------

bool SystemUtilityC::writePowerInfo(bool orderly)
{
    return SysInfoFileC::writePowerInfo(orderly);
}

bool SystemUtilityC::checkPowerInfo(unsigned long& count)
{
    return SysInfoFileC::checkPowerInfo(count);
}

short SystemUtilityC::getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize)
{
    return SysInfoFileC::getLastAbnormalShutdownTime(count, text, textSize);
}

short SystemUtilityC::cleanPowerInfo()
{
    return SysInfoFileC::clean() ? DEV_RC_OK : DEV_RC_FAILED;
}

void SystemUtilityC::setSsid(const char* ssid)
{
    std::lock_guard<std::mutex> lock(m_textLock);
    std::memset(m_ssid, 0, sizeof m_ssid);
    if (ssid != nullptr)
        std::strncpy(m_ssid, ssid, SSID_SIZE - 1);
}

void SystemUtilityC::getSsid(char* buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_textLock);
    std::memcpy(buffer, m_ssid, std::strlen(m_ssid) + 1);
}

short SystemUtilityC::checkSsid(char* ssid, char* password)
{
    return WifiInfoFileC::check(ssid, password) ? DEV_RC_OK : DEV_RC_FAILED;
}

short SystemUtilityC::saveSsid(char* ssid, char* password)
{
    return WifiInfoFileC::save(ssid, password) ? DEV_RC_OK : DEV_RC_FAILED;
}

// ---- text and CRC ------------------------------------------------------------------------------

bool SystemUtilityC::wideToAscii(const char16_t* from, char* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    std::string text = plat::wideToAnsi(from).substr(0, TEXT_MAX - 1);
    std::memcpy(to, text.c_str(), text.size() + 1);
    return true;
}

int SystemUtilityC::asciiToWide(char16_t* to, const char* from)
{
    if (from == nullptr || to == nullptr)
        return 0;
    std::u16string text = plat::ansiToWide(from).substr(0, TEXT_MAX - 1);
    std::memcpy(to, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return int(text.size() + 1);
}

void SystemUtilityC::crc32(const void* data, uint32_t length, unsigned& crc)
{
    crc = poolCrc32(data, length);
}

bool SystemUtilityC::checkCrc32(unsigned crc, const void* data, uint32_t length)
{
    return poolCrc32(data, length) == crc;
}
