/*
 * Holds the system values in memory by id and carries them to and from two file images, one for
 * user values and one for factory values. At start, init applies a waiting update to the user
 * files, loads both images, creates the entries and fills them from the records. Setters change an
 * entry and queue its id; saveToFile later empties the queue into the images and writes those that
 * changed. Where locks nest, the order is m_saveLock (images and files), then m_valueLock
 * (entries), then m_changeLock (queue), and new code has to keep it.
 */
#include "devices/SPLMgr/SPLMgrC.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/SPLRecordT.h"
#include "devices/SPLMgr/SPLValueTableC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/RegistryC.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const char* const SPLMGR_SOURCE = "devices/SPLMgr/SPLMgrC.cpp";
constexpr size_t RECORD_COUNT = SPLValueTableC::RECORD_COUNT;
constexpr size_t USER_DATA_SIZE = RECORD_COUNT * SPLRecordT::SIZE;

std::atomic<SPLMgrC*> g_SPLMgrInstance{nullptr};

// Ids that get special treatment below; the other values are handled by their table entry alone.
enum : unsigned short
{
    ID_HZ_ANGLE = 21,
    ID_V_ANGLE = 22,
    ID_SLOPE_DISTANCE = 32,
    ID_PRISM_CONSTANT = 58,
    ID_TILT_1 = 61,
    ID_TILT_2 = 62,
    ID_RESET_AT_START = 405,
    ID_TIME = 560,
    ID_DATE = 561,
    ID_YEAR = 562,
    ID_PERSISTENT_ON_WRITE = 1101,
    ID_SERIAL_NUMBER = 12,
};
constexpr unsigned short STATUS_PRISM_TYPE = 130;
constexpr double PRISM_BASE = 0.0344;

// Factory ids form one unbroken run, so an id less FACTORY_FIRST is its record index in the
// factory image.
bool isFactory(unsigned short id)
{
    return id >= SPLValueTableC::FACTORY_FIRST && id < SPLValueTableC::FACTORY_FIRST + SPLValueTableC::FACTORY_COUNT;
}

// Plain numbers and texts are never converted.
bool needsConversion(SPL_UNIT unit)
{
    return unit != SPL_UNIT_TEXT && unit != SPL_UNIT_NUMBER && unit != SPL_UNIT_NUMBER2;
}

// The number a default file holds at a record index, for a saved number
// outside its value's range; false when the file cannot be read or holds no
// number in range there.
bool splDefaultNumber(const char16_t* path, size_t size, size_t index, unsigned short id, double& value)
{
    // The user paths stay empty because File2Buffer is given its path directly and this reader
    // does not load or save user files.
    std::vector<uint8_t> image(size);
    PoolFileUtiC reader(u"", u"", path);
    if ((index + 1) * SPLRecordT::SIZE > size - SPLMgrC::TAIL_SIZE ||
        !reader.File2Buffer(path, image.data(), size, SPLMgrC::TAIL_SIZE))
        return false;
    const SPLRecordT rec = SPLRecordT::decode(image.data() + index * SPLRecordT::SIZE);
    if (rec.unit == SPL_UNIT_TEXT)
        return false;
    // value is overwritten even when the range test then fails, so the caller must go by the
    // result, not by value.
    value = SPLRecordT::parseNumber(rec.value);
    return SPLValueTableC::inRange(id, value);
}

void traceHeader(const SPLEntryC& e)
{
    plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "ID=%d,%d,%d,%d,%d,%d,%d\n", e.m_id, int(e.m_unit), e.m_measured,
                      e.m_readable, e.m_writable, e.m_precision, e.m_persistent);
}
} // namespace

SPLMgrC::SPLMgrC()
    : m_userFiles(USER_FILE_1, USER_FILE_2, DEFAULT_FILE),
      m_factoryFiles(FACTORY_FILE_1, FACTORY_FILE_2, FACTORY_DEFAULT_FILE)
{
}

