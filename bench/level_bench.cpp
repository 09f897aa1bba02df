// The level dialog's refresh beside a full-frame redraw, in one run: the
// refresh is what the dialog does every 200 ms (the tilt read through the
// facade, the electronic level drawn, the frame handed to the display); the
// full redraw draws the whole dialog (title, fields, level, instrument,
// softkeys) and hands the frame over. The ratio says how much of a full
// redraw each refresh costs. The device services are the test doubles, with
// the tilt, bitmap folder and display answered here.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/displays/LevelWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "tests/devices/interface/DunvDoubles.h"


namespace
{
class LevelTiltB : public doubles::TMCMgrD
{
public:
    using doubles::TMCMgrD::TMCMgrD;
    short measIncl(double& first, double& second) override
    {
        first = 0.0001;
        second = -0.00005;
        return 0;
    }
};

void BM_LevelRefreshBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    doubles::AllDoublesC doubles;
    LevelTiltB tilt(doubles.log);
    TMCMgrIC::install(&tilt);
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    LevelWdgC level;
    const int count = brief ? 20 : 2000;
    double refresh = 0.0;
    double full = 0.0;
    for (auto _ : state)
    {
        refresh = displaybench::meanMicros(count, [&] {
            CommandC* pass = nullptr;
            level.draw(&dc, pass);
            dc.flush();
        });
        full = stage.fullRedrawMicros(count);
    }
    state.counters["refresh_us"] = refresh;
    state.counters["full_redraw_us"] = full;
    state.counters["ratio"] = full > 0.0 ? refresh / full : 0.0;
}
} // namespace

BENCHMARK(BM_LevelRefreshBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
