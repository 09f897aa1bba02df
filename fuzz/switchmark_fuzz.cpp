// Every start reads the restore's Switch mark when a staging is there (a
// restore cut short, or a root copied with its staging): any bytes as the
// mark go through the start as the instrument makes it (the switch
// completed or discarded, then the job files attached). Afterwards no file
// of the root outside the job folder, the staging and the folders the
// stages replace files in has changed; each of those folders holds its own
// files or the staged copies (or, while the mark stays for the next start,
// each own file is in its folder or put aside in the staging); the set is
// read from the staging only; and each job file is registered and passes
// integrity_check, or was refused by name.
//
// The input: a byte of flags, then the mark. "@ID@" in a "copy" or
// "settings" line stands for the size and sum of the staged file the line
// names (so a mutated mark still reaches the switch itself).
//   bit 0: no DB stage folder in the staging
//   bit 1: the staged job file cut short
//   bit 2: a file in the Formats stage that no mark lists
//   bit 3: the DB stage's moving-in mark there (a switch that had begun)
//   bit 4: no staged configuration set
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzJobFiles.h"
#include "FuzzRoot.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/RestoreStaging.h"
#include "platform/FileSystem.h"

namespace
{
namespace fs = std::filesystem;
using MarkFilesT = std::map<std::string, std::string>;

const char* const MARK_STAGING = "Internal Memory/Restore.tmp";
const char16_t* const MARK_STAGES[] = {u"DB", u"Formats", u"System"};

// The instrument folders the stages replace files in (host paths), in the
// order of MARK_STAGES.
const std::vector<fs::path>& markTargets()
{
    static const std::vector<fs::path> s_targets = [] {
        std::vector<fs::path> targets;
        for (const char16_t* stage : MARK_STAGES)
        {
            std::string host;
            if (plat::mapPath(restorestaging::stageTarget(stage), host) != plat::Rc::Ok)
                __builtin_trap();
            targets.emplace_back(host);
        }
        return targets;
    }();
    return s_targets;
}

std::string markRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void markWrite(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

MarkFilesT markFiles(const fs::path& folder)
{
    MarkFilesT files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files[entry.path().filename().string()] = markRead(entry.path());
    return files;
}

// Every file of the root outside the job folder, the staging and the stages'
// folders, with its bytes.
MarkFilesT markOutside(const fs::path& root)
{
    std::vector<fs::path> skipped{root / MARK_STAGING};
    for (const fs::path& target : markTargets())
        skipped.push_back(target);
    MarkFilesT files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        bool skip = false;
        for (const fs::path& s : skipped)
            skip = skip || it->path() == s;
        if (skip)
        {
            it.disable_recursion_pending();
            continue;
        }
        files[it->path().string()] = it->is_regular_file() ? markRead(it->path()) : std::string("<folder>");
    }
    return files;
}

// Two job files as the storage makes them: the instrument's own and the
// backup's.
struct MarkJobsT
{
    std::string own;
    std::string staged;
};

const MarkJobsT& markJobs()
{
    static const MarkJobsT s_jobs = [] {
        fuzzroot::makeOnePointJobs({"OWN", "BACKUP"});
        FSStorageC::destroyInstance();
        const fs::path folder = markTargets()[0];
        MarkJobsT jobs{markRead(folder / "job-own-01.db"), markRead(folder / "job-backup-01.db")};
        if (jobs.own.empty() || jobs.staged.empty())
            __builtin_trap();
        return jobs;
    }();
    return s_jobs;
}

// The staged copies by stage, as a restore stages them.
std::map<std::string, MarkFilesT> stagedCopies(std::uint8_t flags)
{
    const MarkJobsT& jobs = markJobs();
    std::map<std::string, MarkFilesT> stages;
    if ((flags & 1) == 0)
        stages["DB"]["job-backup-01.db"] = jobs.staged;
    stages["Formats"]["B.FRT"] = "backup format\n";
    if ((flags & 4) != 0)
        stages["Formats"]["stray.txt"] = "not the backup's\n";
    stages["System"]["Deutsch.lay"] = "backup language\n";
    return stages;
}

// The instrument's own files, by the folder they are in.
std::map<fs::path, MarkFilesT> ownFiles()
{
    return {{markTargets()[0], {{"job-own-01.db", markJobs().own}}},
            {markTargets()[1], {{"A.FRT", "own format\n"}}},
            {markTargets()[2], {{"English.lay", "own language\n"}, {"Deutsch.lay", "own German\n"}}}};
}

// Size and 64-bit FNV-1a sum, as the mark holds them.
std::string markIdentity(const std::string& bytes)
{
    std::uint64_t sum = 0xcbf29ce484222325ull;
    for (const char c : bytes)
        sum = (sum ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    char text[48];
    std::snprintf(text, sizeof text, "%zu\t%016llx", bytes.size(), static_cast<unsigned long long>(sum));
    return text;
}

std::string markWithIdentities(const std::string& mark, const fs::path& staging)
{
    std::string out;
    for (std::size_t at = 0; at < mark.size();)
    {
        std::size_t end = mark.find('\n', at);
        end = end == std::string::npos ? mark.size() : end + 1;
        std::string line = mark.substr(at, end - at);
        at = end;
        const std::size_t id = line.find("\t@ID@\t");
        const std::size_t idSet = line.rfind("settings @ID@\t", 0) == 0 ? 8 : std::string::npos;
        std::string file;
        if (line.rfind("copy ", 0) == 0 && id != std::string::npos)
            file = line.substr(5, id - 5) + "/" + line.substr(id + 6, line.find('\n', id) - id - 6);
        else if (idSet != std::string::npos)
            file = "Settings/" + line.substr(14, line.find('\n') - 14);
        // The instrument's separator; a file that is not there is named
        // with an identity no file has.
        std::replace(file.begin(), file.end(), '\\', '/');
        std::error_code ec;
        if (!file.empty())
            line.replace(line.find("@ID@"), 4,
                         fs::is_regular_file(staging / file, ec) ? markIdentity(markRead(staging / file))
                                                                 : std::string("0\t0000000000000000"));
        out += line;
    }
    return out;
}

// The set the switch applies: it must come from the staging.
fs::path s_settingsFolder;
bool s_settingsOutside = false;
bool markApplySet(const std::u16string& setFile)
{
    std::string host;
    if (plat::mapPath(setFile, host) == plat::Rc::Ok && host.rfind(s_settingsFolder.string() + "/", 0) != 0)
        s_settingsOutside = true;
    return true;
}

std::string markText(const ISResultT& r, int column)
{
    return r.getText(column) != nullptr ? r.getText(column) : "";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    markJobs();
    const fs::path root = fuzzroot::root();
    const fs::path staging = root / MARK_STAGING;
    s_settingsFolder = staging / "Settings";
    restorestaging::installSettingsApplier(&markApplySet);
    fs::remove_all(staging);
    const std::map<fs::path, MarkFilesT> own = ownFiles();
    for (const auto& [folder, files] : own)
    {
        fs::remove_all(folder);
        for (const auto& [name, bytes] : files)
            markWrite(folder / name, bytes);
    }
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    for (const auto& [stage, files] : stagedCopies(flags))
        for (const auto& [name, bytes] : files)
            markWrite(staging / stage / name, bytes);
    if ((flags & 16) == 0)
        markWrite(staging / "Settings" / "Config.CFG", "set\n");
    if ((flags & 8) != 0)
        fs::create_directories(staging / "DB.in");
    const std::string mark(size > 0 ? reinterpret_cast<const char*>(data) + 1 : "", size > 0 ? size - 1 : 0);
    markWrite(staging / "Switch", markWithIdentities(mark, staging));
    // Cut after the mark was made, as a damaged medium cuts it.
    if ((flags & 2) != 0 && (flags & 1) == 0)
        fs::resize_file(staging / "DB" / "job-backup-01.db", markJobs().staged.size() / 2);
    std::map<std::string, MarkFilesT> staged;
    for (const char16_t* stage : MARK_STAGES)
    {
        const std::string name(stage, stage + std::char_traits<char16_t>::length(stage));
        staged[name] = markFiles(staging / name);
    }
    markWrite(root / "Internal Memory" / "Survey notes.txt", "a file of the user's\n");
    const MarkFilesT before = markOutside(root);

    // The start: the switch, then the jobs.
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed() || s_settingsOutside)
        __builtin_trap();
    restorestaging::DiscardNoteT note;
    restorestaging::takeDiscardNote(note);
    const bool markStays = fs::exists(staging / "Switch");
    if (!markStays && fs::exists(staging))
        __builtin_trap();
    // Each folder: its own files, or the copies staged for it in (the
    // configured language kept); while the mark stays, each own file is in
    // its folder or aside in the staging.
    const char* const stages[] = {"DB", "Formats", "System"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const MarkFilesT now = markFiles(markTargets()[i]);
        const MarkFilesT& mine = own.at(markTargets()[i]);
        if (markStays)
        {
            const MarkFilesT aside = markFiles(staging / (std::string(stages[i]) + "-old"));
            for (const auto& [name, bytes] : mine)
            {
                const auto here = now.find(name);
                const auto there = aside.find(name);
                if ((here == now.end() || here->second != bytes) && (there == aside.end() || there->second != bytes))
                    __builtin_trap();
            }
            continue;
        }
        if (now == mine)
            continue;
        // Switched: the stage's copies (the mark may list fewer of the
        // Formats stage's), and no own file of the kind the stage replaces
        // but the one kept.
        const auto copies = staged.find(stages[i]);
        for (const auto& [name, bytes] : now)
        {
            const bool copied = copies != staged.end() && copies->second.count(name) != 0 &&
                                copies->second.at(name) == bytes;
            const bool kept = mine.count(name) != 0 && mine.at(name) == bytes;
            if (!copied && !kept)
                __builtin_trap();
        }
    }
    ISConnectionC& c = storage->getConnection();
    {
        std::vector<std::string> aliases;
        ISResultT r;
        for (int rc = c.query("SELECT fs_dbname FROM temp.fs_jobs;", nullptr, r); rc == ISConnectionC::RC_ROW;
             rc = r.next())
            aliases.push_back(markText(r, 0));
        for (const std::string& alias : aliases)
        {
            ISResultT check;
            if (c.query("PRAGMA \"" + alias + "\".integrity_check;", nullptr, check) != ISConnectionC::RC_ROW ||
                markText(check, 0) != "ok")
                __builtin_trap();
        }
        if (aliases.size() != markFiles(markTargets()[0]).size() && !storage->getDatabase().wasJobFileRejected())
            __builtin_trap();
    }
    FSStorageC::destroyInstance();
    if (markOutside(root) != before)
        __builtin_trap();
    return 0;
}
