#pragma once
// What the benchmarks on the simulated instrument share: a rig with the
// instrument aimed at a prism 100 m north and its device services up, in a
// fresh root with a job database folder; the job "Bench" recorded on it and
// filled with copies of its first measurement; microseconds since a start.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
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

namespace simbench
{
using ClockT = std::chrono::steady_clock;

inline double microsSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

class InstrumentRigC
{
public:
    explicit InstrumentRigC(const char* stem)
    {
        plat::setDebugOutputEnabled(false);
        if (!benchsupport::makeBenchRoot(stem, m_base))
            return;
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        SystemMgrLauncherC::installIfEmpty();
        // Station and offset values are read with their display conversion;
        // a static link brings the conversions in only by name.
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
    ~InstrumentRigC()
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
    InstrumentRigC(const InstrumentRigC&) = delete;
    InstrumentRigC& operator=(const InstrumentRigC&) = delete;

    bool up() const { return m_up; }
    const std::string& base() const { return m_base; }

private:
    std::string m_base;
    InstrumentSimC m_sim;
    CDunvInterface* m_dunv = nullptr;
    bool m_simStarted = false;
    bool m_up = false;
};

// The newest measurement of the job "Bench".
inline FSRecordRefT newestBenchMeasurement()
{
    FSMeasurementIteratorC it;
    FSRecordRefT ref;
    if (it.open("Bench") && it.getCount() > 0 && it.start(true))
        it.getCurrentRef(ref);
    return ref;
}

// Records the set-up and a first measurement of point "1" into the job
// "Bench" on the rig, then fills the job with copies of that measurement up
// to jobSize in one transaction. The first measurement, or the reason it
// could not be had.
inline std::string recordBenchJob(int jobSize, FSMeasurementC& first)
{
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
        return "the distance measurement failed";
    FixStringT pointId;
    pointId.assignNarrow("1");
    recordMeasurement(107, 0, false, pointId, nullptr, true, false);
    if (!first.load(newestBenchMeasurement()))
        return "the first measurement was not recorded";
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
    return std::string();
}
} // namespace simbench
