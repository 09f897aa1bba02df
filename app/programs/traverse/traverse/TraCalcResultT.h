#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "platform/CoreTypes.h"

// The figures of the last traverse computation: counts, total length,
// closing errors (known minus computed) and precision ratios, the scale, the
// sums of the legs' absolute coordinate differences and whether plan and
// heights can be adjusted; the three texts the result dialog fills. Stored
// as one traverse result record (the coordinate errors negated there: the
// sign the result dialog shows).
class TraCalcResultT
{
public:
    TraCalcResultT() { reset(); }

    // Doubles INVALID_DOUBLE, station count 0, both flags 1, texts empty;
    // the leg count is kept.
    void reset();
    // A new result record in the current job: 1 when stored (or nothing to
    // store without a job name); 0 when the insert failed (memory box).
    int storeToJob() const;
    // The newest result record of the current job, signs as stored; false
    // (the block unchanged) without one.
    bool loadFromJob();

    void setText1(const FixStringT& text) { m_text1.assign(text); }
    void setText2(const FixStringT& text) { m_text2.assign(text); }
    void setText3(const FixStringT& text) { m_text3.assign(text); }
    const FixStringT& getText1() const { return m_text1; }
    const FixStringT& getText2() const { return m_text2; }
    const FixStringT& getText3() const { return m_text3; }
    bool getPlanAdjustable() const { return m_planAdjustable != 0; }
    void setPlanAdjustable(bool on) { m_planAdjustable = on ? 1 : 0; }
    bool getHeightAdjustable() const { return m_heightAdjustable != 0; }
    void setHeightAdjustable(bool on) { m_heightAdjustable = on ? 1 : 0; }

    std::int32_t m_stationCount = 0;
    std::int32_t m_legCount = 0;
    double m_totalLength = INVALID_DOUBLE;
    double m_heightRatio = INVALID_DOUBLE;
    double m_planRatio = INVALID_DOUBLE;
    double m_linearMisclosure = INVALID_DOUBLE;
    double m_angularMisclosure = INVALID_DOUBLE;
    double m_eastMisclosure = INVALID_DOUBLE;
    double m_northMisclosure = INVALID_DOUBLE;
    double m_heightMisclosure = INVALID_DOUBLE;
    double m_scale = INVALID_DOUBLE;
    double m_sumAbsEast = INVALID_DOUBLE;
    double m_sumAbsNorth = INVALID_DOUBLE;

private:
    std::uint8_t m_planAdjustable = 1;
    std::uint8_t m_heightAdjustable = 1;
    FixStringT m_text1;
    FixStringT m_text2;
    FixStringT m_text3;
};
