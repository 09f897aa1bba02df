#include "devices/SPLMgr/CPLMgr.h"

#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/FComPortIC.h"
#include "devices/sensors/SMMCtrlIC.h"
#include "platform/DebugOutput.h"
#include "platform/RegistryC.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
const char* const CPLMGR_SOURCE = "devices/SPLMgr/CPLMgr.cpp";

std::atomic<CPLMgr*> g_CPLMgrInstance{nullptr};

enum : unsigned short
{
    ST_BEEP_VOLUME = 30,
    ST_ILLUMINATION = 32,
    ST_LEVEL_33 = 33,
    ST_EDM_LASER = 36,
    ST_EDM_LED = 37,
    ST_OVERRIDE_40 = 40,
    ST_OVERRIDE_50 = 50,
    ST_OVERRIDE_55 = 55,
    ST_BAUD = 70,
    ST_BATTERY = 90,
    ST_NOT_SAVED_91 = 91,
    ST_LASER_PLUMMET = 102,
    ST_PLUMMET_INTENSITY = 105,
    ST_ALWAYS_4 = 189,
    ST_SAVED_40 = 810,
    ST_SAVED_50 = 811,
    ST_OVERRIDE = 812,
};
constexpr short OVERRIDE_OFF = 8;

// The statuses a shown value's text depends on: angle, length, temperature
// and pressure units, angle and distance decimals, the angle step, the Hz
// direction, the vertical angle's display and the grade form.
constexpr unsigned short SHOWN_SETTINGS[] = {40, 41, 42, 43, 50, 51, 55, 171, 206, 300};

// One count for the process, not per pool: a pool made again (at the same
// address, in tests) never meets a count an earlier one gave out.
std::atomic<std::uint32_t> g_shownSettingsGeneration{1};

void nextShownSettingsGeneration()
{
    g_shownSettingsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

short queueEdm(const char* format, int value)
{
    // Room for the longest command with any 16-bit value in it.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
        tmc->queueEdmText(text, 0);
    return 0;
}

short queueMainBoard(const char* text)
{
    if (SMMCtrlIC* smm = SMMCtrlIC::instance())
        smm->queueCommand(text, 0);
    return 0;
}

short hookBeepVolume(unsigned short, short v)
{
    SystemUtilityIC* su = SystemUtilityIC::instance();
    if (su != nullptr && (v == 1 || v == 2))
        su->setBeepVolume(v);
    return 0;
}

short hookIllumination(unsigned short, short v)
{
    if (SystemUtilityIC* su = SystemUtilityIC::instance())
        su->setBrightness(short(v / 10));
    return 0;
}

short hookLevel33(unsigned short, short v)
{
    if (SystemUtilityIC* su = SystemUtilityIC::instance())
        su->checkLevel33(short(v / 10));
    return 0;
}

short hookEdmLaser(unsigned short, short v)
{
    return queueEdm("EDM,SET,EMSL:%d\r\n", v == 1 ? 9 : 0);
}

short hookEdmLed(unsigned short, short v)
{
    int level = v / 10;
    return queueEdm("EDM,SET,LED1:%d\r\n", level > 9 ? 9 : level);
}

short hookBaudRead(unsigned short, short)
{
    return 0;
}

short hookBaud(unsigned short, short v)
{
    long baud = CPLMgr::getInstance()->baudRate(v);
    FComPortIC* port = FComPortIC::instance();
    // Values without a table entry (8 and 11) leave the port as it is.
    if (port != nullptr && baud > 0)
        port->setLineSettings(baud, 8, 0);
    return 0;
}

short hookLaserPlummet(unsigned short, short v)
{
    if (v == 1)
        return queueMainBoard("LP:1\r\n");
    if (v == 0)
        return queueMainBoard("LP:0\r\n");
    return DEV_RC_INVALID;
}

short hookPlummetIntensity(unsigned short, short v)
{
    switch (v)
    {
    case 25:
        return queueMainBoard("LP:1\r\n");
    case 50:
        return queueMainBoard("LP:2\r\n");
    case 75:
        return queueMainBoard("LP:3\r\n");
    case 100:
        return queueMainBoard("LP:4\r\n");
    default:
        return DEV_RC_INVALID;
    }
}
} // namespace

CPLMgr::CPLMgr() : m_files(USER_FILE_1, USER_FILE_2, DEFAULT_FILE)
{
    m_hooks.addWriteHook(ST_BEEP_VOLUME, hookBeepVolume);
    m_hooks.addWriteHook(ST_ILLUMINATION, hookIllumination);
    m_hooks.addWriteHook(ST_LEVEL_33, hookLevel33);
    m_hooks.addWriteHook(ST_EDM_LASER, hookEdmLaser);
    m_hooks.addWriteHook(ST_EDM_LED, hookEdmLed);
    m_hooks.addWriteHook(ST_BAUD, hookBaud);
    m_hooks.addWriteHook(ST_LASER_PLUMMET, hookLaserPlummet);
    m_hooks.addWriteHook(ST_PLUMMET_INTENSITY, hookPlummetIntensity);
    m_hooks.addReadHook(ST_BAUD, hookBaudRead);
    nextShownSettingsGeneration();
}