// Closes the files without saving: ids still queued are lost unless saveToFile ran before.
SPLMgrC::~SPLMgrC()
{
    m_userFiles.closeHandles();
    m_factoryFiles.closeHandles();
}

// Creates the manager on the first call and installs it as the SPLMgrIC instance. The constructor
// fills no entries, so lookups by id fail until init has run.
SPLMgrC* SPLMgrC::getInstance()
{
    SPLMgrC* mgr = g_SPLMgrInstance.load();
    if (mgr == nullptr)
    {
        mgr = new SPLMgrC();
        g_SPLMgrInstance.store(mgr);
        SPLMgrIC::install(mgr);
    }
    return mgr;
}

void SPLMgrC::destroyInstance()
{
    // Taking the pointer out first makes a second call find null and do nothing. The interface is
    // cleared only if it still points to this object, and before the delete, so it is not left
    // dangling.
    SPLMgrC* mgr = g_SPLMgrInstance.exchange(nullptr);
    if (mgr != nullptr)
    {
        if (SPLMgrIC::instance() == mgr)
            SPLMgrIC::install(nullptr);
        delete mgr;
    }
}

// Gives null for an unknown id. The map keeps ownership, so the pointer is good until init clears
// the map. No lock is taken here; the value getters and setters hold m_valueLock around both the
// lookup and the use of the entry.
SPLEntryC* SPLMgrC::find(unsigned short id) const
{
    auto it = m_values.find(id);
    return it == m_values.end() ? nullptr : it->second.get();
}

bool SPLMgrC::init()
{
    // Has to come before the load: it rewrites the user files on disk and uses m_userBuffer as its
    // work area.
    applyPoolUpdate();
    bool userOk;
    bool factoryOk;
    {
        plat::CriticalSectionLockC save(m_saveLock);
        userOk = m_userFiles.load(m_userBuffer.data(), USER_BUFFER_SIZE, TAIL_SIZE);
        // The notes are copied out here because the flags in m_userFiles describe just its last
        // load.
        m_resetNote.store(m_userFiles.wasResetFromDamage());
        m_lostNote.store(m_userFiles.wasNewerDamaged());
        factoryOk = m_factoryFiles.loadFactoryData(m_factoryBuffer.data(), FACTORY_BUFFER_SIZE, TAIL_SIZE);
        m_userDirty = false;
        m_factoryDirty = false;
    }
    {
        plat::CriticalSectionLockC lock(m_valueLock);
        // The entries are built anew with their start values before any record is applied, so a
        // value without a usable record keeps its start value. This happens even if a load failed;
        // the result then is false, but the table is filled.
        m_values.clear();
        for (const SPLValueTableC::RegistrationT& reg : SPLValueTableC::registrations())
            m_values.emplace(reg.id, SPLValueTableC::createEntry(reg));
        applyUserRecords();
        applyFactoryRecords();
        // Put back to "0" at each start, whatever the file held. It goes straight to the entry, so
        // the id is not queued for saving.
        if (SPLEntryC* e = find(ID_RESET_AT_START))
            e->setAscii("0");
    }
    // Needs the serial number, so it follows the records, and it runs outside the block because
    // getSysValue takes m_valueLock itself.
    writeDeviceName();
    return userOk && factoryOk;
}

