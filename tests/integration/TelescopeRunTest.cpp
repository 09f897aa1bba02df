// The real instrument, headless, on the simulated main board: the telescope
// keys turn the telescope up through the zenith and the status bar's face
// icon follows. A scene whose standing axis tilts beyond the compensator's
// range: the compensator icon keeps its picture while out of range (the
// icon's own rule; the warning is the device message), so its golden shows
// the bar as it stands then. The status bar (clock blanked) is compared
// with golden pictures.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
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

const std::string SCOPE_STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";
const std::string SCOPE_GOLDEN = std::string(ORLA_SOURCE_DIR) + "/tests/integration/golden/";
// The status bar's rows at scale 1, and its clock (blinking colon).
constexpr int SCOPE_BAR_ROWS = 32;
constexpr int SCOPE_CLOCK_COLUMNS = 56;

const char* const SCOPE_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 20 80
rate 20
target T1 150 260 12 0 1.5
)";

struct ScopePictureT
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The status bar of a screenshot, its clock blanked.
bool scopeStatusBar(const std::string& path, ScopePictureT& bar)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> all(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, all.data(), 0, nullptr) != 0;
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    png_image_free(&png);
    if (!ok || height < SCOPE_BAR_ROWS)
        return false;
    bar.width = width;
    bar.height = SCOPE_BAR_ROWS;
    bar.rgb.assign(all.begin(), all.begin() + std::ptrdiff_t(width) * SCOPE_BAR_ROWS * 3);
    for (int y = 0; y < SCOPE_BAR_ROWS; ++y)
        for (int x = 0; x < SCOPE_CLOCK_COLUMNS && x < width; ++x)
            for (int c = 0; c < 3; ++c)
                bar.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)] = 0;
    return true;
}

// Empty when the picture matches golden/<name>.png; ORLA_UPDATE_GOLDEN=1 writes it.
std::string scopeCompareGolden(const std::string& name, const ScopePictureT& picture)
{
    const std::string path = SCOPE_GOLDEN + name + ".png";
    if (const char* update = std::getenv("ORLA_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(picture.width);
        png.height = static_cast<png_uint_32>(picture.height);
        png.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&png, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0
                   ? std::string()
                   : "cannot write " + path;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return "cannot read " + path + " (ORLA_UPDATE_GOLDEN=1 writes it)";
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> golden(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, golden.data(), 0, nullptr) != 0;
    const bool sameSize = int(png.width) == picture.width && int(png.height) == picture.height;
    png_image_free(&png);
    if (!ok || !sameSize)
        return name + ": unreadable or of another size";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < golden.size(); ++i)
        differing += golden[i] != picture.rgb[i] ? 1 : 0;
    return differing == 0 ? std::string() : name + ": " + std::to_string(differing) + " values differ";
}

std::string scopeReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TelescopeRunTest : public ::testing::Test
{
protected:
    // Runs the headless starter on the scene with the script; false when it failed.
    void run(const std::string& scene, const std::string& script)
    {
        ASSERT_TRUE(m_root.valid());
        ASSERT_TRUE(fs::exists(SCOPE_STARTER)) << SCOPE_STARTER;
        fs::copy(ORLA_RESOURCE_DIR, m_root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(m_root.host("sim/scene.txt")) << scene;
        std::ofstream(file("script.txt")) << script;
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        ASSERT_TRUE(starter.start(SCOPE_STARTER,
                                  {"--root", m_root.root(), "--headless", "--scale", "1", "--script", file("script.txt")},
                                  {}));
        int code = -1;
        ASSERT_TRUE(starter.wait(120000, code));
        EXPECT_EQ(code, 0) << scopeReadText(file("out.txt"));
    }
    std::string file(const std::string& name) const { return (fs::path(m_root.outside()) / name).string(); }
    void expectGolden(const std::string& shot, const std::string& golden)
    {
        ScopePictureT bar;
        ASSERT_TRUE(scopeStatusBar(file(shot), bar)) << shot;
        const std::string diff = scopeCompareGolden(golden, bar);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    TempRootC m_root;
};

TEST_F(TelescopeRunTest, TheKeysTurnTheTelescopeThroughTheZenithIntoFaceTwo)
{
    // From V 80 degrees up by 5 degrees a key: the 17th key passes the zenith.
    // The start-up's level dialog (2300) stays; each screenshot once the
    // instrument has read the telescope and the bar has settled.
    std::string script = "waitdialog 2300\nwaitsettled\nwaitframe stable\nscreenshot " + file("face1.png") + "\n";
    for (int i = 0; i < 17; ++i)
        script += "i\n";
    script += "l\nh\nwaitsettled\nwaitframe stable\nscreenshot " + file("face2.png") + "\n";
    run(SCOPE_SCENE, script);
    expectGolden("face1.png", "w32_statusbar_face1");
    expectGolden("face2.png", "w32_statusbar_face2");
}

TEST_F(TelescopeRunTest, AnAxisTiltBeyondTheCompensatorsRangeShowsInTheStatusBar)
{
    // 450 arc seconds towards north-east: 318 along and across the alidade
    // at Hz 0 (in range; the bar's first picture does not depend on when
    // the first angle line comes), 450 along it at Hz 45 (out of range).
    run("station 100 200 10 1.5\ntelescope 0 80\nrate 20\naxis-tilt 318.2 318.2\n",
        "waitdialog 2300\nl\nl\nl\nl\nl\nl\nl\nl\nl\nwaitsettled\nwaitframe stable\nscreenshot " +
            file("tilted.png") + "\n");
    expectGolden("tilted.png", "w32_statusbar_tilt_out_of_range");
}
} // namespace
