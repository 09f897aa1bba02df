#pragma once
#include <cstdint>

#include "app/framework/PlanCoordPointC.h"

// A position with height, and a tag carried along with it (copied and
// compared, not interpreted here).
class CoordPointC : public PlanCoordPointC
{
public:
    CoordPointC();
    // North comes first.
    CoordPointC(double north, double east, double height, std::int32_t tag);
    // Height without value.
    CoordPointC(double east, double north, std::int32_t tag);
    explicit CoordPointC(const PlanCoordPointC& plan);
    CoordPointC(const CoordPointC& other);
    CoordPointC& operator=(const CoordPointC& other);
    ~CoordPointC() override;

    void assign(const CoordPointC& other);

    double getHeight() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    std::int32_t getTag() const { return m_tag; }
    void setTag(std::int32_t tag) { m_tag = tag; }

    virtual bool isHeightValid() const;
    virtual bool isValid3D() const;
    bool equals(const CoordPointC& other) const;
    bool isHeightNear(const CoordPointC& other, double tolerance) const;
    // Near in plan and in height, with the same tolerance.
    bool isNear(const CoordPointC& other, double tolerance) const;
    // 3 plan and height set, 2 plan only, 1 height only, 0 neither.
    int dimension() const;
    // 0 within the tolerances (inclusive) in the given dimensions (1 height,
    // 2 plan, 3 all three against the plan tolerance), 26 outside them, 2 when
    // a point lacks those dimensions (for 1: a height) or dimensions is not
    // 1 to 3.
    int compareWithin(const CoordPointC& other, int dimensions, double planTolerance,
                      double heightTolerance) const;

private:
    double m_height;
    std::int32_t m_tag;
};
