// A root copied or moved after a crash brings the rollback journals of its
// job files and the super-journals of their commits from anywhere: any bytes
// as two job files' journals and the super-journal they name go through the
// start as the instrument makes it (the main database's journal screened,
// the journals pointed at this folder, the job files attached, SQLite's
// rollback, the check of each journalled file).
// Afterwards no file of the root outside the job folder has changed (the
// super-journal a journal names may stand in another folder: the original
// root of a copy), and each job file left is registered and passes
// integrity_check, or was refused by name.
//
// The input: a byte of flags, then up to seven parts separated by "@@@@":
// job A's journal, the super-journal name at its end, job B's journal and
// name, the super-journal's list, and the files of jobs A and B as the crash
// left them (absent or empty: the files as the storage made them, before
// the commit). "@DIR@" in any part stands for the job folder's host
// path, "@OUT@" for a folder of the root outside it (where a copy of the
// super-journal and a file of the user's stand).
//   bit 0: each journal is its part followed by the name record the target
//          makes (length and byte sum); else the part is the whole journal
//   bit 1: the sum as a host of the other char signedness makes it
//   bit 2: the sum off by one
//   bit 3: no super-journal in the job folder
//   bit 4: no super-journal in the outside folder
//   bit 5: the main database is another program's file (job A's file) with
//          journal A beside it as well: the main database's journal, which
//          the instrument never writes
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "FuzzJobFiles.h"
#include "FuzzRoot.h"
#include "app/storage/FSStorageC.h"
#include "platform/FileSystem.h"

namespace
{
namespace fs = std::filesystem;

const char* const HOT_JOB_FOLDER = "Internal Memory/DB";
const char* const HOT_OUT_FOLDER = "Internal Memory/Old DB";
const char* const HOT_JOBS[] = {"job-fuzza-01.db", "job-fuzzb-01.db"};
constexpr std::uint8_t HOT_MAGIC[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

using HotFilesT = std::map<std::string, std::string>;

std::string hotRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void hotWrite(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of the root outside the job folder, with its bytes.
HotFilesT outsideFiles(const fs::path& root, const fs::path& jobFolder)
{
    HotFilesT files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        if (it->path() == jobFolder)
        {
            it.disable_recursion_pending();
            continue;
        }
        files[it->path().string()] = it->is_regular_file() ? hotRead(it->path()) : std::string("<folder>");
    }
    return files;
}

// The job files as the storage makes them, one record each, with 512-byte
// pages (journals of a few pages stay small seeds).
const std::map<std::string, std::string>& pristineJobs()
{
    static const std::map<std::string, std::string> s_jobs = [] {
        FSStorageC* storage = fuzzroot::makeOnePointJobs({"FUZZA", "FUZZB"});
        ISConnectionC& c = storage->getConnection();
        ISResultT r;
        std::vector<std::string> aliases;
        for (int rc = c.query("SELECT fs_dbname FROM temp.fs_jobs;", nullptr, r); rc == ISConnectionC::RC_ROW;
             rc = r.next())
            aliases.push_back(r.getText(0) != nullptr ? r.getText(0) : "");
        for (const std::string& alias : aliases)
            if (c.exec("PRAGMA \"" + alias + "\".page_size=512;") != ISConnectionC::RC_OK ||
                c.exec("VACUUM \"" + alias + "\";") != ISConnectionC::RC_OK)
                __builtin_trap();
        FSStorageC::destroyInstance();
        std::map<std::string, std::string> jobs;
        const fs::path folder = fs::path(fuzzroot::root()) / HOT_JOB_FOLDER;
        for (const char* job : HOT_JOBS)
            jobs[job] = hotRead(folder / job);
        if (jobs.size() != 2 || jobs.begin()->second.size() < 512)
            __builtin_trap();
        // Seed making: the files the seeds' journals were made against. The
        // seeds' commits ran on copies of them (one INSERT into each file
        // through a main database beside them; 40 rows into one and a
        // DELETE in the other), the folder copied when SQLite deleted the
        // super-journal, and the journals' names moved to other roots.
        if (const char* out = std::getenv("ORLA_FUZZ_HOTJOURNAL_JOBS"))
            for (const auto& [name, bytes] : jobs)
                hotWrite(fs::path(out) / name, bytes);
        return jobs;
    }();
    return s_jobs;
}

std::vector<std::string> hotParts(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0;;)
    {
        const std::size_t end = text.find("@@@@", at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos || parts.size() == 7)
            break;
        at = end + 4;
    }
    parts.resize(7);
    return parts;
}

std::string placed(std::string text, const std::string& dir, const std::string& out)
{
    for (const auto& [token, path] : {std::pair<std::string, std::string>{"@DIR@", dir}, {"@OUT@", out}})
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + path.size()))
            text.replace(at, token.size(), path);
    return text;
}

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

