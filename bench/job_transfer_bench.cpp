// The job transfers of the serial interface end to end on the simulated
// instrument: the client on the cable's null-modem link writes and reads,
// the cable channel hands each line to the running transfer as the event
// source does, its dialog answers through the output channel. One run each:
//  - SND/COORD of 10,000 GSI16 point lines into a job, beside plain SQLite
//    inserts of the same points in one transaction ("ratio");
//  - RCV/COORD of the same 10,000 points, beside writing the same lines
//    through a pty to a reader ("ratio");
//  - RCV/CODE of a code list of 200 codes (received before by SND/CODE),
//    beside writing the same lines through a pty to a reader ("ratio").
// Every wait is bounded: a line that does not come ends the run with an
// error.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/framework/ApplCmdC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSJobC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "bench/support/UiBenchSupport.h"
#include "devices/channels/ChannelLauncherC.h"
#include "platform/PseudoTerminalC.h"
#include "sim/InstrumentSimC.h"

namespace
{
// Without ORLA_BENCH_BRIEF each coordinate benchmark moves this many points; the point lines, the
// job's expected count and the reference all follow from the one number.
constexpr int TRANSFER_POINTS = 10000;
constexpr int TRANSFER_BRIEF_POINTS = 200;
// Bounds one wait, not the whole run: each write to the cable, each line taken from the channel
// and each answer gets up to 5000 ms of its own.
constexpr int TRANSFER_WAIT_MS = 5000;
constexpr int TRANSFER_CODES = 200;

// The quill handed to the dispatcher. TransferStageC::take starts and stops the transfers itself,
// so this one launches nothing: requests to start, switch or end an application return -1, and
// there is no top application.
class TransferMainB : public QuillIC
{
public:
    int startApplication(ApplicationC*) override { return -1; }
    int switchApplication(ApplicationC*) override { return -1; }
    int endApplication() override { return -1; }
    int returnToMain() override { return 0; }
    ApplicationC* getTopApplication() const override { return nullptr; }
    void setDisplayRefresh(bool) override {}
};

int transferPoints()
{
    // Only the variable's presence counts: ORLA_BENCH_BRIEF=0 or an empty value also selects the
    // 200 points. The code list benchmark does not ask here and keeps its 200 codes.
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr ? TRANSFER_BRIEF_POINTS : TRANSFER_POINTS;
}

std::string word16(const char* index, char sign, const std::string& data)
{
    // Pads the data with zeros on the left to 16 characters, so a word is 6 + 1 + 16 + 1 = 24
    // characters with a six-character index. The data must not be longer than 16 characters, since
    // the padding count is an unsigned subtraction.
    return std::string(index) + sign + std::string(16 - data.size(), '0') + data + " ";
}

std::string pointLine(int i)
{
    // The values are whole thousandths of what plainInserts stores. For i = 7 the words hold P7,
    // 7000, 14000 and 307, beside 7.0, 14.0 and 0.307 there; change both together, or the two
    // sides no longer handle the same points. The leading asterisk marks the 16-character words,
    // which codeLine's 8-digit ones go without.
    return "*" + word16("110001", '+', "P" + std::to_string(i)) + word16("81...0", '+', std::to_string(1000L * i)) +
           word16("82...0", '+', std::to_string(2000L * i)) + word16("83...0", '+', std::to_string(300 + i));
}




// The simulated instrument with the English layout and the widget factory
// (the transfer dialogs are shown), a fixed-point job BENCH current and the
// client end of the cable open.
class TransferStageC
{
public:
    // Each failing step reports through SkipWithError and returns with m_ready still false, so a
    // benchmark must ask ready() before its first take() and leave its loop when it is false. The
    // members are already built at that point, so the destructor also runs for a half-made stage.
    explicit TransferStageC(benchmark::State& state) : m_rig("orla-job-transfer-bench")
    {
        if (!m_rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            return;
        }
        if (!m_display.ready())
        {
            state.SkipWithError("no English layout");
            return;
        }
        // The job is stored before the serial job list is rebuilt, as the benchmark later looks up
        // BENCH in that list to count its points.
        FSJobC job;
        job.setName("BENCH");
        job.setContentType(FS_CONTENT_FIXPOINT);
        job.store();
        devSetSysAscii(913, "BENCH");
        rebuildSerialJobList();
        // O_NONBLOCK keeps a read or write on the link from hanging, so the time limits of the
        // helpers decide how long a wait lasts. O_NOCTTY keeps the link from becoming the
        // process's controlling terminal.
        m_client = ::open(InstrumentSimC::clientLinkPath(u"COM4:").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_client < 0)
        {
            state.SkipWithError("no cable link");
            return;
        }
        // Raw mode passes the bytes unchanged. In a terminal's usual mode a received carriage
        // return can become a newline, input is echoed back to the sender, and \x1A, the end mark
        // of a transfer, is the suspend character instead of data.
        termios raw{};
        ::tcgetattr(m_client, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_client, TCSANOW, &raw);
        // The opening line is taken from the channel here and dropped, not dispatched, so the
        // first take() still finds no running transfer.
        char line[1024] = {};
        bool wired = false;
        // Peers open the line with a line ("?", which asks for nothing here);
        // a lone line end no longer reaches the application.
        if (!simbench::writeWithin(m_client, "?\r\n", TRANSFER_WAIT_MS) ||
            !simbench::nextChannelLine(line, wired, TRANSFER_WAIT_MS))
        {
            state.SkipWithError("the cable channel did not take the client's line end");
            return;
        }
        m_ready = true;
    }
    ~TransferStageC()
    {
        // A run that breaks off midway leaves its transfer running. It is stopped here, in the
        // destructor's body, while the quill, the display and the rig still exist, because members
        // are destroyed only after the body.
        if (m_app != nullptr)
        {
            m_app->stop();
            m_app.reset();
        }
        if (m_client >= 0)
            ::close(m_client);
    }
    // The stage owns a file descriptor and a running application; a copy would close the same
    // descriptor twice.
    TransferStageC(const TransferStageC&) = delete;
    TransferStageC& operator=(const TransferStageC&) = delete;

