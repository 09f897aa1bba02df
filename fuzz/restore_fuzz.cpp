// A backup on the stick comes from outside (made by another instrument, or
// by hand on a computer): any "\Backup" tree goes through the whole restore
// as the system-requested restore runs it (its staging, the job files'
// checks, the configuration set, the formats and the languages), on the
// device services' default pools and a real job database. Afterwards no
// staging folder is left, the job storage is open, and each folder of the
// instrument holds either its files from before or the backup's, whole.
//
// The input is a list of files: a kind byte (job file, format, language,
// configuration set), a length (two bytes, little-endian) and the bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "FuzzFixJob.h"
#include "app/data/transfer/DAMImpBackupStsDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/storage/FSStorageC.h"

namespace
{
namespace fs = std::filesystem;
using FilesT = std::map<std::string, std::string>;

// The restore without a screen; its language files go through the rule the
// language manager applies (a damaged one stops the restore).
class RestoreF : public DAMImpBackupStsDlgC
{
public:
    RestoreF() : DAMImpBackupStsDlgC(true) {}
    void run() { runFirst(); }
};

FilesT filesOf(const fs::path& folder, const std::string& suffix)
{
    FilesT out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            std::ifstream in(entry.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

void writeAll(const fs::path& folder, const FilesT& files)
{
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    const fs::path root = fuzzroot::root();
    const fs::path backup = root / "Hard Disk" / "Backup";
    const fs::path formats = root / "Internal Memory" / "Formats";
    fs::remove_all(backup);
    fs::remove_all(formats);
    writeAll(formats, {{"A.FRT", "instrument A"}});
    // The backup's files by kind.
    FilesT jobs;
    FilesT frts;
    FilesT lays;
    std::string set;
    bool withSet = false;
    for (std::size_t at = 0; at + 3 <= size;)
    {
        const std::uint8_t kind = data[at] % 4;
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const std::string bytes(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        const std::string n = std::to_string(jobs.size() + frts.size() + lays.size());
        if (kind == 0)
            jobs["job-f" + n + "-01.db"] = bytes;
        else if (kind == 1)
            frts["F" + n + ".FRT"] = bytes;
        else if (kind == 2)
            lays["L" + n + ".lay"] = bytes;
        else
        {
            set = bytes;
            withSet = true;
        }
    }
    writeAll(backup, frts);
    writeAll(backup, lays);
    if (!jobs.empty())
        writeAll(backup / "DB", jobs);
    if (withSet)
    {
        const std::u16string name = DamSaveJobDlgC::configurationSetName() + u".CFG";
        writeAll(backup, {{std::string(name.begin(), name.end()), set}});
    }
    const FilesT jobsBefore = filesOf(root / "Internal Memory" / "DB", ".db");
    const FilesT formatsBefore = filesOf(formats, "");
    {
        RestoreF restore;
        restore.run();
    }
    if (fs::exists(root / "Internal Memory" / "Restore.tmp") || FSStorageC::getInstance()->isOpenFailed())
        __builtin_trap();
    const FilesT jobsAfter = filesOf(root / "Internal Memory" / "DB", ".db");
    if (jobsAfter != jobsBefore && jobsAfter != jobs)
        __builtin_trap();
    const FilesT formatsAfter = filesOf(formats, "");
    if (formatsAfter != formatsBefore && formatsAfter != frts)
        __builtin_trap();
    return 0;
}
