#pragma once
// The first half of the backup round trip, for every run that needs it: a
// root seeded with three jobs (one of 10,000 measurements), two format
// files, the two languages, serial number 1234 and the instrument name
// "TPS 1"; the script that writes the backup from the menus (Data transfer
// -> Export -> kind Backup -> 14910 -> 6480 -> the backup (14590) -> 14935);
// and the check of the tree it leaves on the stick against the root. The
// restore's runs (RestoreRun.h) start from the same seeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace backuproundtrip
{
constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int EXPORT = 14530;
constexpr int SAVE_BACKUP = 14910;
constexpr int BATTERY = 6480;
constexpr int DONE = 14935;
constexpr int JOB_MEASUREMENTS = 10000;
// The configuration-set file of the seeded instrument name.
constexpr const char* SET_FILE = "TPS 1.CFG";

class BackupRoundTripRunC : public starterframes::StarterRunC
{
protected:
    using FilesT = std::map<std::string, std::string>;
    std::string host(const std::string& path) const { return root.host(path); }
    // The plain files of a host folder whose names end so, name to bytes.
    static FilesT filesOf(const std::string& folder, const std::string& suffix = "")
    {
        FilesT files;
        if (!std::filesystem::is_directory(folder))
            return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[name] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }
    // The same of an instrument folder.
    FilesT files(const std::string& folder, const std::string& suffix = "") const
    {
        return filesOf(host(folder), suffix);
    }
    // The instrument's own flash: serial number 1234, instrument type "TPS 1"
    // (system values 12 and 13 are read from it).
    void seedDataFlash()
    {
        namespace fs = std::filesystem;
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* table : {"factory.txt", "sysvalues.txt", "status.txt"})
            fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
        std::ifstream in(source / "dataflash.txt");
        std::ofstream out(tables / "dataflash.txt");
        for (std::string line; std::getline(in, line);)
        {
            if (line.rfind("serial ", 0) == 0)
                line = "serial    \"0001234\"    serial number of the round trip";
            else if (line.rfind("type ", 0) == 0)
                line = "type      \"TPS 1\"      instrument type of the round trip";
            out << line << "\n";
        }
        out.close();
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }
    // The root of the round trip.
    void seedRoundTrip()
    {
        seedDataFlash();
        jobTool({"measjob", root.root(), std::to_string(JOB_MEASUREMENTS)});
        jobTool({"writejob", root.root(), "NORTH", "N1", "100", "200", "10"});
        jobTool({"writejob", root.root(), "SOUTH", "S1", "300", "400", "20", "S2", "310", "410", "21"});
        namespace fs = std::filesystem;
        fs::create_directories(host("Internal Memory/Formats"));
        std::ofstream(host("Internal Memory/Formats/05-Road.FRT"), std::ios::binary) << "@format road\r\n\x1A";
        std::ofstream(host("Internal Memory/Formats/06-Site.FRT"), std::ios::binary) << std::string(2000, 'f');
        fs::create_directories(host("Hard Disk"));
    }
    // Script lines from the main menu to the export dialog again after the
    // backup's done box, with screenshots of the questions.
    std::string backupScript() const
    {
        std::string s = key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
        // The stick, then the data kind: the last item, backup.
        s += key("f1", EXPORT) + key("left", EXPORT) + key("down", EXPORT);
        for (int i = 0; i < 7; ++i)
            s += key("right", EXPORT);
        s += shot("14530-backup.png");
        s += key("f4", SAVE_BACKUP) + shot("14910.png");
        s += key("f1", BATTERY) + shot("6480.png");
        s += key("f1", DONE) + shot("14935-backup.png") + key("f1", EXPORT);
        return s;
    }
    // The tree on the stick: exactly the job files (each as the instrument
    // holds it), the set, its two copies, the format and language files.
    void expectBackupTree() const
    {
        namespace fs = std::filesystem;
        const auto jobs = filesOf(host("Internal Memory/DB"), ".db");
        EXPECT_GE(jobs.size(), 3u);
        const auto copied = filesOf(host("Hard Disk/Backup/DB"));
        EXPECT_EQ(copied.size(), jobs.size());
        for (const auto& [name, content] : jobs)
        {
            const auto it = copied.find(name);
            ASSERT_NE(it, copied.end()) << name;
            EXPECT_TRUE(it->second == content) << name << " differs";
        }
        std::vector<std::string> expected = {SET_FILE, "C_001234.conf", "C_001234.cal"};
        for (const auto& [name, content] : filesOf(host("Internal Memory/Formats"), ".FRT"))
            expected.push_back(name);
        for (const auto& [name, content] : filesOf(host("Internal Memory/System"), ".lay"))
            expected.push_back(name);
        std::vector<std::string> present;
        for (const auto& entry : fs::directory_iterator(host("Hard Disk/Backup")))
            present.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        expected.push_back("DB/");
        std::sort(expected.begin(), expected.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(present, expected);
        const auto root = filesOf(host("Hard Disk/Backup"));
        for (const auto& [name, content] : filesOf(host("Internal Memory/Formats"), ".FRT"))
            EXPECT_TRUE(root.count(name) != 0 && root.at(name) == content) << name;
        for (const auto& [name, content] : filesOf(host("Internal Memory/System"), ".lay"))
            EXPECT_TRUE(root.count(name) != 0 && root.at(name) == content) << name;
        ASSERT_EQ(root.count(SET_FILE), 1u);
        const std::string& set = root.at(SET_FILE);
        EXPECT_EQ(set.rfind("@t:CONFIG", 0), 0u) << set;
        EXPECT_NE(set.find("@i:TPS 1"), std::string::npos) << set;
        EXPECT_EQ(root.count("C_001234.conf") != 0 ? root.at("C_001234.conf") : std::string(), set);
        EXPECT_EQ(root.count("C_001234.cal") != 0 ? root.at("C_001234.cal") : std::string(), set);
        EXPECT_FALSE(fs::exists(host("Hard Disk/data.tmp")));
    }
};
} // namespace backuproundtrip
