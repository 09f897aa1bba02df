// The script's waits on conditions: their lines, a bad line named with the
// file and line, and each condition met and timed out (on a probe double
// and a clock the test moves).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "starter/StarterScriptC.h"
#include "starter/StarterTraceLogC.h"
#include "starter/StarterWaitC.h"

namespace
{
TEST(StarterScriptConditions, LinesAndTheirTimeOuts)
{
    constexpr std::uint32_t DEFAULT_MS = StarterScriptC::CONDITION_TIMEOUT_MS;
    struct CaseT
    {
        const char* line;
        StarterScriptC::KindT kind;
        int x;
        std::uint32_t ms;
        const char* text;
    };
    const CaseT cases[] = {
        {"waitdialog 800", StarterScriptC::WAIT_DIALOG, 800, DEFAULT_MS, ""},
        {"waitdialog 2300 5000", StarterScriptC::WAIT_DIALOG, 2300, 5000, ""},
        {"waitframe changed", StarterScriptC::WAIT_FRAME_CHANGED, 0, DEFAULT_MS, ""},
        {"waitframe stable 0", StarterScriptC::WAIT_FRAME_STABLE, 0, 0, ""},
        {"waittrace MD:1", StarterScriptC::WAIT_TRACE, 0, DEFAULT_MS, "MD:1"},
        {"waittrace \"main board: MD:1\" 700", StarterScriptC::WAIT_TRACE, 0, 700, "main board: MD:1"},
        {"  waittrace   \"a  b\"", StarterScriptC::WAIT_TRACE, 0, DEFAULT_MS, "a  b"},
        {"waitmessage 19", StarterScriptC::WAIT_MESSAGE, 19, DEFAULT_MS, ""},
        {"waitsettled", StarterScriptC::WAIT_SETTLED, 0, DEFAULT_MS, ""},
        {"waitsettled 600000", StarterScriptC::WAIT_SETTLED, 0, 600000, ""},
    };
    for (const CaseT& c : cases) {
        const StarterScriptC::StepT step = StarterScriptC::parseLine(c.line);
        EXPECT_EQ(step.kind, c.kind) << c.line << ": " << step.error;
        EXPECT_EQ(step.x, c.x) << c.line;
        EXPECT_EQ(step.ms, c.ms) << c.line;
        EXPECT_EQ(step.path, c.text) << c.line;
        EXPECT_TRUE(StarterScriptC::isCondition(step.kind)) << c.line;
    }
    EXPECT_FALSE(StarterScriptC::isCondition(StarterScriptC::parseLine("wait 500").kind));
    // The scene's lines: the target or set-up id and the face.
    const CaseT scene[] = {
        {"aim R", StarterScriptC::AIM, 1, 0, "R"},
        {"aim R 1", StarterScriptC::AIM, 1, 0, "R"},
        {"aim S 2", StarterScriptC::AIM, 2, 0, "S"},
        {"setup B", StarterScriptC::SETUP, 0, 0, "B"},
    };
    for (const CaseT& c : scene) {
        const StarterScriptC::StepT step = StarterScriptC::parseLine(c.line);
        EXPECT_EQ(step.kind, c.kind) << c.line << ": " << step.error;
        EXPECT_EQ(step.x, c.x) << c.line;
        EXPECT_EQ(step.path, c.text) << c.line;
    }

    // What a user gets wrong: each line refused with what the command takes.
    struct BadT
    {
        const char* line;
        const char* says;
    };
    const BadT bad[] = {
        {"waitdialog", "waitdialog takes a dialog id"},
        {"waitdialog 0", "waitdialog takes a dialog id from 1"},
        {"waitdialog 32768", "waitdialog takes"},
        {"waitdialog 800 -1", "optionally a time-out"},
        {"waitdialog 800 600001", "from 0 to 600000"},
        {"waitdialog 800 5000 7", "waitdialog takes"},
        {"waitdialog main", "waitdialog takes"},
        {"waitframe", "'changed' or 'stable'"},
        {"waitframe still", "'changed' or 'stable'"},
        {"waitframe stable soon", "waitframe takes"},
        {"waittrace", "one word or a text in double quotes"},
        {"waittrace \"unclosed text", "double quotes"},
        {"waittrace \"\"", "double quotes"},
        {"waittrace two words", "waittrace takes"},
        {"waittrace half\"quoted", "waittrace takes"},
        {"waitmessage 38", "device message code from 1 to 37"},
        {"waitmessage", "waitmessage takes"},
        {"waitsettled now", "waitsettled takes nothing or a time-out"},
        {"waitdialogs 800", "not a command or a key name: 'waitdialogs'"},
        {"aim", "aim takes a target id"},
        {"aim R 3", "then optionally 1 or 2"},
        {"aim R 2 now", "aim takes"},
        {"setup", "setup takes a set-up id"},
        {"setup A B", "setup takes"},
    };
    for (const BadT& b : bad) {
        const StarterScriptC::StepT step = StarterScriptC::parseLine(b.line);
        EXPECT_EQ(step.kind, StarterScriptC::BAD) << b.line;
        EXPECT_NE(step.error.find(b.says), std::string::npos) << b.line << ": " << step.error;
    }
}

TEST(StarterScriptConditions, ABadLineIsNamedWithItsFileAndLine)
{
    std::istringstream text("# boot\nwaitdialog 2300\n\nwaitframe later\nkey f4\n");
    StarterScriptC script(text, "/tmp/run/boot.txt");
    std::vector<StarterScriptC::KindT> kinds;
    std::string said;
    StarterScriptC::StepT step;
    while (script.next(step)) {
        kinds.push_back(step.kind);
        if (step.kind == StarterScriptC::BAD)
            said = script.describeBad(step);
    }
    EXPECT_FALSE(script.readFailed());
    EXPECT_EQ(kinds, (std::vector<StarterScriptC::KindT>{StarterScriptC::NOTHING, StarterScriptC::WAIT_DIALOG,
                                                         StarterScriptC::NOTHING, StarterScriptC::BAD,
                                                         StarterScriptC::KEY}));
    EXPECT_EQ(said.rfind("/tmp/run/boot.txt line 4: waitframe takes 'changed' or 'stable'", 0), 0u) << said;
    EXPECT_NE(said.find("; skipped: waitframe later"), std::string::npos) << said;
    EXPECT_EQ(script.where(), "/tmp/run/boot.txt line 5");

    std::istringstream piped("quit\n");
    StarterScriptC fromStdin(piped, "-");
    ASSERT_TRUE(fromStdin.next(step));
    EXPECT_EQ(fromStdin.where(), "script on standard input line 1");
}

// The instrument as the waits see it, set by the test.
class ProbeD : public StarterProbeIC
{
public:
    std::int16_t inputDialogId() override { return dialog; }
    std::uint64_t inputsPending() override { return pending; }
    std::uint64_t frameChanges() override { return changes; }
    std::uint64_t lastFrameChangeMs() override { return changedAt; }
    bool instrumentIdle(std::uint64_t& waitsBegun) override
    {
        waitsBegun = waits;
        return idle;
    }
    std::uint64_t lastTraceLine() override { return log.last(); }
    bool findTrace(const std::string& text, std::uint64_t after, std::uint64_t& found) override
    {
        return log.find(text, after, found);
    }
    bool hasTelescope() override { return telescope; }
    std::uint64_t angleLines() override { return lines; }

