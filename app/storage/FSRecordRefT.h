#pragma once
#include <cstdint>

// The reference of a stored record: (job id << 23) | row id, and the item
// type. Only job ids 1 to 255 and row ids 1 to 8,388,607 make a valid,
// non-negative key.
struct FSRecordRefT
{
    static constexpr int ROW_BITS = 23;
    static constexpr int32_t ROW_MASK = 0x7FFFFF;
    static constexpr int MAX_JOB_ID = 255;
    static constexpr int64_t MAX_ROW_ID = ROW_MASK;

    int32_t key = -1;
    uint8_t type = 0;

    static FSRecordRefT empty() { return FSRecordRefT{}; }
    static FSRecordRefT make(int jobId, int64_t rowId, uint8_t itemType)
    {
        FSRecordRefT ref;
        ref.key = static_cast<int32_t>((static_cast<uint32_t>(jobId) << ROW_BITS) |
                                       (static_cast<uint32_t>(rowId) & ROW_MASK));
        ref.type = itemType;
        return ref;
    }
    static int32_t keyOfJob(int jobId) { return static_cast<int32_t>(static_cast<uint32_t>(jobId) << ROW_BITS); }

    bool isValid() const { return key >= 0 && type != 0; }
    int jobId() const { return key >> ROW_BITS; }
    int32_t rowId() const { return key & ROW_MASK; }
    bool operator==(const FSRecordRefT& other) const { return key == other.key && type == other.type; }
};
