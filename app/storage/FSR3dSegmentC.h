#pragma once
#include <cstdint>

#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSR3dPointC.h"

// Base of the element records of an alignment job: start point, end point
// and length, behind the item-type byte. The point setters clear the saved
// flag; the length setter (like the radius and parameter setters of the
// elements) does not, so a loaded element changed only by them is not
// stored again by save.
class FSR3dSegmentC : public FSR3dItemC
{
public:
    explicit FSR3dSegmentC(uint8_t itemType);
    FSR3dSegmentC(uint8_t itemType, const FSR3dPointC& start, const FSR3dPointC& end, double length);
    ~FSR3dSegmentC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    virtual void setStartPoint(const FSR3dPointC& point);
    virtual FSR3dPointC getStartPoint() const { return m_start; }
    virtual void setEndPoint(const FSR3dPointC& point);
    virtual FSR3dPointC getEndPoint() const { return m_end; }
    virtual void setLength(double length) { m_length = length; }
    virtual double getLength() const { return m_length; }

private:
    bool fields(FSFieldListC& fields);

    FSR3dPointC m_start;
    FSR3dPointC m_end;
    double m_length = INVALID_DOUBLE;
};