// Records are matched by the id they carry, not by position; id 0 marks an empty slot and unknown
// ids are skipped. Here the stored header replaces the registered attributes, the opposite of
// applyFactoryRecords.
void SPLMgrC::applyUserRecords()
{
    for (size_t i = 0; i < RECORD_COUNT; ++i)
    {
        SPLRecordT rec = SPLRecordT::decode(m_userBuffer.data() + i * SPLRecordT::SIZE);
        SPLEntryC* e = rec.id != 0 ? find(rec.id) : nullptr;
        if (e == nullptr)
            continue;
        e->m_unit = SPL_UNIT(rec.unit);
        e->m_measured = rec.measured;
        e->m_readable = rec.readable;
        e->m_writable = rec.writable;
        e->m_precision = rec.precision;
        e->m_persistent = rec.persistent;
        e->m_reserved = rec.reserved;
        // One byte longer than the stored field, so a value that fills the field completely still
        // ends with a zero.
        char text[SPLRecordT::VALUE_SIZE + 1] = {};
        std::memcpy(text, rec.value, SPLRecordT::VALUE_SIZE);
        if (rec.unit != SPL_UNIT_TEXT)
        {
            // A restart never sets the clock from stored values.
            if (rec.id != ID_TIME && rec.id != ID_DATE && rec.id != ID_YEAR)
                applyNumber(*e, SPLRecordT::parseNumber(text));
        }
        else
        {
            e->setAscii(text);
        }
    }
}

// Here the position gives the id: record i belongs to FACTORY_FIRST + i, whatever id is stored in
// it.
void SPLMgrC::applyFactoryRecords()
{
    for (unsigned short i = 0; i < SPLValueTableC::FACTORY_COUNT; ++i)
    {
        SPLEntryC* e = find(uint16_t(SPLValueTableC::FACTORY_FIRST + i));
        if (e == nullptr)
            continue;
        uint8_t* bytes = m_factoryBuffer.data() + i * SPLRecordT::SIZE;
        SPLRecordT rec = SPLRecordT::decode(bytes);
        // The registration wins over the stored header.
        rec.unit = uint32_t(e->m_unit);
        rec.id = e->m_id;
        rec.measured = e->m_measured;
        rec.readable = e->m_readable;
        rec.writable = e->m_writable;
        rec.precision = e->m_precision;
        rec.persistent = e->m_persistent;
        rec.reserved = e->m_reserved;
        // The corrected header goes back into the image, so the next factory save writes it. This
        // alone does not make the image count as changed.
        rec.encodeHeader(bytes);
        applyNumber(*e, SPLRecordT::parseNumber(rec.value));
    }
}

// Gives an entry its loaded number, or a replacement when that is out of range. init calls it with
// m_valueLock held, so it uses the entry directly instead of going through setSysValue.
void SPLMgrC::applyNumber(SPLEntryC& e, double saved)
{
    if (SPLValueTableC::inRange(e.m_id, saved))
    {
        e.setValue(saved, VALUE_CURRENT);
        return;
    }
    // Out of its range (a marker of a value that was not finite, a damaged
    // number): the default, saved at the next backup; without one in range
    // the registered start value stays.
    const bool factory = isFactory(e.m_id);
    double fallback = 0.0;
    const bool found =
        factory ? splDefaultNumber(FACTORY_DEFAULT_FILE, FACTORY_BUFFER_SIZE,
                                   size_t(e.m_id - SPLValueTableC::FACTORY_FIRST), e.m_id, fallback)
                : splDefaultNumber(DEFAULT_FILE, USER_BUFFER_SIZE, SPLValueTableC::recordIndex(e.m_id), e.m_id, fallback);
    if (found)
        e.setValue(fallback, VALUE_CURRENT);
    plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "value %d: saved %g is out of its range, loads as %s\n", e.m_id, saved,
                      found ? "its default" : "its start value");
    // Queued even when no default was found, so that a save can put the start value in place of
    // the bad number. markChanged takes m_changeLock inside m_valueLock here.
    markChanged(e.m_id);
}

