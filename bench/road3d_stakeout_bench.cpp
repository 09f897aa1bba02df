// The road 3D stake-out on a measurement event, on the simulated instrument
// with a 200-element alignment (straights, spirals and arcs between the
// lead lines): (a) the dialog's computation (StakeRoadDlgC::computeValues:
// the design point at the station, AlignmentC::stakeRoadValues for the
// measured point, the offset's sign and the five words) beside (b)
// AlignmentC::stakeRoadValues alone for the same point; (c) the quick
// refresh of a measurement event (the reads of the angles, the turn and the
// distance to go with their words) beside (d) the bare reads of system
// values 21 and 22. "ratio_compute" is (a) over (b) (goal 1.2 at most),
// "ratio_refresh" (c) over (d); medians of many samples.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/StakeRoadDlgC.h"
#include "app/services/GmpGeometry.h"
#include "app/services/MeasuredValues.h"
#include "bench/support/RoadBenchSupport.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_StakeOutComputationBesideTheKernel(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 2000;
    std::vector<double> compute, kernel, refresh, bare;
    double sink = 0.0;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-road3d-stake-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        for (const unsigned short id : {84, 85, 86})
            devSetSysValue(id, 0.0, false);
        Road3DApplC application;
        AlignmentC& alignment = application.getData().getAlignment();
        roadbench::buildRoad(alignment.horizontalPath());
        alignment.setRightWidth(3.5);
        alignment.setUseProfile(0);
        alignment.setFixedHeight(100.0);
        alignment.setStartChainage(4000.0);
        alignment.setInterval(20.0);
        alignment.setReferenceMode(AlignmentC::REFERENCE_RIGHT);
        alignment.loadStationPosition();
        // A point 0.3 m beside the station's design point.
        PathC& path = alignment.horizontalPath();
        const double c = alignment.currentChainage();
        path.segmentAtChainage(c);
        GmpPointC near;
        path.currentSegment()->pointAt(c - path.chainageAtSegmentStart(), 3.8, &near, PATH_HORIZONTAL);
        const RoadPoint3DC measured(near.getX(), near.getY(), 99.9);

        StakeRoadDlgC dialog;
        dialog.setApplication(&application);
        dialog.setTarget(near.getX(), near.getY(), 99.9);
        RoadPoint3DC design;
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            dialog.computeValues();
            compute.push_back(simbench::microsSince(start));
            sink += dialog.getOffset();

            double angle = 0.0, distance = 0.0, chainage = 0.0, offset = 0.0, height = 0.0;
            start = simbench::ClockT::now();
            alignment.stakeRoadValues(measured, design, angle, distance, chainage, offset, height);
            kernel.push_back(simbench::microsSince(start));
            sink += offset;

            // The telescope still on the first event after a key: the
            // quick refresh.
            dialog.resetRefreshCounter();
            CommandC* command = nullptr;
            start = simbench::ClockT::now();
            dialog.onMeasurementEvent(nullptr, command);
            refresh.push_back(simbench::microsSince(start));
            delete command;
            sink += dialog.getAngleDifference();

            start = simbench::ClockT::now();
            for (const unsigned short id : {21, 22})
            {
                double display = 0.0;
                double value = 0.0;
                getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
                sink += value;
            }
            bare.push_back(simbench::microsSince(start));
        }
        if (!(dialog.getOffset() < INVALID_DOUBLE))
            state.SkipWithError("the stake-out computed no offset");
    }
    benchmark::DoNotOptimize(sink);
    simbench::reportMediansBeside(state, "compute_median_us", compute, "kernel_median_us", kernel, "ratio_compute");
    simbench::reportMediansBeside(state, "refresh_median_us", refresh, "bare_reads_median_us", bare, "ratio_refresh");
}
} // namespace

BENCHMARK(BM_StakeOutComputationBesideTheKernel)->Iterations(1)->Unit(benchmark::kMillisecond);
