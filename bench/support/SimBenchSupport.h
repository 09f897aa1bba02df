#pragma once
// What the benchmarks on the simulated instrument share: a rig with the
// instrument aimed at a prism 100 m north and its device services up, in a
// fresh root with a job database folder; the job "Bench" recorded on it and
// filled with copies of its first measurement; microseconds since a start,
// the medians of a path and of its reference reported with their ratio, and
// a refresh timed beside the bare reads of its values; the job's plain twin
// for plain SQLite to store the same record into.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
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
#include "app/storage/ISDatabaseC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/GSI/GsiCodecC.h"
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

// Microseconds the work took.
template <class F>
double microsOf(F&& work)
{
    const auto start = ClockT::now();
    work();
    return microsSince(start);
}

// The medians of a path's samples and of its reference's under their names,
// and the path's over the reference's under ratioName (zero when the
// reference took no time).
inline void reportMediansBeside(benchmark::State& state, const char* pathName, const std::vector<double>& path,
                                const char* referenceName, const std::vector<double>& reference,
                                const char* ratioName)
{
    const double pathUs = benchsupport::median(path);
    const double referenceUs = benchsupport::median(reference);
    state.counters[pathName] = pathUs;
    state.counters[referenceName] = referenceUs;
    state.counters[ratioName] = referenceUs > 0.0 ? pathUs / referenceUs : 0.0;
}

// A refresh timed beside the bare reads of the values it reads, the two in
// turn so both meet the same state: samples() of each (20 in a brief run),
// reported as "refresh_median_us", "bare_reads_median_us" and "ratio", the
// refresh's median over the bare reads'. Only the work handed in is timed.
class RefreshTimingC
{
public:
    int samples() const { return m_samples; }
    template <class F>
    void refresh(F&& work)
    {
        m_refresh.push_back(microsOf(work));
    }
    template <class F>
    void bareReads(F&& reads)
    {
        m_bare.push_back(microsOf(reads));
    }
    void report(benchmark::State& state) const
    {
        reportMediansBeside(state, "refresh_median_us", m_refresh, "bare_reads_median_us", m_bare, "ratio");
    }

private:
    int m_samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 2000;
    std::vector<double> m_refresh;
    std::vector<double> m_bare;
};

// The client end of a serial link as the benchmarks' computer drives it.
// The whole text written within the wait; false when it could not be.
inline bool writeWithin(int fd, const std::string& text, int waitMs)
{
    const auto deadline = ClockT::now() + std::chrono::milliseconds(waitMs);
    std::size_t done = 0;
    while (done < text.size() && ClockT::now() < deadline)
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            devWait(1);
    }
    return done == text.size();
}

// The next line (up to its CR LF) on the client end within the wait; what
// had come when the wait ran out.
inline std::string readLineWithin(int fd, int waitMs)
{
    std::string line;
    const auto deadline = ClockT::now() + std::chrono::milliseconds(waitMs);
    char c = 0;
    while (ClockT::now() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0 || ::read(fd, &c, 1) != 1)
            continue;
        line += c;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
            break;
    }
    return line;
}

// The next serial line the channel handed over, as the event source takes
// it; false when none came within the wait.
inline bool nextChannelLine(char (&line)[1024], bool& wired, int waitMs)
{
    const auto deadline = ClockT::now() + std::chrono::milliseconds(waitMs);
    while (ClockT::now() < deadline)
    {
        if (devReceiveRS232Line(line, sizeof line, wired) == 0)
            return true;
        std::this_thread::yield();
    }
    return false;
}

