#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "platform/CoreTypes.h"

class RLICoordPointC;

// The stake-out series along the reference arc: the arc's angle divided
// into n whole steps of a step angle and a remainder r (0 <= r < step
// angle), and the positions (arc lengths from the start point) that the
// four distributions make of them. Plain functions over plain values, so
// the definition dialogs and the stake-out dialog step alike. Lengths are
// metres, angles radians; a value that cannot be computed is
// INVALID_DOUBLE.

// How the remainder is shared out (the mode kept beside the shown text).
enum RefArcDistributionT : std::int32_t
{
    REF_ARC_END = 0,      // s, 2s, ..., n s, then T
    REF_ARC_START = 1,    // rR + s, ..., rR + n s (= T)
    REF_ARC_EQUAL = 2,    // k (s + rR / n), the last T
    REF_ARC_STARTEND = 3, // rR/2 + s, ..., rR/2 + n s, then T
};
constexpr std::int32_t REF_ARC_DISTRIBUTIONS = 4;

// The language text of a mode (174 to 177); an unknown mode is END's.
TEXT_ID refArcDistributionText(std::int32_t mode);
// The word the records carry ("END", "START", "EQUAL", "STARTEND").
const char* refArcDistributionKeyword(std::int32_t mode);
// A mode outside 0..3 counts as END.
std::int32_t refArcDistributionMode(std::int32_t mode);
// What the left (back) and right (forward) keys make of a mode on the
// definition dialogs' list: END, START, EQUAL in turn; STARTEND is never
// reached and leaves for END's neighbours like END.
std::int32_t refArcDistributionLeft(std::int32_t mode);
std::int32_t refArcDistributionRight(std::int32_t mode);

// What the increment means.
enum RefArcIncrementT : std::int32_t
{
    REF_ARC_BY_LENGTH = 0,
    REF_ARC_BY_CHORD = 1,
    REF_ARC_BY_ANGLE = 2,
};

// The angle of the figure staked: 2 pi for the circles (arc methods 2 and
// 3), the clockwise angle from start to end about the centre for the arcs
// (4 to 6); no value for any other method or missing plan positions.
double refArcFigureAngle(std::int32_t arcMethod, const RLICoordPointC& centre, const RLICoordPointC& start,
                         const RLICoordPointC& end);
// The step angle of an increment: L / R, the chord's angle at the centre
// (no value for a chord longer than 2R: the arccosine is not taken outside
// [-1, 1]), or the angle itself. No value without increment or radius.
double refArcStepAngle(std::int32_t kind, double increment, double radius);

// The series an accepted increment gives.
struct RefArcSeriesT
{
    std::int32_t count = 0;  // n
    double remainder = 0.0;  // r, radians
    double stepAngle = 0.0;  // radians
    double stepLength = 0.0; // s, metres
    double share = 0.0;      // q = r / n
    double total = 0.0;      // T, metres
};

// Divides the figure (angle figureAngle, radius R) by the increment: T is
// written whenever the figure has an angle; the rest only when the
// increment is accepted. Refused (false): no value, zero or negative, a
// step longer than T, a chord longer than 2R, more steps than a count
// holds, or a figure without angle. A remainder within 1 mm of a whole
// step counts as a further step.
bool refArcDivide(std::int32_t kind, double increment, double radius, double figureAngle, RefArcSeriesT& series);

// The first position of a distribution: END s, START n q R + s, EQUAL
// q R + s, STARTEND n q R / 2 + s.
double refArcFirstPosition(std::int32_t mode, double step, std::int32_t count, double share, double radius);

// One step forward from p (nothing unless p < T): EQUAL steps s + q R, the
// others s; a step that passes T, or ends within 1 mm of it, ends on T and
// leaves the position it came from in lastRegular.
double refArcStepForward(double p, std::int32_t mode, double step, double share, double radius, double total,
                         double& lastRegular);
// One step back from p (nothing unless p > 1e-5): from exactly T to
// lastRegular, otherwise by the distribution, never below its first
// position (1 mm allowed).
double refArcStepBack(double p, std::int32_t mode, double step, std::int32_t count, double share, double radius,
                      double total, double lastRegular);