// Gives a value both in system units and in display units. system is also an input: it is what the
// caller gets back if the entry cannot be read. CALLER_OUTSIDE is held to the readable flag; other
// callers pass.
short SPLMgrC::getSysValue(unsigned short id, double& display, double& system, int callerKind,
                           VALUE_RELATION relation)
{
    short rc = DEV_RC_OK;
    bool measured = false;
    {
        plat::CriticalSectionLockC lock(m_valueLock);
        SPLEntryC* e = find(id);
        if (e == nullptr)
        {
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "Fail not find:%s, %d, ID=%d\n", SPLMGR_SOURCE, __LINE__, id);
            return DEV_RC_OUT_OF_RANGE;
        }
        if (callerKind == CALLER_OUTSIDE && e->m_readable == 0)
        {
            traceHeader(*e);
            return DEV_RC_OUT_OF_RANGE;
        }
        measured = e->m_measured != 0;
        double value = system;
        // A value that cannot be read (data flash, prism type) keeps what
        // the caller passed.
        if (e->getValue(value, relation) != DEV_RC_OK)
            value = system;
        system = value;
        // Texts, plain numbers and invalid doubles go out unchanged, so an invalid marker is not
        // turned into a believable number by a conversion.
        if (!needsConversion(e->m_unit) || !isValidDouble(value))
        {
            display = value;
        }
        else if (UnitConversionIC* conv = UnitConversionIC::instance())
        {
            double out = value;
            rc = conv->convertSystemToMmi(id, value, e->m_unit, out, false);
            display = out;
        }
        else
        {
            // Without the unit conversions only system units can be given.
            display = value;
            rc = DEV_RC_FAILED;
        }
    }
    // Runs after the block above, so this call no longer holds m_valueLock while the TMC manager
    // works.
    if (id == ID_HZ_ANGLE || id == ID_V_ANGLE || measured)
    {
        if (TMCMgrIC* tmc = TMCMgrIC::instance())
            tmc->getSensorState(rc, measured);
    }
    // These checks trace and nothing more; the code and both values are returned as they are.
    if (callerKind == CALLER_OUTSIDE && (id == ID_HZ_ANGLE || id == ID_V_ANGLE || id == ID_SLOPE_DISTANCE))
    {
        if (system > 10000.0 && isValidDouble(system))
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "Get fail:%s, %d, %f, %f\n", SPLMGR_SOURCE, id, system, display);
        if (rc > 1289)
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "ToMmi fail:%s, return error %d, %d\n", SPLMGR_SOURCE, rc, id);
    }
    return rc;
}

// Stores a number, converting it from display units first if asked. The order matters: conversion,
// then the finite check on its result, then the old value, then the write. Thus a conversion that
// yields no finite number leaves the entry as it was.
short SPLMgrC::setSysValue(unsigned short id, double value, bool convert, int callerKind, VALUE_RELATION relation)
{
    short rc;
    double old = 0.0;
    bool mark = false;
    {
        plat::CriticalSectionLockC lock(m_valueLock);
        SPLEntryC* e = find(id);
        if (e == nullptr)
        {
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "Fail:%s, %d, ID=%d\n", SPLMGR_SOURCE, __LINE__, id);
            return DEV_RC_OUT_OF_RANGE;
        }
        if (callerKind == CALLER_OUTSIDE && e->m_writable == 0)
        {
            traceHeader(*e);
            return DEV_RC_OUT_OF_RANGE;
        }
        if (convert && needsConversion(e->m_unit) && isValidDouble(value))
        {
            UnitConversionIC* conv = UnitConversionIC::instance();
            // Without the conversions a coordinate is stored as given; the other convertible units
            // are refused.
            if (conv != nullptr)
            {
                double out = value;
                conv->convertMmiToSystem(id, value, e->m_unit, out);
                value = out;
            }
            else if (e->m_unit != SPL_UNIT_COORDINATE)
            {
                // A display-unit value cannot be stored as a system value
                // without the conversions; storing it unconverted would be wrong.
                return DEV_RC_FAILED;
            }
        }
        // Not a number, or no finite one: never a value of the pool (it
        // would be saved as the missing-value marker).
        if (!std::isfinite(value))
            return DEV_RC_INVALID;
        // Read before the write, since afterwards the comparison with value would show no change.
        e->getValue(old, VALUE_CURRENT);
        rc = e->setValue(value, relation);
        // Decides whether the write is worth a save: writing 1.5 over 1.5 succeeds but queues
        // nothing. Angles, tilts and measured values are left out too, so a stream of sensor
        // readings does not keep the files busy.
        mark = e->m_persistent != 0 && rc == DEV_RC_OK && id != ID_HZ_ANGLE && id != ID_V_ANGLE && id != ID_TILT_1 &&
               id != ID_TILT_2 && value != old && e->m_measured == 0;
    }
    if (mark)
        markChanged(id);
    return rc;
}

