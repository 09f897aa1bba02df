#pragma once
// The restore of a backup tree by the real instrument, headless, as a piece
// that the round trip builds on: the instrument seeded as for the backup
// (BackupRoundTrip.h); between the backup and the restore a job deleted, a
// job recorded, a format deleted and three statuses of the set changed by a
// run; then the system-requested restore (script `message 23`, device
// message 24) and the checks, on the host, that the instrument is back as
// seeded. A run without the backup's run writes the tree itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "BackupRoundTrip.h"

namespace restorerun
{
namespace fs = std::filesystem;

// A status of the configuration set, its seeded value and the one it has
// between the runs.
struct ChangedStatusT
{
    int id;
    int seeded;
    int changed;
};
// In ascending ids: the pool's backup traces its changes in that order.
inline const std::vector<ChangedStatusT> CHANGED_STATUSES = {{30, 1, 2}, {34, 0, 1}, {120, 0, 1}};

class RestoreRunC : public backuproundtrip::BackupRoundTripRunC
{
protected:
    // The runs wait for the restored statuses to reach the pool files.
    RestoreRunC() { starterEnvironment = {starterframes::POOL_BACKUP_ENV}; }
    void writeFiles(const std::string& folder, const FilesT& contents) const
    {
        fs::create_directories(host(folder));
        for (const auto& [name, bytes] : contents)
            std::ofstream(host(folder + "/" + name), std::ios::binary) << bytes;
    }
    // The jobs of job files ("job-north-01.db" and "job-north-02.db" are
    // the job "north").
    static std::vector<std::string> jobsOf(const FilesT& jobFiles)
    {
        std::vector<std::string> jobs;
        for (const auto& [name, bytes] : jobFiles)
        {
            const std::string job = name.substr(0, name.rfind('-'));
            if (jobs.empty() || jobs.back() != job)
                jobs.push_back(job);
        }
        return jobs;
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
    // The backup tree of the seeded instrument on the stick: the job files
    // in "\DB", the formats, the languages and the configuration set with
    // the seeded values.
    void makeBackupTree(const SeedT& seed) const
    {
        writeFiles("Hard Disk/Backup/DB", seed.jobs);
        writeFiles("Hard Disk/Backup", seed.formats);
        writeFiles("Hard Disk/Backup", seed.languages);
        std::string set = "@t:CONFIG\r\n@i:TPS 1\r\n@d:15.12.2026\r\n//" + std::string(45, '-') + "\r\n";
        for (const ChangedStatusT& s : CHANGED_STATUSES)
            set += "0:SET/" + std::to_string(s.id) + "/" + std::to_string(s.seeded) + "\r\n";
        writeFiles("Hard Disk/Backup", {{backuproundtrip::SET_FILE, set}});
    }
    // What changes between the backup and the restore: a job deleted, one
    // recorded, a format deleted, and three statuses of the set changed by a
    // run of the instrument (the status lines of its script), which ends once
    // the pool has written them.
    void changeBetweenRuns(const SeedT& seed)
    {
        // Every file of the last job.
        const std::string last = seed.jobs.rbegin()->first;
        const std::string job = last.substr(0, last.rfind('-') + 1);
        for (const auto& [name, bytes] : seed.jobs)
            if (name.rfind(job, 0) == 0)
                fs::remove(host("Internal Memory/DB/" + name));
        jobTool({"writejob", root.root(), "LATER", "L1", "1", "2", "3"});
        fs::remove(host("Internal Memory/Formats/" + seed.formats.begin()->first));
        // A run ends without switching off: each start here is a fresh one.
        starterframes::forgetAbnormalShutdown(root.root());
        std::string s = starterframes::PASS_LEVEL;
        for (const ChangedStatusT& st : CHANGED_STATUSES)
            s += "status " + std::to_string(st.id) + " " + std::to_string(st.changed) + "\n";
        // The pool's backup runs on its own timer, late on a loaded machine:
        // the same ceiling as the restore's waits.
        for (const ChangedStatusT& st : CHANGED_STATUSES)
            s += "waittrace \"BACK UP id:" + std::to_string(st.id) + " value: " + std::to_string(st.changed) +
                 "\" 120000\n";
        run(s + "quit\n");
        starterframes::forgetAbnormalShutdown(root.root());
        for (const ChangedStatusT& st : CHANGED_STATUSES)
        {
            const std::vector<int> values = statusInUserFiles(st.id);
            EXPECT_NE(std::find(values.begin(), values.end(), st.changed), values.end()) << st.id;
        }
    }
    // The script: the system-requested restore from the main menu, the
    // statuses it put back written by the pool's backup, the end of the
    // restore (no done box: the data manager ends, the main menu is back),
    // then quit. The pool's backup runs on its own timer, before or after
    // the restore's last trace line, so the script waits for the statuses
    // (which only the restore changes back) and the caller finds that line
    // in the output (expectRestoreEnded).
    static std::string restoreScript()
    {
        std::string s = starterframes::PASS_LEVEL;
        s += "message 23\n";
        for (const ChangedStatusT& st : CHANGED_STATUSES)
            s += "waittrace \"BACK UP id:" + std::to_string(st.id) + " value: " + std::to_string(st.seeded) + "\" 120000\n";
        s += "waitdialog " + std::to_string(starterframes::MAIN_MENU) + "\n";
        return s + "quit\n";
    }
    static void expectRestoreEnded(const std::string& out)
    {
        EXPECT_NE(out.find("Restore run ended: state 0, restored 1"), std::string::npos) << out;
        // The memory box's id, not digits of the temporary root's name.
        const std::string withoutRoots = std::regex_replace(out, std::regex("orla-root-[0-9]+"), "orla-root-");
        EXPECT_EQ(withoutRoots.find("6700"), std::string::npos) << out;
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
