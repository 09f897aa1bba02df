#pragma once
#include "app/programs/station/CoordPointIC.h"

// The instrument's measured point: system values 81 to 83 and the running
// point id (text 11). Holds nothing; the id getter's text stays valid until
// the next id read of any object of the class.
class ZebCoordPointAdapterC : public CoordPointIC
{
public:
    ZebCoordPointAdapterC();
    ~ZebCoordPointAdapterC() override = default;

    double getEast() const override;
    double getNorth() const override;
    double getHeight() const override;
    // The running point id advanced to the next id the current job does not use.
    const char* getPointId() const override;
    short setEast(double value) override;
    short setNorth(double value) override;
    short setHeight(double value) override;
    short setPointId(const char* text) override;
};
