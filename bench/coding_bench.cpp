// The quick code on a code list of 1,000 codes, each in one run beside plain
// SQLite finding the same rows on the code list's job file:
// - by number: the code numbered 42 (the last code of the list) is found
//   among the numbers stored in the blobs, made current and the code-list
//   cursor moved onto it;
// - by position 99: no code carries number 99, so the 99th code of the list
//   is taken.
// Plain SQLite reads the same blobs for the number, and the 99th row by
// offset. Each figure is the mean of a few calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/QuickCodeInputC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;
using CodingBenchClock = std::chrono::steady_clock;

constexpr int CODING_BENCH_CODES = 1000;
constexpr std::int16_t CODING_BENCH_NUMBER = 42;
constexpr int CODING_BENCH_POSITION = 99;
constexpr int CODING_BENCH_CALLS = 10;

double codingBenchSince(CodingBenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(CodingBenchClock::now() - start).count();
}

// The status pool as the storage asks it (184: the job database lives in
// the internal memory).
class CodingBenchStatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 184 ? 1 : 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

// A fresh root with the code list: C1..C1000, the last one numbered 42.
struct CodingBenchRootT
{
    std::string root;
    bool ready = false;
    CodingBenchStatusD pool;
    CodingBenchRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("coding_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
        FSStorageC* storage = FSStorageC::getInstance();
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        bool stored = true;
        for (int i = 1; i <= CODING_BENCH_CODES; ++i)
        {
            FSCodelistC code;
            initDefaultCodeRecord(code);
            code.setCode(("C" + std::to_string(i)).c_str());
            code.setCodeNo(i == CODING_BENCH_CODES ? CODING_BENCH_NUMBER : -1);
            stored = stored && code.store();
        }
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
        ready = stored;
    }
    ~CodingBenchRootT()
    {
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string file() const
    {
        return root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
    }
};

// The quick code's mean time per call, and whether it took the expected code.
double codingBenchQuickCode(int number, const char* expected, bool& took)
{
    double total = 0.0;
    took = true;
    for (int i = 0; i < CODING_BENCH_CALLS; ++i)
    {
        CodeListManagerC::instance()->reset();
        QuickCodeInputC input;
        const auto start = CodingBenchClock::now();
        const int result = input.selectCode(number, "P1", 'k');
        total += codingBenchSince(start);
        took = took && result == QuickCodeInputC::RESULT_TAKEN &&
               std::string(CodeListManagerC::instance()->getCode()) == expected;
    }
    return total / CODING_BENCH_CALLS;
}

// Plain SQLite: the row whose blob carries the number (bytes 1 and 2); with
// none, the row at the position. Mean time per call.
double codingBenchPlain(sqlite3* db, int number, int position, std::string& found)
{
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* at = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_textid, fs_object FROM fs_main WHERE fs_itemtype=20 ORDER BY fs_recid", -1, &scan,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT fs_textid, fs_object FROM fs_main WHERE fs_itemtype=20 ORDER BY fs_recid LIMIT 1 OFFSET ?",
                       -1, &at, nullptr);
    double total = 0.0;
    for (int i = 0; i < CODING_BENCH_CALLS; ++i)
    {
        const auto start = CodingBenchClock::now();
        found.clear();
        while (sqlite3_step(scan) == SQLITE_ROW)
        {
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(scan, 1));
            if (blob != nullptr && sqlite3_column_bytes(scan, 1) >= 3 &&
                static_cast<std::int16_t>(blob[1] | (blob[2] << 8)) == number)
            {
                found = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
                break;
            }
        }
        sqlite3_reset(scan);
        if (found.empty())
        {
            sqlite3_bind_int(at, 1, position - 1);
            if (sqlite3_step(at) == SQLITE_ROW)
                found = reinterpret_cast<const char*>(sqlite3_column_text(at, 0));
            sqlite3_reset(at);
        }
        total += codingBenchSince(start);
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(at);
    return total / CODING_BENCH_CALLS;
}

void BM_QuickCodeBesidePlainSqlite(benchmark::State& state)
{
    double byNumberUs = 0.0;
    double byPositionUs = 0.0;
    double plainNumberUs = 0.0;
    double plainPositionUs = 0.0;
    for (auto _ : state)
    {
        CodingBenchRootT root;
        if (!root.ready)
        {
            state.SkipWithError("the code list could not be stored");
            break;
        }
        bool took = false;
        byNumberUs = codingBenchQuickCode(CODING_BENCH_NUMBER, "C1000", took);
        if (!took)
        {
            state.SkipWithError("the quick code by number did not take C1000");
            break;
        }
        byPositionUs = codingBenchQuickCode(CODING_BENCH_POSITION, "C99", took);
        if (!took)
        {
            state.SkipWithError("the quick code by position did not take C99");
            break;
        }
        FSStorageC::destroyInstance();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(root.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            sqlite3_close(db);
            state.SkipWithError("the code list's job file did not open");
            break;
        }
        std::string found;
        plainNumberUs = codingBenchPlain(db, CODING_BENCH_NUMBER, 0, found);
        const bool numberFound = found == "C1000";
        plainPositionUs = codingBenchPlain(db, CODING_BENCH_POSITION, CODING_BENCH_POSITION, found);
        sqlite3_close(db);
        if (!numberFound || found != "C99")
        {
            state.SkipWithError("plain SQLite did not find the same codes");
            break;
        }
    }
    state.counters["by_number_us"] = byNumberUs;
    state.counters["plain_number_us"] = plainNumberUs;
    state.counters["number_ratio"] = plainNumberUs > 0.0 ? byNumberUs / plainNumberUs : 0.0;
    state.counters["by_position_us"] = byPositionUs;
    state.counters["plain_position_us"] = plainPositionUs;
    state.counters["position_ratio"] = plainPositionUs > 0.0 ? byPositionUs / plainPositionUs : 0.0;
}
BENCHMARK(BM_QuickCodeBesidePlainSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
