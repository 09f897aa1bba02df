#pragma once
// The pieces of the headless starter runs that compare screenshots: the
// starter's path, PNG reading and writing, the blanked clock (its colon
// blinks), the comparison with golden/<name>.png (ORLA_UPDATE_GOLDEN=1
// writes it) and the output of the tools that read a run's job file.
#include <png.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProcessC.h"

namespace starterframes
{
inline const std::string STARTER = std::string(ORLA_BINARY_DIR) + "/Orla_Starter";
inline const std::string GOLDEN = std::string(ORLA_SOURCE_DIR) + "/tests/integration/golden/";
// For a run that waits for a change to reach the pool files ("BACK UP ..."):
// the starter runs the pools' backup every 200 ms besides the 10 s tick.
inline const std::string POOL_BACKUP_ENV = "ORLA_POOL_BACKUP_MS=200";

// Dialogs the runs wait on: the level dialog the start-up shows (status 173
// is 1 by default) and the main menu.
// How long a test waits for a helper program (a seeding tool, the pool
// compiler) and for a whole headless run to end. Generous: their time grows
// with the machine's load (a job-seeding tool that takes a few seconds alone
// took over 50 s beside other builds), and what matters is that a hang ends
// with the output shown, within the test's own CTest time-out.
inline constexpr int HELPER_WAIT_MS = 300000;
inline constexpr int RUN_WAIT_MS = 600000;
inline constexpr int LEVEL_DIALOG = 2300;
inline constexpr int MAIN_MENU = 800;
// Script lines that wait for the start-up's level dialog, pass it with its
// OK softkey and wait for the main menu.
inline constexpr const char* PASS_LEVEL = "waitdialog 2300\nkey f4\nwaitdialog 800\n";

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

// Waits until the condition holds, looking again whenever something in the
// folder is created, written or renamed (inotify): what a real child process
// (the starter, an X server) writes there. False when it did not hold within
// limitMs.
template <typename ConditionT>
bool waitInFolder(const std::filesystem::path& folder, ConditionT condition, int limitMs = 60000)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return condition();
    ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    bool met = condition();
    while (!met) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left.count())) > 0) {
            std::array<char, 4096> events{};
            while (::read(fd, events.data(), events.size()) > 0) {
            }
        }
        met = condition();
    }
    ::close(fd);
    return met;
}

// Waits until the text file (a child's output) holds the text.
inline bool waitForText(const std::filesystem::path& file, const std::string& text, int limitMs = 60000)
{
    return waitInFolder(
        file.parent_path(), [&] { return readText(file).find(text) != std::string::npos; }, limitMs);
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

// Every record of a job file as "type field field ..." (texts as they are,
// doubles as numbers), decoded by the independent reader with Python's
// sqlite3; the reader's script is written to `script`.
inline std::vector<std::vector<std::string>> decodedRecords(const std::string& db, const std::filesystem::path& script)
{
    std::ofstream(script) << "import sqlite3, struct, sys\n"
                             "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                             "from read_records import decode\n"
                             "for (blob,) in sqlite3.connect(sys.argv[1]).execute("
                             "'SELECT fs_object FROM fs_main ORDER BY fs_recid'):\n"
                             "    t, tokens = decode(blob)\n"
                             "    out = [str(t)]\n"
                             "    for k in tokens:\n"
                             "        if k.startswith('d:'):\n"
                             "            out.append(repr(struct.unpack('<d', struct.pack('<Q', int(k[2:], 16)))[0]))\n"
                             "        else:\n"
                             "            out.append(k[2:] if k[2:] else '-')\n"
                             "    print(' '.join(out))\n";
    std::istringstream lines(commandOutput("/usr/bin/python3 '" + script.string() + "' '" + db + "'"));
    std::vector<std::vector<std::string>> records;
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::vector<std::string> record;
        std::string field;
        while (fields >> field)
            record.push_back(field);
        records.push_back(record);
    }
    return records;
}
// A private X server for one test, on the first display no other server
// holds. Up when the display's lock file names this server and its socket
// is there: a server that lost the display to another one started at the
// same moment ends, and the next display is tried.
class XvfbC
{
public:
    bool start()
    {
        namespace fs = std::filesystem;
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string xvfb;
        for (const char* c : candidates)
            if (fs::exists(c))
                xvfb = c;
        if (xvfb.empty())
            return false;
        for (int n = 91; n < 120; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists(lock))
                continue;
            if (!m_server.start(xvfb, {":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}))
                return false;
            const std::string pid = std::to_string(m_server.id());
            const auto ours = [&] {
                std::string held = readText(lock);
                held.erase(0, held.find_first_not_of(' '));
                held.erase(held.find_last_not_of(" \n") + 1);
                return held == pid && fs::exists(socket);
            };
            // Until it is up or has ended, looking again as it goes on.
            // Generous: a loaded machine starts it slowly.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(HELPER_WAIT_MS);
            int code = 0;
            while (m_server.started() && std::chrono::steady_clock::now() < until) {
                if (ours()) {
                    m_display = ":" + std::to_string(n);
                    return true;
                }
                m_server.wait(20, code);
            }
            stop();
        }
        return false;
    }
    // The server ends (asked, and killed if it does not within 5 s).
    void stop()
    {
        if (!m_server.started())
            return;
        m_server.requestEnd();
        int code = 0;
        if (!m_server.wait(5000, code)) {
            m_server.kill();
            m_server.wait(-1, code);
        }
    }
    ~XvfbC() { stop(); }
    const std::string& display() const { return m_display; }

private:
    plat::ProcessC m_server;
    std::string m_display;
};
} // namespace starterframes