CPLMgr::~CPLMgr()
{
    m_files.closeHandles();
}

CPLMgr* CPLMgr::getInstance()
{
    CPLMgr* mgr = g_CPLMgrInstance.load();
    if (mgr == nullptr)
    {
        mgr = new CPLMgr();
        g_CPLMgrInstance.store(mgr);
        StatusPoolIC::install(mgr);
    }
    return mgr;
}

void CPLMgr::destroyInstance()
{
    CPLMgr* mgr = g_CPLMgrInstance.exchange(nullptr);
    if (mgr != nullptr)
    {
        if (StatusPoolIC::instance() == mgr)
            StatusPoolIC::install(nullptr);
        delete mgr;
    }
}

namespace
{
// A status value is read without the table's lock (an export reads about 30
// a measurement, and the lock cost more than the rest of each read): every
// store of a value goes through here, under the lock as before, so a read
// sees the old value or the new one.
void storeStatusValue(int16_t& slot, int16_t value)
{
    std::atomic_ref<int16_t>(slot).store(value, std::memory_order_release);
}
} // namespace

CPLMgr::StatusRecordT CPLMgr::decodeRecord(const uint8_t* b)
{
    StatusRecordT r;
    r.reserved = b[0];
    r.readable = b[1];
    r.writable = b[2];
    r.fixed = b[3];
    r.value = int16_t(uint16_t(b[4] | b[5] << 8));
    r.maximum = int16_t(uint16_t(b[6] | b[7] << 8));
    return r;
}

void CPLMgr::encodeRecord(const StatusRecordT& r, uint8_t* b)
{
    b[0] = r.reserved;
    b[1] = r.readable;
    b[2] = r.writable;
    b[3] = r.fixed;
    b[4] = uint8_t(uint16_t(r.value));
    b[5] = uint8_t(uint16_t(r.value) >> 8);
    b[6] = uint8_t(uint16_t(r.maximum));
    b[7] = uint8_t(uint16_t(r.maximum) >> 8);
}

int CPLMgr::init()
{
    bool loaded;
    {
        plat::CriticalSectionLockC fileLock(m_fileLock);
        loaded = m_files.load(m_image.data(), IMAGE_SIZE, TAIL_SIZE);
        m_imageDirty = false;
        m_resetNote.store(m_files.wasResetFromDamage());
        m_lostNote.store(m_files.wasNewerDamaged());
    }
    {
        plat::CriticalSectionLockC lock(m_tableLock);
        for (unsigned short id = 0; id < STATUS_COUNT; ++id)
        {
            const StatusRecordT r = decodeRecord(m_image.data() + id * RECORD_SIZE);
            StatusRecordT& live = m_live[id];
            live.reserved = r.reserved;
            live.readable = r.readable;
            live.writable = r.writable;
            live.fixed = r.fixed;
            live.maximum = r.maximum;
            storeStatusValue(live.value, r.value);
        }
        // Start-up values, not noted for the backup.
        storeStatusValue(m_live[ST_BATTERY].value, 10);
        for (unsigned short id : {33, 36, 208, 209, 344, 346, 810, 811})
            storeStatusValue(m_live[id].value, 0);
        storeStatusValue(m_live[324].value, 1);
        storeStatusValue(m_live[ST_OVERRIDE].value, OVERRIDE_OFF);
        nextShownSettingsGeneration();
    }
    writeDefaultTimeZone();
    m_baudTable = {1200, 115200, 115200, 2400, 4800, 9600, 19200, 38400, 0, 57600, 115200, 0, 14400};
    m_backupEnabled = true;
    m_overrideActive = false;
    return loaded ? 1 : 0;
}

void CPLMgr::writeDefaultTimeZone()
{
    plat::RegistryC key;
    if (key.openKey(plat::RegRootT::LocalMachine, u"Time Zones") != plat::Rc::Ok)
        return;
    key.setString(u"", u"China Standard Time");
    key.closeKey();
}

long CPLMgr::baudRate(short value) const
{
    return value >= 0 && value <= 12 ? m_baudTable[size_t(value)] : 0;
}

short CPLMgr::getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable, bool& fixed)
{
    if (id >= STATUS_COUNT)
        return DEV_RC_REFUSED;
    // Flags and maxima never change after loading, so no lock is needed.
    const StatusRecordT& r = m_live[id];
    maximum = uint16_t(r.maximum);
    readable = r.readable != 0;
    writable = r.writable != 0;
    fixed = r.fixed != 0;
    return DEV_RC_OK;
}

