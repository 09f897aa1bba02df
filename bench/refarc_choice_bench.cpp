// The reference arc's choice of arc (11820) entered: the dialog built and
// shown, its first activation computing both arcs of start, end and radius
// (centre and clockwise length each), and both pages drawn and handed to
// the display (each with its arc view), beside the same work done bare: the
// same values read from the data object, the two pages' pixels drawn with
// the display's own primitives (as the dialog drew them once, untimed) and
// each frame handed to the display. Entries and bare ones take turns;
// "ratio" is the entry's median over the bare one's; "without_drawing_us"
// the entry without its two frames; "replay_same_frame" 1 when the bare
// drawing gives the dialog's frame. The device services are the test
// doubles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/graphics/DialogWdgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcDefineDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "bench/support/SerialBenchSupport.h"

namespace
{
// Microseconds the work took.
template <class F>
double racbenchMicros(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_RefArcChoiceActivationBesideBareFrames(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state, true);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    framebench::RecordingDcC& recorder = *stage.recorder();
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
    const int samples = brief ? 20 : 2000;
    auto draw = [&](DialogWdgC* tree) {
        dc.setFullRedraw();
        CommandC* pass = nullptr;
        tree->passEvent(&dc, pass);
        delete pass;
        dc.flush();
    };
    // Entered as the program does on the step: a new dialog each time, both
    // arcs computed at its first activation, both pages drawn.
    auto enter = [&](bool drawn) {
        RefArcResultChoiceStartEndRadiusDlgC dialog(nullptr);
        if (!dialog.show())
        {
            built = false;
            return;
        }
        dialog.activate();
        if (drawn)
        {
            auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
            draw(tree);
            tree->nextPage();
            draw(tree);
        }
        dialog.deactivate();
        dialog.hide();
    };
    // The values the entry reads, read bare.
    auto readValues = [&] {
        double sink = data->getRadius() + data->getSignedRadius() + data->getArcMethod();
        for (int i = 1; i <= 2; ++i)
            sink += data->points[i].easting + data->points[i].northing + data->points[i].height + data->points[i].source;
        sink += data->station.easting + data->station.northing;
        benchmark::DoNotOptimize(sink);
    };
    // Untimed: the two frames noted as the entry draws them, and the second
    // frame kept to check the bare drawing against.
    recorder.startRecording();
    enter(true);
    recorder.stopRecording();
    const std::vector<std::uint8_t> entered(dc.getFrameBuffer(), dc.getFrameBuffer() + dc.getFrameBytes());
    dc.setFullRedraw();
    stage.fullRedrawMicros(1);
    recorder.replay();
    const bool same = std::memcmp(entered.data(), dc.getFrameBuffer(), entered.size()) == 0;
    std::vector<double> activation;
    std::vector<double> bare;
    std::vector<double> building;
    for (auto _ : state)
    {
        for (int i = 0; i < samples && built; ++i)
        {
            activation.push_back(racbenchMicros([&] { enter(true); }));
            bare.push_back(racbenchMicros([&] {
                readValues();
                recorder.replay();
            }));
            building.push_back(racbenchMicros([&] { enter(false); }));
        }
    }
    if (!built)
        state.SkipWithError("dialog 11820 not built");
    RLIDataC::release();
    CodeListManagerC::destroyInstance();
    FSStorageC::destroyInstance();
    state.counters["drawing_calls"] = static_cast<double>(recorder.callCount());
    state.counters["replay_same_frame"] = same ? 1.0 : 0.0;
    state.counters["without_drawing_us"] = benchsupport::median(building);
    const double entry = benchsupport::median(activation);
    const double reference = benchsupport::median(bare);
    state.counters["activation_median_us"] = entry;
    state.counters["bare_frames_median_us"] = reference;
    state.counters["ratio"] = reference > 0.0 ? entry / reference : 0.0;
}
} // namespace

BENCHMARK(BM_RefArcChoiceActivationBesideBareFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
