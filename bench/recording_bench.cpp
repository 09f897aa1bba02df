// Recording a measurement into a job of 10,000 measurements with the set-up
// unchanged (the corrections, station and orientation looked up and found
// unchanged, the measurement read from the simulated instrument and stored)
// beside a bare store of the same measurement record, in one run on the
// simulated instrument. "ratio" is recordMeasurement's median over the bare
// store's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSJobC.h"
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
using RecordingBenchClock = std::chrono::steady_clock;

double recordingBenchSince(RecordingBenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(RecordingBenchClock::now() - start).count();
}

// The simulated instrument aimed at a prism, its device services up, in a
// fresh root with a job database folder.
class RecordingBenchRigT
{
public:
    RecordingBenchRigT()
    {
        plat::setDebugOutputEnabled(false);
        if (!benchsupport::makeBenchRoot("orla-recording-bench", m_base))
            return;
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        SystemMgrLauncherC::installIfEmpty();
        // The station and offset values are read with their display
        // conversion; a static link brings the conversions in only by name.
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
    ~RecordingBenchRigT()
    {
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
    bool up() const { return m_up; }

private:
    std::string m_base;
    InstrumentSimC m_sim;
    CDunvInterface* m_dunv = nullptr;
    bool m_simStarted = false;
    bool m_up = false;
};

// The newest measurement of the job.
FSRecordRefT recordingBenchNewest()
{
    FSMeasurementIteratorC it;
    FSRecordRefT ref;
    if (it.open("Bench") && it.getCount() > 0 && it.start(true))
        it.getCurrentRef(ref);
    return ref;
}

void BM_RecordMeasurementBesideBareStore(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int jobSize = brief ? 2000 : static_cast<int>(state.range(0));
    const int samples = brief ? 20 : 200;
    std::vector<double> recorded;
    std::vector<double> bare;
    for (auto _ : state)
    {
        RecordingBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysAscii(912, "ST");
        devSetSysAscii(72, "BS");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        devSetStatus(324, 1);
        devSetStatus(76, 0);
        devSetStatus(168, 0);
        storeTempCoordinates(0.0, 100.0, 0.0);
        if (runDistanceMeasurement(107) != 1)
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        // The set-up and the first measurement, then the job filled with
        // copies of it in one transaction.
        FixStringT pointId;
        pointId.assignNarrow("1");
        recordMeasurement(107, 0, false, pointId, nullptr, true, false);
        FSMeasurementC first;
        if (!first.load(recordingBenchNewest()))
        {
            state.SkipWithError("the first measurement was not recorded");
            break;
        }
        FSStorageC* storage = FSStorageC::getInstance();
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 1; i < jobSize; ++i)
        {
            FSMeasurementC copy;
            copy.load(first.getRecordRef());
            copy.setPointId(std::to_string(100000 + i).c_str());
            copy.store();
        }
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);

        for (int i = 0; i < samples; ++i)
        {
            auto start = RecordingBenchClock::now();
            recordMeasurement(107, 0, false, pointId, nullptr, true, false);
            recorded.push_back(recordingBenchSince(start));

            FSMeasurementC copy;
            copy.load(first.getRecordRef());
            copy.setPointId("BARE");
            start = RecordingBenchClock::now();
            const bool stored = copy.store();
            bare.push_back(recordingBenchSince(start));
            if (!stored)
            {
                state.SkipWithError("a bare store failed");
                break;
            }
        }
        // The first record adds the orientation target's measurement too; an
        // unchanged set-up then adds one measurement per record and per store.
        FSMeasurementIteratorC all;
        all.open("Bench");
        state.counters["measurements"] = all.getCount();
        if (all.getCount() != jobSize + 1 + 2 * samples)
            state.SkipWithError("the set-up was recorded again");
    }
    const double recordedUs = benchsupport::median(recorded);
    const double bareUs = benchsupport::median(bare);
    state.counters["record_median_us"] = recordedUs;
    state.counters["bare_store_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? recordedUs / bareUs : 0.0;
}
BENCHMARK(BM_RecordMeasurementBesideBareStore)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
