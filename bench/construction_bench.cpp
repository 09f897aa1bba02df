// The construction site's station from its two base-line measurements
// (completion, resection, height, the move into the line system, the
// instrument set up and the station and orientation records in the job)
// beside the plan resection alone on the same two observations and known
// points, on the simulated instrument, in one run. "ratio" is the whole
// computation's median over the resection's. The set-up's busy indicator
// and the clearing of the distance on the instrument take nearly all of the
// whole (about a second), so few samples are taken.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/programs/station/calc/PlanPosition.h"
#include "app/storage/FSJobC.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
// Two base-line points seen from a station at (512, 1033), the circle
// turned by 1.1 rad: Hz, horizontal distance and height difference.
void constructionBenchSite(ConstructionDataT& d)
{
    clearBaseLinePoints(d);
    const double station[3] = {512.0, 1033.0, 52.0};
    const double points[2][3] = {{500.0, 1000.0, 50.0}, {530.0, 1040.0, 51.0}};
    double* hz[2] = {&d.startHz, &d.endHz};
    double* hd[2] = {&d.startDistance, &d.endDistance};
    double* dh[2] = {&d.startHeightDiff, &d.endHeightDiff};
    for (int i = 0; i < 2; ++i)
    {
        const double de = points[i][0] - station[0];
        const double dn = points[i][1] - station[1];
        *hz[i] = std::fmod(std::atan2(de, dn) - 1.1 + 4.0 * 3.141592653589793, 2.0 * 3.141592653589793);
        *hd[i] = std::hypot(de, dn);
        *dh[i] = points[i][2] - station[2];
    }
    d.startE = points[0][0], d.startN = points[0][1], d.startH = points[0][2];
    d.endE = points[1][0], d.endN = points[1][1], d.endH = points[1][2];
    d.startGiven = d.endGiven = 1;
    d.startId.assignNarrow("A");
    d.endId.assignNarrow("B");
}

struct BenchKnownT
{
    double easting;
    double northing;
    double height;
    double unused[3];
};

void BM_ConstructionStationBesidePlanResection(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 3 : 20;
    std::vector<double> whole;
    std::vector<double> resection;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-construction-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        FSJobC job;
        job.setName("Bench");
        if (!job.store())
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        devSetSysAscii(913, "Bench");
        ConstructionDataT data;
        constructionBenchSite(data);
        const double missing = stationcalc::MISSING_VALUE;
        double sink = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            ConstructionDataT site;
            constructionBenchSite(site);
            auto start = simbench::ClockT::now();
            const std::int32_t ok = computeConstructionStation(site);
            whole.push_back(simbench::microsSince(start));
            if (ok != 1)
            {
                state.SkipWithError("the station was not computed");
                break;
            }
            sink += site.stationE;

            // The same observations and known points, the library alone.
            stationcalc::TargetObservationT raw[2];
            for (stationcalc::TargetObservationT& r : raw)
                r = {missing, missing, missing, missing, missing, 0, missing, missing, missing};
            stationcalc::ReducedObservationT reduced[2] = {{data.startHz, data.startDistance, data.startHeightDiff},
                                                           {data.endHz, data.endDistance, data.endHeightDiff}};
            const BenchKnownT known[2] = {{data.startE, data.startN, data.startH, {0, 0, 0}},
                                          {data.endE, data.endN, data.endH, {0, 0, 0}}};
            stationcalc::EstimateT e{missing, missing}, n{missing, missing}, o{missing, missing};
            stationcalc::EstimateT e2{missing, missing}, n2{missing, missing}, o2{missing, missing};
            stationcalc::EstimateT scale{1.0, missing};
            stationcalc::ResidualT dirRes[stationcalc::MAX_TARGETS] = {};
            stationcalc::ResidualT distRes[stationcalc::MAX_TARGETS] = {};
            start = simbench::ClockT::now();
            const std::int16_t rc = stationcalc::calcPlanPosition(1, raw, reduced, stationcalc::TargetArrayT(known), 2,
                                                                  e, n, o, e2, n2, o2, scale, dirRes, distRes, 0.025, 0);
            resection.push_back(simbench::microsSince(start));
            sink += e.value + rc;
        }
        benchmark::DoNotOptimize(sink);
    }
    const double wholeUs = benchsupport::median(whole);
    const double resectionUs = benchsupport::median(resection);
    state.counters["station_median_us"] = wholeUs;
    state.counters["resection_median_us"] = resectionUs;
    state.counters["ratio"] = resectionUs > 0.0 ? wholeUs / resectionUs : 0.0;
}
} // namespace

BENCHMARK(BM_ConstructionStationBesidePlanResection)->Iterations(1)->Unit(benchmark::kMillisecond);
