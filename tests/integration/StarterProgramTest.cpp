// The real Orla_Starter program: headless with a script, under Xvfb with a
// real window and host key events, and one instrument per root.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/CpuLoadC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

using starterframes::ImageT;
using starterframes::readPng;
using starterframes::STARTER;
using starterframes::XvfbC;
constexpr int EXIT_ALREADY_RUNNING = 3;

// Blanks the clock at the left of the status bar (x 0..55, y 0..31 on the
// instrument screen) of a picture scaled by two.
void blankClockScaledTwice(ImageT& image)
{
    for (int y = 0; y < 64 && y < image.height; ++y)
        for (int x = 0; x < 112 && x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] = 0;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a helper program to its end; its exit code, its output in out.
int runTool(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& outFile, std::string* out = nullptr)
{
    plat::ProcessC p;
    p.setOutputFile(outFile.string());
    if (!p.start(program, args, env))
        return -1;
    int code = -1;
    if (!p.wait(starterframes::HELPER_WAIT_MS, code)) {
        p.kill();
        p.wait(-1, code);
        return -1;
    }
    if (out)
        *out = readText(outFile);
    return code;
}

class StarterProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        ASSERT_TRUE(fs::exists(STARTER)) << STARTER;
        fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        work = fs::path(root.outside());
    }

    fs::path file(const std::string& name) const { return work / name; }

    void writeScript(const std::string& name, const std::string& text)
    {
        std::ofstream(file(name)) << text;
    }

    TempRootC root;
    fs::path work;
};

TEST_F(StarterProgram, HeadlessRunTakesTheScriptAndWritesTheFrame)
{
    // The keys' screen has settled by the mid screenshot (the panel, 2400,
    // waits for input), also on a loaded machine.
    writeScript("keys.txt", "# keys and taps\n" + std::string(starterframes::PASS_LEVEL) +
                                "kp5\nenter\ntap 100 100\nwaitdialog 2400\nwaitframe stable\nscreenshot " +
                                file("mid.png").string() + "\n");
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt").string());
    ASSERT_TRUE(starter.start(STARTER,
                              {"--root", root.root(), "--headless", "--scale=2", "--script=" + file("keys.txt").string(),
                               "--screenshot", file("exit.png").string()},
                              {"ORLA_STARTER_TRACE=1"}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    std::string out = readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("starter: key 6 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("starter: key 60 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("starter: closed"), std::string::npos) << out;

    ImageT mid, atExit;
    ASSERT_TRUE(readPng(file("mid.png").string(), mid));
    ASSERT_TRUE(readPng(file("exit.png").string(), atExit));
    EXPECT_EQ(mid.width, 640);
    EXPECT_EQ(mid.height, 480);
    // The clock may move between the two.
    blankClockScaledTwice(mid);
    blankClockScaledTwice(atExit);
    EXPECT_TRUE(mid.rgb == atExit.rgb);
}

// Non-black pixels of the status bar's right part (beyond the clock) of a
// picture scaled by two.
int statusBarInk(const ImageT& image)
{
    int ink = 0;
    for (int y = 0; y < 64 && y < image.height; ++y)
        for (int x = 112; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                ink += image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] != 0;
    return ink;
}

TEST_F(StarterProgram, AOneLineScriptShowsTheFirstFrame)
{
    // No wait: the screenshot waits for the first frame itself.
    writeScript("one.txt", "screenshot " + file("one.png").string() + "\n");
    std::string out;
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--scale", "2", "--script", file("one.txt").string()},
                      {"ORLA_STARTER_TRACE=1"}, file("one-out.txt"), &out),
              0)
        << out;
    // The start's figure ends at this line: said once, for the frame the
    // screenshot then shows.
    const std::size_t firstFrame = out.find("starter: first frame");
    ASSERT_NE(firstFrame, std::string::npos) << out;
    EXPECT_EQ(out.find("starter: first frame", firstFrame + 1), std::string::npos) << out;
    EXPECT_LT(firstFrame, out.find("starter: screenshot")) << out;
    writeScript("later.txt", "waitdialog 2300\nwaitframe stable\n");
    // The first run ended without switching off.
    starterframes::forgetAbnormalShutdown(root.root());
    EXPECT_EQ(runTool(STARTER,
                      {"--root", root.root(), "--headless", "--scale", "2", "--script", file("later.txt").string(),
                       "--screenshot", file("later.png").string()},
                      {}, file("later-out.txt"), &out),
              0)
        << out;
    ImageT one, later;
    ASSERT_TRUE(readPng(file("one.png").string(), one));
    ASSERT_TRUE(readPng(file("later.png").string(), later));
    EXPECT_GT(statusBarInk(one), 1000) << "the status bar is drawn";
    blankClockScaledTwice(one);
    blankClockScaledTwice(later);
    EXPECT_TRUE(one.rgb == later.rgb) << "the first frame is the whole screen";
}

