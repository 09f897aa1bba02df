// A root copied or moved after a crash brings the rollback journals of its
// job files and the super-journals of their commits from anywhere, and a
// user's hands bring links, folders and odd names under the names the start
// looks for: any bytes as two job files' journals and the super-journal they
// name, laid out with such entries, go through two starts as the instrument
// makes them (the main database's journal screened, the journals pointed at
// this folder, the check marks read and written, the job files attached,
// SQLite's rollback, the check of each journalled file).
// After each start nothing outside the job folder has changed (the root's
// other folders, where the super-journal a journal names may stand, and a
// folder outside the root that links lead to); every job file the start
// found is registered under the name it was found by, not a link, and passes
// integrity_check, or was refused or left out by that name, or lies aside as
// "<file>.damaged..." with its bytes (when no journal could change them), or
// was removed as the start removes a file without tables; the only other
// entries of the job folder gone or changed in kind are the instrument's own
// journals, super-journals and check marks and the main database's journal,
// and the user's entries there keep their bytes. A file the first start
// registered is registered by the second.
//
// The input: a byte of flags, then up to eight parts separated by "@@@@":
// job A's journal, the super-journal name at its end, job B's journal and
// name, the super-journal's list, the files of jobs A and B as the crash
// left them (absent or empty: the files as the storage made them, before
// the commit), and the shapes laid out besides (one letter each, below).
// "@DIR@" in any of the first five parts stands for the job folder's host
// path, "@OUT@" for a folder of the root outside it (where a copy of the
// super-journal and a file of the user's stand), "@AWAY@" for the folder
// outside the root.
//   bit 0: each journal is its part followed by the name record the target
//          makes (length and byte sum); else the part is the whole journal
//   bit 1: the sum as a host of the other char signedness makes it
//   bit 2: the sum off by one
//   bit 3: no super-journal in the job folder
//   bit 4: no super-journal in the outside folder
//   bit 5: the main database is another program's file (job A's file) with
//          journal A beside it as well: the main database's journal, which
//          the instrument never writes
// The shapes ('a' is the first; any byte counts, from 'a' on, round the list):
//   a, b  a check mark of job A, of job B
//   c     a check mark of a job file that is not there
//   d     job A's check mark a folder holding a file
//   e     the mark of a job file not there a folder holding a file
//   f     job B's check mark a link to the user's file in the outside folder
//   g     the main database a folder holding a file
//   h     the main database's journal a folder holding a file
//   i     the main database a link to another program's database in the
//         outside folder (job A's file, journal A beside it)
//   j     the main database a link to an empty file in the outside folder
//   k     the main database a link to an empty file outside the root
//   l     the main database a file of junk
//   m     job file C a link to a job file in the outside folder (journal B
//         beside it)
//   n     job file D a link to a job file outside the root (journal A beside it)
//   o     job file E a link to the outside folder
//   p     job A's journal a link to a copy of it outside the root
//   q     job B's journal a folder holding a file
//   r     the main database's journal a link to journal A outside the root
//   s     the super-journal in the job folder a link to one outside the root
//   t     the super-journal in the job folder a folder holding a file: the
//         commit cannot be decided
//   u     ".job-s\plan-01.db-check" (a name holding the instrument's folder
//         separator), and ".job-s" a link to a folder of the user's holding
//         "plan-01.db-check"
//   v     "job-s\plan-01.db" (job A's file), and "job-s" a link to a folder of
//         the user's holding "plan-01.db"
//   w     "job-s\plan-01.db-journal" (journal B), "job-s" as for v, and a
//         "plan-01.db-journal" of the user's there
//   x     a file of the user's in the job folder
//   y     a copy of the super-journal in the folder outside the root
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <sqlite3.h>

#include "FuzzJobFiles.h"
#include "FuzzRoot.h"
#include "app/storage/FSStorageC.h"
#include "platform/FileSystem.h"

