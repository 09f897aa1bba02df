// The road 2D program's location of a point (`computeRoad2DPoint`) beside
// what it stands in for. On a spiral (radius 150, A 75, turning left from
// a straight) every call builds a temporary alignment with its lead lines
// and the spiral's frame; beside it the same points projected on one
// SpiralC kept between calls ("ratio", goal within 3). On a straight and a
// curve (radius 80) the program's closed forms beside the bare formulas
// written out for the same element and points (the curve's centre from the
// chord each time as the program does): "ratio" reported. 64 points around
// each element, all located in each timed round.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "app/programs/roads/alignment/RoadPointC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road2d/Road2DDataT.h"

namespace
{
using ClockT = std::chrono::steady_clock;
constexpr int ROAD2DBENCH_POINTS = 64;
constexpr double ROAD2DBENCH_PI = 3.14159265358979323846;

struct Road2DBenchPointT
{
    double e, n;
};

// Points around the chord from a to b: along -10 % to 110 %, up to 8 m off.
std::vector<Road2DBenchPointT> road2dBenchPoints(double e1, double n1, double e2, double n2)
{
    std::vector<Road2DBenchPointT> out;
    const double de = e2 - e1;
    const double dn = n2 - n1;
    const double len = std::hypot(de, dn);
    for (int i = 0; i < ROAD2DBENCH_POINTS; ++i)
    {
        const double t = -0.1 + 1.2 * i / (ROAD2DBENCH_POINTS - 1);
        const double off = -8.0 + 16.0 * ((i * 37) % ROAD2DBENCH_POINTS) / ROAD2DBENCH_POINTS;
        out.push_back({e1 + t * de + off * dn / len, n1 + t * dn - off * de / len});
    }
    return out;
}

template <class F>
double road2dBenchNs(F&& round, int rounds)
{
    const auto start = ClockT::now();
    for (int r = 0; r < rounds; ++r)
        round();
    const double ns = std::chrono::duration<double, std::nano>(ClockT::now() - start).count();
    return ns / (static_cast<double>(rounds) * ROAD2DBENCH_POINTS);
}

void road2dBenchReport(benchmark::State& state, double program, double reference)
{
    state.counters["road2d_ns"] = program;
    state.counters["reference_ns"] = reference;
    state.counters["ratio"] = program / reference;
}

// Each timed iteration: the program locating every point (rounds times),
// then the reference's round as often, both reported.
template <class F>
void road2dBenchRun(benchmark::State& state, Road2DDataT& data, const std::vector<Road2DBenchPointT>& points,
                    int rounds, F&& referenceRound)
{
    for (auto _ : state)
    {
        const double program = road2dBenchNs(
            [&] {
                for (const Road2DBenchPointT& p : points)
                {
                    data.locatedPoint.set(p.e, p.n, 0.0);
                    computeRoad2DPoint(data);
                    benchmark::DoNotOptimize(data.locatedChainage);
                }
            },
            rounds);
        road2dBenchReport(state, program, road2dBenchNs(referenceRound, rounds));
    }
}

// The spiral of the headless run: from (20, 30), left, straight first.
constexpr double ROAD2DBENCH_SPIRAL[4] = {20.0, 30.0, 42.92671063533767, 59.64226672599494};

void BM_Road2DSpiral(benchmark::State& state)
{
    Road2DDataT data;
    data.setElementKind(ROAD2D_SPIRAL);
    data.startPoint.set(ROAD2DBENCH_SPIRAL[0], ROAD2DBENCH_SPIRAL[1], 0.0);
    data.endPoint.set(ROAD2DBENCH_SPIRAL[2], ROAD2DBENCH_SPIRAL[3], 0.0);
    data.radius = 150.0;
    data.spiralParameter = 75.0;
    data.elementLength = 37.5;
    data.curveDirection = 0;
    data.spiralStartsAtCurve = 0;
    const std::vector<Road2DBenchPointT> points = road2dBenchPoints(20.0, 30.0, 42.93, 59.64);
    SpiralC kept;
    kept.setFromPoints(RoadPointC(ROAD2DBENCH_SPIRAL[0], ROAD2DBENCH_SPIRAL[1]),
                       RoadPointC(ROAD2DBENCH_SPIRAL[2], ROAD2DBENCH_SPIRAL[3]), INVALID_DOUBLE, -150.0, 37.5);
    road2dBenchRun(state, data, points, 20, [&] {
        for (const Road2DBenchPointT& p : points)
        {
            double along = 0.0;
            double offset = 0.0;
            kept.projectPoint(RoadPointC(p.e, p.n), PATH_HORIZONTAL, nullptr, &along, &offset, nullptr);
            benchmark::DoNotOptimize(along);
            benchmark::DoNotOptimize(offset);
        }
    });
}

void BM_Road2DStraight(benchmark::State& state)
{
    Road2DDataT data;
    data.setElementKind(ROAD2D_STRAIGHT);
    data.startPoint.set(1000.0, 2000.0, 0.0);
    data.endPoint.set(1080.0, 2060.0, 0.0);
    data.startChainage = 250.0;
    const std::vector<Road2DBenchPointT> points = road2dBenchPoints(1000.0, 2000.0, 1080.0, 2060.0);
    road2dBenchRun(state, data, points, 2000, [&] {
        for (const Road2DBenchPointT& p : points)
        {
            // The element read each time, as the program reads its
            // record.
            double el[5] = {1000.0, 2000.0, 1080.0, 2060.0, 250.0};
            benchmark::DoNotOptimize(el);
            const double a = std::atan2(el[2] - el[0], el[3] - el[1]);
            const double b = std::atan2(p.e - el[0], p.n - el[1]);
            const double d = std::hypot(p.e - el[0], p.n - el[1]);
            double along = d * std::cos(b - a);
            double offset = d * std::sin(b - a);
            double chainage = el[4] + along;
            benchmark::DoNotOptimize(offset);
            benchmark::DoNotOptimize(chainage);
        }
    });
}

void BM_Road2DCurve(benchmark::State& state)
{
    Road2DDataT data;
    data.setElementKind(ROAD2D_CURVE);
    data.startPoint.set(500.0, 500.0, 0.0);
    data.endPoint.set(560.0, 540.0, 0.0);
    data.radius = 80.0;
    data.curveDirection = 1;
    const std::vector<Road2DBenchPointT> points = road2dBenchPoints(500.0, 500.0, 560.0, 540.0);
    road2dBenchRun(state, data, points, 2000, [&] {
        for (const Road2DBenchPointT& p : points)
        {
            // The centre to the right of the chord, then the swept
            // angle clockwise from the start's radial.
            double el[5] = {500.0, 500.0, 560.0, 540.0, 80.0};
            benchmark::DoNotOptimize(el);
            const double ce = el[2] - el[0];
            const double cn = el[3] - el[1];
            const double c = std::hypot(ce, cn);
            const double h = std::sqrt(el[4] * el[4] - c * c / 4.0);
            const double me = el[0] + ce / 2.0 + h * cn / c;
            const double mn = el[1] + cn / 2.0 - h * ce / c;
            double sweep = std::atan2(p.e - me, p.n - mn) - std::atan2(el[0] - me, el[1] - mn);
            if (sweep < 0.0)
                sweep += 2.0 * ROAD2DBENCH_PI;
            double along = el[4] * sweep;
            double offset = el[4] - std::hypot(p.e - me, p.n - mn);
            benchmark::DoNotOptimize(along);
            benchmark::DoNotOptimize(offset);
        }
    });
}
} // namespace

BENCHMARK(BM_Road2DSpiral)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Road2DStraight)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Road2DCurve)->Iterations(5)->Unit(benchmark::kMicrosecond);
