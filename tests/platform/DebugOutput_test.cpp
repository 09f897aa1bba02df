/*
 * Checks how a debug line is formatted and where it goes: to a sink set by the test and to an
 * observer function exported by this program. The sink gets nothing while output is switched off
 * and gets no notes, whereas the observer gets both. The sink, the on/off switch and the observed
 * lines are shared by the whole program, so the capture object restores the first two and a test
 * empties the list before using it.
 */
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace plat;

namespace
{

// Captures lines for one test and restores the stream afterwards.
class CaptureC
{
public:
    CaptureC()
    {
        // The sink holds a pointer to this object, so it must be removed before the object dies;
        // the destructor does that.
        setDebugSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~CaptureC()
    {
        setDebugSink(nullptr);
        // A test that ends while output is off would otherwise silence the ones after it.
        setDebugOutputEnabled(true);
    }
    // Filled without a lock of its own: the test with several threads relies on the sink being
    // called for one line at a time.
    std::vector<std::string> m_lines;
};

std::mutex g_observedLock;
std::vector<std::string> g_observed;

// Returns the lines seen so far and leaves the list empty, in one step under the lock, so a line
// arriving meanwhile is neither lost nor returned twice.
std::vector<std::string> takeObserved()
{
    std::lock_guard<std::mutex> guard(g_observedLock);
    std::vector<std::string> lines;
    lines.swap(g_observed);
    return lines;
}

} // namespace

// This program exports the observer (tests/CMakeLists.txt), as the starter does.
extern "C" __attribute__((visibility("default"))) void orlaDebugLineObserver(const char* line)
{
    // Lines can come from several threads at once, as in the interleaving test below, hence the
    // lock.
    std::lock_guard<std::mutex> guard(g_observedLock);
    g_observed.emplace_back(line);
}

TEST(DebugOutput, TheProgramsObserverSeesEveryLineAndTheNotesGoNowhereElse)
{
    ASSERT_TRUE(hasDebugLineObserver());
    CaptureC capture;
    // Drops what was observed before this point, since the comparison below expects exactly four
    // lines.
    takeObserved();
    setDebugOutputEnabled(false);
    debugOutput("src", "CAT", "while off");
    setDebugOutputEnabled(true);
    debugOutput("src", "CAT", "while on\n");
    debugNote("facade", "device message %d taken", 19);
    userWarning("cannot save");
    EXPECT_EQ(takeObserved(), (std::vector<std::string>{"[CAT] src: while off", "[CAT] src: while on",
                                                        "[note] facade: device message 19 taken",
                                                        "Orla: warning: cannot save"}));
    EXPECT_EQ(capture.m_lines, (std::vector<std::string>{"[CAT] src: while on", "Orla: warning: cannot save"}));
}

TEST(DebugOutput, FormatsOneLinePerCall)
{
    CaptureC capture;
    debugOutput("devices/SystemMgr.cpp:init", "SYSTEM", "value %d of %s\n", 42, "x");
    debugOutput("src", "CAT", "%s", std::string(2000, 'y').c_str()); // longer than the fast buffer
    ASSERT_EQ(capture.m_lines.size(), 2u);
    // The newline that ends the format is not part of the line the sink receives.
    EXPECT_EQ(capture.m_lines[0], "[SYSTEM] devices/SystemMgr.cpp:init: value 42 of x");
    EXPECT_EQ(capture.m_lines[1], "[CAT] src: " + std::string(2000, 'y'));
}

TEST(DebugOutput, SwitchedOffWritesNothing)
{
    CaptureC capture;
    setDebugOutputEnabled(false);
    EXPECT_FALSE(isDebugOutputEnabled());
    debugOutput("src", "CAT", "dropped");
    setDebugOutputEnabled(true);
    debugOutput("src", "CAT", "kept");
    ASSERT_EQ(capture.m_lines.size(), 1u);
    EXPECT_EQ(capture.m_lines[0], "[CAT] src: kept");
}

TEST(DebugOutput, LinesFromSeveralThreadsNeverInterleave)
{
    CaptureC capture;
    constexpr int s_threads = 8;
    constexpr int s_lines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < s_threads; ++t) {
        threads.emplace_back([t] {
            // Each thread has its own letter and length, from 100 times 'a' for thread 0 to 149
            // times 'h' for thread 7, so a mixed or cut line cannot match the expected text.
            const std::string body(100 + t * 7, static_cast<char>('a' + t));
            for (int i = 0; i < s_lines; ++i) {
                debugOutput("thread", "MT", "%d %d %s", t, i, body.c_str());
            }
        });
    }
    // The captured lines may be read only after every writer has ended.
    for (auto& th : threads) {
        th.join();
    }
    ASSERT_EQ(capture.m_lines.size(), size_t(s_threads * s_lines));
    std::set<std::string> seen;
    for (const auto& line : capture.m_lines) {
        int t = -1;
        int i = -1;
        // The two numbers tell which line this claims to be; the whole line is then rebuilt from
        // them and compared.
        ASSERT_EQ(std::sscanf(line.c_str(), "[MT] thread: %d %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < s_threads) << line;
        const std::string expected = "[MT] thread: " + std::to_string(t) + " " + std::to_string(i) + " "
                                     + std::string(100 + t * 7, static_cast<char>('a' + t));
        ASSERT_EQ(line, expected);
        seen.insert(line);
    }
    // Together with the line count this rules out duplicates: 8 * 300 = 2400 lines, all different.
    EXPECT_EQ(seen.size(), size_t(s_threads * s_lines));
}
