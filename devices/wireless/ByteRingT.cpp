/*
 * Implements a byte ring that one writer and one reader can use without a lock. ringWrite moves
 * only the write index and ringRead only the read index; each publishes its index after copying,
 * and the other side loads it with acquire order. One byte always stays free, so equal indices
 * mean empty and never full. ringInit has to run first: until then reads, writes and searches
 * report nothing.
 */
#include "devices/wireless/ByteRingT.h"

#include <cstdlib>
#include <cstring>

namespace
{
// An index at or past the end (a damaged record) starts again at 0.
uint32_t ringIndex(const ByteRingT* ring, const std::atomic<uint32_t>& index, std::memory_order order)
{
    uint32_t i = index.load(order);
    return i >= ring->size ? 0 : i;
}

uint32_t ringUsedBetween(const ByteRingT* ring, uint32_t write, uint32_t read)
{
    // Once the write index has wrapped, the used part is the tail plus the head: size 8, read 6,
    // write 2 gives 8 - 6 + 2 = 4.
    return write >= read ? write - read : ring->size - read + write;
}

bool ringReady(const ByteRingT* ring)
{
    // The size check also keeps the modulo operations of the callers from dividing by zero.
    return ring != nullptr && (ring->flags & ByteRingT::FLAG_INITIALISED) != 0 && ring->size > 0 &&
           ring->storage != nullptr;
}
} // namespace

// Uses the caller's storage, or allocates its own when none is given and notes that in the flags
// for ringRelease. Storage from an earlier init is not freed here, so ringRelease comes before a
// second init. Size 0 without storage succeeds, but the ring then stays unusable.
int ringInit(ByteRingT* ring, uint32_t size, uint8_t* storage)
{
    if (ring == nullptr)
        return 1;
    ring->size = 0;
    ring->writeIndex.store(0);
    ring->readIndex.store(0);
    ring->storage = nullptr;
    ring->flags = 0;
    ring->delimiter = 10;
    if (storage == nullptr && size > 0)
    {
        storage = static_cast<uint8_t*>(std::malloc(size));
        if (storage == nullptr)
            return 1;
        ring->flags |= ByteRingT::FLAG_OWNS_STORAGE;
    }
    ring->size = size;
    ring->storage = storage;
    if (storage != nullptr)
        std::memset(storage, 0, size);
    // Set last, after size and storage are in place, because ringReady goes by this flag.
    ring->flags |= ByteRingT::FLAG_INITIALISED;
    return 0;
}

void ringRelease(ByteRingT* ring)
{
    if (ring == nullptr)
        return;
    // Storage passed in by the caller stays the caller's. As the flags are cleared below, a second
    // release frees nothing.
    if ((ring->flags & ByteRingT::FLAG_OWNS_STORAGE) != 0)
        std::free(ring->storage);
    ring->flags = 0;
    ring->size = 0;
    ring->writeIndex.store(0);
    ring->readIndex.store(0);
    ring->storage = nullptr;
}

uint32_t ringUsed(ByteRingT* ring)
{
    if (!ringReady(ring))
        return 0;
    return ringUsedBetween(ring, ringIndex(ring, ring->writeIndex, std::memory_order_acquire),
                           ringIndex(ring, ring->readIndex, std::memory_order_acquire));
}

uint32_t ringFreeSpace(ByteRingT* ring)
{
    if (!ringReady(ring))
        return 0;
    // The byte kept free is subtracted, so a ring of 1024 bytes holds at most 1023.
    return ring->size - 1 - ringUsed(ring);
}

uint32_t ringUsedModulo(ByteRingT* ring)
{
    if (!ringReady(ring))
        return 0;
    uint32_t write = ringIndex(ring, ring->writeIndex, std::memory_order_acquire);
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_acquire);
    // Adding the size first keeps the unsigned sum from dropping below zero: size 8, write 2, read
    // 6 gives (8 + 2 - 6) % 8 = 4.
    return (ring->size + write - read) % ring->size;
}

void ringClear(ByteRingT* ring)
{
    if (ring == nullptr)
        return;
    // Only the indices are reset; the old bytes stay in the storage. This moves the index of both
    // sides, so the lock-free split between writer and reader does not cover it.
    ring->readIndex.store(0);
    ring->writeIndex.store(0);
}

int ringPeek(ByteRingT* ring, uint32_t offset, uint8_t* byte)
{
    // The offset counts from the oldest unread byte and must lie within the used part. Nothing is
    // consumed.
    if (!ringReady(ring) || byte == nullptr || offset >= ringUsed(ring))
        return 0;
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_acquire);
    *byte = ring->storage[(read + offset) % ring->size];
    return 1;
}

int ringFindByte(ByteRingT* ring, uint8_t byte)
{
    if (!ringReady(ring))
        return -1;
    uint32_t used = ringUsed(ring);
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_acquire);
    // The result is relative to the read position, so it can be passed to ringPeek as an offset.
    for (uint32_t i = 0; i < used; ++i)
        if (ring->storage[(read + i) % ring->size] == byte)
            return int(i);
    return -1;
}

