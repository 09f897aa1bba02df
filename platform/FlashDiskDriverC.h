#pragma once
#include "platform/StreamDriverC.h"

namespace plat
{

// The record of the flash disk's write (input) and read (output) requests.
// On the instrument the buffer address is a 32-bit word; on this host it is
// a pointer, so the record holds one.
struct FlashDiskRequestT
{
    uint32_t word = 0; // 0 for region writes, 16 for block writes; unused by reads
    uint32_t offset = 0;
    uint32_t length = 0;
    void* buffer = nullptr;
};

// The simulated flash disk "DSK1:" that holds the operating-system image on
// the instrument: the file "\Windows\flashdisk.bin" under the root, 64 MiB in
// blocks of 512 KiB. The file grows only as far as something was written;
// bytes beyond its end read as erased (0xFF). Unusable blocks are listed in
// "\Windows\flashdisk-badblocks.txt" (one block index a line): the query
// reports them, and an erase or write that touches one fails. Nothing but
// these two files is ever opened.
class FlashDiskDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_DISK_ERASE = 0x72000; // none, or start and length (8 bytes)
    static constexpr uint32_t IOCTL_WRITE = 0x72004;      // FlashDiskRequestT as the input buffer
    static constexpr uint32_t IOCTL_READ = 0x72008;       // FlashDiskRequestT as the output buffer
    static constexpr uint32_t IOCTL_BLOCK_STATUS = 0x7200C; // block index in; 4 bytes out, 0 = unusable
    static constexpr uint32_t WRITE_WORD_REGION = 0;
    static constexpr uint32_t WRITE_WORD_BLOCK = 16;
    static constexpr uint32_t BLOCK_SIZE = 0x80000;
    static constexpr uint32_t BLOCK_COUNT = 128;
    static constexpr uint32_t DISK_SIZE = BLOCK_SIZE * BLOCK_COUNT;
    static constexpr const char16_t* BACKING_FILE = u"\\Windows\\flashdisk.bin";
    static constexpr const char16_t* BAD_BLOCK_FILE = u"\\Windows\\flashdisk-badblocks.txt";

    static FlashDiskDriverC& instance();

    // Whole-disk erases answered (each one really erases the file).
    int eraseCount() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override { m_erases = 0; }

private:
    bool erase(const void* in, size_t inSize);
    bool write(const void* in, size_t inSize, uint32_t& bytesReturned);
    bool read(void* out, size_t outSize, uint32_t& bytesReturned);
    bool blockStatus(const void* in, size_t inSize, void* out, size_t outSize, uint32_t& bytesReturned);

    int m_erases = 0;
};

} // namespace plat
