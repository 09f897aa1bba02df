// The survey's ALL, from the key to the stored record and the refreshed
// fields of the survey dialog (distance measurement on the simulated
// instrument, recording with the set-up unchanged, the next free point id,
// the fields read again), beside the bare distance measurement
// (devMeasDist + devWaitOnDist) plus a plain store of the same measurement
// record, in one run. "ratio" is ALL's median over the bare pair's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/survey/TacApplC.h"
#include "app/programs/survey/TacDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "sim/InstrumentSimC.h"

namespace
{
using SurveyBenchClock = std::chrono::steady_clock;

double surveyBenchSince(SurveyBenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(SurveyBenchClock::now() - start).count();
}

// The simulated instrument aimed at a prism, its device services up, in a
// fresh root with a job database folder.
class SurveyBenchRigT
{
public:
    SurveyBenchRigT()
    {
        plat::setDebugOutputEnabled(false);
        if (!benchsupport::makeBenchRoot("orla-survey-bench", m_base))
            return;
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        SystemMgrLauncherC::installIfEmpty();
        UnitConversionC::getInstance();
        SimSceneC scene;
        std::istringstream text("station 0 0 0 0\nrate 20\nedm-delay 0\ntarget P 0 100 0 0 0\n");
        std::string error;
        scene.parse(text, error);
        if (m_sim.start(scene) != plat::Rc::Ok)
            return;
        m_simStarted = true;
        m_sim.mainBoard()->aim(0.0, 1.5707963267948966);
        m_dunv = CDunvInterface::GetInstance();
        m_up = m_dunv->Init() && m_dunv->Start();
        if (m_up)
            m_dunv->setStatus(161, 0);
        while (m_up && (m_sim.edm()->received().size() < 2 || m_sim.mainBoard()->angleLines() < 2))
            devWait(1);
    }
    ~SurveyBenchRigT()
    {
        CodeListManagerC::destroyInstance();
        FSStorageC::destroyInstance();
        if (m_dunv != nullptr)
        {
            m_dunv->Stop();
            m_dunv->Cleanup();
            CDunvInterface::DestroyInstance();
        }
        if (m_simStarted)
            m_sim.stop();
        plat::clearInstrumentRoot();
        if (!m_base.empty())
            std::filesystem::remove_all(m_base);
    }
    SurveyBenchRigT(const SurveyBenchRigT&) = delete;
    SurveyBenchRigT& operator=(const SurveyBenchRigT&) = delete;
    bool up() const { return m_up; }

private:
    std::string m_base;
    InstrumentSimC m_sim;
    CDunvInterface* m_dunv = nullptr;
    bool m_simStarted = false;
    bool m_up = false;
};

FSRecordRefT surveyBenchNewest()
{
    FSMeasurementIteratorC it;
    FSRecordRefT ref;
    if (it.open("Bench") && it.getCount() > 0 && it.start(true))
        it.getCurrentRef(ref);
    return ref;
}

void BM_SurveyAllBesideBareDistanceAndStore(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 100;
    std::vector<double> all;
    std::vector<double> bare;
    for (auto _ : state)
    {
        SurveyBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysAscii(912, "ST");
        devSetSysAscii(72, "BS");
        devSetSysAscii(11, "1");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        for (const auto& [id, value] : {std::pair<unsigned short, short>{324, 1}, {76, 0}, {168, 0}, {185, 0}})
            devSetStatus(id, value);
        storeTempCoordinates(0.0, 100.0, 0.0);
        {
            TacApplC survey(TacDlgC::DIALOG_ID, false);
            TacDlgC dialog(&survey);
            dialog.activate();
            // The set-up is recorded with the first point, outside the samples.
            KeyEvtC first(KEY_TRIGGER_1, KEY_NO_CHAR);
            CommandC* command = nullptr;
            dialog.handleEvent(&first, command);
            delete command;
            FSMeasurementC recorded;
            if (!recorded.load(surveyBenchNewest()))
            {
                state.SkipWithError("the first point was not recorded");
                break;
            }
            for (int i = 0; i < samples; ++i)
            {
                KeyEvtC key(KEY_TRIGGER_1, KEY_NO_CHAR);
                command = nullptr;
                auto start = SurveyBenchClock::now();
                dialog.handleEvent(&key, command);
                all.push_back(surveyBenchSince(start));
                delete command;

                FSMeasurementC copy;
                copy.load(recorded.getRecordRef());
                copy.setPointId("BARE");
                start = SurveyBenchClock::now();
                devMeasDist(TMC_MEASURE_PRG(14), false);
                const bool measured = devWaitOnDist(90000) == 0;
                const bool stored = copy.store();
                bare.push_back(surveyBenchSince(start));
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
BENCHMARK(BM_SurveyAllBesideBareDistanceAndStore)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