namespace
{
namespace fs = std::filesystem;

const char* const HOT_JOB_FOLDER = "Internal Memory/DB";
const char* const HOT_OUT_FOLDER = "Internal Memory/Old DB";
// The job folder as the instrument names it, as the registry holds its files.
const char* const HOT_JOB_FOLDER_NAME = "\\Internal Memory\\DB\\";
const char* const HOT_JOBS[] = {"job-fuzza-01.db", "job-fuzzb-01.db"};
constexpr std::uint8_t HOT_MAGIC[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
const char* const HOT_USERS_FILE = "a file of the user's\n";

enum HotShapeT : std::uint8_t
{
    HOT_MARK_A,
    HOT_MARK_B,
    HOT_MARK_STRAY,
    HOT_MARK_FOLDER,
    HOT_MARK_STRAY_FOLDER,
    HOT_MARK_LINK,
    HOT_COMMIT_FOLDER,
    HOT_COMMIT_JOURNAL_FOLDER,
    HOT_COMMIT_LINK_DATABASE,
    HOT_COMMIT_LINK_EMPTY,
    HOT_COMMIT_LINK_OUTSIDE,
    HOT_COMMIT_JUNK,
    HOT_JOB_LINK_INSIDE,
    HOT_JOB_LINK_OUTSIDE,
    HOT_JOB_LINK_FOLDER,
    HOT_JOURNAL_LINK,
    HOT_JOURNAL_FOLDER,
    HOT_MAIN_JOURNAL_LINK,
    HOT_SUPER_LINK,
    HOT_SUPER_FOLDER,
    HOT_BACKSLASH_MARK,
    HOT_BACKSLASH_JOB,
    HOT_BACKSLASH_JOURNAL,
    HOT_USER_FILE,
    HOT_SUPER_AWAY,
    HOT_SHAPE_COUNT,
};

std::string hotRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An entry's bytes for comparing: a rollback may set a job file to any
// size (sparse), so a file past a mebibyte is its first mebibyte and its size.
std::string hotBytes(const fs::path& file)
{
    constexpr std::size_t limit = 1 << 20;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size <= limit)
        return hotRead(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    return bytes + "<size " + std::to_string(size) + ">";
}

void hotWrite(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder outside the root, beside it, which links of the root lead to.
const fs::path& hotOutsideRoot()
{
    static const fs::path s_path = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fuzzroot::root() + "-outside", ignored);
        });
        return fs::path(fuzzroot::root() + "-outside");
    }();
    return s_path;
}

// An entry as found, links not followed: kind 'f' a file (bytes: its
// bytes), 'd' a folder, 'l' a link (bytes: where it leads), 'o' other.
struct HotEntryT
{
    char kind = 'f';
    std::string bytes;
    bool operator==(const HotEntryT&) const = default;
};
using HotTreeT = std::map<std::string, HotEntryT>;

// Every entry below a folder but `skip`, by its path relative to the folder.
HotTreeT hotTree(const fs::path& top, const fs::path& skip = {})
{
    HotTreeT tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        if (!skip.empty() && it->path() == skip)
        {
            it.disable_recursion_pending();
            continue;
        }
        HotEntryT entry;
        std::error_code statEc;
        const fs::file_status status = it->symlink_status(statEc);
        if (fs::is_symlink(status))
        {
            entry.kind = 'l';
            entry.bytes = fs::read_symlink(it->path(), statEc).string();
        }
        else if (fs::is_directory(status))
            entry.kind = 'd';
        else if (fs::is_regular_file(status))
            entry.bytes = hotBytes(it->path());
        else
            entry.kind = 'o';
        tree[it->path().lexically_relative(top).generic_string()] = entry;
    }
    return tree;
}

// Everything outside the job folder: the rest of the root and the folder
// outside it.
HotTreeT hotOutside(const fs::path& root, const fs::path& jobFolder)
{
    HotTreeT tree = hotTree(root, jobFolder);
    for (auto& [path, entry] : hotTree(hotOutsideRoot()))
        tree["<outside>/" + path] = entry;
    return tree;
}

std::string hotLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool hotEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The names the start lists as job files: "job-*-??.db", without case.
bool hotJobPattern(const std::string& name)
{
    const std::string lower = hotLower(name);
    return lower.size() >= 10 && lower.rfind("job-", 0) == 0 && hotEndsWith(lower, ".db") &&
           lower[lower.size() - 6] == '-';
}

