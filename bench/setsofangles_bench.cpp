// The sets-of-angles measurements file (`writeSoaFile`, ".Meas") of a job
// with 10,000 pointings at a tenth of an arc second, onto the stick folder
// ("soa_ms", one run).
//
// Beside it, plain SQLite doing the same work: the job's unflagged pointings
// (item type 107) read in record order, each blob's fields decoded, its time
// stamp broken down, the four angles turned into DDD.MMSSss and the same
// line printed with fprintf into a file of the stick, which is then put in
// place as the writer does ("plain_ms", "ratio", goal within 3).
//
// Both sides run in rounds (seven; one in a brief run), taking turns at
// going first so neither always meets the colder caches; the figures are
// the medians of the rounds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/RadiansToDms.h"
#include "app/programs/traverse/setsofangles/SoaTextFiles.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace
{
using ClockT = std::chrono::steady_clock;
// One name ties the steps together: the pointings and the job record are stored under it, the
// writer is asked for it, and the output read back at the end is expected as SETS10K.Meas.
constexpr const char* SOABENCH_JOB = "SETS10K";
constexpr int SOABENCH_POINTINGS = 10000;

// Answers in place of a real status pool, so the figures depend on no stored status: a read
// succeeds with 0, and a write is accepted and dropped.
class SoaBenchStatusC : public StatusPoolIC
{
public:
    short getStatus(unsigned short, short& value) override
    {
        value = 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    // Returns nonzero and leaves the output references untouched, so a caller finds nothing usable
    // in them.
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};
SoaBenchStatusC g_soaStatus;

FixStringT soaBenchText(const char* narrow)
{
    FixStringT s;
    s.assignNarrow(narrow);
    return s;
}

// Stores the pointings in one transaction, then the job record, which is saved only if every
// pointing came back with a valid reference. The first invalid one ends the loop, yet the commit
// still runs and closes the transaction.
bool storePointings()
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool ok = true;
    const FixStringT job = soaBenchText(SOABENCH_JOB);
    const FixStringT station = soaBenchText("S1");
    for (int i = 0; i < SOABENCH_POINTINGS && ok; ++i)
    {
        char target[17];
        std::snprintf(target, sizeof target, "T%d", i % 8 + 1);
        const double hz = 0.001 * i;
        // The second direction is 1e-6 rad, about 0.2 arc seconds, larger than the first, which
        // still shows at the printed tenth of a second.
        const double values[6] = {hz, hz + 1e-6, 1.5 + 1e-5 * (i % 7), 1.5 + 1.1e-5 * (i % 7), 100.0 + i * 1e-3,
                                  100.0 + i * 1e-3 + 2e-4};
        FSRecordRefT ref;
        // Eighteen pointings share a cycle: i = 17 still gives cycle 1, i = 18 gives 2 and the
        // last, i = 9999, gives 556. The face alternates between 0 and 1.
        storeSetsMeasurement(ref, job, station, soaBenchText(target), i / 18 + 1, static_cast<std::int16_t>(i % 2),
                             0, values);
        ok = ref.isValid();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    FSJobC record;
    record.setName(SOABENCH_JOB);
    return ok && record.store();
}

// Finds the job file by content, not by name: the first database holding at least one item of type
// 107 is taken, and an empty string means there was none.
std::string jobFileWithPointings(const std::string& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base + "/Internal Memory/DB"))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        int n = 0;
        // A file that does not open leaves n at 0 and is passed over. SQLite may hand back a
        // handle even then, so the close stands outside this block.
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 107", -1, &count,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                n = sqlite3_column_int(count, 0);
            sqlite3_finalize(count);
        }
        sqlite3_close(db);
        if (n > 0)
            return entry.path().string();
    }
    return {};
}

// One text of the blob at pos; pos moves past its terminator.
const char* blobText(const unsigned char* blob, int size, int& pos)
{
    // The pointer goes into the blob itself, without a copy, so it lasts only as long as SQLite
    // keeps the row. With "S1" at pos 7 the loop stops on the zero at 9 and pos leaves as 10.
    const char* text = reinterpret_cast<const char*>(blob + pos);
    while (pos < size && blob[pos] != 0)
        ++pos;
    ++pos;
    return text;
}

