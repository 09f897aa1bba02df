#pragma once
#include <atomic>
#include <cstdint>

// A byte ring between one writer (a channel's reader thread) and one reader
// (a module manager's update thread). Neither side locks: the write index is
// moved only by the writer, the read index only by the reader, and each side
// reads the other's index once per operation. One slot always stays empty,
// so a full ring never looks empty.
struct ByteRingT
{
    static constexpr uint8_t FLAG_INITIALISED = 0x01;
    static constexpr uint8_t FLAG_OWNS_STORAGE = 0x02;

    uint32_t size = 0;
    std::atomic<uint32_t> writeIndex{0};
    std::atomic<uint32_t> readIndex{0};
    uint8_t* storage = nullptr;
    uint8_t flags = 0;
    uint8_t delimiter = 10;
};

// Each returns 0 (or -1 for the searches) on a null ring.
int ringInit(ByteRingT* ring, uint32_t size, uint8_t* storage);
void ringRelease(ByteRingT* ring);
uint32_t ringFreeSpace(ByteRingT* ring);
uint32_t ringUsed(ByteRingT* ring);
uint32_t ringUsedModulo(ByteRingT* ring);
void ringClear(ByteRingT* ring);
int ringFindByte(ByteRingT* ring, uint8_t byte);
int ringFindSequence(ByteRingT* ring, const uint8_t* bytes, uint32_t count);
int ringPeek(ByteRingT* ring, uint32_t offset, uint8_t* byte);
uint32_t ringWrite(ByteRingT* ring, const void* bytes, uint32_t count);
uint32_t ringUnread(ByteRingT* ring, const void* bytes, uint32_t count);
uint32_t ringRead(ByteRingT* ring, void* buffer, uint32_t count);
uint32_t ringWriteString(ByteRingT* ring, const char* text);
// Takes a line only when its delimiter waits, the ring is full or the
// buffer cannot hold more than what waits; the count stored before the NUL.
uint32_t ringReadLine(ByteRingT* ring, char* buffer, uint32_t size);
