// A measurement record sent to the serial interface (status 76): its values
// published in the temporary pool, its GSI line built by the encoder, framed
// and sent over the cable's null-modem link until the outside end has read
// the whole line, beside the bare send of the same line; and the XML tag
// balancing of a 2,000-byte line beside a plain copy of it. One run on the
// simulated instrument; "ratio" is the record's median over the bare send's,
// "balance_ratio" the balancing's over the copy's. Every wait on the cable
// is bounded: a record that does not arrive ends the run with an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
#include "bench/support/SimBenchSupport.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/channels/ChannelLauncherC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "sim/InstrumentSimC.h"

namespace
{
using benchsupport::percentile;
constexpr int SAMPLES = 200;
constexpr int BRIEF_SAMPLES = 10;
constexpr int XML_SAMPLES = 200;
// Lines per sample: a copy of 2,000 bytes is below the clock's resolution.
constexpr int XML_LINES = 100;
// The longest wait for a line on the cable, and for the channel to take the
// client's opening line end.
constexpr int LINE_WAIT_MS = 2000;

// Writes the whole text on the client end, within the line wait; false when
// the end does not take it.
bool writeLine(int fd, const char* text)
{
    const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(LINE_WAIT_MS);
    std::size_t done = 0;
    const std::size_t size = std::strlen(text);
    while (done < size && simbench::ClockT::now() < deadline)
    {
        const ssize_t n = ::write(fd, text + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            devWait(1);
    }
    return done == size;
}

// Reads from the client end up to a line end, within the line wait; what
// came (without a line end when the wait ran out).
std::string readLine(int fd)
{
    std::string line;
    const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(LINE_WAIT_MS);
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

// The client opens the line with a line end, as peers do; the cable channel
// then answers on it. False when no channel took it within the line wait.
bool openLine(int client)
{
    if (!writeLine(client, "\r\n"))
        return false;
    const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(LINE_WAIT_MS);
    while (ComChannelHolderC::getInstance()->channel() == nullptr)
    {
        if (simbench::ClockT::now() >= deadline)
            return false;
        devWait(1);
    }
    return true;
}

void BM_RecordToTheCableBesideBareSend(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? BRIEF_SAMPLES : SAMPLES;
    std::vector<double> record;
    std::vector<double> bare;
    std::string sent;
    for (auto _ : state)
    {
        // The serial channels and the GSI encoder take their slots when the
        // device services' library loads; linked statically, they come in
        // only by name (without the encoder the record "has no line" and
        // nothing is sent).
        ChannelLauncherC::installIfEmpty();
        GsiCodecC::getInstance();
        simbench::InstrumentRigC rig("orla-serial-record-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        ExchangeFormatsC::installIfEmpty();
        const int client = ::open(InstrumentSimC::clientLinkPath(u"COM4:").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (client < 0)
        {
            state.SkipWithError("no cable link");
            break;
        }
        termios raw{};
        ::tcgetattr(client, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(client, TCSANOW, &raw);
        devSetStatus(76, 1);
        devSetStatus(75, 0);
        devSetSysAscii(910, "101");
        std::string error;
        if (!openLine(client))
            error = "the cable channel did not take the client's line end";
        else if (runDistanceMeasurement(107) != 1)
            error = "the distance measurement failed";
        else if (sendFormatRecordRs232("#MeasRec#", 10, "w") != 0)
            error = "the record was not sent";
        else
        {
            // Replies to the opening line end come before the record.
            for (int i = 0; i < 3 && sent.compare(0, 2, "11") != 0; ++i)
                sent = readLine(client);
            if (sent.compare(0, 2, "11") != 0 || sent.size() < 4)
                error = "no record line reached the cable";
        }
        for (int i = 0; error.empty() && i < samples; ++i)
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
                error = "a line came back different";
        }
        ::close(client);
        ExchangeFormatsC::destroyInstance();
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            record.clear();
            break;
        }
    }
    if (record.empty() || bare.empty())
        return;
    state.SetLabel(sent.substr(0, sent.size() - 2));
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