short CPLMgr::getStatus(unsigned short id, short& value)
{
    if (id == ST_BATTERY)
    {
        SystemUtilityIC* su = SystemUtilityIC::instance();
        return su != nullptr ? su->getBatteryPercent(value) : short(DEV_RC_FAILED);
    }
    if (id == ST_ALWAYS_4)
    {
        value = 4;
        return DEV_RC_OK;
    }
    if (id >= STATUS_COUNT || m_live[id].readable == 0)
        return DEV_RC_REFUSED;
    if (StatusHookTableC::HookT hook = m_hooks.readHook(id))
    {
        short rc = hook(id, value);
        if (rc != 0)
            return rc;
    }
    value = std::atomic_ref<int16_t>(m_live[id].value).load(std::memory_order_acquire);
    return DEV_RC_OK;
}

short CPLMgr::setStatus(unsigned short id, short value)
{
    short rc = DEV_RC_OK;
    if (id >= STATUS_COUNT || m_live[id].fixed != 0 || m_live[id].writable == 0 || value > m_live[id].maximum)
    {
        rc = DEV_RC_REFUSED;
    }
    else if (StatusHookTableC::HookT hook = m_hooks.writeHook(id); hook != nullptr && (rc = hook(id, value)) != 0)
    {
        // The hook refused: the value stays.
    }
    else if (std::atomic_ref<int16_t>(m_live[id].value).load(std::memory_order_acquire) == value)
    {
        // The value it holds: nothing to store or note, so no lock (a GSI
        // export sets the Hz direction for every measurement). As if this
        // write came before any that runs at the same time.
    }
    else
    {
        plat::CriticalSectionLockC lock(m_tableLock);
        if (m_live[id].value != value)
        {
            bool overridden =
                m_overrideActive && (id == ST_OVERRIDE_40 || id == ST_OVERRIDE_50 || id == ST_OVERRIDE_55);
            if (!overridden)
                noteChange(id, value);
        }
        storeStatusValue(m_live[id].value, value);
        // After the store: a reader that meets the new count reads the new
        // value.
        if (isShownSetting(id))
            nextShownSettingsGeneration();
    }
    if (id == ST_OVERRIDE)
        m_overrideActive = value != OVERRIDE_OFF;
    return rc;
}

bool CPLMgr::isShownSetting(unsigned short id)
{
    for (const unsigned short shown : SHOWN_SETTINGS)
        if (shown == id)
            return true;
    return false;
}

bool CPLMgr::getShownSettingsGeneration(std::uint32_t& generation) const
{
    generation = g_shownSettingsGeneration.load(std::memory_order_acquire);
    return true;
}

void CPLMgr::noteChange(unsigned short id, short value)
{
    if (id == ST_BATTERY || id == ST_NOT_SAVED_91)
        return;
    plat::CriticalSectionLockC lock(m_changeLock);
    m_changes[id] = value;
}

short CPLMgr::saveToFile()
{
    if (!m_backupEnabled)
        return DEV_RC_OK;
    // The file lock is held for the whole backup so that two backups (tick,
    // power-off, remote request) never share the image; lock order is file
    // lock, then change lock.
    plat::CriticalSectionLockC fileLock(m_fileLock);
    {
        plat::CriticalSectionLockC lock(m_changeLock);
        if (m_changes.empty() && !m_imageDirty)
            return DEV_RC_OK;
        for (const auto& [id, value] : m_changes)
        {
            plat::debugOutput(CPLMGR_SOURCE, "CPLMgr", "BACK UP id:%d value: %d \n", id, value);
            uint8_t* field = m_image.data() + id * RECORD_SIZE + 4;
            field[0] = uint8_t(uint16_t(value));
            field[1] = uint8_t(uint16_t(value) >> 8);
        }
        m_changes.clear();
    }
    if (!m_files.saveNext(m_image.data(), IMAGE_SIZE, TAIL_SIZE))
    {
        // The image keeps the changes; the next backup writes it again.
        m_imageDirty = true;
        return DEV_RC_FAILED;
    }
    m_imageDirty = false;
    return DEV_RC_OK;
}

short CPLMgr::preparePowerOff()
{
    short current = 0;
    {
        plat::CriticalSectionLockC lock(m_tableLock);
        current = m_live[ST_OVERRIDE].value;
    }
    if (current == OVERRIDE_OFF)
        return DEV_RC_OK;
    short saved40 = 0;
    short saved50 = 0;
    {
        plat::CriticalSectionLockC lock(m_tableLock);
        saved40 = m_live[ST_SAVED_40].value;
        saved50 = m_live[ST_SAVED_50].value;
    }
    setStatus(ST_OVERRIDE, OVERRIDE_OFF);
    setStatus(ST_OVERRIDE_40, saved40);
    setStatus(ST_OVERRIDE_50, saved50);
    return setStatus(ST_OVERRIDE_55, current);
}

bool CPLMgr::stopBackup()
{
    m_backupEnabled = false;
    plat::CriticalSectionLockC fileLock(m_fileLock);
    return m_files.stopBackup();
}

bool CPLMgr::restartBackup()
{
    bool ok;
    {
        plat::CriticalSectionLockC fileLock(m_fileLock);
        ok = m_files.restartBackup(m_image.data(), IMAGE_SIZE, TAIL_SIZE);
    }
    m_backupEnabled = true;
    return ok;
}
