#pragma once

#include "app/storage/FSR3dStakeCheckResultC.h"

// A slope result of the road 3D program (item type 74): the stake-check
// fields plus eight values of its own (slope values 1 to 8). Its blob holds
// only part of the inherited fields, in an order of its own: the second mode
// byte, the name, inherited values 1, 4, 6, 8, 2, 5, then slope values 2 to
// 8 and slope value 1. The first mode byte and values 3, 7 and 9 to 12 are
// not stored, so a loaded slope result keeps its new-object values there.
class FSR3dSlopeResultC : public FSR3dStakeCheckResultC
{
public:
    static constexpr int SLOPE_VALUE_COUNT = 8;

    FSR3dSlopeResultC();
    ~FSR3dSlopeResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // Slope values 1 to 8; another number gives INVALID_DOUBLE and sets
    // nothing.
    double getSlopeValue(int number) const;
    void setSlopeValue(int number, double value);

private:
    bool fields(FSFieldListC& fields);

    double m_slopeValues[SLOPE_VALUE_COUNT] = {};
};
