// Call cost of each ordinal of the calculation library, reached through the
// ordinal table as the device services reach it.
// No raw reference: each ordinal is the calculation itself; the table adds one
// indirect call and nothing plain computes the same.
#include <benchmark/benchmark.h>

#include "torvane/Torvane.h"

namespace
{
void BM_Ordinal2HeightToPressure(benchmark::State& state)
{
    const auto proc = reinterpret_cast<TorvaneConvertProcT>(TorvaneGetProc(2));
    double height = 523.0;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(height);
        benchmark::DoNotOptimize(proc(height, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Ordinal2HeightToPressure);

void BM_Ordinal3PressureToHeight(benchmark::State& state)
{
    const auto proc = reinterpret_cast<TorvaneConvertProcT>(TorvaneGetProc(3));
    double pressure = 952.4;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pressure);
        benchmark::DoNotOptimize(proc(pressure, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Ordinal3PressureToHeight);

void BM_Ordinal4AtmosphericCorrection(benchmark::State& state)
{
    const auto proc = reinterpret_cast<TorvaneCorrection3ProcT>(TorvaneGetProc(4));
    double pressure = 1002.0, dry = 18.5, wet = 12.0;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pressure);
        benchmark::DoNotOptimize(proc(pressure, dry, wet, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Ordinal4AtmosphericCorrection);

void BM_Ordinal5GeometricReduction(benchmark::State& state)
{
    const auto proc = reinterpret_cast<TorvaneCorrection2ProcT>(TorvaneGetProc(5));
    double height = 412.0, radius = 0.0;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(height);
        benchmark::DoNotOptimize(proc(height, radius, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Ordinal5GeometricReduction);

void BM_Ordinal6GeometricProjection(benchmark::State& state)
{
    const auto proc = reinterpret_cast<TorvaneCorrection3ProcT>(TorvaneGetProc(6));
    double offset = 123456.0, scale = 0.9996, radius = 0.0;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(offset);
        benchmark::DoNotOptimize(proc(offset, scale, radius, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Ordinal6GeometricProjection);

// Not an import ordinal; the humidity conversion behind a wet-temperature
// entry in the atmosphere dialog.
void BM_DryHumidityToWet(benchmark::State& state)
{
    double pressure = 1013.25, dry = 12.0, humidity = 60.0;
    double out = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(humidity);
        benchmark::DoNotOptimize(TorvaneDryHumidityToWet(pressure, dry, humidity, &out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DryHumidityToWet);
} // namespace
