// The reference plane's stake-out refresh on a measurement event (the foot
// point taken as the target, the repeated reads of the angles, the
// horizontal distance, the measured point and the station, the instrument
// height, the azimuth, the reduced distance, the angle to turn, the
// differences and the stake-out graph) beside the bare reads of the same
// system values, on the simulated instrument aimed at a prism 100 m north,
// in one run. "ratio" is the refresh's median over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepStoDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_RefPlaneStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-refplane-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        devSetSysValue(523, -10.0, false);
        devSetSysValue(524, 30.0, false);
        RefPlaneStateT* plane = getRefPlaneState();
        plane->foot.easting = 1.5;
        plane->foot.northing = 98.0;
        plane->foot.height = 0.2;
        {
            RepStoDlgC dialog(plane);
            // Its ppm and face read as on opening; the distance the dialog
            // cleared measured again.
            dialog.activate();
            if (runDistanceMeasurement(RefPlaneStateT::PROGRAM_CODE) != 1)
            {
                state.SkipWithError("the distance measurement failed");
                releaseRefPlaneState();
                break;
            }
            // Both sides read through the repeated read, as the refresh does.
            static const unsigned short retried[] = {21, 22, 32, 81, 82, 83, 84, 85, 86};
            double sink = 0.0;
            MeasurementEvtC event;
            for (int i = 0; i < timing.samples(); ++i)
            {
                timing.refresh([&] {
                    CommandC* command = nullptr;
                    dialog.handleEvent(&event, command);
                    delete command;
                });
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
                });
            }
            benchmark::DoNotOptimize(sink);
            state.counters["angle_to_turn"] = dialog.getAngleToTurn();
            state.counters["distance_to_go"] = dialog.getDistanceToGo();
        }
        releaseRefPlaneState();
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_RefPlaneStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
