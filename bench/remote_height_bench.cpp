// The remote height's measurement event in the remote dialog (5270, mode
// 0): the reads, computeRemoteHeight and the field values refreshed, no
// draw, beside the bare reads of the same values (Hz, V, slope distance,
// height difference, height) on the simulated instrument, in one run.
// "ratio" is the event's median over the bare reads'.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
class RemoteHeightBenchRigT : public simbench::InstrumentRigC
{
public:
    RemoteHeightBenchRigT() : simbench::InstrumentRigC("orla-remote-height-bench") {}
    // Runs before the base class's destructor, so the code list manager goes while the rig is
    // still up; as the rig is local to the loop body, this also holds when the benchmark is
    // skipped.
    ~RemoteHeightBenchRigT() { CodeListManagerC::destroyInstance(); }
    // A copy's destructor would destroy the shared code list manager a second time.
    RemoteHeightBenchRigT(const RemoteHeightBenchRigT&) = delete;
    RemoteHeightBenchRigT& operator=(const RemoteHeightBenchRigT&) = delete;
};

// Event and bare reads alternate within each round, so a slow spell of the machine falls on both
// series rather than on one.
void BM_RemoteHeightEventBesideBareReads(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 1000;
    std::vector<double> event;
    std::vector<double> bare;
    double sink = 0.0;
    for (auto _ : state)
    {
        RemoteHeightBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        devSetSysValue(87, 1.5, false);
        devSetStatus(160, 1);
        {
            // The dialog is built on this object, so it is declared after it and destroyed before
            // it; the inner scope ends both before the rig.
            RehApplC application;
            application.setBaseOffset(-0.8);
            application.setBase(0.0, 10.0, 0.0);
            RehRemPtDlgC dialog(application, 0);
            dialog.activate();
            for (int i = 0; i < samples; ++i)
            {
                // Built before the clock starts, so the event's construction is not counted.
                MeasurementEvtC measured;
                CommandC* command = nullptr;
                auto start = simbench::ClockT::now();
                dialog.handleEvent(&measured, command);
                event.push_back(simbench::microsSince(start));
                // The sample is already stored, so freeing the command stays untimed; deleting
                // null does nothing when the event gave none.
                delete command;

                start = simbench::ClockT::now();
                for (const unsigned short id : {21, 22, 31, 33, 83})
                {
                    double display = 0.0;
                    double value = 0.0;
                    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                bare.push_back(simbench::microsSince(start));
            }
            dialog.deactivate();
        }
    }
    // Keeps the summed reads in use, so the compiler cannot drop them as dead work.
    benchmark::DoNotOptimize(sink);
    const double eventUs = benchsupport::median(event);
    const double bareUs = benchsupport::median(bare);
    state.counters["event_median_us"] = eventUs;
    state.counters["bare_median_us"] = bareUs;
    // Medians of 30 and 10 give 3; a bare median of zero gives 0 instead of a division by zero.
    state.counters["ratio"] = bareUs > 0.0 ? eventUs / bareUs : 0.0;
}
// One iteration is enough because the samples are taken inside it; the framework's own time also
// covers the rig's set-up, so the counters carry the result.
BENCHMARK(BM_RemoteHeightEventBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
