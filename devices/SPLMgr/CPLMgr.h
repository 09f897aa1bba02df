#pragma once
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/StatusHookTableC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/CriticalSectionC.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>

// The status pool: 1000 signed 16-bit settings and modes with their maxima
// and access flags, loaded from the status pool files and written back by
// the periodic backup. A few statuses drive hardware through hooks.
class CPLMgr : public StatusPoolIC
{
public:
    static constexpr unsigned short STATUS_COUNT = 1000;
    static constexpr size_t RECORD_SIZE = 8;
    static constexpr size_t IMAGE_SIZE = 8008;
    static constexpr size_t TAIL_SIZE = 8;

    static constexpr const char16_t* USER_FILE_1 = u"\\Internal Memory\\System\\CPLUSER1.conf";
    static constexpr const char16_t* USER_FILE_2 = u"\\Internal Memory\\System\\CPLUSER2.conf";
    static constexpr const char16_t* DEFAULT_FILE = u"\\Windows\\CPLDEFAULT.conf";

    // One status as the live table and the pool file hold it.
    struct StatusRecordT
    {
        uint8_t reserved = 0;
        uint8_t readable = 0;
        uint8_t writable = 0;
        uint8_t fixed = 0;
        int16_t value = 0;
        int16_t maximum = 0;
    };

    // Created on first call and installed as the status pool provider.
    static CPLMgr* getInstance();
    static void destroyInstance();

    // 1 when an image was loaded, 0 when not even the default file was read.
    int init();
    short getStatus(unsigned short id, short& value) override;
    short setStatus(unsigned short id, short value) override;
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override;
    short saveToFile();
    short preparePowerOff();
    bool stopBackup();
    bool restartBackup();
    // After an init that set damaged user files aside for the default file.
    bool takeResetNote() override { return m_resetNote.exchange(false); }
    bool takeLostChangeNote() override { return m_lostNote.exchange(false); }
    bool getShownSettingsGeneration(std::uint32_t& generation) const override;
    // True for the statuses that shape how values are shown: a change of one
    // moves the shown-settings count on.
    static bool isShownSetting(unsigned short id);

    // The baud rate of a value of status 70; 0 where the table has none.
    long baudRate(short value) const;

    static StatusRecordT decodeRecord(const uint8_t* bytes);
    static void encodeRecord(const StatusRecordT& record, uint8_t* bytes);

private:
    CPLMgr();
    ~CPLMgr() override;
    void noteChange(unsigned short id, short value);
    void writeDefaultTimeZone();

    std::array<int32_t, 13> m_baudTable{};
    std::array<StatusRecordT, STATUS_COUNT> m_live{};
    std::array<uint8_t, IMAGE_SIZE> m_image{};
    StatusHookTableC m_hooks;
    plat::CriticalSectionC m_tableLock;
    plat::CriticalSectionC m_changeLock;
    plat::CriticalSectionC m_fileLock;
    std::map<unsigned short, short> m_changes;
    PoolFileUtiC m_files;
    std::atomic<bool> m_backupEnabled{false};
    std::atomic<bool> m_resetNote{false};
    std::atomic<bool> m_lostNote{false};
    std::atomic<bool> m_overrideActive{false};
    // Set when a backup failed to write: the image then holds changes that
    // are in no file, and the next backup writes it even without new changes.
    bool m_imageDirty = false;
};