// Passes the angle to the TMC manager and does not touch the entry in the table. The conversions
// are needed only when convert is set; the finite check covers both the converted and the direct
// value.
short SPLMgrC::setHzAngle(double value, bool convert)
{
    if (convert)
    {
        UnitConversionIC* conv = UnitConversionIC::instance();
        if (conv == nullptr)
            return DEV_RC_FAILED;
        double out = value;
        conv->convertMmiToSystem(ID_HZ_ANGLE, value, SPL_UNIT_ANGLE, out);
        value = out;
    }
    if (!std::isfinite(value))
        return DEV_RC_INVALID;
    TMCMgrIC* tmc = TMCMgrIC::instance();
    if (tmc == nullptr)
        return DEV_RC_FAILED;
    tmc->setHzAngle(value);
    return DEV_RC_OK;
}

// The outputs are left unset on failure, so the caller must test the result before using them.
short SPLMgrC::getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                          char& precision, int callerKind)
{
    plat::CriticalSectionLockC lock(m_valueLock);
    SPLEntryC* e = find(id);
    if (e == nullptr)
        return DEV_RC_OUT_OF_RANGE;
    if (callerKind == CALLER_OUTSIDE && e->m_readable == 0)
    {
        plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "Fail:%s, %d, \n", SPLMGR_SOURCE, __LINE__);
        traceHeader(*e);
        return DEV_RC_OUT_OF_RANGE;
    }
    e->getInfo(unit, measured, readable, writable, precision);
    return DEV_RC_OK;
}

// text needs room for 18 bytes, because the entry is given no length.
short SPLMgrC::getSysAscii(unsigned short id, char* text, int callerKind)
{
    plat::CriticalSectionLockC lock(m_valueLock);
    SPLEntryC* e = find(id);
    if (e == nullptr)
        return DEV_RC_OUT_OF_RANGE;
    if (callerKind == CALLER_OUTSIDE && e->m_readable == 0)
    {
        traceHeader(*e);
        return DEV_RC_OUT_OF_RANGE;
    }
    if (text == nullptr)
        return DEV_RC_INVALID;
    e->getAscii(text);
    return DEV_RC_OK;
}

short SPLMgrC::setSysAscii(unsigned short id, const char* text, int callerKind)
{
    short rc;
    bool mark;
    {
        plat::CriticalSectionLockC lock(m_valueLock);
        SPLEntryC* e = find(id);
        if (e == nullptr)
            return DEV_RC_OUT_OF_RANGE;
        if (callerKind == CALLER_OUTSIDE && e->m_writable == 0)
        {
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "Fail:%s, %d, %s,%s,\n", SPLMGR_SOURCE, __LINE__, "",
                              text != nullptr ? text : "(null)");
            return DEV_RC_OUT_OF_RANGE;
        }
        rc = e->setAscii(text);
        // The flag is set before mark is worked out, so the very write that makes this value
        // persistent is queued as well.
        if (id == ID_PERSISTENT_ON_WRITE)
            e->m_persistent = 1;
        // Unlike setSysValue there is no comparison with the old content: each accepted text for a
        // persistent entry is queued.
        mark = e->m_persistent != 0 && rc == DEV_RC_OK;
    }
    if (mark)
        markChanged(id);
    return rc;
}

