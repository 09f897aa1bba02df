// The construction site's station from its two base-line measurements
// (completion, resection, height, the move into the line system, the
// instrument set up and the station and orientation records in the job)
// beside the plan resection alone on the same two observations and known
// points, on the simulated instrument, in one run. "ratio" is the whole
// computation's median over the resection's. The set-up's busy indicator
// and the clearing of the distance on the instrument take nearly all of the
// whole (about a second), so few samples are taken.
//
// The program itself: key 26 in the end point's dialog (9540) of a new
// site, up to the layout dialog's (9620) first frame drawn (the distance
// measured, the station computed, the base-line point, station and
// orientation recorded, the instrument set up in the line system), beside
// the bare distance measurement on the same simulator with the same
// settings and the telescope on the same prism, in one run. "ratio" is the
// key's median over the measurement's; the device layer's wait after the
// circle is set (about a second) dominates the key's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/WidgetIC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/programs/reference/construction/CnsBaseLineDlgC.h"
#include "app/programs/reference/construction/CnsLayoutDlgC.h"
#include "app/programs/reference/construction/ConstructionApplC.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/MeasurementWrappers.h"
#include "app/programs/station/calc/PlanPosition.h"
#include "app/storage/FSJobC.h"
#include "bench/support/SimBenchSupport.h"
#include "bench/support/UiBenchSupport.h"

namespace
{
// Two base-line points seen from a station at (512, 1033), the circle
// turned by 1.1 rad: Hz, horizontal distance and height difference.
void constructionBenchSite(ConstructionDataT& d)
{
    clearBaseLinePoints(d);
    const double station[3] = {512.0, 1033.0, 52.0};
    const double points[2][3] = {{500.0, 1000.0, 50.0}, {530.0, 1040.0, 51.0}};
    double* hz[2] = {&d.startHz, &d.endHz};
    double* hd[2] = {&d.startDistance, &d.endDistance};
    double* dh[2] = {&d.startHeightDiff, &d.endHeightDiff};
    for (int i = 0; i < 2; ++i)
    {
        const double de = points[i][0] - station[0];
        const double dn = points[i][1] - station[1];
        *hz[i] = std::fmod(std::atan2(de, dn) - 1.1 + 4.0 * 3.141592653589793, 2.0 * 3.141592653589793);
        *hd[i] = std::hypot(de, dn);
        *dh[i] = points[i][2] - station[2];
    }
    d.startE = points[0][0], d.startN = points[0][1], d.startH = points[0][2];
    d.endE = points[1][0], d.endN = points[1][1], d.endH = points[1][2];
    d.startGiven = d.endGiven = 1;
    d.startId.assignNarrow("A");
    d.endId.assignNarrow("B");
}

struct BenchKnownT
{
    double easting;
    double northing;
    double height;
    double unused[3];
};

void BM_ConstructionStationBesidePlanResection(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 3 : 20;
    std::vector<double> whole;
    std::vector<double> resection;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-construction-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        FSJobC job;
        job.setName("Bench");
        if (!job.store())
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        devSetSysAscii(913, "Bench");
        ConstructionDataT data;
        constructionBenchSite(data);
        const double missing = stationcalc::MISSING_VALUE;
        double sink = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            ConstructionDataT site;
            constructionBenchSite(site);
            auto start = simbench::ClockT::now();
            const std::int32_t ok = computeConstructionStation(site);
            whole.push_back(simbench::microsSince(start));
            if (ok != 1)
            {
                state.SkipWithError("the station was not computed");
                break;
            }
            sink += site.stationE;

            // The same observations and known points, the library alone.
            stationcalc::TargetObservationT raw[2];
            for (stationcalc::TargetObservationT& r : raw)
                r = {missing, missing, missing, missing, missing, 0, missing, missing, missing};
            stationcalc::ReducedObservationT reduced[2] = {{data.startHz, data.startDistance, data.startHeightDiff},
                                                           {data.endHz, data.endDistance, data.endHeightDiff}};
            const BenchKnownT known[2] = {{data.startE, data.startN, data.startH, {0, 0, 0}},
                                          {data.endE, data.endN, data.endH, {0, 0, 0}}};
            stationcalc::EstimateT e{missing, missing}, n{missing, missing}, o{missing, missing};
            stationcalc::EstimateT e2{missing, missing}, n2{missing, missing}, o2{missing, missing};
            stationcalc::EstimateT scale{1.0, missing};
            stationcalc::ResidualT dirRes[stationcalc::MAX_TARGETS] = {};
            stationcalc::ResidualT distRes[stationcalc::MAX_TARGETS] = {};
            start = simbench::ClockT::now();
            const std::int16_t rc = stationcalc::calcPlanPosition(1, raw, reduced, stationcalc::TargetArrayT(known), 2,
                                                                  e, n, o, e2, n2, o2, scale, dirRes, distRes, 0.025, 0);
            resection.push_back(simbench::microsSince(start));
            sink += e.value + rc;
        }
        benchmark::DoNotOptimize(sink);
    }
    simbench::reportMediansBeside(state, "station_median_us", whole, "resection_median_us", resection,
                                  "ratio");
}
// The instrument on (0, 0), the base line's prisms S and E in front of it.
constexpr const char* CNSBENCH_SCENE =
    "station 0 0 0 0\nrate 20\nedm-delay 0\ntarget S 0 30 0 0 0\ntarget E 5 70 0.5 0 0\n";

