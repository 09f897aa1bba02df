// The COGO result plan and the reference arc beside a full-frame redraw, in
// one run: the plan holds 5 given, 10 computed and 15 line points and is
// redrawn after one computed point moved (erased, framed, lines with their
// shortening and arrows, symbols); the arc view draws a full circle with its
// centre, further point, instrument, measured point and foot. Each draw hands
// the frame to the display; the full redraw draws a whole dialog (the level
// dialog, the product's language has no COGO or arc dialog yet) and hands the
// frame over. The ratios say how much of a full redraw each view costs. The
// device services are the test doubles, with the bitmap folder and display
// answered here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "app/displays/RefArcGraphAdgC.h"
#include "app/displays/RefArcGraphWdgC.h"
#include "app/displays/ReflectorPositionAdgC.h"
#include "app/displays/ReflectorPositionWdgC.h"
#include "app/framework/CoordPointC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "bench/support/DisplayBenchSupport.h"

namespace
{
// A traverse-like figure: five given points, ten computed ones, fifteen
// vertices through them with arrows.
void fillPlan(ReflectorPositionAdgC& plan)
{
    for (int i = 0; i < ReflectorPositionAdgC::SLOT_COUNT; ++i)
        plan.setSlotPoint(i, CoordPointC(1000.0 + 40.0 * i, 2000.0 + 15.0 * (i % 2), 1 + i % 2));
    for (int i = 0; i < ReflectorPositionAdgC::RESULT_CAPACITY; ++i)
        plan.appendResultPoint(CoordPointC(1010.0 + 17.0 * i, 2060.0 - 9.0 * (i % 3), 2 + i % 3));
    for (int i = 0; i < ReflectorPositionAdgC::LINE_CAPACITY; ++i)
    {
        ReflectorLinePointT line;
        line.style = i % 3;
        line.colour = 133;
        line.startArrow = i % 4 == 0 ? 1 : 0;
        line.endArrow = i % 5 == 4 ? 2 : 0;
        line.point = i % 2 == 0 ? plan.getSlotPoints()[(i / 2) % ReflectorPositionAdgC::SLOT_COUNT]
                                : plan.getResultPoints()[(i / 2) % ReflectorPositionAdgC::RESULT_CAPACITY];
        plan.appendLinePoint(line);
    }
}

void BM_PlanViewsBesideFullRedraw(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    QuillColorTessmarkDcC& dc = stage.dc();
    ReflectorPositionAdgC plan(9922);
    fillPlan(plan);
    ReflectorPositionWdgC planView;
    planView.setPositionXY(176, 76);
    planView.setAdget(&plan);

    double start[2] = {1000.0, 2050.0};
    double centre[2] = {1000.0, 2000.0};
    double further[2] = {964.6, 1964.6};
    double station[2] = {950.0, 1980.0};
    double point[2] = {1030.0, 2030.0};
    double radius = 50.0;
    double arcLength = 2.0 * 3.14159265358979 * 50.0;
    double footLength = 40.0;
    std::int32_t kinds[3] = {1, 2, 1};
    RefArcGraphAdgC arc(9928, &start[0], &start[1], &start[0], &start[1], &centre[0], &centre[1],
                        &further[0], &further[1], &station[0], &station[1], &point[0], &point[1], &radius,
                        &arcLength, &footLength, &kinds[0], &kinds[1], &kinds[2]);
    arc.setFullCircle(true);
    arc.setCentreShown(true);
    RefArcGraphWdgC arcView;
    arcView.setAdget(&arc);

    const int count = brief ? 20 : 2000;
    int step = 0;
    double plan_us = 0.0;
    double arc_us = 0.0;
    double full = 0.0;
    for (auto _ : state)
    {
        plan_us = displaybench::meanMicros(count, [&] {
            // One computed point moves: the plan is erased and drawn anew.
            const double d = (step++ % 7) * 0.5;
            CoordPointC moved(plan.getResultPoints()[0]);
            moved.setEast(1010.0 + d);
            plan.getResultPoints()[0] = moved;
            plan.setSlotPoint(0, plan.getSlotPoints()[0]);
            CommandC* pass = nullptr;
            planView.draw(&dc, pass);
            dc.flush();
        });
        arc_us = displaybench::meanMicros(count, [&] {
            point[0] = 1030.0 + (step++ % 9) * 0.3;
            CommandC* pass = nullptr;
            arcView.draw(&dc, pass);
            dc.flush();
        });
        full = stage.fullRedrawMicros(count);
    }
    state.counters["plan_us"] = plan_us;
    state.counters["arc_us"] = arc_us;
    state.counters["full_redraw_us"] = full;
    state.counters["plan_ratio"] = full > 0.0 ? plan_us / full : 0.0;
    state.counters["arc_ratio"] = full > 0.0 ? arc_us / full : 0.0;
    planView.setAdget(nullptr);
    arcView.setAdget(nullptr);
}
} // namespace

BENCHMARK(BM_PlanViewsBesideFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