// Keeps the id and not the value. saveToFile reads the value when it saves, so several writes
// before a save end as the last one.
void SPLMgrC::markChanged(unsigned short id)
{
    plat::CriticalSectionLockC lock(m_changeLock);
    m_changedIds.insert(id);
}

bool SPLMgrC::hasChanges()
{
    plat::CriticalSectionLockC lock(m_changeLock);
    return !m_changedIds.empty();
}

bool SPLMgrC::takeChanged(unsigned short& id)
{
    plat::CriticalSectionLockC lock(m_changeLock);
    if (m_changedIds.empty())
        return false;
    // The id leaves the queue before the caller reads its value. A write that comes in between
    // queues it again and is not lost.
    id = *m_changedIds.begin();
    m_changedIds.erase(m_changedIds.begin());
    return true;
}

// Moves the queued values into the two images and writes each image that changed. While saving is
// disabled it returns at once with success and the ids stay queued.
short SPLMgrC::saveToFile()
{
    if (!m_savingEnabled)
        return DEV_RC_OK;
    plat::CriticalSectionLockC save(m_saveLock);
    // A flag left from a failed save forces another try. Its ids are already out of the queue, and
    // the image in memory is the one place that still records them as changed: after a failed
    // write, a call with an empty queue writes the same image again.
    bool userChanged = m_userDirty;
    bool factoryChanged = m_factoryDirty;
    unsigned short id = 0;
    while (takeChanged(id))
    {
        SPLEntryC* e = find(id);
        if (e == nullptr)
            continue;
        if (isFactory(id))
        {
            // A factory record is rewritten whole, header and value, while a user record below
            // gets a new value field and keeps its loaded header.
            uint8_t* bytes = m_factoryBuffer.data() + (id - SPLValueTableC::FACTORY_FIRST) * SPLRecordT::SIZE;
            SPLRecordT rec = SPLRecordT::decode(bytes);
            rec.unit = uint32_t(e->m_unit);
            rec.id = id;
            rec.measured = e->m_measured;
            rec.readable = e->m_readable;
            rec.writable = e->m_writable;
            rec.precision = e->m_precision;
            rec.persistent = e->m_persistent;
            rec.reserved = e->m_reserved;
            double v = 0.0;
            {
                plat::CriticalSectionLockC lock(m_valueLock);
                e->getValue(v, VALUE_CURRENT);
            }
            SPLRecordT::formatNumber(v, rec.value);
            rec.encode(bytes);
            factoryChanged = true;
            continue;
        }
        size_t index = SPLValueTableC::recordIndex(id);
        // An id without a slot in the user image has nowhere to be stored, so it is dropped from
        // the queue.
        if (index >= RECORD_COUNT)
            continue;
        uint8_t* area = m_userBuffer.data() + index * SPLRecordT::SIZE + SPLRecordT::VALUE_OFFSET;
        {
            plat::CriticalSectionLockC lock(m_valueLock);
            if (e->m_persistent != 0)
            {
                // Zeroed so that the bytes behind a short text are zeros in the file and not
                // leftovers from the stack.
                char text[SPLRecordT::VALUE_SIZE] = {};
                if (e->m_unit != SPL_UNIT_TEXT)
                {
                    double v = 0.0;
                    e->getValue(v, VALUE_CURRENT);
                    SPLRecordT::formatNumber(v, text);
                }
                else
                {
                    e->getAscii(text);
                }
                std::memcpy(area, text, SPLRecordT::VALUE_SIZE);
            }
        }
        userChanged = true;
    }

    short rc = DEV_RC_OK;
    if (userChanged)
    {
        m_userDirty = !m_userFiles.saveNext(m_userBuffer.data(), USER_BUFFER_SIZE, TAIL_SIZE);
        if (m_userDirty)
            rc = DEV_RC_FAILED;
    }
    // The two images are saved independently: a failed user save does not hold back the factory
    // save, but either failure makes the result DEV_RC_FAILED.
    if (factoryChanged)
    {
        m_factoryDirty = !m_factoryFiles.saveFactoryData(m_factoryBuffer.data(), FACTORY_BUFFER_SIZE);
        if (m_factoryDirty)
            rc = DEV_RC_FAILED;
    }
    return rc;
}

