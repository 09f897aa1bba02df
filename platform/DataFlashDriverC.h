#pragma once
#include "platform/InstrumentRoot.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The simulated data-flash partition "DFP1:". The partition is the file
// "\Windows\dataflash.bin" under the instrument root (created on first
// write); bytes never written read as 0xFF, as on an erased flash. The
// device answers the three device-control requests of the data-flash driver,
// each with a request record (offset in the partition, length, buffer).
// Requests of all handles are serialised, so a read never sees half a write.
namespace plat
{

struct DataFlashRequestT
{
    uint32_t offset = 0; // byte position in the partition
    uint32_t length = 0;
    void* buffer = nullptr; // unused by erase
};

class DataFlashDriverC
{
public:
    static constexpr uint32_t IOCTL_READ = 0x222000;  // record as the output buffer
    static constexpr uint32_t IOCTL_WRITE = 0x222004; // record as the input buffer
    static constexpr uint32_t IOCTL_ERASE = 0x222008; // record as the input buffer
    static constexpr uint32_t PARTITION_SIZE = 0x200000;
    static constexpr const char16_t* DEVICE_NAME = u"DFP1:";
    static constexpr const char16_t* BACKING_FILE = u"\\Windows\\dataflash.bin";

    DataFlashDriverC() = default;
    ~DataFlashDriverC() = default;
    DataFlashDriverC(const DataFlashDriverC&) = delete;
    DataFlashDriverC& operator=(const DataFlashDriverC&) = delete;

    // Only "DFP1:" opens (NotFound otherwise); the backing file need not exist.
    Rc open(std::u16string_view deviceName);
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }

    // Like the platform's device control: true on success, with the number
    // of bytes transferred. A range that leaves the partition, a wrong record
    // size or an unknown code fails and transfers nothing.
    bool deviceIoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                         uint32_t* bytesReturned);

private:
    bool m_open = false;
};

} // namespace plat
