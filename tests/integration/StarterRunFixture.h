#pragma once
// The fixture of the headless runs of the real starter on a fresh root: the
// root with the instrument tree, a work folder outside it for the script and
// its screenshots, the golden comparisons, a run of the starter on a script,
// a root whose default status rows differ (compiled by the pool tool), the
// simulator's scene, the job files the run leaves and the job classes on
// them (run_job_records).
// ORLA_KEEP_FRAMES=DIR keeps each test's screenshots in DIR/<test> for a look.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

namespace starterframes
{
class StarterRunC : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        ASSERT_TRUE(std::filesystem::exists(STARTER)) << STARTER;
        std::filesystem::copy(ORLA_RESOURCE_DIR, root.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        work = std::filesystem::path(root.outside());
    }
    void TearDown() override
    {
        const char* keep = std::getenv("ORLA_KEEP_FRAMES");
        if (keep == nullptr || *keep == 0)
            return;
        const std::filesystem::path into =
            std::filesystem::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(into);
        for (const auto& entry : std::filesystem::directory_iterator(work))
            if (entry.path().extension() == ".png")
                std::filesystem::copy_file(entry.path(), into / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }

    std::string file(const std::string& name) const { return (work / name).string(); }
    // Status `id` as each user file of the status pool holds it (written by the
    // periodic backup): records of 8 bytes, the value a little-endian 16-bit
    // number at byte 4. The files of the root's System folder, or copies of
    // them in `folder`.
    std::vector<int> statusInUserFiles(int id, const std::filesystem::path& folder = {}) const
    {
        const std::filesystem::path from =
            folder.empty() ? std::filesystem::path(root.root()) / "Internal Memory" / "System" : folder;
        std::vector<int> values;
        for (const char* name : {"CPLUSER1.conf", "CPLUSER2.conf"})
        {
            std::ifstream in(from / name, std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t at = static_cast<std::size_t>(id) * 8 + 4;
            if (bytes.size() >= at + 2)
                values.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
        }
        return values;
    }
    // Script lines: the screenshot of a screen that has settled (the frame
    // unchanged for a while), and one taken at once (a box about to close).
    std::string shot(const std::string& name) const { return "waitframe stable\n" + shotNow(name); }
    std::string shotNow(const std::string& name) const { return "screenshot " + file(name) + "\n"; }
    // Script lines: a key, then until the instrument has handled it and
    // waits with the dialog on top.
    static std::string key(const std::string& name, int dialog)
    {
        return "key " + name + "\nwaitdialog " + std::to_string(dialog) + "\n";
    }
    // A screenshot with the clock blanked.
    ImageT frame(const std::string& name) const
    {
        ImageT image;
        EXPECT_TRUE(readPng(file(name), image)) << name;
        blankClock(image);
        return image;
    }
    void expectGolden(const std::string& name, const std::string& golden) const
    {
        const std::string diff = compareGolden(golden, frame(name));
        EXPECT_TRUE(diff.empty()) << name << ": " << diff;
    }
    bool same(const std::string& a, const std::string& b) const { return frame(a).rgb == frame(b).rgb; }
    void expectSame(const std::string& a, const std::string& b) const
    {
        EXPECT_TRUE(frame(a).rgb == frame(b).rgb) << a << " and " << b;
    }
    // Set for the starter's runs, e.g. POOL_BACKUP_ENV.
    std::vector<std::string> starterEnvironment;
    // Runs the starter headless on the script, which ends it; its output.
    std::string run(const std::string& script)
    {
        std::ofstream(file("script.txt")) << script;
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        EXPECT_TRUE(starter.start(STARTER, {"--root", root.root(), "--headless", "--scale", "1", "--script",
                                            file("script.txt")},
                                  starterEnvironment));
        int code = -1;
        EXPECT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
        const std::string out = readText(file("out.txt"));
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // The simulator's scene in the root, read when the starter boots.
    void writeScene(const std::string& scene) const
    {
        const std::filesystem::path sim = std::filesystem::path(root.root()) / "sim";
        std::filesystem::create_directories(sim);
        std::ofstream(sim / "scene.txt") << scene;
    }
    // The job files of the root's database.
    std::vector<std::string> jobFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(root.root()) / "Internal Memory" / "DB"))
            if (entry.is_regular_file() && entry.path().extension() == ".db")
                files.push_back(entry.path().string());
        return files;
    }
    // The records of the item types ("7, 10") in every job file as the
    // storage tests' independent reader decodes them: "TYPE TOKEN..." a line,
    // in record order; the reader's script goes to the work folder as
    // `script`.
    std::string jobRecordsOfTypes(const std::string& types, const std::string& script) const
    {
        std::ofstream(file(script))
            << "import sqlite3, sys\n"
               "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
               "import read_records\n"
               "for db in sys.argv[2:]:\n"
               "    c = sqlite3.connect('file:%s?mode=ro' % db, uri=True)\n"
               "    for (blob,) in c.execute('SELECT fs_object FROM fs_main WHERE fs_itemtype IN (' + sys.argv[1] + ')"
               " ORDER BY fs_recid'):\n"
               "        t, tokens = read_records.decode(bytes(blob))\n"
               "        print(t, ' '.join(tokens))\n";
        std::string command = "/usr/bin/python3 -B " + file(script) + " '" + types + "'";
        for (const std::string& db : jobFiles())
            command += " '" + db + "'";
        std::string out;
        if (FILE* reader = ::popen((command + " 2>&1").c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, reader) != nullptr)
                out += buffer;
            EXPECT_EQ(::pclose(reader), 0) << out;
        }
        return out;
    }
    // The job file holding records of the item type; empty when none does.
    // leaveJournalled: a file with a journal beside it is not read, as
    // sqlite3 would decide its commit (one the instrument holds for a later
    // start).
    std::string jobFileWith(int itemType, bool leaveJournalled = false) const
    {
        const std::string count = "SELECT count(*) FROM fs_main WHERE fs_itemtype = " + std::to_string(itemType) + ";";
        for (const std::string& db : jobFiles())
            if (leaveJournalled && std::filesystem::exists(db + "-journal"))
                continue;
            else if (const std::string out = sqlite(db, count);
                out != "0\n" && !out.empty() && out.find_first_not_of("0123456789\n") == std::string::npos)
                return db;
        return {};
    }
    // Every job file passes sqlite3's own check.
    void expectSoundJob() const
    {
        const std::vector<std::string> files = jobFiles();
        for (const std::string& db : files)
            EXPECT_EQ(sqlite(db, "PRAGMA integrity_check;"), "ok\n") << db;
        EXPECT_FALSE(files.empty()) << "no job file";
    }
    // Run by CTest with the variable set, the root's job files are left in
    // the folder it names, for a later entry (the exports of a run's job).
    void leaveJobFilesFor(const char* variable) const
    {
        const char* to = std::getenv(variable);
        if (to == nullptr || *to == 0)
            return;
        std::filesystem::remove_all(to);
        std::filesystem::create_directories(to);
        for (const std::string& db : jobFiles())
            std::filesystem::copy_file(db, std::filesystem::path(to) / std::filesystem::path(db).filename());
    }
    // The job classes on the root, run by the helper program; its output.
    std::string jobTool(const std::vector<std::string>& arguments)
    {
        plat::ProcessC tool;
        tool.setOutputFile(file("jobtool.txt"));
        EXPECT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/run_job_records", arguments, {}));
        int code = -1;
        EXPECT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        const std::string out = readText(file("jobtool.txt"));
        EXPECT_EQ(code, 0) << out;
        return out;
    }

    // Script lines: a telescope key pressed `count` times, then until the
    // instrument has read where the telescope stands.
    static std::string turn(const char* key, int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string("key ") + key + "\n";
        return out + "waitsettled\n";
    }
    // Script lines typing the digits, then until the instrument has taken
    // them with the dialog on top.
    static std::string type(const std::string& digits, int dialog)
    {
        std::string out;
        for (char c : digits)
            out += std::string("key ") + c + "\n";
        return out + "waitdialog " + std::to_string(dialog) + "\n";
    }
    // Script lines booting to the survey's set-up panel (Programs, Survey).
    static std::string toPanel()
    {
        return std::string(PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL);
    }
    static constexpr int PROGRAMS_MENU = 2500;
    static constexpr int SETUP_PANEL = 2400;

    // The default status table with some rows' defaults changed, compiled
    // by the pool tool into the root's default files.
    void setDefaultStatus(const std::map<int, int>& defaults) { setPoolDefaults({}, defaults); }
    // The same with system values' defaults changed too.
    void setPoolDefaults(const std::map<int, std::string>& values, const std::map<int, int>& statuses)
    {
        namespace fs = std::filesystem;
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* table : {"factory.txt", "dataflash.txt"})
            fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
        std::map<int, std::string> statusText;
        for (const auto& [row, value] : statuses)
            statusText[row] = std::to_string(value);
        // The default is the fifth word of a system value's row, the second of a status row.
        editPoolTable(source / "sysvalues.txt", tables / "sysvalues.txt", 4, values);
        editPoolTable(source / "status.txt", tables / "status.txt", 1, statusText);
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << readText(file("pooltool.txt"));
    }
    // Copies a pool table with the word at `column` of the given rows replaced.
    static void editPoolTable(const std::filesystem::path& from, const std::filesystem::path& to, int column,
                              const std::map<int, std::string>& defaults)
    {
        std::ifstream in(from);
        std::ofstream out(to);
        std::string line;
        std::size_t changed = 0;
        while (std::getline(in, line))
        {
            std::istringstream row(line);
            std::string rowId;
            row >> rowId;
            const bool number = !rowId.empty() && rowId.find_first_not_of("0123456789") == std::string::npos;
            if (auto it = number ? defaults.find(std::stoi(rowId)) : defaults.end(); it != defaults.end())
            {
                std::string rebuilt = rowId;
                std::string word;
                for (int i = 1; i < column; ++i)
                {
                    row >> word;
                    rebuilt += " " + word;
                }
                std::string rest;
                row >> word; // the old default
                std::getline(row, rest);
                line = rebuilt + " " + it->second + rest;
                ++changed;
            }
            out << line << "\n";
        }
        out.close();
        ASSERT_EQ(changed, defaults.size()) << from;
    }

    TempRootC root;
    std::filesystem::path work;
};
} // namespace starterframes
