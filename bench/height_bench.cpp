// The height transfer's measure all (key 26 in the target dialog), from the
// key to the stored records (the target's point record once, then a
// measurement record per key), the station height computed and the fields
// read again, beside the bare distance measurement (devMeasDist +
// devWaitOnDist) plus plain SQLite storing the same measurement row into a
// copy of the job file, in one run. "ratio" is ALL's median over the bare
// pair's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/height/HgtApplC.h"
#include "app/programs/height/HgtTargetDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
class HeightBenchRigT : public simbench::InstrumentRigC
{
public:
    HeightBenchRigT() : simbench::InstrumentRigC("orla-height-bench") {}
    ~HeightBenchRigT() { CodeListManagerC::destroyInstance(); }
    HeightBenchRigT(const HeightBenchRigT&) = delete;
    HeightBenchRigT& operator=(const HeightBenchRigT&) = delete;
};

// The key's command: the result dialog it opens is not shown here.
void heightBenchDrop(CommandC* command)
{
    if (DlgCmdC* open = DlgCmdC::fromCommand(command))
        delete open->getDialog();
    delete command;
}

void BM_HeightTransferAllBesideBareDistanceAndStore(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 100;
    std::vector<double> all;
    std::vector<double> bare;
    for (auto _ : state)
    {
        HeightBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysAscii(912, "ST");
        for (const unsigned short id : {84, 85, 86, 87, 88})
            devSetSysValue(id, 0.0, false);
        for (const auto& [id, value] : {std::pair<unsigned short, short>{324, 1}, {76, 0}, {168, 0}, {160, 1}})
            devSetStatus(id, value);
        {
            HgtApplC transfer(0, HgtApplC::START_FUNCTION_MENU);
            HeightTransferModelC& model = transfer.getModel();
            model.m_stationId.assignNarrow("ST");
            model.m_result.stationId.assignNarrow("ST");
            model.m_result.instrumentHeight = 0.0;
            model.m_stationCheckDue = 0;
            FixStringT id;
            id.assignNarrow("P");
            model.selectOrAddTarget(id, 0.0, 100.0, 0.0);
            HgtTargetDlgC dialog(transfer);
            dialog.activate();
            // The target's point record goes with the first key, outside the samples.
            KeyEvtC first(KEY_TRIGGER_1, KEY_NO_CHAR);
            CommandC* command = nullptr;
            dialog.handleEvent(&first, command);
            heightBenchDrop(command);
            simbench::PlainJobTwinC plain(rig.base());
            if (!plain.ready() || model.m_count != 1)
            {
                state.SkipWithError("the first measurement was not taken or the job has no plain twin");
                break;
            }
            for (int i = 0; i < samples; ++i)
            {
                KeyEvtC key(KEY_TRIGGER_1, KEY_NO_CHAR);
                command = nullptr;
                auto start = simbench::ClockT::now();
                dialog.handleEvent(&key, command);
                all.push_back(simbench::microsSince(start));
                heightBenchDrop(command);

                start = simbench::ClockT::now();
                devMeasDist(TMC_MEASURE_PRG(14), false);
                const bool measured = devWaitOnDist(90000) == 0;
                const bool stored = plain.insert("PLAIN");
                bare.push_back(simbench::microsSince(start));
                if (!measured || !stored)
                {
                    state.SkipWithError("a bare measurement or store failed");
                    break;
                }
            }
            FSMeasurementIteratorC every;
            every.open("Bench");
            state.counters["measurements"] = every.getCount();
        }
    }
    const double allUs = benchsupport::median(all);
    const double bareUs = benchsupport::median(bare);
    state.counters["all_median_us"] = allUs;
    state.counters["bare_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? allUs / bareUs : 0.0;
}
BENCHMARK(BM_HeightTransferAllBesideBareDistanceAndStore)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
