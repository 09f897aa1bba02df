#pragma once
#include "app/programs/station/CoordPointIC.h"

// A station: a coordinate point with the instrument height. Its equality and
// validity cover the instrument height too.
class StationIC : public CoordPointIC
{
public:
    using CoordPointIC::assign;
    bool equals(const CoordPointIC& other) const override;
    bool isValid() const override;
    virtual double getInstrumentHeight() const = 0;
    virtual short setInstrumentHeight(double value) = 0;
    virtual void assign(const StationIC& other);

protected:
    StationIC() = default;
    StationIC(const StationIC&) = default;
    StationIC& operator=(const StationIC&) = default;
};