// The telescope on a prism of the scene, once the main board has reported
// the new pose twice.
bool cnsBenchAim(simbench::InstrumentRigC& rig, const char* id)
{
    SimMainBoardC* board = rig.sim().mainBoard();
    const auto before = board->angleLines();
    if (!board->aimAtTarget(id, false))
        return false;
    const auto deadline = simbench::ClockT::now() + std::chrono::seconds(5);
    while (board->angleLines() < before + 2 && simbench::ClockT::now() < deadline)
        devWait(1);
    return board->angleLines() >= before + 2;
}

// A key as the main loop hands it to the program, the command it answers
// carried out.
void cnsBenchKey(QuillC& quill, std::int32_t code)
{
    KeyEvtC event(code, char16_t(0xFFFF));
    CommandC* command = nullptr;
    quill.handleEvent(&event, command);
    if (command == nullptr)
        return;
    if (ApplCmdC* appl = toApplCmd(command))
        appl->setExecutor(&quill);
    command->execute();
    delete command;
}

std::int16_t cnsBenchTopId(QuillC& quill)
{
    ApplicationC* top = quill.getTopApplication();
    DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
    return dialog != nullptr ? dialog->getId() : 0;
}

void BM_ConstructionEndPointKeyBesideDistance(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 5;
    std::vector<double> key;
    std::vector<double> distance;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-construction-key-bench", CNSBENCH_SCENE);
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        uibench::EnglishDisplayC display;
        if (!display.ready())
        {
            state.SkipWithError("no English layout");
            break;
        }
        QuillColorTessmarkDcC& dc = display.dc();
        FSJobC job;
        job.setName("Bench");
        if (!job.store())
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysValue(87, 0.0, false);
        for (int i = 0; i < samples && !state.error_occurred(); ++i)
        {
            auto quill = std::make_unique<QuillC>();
            QuillIC::install(quill.get());
            quill->startApplication(new UserApplicationC());
            auto* program = new ConstructionApplC();
            quill->startApplication(program);
            // A new site, as the start menu begins one; the start point
            // measured with key 26.
            ConstructionDataT& d = program->data();
            saveInstrumentStation(d);
            clearInstrumentStation(d);
            saveInstrumentHeight(d);
            clearBaseLinePoints(d);
            program->enterStep(CNS_STEP_MEASURE_START);
            CommandC* show = nullptr;
            program->showStepDialog(show);
            show->execute();
            delete show;
            if (!cnsBenchAim(rig, "S"))
            {
                state.SkipWithError("the telescope did not turn to S");
                break;
            }
            cnsBenchKey(*quill, KEY_TRIGGER_1);
            if (cnsBenchTopId(*quill) != CnsMeasEndPntDlgC::DIALOG_ID || !cnsBenchAim(rig, "E"))
            {
                state.SkipWithError("the start point was not taken");
                break;
            }
            auto start = simbench::ClockT::now();
            cnsBenchKey(*quill, KEY_TRIGGER_1);
            DialogAdgC* top = quill->getTopApplication()->getTopDialog();
            if (top == nullptr || top->getId() != CnsLayoutDlgC::DIALOG_ID || top->getWidget() == nullptr)
            {
                state.SkipWithError("the layout did not open");
                break;
            }
            dc.setFullRedraw();
            CommandC* pass = nullptr;
            top->getWidget()->passEvent(&dc, pass);
            delete pass;
            dc.flush();
            key.push_back(simbench::microsSince(start));

            // The same measurement alone, the telescope on E.
            start = simbench::ClockT::now();
            const int measured = runDistanceMeasurement(ConstructionDataT::PROGRAM_CODE);
            distance.push_back(simbench::microsSince(start));
            if (measured != 1)
                state.SkipWithError("the distance measurement failed");
            quill.reset();
            QuillIC::install(nullptr);
        }
    }
    simbench::reportMediansBeside(state, "key_to_layout_frame_median_us", key, "distance_median_us", distance,
                                  "ratio");
}
} // namespace

BENCHMARK(BM_ConstructionStationBesidePlanResection)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructionEndPointKeyBesideDistance)->Iterations(1)->Unit(benchmark::kMillisecond);
