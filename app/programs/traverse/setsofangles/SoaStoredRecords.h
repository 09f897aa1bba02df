#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

// The sets-of-angles records of one station in the current job (system text
// 913): whether its station record is stored, and the deletion of its
// records of one item type (105 to 109).

// The current job's name; false when none can be read.
bool soaCurrentJobName(FixStringT& jobName);
bool soaHasStoredStation(const FixStringT& stationId);
// The station's unflagged records of the item type deleted; false when a
// deletion failed.
bool soaDeleteStationRecords(const FixStringT& stationId, std::uint8_t itemType);
