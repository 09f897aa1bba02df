// Real headless instrument runs (the test build runs them under the address
// sanitizer): language switches by the device services with the clock
// ticking, and roots whose language files or status-bar picture are missing
// or damaged. Every run must end cleanly and say what is wrong.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProcessC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

const std::string STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";
// The status bar's rows and its clock (hours and minutes, the colon blinks).
constexpr int BAR_HEIGHT = 32;
constexpr int CLOCK_WIDTH = 56;

struct FrameT
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    // Pixels of the rectangle that are not black.
    int lit(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                n += at(x, y) != 0 ? 1 : 0;
        return n;
    }
    // The frame with the clock painted over.
    FrameT withoutClock() const
    {
        FrameT copy = *this;
        for (int y = 0; y < BAR_HEIGHT; ++y)
            for (int x = 0; x < CLOCK_WIDTH; ++x)
                for (int c = 0; c < 3; ++c)
                    copy.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = 0;
        return copy;
    }
};

bool readPng(const fs::path& path, FrameT& frame)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    frame.width = static_cast<int>(png.width);
    frame.height = static_cast<int>(png.height);
    frame.rgb.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, frame.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LanguageRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        ASSERT_TRUE(fs::exists(STARTER)) << STARTER;
        work = fs::path(root.outside());
    }

    void layResources()
    {
        fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Runs the instrument headless at scale 1 through the script; its exit
    // code, its output in out.
    // firstFrameWaitMs: how long a screenshot waits for a first frame (a
    // start that draws nothing need not sit through the starter's 10 s).
    int run(const std::string& script, std::string& out, const char* firstFrameWaitMs = "10000")
    {
        std::ofstream(work / "script.txt") << script;
        plat::ProcessC starter;
        starter.setOutputFile((work / "out.txt").string());
        if (!starter.start(STARTER,
                           {"--root", root.root(), "--headless", "--scale", "1", "--script",
                            (work / "script.txt").string()},
                           {"ORLA_STARTER_TRACE=1", "ORLA_DEBUG=1",
                            std::string("ORLA_FIRST_FRAME_WAIT_MS=") + firstFrameWaitMs}))
            return -1;
        int code = -1;
        if (!starter.wait(120000, code)) {
            starter.kill();
            starter.wait(-1, code);
            code = -1;
        }
        out = readText(work / "out.txt");
        return code;
    }

    FrameT frame(const std::string& name)
    {
        FrameT f;
        EXPECT_TRUE(readPng(work / name, f)) << name;
        return f;
    }

    std::string shot(const std::string& name) { return "waitframe stable\nscreenshot " + (work / name).string() + "\n"; }
    // Script lines: until the instrument took "language changed", loaded
    // the language and waits on the main menu again.
    static std::string switched(const std::string& language)
    {
        return "waitmessage 19\nwaittrace \"" + language + " loaded\"\nwaitdialog 800\n";
    }

    TempRootC root;
    fs::path work;
};

void expectCleanEnd(int code, const std::string& out)
{
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    EXPECT_NE(out.find("starter: closed"), std::string::npos) << out;
}
} // namespace

TEST_F(LanguageRun, SwitchingLanguagesWhileTheClockTicksRedrawsTheWholeFrame)
{
    layResources();
    // "message 19" is the device services' "language changed" with the
    // language already configured. Each switch: the instrument takes the
    // message, loads the language and draws the main menu again; the frame
    // settles over several of the clock's redraws. The start-up shows the
    // level dialog (2300): F4 passes it.
    const std::string script = "waitdialog 2300\nkey f4\nwaitdialog 800\n" + shot("en1.png") +
                               "language Korvex_Deutsch.lay\n" + switched("Deutsch") + shot("de.png") +
                               "language Korvex_English.lay\n" + switched("English") + shot("en2.png") + "message 19\n" +
                               switched("English") + shot("en3.png");
    std::string out;
    expectCleanEnd(run(script, out), out);
    EXPECT_NE(out.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos) << out;
    const std::size_t english = out.find("English loaded from \\Internal Memory\\System\\Korvex_English.lay");
    ASSERT_NE(english, std::string::npos) << out;
    EXPECT_NE(out.find("English loaded from", english + 1), std::string::npos) << "back to English" << out;

    const FrameT en1 = frame("en1.png");
    ASSERT_EQ(en1.width, 320);
    ASSERT_GT(en1.lit(0, 0, 320, BAR_HEIGHT), 0) << "the status bar is drawn";
    // The status bar does not depend on the language: after each reload of
    // the fonts the whole frame is drawn again, the clock with the new fonts,
    // and the main menu under it in the language loaded.
    const std::size_t barBytes = static_cast<std::size_t>(BAR_HEIGHT) * 320 * 3;
    for (const char* name : {"de.png", "en2.png", "en3.png"}) {
        const FrameT after = frame(name);
        const std::vector<std::uint8_t> afterRgb = after.withoutClock().rgb;
        const std::vector<std::uint8_t> firstRgb = en1.withoutClock().rgb;
        ASSERT_EQ(afterRgb.size(), firstRgb.size()) << name;
        EXPECT_TRUE(std::equal(afterRgb.begin(), afterRgb.begin() + barBytes, firstRgb.begin())) << name;
        if (std::string(name) == "de.png")
            EXPECT_FALSE(afterRgb == firstRgb) << "the menu's captions in German";
        else
            EXPECT_TRUE(afterRgb == firstRgb) << name;
        EXPECT_GT(after.lit(0, 0, CLOCK_WIDTH, BAR_HEIGHT), 0) << name << ": the clock is drawn";
    }
}

