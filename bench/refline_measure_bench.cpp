// The reference line's measuring dialog on a measurement event in tracking,
// as the main loop handles it: the reads of angles, status and the measured
// point (twice), the reduction against the line, and the dialog drawn on its
// plan page and handed to the display, beside the same work done bare: the
// same values read, the same pixels drawn with the display's own primitives
// (those an event drew a reading before, noted untimed) and the frame
// handed to the display; on the simulated instrument after a distance to
// its prism, in one run. Before each sample the telescope is turned a
// little (within the prism's beam) and the next angle reading awaited,
// untimed, so every event meets a point that moved and the plan view
// repaints, as it does while the prism is carried; the samples are events
// and bare ones in turn. "ratio" is the event's median over the bare one's;
// the bare frame draws texts made ready and formats nothing, less than any
// program must do, so "fair_ratio" sets the event beside the bare frame plus
// the one format an event cannot avoid: the changed value (the offset)
// printed once as its field prints it, cold. The event's two parts are
// given on their own (reads and reduction; the dialog drawn), and
// "plan_repaints" counts the events that repainted the plan view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/displays/RefLineGraphWdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "bench/support/SimBenchSupport.h"
#include "bench/support/UiBenchSupport.h"

namespace
{
constexpr double RLMBENCH_HALF_PI = 1.5707963267948966;
// Telescope steps across the prism 100 m away: at most 1.5 cm, inside the
// EDM's beam, so the distance stays valid.
constexpr double RLMBENCH_STEPS[] = {0.0, 0.00005, 0.0001, 0.00015, 0.0001, 0.00005, 0.0, -0.00005,
                                     -0.0001, -0.00015, -0.0001, -0.00005};
constexpr int RLMBENCH_ANGLE_WAIT_MS = 2000;

// The instrument tree's bitmap folder linked into the rig's root, for the
// plan view's pictures; false when it could not be.
bool rlmbenchLinkBitmaps(const std::string& rigBase)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directory_symlink(fs::path(ORLA_RESOURCE_DIR) / "Application Data",
                                 fs::path(rigBase) / "Application Data", ec);
    return !ec;
}

double rlmbenchHz()
{
    double display = 0.0;
    double value = 0.0;
    return devGetSysValue(21, VALUE_CURRENT, display, value) == 0 ? value : 0.0;
}

// The plan view on the dialog's shown page; none when it is not there.
RefLineGraphWdgC* rlmbenchPlan(const DialogWdgC& tree)
{
    PageWdgC* page = tree.getCurrentPage();
    std::int16_t index = 0;
    if (page == nullptr || !page->findChildByAdgetId(RLiRefMeaDlgC::GRAPHIC, index))
        return nullptr;
    return dynamic_cast<RefLineGraphWdgC*>(page->getChild(index));
}

