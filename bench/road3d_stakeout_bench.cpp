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
#include "bench/support/SimBenchSupport.h"

namespace
{
// Elements one after another, each starting where the last ended along its
// end direction.
class ChainT
{
public:
    ChainT() : m_at(0.0, 0.0) {}

    void straight(double length)
    {
        RoadPointC end;
        polarPoint(&end, &m_at, m_direction, length, 0.0);
        auto l = std::make_unique<LineC>();
        l->setFromPoints(m_at, end);
        add(std::move(l));
    }
    void arc(double radius, double length)
    {
        const double theta = m_direction - length / radius;
        GmpPointC centre(m_at.getX() + radius * std::sin(m_direction), m_at.getY() - radius * std::cos(m_direction));
        RoadPointC end(centre.getX() - radius * std::sin(theta), centre.getY() + radius * std::cos(theta));
        auto c = std::make_unique<CurveC>();
        c->setFromPoints(m_at, end, radius);
        add(std::move(c));
    }
    void spiral(double r1, double r2, double length)
    {
        // The end from the clothoid's local coordinates, turned so that the
        // spiral leaves along the current direction.
        SpiralC probe;
        probe.setFromPoints(RoadPointC(0, 0), RoadPointC(length, 1), r1, r2, length);
        double x = 0.0, y = 0.0;
        probe.integrateLocal(x, y, length, probe.originLength());
        const double f = probe.originLength();
        const double localStart = isValidDouble(r1) ? f / (2.0 * r1) + GMP_PI : 0.0;
        const double turn = m_direction - localStart;
        RoadPointC end(m_at.getX() + x * std::cos(turn) - y * std::sin(turn),
                       m_at.getY() + x * std::sin(turn) + y * std::cos(turn));
        auto s = std::make_unique<SpiralC>();
        s->setFromPoints(m_at, end, r1, r2, length);
        add(std::move(s));
    }

    std::vector<std::unique_ptr<SegmentC>> elements;

private:
    void add(std::unique_ptr<SegmentC> e)
    {
        m_direction = e->endAzimuth();
        m_at = RoadPointC(e->getEndPoint().getX(), e->getEndPoint().getY());
        elements.push_back(std::move(e));
    }
    RoadPointC m_at;
    double m_direction = 0.3;
};

void buildRoad(PathC& path)
{
    ChainT chain;
    for (int group = 0; group < 50; ++group)
    {
        const double r = group % 2 == 0 ? 300.0 : -300.0;
        chain.straight(30.0);
        chain.spiral(INVALID_DOUBLE, r, 40.0);
        chain.arc(r, 50.0);
        chain.spiral(r, INVALID_DOUBLE, 40.0);
    }
    SegmentC& first = *chain.elements.front();
    SegmentC& last = *chain.elements.back();
    RoadPointC before, after;
    polarPoint(&before, &first.getStartPoint(), first.startAzimuth(), -SegmentC::LEAD_LENGTH, 0.0);
    polarPoint(&after, &last.getEndPoint(), last.endAzimuth(), SegmentC::LEAD_LENGTH, 0.0);
    auto in = std::make_unique<LineC>();
    in->setFromPoints(before, first.getStartPoint());
    auto out = std::make_unique<LineC>();
    out->setFromPoints(last.getEndPoint(), after);
    std::unique_ptr<SegmentC> lead = std::move(in);
    path.append(lead);
    for (auto& e : chain.elements)
        path.append(e);
    lead = std::move(out);
    path.append(lead);
}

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
        buildRoad(alignment.horizontalPath());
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
    const double computeUs = benchsupport::median(compute);
    const double kernelUs = benchsupport::median(kernel);
    const double refreshUs = benchsupport::median(refresh);
    const double bareUs = benchsupport::median(bare);
    state.counters["compute_median_us"] = computeUs;
    state.counters["kernel_median_us"] = kernelUs;
    state.counters["ratio_compute"] = kernelUs > 0.0 ? computeUs / kernelUs : 0.0;
    state.counters["refresh_median_us"] = refreshUs;
    state.counters["bare_reads_median_us"] = bareUs;
    state.counters["ratio_refresh"] = bareUs > 0.0 ? refreshUs / bareUs : 0.0;
}
} // namespace

BENCHMARK(BM_StakeOutComputationBesideTheKernel)->Iterations(1)->Unit(benchmark::kMillisecond);
