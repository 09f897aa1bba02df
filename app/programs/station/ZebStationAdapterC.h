#pragma once
#include "app/programs/station/StationIC.h"

// The instrument's station: system values 84, 85, 86, 88 and text 912.
// Holds nothing; the id getter's text stays valid until the next id read of
// any object of the class.
class ZebStationAdapterC : public StationIC
{
public:
    ZebStationAdapterC();
    ~ZebStationAdapterC() override = default;

    // INVALID_DOUBLE when the device answers 5 (not available); on another
    // failure code the value it delivered, as the instrument has always done.
    double getEast() const override;
    double getNorth() const override;
    double getHeight() const override;
    const char* getPointId() const override;
    short setEast(double value) override;
    short setNorth(double value) override;
    short setHeight(double value) override;
    short setPointId(const char* text) override;
    double getInstrumentHeight() const override;
    short setInstrumentHeight(double value) override;
};
