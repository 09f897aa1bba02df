/*
 * Answers the control requests of a simulated flash disk from a backing file. handle picks the
 * operation by request code; each operation checks its record and range, then opens the files
 * anew, so the erase counter is the one thing this class keeps in memory between requests. Read,
 * write and erase share one rule: bytes past the end of the backing file count as 0xFF. Erase and
 * write also consult the bad-block list, and report success on an opened file only after flushing
 * it.
 */
#include "platform/FlashDiskDriverC.h"

#include "platform/FileC.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace plat
{
namespace
{
// The bad-block list is written by hand or by tests: read at most this much.
constexpr size_t DISK_BAD_LIST_MAX_BYTES = 64 * 1024;
// Erased bytes are written in pieces of this size.
constexpr size_t DISK_ERASE_CHUNK = 256 * 1024;

// The list is read again on each call, so an edit counts from the next request. A list that cannot
// be opened or read gives an empty set, which means every block is usable.
std::set<uint32_t> diskBadBlocks()
{
    std::set<uint32_t> bad;
    FileC file;
    if (file.open(FlashDiskDriverC::BAD_BLOCK_FILE, FileAccessT::Read, FileCreateT::OpenExisting) != Rc::Ok)
        return bad;
    std::string text(DISK_BAD_LIST_MAX_BYTES, '\0');
    size_t got = 0;
    if (file.read(text.data(), text.size(), got) != Rc::Ok)
        return bad;
    text.resize(got);
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        uint64_t value = 0;
        // Stays false for a blank line, which would otherwise mark block 0 as bad.
        bool digits = false;
        // Stopping once the value reaches BLOCK_COUNT keeps a long number from overflowing: "1000"
        // ends the loop at 1000 and is dropped below.
        for (size_t i = pos; i < end && value < FlashDiskDriverC::BLOCK_COUNT; ++i)
        {
            const char c = text[i];
            if (c >= '0' && c <= '9')
            {
                value = value * 10 + uint64_t(c - '0');
                digits = true;
            }
            else if (c != ' ' && c != '\r' && c != '\t')
            {
                // One foreign character discards the line, so "12x" does not mark block 12.
                digits = false;
                break;
            }
        }
        if (digits && value < FlashDiskDriverC::BLOCK_COUNT)
            bad.insert(uint32_t(value));
        pos = end + 1;
    }
    return bad;
}

// The sum is taken in 64 bits: in 32 bits offset 0xFFFFFFFF plus length 1 would wrap to 0 and
// pass. Refusing length 0 also protects the "length - 1" in diskTouchesBad.
bool diskRangeOk(uint32_t offset, uint32_t length)
{
    return length > 0 && uint64_t(offset) + length <= FlashDiskDriverC::DISK_SIZE;
}

// Expects a range that diskRangeOk has accepted; callers test in that order. Offset 0x7FFFF with
// length 2 ends at byte 0x80000 and so covers blocks 0 and 1. The first bad block not below the
// range's first one decides.
bool diskTouchesBad(uint32_t offset, uint32_t length)
{
    const std::set<uint32_t> bad = diskBadBlocks();
    const uint32_t first = offset / FlashDiskDriverC::BLOCK_SIZE;
    const uint32_t last = uint32_t((uint64_t(offset) + length - 1) / FlashDiskDriverC::BLOCK_SIZE);
    auto it = bad.lower_bound(first);
    return it != bad.end() && *it <= last;
}

// Writes the bytes; a gap before them is erased flash, not zeros.
bool diskWriteBytes(FileC& file, uint32_t offset, const uint8_t* from, uint32_t length)
{
    uint64_t size = 0;
    if (file.size(size) != Rc::Ok)
        return false;
    // With 100 bytes in the file and a write at 1000, bytes 100 to 999 are first filled with 0xFF.
    // Seeking past the end alone would leave them reading as zeros.
    if (offset > size)
    {
        std::vector<uint8_t> erased(std::min<uint64_t>(DISK_ERASE_CHUNK, offset - size), 0xFF);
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
    return file.seek(offset, FileSeekT::Begin) == Rc::Ok && file.write(from, length) == Rc::Ok;
}

// Only a write asks for creation; an erase must not bring the file into being.
bool diskOpenBacking(FileC& file, bool create)
{
    if (create)
    {
        // The result is not needed: if the folder is missing after this, the open fails and
        // reports it.
        createDirectoryTree(u"\\Windows");
        return file.open(FlashDiskDriverC::BACKING_FILE, FileAccessT::ReadWrite, FileCreateT::OpenAlways) == Rc::Ok;
    }
    return file.open(FlashDiskDriverC::BACKING_FILE, FileAccessT::ReadWrite, FileCreateT::OpenExisting) == Rc::Ok;
}
} // namespace

FlashDiskDriverC& FlashDiskDriverC::instance()
{
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static FlashDiskDriverC* s_driver = new FlashDiskDriverC;
    return *s_driver;
}

int FlashDiskDriverC::eraseCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_erases;
}

// An unknown code fails. The operations set bytesReturned just before they succeed, so it is
// untouched on failure and by every erase.
bool FlashDiskDriverC::handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                              uint32_t& bytesReturned)
{
    switch (code)
    {
    case IOCTL_DISK_ERASE:
        return erase(in, inSize);
    case IOCTL_WRITE:
        return write(in, inSize, bytesReturned);
    case IOCTL_READ:
        return read(out, outSize, bytesReturned);
    case IOCTL_BLOCK_STATUS:
        return blockStatus(in, inSize, out, outSize, bytesReturned);
    default:
        return false;
    }
}