    std::int16_t dialog = 0;
    std::uint64_t pending = 0;
    std::uint64_t changes = 0;
    std::uint64_t changedAt = 0;
    bool idle = false;
    std::uint64_t waits = 0;
    StarterTraceLogC log;
    bool telescope = true;
    std::uint64_t lines = 0;
};

class StarterWait : public ::testing::Test
{
protected:
    // Begins the wait of the line at `now`.
    void begin(const char* line)
    {
        const StarterScriptC::StepT step = StarterScriptC::parseLine(line);
        ASSERT_TRUE(StarterScriptC::isCondition(step.kind)) << line << ": " << step.error;
        wait.begin(step, now);
    }
    StarterWaitC::StateT at(std::uint64_t ms)
    {
        now = ms;
        return wait.poll(now, probe);
    }

    ProbeD probe;
    StarterWaitC wait;
    std::uint64_t now = 1000;
};

TEST(StarterWaitConditions, EachConditionMetAndTimedOutNamesWhatDidNotCome)
{
    struct CaseT
    {
        const char* line;
        // Makes the condition true.
        void (*meet)(ProbeD&);
        const char* failure;
    };
    const CaseT cases[] = {
        {"waitdialog 800 500", [](ProbeD& p) { p.dialog = 800; },
         "dialog 800 did not come within 500 ms (dialog 2300 waits for input)"},
        {"waitframe changed 500", [](ProbeD& p) { ++p.changes; }, "the frame did not change within 500 ms"},
        {"waittrace \"MD:1\" 500", [](ProbeD& p) { p.log.add("[SIM] main board: MD:1"); },
         "no trace line holding 'MD:1' came within 500 ms"},
        {"waitmessage 19 500", [](ProbeD& p) { p.log.add("[note] facade: device message 19 taken"); },
         "device message 19 did not come within 500 ms"},
        {"waitsettled 500", [](ProbeD& p) { p.lines += StarterWaitC::SETTLED_LINES; },
         "the simulated telescope did not settle within 500 ms (its main board answered 1 angle requests since "
         "the last turn)"},
    };
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.line);
        for (bool meet : {true, false}) {
            ProbeD probe;
            StarterWaitC wait;
            probe.dialog = 2300;
            probe.log.add("old line: MD:1, device message 19 taken");
            wait.markInput(probe);
            wait.markTurn(probe);
            // What does not count: another message, one angle line.
            probe.log.add("[note] facade: device message 1 taken");
            probe.lines = 1;
            wait.begin(StarterScriptC::parseLine(c.line), 1000);
            EXPECT_EQ(wait.poll(1000, probe), StarterWaitC::WAITING);
            EXPECT_EQ(wait.poll(1499, probe), StarterWaitC::WAITING);
            if (meet) {
                c.meet(probe);
                EXPECT_EQ(wait.poll(1499, probe), StarterWaitC::MET);
                EXPECT_FALSE(wait.waiting());
                continue;
            }
            EXPECT_EQ(wait.poll(1500, probe), StarterWaitC::TIMED_OUT);
            EXPECT_EQ(wait.failure(), c.failure);
            EXPECT_EQ(wait.poll(1600, probe), StarterWaitC::NONE) << "the wait is over";
        }
    }
}

