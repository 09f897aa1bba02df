#pragma once

#include "app/storage/FSR3dSegmentC.h"

// A circular arc of an alignment (item type 78): the segment fields and the
// radius.
class FSR3dCurveC : public FSR3dSegmentC
{
public:
    FSR3dCurveC();
    FSR3dCurveC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double radius);
    ~FSR3dCurveC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getRadius() const { return m_radius; }
    // Leaves the saved flag alone, like the length.
    void setRadius(double radius) { m_radius = radius; }

private:
    double m_radius = INVALID_DOUBLE;
};
