// The FRT reader over about the largest format text it keeps (97,169 bytes:
// the list reads files of up to 98,304 bytes, but the text buffer holds
// less), and the scan engine over 100,000 point lines "id,E,N,H" (numeric
// ids: a text field takes the commas) of a kind-2 format into the real
// temporary pool, beside sscanf of the same lines into plain variables
// ("ratio": scan time over sscanf time, both measured in this run).
// ORLA_BENCH_BRIEF=1 scans 2,000 lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/DebugOutput.h"

namespace
{
// The largest text the reader keeps: 250 format lines of long templates and
// ignored lines up to the 97,754-byte text buffer (each line costs its
// length and two bytes there): 97,169 bytes, 97,449 as a file with CR LF.
std::string frtBenchText()
{
    std::string text = "@frt_orig\n%N Bench\n#L M\n#W G\n";
    std::size_t kept = text.size() + 4;
    const std::string fields = "%s,%.3f,%.3f,%.3f,%.4f,%.4f,%s;";
    for (int i = 0; i < 250; ++i)
    {
        std::string line = "$M \"";
        for (int j = 0; j < 8; ++j)
            line += fields;
        line += "record " + std::to_string(i) + "\"011081082083021022041\n";
        text += line;
        kept += line.size() + 1;
    }
    while (kept + 1002 < FormatListC::TEXT_BUFFER_SIZE - 200)
    {
        text += "&C " + std::string(996, 'c') + "\n";
        kept += 1001;
    }
    return text + '\x1A';
}

void BM_ParseLargestFormatFile(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const std::string text = frtBenchText();
    bool parsed = true;
    for (auto _ : state)
    {
        FormatListC reader;
        parsed = reader.parseFormatText(text.c_str()) && parsed;
    }
    if (!parsed)
        state.SkipWithError("the format text was refused");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["lines"] = CFormat::instance().getLineCount();
}
BENCHMARK(BM_ParseLargestFormatFile)->Unit(benchmark::kMillisecond);

void BM_ScanPointLinesBesideSscanf(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    TPLMgrC::getInstance()->init();
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 2000 : 100000;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(std::to_string(10000 + i) + "," + std::to_string(1000.0 + i * 0.125) + "," +
                        std::to_string(2000.0 - i * 0.25) + "," + std::to_string(100.0 + (i % 50) * 0.01) + "\n");
    FormatListC reader;
    if (!reader.parseFormatText("@t:FRT\n@i:zzzz-no-such\n\n\n\n\n\n\n%N Points\n\n"
                                "$2114000\"%d,%f,%f,%f\x12\"00400000011008000000810080000008200800000083\n\x1A") ||
        CFormat::instance().getLineCount() != 1)
    {
        state.SkipWithError("the scan format was refused");
        return;
    }
    CPSEngineQuill& engine = CPSEngineQuill::instance();
    using ClockT = std::chrono::steady_clock;
    double scanNs = 0.0, plainNs = 0.0;
    long matched = 0;
    for (auto _ : state)
    {
        engine.startScan(&CFormat::instance(), 14);
        const auto start = ClockT::now();
        for (const std::string& line : lines)
            matched += engine.scanText(line.c_str()) == CPSEngineQuill::SCAN_RC_MATCHED ? 1 : 0;
        scanNs += std::chrono::duration<double, std::nano>(ClockT::now() - start).count();
        int id = 0;
        double e = 0.0, n = 0.0, h = 0.0;
        const auto plainStart = ClockT::now();
        for (const std::string& line : lines)
        {
            std::sscanf(line.c_str(), "%d,%lf,%lf,%lf", &id, &e, &n, &h);
            benchmark::DoNotOptimize(e);
        }
        plainNs += std::chrono::duration<double, std::nano>(ClockT::now() - plainStart).count();
    }
    if (matched != static_cast<long>(state.iterations()) * count)
        state.SkipWithError("a line did not match");
    state.counters["lines"] = count;
    state.counters["scan_ns_per_line"] = scanNs / (static_cast<double>(state.iterations()) * count);
    state.counters["sscanf_ns_per_line"] = plainNs / (static_cast<double>(state.iterations()) * count);
    state.counters["ratio"] = plainNs > 0.0 ? scanNs / plainNs : 0.0;
}
BENCHMARK(BM_ScanPointLinesBesideSscanf)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
