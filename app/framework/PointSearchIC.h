#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class FixStringT;
class PseIteratorC;
struct FSRecordRefT;

// The point-search application that the point lookup starts above the
// calling program. It works on the caller's variables and leaves its result
// in them. Installed by the point search; without it no search is started.
// Exported, slot and all: a program outside the library (a test double of
// the search) installs itself in the one slot the library reads.
class QELM_API PointSearchIC
{
public:
    virtual ~PointSearchIC() = default;
    // A new application, owned by the caller; null when none can be made.
    // startDialog 0 opens the list, or the coordinate entry when the entered
    // byte is set; otherwise the dialog of that id (8300, 8315, 8330, 8370).
    virtual ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result,
                                            FSRecordRefT* ref, std::uint8_t programCode, bool checkFlag,
                                            std::uint8_t* entered, std::int16_t startDialog, bool allJobs) = 0;

    DUNV_PROVIDER_SLOT(PointSearchIC)
};
