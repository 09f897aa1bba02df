// The traverse station's means over ten BFFB sets (40 stored measurements
// with distances, on the simulated instrument's job "Bench") beside plain
// SQLite reading those 40 rows by row id from the same job file, inside one
// read transaction, with the job file's pragmas, on a connection of its own
// warmed the same way. Both sides read each row once; the means also decode
// each blob and reduce it (the station and corrections it links to are
// read once and kept). "ratio" is the means' median over the reference's.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/storage/FSMeasurementC.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
constexpr int TRAVERSE_BENCH_SETS = 10;

// The 40 rows read with plain SQLite, each blob's bytes summed so the read
// is not optimised away.
class TraversePlainReadC
{
public:
    TraversePlainReadC(const std::string& file, const std::vector<FSRecordRefT>& refs)
    {
        for (const FSRecordRefT& ref : refs)
            m_rows.push_back(ref.rowId());
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "PRAGMA cache_size=170", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT fs_itemtype, fs_object FROM fs_main WHERE fs_recid=?", -1, &m_select,
                           nullptr);
    }
    ~TraversePlainReadC()
    {
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }
    TraversePlainReadC(const TraversePlainReadC&) = delete;
    TraversePlainReadC& operator=(const TraversePlainReadC&) = delete;

    bool ready() const { return m_select != nullptr; }
    long long read()
    {
        long long sum = 0;
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::int32_t row : m_rows)
        {
            sqlite3_bind_int(m_select, 1, row);
            if (sqlite3_step(m_select) == SQLITE_ROW)
            {
                const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(m_select, 1));
                const int size = sqlite3_column_bytes(m_select, 1);
                for (int i = 0; i < size; ++i)
                    sum += blob[i];
            }
            sqlite3_reset(m_select);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    std::vector<std::int32_t> m_rows;
};

void BM_TraverseMeansBesidePlainRead(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 300;
    std::vector<double> means;
    std::vector<double> plain;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-traverse-bench");
        FSMeasurementC first;
        const std::string failed = rig.up() ? simbench::recordBenchJob(1, first) : "the simulated instrument did not come up";
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        // Ten BFFB sets: backsight 0.5 and 0.5 + pi, foresight 2.0 and
        // 2.0 + pi, each a copy of the recorded measurement (its distance,
        // station and corrections).
        TraStationObservationsC station(TRA_ORDER_BFFB, TRAVERSE_BENCH_SETS, 0.001, false, true);
        std::vector<FSRecordRefT> refs;
        for (int set = 0; set < TRAVERSE_BENCH_SETS; ++set)
            for (double hz : {0.5, 2.0, 2.0 + 3.14159265358979, 0.5 + 3.14159265358979})
            {
                FSMeasurementC copy;
                copy.load(first.getRecordRef());
                copy.setHz(hz + set * 1e-6);
                copy.store();
                refs.push_back(copy.getRecordRef());
                station.record();
            }
        if (!station.isComplete())
        {
            state.SkipWithError("the station did not complete its sets");
            break;
        }
        TraversePlainReadC reference(rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1),
                                     refs);
        if (!reference.ready())
        {
            state.SkipWithError("the job file did not open with plain SQLite");
            break;
        }
        TraStationResultT result;
        long long sink = reference.read();
        station.computeMeans(&result);
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            station.computeMeans(&result);
            means.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += reference.read();
            plain.push_back(simbench::microsSince(start));
        }
        benchmark::DoNotOptimize(sink);
        state.counters["angle_rad"] = result.angle;
        state.counters["backsight_m"] = result.backsightDistance;
    }
    const double meansUs = benchsupport::median(means);
    const double plainUs = benchsupport::median(plain);
    state.counters["means_median_us"] = meansUs;
    state.counters["plain_read_median_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? meansUs / plainUs : 0.0;
}
} // namespace

BENCHMARK(BM_TraverseMeansBesidePlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);
