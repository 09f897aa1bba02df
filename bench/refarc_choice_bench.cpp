// The reference arc's choice of arc (11820) entered: the dialog built and
// shown, its first activation computing both arcs of start, end and radius
// (centre and clockwise length each), and both pages drawn and handed to
// the display (each with its arc view), beside a full-frame redraw of the
// level dialog (2300), in one run. "ratio" is the entry's mean over the
// full redraw's; "without_drawing_us" the same entry without the two
// frames. The device services are the test doubles.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/graphics/DialogWdgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcDefineDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/DisplayBenchSupport.h"

namespace
{
void BM_RefArcChoiceActivationBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    double activation = 0.0;
    double building = 0.0;
    double full = 0.0;
    RLIDataC* data = RLIDataC::getInstance();
    if (data == nullptr)
    {
        state.SkipWithError("no reference line data");
        return;
    }
    // Start (E 0, N 0), end (E 10, N 0), radius 10: the short and the long
    // arc.
    data->setArcMethod(5);
    data->setRadius(10.0);
    data->setSignedRadius(10.0);
    data->points[1].easting = 0.0;
    data->points[1].northing = 0.0;
    data->points[1].height = 0.0;
    data->points[1].source = 2;
    data->points[2].easting = 10.0;
    data->points[2].northing = 0.0;
    data->points[2].height = 0.0;
    data->points[2].source = 2;
    data->station.easting = 3.0;
    data->station.northing = -4.0;
    bool built = true;
    const int count = brief ? 20 : 2000;
    auto draw = [&](DialogWdgC* tree) {
        dc.setFullRedraw();
        CommandC* pass = nullptr;
        tree->passEvent(&dc, pass);
        delete pass;
        dc.flush();
    };
    for (auto _ : state)
    {
        activation = displaybench::meanMicros(count, [&] {
            // A new dialog each time, as the program builds one on entering
            // the step: both arcs are computed at its first activation.
            RefArcResultChoiceStartEndRadiusDlgC dialog(nullptr);
            if (!dialog.show())
            {
                built = false;
                return;
            }
            dialog.activate();
            auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
            draw(tree);
            tree->nextPage();
            draw(tree);
            dialog.deactivate();
            dialog.hide();
        });
        // The same without drawing: what the two frames leave.
        building = displaybench::meanMicros(count, [&] {
            RefArcResultChoiceStartEndRadiusDlgC dialog(nullptr);
            if (!dialog.show())
                return;
            dialog.activate();
            dialog.deactivate();
            dialog.hide();
        });
        full = stage.fullRedrawMicros(count);
    }
    if (!built)
        state.SkipWithError("dialog 11820 not built");
    RLIDataC::release();
    CodeListManagerC::destroyInstance();
    FSStorageC::destroyInstance();
    state.counters["activation_us"] = activation;
    state.counters["without_drawing_us"] = building;
    state.counters["full_redraw_us"] = full;
    state.counters["ratio"] = full > 0.0 ? activation / full : 0.0;
}
} // namespace

BENCHMARK(BM_RefArcChoiceActivationBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
