#pragma once

// A point of the hidden point's computation (or a vector between two):
// easting, northing, height, INVALID_DOUBLE while unset, and a name area
// this program leaves empty.
class HipCoordPointC
{
public:
    static constexpr int NAME_SIZE = 18;

    HipCoordPointC();
    HipCoordPointC(double easting, double northing, double height);
    virtual ~HipCoordPointC() = default;
    HipCoordPointC(const HipCoordPointC&) = default;
    HipCoordPointC& operator=(const HipCoordPointC&) = default;

    // The coordinates unset, the name area zero.
    virtual void clear();
    // None of the three coordinates unset.
    bool isComplete() const;

    double easting;
    double northing;
    double height;
    char name[NAME_SIZE];
};