TEST_F(StarterWait, TheDialogCountsOnceTheInstrumentTookEveryKeySent)
{
    // F1 on dialog 2600 (a measurement): the dialog is on top before and
    // after; only the keys taken tell the measurement is over.
    probe.dialog = 2600;
    probe.pending = 1;
    begin("waitdialog 2600 1000");
    EXPECT_EQ(at(now), StarterWaitC::WAITING);
    EXPECT_EQ(at(now + 1000), StarterWaitC::TIMED_OUT);
    EXPECT_EQ(wait.failure(), "dialog 2600 did not come within 1000 ms (the instrument has not taken 1 of the "
                              "keys and taps sent; dialog 2600 waits for input)");
    begin("waitdialog 2600 1000");
    probe.pending = 0;
    EXPECT_EQ(at(now), StarterWaitC::MET);
}

TEST_F(StarterWait, AStableFrameIsTheInstrumentIdleAtTwoLooksWithTheSameFrame)
{
    const std::uint64_t look = StarterWaitC::IDLE_LOOK_MS;
    const std::uint64_t quiet = StarterWaitC::STABLE_LINES;
    // The stream has run long enough since the mark (lines 0).
    probe.lines = quiet;
    begin("waitframe stable 2000");
    // Busy, or a key not taken yet: nothing counts.
    EXPECT_EQ(at(1000), StarterWaitC::WAITING);
    probe.idle = true;
    probe.waits = 5;
    probe.pending = 1;
    EXPECT_EQ(at(1010), StarterWaitC::WAITING);
    EXPECT_EQ(at(1010 + 2 * look), StarterWaitC::WAITING) << "the key is still not taken";
    probe.pending = 0;
    // Within one wait: the second look comes IDLE_LOOK_MS after the first.
    EXPECT_EQ(at(1100), StarterWaitC::WAITING);
    EXPECT_EQ(at(1100 + look - 1), StarterWaitC::WAITING);
    EXPECT_EQ(at(1100 + look), StarterWaitC::MET);

    // In a later wait (the application took a reading of the stream and
    // waits again) with the same frame: no time needed between the looks,
    // however slowly a loaded machine lets the looks come.
    begin("waitframe stable 2000");
    EXPECT_EQ(at(2000), StarterWaitC::WAITING);
    ++probe.waits;
    EXPECT_EQ(at(2000), StarterWaitC::MET);

    // A frame came between the looks, or it was busy at the second look:
    // the looks start over.
    begin("waitframe stable 2000");
    EXPECT_EQ(at(3000), StarterWaitC::WAITING);
    ++probe.changes;
    ++probe.waits;
    EXPECT_EQ(at(3000 + look), StarterWaitC::WAITING);
    probe.idle = false;
    EXPECT_EQ(at(3000 + 2 * look), StarterWaitC::WAITING);
    probe.idle = true;
    probe.lines += quiet;
    EXPECT_EQ(at(3000 + 3 * look), StarterWaitC::WAITING);
    EXPECT_EQ(at(3000 + 4 * look), StarterWaitC::MET);

    // Idle, but the frame changed lately, or the input came lately (a
    // reading the application asked for may be on the way): the frame must
    // first stay the same through STABLE_LINES readings of the stream from
    // the later of the two, however long they take.
    begin("waitframe stable 60000");
    ++probe.changes;
    const std::uint64_t changedAt = probe.lines;
    EXPECT_EQ(at(4000), StarterWaitC::WAITING);
    ++probe.waits;
    probe.lines = changedAt + quiet - 1;
    EXPECT_EQ(at(4000 + 10 * look), StarterWaitC::WAITING);
    EXPECT_EQ(at(30000), StarterWaitC::WAITING) << "time alone does not count";
    ++probe.lines;
    EXPECT_EQ(at(30000), StarterWaitC::MET);
    wait.markInput(probe, 31000);
    begin("waitframe stable 2000");
    EXPECT_EQ(at(31000), StarterWaitC::WAITING);
    ++probe.waits;
    probe.lines += quiet - 1;
    EXPECT_EQ(at(31000 + look), StarterWaitC::WAITING);
    ++probe.lines;
    EXPECT_EQ(at(31000 + look), StarterWaitC::MET);
    // A change while counting starts the count again.
    begin("waitframe stable 2000");
    EXPECT_EQ(at(32000), StarterWaitC::WAITING);
    probe.lines += quiet - 1;
    ++probe.changes;
    EXPECT_EQ(at(32000 + look), StarterWaitC::WAITING);
    ++probe.lines;
    ++probe.waits;
    EXPECT_EQ(at(32000 + 2 * look), StarterWaitC::WAITING);
    probe.lines += quiet;
    ++probe.waits;
    EXPECT_EQ(at(32000 + 3 * look), StarterWaitC::MET);

    // A turn of the telescope (a telescope key, aim): its readings count
    // from the turn, also while the wait goes on.
    begin("waitframe stable 2000");
    probe.lines += 100;
    wait.markTurn(probe);
    EXPECT_EQ(at(33000), StarterWaitC::WAITING);
    ++probe.waits;
    probe.lines += quiet - 1;
    EXPECT_EQ(at(33000 + look), StarterWaitC::WAITING);
    wait.markTurn(probe);
    ++probe.lines;
    ++probe.waits;
    EXPECT_EQ(at(33000 + 2 * look), StarterWaitC::WAITING);
    probe.lines += quiet - 1;
    ++probe.waits;
    EXPECT_EQ(at(33000 + 3 * look), StarterWaitC::MET);

    // Without a simulated telescope there is no stream: the frame unchanged
    // STABLE_MS from the later of its change and the mark.
    probe.telescope = false;
    const std::uint64_t still = StarterWaitC::STABLE_MS;
    probe.changedAt = 40000;
    at(40000);
    begin("waitframe stable 2000");
    EXPECT_EQ(at(40000), StarterWaitC::WAITING);
    EXPECT_EQ(at(40000 + look), StarterWaitC::WAITING);
    EXPECT_EQ(at(40000 + still - 1), StarterWaitC::WAITING);
    EXPECT_EQ(at(40000 + still), StarterWaitC::MET);
    wait.markInput(probe, 41000);
    at(41000);
    begin("waitframe stable 2000");
    EXPECT_EQ(at(41000 + look), StarterWaitC::WAITING);
    EXPECT_EQ(at(41000 + still - 1), StarterWaitC::WAITING);
    EXPECT_EQ(at(41000 + still), StarterWaitC::MET);
    probe.changedAt = 0;
    probe.telescope = true;

    // An instrument that never settles times out, saying why.
    struct CaseT
    {
        bool idle;
        std::uint64_t pending;
        bool stream;
        const char* failure;
    };
    const CaseT cases[] = {
        {false, 0, true, "the instrument did not settle within 500 ms (the application is busy or has input queued)"},
        {true, 2, true, "the instrument did not settle within 500 ms (keys and taps not taken)"},
        {true, 0, false,
         "the instrument did not settle within 500 ms (the frame did not stay the same through 7 angle readings)"},
    };
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.failure);
        probe.idle = c.idle;
        probe.pending = c.pending;
        wait.markInput(probe, now);
        begin("waitframe stable 500");
        const std::uint64_t deadline = now + 500;
        for (std::uint64_t t = now; t < deadline; t += look) {
            ++probe.waits;
            if (c.stream)
                ++probe.lines;
            EXPECT_EQ(at(t), StarterWaitC::WAITING) << t;
        }
        EXPECT_EQ(at(deadline), StarterWaitC::TIMED_OUT);
        EXPECT_EQ(wait.failure(), c.failure);
    }
    // Without a telescope, idle at every look but the frame changed shortly
    // before the end.
    probe.telescope = false;
    probe.idle = true;
    probe.pending = 0;
    const std::uint64_t from = now;
    begin("waitframe stable 500");
    probe.changedAt = from + 400;
    EXPECT_EQ(at(from + 400), StarterWaitC::WAITING);
    EXPECT_EQ(at(from + 400 + look), StarterWaitC::WAITING);
    EXPECT_EQ(at(from + 500), StarterWaitC::TIMED_OUT);
    EXPECT_EQ(wait.failure(), "the instrument did not settle within 500 ms (the frame kept changing)");
}