// A job file name the instrument itself makes: "job-", up to 16 of the
// characters a job name keeps, "-", two digits, ".db".
bool hotOwnJobName(const std::string& name)
{
    const std::string lower = hotLower(name);
    if (lower.size() < 11 || lower.size() > 26 || lower.rfind("job-", 0) != 0 || !hotEndsWith(lower, ".db") ||
        lower[lower.size() - 6] != '-' || !std::isdigit(static_cast<unsigned char>(lower[lower.size() - 5])) ||
        !std::isdigit(static_cast<unsigned char>(lower[lower.size() - 4])))
        return false;
    for (std::size_t i = 4; i < lower.size() - 6; ++i)
        if (std::strchr("abcdefghijklmnopqrstuvwxyz0123456789$%_&.!+-@ ", lower[i]) == nullptr)
            return false;
    return true;
}

// The entries of the job folder the start may delete: the instrument's own
// journals, super-journals and check marks, and the main database's journal.
bool hotOwnEntry(const std::string& entry)
{
    if (entry.find('/') != std::string::npos)
        return false;
    if (entry == ".jobs-commit-journal")
        return true;
    const std::string superPrefix = ".jobs-commit-mj";
    if (entry.size() > superPrefix.size() && entry.rfind(superPrefix, 0) == 0)
        return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(superPrefix.size()), entry.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    const std::string journal = "-journal";
    if (hotEndsWith(entry, journal))
        return hotOwnJobName(entry.substr(0, entry.size() - journal.size()));
    const std::string mark = "-check";
    return entry.size() > 1 + mark.size() && entry[0] == '.' && hotEndsWith(entry, mark) &&
           hotOwnJobName(entry.substr(1, entry.size() - 1 - mark.size()));
}

// Whether bytes are a database without a table: a file the start removes
// as what a creation cut short leaves.
bool hotTableless(const std::string& bytes)
{
    sqlite3* db = nullptr;
    bool tableless = false;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
    {
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
        if (copy != nullptr)
        {
            std::memcpy(copy, bytes.data(), bytes.size());
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                    static_cast<sqlite3_int64>(bytes.size() + 1),
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master;", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                tableless = sqlite3_column_int(statement, 0) == 0;
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    return tableless;
}

// What decides whether the start takes a job file, read by SQLite alone:
// integrity_check, the schema and the info rows of the database `schema`;
// empty when it cannot be read or does not hold up.
std::string hotSignature(sqlite3* db, const std::string& schema)
{
    std::string signature;
    for (const std::string& query :
         {"PRAGMA \"" + schema + "\".integrity_check;",
          "SELECT type, name, sql FROM \"" + schema + "\".sqlite_master ORDER BY name;",
          "SELECT fs_key, fs_value FROM \"" + schema + "\".fs_info ORDER BY fs_key, fs_value;"})
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {};
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
            {
                const unsigned char* text = sqlite3_column_text(statement, column);
                signature += text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
                signature += '|';
            }
            signature += '\n';
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return {};
        signature += "--\n";
    }
    return signature.rfind("ok|\n--\n", 0) == 0 ? signature : std::string();
}

// Whether a job file (host path), read-only and without its journal, is one
// the start takes: attached as the start attaches it (beside a main
// database, which refuses, say, a text encoding not its own that the file
// opened by itself would pass), it holds up, with the schema and info rows
// the storage made it with (`pristine`, its bytes).
bool hotTakeable(const fs::path& file, const std::string& pristine)
{
    std::string uri = "file:";
    for (const char c : file.string())
    {
        if (c == '%' || c == '?' || c == '#')
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        }
        else
            uri += c;
    }
    uri += "?mode=ro&immutable=1";
    std::string found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* attach = nullptr;
        if (sqlite3_prepare_v2(db, "ATTACH ? AS job;", -1, &attach, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(attach, 1, uri.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(attach) == SQLITE_DONE)
        {
            sqlite3_finalize(attach);
            attach = nullptr;
            found = hotSignature(db, "job");
        }
        sqlite3_finalize(attach);
    }
    sqlite3_close(db);
    std::string made;
    db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
    {
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(pristine.size() + 1));
        if (copy != nullptr)
        {
            std::memcpy(copy, pristine.data(), pristine.size());
            if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(pristine.size()),
                                    static_cast<sqlite3_int64>(pristine.size() + 1),
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
                made = hotSignature(db, "main");
        }
    }
    sqlite3_close(db);
    return !found.empty() && found == made;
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
        if (end == std::string::npos || parts.size() == 8)
            break;
        at = end + 4;
    }
    parts.resize(8);
    return parts;
}