// What a user gets wrong: each case a message on stderr naming the fault and
// an exit code that tells.
TEST_F(StarterProgram, ScriptAndCommandLineMistakesAreNamedWithTheirExitCode)
{
    const std::string script = file("bad.txt").string();
    writeScript("bad.txt", "wait -\ntap - 5\nfrob\ntap -5 99999\nscreenshot " + (work / "nofolder" / "x.png").string() +
                               "\nwaitframe later\nwaittrace \"open\nquit\n");
    // A wait whose thing never comes fails the run and ends the script there;
    // so does a wait on a telescope the run has not.
    writeScript("late.txt", "waitdialog 4321 300\nscreenshot " + file("late.png").string() + "\n");
    writeScript("settle.txt", "waitsettled\nscreenshot " + file("settle.png").string() + "\n");
    struct CaseT
    {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> says;
    };
    const CaseT cases[] = {
        {{"--headless", "--script", script},
         1,
         {"bad.txt line 1: wait takes", "line 2: tap takes", "line 3: not a command or a key name: 'frob'",
          "line 4: tap takes", "cannot write the screenshot", "line 6: waitframe takes 'changed' or 'stable'",
          "line 7: waittrace takes one word or a text in double quotes"}},
        {{"--headless", "--script", file("late.txt").string()},
         1,
         {"late.txt line 1: dialog 4321 did not come within 300 ms", "the script stops there"}},
        {{"--headless", "--ports-from-map", "--script", file("settle.txt").string()},
         1,
         {"settle.txt line 1: there is no simulated telescope to settle"}},
        {{"--headless", "--script", file("nosuch.txt").string()}, 2, {"cannot read the script", "nosuch.txt"}},
        {{"--headless", "--script", work.string()}, 2, {"cannot read the script", "it is a folder"}},
        {{"--headless", "--script"}, 2, {"--script needs a value", "usage:"}},
        {{"--headless=yes"}, 2, {"--headless takes no value"}},
        // Without a display the window is refused, not opened unseen.
        {{}, 1, {"no display", "DISPLAY is not set", "--headless", "xvfb-run"}},
    };
    for (const CaseT& c : cases) {
        std::vector<std::string> args = {"--root", root.root()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out;
        EXPECT_EQ(runTool(STARTER, args, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, file("run.txt"), &out),
                  c.code)
            << args.back() << "\n" << out;
        for (const std::string& text : c.says)
            EXPECT_NE(out.find(text), std::string::npos) << args.back() << " lacks: " << text << "\n" << out;
    }
    {
        // A display named whose X server has gone (none runs at :217): told
        // as that, not as one never set. (SDL's D-Bus use leaks on the way.)
        std::string out;
        EXPECT_EQ(runTool(STARTER, {"--root", root.root()},
                          {"DISPLAY=:217", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "LSAN_OPTIONS=detect_leaks=0"},
                          file("gone.txt"), &out),
                  1)
            << out;
        EXPECT_NE(out.find("no display to open the window on (no display server answers at DISPLAY :217)"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("DISPLAY is not set"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(file("late.png"))) << "the script stopped at the wait";
    EXPECT_FALSE(fs::exists(file("settle.png"))) << "the script stopped at the wait";
    std::string out;
    EXPECT_EQ(runTool(STARTER, {"--help"}, {}, file("help.txt"), &out), 0);
    for (const char* text : {"F10", "system key", "keypad '-', '-'", "'?', '/'", "tap X Y", "ORLA_STARTER_TRACE",
                             "ORLA_DEBUG_LOG", "waitdialog ID [MS]", "waitframe stable", "waittrace TEXT",
                             "waitmessage CODE", "waitsettled", "message CODE", "language FILE.lay",
                             "ORLA_FIRST_FRAME_WAIT_MS", "the fine drive", "without a script it runs until"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
    EXPECT_EQ(runTool(STARTER, {"--version"}, {}, file("version.txt"), &out), 0);
    EXPECT_EQ(out.rfind("Orla_Starter 0.", 0), 0u) << out;
}

TEST_F(StarterProgram, ARootThatCannotBeWrittenIsNotTakenForARunningOne)
{
    writeScript("short.txt", "wait 10\n");
    // A folder where the lock file belongs: the lock cannot be written.
    fs::create_directories(fs::path(root.root()) / ".Orla_Starter.lock");
    std::string out;
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--script", file("short.txt").string()}, {},
                      file("lock.txt"), &out),
              2);
    EXPECT_NE(out.find("cannot write the instrument root"), std::string::npos) << out;
    EXPECT_EQ(out.find("already running"), std::string::npos) << out;
    fs::remove(fs::path(root.root()) / ".Orla_Starter.lock");

    if (::geteuid() != 0) {
        // A read-only root (the superuser writes anywhere, so not tested as such).
        fs::permissions(root.root(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--script", file("short.txt").string()}, {},
                          file("ro.txt"), &out),
                  2);
        fs::permissions(root.root(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_NE(out.find("cannot write the instrument root"), std::string::npos) << out;
    }

    // Pool files that cannot be written: the run goes on and says so once.
    const fs::path system = fs::path(root.root()) / "Internal Memory" / "System";
    for (const char* name : {"CPLUSER1.conf", "CPLUSER2.conf", "SPLUSER1.conf", "SPLUSER2.conf"}) {
        fs::remove(system / name);
        fs::create_directories(system / name);
    }
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--script", file("short.txt").string()},
                      {"ORLA_DEBUG=0"}, file("pool.txt"), &out),
              0)
        << out;
    const std::string warning = "cannot be written: settings changes will not be kept";
    ASSERT_NE(out.find(warning), std::string::npos) << out;
    EXPECT_EQ(out.find(warning), out.rfind(warning)) << "once\n" << out;
}

TEST_F(StarterProgram, OneInstrumentPerRootAndTheSkipMarker)
{
    plat::ProcessC first;
    first.setOutputFile(file("first.txt").string());
    // It runs until the test asks it to end: the wait only bounds the run.
    writeScript("long.txt", "wait 120000\n");
    ASSERT_TRUE(first.start(STARTER, {"--root", root.root(), "--headless", "--script", file("long.txt").string()},
                            {"ORLA_STARTER_TRACE=1"}));
    ASSERT_TRUE(starterframes::waitForText(file("first.txt"), "starter: running")) << readText(file("first.txt"));

    std::string out;
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless"}, {}, file("second.txt"), &out),
              EXIT_ALREADY_RUNNING);
    EXPECT_NE(out.find("already running"), std::string::npos) << out;
    // It asked the running one to bring its window forward.
    EXPECT_TRUE(starterframes::waitForText(file("first.txt"), "starter: window shown")) << readText(file("first.txt"));
    // A window start is no error: it brings the window forward and ends.
    EXPECT_EQ(runTool(STARTER, {"--root", root.root()}, {}, file("window-second.txt"), &out), 0);
    EXPECT_NE(out.find("its window is brought forward"), std::string::npos) << out;
    // Nor does the instrument process alone run beside it.
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--no-supervisor"}, {}, file("third.txt"), &out),
              EXIT_ALREADY_RUNNING);
    EXPECT_NE(out.find("already running"), std::string::npos) << out;

    // The first one still runs; asked to end, it closes in order.
    ASSERT_TRUE(first.requestEnd());
    int code = -1;
    ASSERT_TRUE(first.wait(starterframes::RUN_WAIT_MS, code));
    EXPECT_EQ(code, 0) << readText(file("first.txt"));

    // The marker skips one start and is gone.
    fs::path marker = fs::path(root.root()) / "Internal Memory" / "OrlaDebugOn.cfg";
    fs::create_directories(marker.parent_path());
    std::ofstream(marker) << "x";
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless"}, {"ORLA_STARTER_TRACE=1"}, file("m.txt"), &out),
              0);
    EXPECT_EQ(out.find("starter: running"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(marker));
    writeScript("empty.txt", "");
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--headless", "--script", file("empty.txt").string()},
                      {"ORLA_STARTER_TRACE=1"}, file("n.txt"), &out),
              0);
    EXPECT_NE(out.find("starter: running"), std::string::npos) << out;
}

