#pragma once
#include "devices/Loader/LDR/LoaderManagerIC.h"

#include <cstddef>
#include <cstdint>

namespace LDR
{
// Fixed bytes of a stored header with empty names, and of the logical one.
constexpr size_t PHY_HEADER_MIN = 40;
constexpr size_t LOG_HEADER_MIN = 46;
// Offset of usHdrCrc in a stored header with a narrow name of n characters.
constexpr size_t hdrCrcOffset(size_t nameLength) { return 21 + nameLength; }

// Parses the common fields at cursor, which must not pass end, and advances
// the cursor past ulReserved2. 0, or 2 when a field lies beyond end or a
// name length is 100 or more (traced; nothing written to the names then).
short parseCommonPhyHdr(const uint8_t*& cursor, const uint8_t* end, CommonPhyHdrT& header);
// The logical header: the common fields, ulReserved3 and usNumPhyObj.
short parseLogObjHdr(const uint8_t*& cursor, const uint8_t* end, LogObjHdrT& header);
} // namespace LDR
