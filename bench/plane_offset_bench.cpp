// The plane method's result dialog (11405) activated and drawn: the foot,
// the distance and the plan filled from the plane data (the closed triangle
// and the foot, a wall's plane drawn in easting and height) and the whole
// dialog drawn and handed to the display, beside a full-frame redraw of the
// level dialog (2300), in one run. "ratio" is the activation's mean over
// the full redraw's. The device services are the test doubles.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/graphics/DialogWdgC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/programs/height/PlaneOffsetResultDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/DisplayBenchSupport.h"

namespace
{
void BM_PlaneResultActivationBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    double activation = 0.0;
    double full = 0.0;
    {
        ChineseOffsetMeasureApplC application;
        OcnPlaneOffsetDataC& plane = application.getPlaneData();
        // A wall running east-west and a point 3 m in front of it.
        plane.setInputPoint(1, 1000.0, 2005.0, 100.0, 2);
        plane.setInputPoint(2, 1010.0, 2005.0, 100.0, 2);
        plane.setInputPoint(3, 1000.0, 2005.0, 103.0, 1);
        plane.setInputPoint(4, 1004.0, 2002.0, 101.0, 2);
        if (!plane.compute())
        {
            state.SkipWithError("the plane was refused");
            return;
        }
        PlaneOffsetResultDlgC dialog(&application);
        if (!dialog.show())
        {
            state.SkipWithError("dialog 11405 not built");
            return;
        }
        auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        const int count = brief ? 20 : 2000;
        for (auto _ : state)
        {
            activation = displaybench::meanMicros(count, [&] {
                dialog.activate();
                dc.setFullRedraw();
                CommandC* pass = nullptr;
                tree->passEvent(&dc, pass);
                delete pass;
                dc.flush();
                dialog.deactivate();
            });
            full = stage.fullRedrawMicros(count);
        }
        dialog.hide();
    }
    CodeListManagerC::destroyInstance();
    FSStorageC::destroyInstance();
    state.counters["activation_us"] = activation;
    state.counters["full_redraw_us"] = full;
    state.counters["ratio"] = full > 0.0 ? activation / full : 0.0;
}
} // namespace

BENCHMARK(BM_PlaneResultActivationBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
