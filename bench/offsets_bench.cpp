// The offsets program's angle dialog (31510) on a measurement event while
// the target follows the telescope: the angles, the station (ten tries a
// value at most), the angle offset computed and the fields set, no draw,
// beside the bare reads of the same values on the simulated instrument, in
// one run. "ratio" is the event's median over the bare reads'.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/height/AngleOffsetMeasDlgC.h"
#include "app/programs/height/ChineseOffsetMeasureApplC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
class OffsetsBenchRigT : public simbench::InstrumentRigC
{
public:
    OffsetsBenchRigT() : simbench::InstrumentRigC("orla-offsets-bench") {}
    ~OffsetsBenchRigT() { CodeListManagerC::destroyInstance(); }
    OffsetsBenchRigT(const OffsetsBenchRigT&) = delete;
    OffsetsBenchRigT& operator=(const OffsetsBenchRigT&) = delete;
};

void BM_AngleOffsetEventBesideBareReads(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 1000;
    std::vector<double> event;
    std::vector<double> bare;
    double sink = 0.0;
    for (auto _ : state)
    {
        OffsetsBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysValue(84, 100.0, false);
        devSetSysValue(85, 200.0, false);
        devSetSysValue(86, 10.0, false);
        devSetSysValue(88, 1.5, false);
        devSetSysValue(87, 1.5, false);
        {
            ChineseOffsetMeasureApplC application;
            AngleOffsetMeasDlgC dialog(&application);
            dialog.activate();
            dialog.takeSidePoint(0.0, 1.5707963267948966, 10.0);
            for (int i = 0; i < samples; ++i)
            {
                MeasurementEvtC measured;
                CommandC* command = nullptr;
                auto start = simbench::ClockT::now();
                dialog.handleEvent(&measured, command);
                event.push_back(simbench::microsSince(start));
                delete command;

                start = simbench::ClockT::now();
                for (const unsigned short id : {21, 22, 84, 85, 86, 88})
                {
                    double display = 0.0;
                    double value = 0.0;
                    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                bare.push_back(simbench::microsSince(start));
            }
            if (!application.getAngleCalc().isResultValid())
                state.SkipWithError("the target was not computed");
            dialog.deactivate();
        }
    }
    benchmark::DoNotOptimize(sink);
    const double eventUs = benchsupport::median(event);
    const double bareUs = benchsupport::median(bare);
    state.counters["event_median_us"] = eventUs;
    state.counters["bare_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? eventUs / bareUs : 0.0;
}
BENCHMARK(BM_AngleOffsetEventBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
