// An outside client (Python with Debian's python3-serial) on the real
// instrument: the headless starter with its in-process simulator, fed its
// script on standard input by the client. The client sends requests and text
// commands on the cable, USB and virtual ports and checks every reply byte
// for byte; the status bar shows what it set (golden frames). Its last
// request powers the instrument off.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PythonClientRun.h"
#include "support/TempRootC.h"

namespace
{
const std::string REMOTE_CL_GOLDEN = std::string(ORLA_SOURCE_DIR) + "/tests/integration/golden/";
constexpr int REMOTE_CL_BAR_ROWS = 32;
constexpr int REMOTE_CL_CLOCK_COLUMNS = 56;

// A prism of type 7 due south, 100 m away and 0.0001 degree down.
const char* const REMOTE_CL_SCENE = R"(station 0 0 0 0
orientation 0
telescope 180 90.0001
rate 20
temperature 12
pressure 1013.25
humidity 60
target P 0 -100 -0.000174533 7 0
)";

// The status bar rows of a screenshot, the clock blanked unless it is what
// the frame shows; empty on failure.
std::vector<std::uint8_t> remoteClBar(const std::string& path, int& width, bool blankClock)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return {};
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> all(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, all.data(), 0, nullptr) != 0;
    width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    png_image_free(&png);
    if (!ok || height < REMOTE_CL_BAR_ROWS)
        return {};
    std::vector<std::uint8_t> bar(all.begin(), all.begin() + std::ptrdiff_t(width) * REMOTE_CL_BAR_ROWS * 3);
    for (int y = 0; y < REMOTE_CL_BAR_ROWS && blankClock; ++y)
        for (int x = 0; x < REMOTE_CL_CLOCK_COLUMNS && x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bar[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)] = 0;
    return bar;
}

// Empty when the bar matches golden/<name>.png; ORLA_UPDATE_GOLDEN=1 writes it.
std::string remoteClCompare(const std::string& shot, const std::string& name, bool blankClock)
{
    int width = 0;
    std::vector<std::uint8_t> bar = remoteClBar(shot, width, blankClock);
    if (bar.empty())
        return "cannot read " + shot;
    const std::string path = REMOTE_CL_GOLDEN + name + ".png";
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (const char* update = std::getenv("ORLA_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        png.width = static_cast<png_uint_32>(width);
        png.height = REMOTE_CL_BAR_ROWS;
        png.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&png, path.c_str(), 0, bar.data(), 0, nullptr) != 0 ? "" : "cannot write " + path;
    }
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return "cannot read " + path + " (ORLA_UPDATE_GOLDEN=1 writes it)";
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> golden(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, golden.data(), 0, nullptr) != 0;
    const bool sameSize = int(png.width) == width && int(png.height) == REMOTE_CL_BAR_ROWS;
    png_image_free(&png);
    if (!ok || !sameSize)
        return name + ": unreadable or of another size";
    size_t differing = 0;
    for (size_t i = 0; i < golden.size(); ++i)
        differing += golden[i] != bar[i] ? 1 : 0;
    return differing == 0 ? std::string() : name + ": " + std::to_string(differing) + " values differ";
}

TEST(RemoteClient, APythonClientGetsEveryReplyByteForByteAndTheStatusBarShowsItsSettings)
{
    TempRootC root;
    ASSERT_NO_FATAL_FAILURE(pythonclient::layRoot(root, REMOTE_CL_SCENE));
    const std::string out = root.outside();
    std::string report;
    ASSERT_EQ(pythonclient::run("remote_client.py", root, "", report), 0) << report;

    struct
    {
        const char* shot;
        const char* golden;
        bool blankClock;
    } frames[] = {
        {"remote_before.png", "w37_statusbar_before", true},
        {"remote_edm_mode_7.png", "w37_statusbar_edm_mode_7", true},
        {"remote_compensator_0.png", "w37_statusbar_compensator_0", true},
        // The clock set by the client to a whole minute.
        {"remote_time.png", "w38_statusbar_time", false},
    };
    for (const auto& f : frames)
    {
        const std::string diff = remoteClCompare(out + "/" + f.shot, f.golden, f.blankClock);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}
} // namespace
