#pragma once

// A coordinate point as the station-setup programs handle it: held by the
// program (App adapters) or the instrument's current values (Zeb adapters).
// Setters answer the device result code (0 for the App adapters).
class CoordPointIC
{
public:
    virtual double getEast() const = 0;
    virtual double getNorth() const = 0;
    virtual double getHeight() const = 0;
    virtual const char* getPointId() const = 0;
    virtual short setEast(double value) = 0;
    virtual short setNorth(double value) = 0;
    virtual short setHeight(double value) = 0;
    virtual short setPointId(const char* text) = 0;
    virtual void assign(const CoordPointIC& other);
    virtual bool equals(const CoordPointIC& other) const;
    virtual bool isValid() const;
    virtual bool hasValidId() const;
    virtual ~CoordPointIC() = default;

protected:
    CoordPointIC() = default;
    CoordPointIC(const CoordPointIC&) = default;
    CoordPointIC& operator=(const CoordPointIC&) = default;
};
