#pragma once
// The restore of a backup tree by the real instrument, headless, as a piece
// that a round trip builds on: the instrument seeded with jobs, formats and
// its languages; a backup tree of the same files and a configuration set on
// the stick; between the backup and the restore a job deleted, a job
// recorded, a format deleted and three statuses of the set changed; then the
// system-requested restore (script `message 23`, device message 24) and the
// checks, on the host, that the instrument is back as seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace restorerun
{
namespace fs = std::filesystem;

using FilesT = std::map<std::string, std::string>;

// A status of the configuration set, its seeded value and the one it has
// between the runs.
struct ChangedStatusT
{
    int id;
    int seeded;
    int changed;
};
inline const std::vector<ChangedStatusT> CHANGED_STATUSES = {{30, 1, 2}, {34, 0, 1}, {120, 0, 1}};
inline constexpr int MEASUREMENTS = 3000;

class RestoreRunC : public starterframes::StarterRunC
{
protected:
    std::string host(const std::string& path) const { return root.host(path); }
    static std::string bytesOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The files of an instrument folder whose names end so, name to bytes.
    FilesT files(const std::string& folder, const std::string& ending = "") const
    {
        FilesT out;
        if (fs::is_directory(host(folder)))
            for (const auto& entry : fs::directory_iterator(host(folder)))
            {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && name.size() >= ending.size() &&
                    name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    out[name] = bytesOf(entry.path());
            }
        return out;
    }
    void writeFiles(const std::string& folder, const FilesT& contents) const
    {
        fs::create_directories(host(folder));
        for (const auto& [name, bytes] : contents)
            std::ofstream(host(folder + "/" + name), std::ios::binary) << bytes;
    }
    // Three jobs (one of many measurements) and two format files.
    void seedInstrument()
    {
        jobTool({"measjob", root.root(), std::to_string(MEASUREMENTS)});
        jobTool({"writejob", root.root(), "NORTH", "N1", "100", "200", "10", "N2", "110", "210", "11"});
        jobTool({"writejob", root.root(), "SOUTH", "S1", "300", "400", "12"});
        writeFiles("Internal Memory/Formats", {{"Site.FRT", "@t:FORMAT site\r\n"}, {"Road.FRT", "@t:FORMAT road\r\n"}});
    }
    // The seeded files, as the checks compare them.
    struct SeedT
    {
        FilesT jobs;
        FilesT formats;
        FilesT languages;
    };
    SeedT seeded() const
    {
        return {files("Internal Memory/DB", ".db"), files("Internal Memory/Formats"),
                files("Internal Memory/System", ".lay")};
    }
    // The configuration set's file name: the instrument type of a new
    // instrument's data flash (the pool tables' "type" row) with ".CFG".
    static std::string setFile()
    {
        std::ifstream in(std::string(ORLA_SOURCE_DIR) + "/resources/pools/dataflash.txt");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("type ", 0) == 0)
            {
                const std::size_t from = line.find('"') + 1;
                return line.substr(from, line.find('"', from) - from) + ".CFG";
            }
        return "Korvex.CFG";
    }
    // The backup tree of the seeded instrument on the stick: the job files
    // in "\DB", the formats, the languages and the configuration set with
    // the seeded values.
    void makeBackupTree(const SeedT& seed) const
    {
        writeFiles("Hard Disk/Backup/DB", seed.jobs);
        writeFiles("Hard Disk/Backup", seed.formats);
        writeFiles("Hard Disk/Backup", seed.languages);
        std::string set = "@t:CONFIG\r\n@i:TPS\r\n@d:15.12.2026\r\n//" + std::string(45, '-') + "\r\n";
        for (const ChangedStatusT& s : CHANGED_STATUSES)
            set += "0:SET/" + std::to_string(s.id) + "/" + std::to_string(s.seeded) + "\r\n";
        writeFiles("Hard Disk/Backup", {{setFile(), set}});
    }
    // What changes between the backup and the restore: a job deleted, one
    // recorded, a format deleted, three statuses of the set changed (the
    // defaults the instrument starts with).
    void changeBetweenRuns(const SeedT& seed)
    {
        fs::remove(host("Internal Memory/DB/" + seed.jobs.rbegin()->first));
        jobTool({"writejob", root.root(), "LATER", "L1", "1", "2", "3"});
        fs::remove(host("Internal Memory/Formats/" + seed.formats.begin()->first));
        std::map<int, int> defaults;
        for (const ChangedStatusT& s : CHANGED_STATUSES)
            defaults[s.id] = s.changed;
        setDefaultStatus(defaults);
    }
    // The script: the system-requested restore from the main menu, its end
    // (no done box: the data manager ends, the main menu is back), the
    // statuses written by the pool's backup, then quit.
    static std::string restoreScript()
    {
        std::string s = starterframes::PASS_LEVEL;
        s += "message 23\nwaittrace \"Restore run ended: state 0, restored 1\" 120000\n";
        s += "waitdialog " + std::to_string(starterframes::MAIN_MENU) + "\n";
        for (const ChangedStatusT& st : CHANGED_STATUSES)
            s += "waittrace \"BACK UP id:" + std::to_string(st.id) + " value: " + std::to_string(st.seeded) + "\"\n";
        return s + "quit\n";
    }
    // The instrument as seeded, compared on the host.
    void expectSeedBack(const SeedT& seed) const
    {
        EXPECT_EQ(files("Internal Memory/DB", ".db"), seed.jobs) << "the job files, byte for byte";
        EXPECT_FALSE(fs::exists(host("Internal Memory/DB/job-later-01.db")));
        EXPECT_EQ(files("Internal Memory/Formats"), seed.formats);
        EXPECT_EQ(files("Internal Memory/System", ".lay"), seed.languages);
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
        for (const ChangedStatusT& s : CHANGED_STATUSES)
        {
            const std::vector<int> values = statusInUserFiles(s.id);
            EXPECT_NE(std::find(values.begin(), values.end(), s.seeded), values.end()) << s.id;
        }
    }
};
} // namespace restorerun
