// A measurement record sent to the serial interface (status 76): its values
// published in the temporary pool, its GSI line built by the encoder, framed
// and sent over the cable's null-modem link until the outside end has read
// the whole line, beside the bare send of the same line; and the XML tag
// balancing of a 2,000-byte line beside a plain copy of it. One run on the
// simulated instrument; "ratio" is the record's median over the bare send's,
// "balance_ratio" the balancing's over the copy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/TagStackT.h"
#include "app/framework/DevFacade.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/SerialRecords.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "sim/InstrumentSimC.h"

namespace
{
using benchsupport::percentile;
constexpr int SAMPLES = 200;
constexpr int XML_SAMPLES = 200;
// Lines per sample: a copy of 2,000 bytes is below the clock's resolution.
constexpr int XML_LINES = 100;

// Reads from the client end until a line end, at most 2 s; the line.
std::string readLine(int fd)
{
    std::string line;
    const auto deadline = simbench::ClockT::now() + std::chrono::seconds(2);
    char c = 0;
    while (simbench::ClockT::now() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (::read(fd, &c, 1) != 1)
            continue;
        line += c;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
            break;
    }
    return line;
}

void BM_RecordToTheCableBesideBareSend(benchmark::State& state)
{
    std::vector<double> record;
    std::vector<double> bare;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-serial-record-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        ExchangeFormatsC::installIfEmpty();
        const int client = ::open(InstrumentSimC::clientLinkPath(u"COM4:").c_str(), O_RDWR | O_NOCTTY);
        if (client < 0)
        {
            state.SkipWithError("no cable link");
            break;
        }
        termios raw{};
        ::tcgetattr(client, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(client, TCSANOW, &raw);
        // The peer opens the line; the channel is then the reply channel.
        benchsupport::writeAll(client, "\r\n", 2);
        devSetStatus(76, 1);
        devSetStatus(75, 0);
        devSetSysAscii(910, "101");
        if (runDistanceMeasurement(107) != 1)
        {
            state.SkipWithError("the distance measurement failed");
            break;
        }
        std::string sent;
        for (int i = 0; i < 100 && sent.empty(); ++i)
        {
            if (sendFormatRecordRs232("#MeasRec#", 10, "w") == 0)
                sent = readLine(client);
            else
                devWait(10);
        }
        if (sent.size() < 3)
        {
            state.SkipWithError("no record line reached the cable");
            break;
        }
        for (int i = 0; i < SAMPLES; ++i)
        {
            auto start = simbench::ClockT::now();
            sendFormatRecordRs232("#MeasRec#", 10, "w");
            const std::string got = readLine(client);
            record.push_back(simbench::microsSince(start));

            start = simbench::ClockT::now();
            devSendRS232Message(sent.c_str());
            const std::string again = readLine(client);
            bare.push_back(simbench::microsSince(start));
            if (got != sent || again != sent)
            {
                state.SkipWithError("a line came back different");
                break;
            }
        }
        ::close(client);
        ExchangeFormatsC::destroyInstance();
    }
    if (record.empty() || bare.empty())
        return;
    state.counters["record_median_us"] = percentile(record, 0.5);
    state.counters["bare_median_us"] = percentile(bare, 0.5);
    state.counters["record_p99_us"] = percentile(record, 0.99);
    state.counters["ratio"] = percentile(record, 0.5) / percentile(bare, 0.5);
}
BENCHMARK(BM_RecordToTheCableBesideBareSend)->Iterations(1)->Unit(benchmark::kMillisecond);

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