// Erasing never lengthens the file: what lies beyond its end reads erased.
bool FlashDiskDriverC::erase(const void* in, size_t inSize)
{
    uint32_t start = 0;
    uint32_t length = DISK_SIZE;
    // Only a request without input is a whole-disk erase and is counted; an explicit start 0 with
    // length DISK_SIZE erases the same bytes uncounted. As the whole disk touches every block, a
    // single bad block makes it fail.
    const bool whole = in == nullptr && inSize == 0;
    if (!whole)
    {
        if (in == nullptr || inSize != 2 * sizeof(uint32_t))
            return false;
        // Copied out bytewise because the caller's buffer need not be aligned for a uint32_t.
        std::memcpy(&start, in, sizeof start);
        std::memcpy(&length, static_cast<const uint8_t*>(in) + sizeof start, sizeof length);
    }
    if (!diskRangeOk(start, length) || diskTouchesBad(start, length))
        return false;
    FileC file;
    if (!diskOpenBacking(file, false))
    {
        if (whole)
            ++m_erases;
        return true; // nothing written yet: all erased
    }
    uint64_t size = 0;
    if (file.size(size) != Rc::Ok)
        return false;
    // Clipped to the file: with 1 MiB stored, erasing 1 MiB from 0x80000 overwrites only the 512
    // KiB up to the end, in two chunks.
    const uint64_t end = std::min<uint64_t>(uint64_t(start) + length, size);
    if (start < end)
    {
        std::vector<uint8_t> erased(size_t(std::min<uint64_t>(DISK_ERASE_CHUNK, end - start)), 0xFF);
        if (file.seek(start, FileSeekT::Begin) != Rc::Ok)
            return false;
        for (uint64_t at = start; at < end;)
        {
            const size_t n = size_t(std::min<uint64_t>(end - at, erased.size()));
            if (file.write(erased.data(), n) != Rc::Ok)
                return false;
            at += n;
        }
    }
    if (file.flush(true) != Rc::Ok)
        return false;
    if (whole)
        ++m_erases;
    return true;
}

bool FlashDiskDriverC::write(const void* in, size_t inSize, uint32_t& bytesReturned)
{
    FlashDiskRequestT req;
    if (in == nullptr || inSize != sizeof req)
        return false;
    std::memcpy(&req, in, sizeof req);
    // Both words lead to the same write. The range test has to come before the bad-block test,
    // which relies on it.
    if ((req.word != WRITE_WORD_REGION && req.word != WRITE_WORD_BLOCK) || req.buffer == nullptr ||
        !diskRangeOk(req.offset, req.length) || diskTouchesBad(req.offset, req.length))
        return false;
    FileC file;
    // The bytes replace what was there; no earlier erase of the range is required.
    if (!diskOpenBacking(file, true) ||
        !diskWriteBytes(file, req.offset, static_cast<const uint8_t*>(req.buffer), req.length) ||
        file.flush(true) != Rc::Ok)
        return false;
    bytesReturned = req.length;
    return true;
}

// The request record arrives in the output buffer, and the data goes to the address it holds. That
// buffer must have room for req.length bytes, which cannot be checked here. Bad blocks are not
// consulted.
bool FlashDiskDriverC::read(void* out, size_t outSize, uint32_t& bytesReturned)
{
    FlashDiskRequestT req;
    if (out == nullptr || outSize != sizeof req)
        return false;
    std::memcpy(&req, out, sizeof req);
    if (req.buffer == nullptr || !diskRangeOk(req.offset, req.length))
        return false;
    uint8_t* to = static_cast<uint8_t*>(req.buffer);
    // Filled first, so whatever the file does not cover reads as erased, up to the whole range
    // when there is no file.
    std::memset(to, 0xFF, req.length);
    FileC file;
    if (file.open(BACKING_FILE, FileAccessT::Read, FileCreateT::OpenExisting) == Rc::Ok)
    {
        uint64_t size = 0;
        if (file.size(size) != Rc::Ok)
            return false;
        if (req.offset < size)
        {
            // With 100 bytes stored, a read of 20 at offset 90 takes 10 from the file and leaves
            // 10 at 0xFF.
            const size_t want = size_t(std::min<uint64_t>(req.length, size - req.offset));
            size_t got = 0;
            if (file.seek(req.offset, FileSeekT::Begin) != Rc::Ok || file.read(to, want, got) != Rc::Ok ||
                got != want)
                return false;
        }
    }
    bytesReturned = req.length;
    return true;
}

// A block beyond the disk has no status: the query fails there.
bool FlashDiskDriverC::blockStatus(const void* in, size_t inSize, void* out, size_t outSize,
                                   uint32_t& bytesReturned)
{
    uint32_t index = 0;
    if (in == nullptr || inSize != sizeof index || out == nullptr || outSize < sizeof(uint32_t))
        return false;
    std::memcpy(&index, in, sizeof index);
    // The index is checked before the list is looked at, because a block absent from the list is
    // reported as usable.
    if (index >= BLOCK_COUNT)
        return false;
    const uint32_t usable = diskBadBlocks().count(index) != 0 ? 0 : 1;
    std::memcpy(out, &usable, sizeof usable);
    bytesReturned = sizeof usable;
    return true;
}

} // namespace plat
