// The reference line's stake-out by along and offset: its refresh on a
// measurement event (the reads of the angles, the distance state, the
// horizontal distance and the measured point, the point reduced against
// the line, the values to go, the angle to turn, the five direction words
// and the stake-out graph) beside the bare reads of the same values, read
// as the refresh reads them, on the simulated instrument aimed at a prism
// 100 m north, in one run. "ratio" is the refresh's median over the bare
// reads'.
#include <benchmark/benchmark.h>

#include "app/framework/DevFacade.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiStoPointDlgC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
// The stake-out dialog with its measure softkey's work reachable.
class BenchStoMeaDlgC : public RLiStoMeaDlgC
{
public:
    using RLiStoMeaDlgC::RLiStoMeaDlgC;
    using RLiStoBaseDlgC::measure;
};

void BM_RefLineStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-refline-stakeout-bench");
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
        RLIDataC* data = RLIDataC::getInstance();
        if (data == nullptr)
        {
            state.SkipWithError("no data object");
            break;
        }
        data->setAppId(115);
        data->setAppSubId(RLIDataC::SUB_ID_LINE);
        // A line past the prism, the wanted point beside it.
        data->points[0].setId("B1");
        data->points[0].easting = -3.0;
        data->points[0].northing = 0.0;
        data->points[0].height = 0.0;
        data->points[1].setId("B2");
        data->points[1].easting = -1.0;
        data->points[1].northing = 200.0;
        data->points[1].height = 0.5;
        data->pointAlong = 98.0;
        data->pointOffset = 4.0;
        data->pointHeightDiff = 0.2;
        {
            BenchStoMeaDlgC dialog(*data);
            dialog.measure();
            if (!dialog.isDistanceMeasured())
            {
                state.SkipWithError("the distance measurement failed");
                break;
            }
            static const unsigned short ids[] = {21, 22, 32, 81, 82, 83};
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
        RLIDataC::release();
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_RefLineStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
