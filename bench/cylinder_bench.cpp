// The cylinder offset's measure-and-compute key (15763: the readiness
// check, the distance, the station read and the centre and radius) to the
// centre the results show, beside the bare distance measurement, on the
// simulated instrument aimed at a prism 100 m north, in one run. "ratio" is
// the key's median over the bare measurement's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/CylinderOffsetMeasDlgC.h"
#include "app/programs/height/OffsetMeasureApplC.h"
#include "app/services/MeasurementWrappers.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
void BM_CylinderMeasureAndComputeBesideBareDistance(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 200;
    std::vector<double> key;
    std::vector<double> bare;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-cylinder-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        simbench::setBenchStationAtOrigin();
        OffsetMeasureApplC application;
        CylinderOffsetMeasDlgC dialog(&application);
        // The tangents a tenth of a radian either side of the prism.
        dialog.onMeasurementEvent();
        const double hz = devGetSysValueOr(21, 0.0);
        const double v = devGetSysValueOr(22, 1.5707963267948966);
        dialog.setCurrentAngles(hz - 0.1, v);
        dialog.takeTangent(true);
        dialog.setCurrentAngles(hz + 0.1, v);
        dialog.takeTangent(false);
        dialog.onMeasurementEvent();
        double sink = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            if (!dialog.measureAndCompute())
            {
                state.SkipWithError("the measure-and-compute key measured nothing");
                break;
            }
            sink += application.getCalc().getCentre().getNorthing();
            key.push_back(simbench::microsSince(start));

            start = simbench::ClockT::now();
            if (runDistanceMeasurement(OffsetMeasureApplC::PROGRAM_CODE) != 1)
            {
                state.SkipWithError("the distance measurement failed");
                break;
            }
            bare.push_back(simbench::microsSince(start));
        }
        benchmark::DoNotOptimize(sink);
        state.counters["centre_northing"] = application.getCalc().getCentre().getNorthing();
        state.counters["radius"] = application.getCalc().getRadius();
    }
    simbench::reportMediansBeside(state, "key_median_us", key, "bare_distance_median_us", bare, "ratio");
}
} // namespace

BENCHMARK(BM_CylinderMeasureAndComputeBesideBareDistance)->Iterations(1)->Unit(benchmark::kMillisecond);
