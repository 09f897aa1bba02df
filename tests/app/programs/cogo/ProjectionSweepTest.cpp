// A table of projections for the independent check
// (reference_projection.py): seeded random lines and points, points behind,
// beyond and on the line, lines along the axes, base points 0.005 and 0.01
// apart, base points and points without coordinates, and both height kinds.
// Each row holds the inputs and the program's results or "refused".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

#include "ProjectionFixture.h"

namespace
{
using namespace projectiontest;

class ProjectionSweep : public ProjectionFixture
{
};

struct SweepPointT
{
    double e, n, h;
    bool relative;
    std::int32_t station;
};

void sweepValue(std::ostream& out, double v)
{
    if (v < INVALID_DOUBLE)
        out << ' ' << v;
    else
        out << " none";
}

TEST_F(ProjectionSweep, TableForTheIndependentCheck)
{
    std::ostringstream out;
    out << std::setprecision(17);
    int accepted = 0;
    int refused = 0;
    auto row = [&](const SweepPointT& p1, const SweepPointT& p2, const SweepPointT& p) {
        ProDataC d;
        d.setBasePoint1Id(wide("B1"));
        d.setBasePoint2Id(wide("B2"));
        d.setProjectPointId(wide("P"));
        for (const SweepPointT* q : {&p1, &p2, &p})
        {
            sweepValue(out, q->e);
            sweepValue(out, q->n);
            sweepValue(out, q->h);
            out << ' ' << (q->relative ? 1 : 0) << ' ' << q->station;
        }
        // The line as the dialogs form it: both base points taken, then the
        // line test, then the point.
        const bool taken =
            d.setProjectionInput(PROJECTION_BASE_POINT_1, p1.e, p1.n, p1.h, p1.relative, p1.station, 2) &&
            d.setProjectionInput(PROJECTION_BASE_POINT_2, p2.e, p2.n, p2.h, p2.relative, p2.station, 2) &&
            d.checkBaseLine() && d.setProjectionInput(PROJECTION_POINT, p.e, p.n, p.h, false, -1, 0);
        if (!taken)
        {
            out << " refused\n";
            ++refused;
            return;
        }
        ASSERT_TRUE(d.projectPointOnBaseLine());
        ProjectionResultT r;
        d.getProjectionResult(r);
        for (double v : {r.footNorth, r.footEast, r.lineHeight, r.along, r.offset, r.heightDiff})
            sweepValue(out, v);
        out << '\n';
        ++accepted;
    };
    std::mt19937 random(162);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    std::uniform_real_distribution<double> height(-50.0, 500.0);
    std::uniform_real_distribution<double> near(-200.0, 200.0);
    for (int i = 0; i < 300; ++i)
    {
        const SweepPointT p1 = {coord(random), coord(random), height(random), false, -1};
        const SweepPointT p2 = {p1.e + near(random), p1.n + near(random), height(random), false, -1};
        const SweepPointT p = {p1.e + near(random), p1.n + near(random), height(random), false, -1};
        row(p1, p2, p);
    }
    // Behind base point 1, beyond base point 2 and on the line.
    const SweepPointT a = {1000.0, 2000.0, 50.0, false, -1};
    const SweepPointT b = {1030.0, 2040.0, 52.0, false, -1};
    for (double t : {-0.75, 0.0, 0.4, 1.0, 1.8})
        for (double side : {-4.0, 0.0, 2.5})
            row(a, b, {1000.0 + 30.0 * t + 0.8 * side, 2000.0 + 40.0 * t - 0.6 * side, 49.0 + t, false, -1});
    // Lines along the axes and nearly so, both ways.
    const double axes[][2] = {{0, 100}, {0, -100}, {100, 0}, {-100, 0}, {1e-9, 100}, {-1e-9, -100}, {100, -1e-9}};
    for (const auto& dir : axes)
        row({10, 20, 1, false, -1}, {10 + dir[0], 20 + dir[1], 3, false, -1}, {13, 27, 2, false, -1});
    // Base points 0.005 apart (refused) and exactly 0.01 apart (a line).
    row({10, 20, 1, false, -1}, {10.003, 20.004, 1, false, -1}, {11, 21, 1, false, -1});
    row({10, 20, 1, false, -1}, {10.0, 20.01, 1, false, -1}, {11, 21, 1, false, -1});
    row({10, 20, 1, false, -1}, {10.0, 20.0, 1, false, -1}, {11, 21, 1, false, -1});
    // Without coordinates: a base point, the point to project.
    row({INVALID_DOUBLE, 20, 1, false, -1}, {30, 40, 1, false, -1}, {11, 21, 1, false, -1});
    row({10, 20, 1, false, -1}, {30, INVALID_DOUBLE, 1, false, -1}, {11, 21, 1, false, -1});
    row({10, 20, 1, false, -1}, {30, 40, 1, false, -1}, {11, INVALID_DOUBLE, 1, false, -1});
    // Height kinds: relative from one station, from two, mixed.
    row({10, 20, 1.2, true, 5}, {30, 40, 1.6, true, 5}, {25, 25, 1.3, false, -1});
    row({10, 20, 1.2, true, 5}, {30, 40, 1.6, true, 6}, {25, 25, 1.3, false, -1});
    row({10, 20, 1.2, false, -1}, {30, 40, 1.6, true, 5}, {25, 25, 1.3, false, -1});
    row({10, 20, 1.2, true, 5}, {30, 40, 1.6, false, -1}, {25, 25, 1.3, false, -1});
    EXPECT_GT(accepted, 300);
    EXPECT_GE(refused, 7);
    if (const char* path = std::getenv("ORLA_PROJECTION_OUT"))
    {
        std::ofstream file(path);
        file << out.str();
        ASSERT_TRUE(file.good()) << path;
    }
}
} // namespace
