/*
 * Serves read, write and erase requests on a flash partition kept in an ordinary file.
 * deviceIoControl copies the request record, checks it and then, under one process-wide mutex,
 * calls readRange or writeRange, which open the backing file anew each time. An erase is a write
 * of 0xFF bytes, and a missing file or missing tail reads as the same value.
 */
#include "platform/DataFlashDriverC.h"

#include "platform/FileC.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat
{
namespace
{
std::mutex g_flashMutex;

bool rangeOk(const DataFlashRequestT& req)
{
    // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass.
    return uint64_t(req.offset) + req.length <= DataFlashDriverC::PARTITION_SIZE;
}

// Reads what the backing file holds; bytes past its end are erased flash.
bool readRange(uint32_t offset, uint32_t length, uint8_t* to)
{
    // Filled first, so the early successful returns below already leave erased flash in the
    // buffer.
    std::memset(to, 0xFF, length);
    FileC file;
    Rc rc = file.open(DataFlashDriverC::BACKING_FILE, FileAccessT::Read, FileCreateT::OpenExisting);
    if (rc == Rc::NotFound)
        return true;
    if (rc != Rc::Ok)
        return false;
    uint64_t size = 0;
    if (file.size(size) != Rc::Ok)
        return false;
    if (offset >= size)
        return true;
    // With a file of 100 bytes, offset 90 and length 20, ten bytes are read and the other ten stay
    // 0xFF.
    size_t want = size_t(std::min<uint64_t>(length, size - offset));
    if (file.seek(offset, FileSeekT::Begin) != Rc::Ok)
        return false;
    size_t got = 0;
    return file.read(to, want, got) == Rc::Ok && got == want;
}

bool writeRange(uint32_t offset, const uint8_t* from, uint32_t length)
{
    createDirectoryTree(u"\\Windows");
    FileC file;
    if (file.open(DataFlashDriverC::BACKING_FILE, FileAccessT::ReadWrite, FileCreateT::OpenAlways) != Rc::Ok)
        return false;
    uint64_t size = 0;
    if (file.size(size) != Rc::Ok)
        return false;
    // A gap before the range is erased flash, not zeros. Written a block at
    // a time: the first write far into a fresh flash (the factory data sit
    // at 1 MiB) needs no buffer of the whole gap.
    if (offset > size)
    {
        static constexpr size_t ERASED_BLOCK = 64 * 1024;
        // A gap of 1 MiB is written as 16 blocks from this one buffer; a gap of 100 bytes needs a
        // buffer of only 100.
        const std::vector<uint8_t> erased(size_t(std::min<uint64_t>(offset - size, ERASED_BLOCK)), 0xFF);
        if (file.seek(int64_t(size), FileSeekT::Begin) != Rc::Ok)
            return false;
        for (uint64_t left = offset - size; left > 0;)
        {
            const size_t n = size_t(std::min<uint64_t>(left, erased.size()));
            if (file.write(erased.data(), n) != Rc::Ok)
                return false;
            left -= n;
        }
    }
    if (file.seek(offset, FileSeekT::Begin) != Rc::Ok || file.write(from, length) != Rc::Ok)
        return false;
    // Success is reported only after the data have been synced, not merely handed to the kernel.
    return file.flush(true) == Rc::Ok;
}
} // namespace

Rc DataFlashDriverC::open(std::u16string_view deviceName)
{
    if (deviceName != DEVICE_NAME)
        return Rc::NotFound;
    // The backing file is mapped at each request, under the root current then.
    m_open = true;
    return Rc::Ok;
}

bool DataFlashDriverC::deviceIoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                                       uint32_t* bytesReturned)
{
    if (bytesReturned != nullptr)
        *bytesReturned = 0;
    if (!m_open)
        return false;

    DataFlashRequestT req;
    if (code == IOCTL_READ)
    {
        // A read passes its record in the output buffer; the data go to the address inside the
        // record, not over the record.
        if (out == nullptr || outSize != sizeof(DataFlashRequestT))
            return false;
        std::memcpy(&req, out, sizeof req);
    }
    else if (code == IOCTL_WRITE || code == IOCTL_ERASE)
    {
        if (in == nullptr || inSize != sizeof(DataFlashRequestT))
            return false;
        std::memcpy(&req, in, sizeof req);
    }
    else
    {
        return false;
    }
    // A transfer of length zero may have a null buffer, and an erase never looks at it.
    if (!rangeOk(req) || (code != IOCTL_ERASE && req.length > 0 && req.buffer == nullptr))
        return false;

    // The mutex is global because each handle is its own object while all share the backing file.
    std::lock_guard<std::mutex> lock(g_flashMutex);
    bool ok = false;
    switch (code)
    {
    case IOCTL_READ:
        ok = readRange(req.offset, req.length, static_cast<uint8_t*>(req.buffer));
        break;
    case IOCTL_WRITE:
        ok = writeRange(req.offset, static_cast<const uint8_t*>(req.buffer), req.length);
        break;
    default:
    {
        std::vector<uint8_t> erased(req.length, 0xFF);
        ok = writeRange(req.offset, erased.data(), req.length);
        break;
    }
    }
    if (ok && bytesReturned != nullptr)
        *bytesReturned = req.length;
    return ok;
}

} // namespace plat
