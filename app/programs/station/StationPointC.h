#pragma once
#include "app/programs/station/SOR_CoordPointC.h"

// The station of the set orientation: its point and the instrument height.
class StationPointC : public SOR_CoordPointC
{
public:
    StationPointC();
    ~StationPointC() override;
    StationPointC(const StationPointC& other);
    StationPointC& operator=(const StationPointC& other);

    double instrumentHeight;
};