std::string withRecord(const std::string& body, const std::string& name, std::uint8_t flags)
{
    const bool otherSign = (flags & 2) != 0;
    const bool signedBytes = std::is_signed_v<char> != otherSign;
    std::uint32_t sum = (flags & 4) != 0 ? 1 : 0;
    for (const char c : name)
        sum += signedBytes ? static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))
                           : static_cast<std::uint32_t>(static_cast<unsigned char>(c));
    std::string journal = body + name;
    appendBigEndian(journal, static_cast<std::uint32_t>(name.size()));
    appendBigEndian(journal, sum);
    journal.append(reinterpret_cast<const char*>(HOT_MAGIC), sizeof HOT_MAGIC);
    return journal;
}

// The super-journal's file: the one journal A names when that is a name of
// SQLite's form, else one of that form.
std::string superBase(const std::string& name)
{
    const std::string base = name.substr(name.find_last_of('/') + 1);
    const std::string prefix = ".jobs-commit-mj";
    bool plain = base.size() > prefix.size() && base.size() <= 40 && base.rfind(prefix, 0) == 0;
    for (std::size_t i = prefix.size(); plain && i < base.size(); ++i)
        plain = (base[i] >= '0' && base[i] <= '9') || (base[i] >= 'a' && base[i] <= 'z') ||
                (base[i] >= 'A' && base[i] <= 'Z');
    return plain ? base : prefix + "0F0F0F0F";
}

std::string resultText(const ISResultT& r)
{
    return r.getText(0) != nullptr ? r.getText(0) : "";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::map<std::string, std::string>& jobs = pristineJobs();
    const fs::path root = fuzzroot::root();
    const fs::path folder = root / HOT_JOB_FOLDER;
    const fs::path outside = root / HOT_OUT_FOLDER;
    fs::remove_all(folder);
    fs::remove_all(outside);
    fs::create_directories(folder);
    fs::create_directories(outside);
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    std::vector<std::string> parts = hotParts(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    hotWrite(folder / HOT_JOBS[0], parts[5].empty() ? jobs.at(HOT_JOBS[0]) : parts[5]);
    hotWrite(folder / HOT_JOBS[1], parts[6].empty() ? jobs.at(HOT_JOBS[1]) : parts[6]);
    for (std::size_t i = 0; i < 5; ++i)
        parts[i] = placed(parts[i], folder.string(), outside.string());
    const bool built = (flags & 1) != 0;
    const std::string journalA = built ? withRecord(parts[0], parts[1], flags) : parts[0];
    const std::string journalB = built ? withRecord(parts[2], parts[3], flags) : parts[2];
    if (!journalA.empty())
        hotWrite(folder / (std::string(HOT_JOBS[0]) + "-journal"), journalA);
    if (!journalB.empty())
        hotWrite(folder / (std::string(HOT_JOBS[1]) + "-journal"), journalB);
    if ((flags & 32) != 0 && !journalA.empty())
    {
        hotWrite(folder / ".jobs-commit", jobs.at(HOT_JOBS[0]));
        hotWrite(folder / ".jobs-commit-journal", journalA);
    }
    const std::string base = superBase(parts[1]);
    if ((flags & 8) == 0)
        hotWrite(folder / base, parts[4]);
    if ((flags & 16) == 0)
        hotWrite(outside / base, parts[4]);
    hotWrite(outside / "Survey notes.txt", "a file of the user's\n");
    const HotFilesT before = outsideFiles(root, folder);

    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed())
        __builtin_trap();
    ISConnectionC& c = storage->getConnection();
    std::map<std::string, std::string> registered; // file name: alias
    {
        ISResultT r;
        for (int rc = c.query("SELECT fs_filename, fs_dbname FROM temp.fs_jobs;", nullptr, r);
             rc == ISConnectionC::RC_ROW; rc = r.next())
        {
            const std::string file = resultText(r);
            registered[file.substr(file.find_last_of("\\/") + 1)] = r.getText(1) != nullptr ? r.getText(1) : "";
        }
    }
    for (const auto& [name, bytes] : jobs)
    {
        if (!fs::exists(folder / name))
            continue; // a rollback to an empty file: a creation cut short, removed
        const auto found = registered.find(name);
        if (found == registered.end())
        {
            // Not used: refused by name.
            if (!storage->getDatabase().wasJobFileRejected())
                __builtin_trap();
            continue;
        }
        ISResultT r;
        if (c.query("PRAGMA \"" + found->second + "\".integrity_check;", nullptr, r) != ISConnectionC::RC_ROW ||
            resultText(r) != "ok")
            __builtin_trap();
    }
    FSStorageC::destroyInstance();
    if (outsideFiles(root, folder) != before)
        __builtin_trap();
    return 0;
}