// The same lines from plain SQLite, written to a scratch file of the stick
// and moved over the target; the lines written.
int plainMeasFile(sqlite3* db, const std::string& scratch, const std::string& target)
{
    std::FILE* out = std::fopen(scratch.c_str(), "wb");
    if (out == nullptr)
        return 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_object FROM fs_main WHERE fs_itemtype = 107 AND fs_flag1 = 0 ORDER BY fs_recid",
                       -1, &rows, nullptr);
    int lines = 0;
    while (sqlite3_step(rows) == SQLITE_ROW)
    {
        // SQLite owns this memory and may release it at the next step or at the finalize, so the
        // row has to be printed before the loop goes round.
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(rows, 0));
        const int size = sqlite3_column_bytes(rows, 0);
        // Type byte, stamp (seconds since 1900), application id and sub-id,
        // station, target, cycle, face, flag, six doubles, two texts.
        std::uint32_t stamp = 0;
        // The stamp begins at offset 1, so it is copied out; reading it through a cast pointer
        // could be a misaligned access.
        std::memcpy(&stamp, blob + 1, sizeof stamp);
        int pos = 1 + 4 + 2;
        const char* station = blobText(blob, size, pos);
        const char* target = blobText(blob, size, pos);
        std::int32_t cycle = 0;
        std::int16_t face = 0;
        std::int16_t flag = 0;
        // The fixed-size fields begin where the texts end, so their offsets move with the text
        // lengths: with "S1" and "T1", pos is 13 here and the doubles start at 21.
        std::memcpy(&cycle, blob + pos, 4);
        std::memcpy(&face, blob + pos + 4, 2);
        std::memcpy(&flag, blob + pos + 6, 2);
        double v[6];
        std::memcpy(v, blob + pos + 8, sizeof v);
        // Shifts the origin from 1900 to the Unix epoch; a stamp of exactly 2208988800 becomes 0.
        const std::time_t unix = static_cast<std::time_t>(stamp) - 2208988800LL;
        std::tm t{};
        // Broken down as UTC, so the time zone of the machine does not shift the printed hours.
        gmtime_r(&unix, &t);
        // Five decimals of DDD.MMSSss end at the tenth of a second. Date and time fields carry no
        // leading zeros, as in 7:4:9, and the bytes must match the writer's because the two files
        // are compared later.
        std::fprintf(out, "%s,%s,%d,%d,%d,%.5lf,%.5lf,%.5lf,%.5lf,%.7lf,%.7lf,%d/%d/%d,%d:%d:%d\r\n", station, target,
                     cycle, face, flag, radiansToDms(v[0]), radiansToDms(v[1]), radiansToDms(v[2]),
                     radiansToDms(v[3]), v[4], v[5], t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min,
                     t.tm_sec);
        ++lines;
    }
    sqlite3_finalize(rows);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::fflush(out);
    std::fclose(out);
    // Replaces the file of the round before, inside the timed span. This overload throws if the
    // move fails.
    std::filesystem::rename(scratch, target);
    return lines;
}

void BM_SoaMeasFile(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("soa-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    plat::createDirectoryTree(u"\\Hard Disk\\Soa");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_soaStatus);
    SPLMgrC::getInstance()->setSysAscii(913, SOABENCH_JOB, SPLMgrIC::CALLER_INSIDE);
    // SkipWithError does not return. The code goes on, the state loop below then runs no rounds,
    // and the teardown at the end still takes place.
    if (!storePointings())
        state.SkipWithError("the pointings were not stored");
    const std::string file = jobFileWithPointings(base);
    sqlite3* plain = nullptr;
    if (file.empty() || sqlite3_open_v2(file.c_str(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        state.SkipWithError("no job file");
    std::vector<double> soaMs;
    std::vector<double> plainMs;
    int lines = 0;
    int plainLines = 0;
    bool whole = true;
    const int rounds = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 7;
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            auto ours = [&] {
                int written = 0;
                const auto from = ClockT::now();
                writeSoaFile(SOA_FILE_MEASUREMENTS, true, SOABENCH_JOB, u"\\Hard Disk\\Soa", written);
                soaMs.push_back(std::chrono::duration<double, std::milli>(ClockT::now() - from).count());
                // A short count in one round clears this for good, whereas lines keeps just the
                // last round's count.
                whole = whole && written == SOABENCH_POINTINGS;
                lines = written;
            };
            auto bare = [&] {
                const auto from = ClockT::now();
                const int written =
                    plainMeasFile(plain, base + "/Hard Disk/plain.tmp", base + "/Hard Disk/Soa/plain.Meas");
                plainMs.push_back(std::chrono::duration<double, std::milli>(ClockT::now() - from).count());
                whole = whole && written == SOABENCH_POINTINGS;
                plainLines = written;
            };
            // With seven rounds the writer leads in rounds 0, 2, 4 and 6 and plain SQLite in 1, 3
            // and 5.
            if (round % 2 == 0)
            {
                ours();
                bare();
            }
            else
            {
                bare();
                ours();
            }
        }
    }
    // If the loop ran no rounds, both counts are still 0 and this check fails as well.
    if (!whole || lines != SOABENCH_POINTINGS || plainLines != SOABENCH_POINTINGS)
        state.SkipWithError("not every pointing was written");
    // Both wrote the same bytes.
    auto contents = [](const std::string& path) {
        std::string text;
        if (std::FILE* in = std::fopen(path.c_str(), "rb"))
        {
            // Read in binary mode, so the line ends take part in the comparison. A file that
            // cannot be opened counts as empty text.
            char buffer[65536];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                text.append(buffer, n);
            std::fclose(in);
        }
        return text;
    };
    if (contents(base + "/Hard Disk/Soa/" + SOABENCH_JOB + ".Meas") != contents(base + "/Hard Disk/Soa/plain.Meas"))
        state.SkipWithError("the two files differ");
    const double soaMedian = benchsupport::median(soaMs);
    const double plainMedian = benchsupport::median(plainMs);
    state.counters["soa_ms"] = soaMedian;
    state.counters["plain_ms"] = plainMedian;
    // The floor of 0.001 ms keeps the division defined when there is no plain time to speak of.
    state.counters["ratio"] = soaMedian / std::max(plainMedian, 0.001);
    state.counters["rounds"] = static_cast<double>(soaMs.size());
    state.counters["lines"] = lines;
    sqlite3_close(plain);
    FSStorageC::destroyInstance();
    // The installed pointers are cleared before the manager behind one of them is destroyed, so
    // neither interface is left pointing at a dead object.
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
// One iteration is enough because the rounds repeat inside it, and the set-up outside the state
// loop is not part of any round.
BENCHMARK(BM_SoaMeasFile)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