void BM_RefLineMeasureEventBesideBareFrame(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 400;
    std::vector<double> event;
    std::vector<double> bare;
    // The bare frame with the changed value formatted.
    std::vector<double> fairBare;
    // The event's two parts: reads and reduction; the dialog drawn.
    std::vector<double> reduction;
    std::vector<double> drawing;
    int repaints = 0;
    double calls = 0.0;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-refline-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        const bool linked = rlmbenchLinkBitmaps(rig.base());
        uibench::EnglishDisplayC display(true);
        if (!linked || !display.ready())
        {
            state.SkipWithError("no English layout or bitmap folder");
            break;
        }
        QuillColorTessmarkDcC& dc = display.dc();
        framebench::RecordingDcC& recorder = *display.recorder();
        devSetSysAscii(913, "Bench");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        RLIDataC* data = RLIDataC::getInstance();
        if (data == nullptr)
        {
            state.SkipWithError("no data object");
            break;
        }
        data->setAppId(115);
        data->setAppSubId(3);
        data->points[0].easting = 0.0;
        data->points[0].northing = 0.0;
        data->points[0].height = 0.0;
        data->points[1].easting = 0.0;
        data->points[1].northing = 100.0;
        data->points[1].height = 0.0;
        data->setLineLength(100.0);
        {
            RLiRefMeaDlgC dialog;
            DialogWdgC* tree = dialog.show() ? dynamic_cast<DialogWdgC*>(dialog.getWidget()) : nullptr;
            if (tree == nullptr)
            {
                state.SkipWithError("dialog 5630 not built");
                break;
            }
            dialog.activate();
            tree->nextPage();
            RefLineGraphWdgC* plan = rlmbenchPlan(*tree);
            if (plan == nullptr)
            {
                state.SkipWithError("no plan view on the dialog's second page");
                break;
            }
            // A distance measured in the dialog (key 25); tracking then
            // reads twice on each event.
            CommandC* command = nullptr;
            KeyEvtC distance(KEY_TRIGGER_2, 0);
            dialog.handleEvent(&distance, command);
            delete command;
            command = nullptr;
            if (!dialog.isDistanceMeasured())
            {
                state.SkipWithError("the distance measurement failed");
                break;
            }
            devSetStatus(161, 9);
            MeasurementEvtC measured;
            dialog.handleEvent(&measured, command);
            delete command;
            // What the main loop does after an event: the top dialog drawn
            // and handed to the display.
            auto drawn = [&] {
                CommandC* pass = nullptr;
                tree->draw(&dc, pass);
                delete pass;
                dc.flush();
            };
            dc.setFullRedraw();
            drawn();
            static const unsigned short values[] = {21, 22, 81, 82, 83, 81, 82, 83};
            double sink = 0.0;
            // The telescope turned by the table's step (and a hair more for
            // the bare turn), its next reading awaited.
            auto turned = [&](int i, double hair) {
                const double hz = rlmbenchHz();
                const double step = RLMBENCH_STEPS[static_cast<std::size_t>(i / 2) % std::size(RLMBENCH_STEPS)];
                rig.sim().mainBoard()->aim(step + hair, RLMBENCH_HALF_PI);
                const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(RLMBENCH_ANGLE_WAIT_MS);
                while (rlmbenchHz() == hz && simbench::ClockT::now() < deadline)
                    devWait(1);
            };
            auto handled = [&] {
                command = nullptr;
                dialog.handleEvent(&measured, command);
                delete command;
            };
            for (int i = 0; i < samples; ++i)
            {
                // The event and the bare work take turns, each first after
                // a fresh reading, so both meet the same state.
                if (i % 2 == 0)
                {
                    turned(i, 0.0);
                    auto start = simbench::ClockT::now();
                    const int before = plan->getRepaintCount();
                    handled();
                    const double reduced = simbench::microsSince(start);
                    drawn();
                    event.push_back(simbench::microsSince(start));
                    reduction.push_back(reduced);
                    drawing.push_back(event.back() - reduced);
                    repaints += plan->getRepaintCount() > before ? 1 : 0;
                    continue;
                }
                // Untimed: an event at this turn's place, its drawing noted.
                turned(i, 0.00001);
                recorder.startRecording();
                handled();
                drawn();
                recorder.stopRecording();
                const double changed = dialog.getOffset();
                // Timed after the next reading: the same reads, the noted
                // pixels drawn again and the frame handed to the display.
                turned(i, 0.00002);
                auto start = simbench::ClockT::now();
                double displayValue = 0.0;
                double value = 0.0;
                sink += devGetStatusOr(160, 0) + devGetStatusOr(161, 0) + devGetStatusOr(160, 0);
                for (unsigned short id : values)
                {
                    devGetSysValue(id, VALUE_CURRENT, displayValue, value);
                    sink += value;
                }
                recorder.replay();
                bare.push_back(simbench::microsSince(start));
                char text[32];
                std::snprintf(text, sizeof text, "%8.3f", changed);
                benchmark::DoNotOptimize(text);
                fairBare.push_back(simbench::microsSince(start));
                calls += static_cast<double>(recorder.callCount());
            }
            benchmark::DoNotOptimize(sink);
            state.counters["along"] = dialog.getAlong();
            state.counters["offset"] = dialog.getOffset();
            devSetStatus(161, 0);
        }
        RLIDataC::release();
    }
    state.counters["events"] = static_cast<double>(event.size());
    state.counters["plan_repaints"] = repaints;
    state.counters["reads_reduction_median_us"] = benchsupport::median(reduction);
    state.counters["draw_median_us"] = benchsupport::median(drawing);
    state.counters["bare_drawing_calls_mean"] = bare.empty() ? 0.0 : calls / static_cast<double>(bare.size());
    simbench::reportMediansBeside(state, "event_median_us", event, "bare_frame_median_us", bare, "ratio");
    simbench::reportMediansBeside(state, "event_median_us", event, "fair_bare_frame_median_us", fairBare,
                                  "fair_ratio");
}
} // namespace

BENCHMARK(BM_RefLineMeasureEventBesideBareFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
