#pragma once
#include "platform/DataFlashDriverC.h"
#include "platform/FileC.h"
#include "platform/StreamDeviceC.h"

#include <cstdint>
#include <string>
#include <vector>

// The flash storage object: the flash disk "DSK1:" and the data flash
// "DFP1:", both opened when it is created and kept open. Block access to the
// data flash with verified writes; region writes, bad-block skipping and
// verified block writes on the flash disk for the loaders.
class FlashDiskC
{
public:
    static constexpr short RC_OK = 0;
    static constexpr short RC_REFUSED = 3;
    static constexpr short RC_NOT_VERIFIED = 29959;
    static constexpr short RC_FLASH_FAILED = 29959;
    static constexpr uint32_t ERASE_BLOCK = 4096;
    // The flash disk's erase unit, and how many of them it has.
    static constexpr uint32_t DISK_BLOCK = 0x80000;
    static constexpr uint32_t DISK_BLOCKS = 128;

    enum ModeT : int
    {
        MODE_READ = 0,
        MODE_WRITE = 1, // erase the 4,096-byte block at offset, write, read back and compare
    };

    // Created on first use, kept for the life of the process.
    static FlashDiskC* getInstance();

    FlashDiskC();
    ~FlashDiskC();
    FlashDiskC(const FlashDiskC&) = delete;
    FlashDiskC& operator=(const FlashDiskC&) = delete;

    // Read: length bytes at offset into buffer. Write: the caller's buffer
    // holds afterwards what the flash holds. 0, 3 (device refused) or 29959
    // (read-back differs); any other mode does nothing and answers 0.
    short access(int mode, uint32_t offset, uint32_t length, uint8_t* buffer);

    // Erases length bytes of the flash disk from start; true when erased.
    bool eraseRegion(uint32_t length, uint32_t start);
    // Writes at most 512 KiB at offset after erasing the block(s) it covers;
    // address and length must be multiples of four. 0 or 29959. A failed
    // write leaves the erased blocks erased.
    short writeRegion(const uint8_t* data, uint32_t length, uint32_t offset);
    // Unusable blocks of the given size from offset on, until a usable one.
    // Stops at the disk's last block and on a failing query (the count so far).
    uint32_t countBadBlocks(uint32_t offset, uint32_t size);
    // Writes the block at offset, or as many blocks further on as there are
    // unusable ones, and reads it back into data (cleared first) to compare
    // CRC-32s. 0 or 29959; skipped tells how many blocks were passed over.
    short writeBlockWithReadBack(uint8_t* data, uint32_t length, uint32_t offset, uint32_t& skipped);
    // Frees the transfer buffer, closes and deletes the source file and
    // clears the checksum; whether the delete succeeded.
    bool releaseSource();

    // The flash disk's handle, for the loaders' refresh requests.
    plat::StreamDeviceC& disk() { return m_disk; }

private:
    bool readRaw(uint32_t offset, uint32_t length, uint8_t* buffer);
    // As countBadBlocks; usable tells whether a usable block ended the count.
    uint32_t scanBadBlocks(uint32_t offset, uint32_t size, bool& usable);

    plat::StreamDeviceC m_disk;
    plat::DataFlashDriverC m_dataFlash;
    // Refresh of the flash disk from a file.
    std::vector<uint8_t> m_buffer;
    plat::FileC m_source;
    std::u16string m_sourceName;
    uint32_t m_checksum = 0;
};
