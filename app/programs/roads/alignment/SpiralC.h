#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/SegmentC.h"

// A clothoid transition: from a straight to a radius (type 0), from a
// radius to a straight (1), or part of a clothoid between two radii,
// decreasing (2) or increasing (3). Type 4 until set: every operation then
// fails. Its frame in the plan is the program's one SpiralFrameT.
class SpiralC : public SegmentC
{
public:
    static constexpr int TYPE_UNSET = 4;

    SpiralC();
    ~SpiralC() override;

    // Radii signed, INVALID_DOUBLE for an infinite one; length along the
    // spiral. 1 done, 0 refused (nothing changed).
    int setFromPoints(const GmpPointC& start, const GmpPointC& end, double startRadius, double endRadius,
                      double length);
    // The same with the clothoid parameter A in place of the length.
    int setFromParameter(const GmpPointC& start, const GmpPointC& end, double startRadius, double endRadius,
                         double parameter);
    // 1 when the radii and length make a spiral that turns by at most a
    // quarter circle; 0 otherwise.
    static int checkParameters(double startRadius, double endRadius, double length);

    double getStartRadius() const { return m_startRadius; }
    double getEndRadius() const { return m_endRadius; }
    int getSpiralType() const { return m_spiralType; }
    // A = sqrt(L * effective radius).
    double getParameter() const;
    // The clothoid length from its origin to the end of smaller radius.
    double originLength() const;
    // 0 when a radius is negative (a left turn), else 1.
    int turnsRight() const;
    std::uint64_t getSerial() const { return m_serial; }

    // The frame can be computed.
    bool isValid();
    double frameStartDirection();
    double frameEndDirection();
    // The frame's points: false (out cleared) when the frame fails.
    bool originPoint(GmpPointC& out);
    bool tangentIntersection(GmpPointC& out);

    // The point s along the spiral and offset to its right, with the
    // direction and the signed radius there: 0 done, 1 failed.
    int evaluate(double s, double offset, GmpPointC* out, PathKind mode, double* outDirection, double* outRadius);
    // The point s along the spiral relative to its start point in the
    // clothoid's local frame: 1 when both integrals converge.
    int integrateLocal(double& x, double& y, double s, double f) const;
    // The clothoid point at length v from its origin (y to the right of the
    // origin direction): 0 done, 1 failed.
    int originCoordinates(double& x, double& y, double v, double f, double referenceRadius) const;
    // The direction (and the signed radius when wanted) s along the spiral:
    // 0 done, 1 for a missing input.
    int directionAt(double& direction, double s, double* radius, double originDirection, double f,
                    double referenceRadius) const;

    double length(PathKind mode) override;
    double startAzimuth() override;
    double endAzimuth() override;
    int pointAt(double s, double offset, GmpPointC* out, PathKind mode) override;
    int projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                     double* direction) override;

private:
    void takeSerial();

    double m_startRadius = INVALID_DOUBLE;
    double m_endRadius = INVALID_DOUBLE;
    int m_spiralType = TYPE_UNSET;
    std::uint64_t m_serial = 0;
};