TEST_F(StarterProgram, AHeadlessInstrumentLoadsNoDisplayLibraryAndClosesInOrderWhenAskedToEnd)
{
    writeScript("long.txt", "wait 120000\n");
    plat::ProcessC instrument;
    instrument.setOutputFile(file("headless.txt").string());
    ASSERT_TRUE(instrument.start(
        STARTER, {"--root", root.root(), "--headless", "--no-supervisor", "--script", file("long.txt").string()},
        {"ORLA_STARTER_TRACE=1"}));
    ASSERT_TRUE(starterframes::waitForText(file("headless.txt"), "starter: running")) << readText(file("headless.txt"));
    const std::string maps = readText("/proc/" + std::to_string(instrument.id()) + "/maps");
    EXPECT_NE(maps.find("libQelm"), std::string::npos) << "the maps are the instrument's";
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    // Nor the PNG library before a screenshot asks for it.
    EXPECT_EQ(maps.find("libpng"), std::string::npos);

    // The host's termination request switches the instrument off in order.
    ASSERT_TRUE(instrument.requestEnd());
    int code = -1;
    ASSERT_TRUE(instrument.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = readText(file("headless.txt"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("starter: switching off"), std::string::npos) << out;
}

// The program the operator runs only supervises: it loads neither library
// (a start would pay for loading them twice); the instrument program it
// launches does, and ends as asked through it.
TEST_F(StarterProgram, TheSupervisorLoadsNeitherLibraryTheInstrumentBoth)
{
    writeScript("long.txt", "wait 120000\n");
    plat::ProcessC starter;
    starter.setOutputFile(file("supervised.txt").string());
    ASSERT_TRUE(starter.start(STARTER, {"--root", root.root(), "--headless", "--script", file("long.txt").string()},
                              {"ORLA_STARTER_TRACE=1"}));
    ASSERT_TRUE(starterframes::waitForText(file("supervised.txt"), "starter: running"))
        << readText(file("supervised.txt"));
    const std::string self = std::to_string(starter.id());
    std::istringstream children(readText("/proc/" + self + "/task/" + self + "/children"));
    std::string child;
    ASSERT_TRUE(children >> child) << "no instrument process";
    const std::string supervisorMaps = readText("/proc/" + self + "/maps");
    const std::string instrumentMaps = readText("/proc/" + child + "/maps");
    ASSERT_FALSE(supervisorMaps.empty());
    for (const char* library : {"libQelm", "libDunv", "libTorvane"}) {
        EXPECT_EQ(supervisorMaps.find(library), std::string::npos) << library;
        EXPECT_NE(instrumentMaps.find(library), std::string::npos) << library;
    }
    EXPECT_NE(fs::read_symlink("/proc/" + child + "/exe").filename().string().find("Orla_Instrument"),
              std::string::npos);

    // The host's termination request reaches the instrument through the
    // supervisor: it switches off in order and both end with 0.
    ASSERT_TRUE(starter.requestEnd());
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = readText(file("supervised.txt"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("starter: switching off"), std::string::npos) << out;
}

TEST_F(StarterProgram, BadOptionsAreRefusedWithUsage)
{
    std::string out;
    EXPECT_EQ(runTool(STARTER, {"--root", root.root(), "--scale", "0"}, {}, file("a.txt"), &out), 2);
    EXPECT_NE(out.find("usage:"), std::string::npos);
    EXPECT_EQ(runTool(STARTER, {"--root", (work / "missing").string()}, {}, file("b.txt"), &out), 2);
    EXPECT_EQ(runTool(STARTER, {"--bogus"}, {}, file("c.txt"), &out), 2);
}

TEST_F(StarterProgram, TheWindowShowsTheFrameAndTakesHostKeys)
{
    XvfbC x;
    if (!fs::exists("/usr/bin/xdotool") || !fs::exists("/usr/bin/import") || !x.start())
        GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is missing or Xvfb does not start";
    // The desktop libraries under the window (the bus client, the GL driver)
    // keep buffers for the process's lifetime; the headless runs above keep
    // the leak check on for the starter's own code.
    const std::vector<std::string> env = {"DISPLAY=" + x.display(), "ORLA_STARTER_TRACE=1",
                                          "LSAN_OPTIONS=detect_leaks=0"};

    // The window takes a script too: it waits for the host keys below and
    // writes a screenshot once their screen has settled, which tells the
    // test when to go on (the keys come from the X server, not the script).
    writeScript("window-script.txt", "waittrace \"starter: key 17 0\" 120000\nwaitdialog 800 120000\n"
                                     "waitframe stable\nscreenshot " + file("menu-settled.png").string() + "\n"
                                     "waittrace \"starter: key 20 0\" 120000\nwaitdialog 800 120000\n"
                                     "waitframe stable\nscreenshot " + file("settled.png").string() + "\n");
    plat::ProcessC starter;
    starter.setOutputFile(file("window.txt").string());
    ASSERT_TRUE(starter.start(STARTER, {"--root", root.root(), "--scale", "2", "--screenshot",
                                        file("window-exit.png").string(), "--script",
                                        file("window-script.txt").string()},
                              env));
    ASSERT_TRUE(starterframes::waitForText(file("window.txt"), "starter: running", starterframes::RUN_WAIT_MS))
        << readText(file("window.txt"));

    // xdotool waits for the window itself.
    std::string id;
    ASSERT_EQ(runTool("/usr/bin/xdotool", {"search", "--sync", "--name", "^Orla_Starter$"}, env, file("id.txt"), &id),
              0)
        << "the window appears";
    id = id.substr(0, id.find('\n'));
    // Until the screenshot is there or the run says it will not come (its
    // script stopped, the instrument ended): the script's own waits bound
    // it, however slowly a loaded machine runs them.
    const auto written = [&](const char* name) {
        starterframes::waitInFolder(
            work,
            [&] {
                const std::string out = readText(file("window.txt"));
                return fs::exists(file(name)) || out.find("the script stops there") != std::string::npos ||
                       out.find("starter: closed") != std::string::npos ||
                       out.find("starter: switched off") != std::string::npos;
            },
            starterframes::RUN_WAIT_MS);
        return fs::exists(file(name));
    };

    // Host keys: keypad 5, the full stop, F6, a key without a code and Escape,
    // once F4 passed the level dialog of the start-up.
    EXPECT_EQ(runTool("/usr/bin/xdotool", {"windowfocus", "--sync", id}, env, file("f.txt")), 0);
    EXPECT_EQ(runTool("/usr/bin/xdotool", {"key", "--window", id, "--clearmodifiers", "F4"}, env, file("k4.txt")), 0);
    ASSERT_TRUE(written("menu-settled.png")) << readText(file("window.txt"));
    // F6 (FNC) opens the function-key menu; Escape closes it again, so the
    // window ends on the main menu as the headless run below does.
    EXPECT_EQ(runTool("/usr/bin/xdotool",
                      {"key", "--window", id, "--clearmodifiers", "KP_5", "period", "F6", "a", "Escape"}, env,
                      file("k.txt")),
              0);
    ASSERT_TRUE(written("settled.png")) << readText(file("window.txt"));
    // Frames traced between the keys (each key repaints) do not matter here.
    std::string trace = readText(file("window.txt"));
    std::string keys;
    for (std::size_t at = trace.find("starter: key "); at != std::string::npos;
         at = trace.find("starter: key ", at + 1))
        keys += trace.substr(at, trace.find('\n', at) + 1 - at);
    EXPECT_NE(keys.find("starter: key 6 0\nstarter: key 12 0\nstarter: key 59 0\n"), std::string::npos) << trace;
    // What the window shows, taken from the X server.
    EXPECT_EQ(runTool("/usr/bin/import", {"-window", id, file("window-x.png").string()}, env, file("i.txt")), 0);

    // Asked to end, the instrument switches off in order.
    ASSERT_TRUE(starter.requestEnd());
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    trace = readText(file("window.txt"));
    EXPECT_EQ(code, 0) << trace;
    EXPECT_NE(trace.find("starter: switching off"), std::string::npos) << trace;

    // The same root headless gives the same picture; it was switched off,
    // so no abnormal-shutdown box comes before the level dialog.
    writeScript("none.txt", std::string(starterframes::PASS_LEVEL) + "waitframe stable\n");
    EXPECT_EQ(runTool(STARTER,
                      {"--root", root.root(), "--headless", "--scale", "2", "--script", file("none.txt").string(),
                       "--screenshot", file("headless.png").string()},
                      {}, file("h.txt")),
              0);

    ImageT shown, frame, headless;
    ASSERT_TRUE(readPng(file("window-x.png").string(), shown));
    ASSERT_TRUE(readPng(file("window-exit.png").string(), frame));
    ASSERT_TRUE(readPng(file("headless.png").string(), headless));
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    // The status bar's clock (its colon blinks) moves between the three
    // captures: compare everything else.
    for (ImageT* image : {&shown, &frame, &headless})
        blankClockScaledTwice(*image);
    EXPECT_TRUE(shown.rgb == frame.rgb) << "the window shows the frame the libraries wrote, scaled";
    EXPECT_TRUE(headless.rgb == frame.rgb) << "headless gives the same PNG";
    if (const char* keep = std::getenv("ORLA_KEEP_SCREENSHOT"))
        fs::copy_file(file("window-x.png"), keep, fs::copy_options::overwrite_existing);
}

// Busy threads beside the window's instrument and its X server on their CPU:
// four, where 16 busy processes on eight cores left the window test passing
// and a build beside it did not.
constexpr int WINDOW_LOAD_THREADS = 4;

// The window on a loaded CPU: the instrument still settles on the main menu
// and the screenshot shows it. The angle stream flushes 20 frames a second;
// each went to the X server again, and the instrument never sat idle long
// enough at the script's looks ("did not settle within 30000 ms").
TEST_F(StarterProgram, TheWindowSettlesBesideBusyThreadsOnItsCpu)
{
    CpuLoadC load(WINDOW_LOAD_THREADS);
    XvfbC x;
    bool up = false;
    ASSERT_TRUE(load.onLoadedCpu([&] {
        up = x.start();
        return true;
    }));
    if (!up)
        GTEST_SKIP() << "Xvfb is missing or does not start";
    writeScript("loaded.txt", std::string(starterframes::PASS_LEVEL) + "waitframe stable\nscreenshot " +
                                  file("loaded.png").string() + "\nquit\n");
    plat::ProcessC starter;
    starter.setOutputFile(file("loaded-out.txt").string());
    ASSERT_TRUE(load.onLoadedCpu([&] {
        return starter.start(STARTER, {"--root", root.root(), "--scale", "2", "--script", file("loaded.txt").string()},
                             {"DISPLAY=" + x.display(), "ORLA_STARTER_TRACE=1", "LSAN_OPTIONS=detect_leaks=0"});
    }));
    // A window runs on when its script stops: the test ends it then.
    starterframes::waitInFolder(
        work,
        [&] {
            const std::string out = readText(file("loaded-out.txt"));
            return out.find("starter: closed") != std::string::npos ||
                   out.find("the script stops there") != std::string::npos;
        },
        starterframes::RUN_WAIT_MS);
    const bool stopped = readText(file("loaded-out.txt")).find("the script stops there") != std::string::npos;
    if (stopped)
        starter.requestEnd();
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = readText(file("loaded-out.txt"));
    EXPECT_FALSE(stopped) << out;
    EXPECT_EQ(code, 0) << out;
    // The main menu's golden frame, each pixel doubled as the window scales it.
    ImageT shot, golden, expected;
    ASSERT_TRUE(readPng(file("loaded.png").string(), shot)) << out;
    ASSERT_EQ(starterframes::readGolden("w45_main_menu", golden), "");
    expected.width = golden.width * 2;
    expected.height = golden.height * 2;
    expected.rgb.resize(static_cast<std::size_t>(expected.width) * expected.height * 3);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            for (int c = 0; c < 3; ++c)
                expected.rgb[(static_cast<std::size_t>(y) * expected.width + x) * 3 + c] =
                    golden.rgb[(static_cast<std::size_t>(y / 2) * golden.width + x / 2) * 3 + c];
    blankClockScaledTwice(shot);
    blankClockScaledTwice(expected);
    EXPECT_EQ(starterframes::compareImages("loaded.png", expected, shot), "");
}
} // namespace
