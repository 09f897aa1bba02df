// The stake-out graph per tracking reading beside a full-frame redraw, in one
// run: each reading moves the reflector (near and far views in turn), runs
// the stake-out computation, draws the graph and hands the frame to the
// display; the full redraw draws a whole dialog (the stakeout dialog, the
// product's language has no stake-out dialog yet) and hands the frame over.
// The ratio says how much of a full redraw each reading costs. The device
// services are the test doubles, with the bitmap folder and display answered
// here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "app/displays/StakeoutGraphAdgC.h"
#include "app/displays/StakeoutGraphWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "bench/support/DisplayBenchSupport.h"


namespace
{
void BM_StakeoutReadingBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    double station[3] = {0.0, 0.0, 0.0};
    double target[3] = {12.0, 30.0, 1.0};
    double current[3] = {12.0, 30.0, 1.0};
    double vertical = 1.5;
    StakeoutGraphAdgC adget(9902);
    adget.getData().bindTriple1(&station[0], &station[1], &station[2]);
    adget.getData().bindTriple2(&target[0], &target[1], &target[2]);
    adget.getData().bindTriple3(&current[0], &current[1], &current[2]);
    adget.getData().bindSingle3(&vertical);
    StakeoutGraphWdgC graph;
    graph.setAdget(&adget);
    const int count = brief ? 20 : 2000;
    int reading = 0;
    double reading_us = 0.0;
    double full = 0.0;
    for (auto _ : state)
    {
        reading_us = displaybench::meanMicros(count, [&] {
            // A reflector walking around the target, half the readings
            // within half a metre of it.
            const double r = (reading % 20) * 0.05;
            current[0] = target[0] + r * std::sin(reading * 0.7);
            current[1] = target[1] + r * std::cos(reading * 0.7);
            current[2] = target[2] + 0.01 * (reading % 7 - 3);
            ++reading;
            adget.computeGraph();
            CommandC* pass = nullptr;
            graph.draw(&dc, pass);
            dc.flush();
        });
        full = stage.fullRedrawMicros(count);
    }
    state.counters["reading_us"] = reading_us;
    state.counters["full_redraw_us"] = full;
    state.counters["ratio"] = full > 0.0 ? reading_us / full : 0.0;
    graph.setAdget(nullptr);
}
} // namespace

BENCHMARK(BM_StakeoutReadingBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
