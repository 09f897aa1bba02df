#pragma once
#include "platform/FileC.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes one pool's fixed-size buffer survive a restart: two user files
// written in turn (each a whole image with a CRC-32 and a save counter in its
// tail) and a read-only default file used when neither user file is good.
// No lock: the owning pool lets one caller at a time use it.
class PoolFileUtiC
{
public:
    // The save counter runs from 0 to COUNTER_MODULO - 1 and starts again.
    static constexpr uint32_t COUNTER_MODULO = 4294967293u;
    static constexpr uint32_t FACTORY_COPY_OFFSET = 2048;
    static constexpr uint32_t FACTORY_COPY_SIZE = 2048;
    // Where the tail has room for it (tail of 12 bytes or more), the first
    // reserved word holds a CRC-32 of data, CRC and counter, so a damaged
    // counter is found; 0 there means a file written without it.
    static constexpr size_t COUNTER_CHECK_OFFSET = 8;

    PoolFileUtiC(std::u16string userPath1, std::u16string userPath2, std::u16string defaultPath);
    ~PoolFileUtiC() = default;
    PoolFileUtiC(const PoolFileUtiC&) = delete;
    PoolFileUtiC& operator=(const PoolFileUtiC&) = delete;

    bool load(uint8_t* buffer, size_t size, size_t tail);
    bool File2Buffer(const std::u16string& path, uint8_t* buffer, size_t size, size_t tail);
    bool loadDefault(uint8_t* buffer, size_t size, size_t tail);
    int compareCounters(size_t size, size_t tail);
    bool Buffer2File(plat::FileC& file, uint8_t* buffer, size_t size, size_t tail);
    bool saveNext(uint8_t* buffer, size_t size, size_t tail);
    bool stopBackup();
    bool restartBackup(uint8_t* buffer, size_t size, size_t tail);
    bool saveFactoryData(const uint8_t* buffer, size_t size);
    bool loadFactoryData(uint8_t* buffer, size_t size, size_t tail);

    void closeHandles();

    // For writers of a whole image beside the saves (the pool update): whether
    // its data CRC holds, whether its counter's check word holds, and sealing
    // it with a new CRC (and check word when asked).
    static bool crcHolds(const uint8_t* image, size_t size, size_t tail);
    static bool counterCheckHolds(const uint8_t* image, size_t size, size_t tail);
    static void seal(uint8_t* image, size_t size, size_t tail, bool withCounterCheck);

    // The suffix of a damaged user file kept aside when the defaults replace it.
    static constexpr const char16_t* DAMAGED_SUFFIX = u".damaged";
    // Whether the last load fell back to the default file because the user
    // files there were damaged (not merely missing, as on a first start);
    // they are then kept aside under DAMAGED_SUFFIX, beside the new copies.
    bool wasResetFromDamage() const { return m_resetFromDamage; }
    // Whether the last load needed the default file and could not read it.
    bool wasDefaultUnreadable() const { return m_defaultUnreadable; }
    // Whether the last load found the newer user file damaged and loaded the
    // older one: the last saved change is lost.
    bool wasNewerDamaged() const { return m_newerDamaged; }

    // 0: user file 1, 1: user file 2.
    uint32_t lastFile() const { return m_lastFile; }
    uint32_t saveCounter() const { return m_saveCounter; }
    void setSaveCounter(uint32_t counter) { m_saveCounter = counter; }
    const std::u16string& userPath(int index) const { return index == 0 ? m_userPath1 : m_userPath2; }
    const std::u16string& defaultPath() const { return m_defaultPath; }

private:
    enum class WriteT
    {
        Written,
        Untouched, // nothing reached the file: it holds what it held
        Failed,    // the file may be torn
    };
    struct CounterT
    {
        bool readable = false; // whole file read and its counter passed its check
        bool checked = false;  // the counter is covered by a check word
        uint32_t value = 0;
    };

    bool tryUser(int index, uint8_t* buffer, size_t size, size_t tail);
    // The defaults in place of damaged user files: those are kept aside first.
    bool resetFromDamage(uint8_t* buffer, size_t size, size_t tail);
    bool deleteUserFiles();
    void openHandles();
    plat::FileC& handle(uint32_t index) { return index == 0 ? m_handle1 : m_handle2; }
    bool reopen(uint32_t index);
    WriteT writeImage(plat::FileC& file, uint8_t* buffer, size_t size, size_t tail);
    CounterT readCounter(const std::u16string& path, size_t size, size_t tail, std::vector<uint8_t>* image = nullptr);
    bool acceptImage(const std::u16string& path, uint8_t* buffer, size_t size, size_t tail);

    std::u16string m_userPath1;
    std::u16string m_userPath2;
    std::u16string m_defaultPath;
    plat::FileC m_handle1;
    plat::FileC m_handle2;
    // Each user file whole as compareCounters read it (empty when it could
    // not): the load takes the image it picks from here, not from a second
    // read of the file.
    std::vector<uint8_t> m_counterImages[2];
    uint32_t m_lastFile = 0;
    uint32_t m_saveCounter = 0;
    bool m_fallbackTraced = false;
    bool m_resetFromDamage = false;
    bool m_defaultUnreadable = false;
    bool m_newerDamaged = false;
};
