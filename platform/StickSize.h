#pragma once
#include "platform/InstrumentRoot.h"

#include <cstdint>
#include <string>

// The size of the simulated USB stick. The host folder that stands for it
// has the size of the host's volume; "<root>/sim/stick.txt" gives it one of
// its own ("capacity BYTES"), and "internal BYTES" sets the free space
// reported for "\Internal Memory". Without the file (or a line) the host
// volume answers as before.
namespace plat
{
struct StickSizeT
{
    bool hasCapacity = false;
    uint64_t capacity = 0;
    bool hasInternal = false;
    uint64_t internal = 0;
};

// Read anew on every call: tests and scripts change the file while the
// instrument runs.
StickSizeT readStickSize();
// The same from the file's host path ("<root>/sim/stick.txt" of a root
// resolved before): an open file on the stick keeps the path of its root.
StickSizeT readStickSizeFile(const std::string& hostPath);
// "<root>/sim/stick.txt" of the resolved root ("" without a root).
std::string stickSizeFilePath();
// True for a host path (as mapPath gives it) at or below the stick folder.
bool isStickHostPath(const std::string& hostPath);
// True for a host path at or below "\Internal Memory".
bool isInternalHostPath(const std::string& hostPath);
// Bytes of the files stored under the stick folder (links not followed).
uint64_t stickUsedBytes();
// Bytes of the files of a host file or folder tree (links not followed).
uint64_t hostTreeBytes(const std::string& hostPath);
// DiskFull when the stick has a capacity and growing it by the bytes given
// would pass it (also for 0 bytes on a stick already full, so that a folder
// cannot be made there); Ok otherwise.
Rc stickRoomFor(uint64_t bytes);
// The same for a size read before (one read for a run of many files).
Rc stickRoomFor(const StickSizeT& size, uint64_t bytes);
} // namespace plat
