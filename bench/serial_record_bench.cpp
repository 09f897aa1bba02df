// The XML tag balancing of a 2,000-byte line beside a plain copy of it;
// "balance_ratio" is the balancing's median over the copy's. (The record sent
// to the serial interface beside the bare send has no figure yet: on the
// benchmark's simulated instrument no record line reached the cable.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/TagStackT.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
using benchsupport::percentile;
constexpr int XML_SAMPLES = 200;
// Lines per sample: a copy of 2,000 bytes is below the clock's resolution.
constexpr int XML_LINES = 100;

// A user format's XML line of 2,000 bytes: nested elements with attributes,
// closed, some closed by an outer end tag.
std::string xmlLine()
{
    std::string line;
    int n = 0;
    while (line.size() < 1900)
    {
        line += "<Point name=\"P" + std::to_string(n) + "\"><Coord e=\"1000.123\" n=\"2000.456\"/>";
        line += "<Code>WALL</Code><Note>n" + std::to_string(n) + (n % 3 == 0 ? "</Point>" : "</Note></Point>");
        ++n;
    }
    line.resize(2000);
    return line;
}

void BM_BalanceTagsBesideCopy(benchmark::State& state)
{
    const std::string line = xmlLine();
    std::vector<double> balanced;
    std::vector<double> copied;
    std::vector<char> destination(OUTPUT_LINE_SIZE);
    for (auto _ : state)
    {
        for (int i = 0; i < XML_SAMPLES; ++i)
        {
            detectXmlHeader("<?xml version=\"1.0\"?>", 20);
            auto start = simbench::ClockT::now();
            for (int k = 0; k < XML_LINES; ++k)
            {
                balanceTags(destination.data(), line.c_str());
                benchmark::DoNotOptimize(destination.data());
            }
            balanced.push_back(simbench::microsSince(start) / XML_LINES);
            deleteTagStack();

            start = simbench::ClockT::now();
            for (int k = 0; k < XML_LINES; ++k)
            {
                std::memcpy(destination.data(), line.c_str(), line.size() + 1);
                benchmark::DoNotOptimize(destination.data());
                benchmark::ClobberMemory();
            }
            copied.push_back(simbench::microsSince(start) / XML_LINES);
        }
    }
    state.counters["balance_median_us"] = percentile(balanced, 0.5);
    state.counters["copy_median_us"] = percentile(copied, 0.5);
    state.counters["balance_ratio"] = percentile(balanced, 0.5) / std::max(percentile(copied, 0.5), 0.001);
}
BENCHMARK(BM_BalanceTagsBesideCopy)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
