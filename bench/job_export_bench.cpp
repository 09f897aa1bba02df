// The job export of 100,000 measurements (with corrections, a station and
// an orientation every 1,000) to a file, in one run: as GSI8 lines and in a
// CSV-like user format, each stepped as the export dialogs will until 13.
// Beside each, the raw reference: the same measurements read with a plain
// SQLite prepared statement from the job file, and the export's lines made
// again with snprintf and written with fputs: every number of a line (each
// field's value, as the export wrote it, taken apart untimed) formatted with
// the same precision, width and sign, so the reference writes the same
// bytes ("<kind>_ref_same_bytes" 1) and formats as many numbers. "ratio" is export over
// reference; goal: each export under 1 s, within 3x of its reference.
//
// One export and one reference make a pair; a run makes REPEATS pairs of
// each kind, the two exports' pairs taking turns (gsi8 export, its
// reference, csv export, its reference, gsi8 again, ...). Both sides get
// exactly the same treatment: as many runs each, each reference right after
// its export, on the same file. "<kind>_ratio" is the median of the pairs'
// ratios, "<kind>_ms" and "<kind>_ref_ms" the medians of each side: one
// reference slowed by the machine (this VM's references of one session
// spread 45-67 ms) no longer decides the figure. "<kind>_ratio_first",
// "<kind>_ms_first" and "<kind>_ref_first" are the first pair's alone (the
// figures of the bench's earlier single-pair runs), which include the
// process's first-export costs (page faults: "<kind>_minflt", the first
// export's). ORLA_BENCH_BRIEF=1 makes one pair (for callgrind).
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/TagStackT.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "bench/support/TransferBenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sstream>
#include <string>
#include <vector>

static int jobExportBenchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;


