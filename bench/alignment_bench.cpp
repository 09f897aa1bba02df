// The chainage and offset of a point (AlignmentC::locatePoint) on the
// largest alignment a path holds, 200 elements of every kind (straights,
// spirals, arcs) between the lead lines: (a) 1,000 points walking along it
// as a stake-out does (the quick search), (b) the same points with a full
// scan each; beside a plain search over a vector of the same 200 elements
// that projects each point on every element and keeps the smallest offset.
// "ratio_quick" and "ratio_full" are (a) and (b) over the plain search;
// "us_per_element" is the plain search's time per point and element, so
// the figures carry over to longer roads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/services/GmpGeometry.h"
#include "bench/support/RoadBenchSupport.h"

namespace
{
using ClockT = std::chrono::steady_clock;

struct RoadT
{
    AlignmentC alignment;
    std::vector<SegmentC*> elements;
    std::vector<RoadPoint3DC> points;
};

std::unique_ptr<RoadT> makeRoad()
{
    auto road = std::make_unique<RoadT>();
    PathC& path = road->alignment.horizontalPath();
    roadbench::buildRoad(path, &road->elements);
    // Points along the road, a few metres either side, as a stake-out walks.
    const double total = path.totalLength();
    for (int i = 0; i < 1000; ++i)
    {
        const double c = (i + 0.5) * total / 1000.0;
        path.segmentAtChainage(c);
        GmpPointC p;
        path.currentSegment()->pointAt(c - path.chainageAtSegmentStart(), (i % 17) - 8.0, &p, PATH_HORIZONTAL);
        road->points.emplace_back(p.getX(), p.getY(), INVALID_DOUBLE);
    }
    return road;
}

double plainSearch(const std::vector<SegmentC*>& elements, const GmpPointC& p)
{
    double best = INVALID_DOUBLE;
    for (SegmentC* e : elements)
    {
        double along = 0.0, offset = 0.0;
        if (e->projectPoint(p, PATH_HORIZONTAL, nullptr, &along, &offset, nullptr) == 0 &&
            std::fabs(offset) < std::fabs(best))
            best = offset;
    }
    return best;
}

void BM_LocatePointBesidePlainSearch(benchmark::State& state)
{
    std::unique_ptr<RoadT> road = makeRoad();
    const std::size_t count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : road->points.size();
    double quickUs = 0.0, fullUs = 0.0, plainUs = 0.0, sink = 0.0;
    int unlocated = 0;
    for (auto _ : state)
    {
        AlignmentC& a = road->alignment;
        auto t0 = ClockT::now();
        for (std::size_t i = 0; i < count; ++i)
        {
            double c = 0.0, o = 0.0, dh = 0.0;
            unlocated += a.locatePoint(road->points[i], c, o, dh) == 0 ? 0 : 1;
            sink += o;
        }
        auto t1 = ClockT::now();
        for (std::size_t i = 0; i < count; ++i)
        {
            double c = 0.0, o = 0.0, dh = 0.0;
            a.requestFullSearch();
            unlocated += a.locatePoint(road->points[i], c, o, dh) == 0 ? 0 : 1;
            sink += o;
        }
        auto t2 = ClockT::now();
        for (std::size_t i = 0; i < count; ++i)
            sink += plainSearch(road->elements, road->points[i]);
        auto t3 = ClockT::now();
        quickUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / count;
        fullUs = std::chrono::duration<double, std::micro>(t2 - t1).count() / count;
        plainUs = std::chrono::duration<double, std::micro>(t3 - t2).count() / count;
    }
    benchmark::DoNotOptimize(sink);
    if (unlocated != 0)
        state.SkipWithError("points were not located");
    state.counters["quick_us"] = quickUs;
    state.counters["full_us"] = fullUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ratio_quick"] = plainUs > 0.0 ? quickUs / plainUs : 0.0;
    state.counters["ratio_full"] = plainUs > 0.0 ? fullUs / plainUs : 0.0;
    state.counters["us_per_element"] = plainUs / static_cast<double>(road->elements.size());
}
} // namespace

BENCHMARK(BM_LocatePointBesidePlainSearch)->Iterations(1)->Unit(benchmark::kMillisecond);