int ringFindSequence(ByteRingT* ring, const uint8_t* bytes, uint32_t count)
{
    if (!ringReady(ring) || bytes == nullptr || count == 0)
        return -1;
    uint32_t used = ringUsed(ring);
    if (used < count)
        return -1;
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_acquire);
    auto at = [&](uint32_t i) { return ring->storage[(read + i) % ring->size]; };
    uint32_t i = 0;
    // The bound keeps the comparison within the used bytes.
    while (i + count <= used)
    {
        if (at(i) != bytes[0])
        {
            ++i;
            continue;
        }
        uint32_t k = 1;
        while (k < count && at(i + k) == bytes[k])
            ++k;
        if (k == count)
            return int(i);
        // The walk goes on after the byte that failed.
        i += k;
    }
    return -1;
}

uint32_t ringWrite(ByteRingT* ring, const void* bytes, uint32_t count)
{
    if (!ringReady(ring) || bytes == nullptr || count == 0)
        return 0;
    uint32_t free = ringFreeSpace(ring);
    // Stores what fits and returns that number; a result below count tells the caller that the
    // rest was not taken.
    uint32_t n = count < free ? count : free;
    if (n == 0)
        return 0;
    uint32_t write = ringIndex(ring, ring->writeIndex, std::memory_order_relaxed);
    // A write past the end is split in two: size 8, write index 6 and 5 bytes put 2 at the end and
    // 3 at the start, and the index becomes 3.
    uint32_t first = ring->size - write < n ? ring->size - write : n;
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    std::memcpy(ring->storage + write, src, first);
    if (n > first)
        std::memcpy(ring->storage, src + first, n - first);
    // Release order makes the copied bytes visible before the new index, so the reader does not
    // see a count ahead of its data.
    ring->writeIndex.store((write + n) % ring->size, std::memory_order_release);
    return n;
}

// Puts bytes back in front of the unread ones, so the next read returns them first. If room is
// short, the first n bytes of the input are kept. It fills free space that ringWrite also counts
// on, so the two must not run at the same time.
uint32_t ringUnread(ByteRingT* ring, const void* bytes, uint32_t count)
{
    if (!ringReady(ring) || bytes == nullptr || count == 0)
        return 0;
    uint32_t free = ringFreeSpace(ring);
    uint32_t n = count < free ? count : free;
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_relaxed);
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    // Last byte first, each in front of the read position.
    for (uint32_t i = n; i > 0; --i)
    {
        // Steps backwards with a wrap: size 8, read index 1 and "abc" put 'c' at 0, 'b' at 7 and
        // 'a' at 6, where reading then starts.
        read = read == 0 ? ring->size - 1 : read - 1;
        ring->storage[read] = src[i - 1];
    }
    ring->readIndex.store(read, std::memory_order_release);
    return n;
}

uint32_t ringRead(ByteRingT* ring, void* buffer, uint32_t count)
{
    if (!ringReady(ring) || buffer == nullptr || count == 0)
        return 0;
    uint32_t used = ringUsed(ring);
    uint32_t n = count < used ? count : used;
    if (n == 0)
        return 0;
    uint32_t read = ringIndex(ring, ring->readIndex, std::memory_order_relaxed);
    uint32_t first = ring->size - read < n ? ring->size - read : n;
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    std::memcpy(dst, ring->storage + read, first);
    if (n > first)
        std::memcpy(dst + first, ring->storage, n - first);
    // Moved only after the copy, since from here on the writer may overwrite these bytes.
    ring->readIndex.store((read + n) % ring->size, std::memory_order_release);
    return n;
}

uint32_t ringWriteString(ByteRingT* ring, const char* text)
{
    if (text == nullptr)
        return 0;
    // The terminator is not stored, so text boundaries in the ring come from the delimiter alone.
    return ringWrite(ring, text, uint32_t(std::strlen(text)));
}

uint32_t ringReadLine(ByteRingT* ring, char* buffer, uint32_t size)
{
    if (!ringReady(ring) || buffer == nullptr || size == 0)
        return 0;
    uint32_t used = ringUsed(ring);
    if (used == 0)
        return 0;
    // Without a delimiter the call waits for more by returning 0, unless waiting cannot help: the
    // ring is full, or the bytes present already fill the buffer. With size 256, 10 such bytes
    // give 0, while 300 give a piece of 255.
    if (ringFindByte(ring, ring->delimiter) < 0 && ringFreeSpace(ring) != 0 && size > used)
        return 0;
    uint32_t stored = 0;
    // Leaves room for the terminator. Reading byte by byte leaves everything behind the delimiter
    // in the ring for the next call; the delimiter itself is kept in the text and counted in the
    // result.
    while (stored + 1 < size)
    {
        uint8_t byte = 0;
        if (ringRead(ring, &byte, 1) != 1)
            break;
        buffer[stored++] = char(byte);
        if (byte == ring->delimiter)
            break;
    }
    buffer[stored] = '\0';
    return stored;
}
