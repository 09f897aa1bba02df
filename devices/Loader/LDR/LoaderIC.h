#pragma once
#include <cstddef>
#include <cstdint>

namespace LDR
{
// Result codes of the loader framework, carried as device result codes.
constexpr short RC_OK = 0;
constexpr short RC_OPEN_FAILED = 1;   // the loader file cannot be opened
constexpr short RC_READ_FAILED = 2;   // a header cannot be read (or is malformed)
constexpr short RC_HEADER = 3;        // header CRC, or the logical type is not 383
constexpr short RC_FATAL = 4;         // body CRC, no factory, no memory, a loader failed
constexpr short RC_NO_TRIES = 6;      // the tries are used up; the manager is idle
constexpr short RC_WRONG_STATE = 7;   // an operation in the wrong state
constexpr short RC_ABORTED = 8;       // block out of sequence, or a loader declined
constexpr short RC_NO_LOADER = 10;    // from the factory only
constexpr short RC_LOADED = 17;       // already loaded (same version)
constexpr short RC_UNKNOWN = 19;      // a physical object without a loader
constexpr short RC_QUERY_FAILED = 26; // the header query failed
constexpr short RC_NA = 27;           // cannot open or write, index beyond the last, old image

constexpr uint16_t LOGICAL_TYPE = 383;
constexpr uint16_t OS_IMAGE_TYPE = 710;
} // namespace LDR

// A loader of one physical object type. startLoader gets a cursor on the
// raw physical header (end: one past its last byte) and advances it.
class LoaderIC
{
public:
    virtual short startLoader(const uint8_t*& cursor, const uint8_t* end) = 0;
    virtual short isPhyObjLoaded() = 0;
    virtual short loadPhyObjData(const uint8_t* data, uint32_t length) = 0;
    virtual short finishPhyObjLoad() = 0;
    virtual ~LoaderIC() = default;
};
