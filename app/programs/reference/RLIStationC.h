#pragma once
#include "app/programs/reference/RLICoordPointC.h"

// The instrument station as a named point. Built empty; clear reads the
// station (system values 84 to 86) into easting, northing and height.
class RLIStationC : public RLICoordPointC
{
public:
    RLIStationC() = default;
    ~RLIStationC() override = default;

    // Empty id and code, then the station; a value that cannot be read has none.
    void clear() override;
};
