#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"

// What the traverse's records share: a text as the records keep it, and
// the first or newest record of a type in the current job (system text 913).

// The 8-bit form of a text: its first 16 characters; empty for a text with a
// character beyond 8 bits.
struct TraRecordTextT
{
    explicit TraRecordTextT(const FixStringT& text);
    char buffer[FS_TEXT_CAPACITY] = {};
};

// The first (newest false) or newest record of the item type in the current
// job; invalid without a job name or such a record.
FSRecordRefT traFindRecord(std::uint8_t itemType, bool newest);
