// What the operator waits for after "compute" on a free station: the plan
// position of ten targets with the candidate search, the robust pre-run and
// the main run; the same with a search that tries every combination of
// targets; and, in the same run, a plain Gauss-Newton iteration of the same
// observation model from a good start, as the yardstick. Each plan position
// times the yardstick in the same run: "ratio" is the plan position's mean
// over the yardstick's, the cost of finding the start values robustly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "app/programs/station/calc/PlanPosition.h"
#include "app/programs/station/calc/StationCalcTypes.h"

using namespace stationcalc;

namespace
{

constexpr double STATION_E = 5000.0;
constexpr double STATION_N = 3000.0;
constexpr double OMEGA = 1.1;

struct BenchTargetT
{
    double easting;
    double northing;
    double height;
    std::int32_t id;
};

struct SetupT
{
    BenchTargetT targets[MAX_TARGETS];
    ReducedObservationT reduced[MAX_TARGETS];
};

// Ten targets around the station, with small deterministic "noise"; for the
// exhaustive search, errors of several standard deviations on every
// observation, so that no bucket of candidates fills and every one of the
// 255 pairs and triples of ten targets is tried, in the pre-run and again in
// the main run.
SetupT makeSetup(double noise)
{
    SetupT s{};
    for (int i = 0; i < MAX_TARGETS; ++i)
    {
        const double az = 0.6 * i + 0.2 * std::sin(3.0 * i);
        const double d = 60.0 + 37.0 * i;
        s.targets[i] = {STATION_E + d * std::sin(az), STATION_N + d * std::cos(az), 100.0, i};
        const double wobble = std::sin(7.3 * i + 0.4);
        double hz = az - OMEGA + noise * 2e-4 * wobble;
        while (hz < 0.0)
            hz += TWO_PI;
        s.reduced[i] = {hz, d * 1.00002 + noise * 0.008 * std::cos(5.1 * i), MISSING_VALUE};
    }
    return s;
}

// The yardstick: Gauss-Newton of the same model (directions and distances,
// four unknowns, the same a-priori weights) from a start 1 m and 1 mrad off,
// solved by plain Gaussian elimination, until the corrections are below the
// library's limits. The station's easting.
double plainGaussNewton(const SetupT& setup)
{
    double x[4] = {STATION_E + 1.0, STATION_N - 1.0, OMEGA + 0.001, 1.0};
    for (int iteration = 0; iteration < 10; ++iteration)
    {
        double n[4][5] = {};
        auto add = [&n](const double row[4], double w, double l) {
            for (int r = 0; r < 4; ++r)
            {
                for (int c = 0; c < 4; ++c)
                    n[r][c] += row[r] * w * row[c];
                n[r][4] += row[r] * w * l;
            }
        };
        for (int i = 0; i < MAX_TARGETS; ++i)
        {
            const double de = setup.targets[i].easting - x[0];
            const double dn = setup.targets[i].northing - x[1];
            const double d2 = de * de + dn * dn;
            const double d = std::sqrt(d2);
            const double sdDir = std::sqrt(7.9e-5 * 7.9e-5 + (0.025 / d) * (0.025 / d));
            const double dirRow[4] = {-dn / d2, de / d2, -1.0, 0.0};
            const double v = std::remainder(setup.reduced[i].hz - (std::atan2(de, dn) - x[2]), TWO_PI);
            add(dirRow, 1.0 / (sdDir * sdDir), v);
            const double distRow[4] = {-x[3] * de / d, -x[3] * dn / d, 0.0, d};
            add(distRow, 1.0 / (0.025 * 0.025 + 0.005 * 0.005), setup.reduced[i].horizontalDistance - x[3] * d);
        }
        for (int p = 0; p < 4; ++p)
            for (int r = p + 1; r < 4; ++r)
            {
                const double f = n[r][p] / n[p][p];
                for (int c = p; c < 5; ++c)
                    n[r][c] -= f * n[p][c];
            }
        double dx[4];
        for (int r = 3; r >= 0; --r)
        {
            double sum = n[r][4];
            for (int c = r + 1; c < 4; ++c)
                sum -= n[r][c] * dx[c];
            dx[r] = sum / n[r][r];
        }
        for (int k = 0; k < 4; ++k)
            x[k] += dx[k];
        if (std::fabs(dx[0]) < 0.0005 && std::fabs(dx[1]) < 0.0005 && std::fabs(dx[2]) < 1e-5 &&
            std::fabs(dx[3]) < 1e-6)
            break;
    }
    return x[0];
}

// Mean microseconds of the yardstick, over runs.
double plainGaussNewtonMicros(const SetupT& setup, std::int64_t runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < runs; ++i)
        benchmark::DoNotOptimize(plainGaussNewton(setup));
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           double(runs);
}

void runLibrary(benchmark::State& state, double noise)
{
    const SetupT setup = makeSetup(noise);
    TargetObservationT raw[MAX_TARGETS] = {};
    ResidualT dirs[MAX_TARGETS];
    ResidualT dists[MAX_TARGETS];
    std::int64_t stored = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        ReducedObservationT reduced[MAX_TARGETS];
        for (int i = 0; i < MAX_TARGETS; ++i)
            reduced[i] = setup.reduced[i];
        EstimateT e{MISSING_VALUE, 0}, n{MISSING_VALUE, 0}, om{MISSING_VALUE, 0}, scale{MISSING_VALUE, 0};
        EstimateT e2{}, n2{}, om2{};
        const STATION_CALC_RC rc = calcPlanPosition(1, raw, reduced, TargetArrayT(setup.targets), MAX_TARGETS, e, n,
                                                    om, e2, n2, om2, scale, dirs, dists, 0.025, 0);
        if (rc != SC_OK)
        {
            state.SkipWithError("the plan position failed");
            return;
        }
        stored = storedCandidates();
        benchmark::DoNotOptimize(e.value);
    }
    const double libraryUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    // The yardstick in the same run, on the same targets from a good start.
    const double plainUs = plainGaussNewtonMicros(setup, std::max<std::int64_t>(state.iterations(), 100));
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["library_us"] = libraryUs;
    state.counters["plain_gauss_newton_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? libraryUs / plainUs : 0.0;
}

void BM_PlanPositionTenTargets(benchmark::State& state)
{
    runLibrary(state, 1.0);
}
BENCHMARK(BM_PlanPositionTenTargets);

void BM_PlanPositionExhaustiveSearch(benchmark::State& state)
{
    runLibrary(state, 4.0);
}
BENCHMARK(BM_PlanPositionExhaustiveSearch);

void BM_PlainGaussNewton(benchmark::State& state)
{
    const SetupT setup = makeSetup(1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainGaussNewton(setup));
}
BENCHMARK(BM_PlainGaussNewton);

}  // namespace
