// Formatting a job for a GSI export: a measurement job of 100,000
// measurements (with corrections, a station and an orientation every 1,000)
// walked through the measurement iterator, each measurement loaded and
// formatted into the temporary pool (GSI mode), beside the same walk that
// only loads them. Both in one run; "ratio" is formatting over loading.
// Likewise 100,000 stake-out results with their given points, walked in
// record order and dispatched through the master table (user format)
// beside loading the same records through the record factory.
#include "app/exchange/formatters/JobFormatters.h"
#include "app/exchange/formatters/RecordDispatchC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

// Fills a scratch job below a temporary root, then walks it twice in a row, first only loading the
// records, then also formatting them. A FormatterRootT has to exist before any fill or walk,
// because these work through the singletons and installed interfaces that it sets up and later
// takes down. The walks return how many records succeeded, and the benchmarks compare that with
// the number stored, so a walk that skips records is reported as an error instead of passing as a
// fast one.
static int formatterBenchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Only the presence of the variable counts, so ORLA_BENCH_BRIEF=0 shortens the run too. An
    // argument of 2,000 or less is kept as it is.
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;

// Statuses read 0 (171 and the job size among them); writes are taken.
class FormatterStatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short, short& value) override
    {
        value = 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    // Returns 1 and leaves the four output arguments as the caller set them.
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

// Owns the scratch directory and the process-wide services for one benchmark run. The status pool
// is installed by address, so this object must outlive every use of it.
struct FormatterRootT
{
    std::string root;
    FormatterStatusD statuses;
    FormatterRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("formatter_bench_" + std::to_string(std::random_device()()))).string();
        // The directory tree is created before the instrument root is pointed at it and the file
        // system manager is first fetched.
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&statuses);
        TPLMgrC::getInstance()->init();
        TPLMgrIC::install(TPLMgrC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
    }
    ~FormatterRootT()
    {
        // The storage goes first, while its directory and the interfaces still exist; the
        // interfaces are then uninstalled in the reverse order of their installation.
        FSStorageC::destroyInstance();
        UnitConversionIC::install(nullptr);
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        // With an error code, remove_all reports a failed removal without throwing, which would
        // end the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

void fillJob(int measurements)
{
    // One transaction spans the whole fill, so the records are not committed one by one.
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < measurements; ++i)
    {
        // True at i = 0 as well, so corrections, a station and an orientation precede the first
        // measurement. 100,000 measurements get 100 such groups, the brief 2,000 get two.
        if (i % 1000 == 0)
        {
            FSCorrectionsC corrections;
            corrections.setJobName("Bench");
            corrections.setAtmosphericPpm(-3.2);
            corrections.setIndividualPpm(1.0);
            corrections.store();
            FSStationC station;
            station.setJobName("Bench");
            station.setPointId(("S" + std::to_string(i)).c_str());
            station.setEasting(1000.0 + i);
            station.setNorthing(2000.0);
            station.setHeight(10.0);
            station.setInstrumentHeight(1.5);
            station.store();
            FSOrientationResultC orientation;
            orientation.setJobName("Bench");
            orientation.setAzimuth(0.25);
            orientation.store();
        }
        FSMeasurementC m;
        m.setJobName("Bench");
        m.setPointId(("P" + std::to_string(i)).c_str());
        // Runs from 0 to 5.999 and starts again, staying below a full circle of 2 pi.
        m.setHz(0.001 * (i % 6000));
        m.setV(1.2 + 0.0001 * (i % 100));
        m.setSlopeDistance(10.0 + (i % 500));
        m.setHasDistance(true);
        m.setTargetHeight(1.8);
        m.setReflectorConstant(-0.0344);
        m.setHzRight(true);
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The iterator's walk, each measurement loaded and, when format is set,
// formatted; the records that loaded (and formatted with 0).
long walkJob(bool format)
{
    FSMeasurementIteratorC it;
    // The loop below ends only when next() returns false, so the walk must not start over after
    // the last record.
    it.setWrapAround(false);
    long done = 0;
    for (bool on = it.open("Bench"); on; on = it.next())
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSMeasurementC m;
        // A record that fails to load is left out of the count, and the walk goes on; the caller
        // notices the shortfall.
        if (!m.load(ref))
            continue;
        if (format && formatMeasurement(&m, true, true) != 0)
            continue;
        // Makes the loaded value count as used, so the compiler cannot drop work whose result
        // nobody reads.
        benchmark::DoNotOptimize(m.getHz());
        ++done;
    }
    return done;
}

void BM_FormatMeasurementsGsi(benchmark::State& state)
{
    const int n = formatterBenchCount(state);
    FormatterRootT root;
    // Filling happens before the timed loop and enters neither measurement.
    fillJob(n);
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        const long loaded = walkJob(false);
        const double load = msSince(t0);
        t0 = ClockT::now();
        const long formatted = walkJob(true);
        const double format = msSince(t0);
        // Manual time is given in seconds. Only the formatting walk is reported, and that walk
        // includes loading, so a ratio of 1.5 means formatting adds half the loading time.
        state.SetIterationTime(format / 1000.0);
        state.counters["load_ms"] = load;
        state.counters["format_ms"] = format;
        state.counters["ratio"] = load > 0 ? format / load : 0;
        // Milliseconds to microseconds per record: 500 ms over 100,000 records gives 5.
        state.counters["us_per_record"] = formatted > 0 ? format * 1000.0 / static_cast<double>(formatted) : 0;
        if (loaded != n || formatted != n)
            state.SkipWithError("not every measurement was loaded and formatted");
    }
}
void fillStakeoutJob(int results)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < results; ++i)
    {
        // Each given point is stored directly before its result, so n results make 2n records that
        // alternate in the job.
        FSStakeoutGivenPointC given;
        given.setJobName("Stake");
        given.setPointId(("D" + std::to_string(i)).c_str());
        given.setEasting(1000.0 + i);
        given.setNorthing(2000.0 - i);
        given.setHeight(100.0);
        given.store();
        FSStakeoutResultC result;
        result.setJobName("Stake");
        result.setDeltaEasting(0.001 * (i % 20));
        result.setDeltaNorthing(-0.002);
        result.setDeltaHeight(0.003);
        result.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The given points and results in record order, each loaded, or loaded and
// formatted; how many (formatted with 0).
long walkStakeoutJob(bool format)
{
    FSUserIteratorC it;
    it.setJobName("Stake");
    it.addItemType(14);
    it.addItemType(15);
    it.setWrapAround(false);
    // One dispatcher serves the whole walk, so its construction is not paid per record.
    RecordDispatchC dispatch;
    long done = 0;
    // The do loop reads a record before it first calls next(), so an empty job has to be turned
    // away here.
    if (!it.start(false) || it.getCount() <= 0)
        return 0;
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        if (format)
        {
            if (dispatch.format(ref, false).printed)
                ++done;
        }
        else if (std::unique_ptr<FSItemC> item = createItemFromRef(ref))
        {
            benchmark::DoNotOptimize(item.get());
            ++done;
        }
    } while (it.next());
    return done;
}

void BM_FormatStakeoutResults(benchmark::State& state)
{
    const int n = formatterBenchCount(state);
    FormatterRootT root;
    fillStakeoutJob(n);
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        const long loaded = walkStakeoutJob(false);
        const double load = msSince(t0);
        t0 = ClockT::now();
        const long formatted = walkStakeoutJob(true);
        const double format = msSince(t0);
        state.SetIterationTime(format / 1000.0);
        state.counters["load_ms"] = load;
        state.counters["format_ms"] = format;
        state.counters["ratio"] = load > 0 ? format / load : 0;
        // Every i stored two records, so a full walk over 100,000 results counts 200,000.
        if (loaded != 2L * n || formatted != 2L * n)
            state.SkipWithError("not every given point and result was loaded and formatted");
    }
}
} // namespace

// UseManualTime is what makes the framework take the value from SetIterationTime; without it the
// loading walk would be in the reported time as well.
BENCHMARK(BM_FormatStakeoutResults)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatMeasurementsGsi)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
