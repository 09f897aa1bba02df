// The intersection-point road's files on the stick, 10,000 fixed points.
//
// Download (`RodRoadFileC::download` of the fixed points: the job's points
// walked in record order in one read transaction, each loaded and written
// as a line through the stick's write stream under a hidden name, the file
// closed and renamed into place) beside plain SQLite reading the same rows
// of a copy of the job file in one read transaction, each blob's id,
// coordinates and code taken apart, and fprintf of the same lines into a
// file beside it, closed and renamed ("download_ratio", goal within 3).
//
// Upload (`RodRoadFileC::upload` of "Road.FPT" over the 10,000 points the
// job holds: each deleted, then the file's 10,000 lines read word by word
// and stored, one storage transaction) beside fgets and strtod of the same
// lines and plain SQLite doing the same deletions by record id and inserts
// of the same blobs in one transaction on a copy of the job file, with the
// cache the storage gives bulk inserts ("upload_ratio", goal within 3).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodRoadFileC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace
{
using ClockT = std::chrono::steady_clock;
constexpr const char* ROADFILESBENCH_JOB = "FILES";
// Each transfer is checked against this count, the library's and the plain one's, so a silent
// partial transfer fails the run instead of looking fast.
constexpr int ROADFILESBENCH_POINTS = 10000;
// The cache FSStorageC gives a job file during bulk inserts.
constexpr int ROADFILESBENCH_BULK_CACHE = 2048;

// Stands in for the status pool so the code under test finds one installed: a status reads as 0
// with return code 0, a write is accepted and dropped, and getStatusInfo returns 1 with its output
// arguments untouched.
class RoadFilesBenchStatusC : public StatusPoolIC
{
public:
    short getStatus(unsigned short, short& value) override
    {
        value = 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};
// StatusPoolIC::install is given this object's address, so it has static lifetime and stays valid
// until tearDown installs nullptr.
RoadFilesBenchStatusC g_roadFilesStatus;

// Microseconds as a double, so short spans keep their fraction; the steady clock is not disturbed
// by changes to the system time.
double since(ClockT::time_point from)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - from).count();
}

// Builds the world the transfers run in: the root folder, the device managers, then the points and
// their job. On false the state already carries the error, and the caller returns without entering
// the timing loop.
bool setUp(benchmark::State& state, std::string& base)
{
    plat::setDebugOutputEnabled(false);
    if (!benchsupport::makeBenchRoot("iproad-files-bench", base))
    {
        state.SkipWithError("no bench root");
        return false;
    }
    // These device paths land below the bench root; the rest of the benchmark reaches the same
    // folders as base + "/Internal Memory/DB" and base + "/Hard Disk/Road".
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    plat::createDirectoryTree(u"\\Hard Disk\\Road");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_roadFilesStatus);
    // One transaction spans the 10,000 stores, which spares a commit for each point.
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool ok = true;
    // The loop stops at the first point that fails to store. The transaction is still committed
    // below, and the failure is reported after that.
    for (int i = 0; i < ROADFILESBENCH_POINTS && ok; ++i)
    {
        FSFixedPointC point;
        const std::string id = "P" + std::to_string(i + 1);
        point.setJobName(ROADFILESBENCH_JOB);
        point.setPointId(id.c_str());
        // The steps need at most three decimals, so "%.3lf" loses nothing: i = 1 gives 2000.125,
        // 5000.25 and 100.001, and i = 9999 gives 3249.875, 7499.75 and 109.999.
        point.setEasting(2000.0 + i * 0.125);
        point.setNorthing(5000.0 + i * 0.25);
        point.setHeight(100.0 + i * 0.001);
        // Every third point has a code and the others have none, so lines with an empty last field
        // are transferred and compared too.
        point.setCode(i % 3 == 0 ? "KERB" : "");
        point.setPointClass(0);
        ok = point.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    FSJobC job;
    job.setName(ROADFILESBENCH_JOB);
    if (!ok || !job.store())
    {
        state.SkipWithError("the points were not stored");
        return false;
    }
    return true;
}