TEST_F(LanguageRun, WithoutLanguageFilesTheBoxShowsAndTheRunEndsCleanly)
{
    // (An empty root is not laid out: FirstDayRun.AnEmptyRootIsNotLaidOut.)
    // The pools without any language file: the system's own box, drawn in
    // the built-in font, which stays valid to the last frame.
    std::string out;
    layResources();
    fs::remove(fs::path(root.root()) / "Internal Memory" / "System" / "Korvex_English.lay");
    fs::remove(fs::path(root.root()) / "Internal Memory" / "System" / "Korvex_Deutsch.lay");
    fs::remove(fs::path(root.root()) / "Application Data" / "English.lay");
    // The lines are written straight into display memory; no dialog comes.
    expectCleanEnd(run("waittrace \"no valid language file\"\n" + shot("none.png"), out), out);
    EXPECT_NE(out.find("no valid language file in \\Internal Memory\\System"), std::string::npos) << out;
    const FrameT shown = frame("none.png");
    EXPECT_GT(shown.lit(36, 32, 320, 112), 500) << "the box of a start without language files";
}

TEST_F(LanguageRun, ADamagedLanguageFileIsNamedAndTheRunEndsCleanly)
{
    struct CaseT
    {
        const char* name;
        std::string bytes; // empty: cut to half its length
    };
    const CaseT cases[] = {{"cut short", ""}, {"garbage", std::string(5000, '\x5a')}};
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.name);
        layResources();
        // No other language to fall back on (FirstDayRun has the start that
        // takes the next valid one).
        const fs::path folder = fs::path(root.root()) / "Internal Memory" / "System";
        fs::remove(folder / "Korvex_Deutsch.lay");
        fs::remove(fs::path(root.root()) / "Application Data" / "English.lay");
        const fs::path english = folder / "Korvex_English.lay";
        std::string bytes = c.bytes.empty() ? readText(english) : c.bytes;
        if (c.bytes.empty())
            bytes.resize(bytes.size() / 2);
        std::ofstream(english, std::ios::binary | std::ios::trunc) << bytes;

        std::string out;
        expectCleanEnd(run("waittrace \"Korvex_English.lay is damaged\"\n" + shot("damaged.png"), out), out);
        EXPECT_NE(out.find("language file \\Internal Memory\\System\\Korvex_English.lay is damaged"), std::string::npos)
            << out;
        const FrameT shown = frame("damaged.png");
        EXPECT_GT(shown.lit(36, 32, 320, 112), 500) << "the box naming the damaged file";
    }
}

TEST_F(LanguageRun, ADamagedStatusBarPictureIsNamed)
{
    layResources();
    const fs::path picture = fs::path(root.root()) / "Application Data" / "Status_Background.bmp";
    std::string bytes = readText(picture);
    bytes.resize(bytes.size() / 3);
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes;
    std::string out;
    expectCleanEnd(run("waittrace \"Status_Background.bmp is missing or damaged\"\n" + shot("bar.png"), out), out);
    EXPECT_NE(out.find("status-bar background \\Application Data\\Status_Background.bmp is missing or damaged"),
              std::string::npos)
        << out;
}