    bool ready() const { return m_ready; }
    int client() const { return m_client; }

    // The client's line through the channel to the dispatcher or the
    // running transfer; the transfer's end stops it. Empty when it did not
    // reach the application.
    std::string take(const std::string& text)
    {
        char line[1024] = {};
        bool wired = false;
        // The result is an error text, and an empty string means that the line was handed on. It
        // does not say that the application accepted the line: callers learn that from the answer
        // they read on the client's end.
        if (!simbench::writeWithin(m_client, text + "\r\n", TRANSFER_WAIT_MS) ||
            !simbench::nextChannelLine(line, wired, TRANSFER_WAIT_MS))
            return "the line did not reach the application";
        if (m_app == nullptr)
        {
            // With no transfer running the line is a command, and the dispatcher's application
            // becomes the stage's own. If it does not start it is dropped, so the next line goes
            // to the dispatcher again.
            m_app.reset(dispatchSerialCommand(line, m_main, wired));
            if (m_app != nullptr && !m_app->start())
                m_app.reset();
            return "";
        }
        // While a transfer runs, each line goes to it as an event, and a command line would too. A
        // new command therefore has to wait until the transfer has ended.
        SerialIOEvtC event(line, wired);
        CommandC* answer = nullptr;
        m_app->handleEvent(&event, answer);
        // The cast gives null for a null answer as well as for another kind of command, so only an
        // explicit APPL_OP_END ends the transfer. "end" points into the answer, which is why the
        // answer is deleted last.
        const auto* end = dynamic_cast<ApplCmdC*>(answer);
        if (end != nullptr && end->getOperation() == APPL_OP_END)
        {
            m_app->stop();
            m_app.reset();
        }
        delete answer;
        return "";
    }

private:
    // Members are built in this order and destroyed in reverse, so the rig is up before the
    // display is made and outlasts everything below it.
    simbench::InstrumentRigC m_rig;
    // The transfer dialogs are shown on it; taken down before the rig.
    uibench::EnglishDisplayC m_display;
    TransferMainB m_main;
    std::unique_ptr<ApplicationC> m_app;
    int m_client = -1;
    bool m_ready = false;
};

// The same points inserted with plain SQLite in one transaction into a
// fresh file beside the job files: microseconds.
double plainInserts(const std::string& folder, int count)
{
    const std::string path = folder + "/plain-inserts.db";
    // A file left by a broken-off run would already hold table p and its rows, so it is removed
    // before the open.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return -1.0;
    sqlite3_exec(db, "CREATE TABLE p (id INTEGER PRIMARY KEY, pid TEXT, e REAL, n REAL, h REAL)", nullptr, nullptr,
                 nullptr);
    // The clock starts after the file and table are made and stops after the COMMIT, so the
    // prepare, the inserts and the writing of the transaction to disk count, but not the set-up.
    const auto start = simbench::ClockT::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO p (pid, e, n, h) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 1; i <= count; ++i)
    {
        const std::string id = "P" + std::to_string(i);
        // SQLITE_TRANSIENT makes SQLite copy the text, as id lives only for this pass of the loop.
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, i * 1.0);
        sqlite3_bind_double(insert, 3, i * 2.0);
        sqlite3_bind_double(insert, 4, 0.3 + i / 1000.0);
        sqlite3_step(insert);
        // A stepped statement must be reset before it can be bound and run again. The reset keeps
        // the old bindings, but each pass binds all four values anew.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double us = simbench::microsSince(start);
    sqlite3_close(db);
    std::filesystem::remove(path);
    return us;
}

