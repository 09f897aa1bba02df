// The projection stake-out's refresh on a measurement event (the reads of
// the angles and the measured point, the projection of that point on the
// base line, the values to go, the direction words and the stake-out graph)
// beside the bare reads of the same values (the distance state and five
// system values, read as the refresh reads them), on the simulated
// instrument aimed at a prism 100 m north, in one run. "ratio" is the
// refresh's median over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/cogo/ProDataC.h"
#include "app/programs/cogo/ProStoMeaDlgC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_ProjectionStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-projection-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        if (!simbench::storeBenchJobAtOrigin())
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        // A line through the prism's neighbourhood, a point projected on it.
        ProDataC data;
        FixStringT id;
        id.assignNarrow("B1");
        data.setBasePoint1Id(id);
        id.assignNarrow("B2");
        data.setBasePoint2Id(id);
        id.assignNarrow("P");
        data.setProjectPointId(id);
        if (!data.setProjectionInput(PROJECTION_BASE_POINT_1, -3.0, 0.0, 0.0, false, -1, 0) ||
            !data.setProjectionInput(PROJECTION_BASE_POINT_2, -1.0, 200.0, 0.5, false, -1, 0) ||
            !data.setProjectionInput(PROJECTION_POINT, 4.0, 98.0, 0.2, false, -1, 0))
        {
            state.SkipWithError("the projection input was refused");
            break;
        }
        data.projectPointOnBaseLine();
        ProStoMeaDlgC dialog(&data);
        // The measure softkey: a distance of this dialog.
        CommandC* answer = nullptr;
        dialog.measure(answer);
        delete answer;
        if (!dialog.isMeasured())
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        static const unsigned short ids[] = {21, 22, 81, 82, 83};
        double sink = 0.0;
        for (int i = 0; i < timing.samples(); ++i)
        {
            timing.refresh([&] { dialog.refresh(); });
            timing.bareReads([&] {
                sink += devGetStatusOr(160, 0);
                for (unsigned short v : ids)
                {
                    double display = 0.0;
                    double value = 0.0;
                    getSysValueOrInvalid(v, VALUE_CURRENT, display, value);
                    sink += value;
                }
            });
        }
        benchmark::DoNotOptimize(sink);
        state.counters["offset_to_go"] = dialog.getOffsetToGo();
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_ProjectionStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
