// The stake-out compute dialog's refresh on a measurement event (the reads
// of angles, distances and the measured point, the computation of the
// differences, the direction words and the stake-out graph) beside the bare
// reads of the same thirteen system values, on the simulated instrument
// aimed at a prism 100 m north, in one run. "ratio" is the refresh's median
// over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/DevFacade.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "app/programs/survey/StoComputeDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_StakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-stakeout-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        simbench::setBenchStationAtOrigin();
        if (runDistanceMeasurement(106) != 1)
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        StakeOutApplC application;
        StakeoutCalcC& calc = application.getCalc();
        calc.init();
        calc.m_targetId.assignNarrow("D1");
        calc.m_target = {1.5, 98.0, 0.3};
        StoComputeDlgC dialog(&application);
        // The distance cleared by the dialog's construction: measured again.
        runDistanceMeasurement(106);
        static const unsigned short current[] = {21, 22, 31, 32, 33, 81, 82, 83};
        static const unsigned short atDistance[] = {21, 22, 31, 32, 33};
        double sink = 0.0;
        for (int i = 0; i < timing.samples(); ++i)
        {
            timing.refresh([&] { dialog.refreshDisplay(); });
            timing.bareReads([&] {
                double display = 0.0;
                double value = 0.0;
                for (unsigned short id : current)
                {
                    devGetSysValue(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                for (unsigned short id : atDistance)
                {
                    devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, value);
                    sink += value;
                }
            });
        }
        benchmark::DoNotOptimize(sink);
        state.counters["delta_easting"] = calc.m_deltaEasting;
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_StakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
