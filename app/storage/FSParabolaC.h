#pragma once

#include "app/storage/FSR3dSegmentC.h"

// A parabolic vertical curve of a profile (item type 80): the segment fields
// and the curve's parameter.
class FSParabolaC : public FSR3dSegmentC
{
public:
    FSParabolaC();
    FSParabolaC(const FSR3dPointC& start, const FSR3dPointC& end, double length, double parameter);
    ~FSParabolaC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getParameter() const { return m_parameter; }
    // Leaves the saved flag alone, like the length.
    void setParameter(double parameter) { m_parameter = parameter; }

private:
    double m_parameter = INVALID_DOUBLE;
};