std::string placed(std::string text, const std::string& dir, const std::string& out, const std::string& away)
{
    for (const auto& [token, path] :
         {std::pair<std::string, std::string>{"@DIR@", dir}, {"@OUT@", out}, {"@AWAY@", away}})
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

std::string resultText(const ISResultT& r, int column = 0)
{
    return r.getText(column) != nullptr ? r.getText(column) : "";
}

// A broken promise of the start, told with the entry it concerns (a
// finding's input reads on from there), then the trap the fuzzer catches.
void hotFault(const char* what, const std::string& entry)
{
    std::fprintf(stderr, "hotjournal: %s: %s\n", what, entry.c_str());
    __builtin_trap();
}

// Replaces whatever stands at `at` by a link to `to`, or by a folder holding
// a file of the user's.
void hotLink(const fs::path& to, const fs::path& at)
{
    std::error_code ignored;
    fs::remove_all(at, ignored);
    fs::create_symlink(to, at, ignored);
}

void hotFolder(const fs::path& at)
{
    std::error_code ignored;
    fs::remove_all(at, ignored);
    fs::create_directories(at, ignored);
    hotWrite(at / "kept.txt", HOT_USERS_FILE);
}

// A file beside a link's target, written only when there are bytes for it.
void hotWriteIfAny(const fs::path& file, const std::string& bytes)
{
    if (!bytes.empty())
        hotWrite(file, bytes);
}

struct HotLayoutT
{
    fs::path folder;
    fs::path outside; // the root's folder outside the job folder
    fs::path away;    // the folder outside the root
    std::string journalA;
    std::string journalB;
    std::string superBase;
    std::string superList;
};

void hotShape(const HotLayoutT& at, std::uint8_t shape, const std::map<std::string, std::string>& jobs)
{
    const fs::path survey = at.outside / "Survey";
    const auto userFolder = [&survey]() {
        std::error_code ignored;
        fs::create_directories(survey, ignored);
    };
    switch (static_cast<HotShapeT>(shape % HOT_SHAPE_COUNT))
    {
    case HOT_MARK_A:
        hotWrite(at.folder / ".job-fuzza-01.db-check", "");
        break;
    case HOT_MARK_B:
        hotWrite(at.folder / ".job-fuzzb-01.db-check", "");
        break;
    case HOT_MARK_STRAY:
        hotWrite(at.folder / ".job-gone-01.db-check", "");
        break;
    case HOT_MARK_FOLDER:
        hotFolder(at.folder / ".job-fuzza-01.db-check");
        break;
    case HOT_MARK_STRAY_FOLDER:
        hotFolder(at.folder / ".job-gone-01.db-check");
        break;
    case HOT_MARK_LINK:
        hotLink(at.outside / "Survey notes.txt", at.folder / ".job-fuzzb-01.db-check");
        break;
    case HOT_COMMIT_FOLDER:
        hotFolder(at.folder / ".jobs-commit");
        break;
    case HOT_COMMIT_JOURNAL_FOLDER:
        hotFolder(at.folder / ".jobs-commit-journal");
        break;
    case HOT_COMMIT_LINK_DATABASE:
        hotWrite(at.outside / "their.db", jobs.at(HOT_JOBS[0]));
        hotWriteIfAny(at.outside / "their.db-journal", at.journalA);
        hotLink(at.outside / "their.db", at.folder / ".jobs-commit");
        break;
    case HOT_COMMIT_LINK_EMPTY:
        hotWrite(at.outside / "empty.db", "");
        hotLink(at.outside / "empty.db", at.folder / ".jobs-commit");
        break;
    case HOT_COMMIT_LINK_OUTSIDE:
        hotWrite(at.away / "their.db", "");
        hotLink(at.away / "their.db", at.folder / ".jobs-commit");
        break;
    case HOT_COMMIT_JUNK:
    {
        std::error_code ignored;
        fs::remove_all(at.folder / ".jobs-commit", ignored);
        hotWrite(at.folder / ".jobs-commit", "not a database of the instrument's");
        break;
    }
    case HOT_JOB_LINK_INSIDE:
        hotWrite(at.outside / "job-fuzzc-01.db", jobs.at(HOT_JOBS[1]));
        hotWriteIfAny(at.outside / "job-fuzzc-01.db-journal", at.journalB);
        hotLink(at.outside / "job-fuzzc-01.db", at.folder / "job-fuzzc-01.db");
        break;
    case HOT_JOB_LINK_OUTSIDE:
        hotWrite(at.away / "job-fuzzd-01.db", jobs.at(HOT_JOBS[0]));
        hotWriteIfAny(at.away / "job-fuzzd-01.db-journal", at.journalA);
        hotLink(at.away / "job-fuzzd-01.db", at.folder / "job-fuzzd-01.db");
        break;
    case HOT_JOB_LINK_FOLDER:
        hotLink(at.outside, at.folder / "job-fuzze-01.db");
        break;
    case HOT_JOURNAL_LINK:
        hotWrite(at.away / "journal-a", at.journalA);
        hotLink(at.away / "journal-a", at.folder / "job-fuzza-01.db-journal");
        break;
    case HOT_JOURNAL_FOLDER:
        hotFolder(at.folder / "job-fuzzb-01.db-journal");
        break;
    case HOT_MAIN_JOURNAL_LINK:
        hotWrite(at.away / "main-journal", at.journalA);
        hotLink(at.away / "main-journal", at.folder / ".jobs-commit-journal");
        break;
    case HOT_SUPER_LINK:
        hotWrite(at.away / at.superBase, at.superList);
        hotLink(at.away / at.superBase, at.folder / at.superBase);
        break;
    case HOT_SUPER_FOLDER:
        hotFolder(at.folder / at.superBase);
        break;
    case HOT_BACKSLASH_MARK:
        userFolder();
        hotWrite(survey / "plan-01.db-check", HOT_USERS_FILE);
        hotLink(survey, at.folder / ".job-s");
        hotWrite(at.folder / ".job-s\\plan-01.db-check", "");
        break;
    case HOT_BACKSLASH_JOB:
        userFolder();
        hotWrite(survey / "plan-01.db", HOT_USERS_FILE);
        hotLink(survey, at.folder / "job-s");
        hotWrite(at.folder / "job-s\\plan-01.db", jobs.at(HOT_JOBS[0]));
        break;
    case HOT_BACKSLASH_JOURNAL:
        userFolder();
        hotWrite(survey / "plan-01.db-journal", HOT_USERS_FILE);
        hotLink(survey, at.folder / "job-s");
        hotWrite(at.folder / "job-s\\plan-01.db-journal", at.journalB.empty() ? HOT_USERS_FILE : at.journalB);
        break;
    case HOT_USER_FILE:
        hotWrite(at.folder / "notes.txt", HOT_USERS_FILE);
        break;
    case HOT_SUPER_AWAY:
        hotWrite(at.away / at.superBase, at.superList);
        break;
    case HOT_SHAPE_COUNT:
        break;
    }
}

// The job files of the job folder as the start lists them: entries of the
// job files' pattern that are no folder (a link leading out of the root
// shows as none either). A host name holding the instrument's folder
// separator names no file of the folder: such an entry is left alone, as
// any entry not the instrument's own.
std::vector<std::string> hotJobFiles(const HotTreeT& tree, const fs::path& folder, const fs::path& root)
{
    std::vector<std::string> files;
    for (const auto& [name, entry] : tree)
    {
        if (name.find_first_of("/\\") != std::string::npos || !hotJobPattern(name) || entry.kind == 'd' ||
            entry.kind == 'o')
            continue;
        if (entry.kind == 'l')
        {
            std::error_code ec;
            const fs::path target = fs::weakly_canonical(folder / name, ec);
            const std::string inside = fs::weakly_canonical(root, ec).string() + "/";
            if (fs::is_directory(folder / name, ec) && target.string().rfind(inside, 0) == 0)
                continue;
        }
        files.push_back(name);
    }
    return files;
}

bool hotDamagedCopyName(const std::string& entry, const std::string& file)
{
    const std::string aside = file + ".damaged";
    if (entry.rfind(aside, 0) != 0)
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(aside.size()), entry.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// One start over the job folder as it stands, checked file by file; answers
// the job files it registered (as found).
std::set<std::string> hotStart(const fs::path& root, const fs::path& folder)
{
    const HotTreeT before = hotTree(folder);
    const HotTreeT outsideBefore = hotOutside(root, folder);
    const std::vector<std::string> jobFiles = hotJobFiles(before, folder, root);

    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed())
        hotFault("the storage did not open", folder.string());
    ISConnectionC& c = storage->getConnection();
    std::map<std::string, std::string> registered; // file name as registered (lower case): alias
    {
        ISResultT r;
        for (int rc = c.query("SELECT fs_filename, fs_dbname FROM temp.fs_jobs;", nullptr, r);
             rc == ISConnectionC::RC_ROW; rc = r.next())
        {
            const std::string file = hotLower(resultText(r));
            const std::string prefix = hotLower(HOT_JOB_FOLDER_NAME);
            // Every registered file is one of the job folder's, reached by its own name.
            if (file.rfind(prefix, 0) != 0)
                hotFault("registered outside the job folder", file);
            registered[file.substr(prefix.size())] = resultText(r, 1);
        }
    }
    std::set<std::string> taken;
    std::set<std::string> governed; // the job files' entries and their damaged copies
    const HotTreeT after = hotTree(folder);
    for (const std::string& file : jobFiles)
    {
        governed.insert(file);
        const HotEntryT& found = before.at(file);
        const auto row = registered.find(hotLower(file));
        if (row != registered.end())
        {
            // Never opened through a link.
            if (found.kind != 'f')
                hotFault("registered through a link", file);
            ISResultT r;
            if (c.query("PRAGMA \"" + row->second + "\".integrity_check;", nullptr, r) != ISConnectionC::RC_ROW ||
                resultText(r) != "ok")
                hotFault("registered, fails integrity_check", file);
            taken.insert(file);
            continue;
        }
        if (storage->getDatabase().wasFileLeftOut(file))
            continue;
        // Not refused by its name: moved aside with its bytes, or removed as
        // a file without tables.
        const bool journalled = before.count(file + "-journal") != 0;
        if (after.count(file) != 0)
            hotFault("neither registered nor refused by its name", file);
        bool aside = false;
        for (const auto& [name, entry] : after)
            if (before.count(name) == 0 && hotDamagedCopyName(name, file))
            {
                if (!journalled && !(entry == found))
                    hotFault("moved aside changed", name);
                governed.insert(name);
                aside = true;
            }
        if (!aside && !(found.kind == 'f' && (journalled || hotTableless(found.bytes))))
            hotFault("job file gone, neither refused nor moved aside", file);
    }
    // A check mark the start wrote stays only beside a file it took (its
    // check did not end) or one found damaged and kept under its name: one
    // named damaged, or one refused at its attach after its journal was
    // played or dropped as a made commit's (written unchecked) that is not a
    // job file the start takes (attached as the start attaches it, it does
    // not hold up, or its schema or info rows are not as the storage made
    // them). A file the start did not attach gets none.
    for (const auto& [name, entry] : after)
    {
        const auto was = before.find(name);
        if ((was != before.end() && was->second.kind == entry.kind) || name.size() < 8 || name[0] != '.' ||
            !hotEndsWith(name, "-check") || !hotOwnJobName(name.substr(1, name.size() - 7)))
            continue;
        const std::string file = name.substr(1, name.size() - 7);
        const std::string job = file.substr(4, file.size() - 10);
        const int type = std::atoi(file.substr(file.size() - 5, 2).c_str());
        if (registered.count(hotLower(file)) != 0 || storage->getDatabase().isJobFileKeptDamaged(job, type))
            continue;
        const auto present = after.find(file);
        const bool refusedAfterRollback = storage->getDatabase().wasFileLeftOut(file) &&
                                          !storage->getDatabase().isJobFileUndecided(job, type) &&
                                          present != after.end() && present->second.kind == 'f' &&
                                          after.count(file + "-journal") == 0 &&
                                          !(pristineJobs().count(file) != 0 &&
                                            hotTakeable(folder / file, pristineJobs().at(file)));
        if (!refusedAfterRollback)
            hotFault("check mark left for a file not taken", name);
    }
    // Every other entry of the job folder stays as it was, but the
    // instrument's own journals, super-journals and marks (which it may
    // rewrite or delete) and its main database (which it may make anew).
    for (const auto& [name, entry] : before)
    {
        if (governed.count(name) != 0)
            continue;
        const auto now = after.find(name);
        const bool gone = now == after.end() || now->second.kind != entry.kind;
        if (gone && !hotOwnEntry(name))
            hotFault("deleted in the job folder", name);
        if (!gone && !hotOwnEntry(name) && name != ".jobs-commit" && !(now->second == entry))
            hotFault("changed in the job folder", name);
    }
    FSStorageC::destroyInstance();
    const HotTreeT outsideAfter = hotOutside(root, folder);
    for (const auto& [path, entry] : outsideBefore)
        if (outsideAfter.count(path) == 0 || !(outsideAfter.at(path) == entry))
            hotFault("changed outside the job folder", path);
    for (const auto& [path, entry] : outsideAfter)
        if (outsideBefore.count(path) == 0)
            hotFault("made outside the job folder", path);
    return taken;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::map<std::string, std::string>& jobs = pristineJobs();
    const fs::path root = fuzzroot::root();
    const fs::path folder = root / HOT_JOB_FOLDER;
    const fs::path outside = root / HOT_OUT_FOLDER;
    const fs::path away = hotOutsideRoot();
    for (const fs::path& made : {folder, outside, away})
    {
        fs::remove_all(made);
        fs::create_directories(made);
    }
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    std::vector<std::string> parts = hotParts(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    hotWrite(folder / HOT_JOBS[0], parts[5].empty() ? jobs.at(HOT_JOBS[0]) : parts[5]);
    hotWrite(folder / HOT_JOBS[1], parts[6].empty() ? jobs.at(HOT_JOBS[1]) : parts[6]);
    for (std::size_t i = 0; i < 5; ++i)
        parts[i] = placed(parts[i], folder.string(), outside.string(), away.string());
    const bool built = (flags & 1) != 0;
    HotLayoutT layout;
    layout.folder = folder;
    layout.outside = outside;
    layout.away = away;
    layout.journalA = built ? withRecord(parts[0], parts[1], flags) : parts[0];
    layout.journalB = built ? withRecord(parts[2], parts[3], flags) : parts[2];
    if (!layout.journalA.empty())
        hotWrite(folder / (std::string(HOT_JOBS[0]) + "-journal"), layout.journalA);
    if (!layout.journalB.empty())
        hotWrite(folder / (std::string(HOT_JOBS[1]) + "-journal"), layout.journalB);
    if ((flags & 32) != 0 && !layout.journalA.empty())
    {
        hotWrite(folder / ".jobs-commit", jobs.at(HOT_JOBS[0]));
        hotWrite(folder / ".jobs-commit-journal", layout.journalA);
    }
    layout.superBase = superBase(parts[1]);
    layout.superList = parts[4];
    if ((flags & 8) == 0)
        hotWrite(folder / layout.superBase, parts[4]);
    if ((flags & 16) == 0)
        hotWrite(outside / layout.superBase, parts[4]);
    hotWrite(outside / "Survey notes.txt", HOT_USERS_FILE);
    for (const char shape : parts[7])
        hotShape(layout, static_cast<std::uint8_t>(static_cast<std::uint8_t>(shape) - 'a'), jobs);

    // Two starts: what the first leaves (marks, journals, files refused or
    // moved aside) is what the next start finds. A job taken stays taken.
    const std::set<std::string> first = hotStart(root, folder);
    const std::set<std::string> second = hotStart(root, folder);
    for (const std::string& file : first)
        if (second.count(file) == 0)
            hotFault("taken by the first start, not by the second", file);
    return 0;
}