// The lines written on a pty's master and read on its device side until
// the last: microseconds.
double plainPtyWrites(const std::vector<std::string>& lines)
{
    plat::PseudoTerminalC pty;
    if (pty.open() != plat::Rc::Ok)
        return -1.0;
    const int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
    if (device < 0)
        return -1.0;
    // Raw mode again, so that the reader gets as many bytes as were written and none are held back
    // until a line end.
    termios raw{};
    ::tcgetattr(device, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(device, TCSANOW, &raw);
    // The reader stops by this byte count, since a pty gives no end of data while its master stays
    // open. The sum is complete before the thread starts and does not change afterwards.
    std::size_t total = 0;
    for (const std::string& l : lines)
        total += l.size();
    // Reading needs its own thread: a pty buffers only a limited amount, so writing all lines
    // first and reading later could stall.
    std::thread reader([&] {
        std::size_t got = 0;
        char buf[4096];
        while (got < total)
        {
            const ssize_t n = ::read(device, buf, sizeof buf);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    });
    const auto start = simbench::ClockT::now();
    for (const std::string& l : lines)
    {
        std::size_t sent = 0;
        while (sent < l.size())
        {
            std::size_t n = 0;
            // A write may take only part of a line; n tells how much, and the loop goes on from
            // there.
            pty.writeMaster(l.data() + sent, l.size() - sent, n);
            sent += n;
        }
    }
    // The join comes before the clock is read, so the time covers the arrival of the last byte and
    // not just its writing.
    reader.join();
    const double us = simbench::microsSince(start);
    ::close(device);
    return us;
}

// The transfer runs in lockstep: each point line is sent only after the previous one was answered
// with "?", so the time holds one full round trip per point. The first error stops the sending,
// skips the later steps and is reported after the loop.
void BM_SndCoordBesidePlainInserts(benchmark::State& state)
{
    const int count = transferPoints();
    double transfer = 0.0;
    double reference = 0.0;
    std::string error;
    for (auto _ : state)
    {
        // Comes before the stage, whose constructor already sends a line through the cable
        // channel.
        ChannelLauncherC::installIfEmpty();
        TransferStageC stage(state);
        if (!stage.ready())
            return;
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(pointLine(i));
        const auto start = simbench::ClockT::now();
        error = stage.take("SND/COORD");
        // The whole answer is compared, so a wait that runs out fails here just like a different
        // answer.
        if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
            error = "SND/COORD was not answered";
        for (std::size_t i = 0; error.empty() && i < lines.size(); ++i)
        {
            error = stage.take(lines[i]);
            if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
                error = "point line " + std::to_string(i + 1) + " was not answered";
        }
        if (error.empty())
            error = stage.take("\x1A");
        if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
            error = "the closing was not answered";
        transfer = simbench::microsSince(start);
        // A count that differs may come from the job list as it was built before the transfer, so
        // the list is rebuilt and asked once more; only a second mismatch is an error.
        if (error.empty() && getJobFixPointCount(findJobListEntry("BENCH")) != count)
        {
            rebuildSerialJobList();
            if (getJobFixPointCount(findJobListEntry("BENCH")) != count)
                error = "the job does not hold every point";
        }
        reference = plainInserts(std::filesystem::temp_directory_path().string(), count);
    }
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // The benchmark's own time spans the whole loop body, with the stage's set-up and the
    // reference. The transfer alone is in these counters.
    state.counters["points"] = count;
    state.counters["transfer_ms"] = transfer / 1000.0;
    state.counters["plain_inserts_ms"] = reference / 1000.0;
    // A reference that could not be made returns -1.0, which gives a ratio of 0 instead of a
    // negative one.
    state.counters["ratio"] = reference > 0.0 ? transfer / reference : 0.0;
}
BENCHMARK(BM_SndCoordBesidePlainInserts)->Iterations(1)->Unit(benchmark::kMillisecond);

// The transfer under test needs a filled job, so the points are first sent in untimed. The timed
// part then fetches them one by one, with a "?" from the client asking for each further line.
void BM_RcvCoordBesidePtyWrites(benchmark::State& state)
{
    const int count = transferPoints();
    double transfer = 0.0;
    double reference = 0.0;
    std::string error;
    for (auto _ : state)
    {
        ChannelLauncherC::installIfEmpty();
        TransferStageC stage(state);
        if (!stage.ready())
            return;
        // The points go in through the receive first.
        error = stage.take("SND/COORD");
        // These answers are read but not compared. They still have to be taken off the link, or
        // the first of them would be read as the answer to RCV/COORD; a point that was not stored
        // shows later in the received count.
        simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
        for (int i = 1; error.empty() && i <= count; ++i)
        {
            error = stage.take(pointLine(i));
            simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
        }
        if (error.empty())
            error = stage.take("\x1A");
        simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
        std::vector<std::string> received;
        const auto start = simbench::ClockT::now();
        if (error.empty())
            error = stage.take("RCV/COORD");
        if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
            error = "RCV/COORD was not answered";
        while (error.empty())
        {
            // The first point line follows the answer to the command without a request. An empty
            // string means the wait ran out, and a line holding only \x1A ends the list and is not
            // counted.
            const std::string got = simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
            if (got.empty())
                error = "a line did not come after " + std::to_string(received.size());
            else if (got == "\x1A\r\n")
                break;
            else
            {
                // Lines are kept with their line ends, so plainPtyWrites sends the same bytes,
                // though without the requests between them.
                received.push_back(got);
                error = stage.take("?");
            }
        }
        transfer = simbench::microsSince(start);
        if (error.empty() && static_cast<int>(received.size()) != count)
            error = "received " + std::to_string(received.size()) + " lines";
        if (error.empty())
            reference = plainPtyWrites(received);
    }
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["points"] = count;
    state.counters["transfer_ms"] = transfer / 1000.0;
    state.counters["pty_writes_ms"] = reference / 1000.0;
    state.counters["ratio"] = reference > 0.0 ? transfer / reference : 0.0;
}
BENCHMARK(BM_RcvCoordBesidePtyWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

// A GSI8 code line: word 41 the code, word 42 its first value.
std::string codeLine(int i)
{
    // For i = 7 this gives "41....+00010007 42....+00000007 ", 32 characters. Adding 10000 to i
    // makes each code of the list different, from 10001 to 10200.
    char text[64];
    std::snprintf(text, sizeof text, "41....+%08d 42....+%08d ", 10000 + i, i);
    return text;
}

// Like the coordinate receive, but the data is a code list that has to be named before it is sent
// in. Only the part from RCV/CODE to the end mark is timed.
void BM_RcvCodeBesidePtyWrites(benchmark::State& state)
{
    double transfer = 0.0;
    double reference = 0.0;
    std::string error;
    std::vector<std::string> received;
    for (auto _ : state)
    {
        ChannelLauncherC::installIfEmpty();
        TransferStageC stage(state);
        if (!stage.ready())
            return;
        // The list gets its name, then its codes through the receive.
        error = stage.take("CODE/SET/BENCH/1");
        // The answer to the naming is only taken off the link; otherwise the check after SND/CODE
        // would read it in place of its own.
        simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
        if (error.empty())
            error = stage.take("SND/CODE");
        if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
            error = "SND/CODE was not answered";
        for (int i = 1; error.empty() && i <= TRANSFER_CODES; ++i)
        {
            error = stage.take(codeLine(i));
            if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
                error = "code " + std::to_string(i) + " was refused";
        }
        if (error.empty())
            error = stage.take("\x1A");
        simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
        received.clear();
        const auto start = simbench::ClockT::now();
        if (error.empty())
            error = stage.take("RCV/CODE");
        if (error.empty() && simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS) != "?\r\n")
            error = "RCV/CODE was not answered";
        while (error.empty())
        {
            const std::string got = simbench::readLineWithin(stage.client(), TRANSFER_WAIT_MS);
            if (got.empty())
                error = "a line did not come after " + std::to_string(received.size());
            else if (got == "\x1A\r\n")
                break;
            else
            {
                received.push_back(got);
                error = stage.take("?");
            }
        }
        transfer = simbench::microsSince(start);
        // An earlier error is kept, as the count is checked only when there is none. The reference
        // runs only on a complete list, so both sides carry the same 200 lines.
        if (error.empty() && static_cast<int>(received.size()) != TRANSFER_CODES)
            error = "received " + std::to_string(received.size()) + " lines";
        if (error.empty())
            reference = plainPtyWrites(received);
    }
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["codes"] = TRANSFER_CODES;
    state.counters["transfer_ms"] = transfer / 1000.0;
    state.counters["pty_writes_ms"] = reference / 1000.0;
    state.counters["ratio"] = reference > 0.0 ? transfer / reference : 0.0;
}
BENCHMARK(BM_RcvCodeBesidePtyWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
