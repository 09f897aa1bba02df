// The reference line's measuring dialog on a measurement event in tracking
// (the reads of angles, status and the measured point, twice, and the
// reduction against the line) beside the bare reads of the same values, on
// the simulated instrument after a distance to its prism, in one run. The
// plan view is not drawn: the rig has no widget tree. "ratio" is the
// event's median over the bare reads'.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefMeaDlgC.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_RefLineMeasureEventBesideBareReads(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 2000;
    std::vector<double> event;
    std::vector<double> bare;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-refline-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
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
            static const unsigned short values[] = {21, 22, 81, 82, 83, 81, 82, 83};
            double sink = 0.0;
            for (int i = 0; i < samples; ++i)
            {
                auto start = simbench::ClockT::now();
                command = nullptr;
                dialog.handleEvent(&measured, command);
                delete command;
                event.push_back(simbench::microsSince(start));

                start = simbench::ClockT::now();
                double display = 0.0;
                double value = 0.0;
                sink += devGetStatusOr(160, 0) + devGetStatusOr(161, 0) + devGetStatusOr(160, 0);
                for (unsigned short id : values)
                {
                    devGetSysValue(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                bare.push_back(simbench::microsSince(start));
            }
            benchmark::DoNotOptimize(sink);
            state.counters["along"] = dialog.getAlong();
            devSetStatus(161, 0);
        }
        RLIDataC::release();
    }
    const double eventUs = benchsupport::median(event);
    const double bareUs = benchsupport::median(bare);
    state.counters["event_median_us"] = eventUs;
    state.counters["bare_reads_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? eventUs / bareUs : 0.0;
}
} // namespace

BENCHMARK(BM_RefLineMeasureEventBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