// Undoes setUp. The storage goes first, and the installed pointers are cleared before the manager
// behind one of them is destroyed, so neither interface is left pointing at a dead object. The
// folder is removed last, with an error code so that a failed removal does not throw.
void tearDown(const std::string& base)
{
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}

// The job file holding the fixed points, copied for the plain reference.
std::string copyOfFixedJob(const std::string& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base + "/Internal Memory/DB"))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        // Stays 0 when the file cannot be opened or has no fs_main table, so such a file is passed
        // over like one without fixed points.
        int n = 0;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18", -1, &count, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                n = sqlite3_column_int(count, 0);
            // The statement has to be finalized before the close, because sqlite3_close refuses a
            // connection that still has one. Finalizing a null statement does nothing.
            sqlite3_finalize(count);
        }
        sqlite3_close(db);
        if (n > 0)
        {
            // The copy lies outside the DB folder, so the plain side can delete and insert there
            // without touching the job file the library works on.
            const std::string copy = base + "/plain-copy.db";
            std::error_code ec;
            std::filesystem::copy_file(entry.path(), copy, std::filesystem::copy_options::overwrite_existing, ec);
            return ec ? std::string() : copy;
        }
    }
    return {};
}

// Opens an in-memory database and attaches the file as "job", which is why the plain statements
// name job.fs_main. ATTACH cannot run inside a transaction, so this comes before the callers'
// BEGIN. The cache is a number of pages; the caller owns the returned handle and closes it.
sqlite3* openPlain(const std::string& file, int cache)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        return nullptr;
    const std::string setup = "ATTACH '" + file + "' AS job; PRAGMA job.cache_size=" + std::to_string(cache) +
                              "; PRAGMA synchronous=1; PRAGMA job.synchronous=1; PRAGMA temp_store=2;";
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A fixed point's blob: type, id, class, easting, northing, height, code.
struct PlainPointT
{
    // Room for 16 characters and a terminator. The zero fill supplies the terminator, as takeApart
    // copies at most 16.
    char id[17] = {};
    double e = 0.0, n = 0.0, h = 0.0;
    char code[17] = {};
};

// Decodes one blob, returning false when it is too short for the three coordinates; the strings
// are measured within the blob's size. For id "P1" the type is byte 0, the id bytes 1 to 2, its
// terminator byte 3, the class byte 4, and the easting starts at byte 5.
bool takeApart(const unsigned char* blob, int size, PlainPointT& p)
{
    if (blob == nullptr || size < 2)
        return false;
    std::size_t at = 1;
    const std::size_t idLength = strnlen(reinterpret_cast<const char*>(blob + at), static_cast<std::size_t>(size) - at);
    std::memcpy(p.id, blob + at, std::min<std::size_t>(idLength, 16));
    // Steps over the id, its terminator and the class byte. The full length is used here, even
    // where only 16 characters were kept, or the coordinates would be read from the wrong place.
    at += idLength + 1 + 1;
    if (static_cast<std::size_t>(size) < at + 24)
        return false;
    // memcpy, because the doubles follow a string of varying length and are usually not aligned.
    std::memcpy(&p.e, blob + at, 8);
    std::memcpy(&p.n, blob + at + 8, 8);
    std::memcpy(&p.h, blob + at + 16, 8);
    at += 24;
    const std::size_t codeLength =
        at < static_cast<std::size_t>(size) ? strnlen(reinterpret_cast<const char*>(blob + at), size - at) : 0;
    std::memcpy(p.code, blob + at, std::min<std::size_t>(codeLength, 16));
    return true;
}

