#pragma once
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLEntryC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "platform/CriticalSectionC.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <set>

// The system-value pools: every registered value by id, loaded from the
// system-value files and the factory copy in the data flash, read and
// written by every part of the device services, and written back by the
// periodic backup.
class SPLMgrC : public SPLMgrIC
{
public:
    static constexpr size_t USER_BUFFER_SIZE = 12800;
    static constexpr size_t FACTORY_BUFFER_SIZE = 256;
    static constexpr size_t TAIL_SIZE = 32;

    static constexpr const char16_t* USER_FILE_1 = u"\\Internal Memory\\System\\SPLUSER1.conf";
    static constexpr const char16_t* USER_FILE_2 = u"\\Internal Memory\\System\\SPLUSER2.conf";
    static constexpr const char16_t* DEFAULT_FILE = u"\\Windows\\SPLDEFAULT.conf";
    static constexpr const char16_t* FACTORY_FILE_1 = u"\\Internal Memory\\System\\FACTORY1.conf";
    static constexpr const char16_t* FACTORY_FILE_2 = u"\\Internal Memory\\System\\FACTORY2.conf";
    static constexpr const char16_t* FACTORY_DEFAULT_FILE = u"\\Windows\\FACTORYDEF.conf";
    static constexpr const char16_t* UPDATE_FILE = u"\\Windows\\POOLUPDATE.upd";

    // The marker word at offset 0 of the factory-data area: whoever installs
    // an update file sets the pending marker; applying it sets the other.
    static constexpr uint32_t UPDATE_PENDING = 0x50445055u; // "UPDP"
    static constexpr uint32_t UPDATE_APPLIED = 0x41445055u; // "UPDA"

    // Created on first call and installed as the system-value provider.
    static SPLMgrC* getInstance();
    static void destroyInstance();

    bool init();
    short getSysValue(unsigned short id, double& display, double& system, int callerKind,
                      VALUE_RELATION relation) override;
    short setSysValue(unsigned short id, double value, bool convert, int callerKind,
                      VALUE_RELATION relation) override;
    short setHzAngle(double value, bool convert) override;
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision, int callerKind) override;
    short getSysAscii(unsigned short id, char* text, int callerKind) override;
    short setSysAscii(unsigned short id, const char* text, int callerKind) override;

    short saveToFile();
    short saveNow() override { return saveToFile(); }
    // After an init that set damaged user files aside for the default file.
    bool takeResetNote() override { return m_resetNote.exchange(false); }
    bool takeLostChangeNote() override { return m_lostNote.exchange(false); }
    void markChanged(unsigned short id);
    bool hasChanges();
    bool takeChanged(unsigned short& id);
    bool stopBackup();
    bool restartBackup();
    short getPrismConstant(double& value) override;
    bool writeDeviceName();
    void applyPoolUpdate();

private:
    SPLMgrC();
    ~SPLMgrC() override;
    SPLEntryC* find(unsigned short id) const;
    void applyUserRecords();
    void applyFactoryRecords();
    // A saved number into its entry, or its default file's number when the
    // saved one lies outside the value's range.
    void applyNumber(SPLEntryC& e, double saved);

    std::map<unsigned short, std::unique_ptr<SPLEntryC>> m_values;
    plat::CriticalSectionC m_changeLock;
    plat::CriticalSectionC m_valueLock;
    // Serialises backups, stop and restart: they share the buffers and files.
    plat::CriticalSectionC m_saveLock;
    std::set<unsigned short> m_changedIds;
    std::array<uint8_t, USER_BUFFER_SIZE> m_userBuffer{};
    std::array<uint8_t, FACTORY_BUFFER_SIZE> m_factoryBuffer{};
    PoolFileUtiC m_userFiles;
    PoolFileUtiC m_factoryFiles;
    std::atomic<bool> m_savingEnabled{true};
    std::atomic<bool> m_resetNote{false};
    std::atomic<bool> m_lostNote{false};
    // A failed write leaves the buffer holding values that are in no file;
    // the next backup writes it even when nothing else changed.
    bool m_userDirty = false;
    bool m_factoryDirty = false;
};
