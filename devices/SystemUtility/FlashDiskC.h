#pragma once
#include "platform/DataFlashDriverC.h"
#include "platform/StreamDeviceC.h"

#include <cstdint>
#include <string>

// The flash storage object: the flash disk "DSK1:" and the data flash
// "DFP1:", both opened when it is created and kept open. Block access to the
// data flash with verified writes; the flash-disk refresh belongs to the
// loaders.
class FlashDiskC
{
public:
    static constexpr short RC_OK = 0;
    static constexpr short RC_REFUSED = 3;
    static constexpr short RC_NOT_VERIFIED = 29959;
    static constexpr uint32_t ERASE_BLOCK = 4096;

    enum ModeT : int
    {
        MODE_READ = 0,
        MODE_WRITE = 1, // erase the 4,096-byte block at offset, write, read back and compare
    };

    // Created on first use, kept for the life of the process.
    static FlashDiskC* getInstance();

    FlashDiskC();

    // Read: length bytes at offset into buffer. Write: the caller's buffer
    // holds afterwards what the flash holds. 0, 3 (device refused) or 29959
    // (read-back differs); any other mode does nothing and answers 0.
    short access(int mode, uint32_t offset, uint32_t length, uint8_t* buffer);

    // The flash disk's handle, for the loaders' refresh requests.
    plat::StreamDeviceC& disk() { return m_disk; }

private:
    bool readRaw(uint32_t offset, uint32_t length, uint8_t* buffer);

    plat::StreamDeviceC m_disk;
    plat::DataFlashDriverC m_dataFlash;
    // Refresh state of the loaders: counter, source handle, source name,
    // checksum (the loaders that use it are not built).
    [[maybe_unused]] int m_counter = 0;
    [[maybe_unused]] long m_source = -1;
    std::u16string m_sourceName;
    [[maybe_unused]] uint32_t m_checksum = 0;
    [[maybe_unused]] uint32_t m_reserved = 0;
};
