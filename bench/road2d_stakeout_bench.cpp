// The road 2D stake-out's refresh on a measurement event (the stake point of
// chainage 30, 2.5 left, on a spiral by the clothoid series; the repeated
// reads of the angles, distances, target and station; the turn, the
// distances and offsets to go with their direction words; the stake-out
// graph) beside the bare reads of the same system values and the station's
// text, on the simulated instrument, in one run. "ratio" is the refresh's
// median over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadStoDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_Road2DStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-road2d-stakeout-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        simbench::setBenchStationAtOrigin();
        devSetSysValue(523, -10.0, false);
        devSetSysValue(524, 30.0, false);
        RoadApplC application;
        Road2DDataT& d = application.getData();
        // A spiral turning left from (20, 30), starting straight: radius
        // 150, A 75, length 37.5.
        d.setElementKind(ROAD2D_SPIRAL);
        d.startPoint.set(20.0, 30.0, 0.0);
        d.endPoint.set(42.92671063533767, 59.64226672599494, 0.0);
        d.radius = 150.0;
        d.spiralParameter = 75.0;
        d.elementLength = 37.5;
        d.curveDirection = 0;
        d.spiralStartsAtCurve = 0;
        d.startChainage = 0.0;
        d.stakeStartChainage = 0.0;
        d.chainageInterval = 10.0;
        d.leftOffset = 2.5;
        d.stakeHeight = 1.5;
        RoadStoDlgC dialog(&application);
        d.stationIndex = 3;
        d.updateStakeChainage();
        d.setStakeSide(ROAD2D_SIDE_LEFT);
        // The corrections and face read as on opening; the distance the
        // dialog cleared measured again.
        dialog.activate();
        if (runDistanceMeasurement(Road2DDataT::PROGRAM_CODE) != 1)
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        d.noDistance = 0;
        double sink = 0.0;
        for (int i = 0; i < timing.samples(); ++i)
        {
            timing.refresh([&] {
                MeasurementEvtC event;
                CommandC* command = nullptr;
                dialog.handleEvent(&event, command);
                delete command;
            });
            // The same reads: Hz, V and the distances through the repeated
            // read and once directly, the target, the station and its text.
            timing.bareReads([&] {
                double display = 0.0;
                double value = 0.0;
                for (unsigned short id : {21, 22, 31, 32, 33})
                {
                    getSysValueRetry(id, VALUE_CURRENT, display, value);
                    sink += value;
                    getSysValueOrInvalid(id, VALUE_LAST_MEASUREMENT, display, value);
                    sink += value;
                }
                for (unsigned short id : {81, 82, 83, 84, 85, 86, 88})
                {
                    getSysValueRetry(id, VALUE_CURRENT, display, value);
                    sink += value;
                }
                char station[DEV_SYS_TEXT_SIZE] = {};
                devGetSysAscii(912, station);
                sink += station[0];
            });
        }
        benchmark::DoNotOptimize(sink);
        state.counters["stake_east"] = d.stakePoint.east;
        state.counters["turn"] = d.turnAngle;
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_Road2DStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