double plainDownload(const std::string& file, const std::string& folder, int& lines)
{
    // Opened before the clock starts and closed after it is read, so attaching the file does not
    // count against the plain side.
    sqlite3* db = openPlain(file, ISDatabaseC::JOB_CACHE_PAGES);
    const auto from = ClockT::now();
    const std::string part = folder + "/.plain.FPT.part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    lines = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* rows = nullptr;
    // Record order matters beyond speed: the finished file is compared byte for byte with the
    // library's.
    sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM job.fs_main WHERE fs_itemtype IN (18, 56) ORDER BY fs_recid",
                       -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW)
    {
        PlainPointT p;
        if (!takeApart(static_cast<const unsigned char*>(sqlite3_column_blob(rows, 1)), sqlite3_column_bytes(rows, 1),
                       p))
            continue;
        // Northing comes before easting in the file, the reverse of the blob. The first point
        // becomes "P1,5000.000,2000.000,100.000,KERB".
        std::fprintf(out, "%s,%.3lf,%.3lf,%.3lf,%s\n", p.id, p.n, p.e, p.h, p.code);
        ++lines;
    }
    sqlite3_finalize(rows);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Closing flushes the buffered lines, so the file is complete before it takes its final name;
    // both steps are inside the measured time.
    std::fclose(out);
    std::rename(part.c_str(), (folder + "/plain.FPT").c_str());
    const double us = since(from);
    sqlite3_close(db);
    return us;
}

// Replaces the copy's points with those in the file and reports how many lines were inserted. The
// copy holds the same points again afterwards, ready for the next iteration.
double plainUpload(const std::string& file, const std::string& path, int& stored)
{
    sqlite3* db = openPlain(file, ROADFILESBENCH_BULK_CACHE);
    const auto from = ClockT::now();
    stored = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The ids are collected before anything is deleted, so the query is not walking a table that
    // changes under it.
    std::vector<sqlite3_int64> old;
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_recid FROM job.fs_main WHERE fs_itemtype IN (18, 56) ORDER BY fs_recid", -1,
                       &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW)
        old.push_back(sqlite3_column_int64(rows, 0));
    sqlite3_finalize(rows);
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM job.fs_main WHERE fs_recid = ?", -1, &remove, nullptr);
    for (sqlite3_int64 recid : old)
    {
        sqlite3_bind_int64(remove, 1, recid);
        sqlite3_step(remove);
        // A stepped statement must be reset before it can be bound again.
        sqlite3_reset(remove);
    }
    sqlite3_finalize(remove);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO job.fs_main VALUES ( NULL, 18, ?, 0, ? )", -1, &insert, nullptr);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // Ample for this data: the longest line, that of P10000, has 38 characters with its line end.
    char line[160];
    std::vector<unsigned char> blob;
    while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr)
    {
        char* fields[5] = {};
        int count = 0;
        // Splits the line in place by turning commas into terminators. Four commas leave by the
        // break with count 4 and five fields set; fewer give a smaller count and more run the loop
        // out to 5, so the test below accepts exactly five fields.
        for (char* at = line; count < 5; ++count)
        {
            fields[count] = at;
            char* comma = std::strchr(at, ',');
            if (comma == nullptr)
                break;
            *comma = '\0';
            at = comma + 1;
        }
        if (count != 4)
            continue;
        // Without this cut the line end would be stored as part of the code, and a point without a
        // code would get "\n".
        fields[4][std::strcspn(fields[4], "\r\n")] = '\0';
        const double n = std::strtod(fields[1], nullptr), e = std::strtod(fields[2], nullptr),
                     h = std::strtod(fields[3], nullptr);
        // Builds the layout takeApart reads, with the coordinates put back to easting, northing,
        // height. "P1" with code "KERB" takes 1 + 3 + 1 + 24 + 5 = 34 bytes.
        blob.assign(1, 18);
        blob.insert(blob.end(), fields[0], fields[0] + std::strlen(fields[0]) + 1);
        blob.push_back(0);
        for (double v : {e, n, h})
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
            blob.insert(blob.end(), bytes, bytes + 8);
        }
        blob.insert(blob.end(), fields[4], fields[4] + std::strlen(fields[4]) + 1);
        sqlite3_bind_text(insert, 1, fields[0], -1, SQLITE_TRANSIENT);
        // SQLITE_TRANSIENT makes SQLite take its own copy, as the line buffer and the vector are
        // reused for the next point.
        sqlite3_bind_blob(insert, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        ++stored;
    }
    if (in != nullptr)
        std::fclose(in);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double us = since(from);
    sqlite3_close(db);
    return us;
}

