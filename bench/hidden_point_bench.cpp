// The hidden point's measurement event in the second-reflector dialog
// (3201): the angles, the live (relation 22) and the measured (relation 23)
// refresh with the second copies, fields only, no draw, beside the bare
// reads of the same values on the simulated instrument, in one run. "ratio"
// is the event's median over the bare reads'.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/height/HiddenPointApplC.h"
#include "app/programs/height/HipCoordPointC.h"
#include "app/programs/height/HipMeasDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
// Times a dialog's handling of a measurement event against direct reads of system values, taking
// both in turn within each sample so that they meet the same conditions. The rig brings up the
// simulated instrument and must stay alive around the application and the dialog. The samples go
// into two vectors, and their medians and the ratio become the counters.
class HiddenPointBenchRigT : public simbench::InstrumentRigC
{
public:
    HiddenPointBenchRigT() : simbench::InstrumentRigC("orla-hidden-point-bench") {}
    // This body runs before the base class destructor, so the code list manager goes while the rig
    // still stands.
    ~HiddenPointBenchRigT() { CodeListManagerC::destroyInstance(); }
    HiddenPointBenchRigT(const HiddenPointBenchRigT&) = delete;
    HiddenPointBenchRigT& operator=(const HiddenPointBenchRigT&) = delete;
};

void BM_HiddenPointEventBesideBareReads(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 1000;
    std::vector<double> event;
    std::vector<double> bare;
    double sink = 0.0;
    for (auto _ : state)
    {
        HiddenPointBenchRigT rig;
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
            // The inner block destroys the dialog and then the application before the rig goes at
            // the end of the iteration.
            HiddenPointApplC application(HiddenPointApplC::START_FUNCTION_MENU);
            // Point 0 is set by hand, since no measurement is made for it before the second dialog
            // opens.
            application.getCalc().setMeasuredPoint(0, HipCoordPointC(0.0, 10.0, 0.0));
            HipMeasDlgC dialog(HipMeasDlgC::SECOND_DIALOG, application);
            dialog.activate();
            // Set again after activate(), so the samples start from 1 whatever the activation did
            // to it.
            devSetStatus(160, 1);
            for (int i = 0; i < samples; ++i)
            {
                MeasurementEvtC measured;
                CommandC* command = nullptr;
                // The clock starts after the event is built and stops before the returned command
                // is deleted, so neither is in the sample.
                auto start = simbench::ClockT::now();
                dialog.handleEvent(&measured, command);
                event.push_back(simbench::microsSince(start));
                // The command belongs to this loop; if the dialog returned none, the pointer is
                // still null and delete does nothing.
                delete command;

                start = simbench::ClockT::now();
                for (const VALUE_RELATION relation : {VALUE_CURRENT, VALUE_LAST_MEASUREMENT})
                    for (const unsigned short id : {21, 22, 31, 32, 33, 81, 82, 83})
                    {
                        // Ids 21 and 22 are read for the current relation only, which makes 8 + 6
                        // = 14 reads per sample.
                        if ((id == 21 || id == 22) && relation != VALUE_CURRENT)
                            continue;
                        double display = 0.0;
                        double value = 0.0;
                        getSysValueOrInvalid(id, relation, display, value);
                        sink += value;
                    }
                bare.push_back(simbench::microsSince(start));
            }
            dialog.deactivate();
        }
    }
    // Using the sum keeps the compiler from discarding the bare reads.
    benchmark::DoNotOptimize(sink);
    const double eventUs = benchsupport::median(event);
    const double bareUs = benchsupport::median(bare);
    state.counters["event_median_us"] = eventUs;
    state.counters["bare_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? eventUs / bareUs : 0.0;
}
// One iteration suffices because the samples are repeated inside it. The time the framework prints
// also covers the rig's setup, so the counters are the figures to compare.
BENCHMARK(BM_HiddenPointEventBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
