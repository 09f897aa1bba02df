#pragma once

#include "app/storage/FSR3dSegmentC.h"

// A transition spiral (clothoid) of an alignment (item type 79): the segment
// fields, then the start radius and the end radius. INVALID_DOUBLE stands for
// the straight side, so straight-to-arc, arc-to-straight and arc-to-arc
// spirals stay apart.
class FSR3dSpiralC : public FSR3dSegmentC
{
public:
    FSR3dSpiralC();
    FSR3dSpiralC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double startRadius,
                 double endRadius);
    ~FSR3dSpiralC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getStartRadius() const { return m_startRadius; }
    double getEndRadius() const { return m_endRadius; }

private:
    double m_startRadius = INVALID_DOUBLE;
    double m_endRadius = INVALID_DOUBLE;
};