bool SPLMgrC::stopBackup()
{
    // Cleared before waiting for the lock, so saves requested meanwhile return at once; the lock
    // then lets a running save finish before the files are stopped.
    m_savingEnabled = false;
    plat::CriticalSectionLockC save(m_saveLock);
    return m_userFiles.stopBackup();
}

bool SPLMgrC::restartBackup()
{
    bool ok;
    {
        plat::CriticalSectionLockC save(m_saveLock);
        ok = m_userFiles.restartBackup(m_userBuffer.data(), USER_BUFFER_SIZE, TAIL_SIZE);
    }
    // Switched on after the files are back, and even if that failed. Ids queued during the stop
    // are still there for the next saveToFile.
    m_savingEnabled = true;
    return ok;
}

// The constant relative to the standard prism, as value 58 gives it for
// every type: the user types' stored constant is relative already (as the
// measurement path and the EDM settings take it); the fixed types' absolute
// constants less the standard one.
short SPLMgrC::getPrismConstant(double& value)
{
    StatusPoolIC* pool = StatusPoolIC::instance();
    // If the type cannot be read, value is left untouched.
    short type = 0;
    if (pool == nullptr || pool->getStatus(STATUS_PRISM_TYPE, type) != DEV_RC_OK)
        return DEV_RC_OUT_OF_RANGE;
    double c;
    switch (type)
    {
    case 0:
    case 8:
    {
        double display = 0.0;
        double relative = 0.0;
        // The system value is used, not the display one, so the result does not depend on the
        // display unit. If the read fails, relative is still 0.0.
        getSysValue(ID_PRISM_CONSTANT, display, relative, CALLER_INSIDE, VALUE_CURRENT);
        value = relative;
        return DEV_RC_OK;
    }
    case 1:
        c = 0.0;
        break;
    case 2:
        c = 0.0175;
        break;
    case 3:
        c = 0.0231;
        break;
    case 7:
        c = 0.03;
        break;
    default:
        c = PRISM_BASE;
        break;
    }
    // Type 2 gives 0.0175 - 0.0344 = -0.0169 and type 1 gives -0.0344; types not listed use
    // PRISM_BASE itself and give 0.
    value = c - PRISM_BASE;
    return DEV_RC_OK;
}

// Writes a name built from the serial number to the registry. A key that cannot be opened counts
// as success.
bool SPLMgrC::writeDeviceName()
{
    plat::RegistryC key;
    if (key.openKey(plat::RegRootT::LocalMachine, u"Ident") != plat::Rc::Ok)
        return true;
    double display = 0.0;
    double serial = 0.0;
    getSysValue(ID_SERIAL_NUMBER, display, serial, CALLER_INSIDE, VALUE_CURRENT);
    double rounded = serial + 0.5;
    // The range is tested before the cast, because converting a double that does not fit into
    // unsigned is undefined. NaN fails both comparisons and gives 0. A serial of 1234.0 becomes
    // 1234.5, is cut to 1234 and printed as 0001234.
    unsigned n = rounded >= 0.0 && rounded < 4294967296.0 ? unsigned(rounded) : 0u;
    char name[80] = {};
    std::snprintf(name, 40, "KB52_%07u", n);
    std::u16string wide;
    // The name is plain ASCII, so each byte is one UTF-16 unit.
    for (const char* p = name; *p != '\0'; ++p)
        wide.push_back(char16_t(uint8_t(*p)));
    key.setString(u"Name", wide);
    key.closeKey();
    return true;
}

