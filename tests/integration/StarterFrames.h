#pragma once
// The pieces of the headless starter runs that compare screenshots: the
// starter's path, PNG reading and writing, the blanked clock (its colon
// blinks), the comparison with golden/<name>.png (ORLA_UPDATE_GOLDEN=1
// writes it) and the output of the tools that read a run's job file.
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace starterframes
{
inline const std::string STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";
inline const std::string GOLDEN = std::string(ORLA_SOURCE_DIR) + "/tests/integration/golden/";

// Script lines that pass the level dialog the start-up shows (status 173 is
// 1 by default): its OK softkey, then time for the main menu to draw.
inline constexpr const char* PASS_LEVEL = "key f4\nwait 1500\n";

// The record of orderly shut-downs in the root: without it the next start
// does not report an abnormal shutdown (a run that ends without switching
// off leaves one behind).
inline void forgetAbnormalShutdown(const std::string& hostRoot)
{
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(hostRoot) / "Internal Memory" / "Debug" / "SysInfo.sys", ec);
}

struct ImageT
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

inline bool readPng(const std::string& path, ImageT& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

inline bool writePng(const std::string& path, const ImageT& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

// The clock at the left of the status bar (x 0..55, y 0..31), scale 1.
inline void blankClock(ImageT& image)
{
    for (int y = 0; y < 32 && y < image.height; ++y)
        for (int x = 0; x < 56 && x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] = 0;
}

// ORLA_UPDATE_GOLDEN=1: the comparisons write the golden frames instead.
inline bool updatingGolden()
{
    const char* update = std::getenv("ORLA_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// golden/<name>.png; empty when it is there, else what is wrong.
inline std::string readGolden(const std::string& name, ImageT& golden)
{
    const std::string path = GOLDEN + name + ".png";
    return readPng(path, golden) ? std::string() : "cannot read " + path + " (ORLA_UPDATE_GOLDEN=1 writes it)";
}

// Empty when the picture equals the golden one read before (a run that
// waits for a frame compares many against one).
inline std::string compareImages(const std::string& name, const ImageT& golden, const ImageT& image)
{
    if (golden.width != image.width || golden.height != image.height)
        return name + ": size differs";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < image.rgb.size(); ++i)
        differing += image.rgb[i] != golden.rgb[i] ? 1 : 0;
    return differing == 0 ? std::string() : name + ": " + std::to_string(differing) + " values differ";
}

// Empty when the picture matches golden/<name>.png; ORLA_UPDATE_GOLDEN=1
// writes it.
inline std::string compareGolden(const std::string& name, const ImageT& image)
{
    const std::string path = GOLDEN + name + ".png";
    if (updatingGolden())
        return writePng(path, image) ? std::string() : "cannot write " + path;
    ImageT golden;
    if (const std::string error = readGolden(name, golden); !error.empty())
        return error;
    return compareImages(name, golden, image);
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a shell command writes, its error output included.
inline std::string commandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    std::array<char, 512> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

// The sqlite3 tool's answer to a statement on a job file.
inline std::string sqlite(const std::string& db, const std::string& sql)
{
    return commandOutput("/usr/bin/sqlite3 '" + db + "' \"" + sql + "\"");
}
} // namespace starterframes