struct JobExportRootT
{
    std::string root;
    JobExportRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("job_export_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        fs::create_directories(root + "/Internal Memory/Formats");
        fs::create_directories(root + "/Hard Disk");
        // The instrument's own status pool on its default file, so the
        // export's status reads cost what they cost on the instrument.
        fs::create_directories(root + "/Windows");
        fs::create_directories(root + "/Internal Memory/System");
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/CPLDEFAULT.conf", root + "/Windows/CPLDEFAULT.conf",
                      fs::copy_options::overwrite_existing);
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        CPLMgr::getInstance()->init();
        StatusPoolIC::install(CPLMgr::getInstance());
        TPLMgrC::getInstance()->init();
        TPLMgrIC::install(TPLMgrC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
        GsiCodecIC::install(GsiCodecC::getInstance());
        std::ofstream(root + "/Internal Memory/Formats/05-csv.frt")
            << "@frt_orig\r\n%N CSV\r\n@BA\"id,hz,v,slope,e,n,h\"\r\n"
               "$M \"%s,%.9f,%.9f,%.4f,%.4f,%.4f,%.4f\"011021022031081082083\r\n";
    }
    ~JobExportRootT()
    {
        GsiPrintfOutputHelperC::CleanUp();
        FSStorageC::destroyInstance();
        GsiCodecIC::install(nullptr);
        UnitConversionIC::install(nullptr);
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        CPLMgr::destroyInstance();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using transferbench::ClockT;
using transferbench::msSince;

// Minor page faults of the process so far: steadier than the wall time on a
// loaded machine, where each costs microseconds the instruction counts miss.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void fillJob(int measurements)
{
    FSJobC job;
    job.setName("Bench");
    job.store();
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < measurements; ++i)
    {
        if (i % 1000 == 0)
        {
            FSCorrectionsC corrections;
            corrections.setJobName("Bench");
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
        m.setAppId(107);
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * (i % 6000));
        m.setV(1.2 + 0.0001 * (i % 100));
        m.setSlopeDistance(10.0 + (i % 500));
        m.setHasDistance(true);
        m.setTargetHeight(1.8);
        m.setHzRight(true);
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The export as the dialogs drive it; the lines written (-1 when it does not
// start, -2 minus the lines written when a step fails).
long exportJob(const std::string& root, short format, const char* file)
{
    if (StatusPoolIC::instance()->setStatus(FormatListC::STATUS_SELECTED, format) != 0)
        return -1;
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    const std::u16string name = u"\\Hard Disk\\" + std::u16string(file, file + std::strlen(file));
    output->SetFileName(name.c_str());
    long lines = 0;
    {
        JobMeasC exporter("Bench", false, true, true);
        if (exporter.startJob() != 1)
            return -1;
        for (;;)
        {
            const short r = exporter.step();
            if (r == JobMeasC::STEP_LINE)
                ++lines;
            else if (r == JobMeasC::STEP_DONE)
                break;
            else if (r != JobMeasC::STEP_FOOTER_NEXT)
                return -2 - lines;
        }
    }
    GsiPrintfOutputHelperC::CleanUp();
    (void)root;
    return lines;
}

// A piece of an exported line: text as it stands, or a number with the
// format that writes it back to the same characters.
struct PieceT
{
    std::string text; // the text, or the number's printf format
    double value = 0.0;
    long long whole = 0;
    int kind = 0; // 0 text, 1 decimal, 2 integer
};

// The line taken apart into text and numbers (a sign, digits, and a point
// and digits); a number whose format does not give back its characters
// stays text.
std::vector<PieceT> piecesOf(const std::string& line)
{
    std::vector<PieceT> pieces;
    std::string text;
    std::size_t i = 0;
    while (i < line.size())
    {
        std::size_t j = i;
        const bool signedNumber = (line[j] == '+' || line[j] == '-') && j + 1 < line.size() &&
                                  std::isdigit(static_cast<unsigned char>(line[j + 1]));
        if (!signedNumber && !std::isdigit(static_cast<unsigned char>(line[j])))
        {
            text += line[i++];
            continue;
        }
        j += signedNumber ? 1 : 0;
        std::size_t digits = 0;
        while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])))
            ++j, ++digits;
        std::size_t decimals = 0;
        bool point = false;
        if (j + 1 < line.size() && line[j] == '.' && std::isdigit(static_cast<unsigned char>(line[j + 1])))
        {
            point = true;
            ++j;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])))
                ++j, ++decimals;
        }
        const std::string number = line.substr(i, j - i);
        PieceT piece;
        char back[64];
        if (point)
        {
            piece.kind = 1;
            piece.value = std::strtod(number.c_str(), nullptr);
            piece.text = std::string(line[i] == '+' ? "%+" : "%") + "0" + std::to_string(number.size()) + "." +
                         std::to_string(decimals) + "f";
            std::snprintf(back, sizeof back, piece.text.c_str(), piece.value);
        }
        else
        {
            piece.kind = 2;
            piece.whole = std::strtoll(number.c_str(), nullptr, 10);
            piece.text = std::string(line[i] == '+' ? "%+" : "%") + "0" + std::to_string(number.size()) + "lld";
            std::snprintf(back, sizeof back, piece.text.c_str(), piece.whole);
        }
        if (number.size() >= 40 || back != number)
        {
            text += number;
            i = j;
            continue;
        }
        if (!text.empty())
        {
            pieces.push_back({text, 0.0, 0, 0});
            text.clear();
        }
        pieces.push_back(piece);
        i = j;
    }
    if (!text.empty())
        pieces.push_back({text, 0.0, 0, 0});
    return pieces;
}

// The line made from its pieces into out; its length.
std::size_t makeLine(const std::vector<PieceT>& pieces, char* out, std::size_t size)
{
    std::size_t used = 0;
    for (const PieceT& piece : pieces)
    {
        int n = 0;
        if (piece.kind == 1)
            n = std::snprintf(out + used, size - used, piece.text.c_str(), piece.value);
        else if (piece.kind == 2)
            n = std::snprintf(out + used, size - used, piece.text.c_str(), piece.whole);
        else
            n = std::snprintf(out + used, size - used, "%s", piece.text.c_str());
        used += n > 0 ? std::min(static_cast<std::size_t>(n), size - used - 1) : 0;
    }
    return used;
}

