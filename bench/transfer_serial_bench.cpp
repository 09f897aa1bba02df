// A job of 10,000 measurements sent over the cable as the serial export
// status dialog sends it: the job exporter stepped, every GSI line through
// the output channel to the simulated instrument's cable port, each waiting
// for the computer's "?", then the end-of-text line. The computer is a
// thread on the client end of the cable's link that answers every line.
// The reference is the bare loop over the same line the instrument sends on
// ("link_ms"): the same lines written on the instrument end of a null-modem
// link like the simulator's cable (two pseudo-terminals and the relay), each
// waiting for the same "?" from a thread on the client end. "ratio" is the
// send over that loop. Goal: within 1.3. Beside it, for comparison only, the
// bare loop on a plain pty ("bare_ms", "pty_ratio"), which has no cable. The
// lines the computer received must be the job's (one per measurement and the
// section lines) and end with the line of 0x1A, else the run fails.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/channels/ChannelLauncherC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "platform/PseudoTerminalC.h"
#include "sim/InstrumentSimC.h"

namespace
{
constexpr int SERIAL_MEASUREMENTS = 10000;
constexpr int SERIAL_BRIEF_MEASUREMENTS = 200;
constexpr int SERIAL_WAIT_MS = 5000;

int serialMeasurements()
{
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr ? SERIAL_BRIEF_MEASUREMENTS : SERIAL_MEASUREMENTS;
}

void fillJob(int measurements)
{
    FSJobC job;
    job.setName("SERIAL");
    job.store();
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    FSStationC station;
    station.setJobName("SERIAL");
    station.setPointId("S1");
    station.setEasting(1000.0);
    station.setNorthing(2000.0);
    station.setHeight(10.0);
    station.setInstrumentHeight(1.5);
    station.store();
    for (int i = 0; i < measurements; ++i)
    {
        FSMeasurementC m;
        m.setJobName("SERIAL");
        m.setAppId(107);
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * (i % 6000));
        m.setV(1.2 + 0.0001 * (i % 100));
        m.setSlopeDistance(10.0 + (i % 500));
        m.setHasDistance(true);
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The computer: every line read on fd answered with "?", until the line of
// 0x1A or a pause of the wait; the lines it read (less their line ends).
class AnsweringPeerB
{
public:
    explicit AnsweringPeerB(int fd) : m_fd(fd), m_thread([this] { answer(); }) {}
    ~AnsweringPeerB()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    AnsweringPeerB(const AnsweringPeerB&) = delete;
    AnsweringPeerB& operator=(const AnsweringPeerB&) = delete;
    // The lines once the end line came (or the peer gave up).
    const std::vector<std::string>& lines()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_lines;
    }

private:
    void answer()
    {
        std::string pending;
        char buf[4096];
        auto last = simbench::ClockT::now();
        while (!m_stop)
        {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
            {
                if (simbench::microsSince(last) > SERIAL_WAIT_MS * 1000.0)
                    return;
                continue;
            }
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                continue;
            last = simbench::ClockT::now();
            pending.append(buf, static_cast<std::size_t>(n));
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
            {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                m_lines.push_back(line);
                benchsupport::writeAll(m_fd, "?\r\n", 3);
                if (line == "\x1A")
                    return;
            }
        }
    }
    int m_fd;
    std::vector<std::string> m_lines;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The send as the serial status dialog runs it, without its redraws and
// key polls: false when a line fails.
bool sendJob()
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    setOutputStatus(OUTPUT_STATUS_OK);
    setEveryLineAcknowledged(true);
    bool sent = true;
    {
        JobMeasC exporter("SERIAL", false, true, false);
        sent = exporter.startJob() == 1;
        while (sent)
        {
            const short r = exporter.step();
            if (r == JobMeasC::STEP_DONE)
                break;
            sent = r == JobMeasC::STEP_LINE || r == JobMeasC::STEP_FOOTER_NEXT;
        }
    }
    if (sent)
    {
        char* line = outputLineBuffer();
        line[0] = 26;
        line[1] = '\0';
        sent = writeOutputLineResult() == OUTPUT_STATUS_OK;
    }
    setEveryLineAcknowledged(false);
    GsiPrintfOutputHelperC::CleanUp();
    return sent;
}

// The bare loop: each line with its line end written on a pty's master,
// then read until the "?" the thread on the device side answers;
// microseconds, negative when the pty does not open.
double bareAcknowledgedLoop(const std::vector<std::string>& lines)
{
    plat::PseudoTerminalC pty;
    if (pty.open() != plat::Rc::Ok)
        return -1.0;
    const int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
    if (device < 0)
        return -1.0;
    termios raw{};
    ::tcgetattr(device, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(device, TCSANOW, &raw);
    AnsweringPeerB peer(device);
    const auto start = simbench::ClockT::now();
    char buf[64];
    for (const std::string& l : lines)
    {
        const std::string text = l + "\r\n";
        std::size_t done = 0;
        while (done < text.size())
        {
            std::size_t n = 0;
            pty.writeMaster(text.data() + done, text.size() - done, n);
            done += n;
        }
        bool answered = false;
        while (!answered)
        {
            if (!pty.waitMaster(SERIAL_WAIT_MS))
                return -1.0;
            std::size_t n = 0;
            pty.readMaster(buf, sizeof buf, n);
            for (std::size_t i = 0; i < n; ++i)
                answered = answered || buf[i] == '?';
        }
    }
    const double us = simbench::microsSince(start);
    peer.lines();
    ::close(device);
    return us;
}

// The bare loop over a cable like the simulator's (a null-modem link: two
// pseudo-terminals and the relay between them), without the channel and the
// event wait: the reference of the ratio; microseconds, negative when the
// link does not open.
double linkAcknowledgedLoop(const std::vector<std::string>& lines)
{
    plat::NullModemLinkC link;
    if (link.open() != plat::Rc::Ok)
        return -1.0;
    const int instrument = ::open(link.instrumentPath().c_str(), O_RDWR | O_NOCTTY);
    const int client = ::open(link.clientPath().c_str(), O_RDWR | O_NOCTTY);
    if (instrument < 0 || client < 0)
    {
        if (instrument >= 0)
            ::close(instrument);
        if (client >= 0)
            ::close(client);
        return -1.0;
    }
    for (int fd : {instrument, client})
    {
        termios raw{};
        ::tcgetattr(fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    double us = -1.0;
    {
        AnsweringPeerB peer(client);
        const auto start = simbench::ClockT::now();
        char buf[64];
        bool ok = true;
        for (const std::string& l : lines)
        {
            const std::string text = l + "\r\n";
            benchsupport::writeAll(instrument, text.data(), text.size());
            bool answered = false;
            while (ok && !answered)
            {
                pollfd p{instrument, POLLIN, 0};
                ok = ::poll(&p, 1, SERIAL_WAIT_MS) > 0;
                const ssize_t n = ok ? ::read(instrument, buf, sizeof buf) : 0;
                for (ssize_t i = 0; i < n; ++i)
                    answered = answered || buf[i] == '?';
            }
            if (!ok)
                break;
        }
        if (ok)
            us = simbench::microsSince(start);
        peer.lines();
    }
    ::close(instrument);
    ::close(client);
    return us;
}

void BM_SerialSendOfAJobBesideABareAcknowledgedLoop(benchmark::State& state)
{
    const int count = serialMeasurements();
    // A static link brings the remote channels in only by name.
    ChannelLauncherC::installIfEmpty();
    simbench::InstrumentRigC rig("orla-transfer-serial-bench");
    if (!rig.up())
    {
        state.SkipWithError("the simulated instrument did not come up");
        return;
    }
    fillJob(count);
    const int client = ::open(InstrumentSimC::clientLinkPath(u"COM4:").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (client < 0)
    {
        state.SkipWithError("no cable link");
        return;
    }
    termios raw{};
    ::tcgetattr(client, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(client, TCSANOW, &raw);
    char line[1024] = {};
    bool wired = false;
    // The computer opens the line with a line ("?", which asks for nothing
    // here): the cable is then where the send goes. A lone line end no longer
    // reaches the application, so it cannot be waited for.
    if (!simbench::writeWithin(client, "?\r\n", SERIAL_WAIT_MS) ||
        !simbench::nextChannelLine(line, wired, SERIAL_WAIT_MS))
    {
        ::close(client);
        state.SkipWithError("the cable channel did not take the computer's line end");
        return;
    }
    for (auto _ : state)
    {
        double sendUs = 0.0;
        std::vector<std::string> received;
        {
            AnsweringPeerB computer(client);
            const auto start = simbench::ClockT::now();
            const bool sent = sendJob();
            sendUs = simbench::microsSince(start);
            received = computer.lines();
            if (!sent)
            {
                state.SkipWithError(("the send failed after " + std::to_string(received.size()) + " lines").c_str());
                break;
            }
        }
        if (received.size() <= static_cast<std::size_t>(count) || received.back() != "\x1A")
        {
            state.SkipWithError(("the computer received " + std::to_string(received.size()) + " lines").c_str());
            break;
        }
        const double bareUs = bareAcknowledgedLoop(received);
        if (bareUs <= 0.0)
        {
            state.SkipWithError("the bare loop's pty did not open");
            break;
        }
        const double linkUs = linkAcknowledgedLoop(received);
        if (linkUs <= 0.0)
        {
            state.SkipWithError("the bare loop's null-modem link did not open");
            break;
        }
        state.counters["link_ms"] = linkUs / 1000.0;
        state.counters["lines"] = static_cast<double>(received.size());
        state.counters["send_ms"] = sendUs / 1000.0;
        state.counters["bare_ms"] = bareUs / 1000.0;
        state.counters["ratio"] = sendUs / linkUs;
        state.counters["pty_ratio"] = sendUs / bareUs;
        state.SetIterationTime(sendUs / 1e6);
    }
    ::close(client);
}
} // namespace

BENCHMARK(BM_SerialSendOfAJobBesideABareAcknowledgedLoop)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