// Each iteration runs download, plain download, upload and plain upload in turn, timing them
// separately. Both uploads put back as many points as they delete, so the next iteration starts
// from the same amount of data.
void BM_IpRoadFilesDownloadAndUpload(benchmark::State& state)
{
    std::string base;
    if (!setUp(state, base))
        return;
    const std::string copy = copyOfFixedJob(base);
    if (copy.empty())
    {
        state.SkipWithError("no job file");
        tearDown(base);
        return;
    }
    const std::string folder = base + "/Hard Disk/Road";
    FixStringT job;
    job.format("%s", ROADFILESBENCH_JOB);
    std::vector<double> down, plainDown, up, plainUp;
    bool right = true;
    for (auto _ : state)
    {
        int lines = 0;
        auto from = ClockT::now();
        // Once a check has failed, the short circuit skips the library's later transfers and the
        // flag stays false, so the run ends marked as an error.
        right = right && RodRoadFileC::download(RodRoadFileC::ROD_FILE_FIXED_POINTS, u"\\Hard Disk\\Road\\1-2-3.FPT",
                                                job, lines) == RodRoadFileC::ROD_FILE_OK &&
                lines == ROADFILESBENCH_POINTS;
        down.push_back(since(from));
        int plainLines = 0;
        plainDown.push_back(plainDownload(copy, folder, plainLines));
        right = right && plainLines == ROADFILESBENCH_POINTS;
        // The reference wrote the very same lines.
        std::ifstream ours(folder + "/1-2-3.FPT"), theirs(folder + "/plain.FPT");
        // Equal line counts would not reveal a wrong coordinate or order, so the whole contents
        // are compared; this is outside the timed spans.
        right = right && std::string(std::istreambuf_iterator<char>(ours), {}) ==
                             std::string(std::istreambuf_iterator<char>(theirs), {});
        // The file just written comes back as "Road.FPT".
        std::filesystem::copy_file(folder + "/1-2-3.FPT", folder + "/Road.FPT",
                                   std::filesystem::copy_options::overwrite_existing);
        int stored = 0;
        from = ClockT::now();
        right = right && RodRoadFileC::upload(RodRoadFileC::ROD_FILE_FIXED_POINTS, u"\\Hard Disk\\Road\\Road.FPT", job,
                                              true, stored) == RodRoadFileC::ROD_FILE_OK &&
                stored == ROADFILESBENCH_POINTS;
        up.push_back(since(from));
        int plainStored = 0;
        // Reads the same Road.FPT as the library's upload, so both sides parse identical text.
        plainUp.push_back(plainUpload(copy, folder + "/Road.FPT", plainStored));
        right = right && plainStored == ROADFILESBENCH_POINTS;
    }
    if (!right)
        state.SkipWithError("a transfer did not move every point");
    // Medians keep one slow iteration, such as the first with cold caches, from deciding the
    // ratio.
    const double d = benchsupport::median(down), pd = benchsupport::median(plainDown);
    const double u = benchsupport::median(up), pu = benchsupport::median(plainUp);
    state.counters["download_us"] = d;
    state.counters["plain_download_us"] = pd;
    // The lower bound guards the division against zero. A download of 30000 us beside a plain one
    // of 15000 us gives 2, within the goal.
    state.counters["download_ratio"] = d / std::max(pd, 0.001);
    state.counters["upload_us"] = u;
    state.counters["plain_upload_us"] = pu;
    state.counters["upload_ratio"] = u / std::max(pu, 0.001);
    tearDown(base);
}
// A fixed count keeps the library from choosing its own number of iterations and gives five
// samples for each median. The benchmark's own time covers both sides and the comparison together,
// so the counters, in microseconds, are the figures to read.
BENCHMARK(BM_IpRoadFilesDownloadAndUpload)->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
