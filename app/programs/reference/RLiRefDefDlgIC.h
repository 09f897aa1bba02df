#pragma once

// What the reference line and arc program reads of the line definition
// dialog as it leaves it for the measuring or a stake-out: the rotation
// (radians) and the along, offset and height shifts (metres) entered there.
class RLiRefDefDlgIC
{
public:
    virtual ~RLiRefDefDlgIC() = default;

    virtual double getRotation() const = 0;
    virtual double getAlongShift() const = 0;
    virtual double getOffsetShift() const = 0;
    virtual double getHeightShift() const = 0;
};