// Copies the values of an update file into both user files. It runs if the file exists and the
// flash marker says pending; the early returns below leave the marker alone, so the next start
// tries again.
void SPLMgrC::applyPoolUpdate()
{
    if (!plat::fileExists(UPDATE_FILE))
        return;
    uint8_t marker[4] = {};
    if (!DataFlashMgr::getInstance()->getFactoryData(marker, 4, 0) || getLe32(marker) != UPDATE_PENDING)
        return;

    std::vector<uint8_t> records;
    {
        plat::FileC file;
        uint64_t size = 0;
        if (file.open(UPDATE_FILE, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
            file.size(size) != plat::Rc::Ok)
            return;
        // A partial record at the end is cut off: three and a half records count as three. The
        // limit that follows keeps a senseless size from causing a huge allocation.
        size -= size % SPLRecordT::SIZE;
        if (size == 0 || size > 16u * 1024u * 1024u)
            return;
        records.resize(size_t(size));
        size_t got = 0;
        if (file.read(records.data(), records.size(), got) != plat::Rc::Ok || got != records.size())
            return;
    }

    // The shared user image serves as work area, so the lock is held until it is cleared at the
    // end.
    plat::CriticalSectionLockC save(m_saveLock);
    uint8_t* scratch = m_userBuffer.data();
    for (const char16_t* path : {USER_FILE_1, USER_FILE_2})
    {
        plat::FileC file;
        if (file.open(path, plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
            continue;
        size_t got = 0;
        if (file.read(scratch, USER_BUFFER_SIZE, got) != plat::Rc::Ok || got != USER_BUFFER_SIZE)
            continue;
        // A damaged copy stays damaged: a new CRC would make it pass.
        if (!PoolFileUtiC::crcHolds(scratch, USER_BUFFER_SIZE, TAIL_SIZE))
        {
            plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC", "pool update skips damaged %s\n", plat::utf16ToUtf8(path).c_str());
            continue;
        }
        // Must be found out before the records change, since the check word covers the data too. A
        // file whose check word does not hold is sealed without one, so that a doubtful counter
        // does not come out as verified.
        const bool counterChecked = PoolFileUtiC::counterCheckHolds(scratch, USER_BUFFER_SIZE, TAIL_SIZE);
        for (size_t r = 0; r < records.size(); r += SPLRecordT::SIZE)
        {
            uint16_t id = getLe16(records.data() + r + 4);
            if (id == 0) // would match the empty records
                continue;
            for (size_t i = 0; i < RECORD_COUNT; ++i)
            {
                uint8_t* rec = scratch + i * SPLRecordT::SIZE;
                if (getLe16(rec + 4) == id)
                {
                    // Just the value field is taken over; the record keeps its own header. Ids in
                    // the update that the image does not have are passed over.
                    std::memcpy(rec + SPLRecordT::VALUE_OFFSET, records.data() + r + SPLRecordT::VALUE_OFFSET,
                                SPLRecordT::VALUE_SIZE);
                    break;
                }
            }
        }
        PoolFileUtiC::seal(scratch, USER_BUFFER_SIZE, TAIL_SIZE, counterChecked);
        // The read left the position at the end of the image, so without going back the write
        // would append a second one.
        if (file.seek(0, plat::FileSeekT::Begin) == plat::Rc::Ok)
        {
            file.write(scratch, USER_BUFFER_SIZE);
            file.flush(true);
        }
    }
    // Set after both files were handled. If power fails earlier, the update runs again at the next
    // start, which does no harm because copying the same values twice gives the same result.
    putLe32(marker, UPDATE_APPLIED);
    if (!DataFlashMgr::getInstance()->SetFactoryData(marker, 4, 0))
        plat::debugOutput(SPLMGR_SOURCE, "SPLMgrC",
                          "Fail:%s, %d DataFlashMgr::getInstance()->SetFactoryData ErrorCode = (%d)!\n", SPLMGR_SOURCE,
                          __LINE__, 0);
    // Removes what the last file left in the work area, so the load in init starts from an empty
    // image.
    m_userBuffer.fill(0);
}
