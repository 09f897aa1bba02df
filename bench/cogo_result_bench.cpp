// A COGO Calculate up to its result on screen: the distance-distance task
// computed (two solutions), its result dialog (11160) built, shown and
// activated (the shown solution and the plan filled) and the whole dialog
// drawn and handed to the display, then deleted, beside a full-frame
// redraw of the level dialog (2300), in one run. "ratio" is the Calculate's
// mean over the full redraw's. The device services are the test doubles.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/graphics/DialogWdgC.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/CogoResDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/DisplayBenchSupport.h"

namespace
{
void BM_CogoCalculateToResultBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    double calculate = 0.0;
    double full = 0.0;
    {
        COGOApplC application;
        // Two circles of 30 m round points 42.4 m apart: two solutions.
        application.m_point1 = CoordPointC(2030.0, 1000.0, INVALID_DOUBLE, 1);
        application.m_point2 = CoordPointC(2000.0, 1030.0, INVALID_DOUBLE, 1);
        application.m_distance1 = 30.0;
        application.m_distance2 = 30.0;
        application.m_task = COGO_TASK_DISTANCE_DISTANCE;
        FixStringT title;
        title.loadText(CogoResDlgC::titleOf(COGO_TASK_DISTANCE_DISTANCE));
        bool failed = false;
        const int count = brief ? 20 : 2000;
        for (auto _ : state)
        {
            calculate = displaybench::meanMicros(count, [&] {
                failed = failed || !application.calcDD();
                auto* dialog = new CogoResDlgC(&application, COGO_TASK_DISTANCE_DISTANCE, title);
                failed = failed || !dialog->show();
                dialog->activate();
                if (auto* tree = dynamic_cast<DialogWdgC*>(dialog->getWidget()))
                {
                    dc.setFullRedraw();
                    CommandC* pass = nullptr;
                    tree->passEvent(&dc, pass);
                    delete pass;
                    dc.flush();
                }
                dialog->deactivate();
                delete dialog;
            });
            full = stage.fullRedrawMicros(count);
        }
        if (failed)
            state.SkipWithError("no two solutions or dialog 11160 not built");
    }
    CodeListManagerC::destroyInstance();
    FSStorageC::destroyInstance();
    state.counters["calculate_us"] = calculate;
    state.counters["full_redraw_us"] = full;
    state.counters["ratio"] = full > 0.0 ? calculate / full : 0.0;
}
} // namespace

BENCHMARK(BM_CogoCalculateToResultBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
