// The road 3D alignment editors on a path of 200 elements (straights, arcs
// and spirals):
//  - the review stepping through all of them: a right key on the element
//    number of the review dialog (refreshed in place, or a new dialog of
//    the element's kind read back when the kind changes) beside reading the
//    same element's values straight from the path (the cursor moved, its
//    points, chainage, length and the kind's own values). "ratio" is ours
//    over the reference; reported.
//  - a straight built and appended through buildElement (the end point's
//    checks, the kernel's setter, the append) beside the bare setter and
//    append of the same straight. Goal: within 1.5x.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/framework/DlgCmdC.h"
#include "app/framework/LeafAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/HorCurveDlgC.h"
#include "app/programs/roads/road3d/HorStraightDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "platform/DebugOutput.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace
{
using ClockT = std::chrono::steady_clock;

constexpr int R3DEDITBENCH_ELEMENTS = 200;

double r3dEditBenchMicros(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

template <class T, class... A>
std::unique_ptr<SegmentC> r3dEditBenchElement(A... args)
{
    auto element = std::make_unique<T>();
    element->setFromPoints(args...);
    return element;
}

// Straight, entering spiral, arc, leaving spiral, fifty times.
void r3dEditBenchPath(PathC& path)
{
    path.clear();
    path.setPathKind(PATH_HORIZONTAL);
    path.setStartChainage(1000.0);
    for (int i = 0; i < R3DEDITBENCH_ELEMENTS / 4; ++i)
    {
        const double x = i * 400.0;
        std::unique_ptr<SegmentC> elements[] = {
            r3dEditBenchElement<LineC>(RoadPointC(x, 0), RoadPointC(x + 100, 0)),
            r3dEditBenchElement<SpiralC>(RoadPointC(x + 100, 0), RoadPointC(x + 150, -2.0), INVALID_DOUBLE, 300.0,
                                         50.0),
            r3dEditBenchElement<CurveC>(RoadPointC(x + 150, -2.0), RoadPointC(x + 250, -10.0), 300.0),
            r3dEditBenchElement<SpiralC>(RoadPointC(x + 250, -10.0), RoadPointC(x + 400, 0), 300.0, INVALID_DOUBLE,
                                         151.0)};
        for (auto& e : elements)
            path.append(e);
    }
}

// The values a review shows, read from the path: the sum keeps them.
double r3dEditBenchRead(PathC& path)
{
    path.next();
    if (path.isPastEnd())
        path.toFirst();
    SegmentC* element = path.currentSegment();
    double sum = element->getStartPoint().getX() + element->getStartPoint().getY() + element->getEndPoint().getX() +
                 element->getEndPoint().getY() + path.chainageAtSegmentStart() + element->length(PATH_HORIZONTAL);
    if (auto* curve = dynamic_cast<CurveC*>(element))
        sum += curve->getRadius();
    else if (auto* spiral = dynamic_cast<SpiralC*>(element))
        sum += spiral->getParameter() + spiral->getSpiralType();
    else if (auto* line = dynamic_cast<LineC*>(element))
        sum += line->azimuth();
    return sum;
}

struct R3DEditBenchT
{
    doubles::AllDoublesC doubles;
    Road3DApplC application;
    R3DEditBenchT() { plat::setDebugOutputEnabled(false); }
};

void BM_Road3DReviewStepBesideReadingThePath(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int rounds = brief ? 1 : 20;
    R3DEditBenchT bench;
    PathC& path = bench.application.getData().getAlignment().horizontalPath();
    r3dEditBenchPath(path);
    if (path.count() != R3DEDITBENCH_ELEMENTS)
    {
        state.SkipWithError("the path was not built");
        return;
    }
    double ours = 0.0;
    double plain = 0.0;
    double checksum = 0.0;
    int steps = 0;
    int dialogs = 0;
    KeyEvtC right(KEY_RIGHT, KEY_NO_CHAR);
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            path.toFirst();
            SegmentDlgC* dialog = SegmentDlgC::makeElementDialog(path.currentSegment(), SegmentDlgC::MODE_REVIEW);
            dialog->setApplication(&bench.application);
            dialog->refreshValues();
            auto start = ClockT::now();
            for (int i = 0; i < R3DEDITBENCH_ELEMENTS; ++i)
            {
                // The element number's one-item list answered the key.
                CommandC* command = new NopCmdC();
                command->setTarget(const_cast<LeafAdgC*>(dialog->fieldAt(SegmentDlgC::NUMBER_FIELD)));
                dialog->onKey(&right, command);
                if (auto* replace = dynamic_cast<DlgCmdC*>(command))
                {
                    // The new review dialog replaces this one and reads its
                    // element at its activation.
                    auto* next = static_cast<SegmentDlgC*>(replace->getDialog());
                    delete dialog;
                    dialog = next;
                    dialog->refreshValues();
                    ++dialogs;
                }
                delete command;
                checksum += dialog->getEndEasting();
                ++steps;
            }
            ours += r3dEditBenchMicros(start);
            delete dialog;
            path.toFirst();
            start = ClockT::now();
            for (int i = 0; i < R3DEDITBENCH_ELEMENTS; ++i)
                checksum += r3dEditBenchRead(path);
            plain += r3dEditBenchMicros(start);
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["steps"] = steps;
    state.counters["new_dialogs"] = dialogs;
    state.counters["ours_us_per_step"] = steps > 0 ? ours / steps : 0.0;
    state.counters["path_us_per_step"] = steps > 0 ? plain / steps : 0.0;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}

void BM_Road3DBuildElementBesideSetterAndAppend(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int rounds = brief ? 1 : 50;
    R3DEditBenchT bench;
    Road3DDataC& data = bench.application.getData();
    PathC& path = data.getAlignment().horizontalPath();
    PathC reference;
    HorStraightDlgC dialog(HorStraightDlgC::DIALOG_ID, SegmentDlgC::MODE_NEW);
    dialog.setApplication(&bench.application);
    FixStringT name;
    name.assignNarrow("P");
    double ours = 0.0;
    double plain = 0.0;
    int built = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            path.clear();
            reference.clear();
            path.setPathKind(PATH_HORIZONTAL);
            reference.setPathKind(PATH_HORIZONTAL);
            auto start = ClockT::now();
            for (int i = 0; i < R3DEDITBENCH_ELEMENTS; ++i)
            {
                RoadPointC& working = data.getWorkingPoint();
                working.setName(name);
                working.setX(i * 10.0);
                working.setY(0.0);
                dialog.setEndPoint("P", i * 10.0 + 10.0, 0.0);
                built += dialog.buildElement() ? 1 : 0;
            }
            ours += r3dEditBenchMicros(start);
            start = ClockT::now();
            for (int i = 0; i < R3DEDITBENCH_ELEMENTS; ++i)
            {
                auto straight = std::make_unique<LineC>();
                straight->setFromPoints(RoadPointC(name, i * 10.0, 0.0), RoadPointC(name, i * 10.0 + 10.0, 0.0));
                std::unique_ptr<SegmentC> element = std::move(straight);
                reference.append(element);
            }
            plain += r3dEditBenchMicros(start);
        }
    }
    if (path.count() != R3DEDITBENCH_ELEMENTS || reference.count() != R3DEDITBENCH_ELEMENTS)
        state.SkipWithError("not every straight was appended");
    state.counters["built"] = built;
    state.counters["ours_us"] = ours / rounds;
    state.counters["bare_us"] = plain / rounds;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}
} // namespace

BENCHMARK(BM_Road3DReviewStepBesideReadingThePath)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Road3DBuildElementBesideSetterAndAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
