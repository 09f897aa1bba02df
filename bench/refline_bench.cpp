// The reference line program's step change (goToStep: the leaving table, the
// step's dialog made through the dialog table, the entry's distance rule,
// then the dialog replace command) beside the framework's bare replace of
// the same dialogs (made, the command run, the old one deleted), on the
// English layout with a colour display, in one run. The two steps are the
// grid definition and its stake-out (26 and 27), whose leaving takes nothing
// over, so both sides lay out the same two dialogs. "ratio" is the step
// change's mean over the bare replace's.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/framework/ApplicationC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/programs/reference/RefLineDialogTableT.h"
#include "bench/support/DisplayBenchSupport.h"

namespace
{
// Two laid-out dialogs of the instrument (not the stage's 2300) stand in
// for the two steps.
constexpr std::int16_t REFLINEBENCH_FIRST = 2400;
constexpr std::int16_t REFLINEBENCH_SECOND = 1150;

DialogAdgC* reflineBenchFirst(RefLineApplC&, RLIDataC&)
{
    return new DialogAdgC(REFLINEBENCH_FIRST);
}

DialogAdgC* reflineBenchSecond(RefLineApplC&, RLIDataC&)
{
    return new DialogAdgC(REFLINEBENCH_SECOND);
}

void BM_RefLineStepChangeBesideBareReplace(benchmark::State& state)
{
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 2000;
    double stepUs = 0.0;
    double bareUs = 0.0;
    for (auto _ : state)
    {
        displaybench::DialogStageC stage(state);
        if (!stage.ready())
            break;
        RefLineDialogTableT table;
        table.creators[26] = reflineBenchFirst;
        table.creators[27] = reflineBenchSecond;
        {
            RefLineApplC program(0, &table);
            program.data()->setStep(27);
            bool second = false;
            stepUs = displaybench::meanMicros(count, [&] {
                second = !second;
                program.goToStep(RefLineApplC::GROUP_LINE, second ? 26 : 27);
                CommandC* replace = program.replaceCommand();
                replace->execute();
                delete replace;
            });
            state.counters["step"] = program.data()->getStep();
            // 1 when the step's dialog is on the stack (laid out and shown).
            state.counters["shown"] = program.holdsDialog(program.getCurrentDialog()) ? 1 : 0;
        }
        {
            ApplicationC bare;
            bool second = false;
            bareUs = displaybench::meanMicros(count, [&] {
                second = !second;
                auto* replace = new DlgCmdC();
                replace->setOperation(new DialogAdgC(second ? REFLINEBENCH_FIRST : REFLINEBENCH_SECOND),
                                      DLG_OP_REPLACE);
                replace->setExecutor(&bare);
                replace->execute();
                delete replace;
            });
        }
    }
    state.counters["step_change_us"] = stepUs;
    state.counters["bare_replace_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? stepUs / bareUs : 0.0;
}
} // namespace

BENCHMARK(BM_RefLineStepChangeBesideBareReplace)->Iterations(1)->Unit(benchmark::kMillisecond);
