#pragma once

#include "platform/CoreTypes.h"

// A plan position: easting and northing in metres. An axis without value holds
// INVALID_DOUBLE; an axis is valid while its value is less than that.
class PlanCoordPointC
{
public:
    PlanCoordPointC();
    PlanCoordPointC(double east, double north);
    PlanCoordPointC(const PlanCoordPointC& other);
    PlanCoordPointC& operator=(const PlanCoordPointC& other);
    virtual ~PlanCoordPointC();

    void assign(const PlanCoordPointC& other);

    double getEast() const { return m_east; }
    double getNorth() const { return m_north; }
    void setEast(double east) { m_east = east; }
    void setNorth(double north) { m_north = north; }

    // East and north both valid.
    virtual bool isValid() const;
    bool equals(const PlanCoordPointC& other) const;
    // Plan distance, whatever the points hold.
    double distance(const PlanCoordPointC& other) const;
    // This point valid and closer than tolerance to other.
    bool isNear(const PlanCoordPointC& other, double tolerance) const;
    // With this point as the start A of the segment to end: 1 when point lies
    // beyond end, -1 before A, 0 between them or when it cannot be told.
    int positionAlong(const PlanCoordPointC& end, const PlanCoordPointC& point) const;

protected:
    double m_east;
    double m_north;
};