class InstrumentRigC
{
public:
    // sceneText: the simulator's scene in place of the prism 100 m north.
    explicit InstrumentRigC(const char* stem, const char* sceneText = nullptr)
    {
        plat::setDebugOutputEnabled(false);
        if (!benchsupport::makeBenchRoot(stem, m_base))
            return;
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        SystemMgrLauncherC::installIfEmpty();
        // Station and offset values are read with their display conversion,
        // GSI words with the codec; a static link brings them in only by name.
        UnitConversionC::getInstance();
        GsiCodecC::getInstance();
        SimSceneC scene;
        std::istringstream text(sceneText != nullptr ? sceneText
                                                     : "station 0 0 0 0\nrate 20\nedm-delay 0\ntarget P 0 100 0 0 0\n");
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
    // The simulated boards, for a benchmark that turns the telescope.
    InstrumentSimC& sim() { return m_sim; }

private:
    std::string m_base;
    InstrumentSimC m_sim;
    CDunvInterface* m_dunv = nullptr;
    bool m_simStarted = false;
    bool m_up = false;
};

// The job "Bench" the current job, station "ST" at the origin (system
// values 84 to 86 and 88 zero); nothing stored.
inline void setBenchStationAtOrigin()
{
    devSetSysAscii(913, "Bench");
    devSetSysAscii(912, "ST");
    for (const unsigned short id : {84, 85, 86, 88})
        devSetSysValue(id, 0.0, false);
}

// The job "Bench" stored as the current job, station "ST" at the origin;
// false when the job could not be stored.
inline bool storeBenchJobAtOrigin()
{
    setBenchStationAtOrigin();
    FSJobC job;
    job.setName("Bench");
    return job.store();
}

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
    setBenchStationAtOrigin();
    devSetSysAscii(72, "BS");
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

// The plain reference of storing a measurement: a copy of the job file
// "Bench" on the rig, opened with plain SQLite with the job file's pragmas,
// into which the newest measurement row is inserted again with a statement
// prepared once, each insert its own transaction as each record is stored.
// The copy keeps the job itself as the storage sees it.
class PlainJobTwinC
{
public:
    explicit PlainJobTwinC(const std::string& rigBase)
    {
        const std::string job = rigBase + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        m_file = rigBase + "/plain-twin.db";
        std::error_code ec;
        if (!std::filesystem::copy_file(job, m_file, std::filesystem::copy_options::overwrite_existing, ec))
            return;
        if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "PRAGMA cache_size=170; PRAGMA synchronous=1", nullptr, nullptr, nullptr);
        sqlite3_stmt* newest = nullptr;
        sqlite3_prepare_v2(m_db,
                           "SELECT fs_itemtype, fs_flag1, fs_object FROM fs_main WHERE fs_itemtype=10 "
                           "ORDER BY fs_recid DESC LIMIT 1",
                           -1, &newest, nullptr);
        if (newest != nullptr && sqlite3_step(newest) == SQLITE_ROW)
        {
            m_itemType = sqlite3_column_int(newest, 0);
            m_flag = sqlite3_column_int(newest, 1);
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(newest, 2));
            m_object.assign(blob, blob + sqlite3_column_bytes(newest, 2));
            sqlite3_prepare_v2(m_db, "INSERT INTO fs_main VALUES( NULL, ?, ?, ?, ? )", -1, &m_insert, nullptr);
        }
        sqlite3_finalize(newest);
    }
    ~PlainJobTwinC()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    PlainJobTwinC(const PlainJobTwinC&) = delete;
    PlainJobTwinC& operator=(const PlainJobTwinC&) = delete;

    bool ready() const { return m_insert != nullptr; }
    // Stores the row once more under pointId; false when it failed.
    bool insert(const char* pointId)
    {
        sqlite3_bind_int(m_insert, 1, m_itemType);
        sqlite3_bind_text(m_insert, 2, pointId, -1, SQLITE_STATIC);
        sqlite3_bind_int(m_insert, 3, m_flag);
        sqlite3_bind_blob(m_insert, 4, m_object.data(), static_cast<int>(m_object.size()), SQLITE_STATIC);
        const bool done = sqlite3_step(m_insert) == SQLITE_DONE;
        sqlite3_reset(m_insert);
        return done;
    }

private:
    std::string m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    int m_itemType = 0;
    int m_flag = 0;
    std::vector<unsigned char> m_object;
};
} // namespace simbench
