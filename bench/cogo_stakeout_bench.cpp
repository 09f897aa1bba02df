// The COGO stake-out's refresh on a measurement event (the target taken
// from the task, the repeated reads of the angles, the horizontal distance,
// the measured point and the station, the angle to turn, the reduced
// distance and the differences to go, the direction words and the
// stake-out graph) beside the bare reads of the same system values and the
// station's text, on the simulated instrument aimed at a prism 100 m north,
// in one run. "ratio" is the refresh's median over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/DevFacade.h"
#include "app/programs/cogo/COGOApplC.h"
#include "app/programs/cogo/COGOStoDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_CogoStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-cogo-stakeout-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        simbench::setBenchStationAtOrigin();
        devSetSysValue(523, -10.0, false);
        devSetSysValue(524, 30.0, false);
        COGOApplC application;
        application.m_task = COGO_TASK_TRAVERSE;
        application.m_point2 = CoordPointC(98.0, 1.5, INVALID_DOUBLE, 4);
        COGOStoDlgC dialog(&application);
        // Its ppm and face read as on opening; the distance the dialog
        // cleared measured again.
        dialog.activate();
        if (runDistanceMeasurement(125) != 1)
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        // Both sides read through the repeated read, as the refresh does.
        static const unsigned short retried[] = {21, 22, 32, 81, 82, 83, 84, 85, 86};
        double sink = 0.0;
        for (int i = 0; i < timing.samples(); ++i)
        {
            timing.refresh([&] { dialog.refresh(); });
            timing.bareReads([&] {
                double display = 0.0;
                double value = 0.0;
                for (unsigned short id : retried)
                {
                    getSysValueRetry(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                devGetSysValue(88, VALUE_CURRENT, display, value);
                sink += value;
                char station[DEV_SYS_TEXT_SIZE] = {};
                devGetSysAscii(912, station);
                sink += station[0];
            });
        }
        benchmark::DoNotOptimize(sink);
        state.counters["angle_to_turn"] = dialog.getAngleToTurn();
        state.counters["reduced_distance"] = dialog.getReducedDistance();
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_CogoStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