TEST_F(StarterWait, WaitsInARowLookForTheirThingsInThatOrder)
{
    wait.markInput(probe);
    probe.log.add("second");
    probe.log.add("first");
    // "first" came after "second": a wait for "second" after it finds none.
    begin("waittrace first 100");
    EXPECT_EQ(at(now), StarterWaitC::MET);
    begin("waittrace second 100");
    EXPECT_EQ(at(now), StarterWaitC::WAITING);
    EXPECT_EQ(at(now + 100), StarterWaitC::TIMED_OUT);

    // Two changes for two "changed" waits.
    ++probe.changes;
    begin("waitframe changed 100");
    EXPECT_EQ(at(now), StarterWaitC::MET);
    begin("waitframe changed 100");
    EXPECT_EQ(at(now), StarterWaitC::WAITING);
    ++probe.changes;
    EXPECT_EQ(at(now), StarterWaitC::MET);
}

TEST_F(StarterWait, WithoutATelescopeSettledFailsAtOnce)
{
    probe.telescope = false;
    begin("waitsettled 30000");
    EXPECT_EQ(at(now), StarterWaitC::TIMED_OUT);
    EXPECT_EQ(wait.failure(), "there is no simulated telescope to settle (the ports come from the port map)");
}

TEST(StarterTraceLog, KeepsTheNewestLinesAndForgetsWhatNoWaitLooksAt)
{
    StarterTraceLogC log;
    EXPECT_EQ(log.last(), 0u);
    for (std::size_t i = 0; i < StarterTraceLogC::MAX_LINES + 5; ++i)
        log.add("line " + std::to_string(i) + ".");
    EXPECT_EQ(log.last(), StarterTraceLogC::MAX_LINES + 5);
    std::uint64_t found = 0;
    EXPECT_FALSE(log.find("line 4.", 0, found)) << "the oldest are gone";
    ASSERT_TRUE(log.find("line 7.", 0, found));
    EXPECT_EQ(found, 8u);
    log.forget(10);
    EXPECT_FALSE(log.find("line 9.", 0, found));
    ASSERT_TRUE(log.find("line 10.", 0, found));
    EXPECT_EQ(found, 11u);

    // The current log takes the lines the observer hands on; none without one.
    StarterTraceLogC::setCurrent(&log);
    StarterTraceLogC::addToCurrent("[note] x: device message 3 taken");
    StarterTraceLogC::setCurrent(nullptr);
    StarterTraceLogC::addToCurrent("lost");
    EXPECT_TRUE(log.find("device message 3 taken", 0, found));
    EXPECT_FALSE(log.find("lost", 0, found));
}
} // namespace
