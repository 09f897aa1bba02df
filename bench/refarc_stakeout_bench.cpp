// The reference arc's stake-out (11975): one refresh on a measurement event
// (the reads of the angles, the distance state, the horizontal distance and
// the measured point, the point reduced against the arc, the values to go,
// the angle to turn, the direction words and the stake-out graph) beside
// the bare reads of the same values, read as the refresh reads them, on
// the simulated instrument aimed at a prism 100 m north, the start of a
// circle of radius 10 about a centre 10 m short of it, in one run. "ratio"
// is the refresh's median over the bare reads'.
#include <benchmark/benchmark.h>

#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/reference/RArcStoMeaDlgC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
// The stake-out with its first activation's target and its measure
// softkey's work reachable.
class BenchArcStoMeaDlgC : public RArcStoMeaDlgC
{
public:
    using RArcStoMeaDlgC::afterActivation;
    using RLiStoBaseDlgC::measure;
};

void BM_RefArcStakeoutRefreshBesideBareReads(benchmark::State& state)
{
    simbench::RefreshTimingC timing;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-refarc-stakeout-bench");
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
        data->setAppSubId(RLIDataC::SUB_ID_ARC);
        data->setArcMethod(3);
        data->setArcStakeMethod(2);
        data->setStep(24);
        data->setRadius(10.0);
        data->points[0].setId("C");
        data->points[0].easting = 0.0;
        data->points[0].northing = 90.0;
        data->points[0].height = 0.0;
        data->points[1].setId("S");
        data->points[1].easting = 0.0;
        data->points[1].northing = 100.0;
        data->points[1].height = 0.0;
        data->pointAlong = 0.3;
        data->pointOffset = 0.1;
        {
            BenchArcStoMeaDlgC dialog;
            dialog.afterActivation();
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
                MeasurementEvtC event;
                CommandC* command = nullptr;
                timing.refresh([&] { dialog.handleEvent(&event, command); });
                delete command;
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
            state.counters["along_to_go"] = dialog.getAlongToGo();
        }
        RLIDataC::release();
    }
    timing.report(state);
}
} // namespace

BENCHMARK(BM_RefArcStakeoutRefreshBesideBareReads)->Iterations(1)->Unit(benchmark::kMillisecond);