// The reference: the measurements' rows read with one prepared statement,
// and for each the export's line made from its fields and written.
long reference(const std::string& jobFile, const std::vector<std::vector<PieceT>>& lines, const std::string& out)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(jobFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_textid, fs_object FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid", -1,
                       &statement, nullptr);
    FILE* f = std::fopen(out.c_str(), "wb");
    long rows = 0;
    std::size_t next = 0;
    char line[4096];
    auto write = [&] {
        const std::size_t used = makeLine(lines[next++], line, sizeof line - 2);
        line[used] = '\r';
        line[used + 1] = '\n';
        std::fwrite(line, 1, used + 2, f);
    };
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
    {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, 1));
        if (next < lines.size())
            write();
        ++rows;
    }
    while (next < lines.size())
        write();
    std::fclose(f);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Pairs of each kind a run makes (see the head of the file).
constexpr int REPEATS = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_JobExportGsiAndUserFormat(benchmark::State& state)
{
    const int n = jobExportBenchCount(state);
    JobExportRootT root;
    fillJob(n);
    // The job's file is the largest of the folder (the registry is small).
    FSStorageC::destroyInstance();
    std::string jobFile;
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(root.root + "/Internal Memory/DB"))
        if (entry.path().extension() == ".db" && entry.file_size() > largest)
        {
            largest = entry.file_size();
            jobFile = entry.path().string();
        }
    const int repeats = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : REPEATS;
    for (auto _ : state)
    {
        struct KindT
        {
            const char* name;
            short format;
            const char* file;
            std::vector<double> exportMs, referenceMs, ratios;
        };
        KindT kinds[] = {{"gsi8", 0, "bench.gsi", {}, {}, {}}, {"csv", 5, "bench.csv", {}, {}, {}}};
        for (int repeat = 0; repeat < repeats; ++repeat)
            for (KindT& kind : kinds)
            {
                const long faults = minorFaults();
                auto t0 = ClockT::now();
                const long lines = exportJob(root.root, kind.format, kind.file);
                const double exportMs = msSince(t0);
                if (repeat == 0)
                    state.counters[std::string(kind.name) + "_minflt"] = static_cast<double>(minorFaults() - faults);
                const std::string path = root.root + "/Hard Disk/" + kind.file;
                // ORLA_JOB_EXPORT_BENCH_OUT=DIR keeps each export there, for a
                // byte comparison of the lines before and after a change.
                if (const char* keep = std::getenv("ORLA_JOB_EXPORT_BENCH_OUT"); keep != nullptr && *keep != 0)
                    fs::copy_file(path, fs::path(keep) / kind.file, fs::copy_options::overwrite_existing);
                std::vector<std::vector<PieceT>> written;
                for (const std::string& line : linesOf(path))
                    written.push_back(piecesOf(line));
                t0 = ClockT::now();
                const long rows = reference(jobFile, written, path + ".ref");
                const double referenceMs = msSince(t0);
                if (repeat == 0)
                    state.counters[std::string(kind.name) + "_ref_same_bytes"] =
                        transferbench::contentOf(path) == transferbench::contentOf(path + ".ref") ? 1.0 : 0.0;
                if (lines < n || rows != n)
                {
                    const std::string why = std::string(kind.name) + ": " + std::to_string(lines) + " lines, " +
                                            std::to_string(rows) + " rows for " + std::to_string(n) +
                                            " measurements";
                    state.SkipWithError(why.c_str());
                    return;
                }
                kind.exportMs.push_back(exportMs);
                kind.referenceMs.push_back(referenceMs);
                kind.ratios.push_back(referenceMs > 0 ? exportMs / referenceMs : 0);
            }
        double total = 0.0;
        for (KindT& kind : kinds)
        {
            const std::string name(kind.name);
            state.counters[name + "_ms_first"] = kind.exportMs.front();
            state.counters[name + "_ref_first"] = kind.referenceMs.front();
            state.counters[name + "_ratio_first"] = kind.ratios.front();
            state.counters[name + "_ms"] = median(kind.exportMs);
            state.counters[name + "_ref_ms"] = median(kind.referenceMs);
            state.counters[name + "_ratio"] = median(kind.ratios);
            total += median(kind.exportMs);
        }
        state.SetIterationTime(total / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_JobExportGsiAndUserFormat)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
