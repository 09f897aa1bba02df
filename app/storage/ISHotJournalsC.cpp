#include "app/storage/ISHotJournalsC.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include <sqlite3.h>

#include "app/framework/DevFacade.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

namespace
{

// SQLite's rollback journal (its documented file format): a journal of a
// commit across files ends in the lock-byte page's number, the
// super-journal's name (no NUL), the name's length and the sum of its bytes
// (big-endian 32-bit each) and the journal's eight magic bytes.
constexpr uint8_t JOURNAL_MAGIC[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr uint64_t RECORD_TAIL = 16;
// Longer than any host path SQLite takes: no name of a super-journal.
constexpr uint32_t MAX_JOURNAL_NAME = 4096;

uint32_t bigEndian32(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

void appendBigEndian32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// SQLite sums the name's bytes as `char`, which is signed on some hosts
// and unsigned on others, when it writes the name and when it reads it back:
// a journal from elsewhere may hold either sum, this host's SQLite takes
// only its own (any other it reads as a damaged name and rolls back).
constexpr bool HOST_SIGNED_CHAR = std::is_signed_v<char>;

uint32_t journalNameSum(const std::string& name, bool signedBytes)
{
    uint32_t sum = 0;
    for (const char c : name)
        sum += signedBytes ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))
                           : static_cast<uint32_t>(static_cast<unsigned char>(c));
    return sum;
}

bool readJournalAt(plat::FileC& file, uint64_t offset, void* buffer, size_t size)
{
    size_t read = 0;
    return file.seek(static_cast<int64_t>(offset), plat::FileSeekT::Begin) == plat::Rc::Ok &&
           file.read(buffer, size, read) == plat::Rc::Ok && read == size;
}

// The longest super-journal name SQLite reads back (its VFS's path limit);
// a longer one it takes for none and rolls the journal back, whatever the
// commit became.
size_t readableNameLength()
{
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs != nullptr && vfs->mxPathname > 0 ? static_cast<size_t>(vfs->mxPathname) : 0;
}

struct SuperRecordT
{
    uint64_t nameOffset = 0; // where the name begins; the page number before it stays
    std::string name;
    // The sum is this host's: its SQLite reads the name as written.
    bool sumReadHere = true;
};

// The super-journal named at a journal's end, read as SQLite reads it; false
// when there is none (a journal of a one-file commit, or a name SQLite would
// not take either) or it could not be read (then `unread` is set).
bool readSuperRecord(const std::u16string& path, SuperRecordT& record, bool* unread = nullptr)
{
    plat::FileC file;
    uint64_t size = 0;
    const auto failed = [unread]() {
        if (unread != nullptr)
            *unread = true;
        return false;
    };
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
        file.size(size) != plat::Rc::Ok)
        return failed();
    if (size < RECORD_TAIL + 4)
        return false;
    uint8_t tail[RECORD_TAIL];
    if (!readJournalAt(file, size - RECORD_TAIL, tail, sizeof tail))
        return failed();
    if (std::memcmp(tail + 8, JOURNAL_MAGIC, sizeof JOURNAL_MAGIC) != 0)
        return false;
    const uint32_t length = bigEndian32(tail);
    const uint32_t sum = bigEndian32(tail + 4);
    if (length == 0 || length > MAX_JOURNAL_NAME || length + RECORD_TAIL + 4 > size)
        return false;
    record.nameOffset = size - RECORD_TAIL - length;
    record.name.assign(length, '\0');
    if (!readJournalAt(file, record.nameOffset, record.name.data(), length))
        return failed();
    if (record.name.find('\0') != std::string::npos)
        return false;
    // A sum of neither kind is a damaged name: SQLite rolls such a journal
    // back as one of a single file.
    record.sumReadHere = journalNameSum(record.name, HOST_SIGNED_CHAR) == sum;
    return record.sumReadHere || journalNameSum(record.name, !HOST_SIGNED_CHAR) == sum;
}

// Writes the first `keep` bytes of `target` followed by `tail` beside it,
// on the medium, and renames that over it: a kill leaves the old file or
// the new one, never a mix.
bool replaceJournalFile(const std::u16string& folder, const std::u16string& target, uint64_t keep,
                        const std::string& tail)
{
    // A copy's temporary name: the start removes one a kill left behind.
    const std::u16string temporary =
        folder + u"\\" + plat::ansiToWide(std::string(plat::COPY_TEMPORARY_PREFIX)) + u"jrnl00";
    bool written = false;
    {
        plat::FileC out;
        plat::FileC in;
        written = out.open(temporary, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) == plat::Rc::Ok &&
                  (keep == 0 ||
                   in.open(target, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) == plat::Rc::Ok);
        char buffer[65536];
        for (uint64_t left = keep; written && left > 0;)
        {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof buffer));
            size_t read = 0;
            written = in.read(buffer, want, read) == plat::Rc::Ok && read == want &&
                      out.write(buffer, read) == plat::Rc::Ok;
            left -= read;
        }
        written = written && out.write(tail.data(), tail.size()) == plat::Rc::Ok &&
                  out.flush(true) == plat::Rc::Ok && out.close() == plat::Rc::Ok;
    }
    if (written && plat::moveFile(temporary, target, true) == plat::Rc::Ok)
        return true;
    plat::deleteFile(temporary);
    return false;
}

enum class RepointT
{
    UNCHANGED,
    REWRITTEN,
    FAILED,
};

// Points the journals a super-journal lists at the files of the same names
// in `hostFolder`.
RepointT repointSuperJournal(const std::u16string& folder, const std::u16string& path, const std::string& hostFolder)
{
    std::vector<std::string> journals;
    if (!ISHotJournalsC::listedJournals(path, journals))
        return RepointT::FAILED;
    std::string listed;
    std::string wanted;
    for (const std::string& journal : journals)
    {
        listed += journal;
        listed += '\0';
        wanted += hostFolder + journal.substr(journal.find_last_of('/') + 1);
        wanted += '\0';
    }
    if (wanted == listed)
        return RepointT::UNCHANGED;
    const bool ok = replaceJournalFile(folder, path, 0, wanted);
    devDbgLogPrintf("FS", "ISHotJournalsC", "Super-journal %s pointed at this folder: %s",
                    plat::wideToAnsi(path).c_str(), ok ? "done" : "failed");
    return ok ? RepointT::REWRITTEN : RepointT::FAILED;
}

// SQLite's name of a super-journal beside the main database: its name, "-mj"
// and hex digits. A journal from outside names no other file of the root.
bool isSuperJournalBase(const std::string& base, const std::string& superPrefix)
{
    return base.rfind(superPrefix, 0) == 0 && base.size() > superPrefix.size() &&
           std::all_of(base.begin() + static_cast<std::ptrdiff_t>(superPrefix.size()), base.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// The super-journal name SQLite reads at a journal's end, as its reader
// takes it: a length below its path limit, the sum of the bytes as this
// host's `char`, the name ending at its first NUL; empty when it reads none.
std::string superNameSqliteReads(const std::u16string& path)
{
    plat::FileC file;
    uint64_t size = 0;
    uint8_t tail[RECORD_TAIL];
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
        file.size(size) != plat::Rc::Ok || size < RECORD_TAIL ||
        !readJournalAt(file, size - RECORD_TAIL, tail, sizeof tail) ||
        std::memcmp(tail + 8, JOURNAL_MAGIC, sizeof JOURNAL_MAGIC) != 0)
        return {};
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const uint32_t limit = vfs != nullptr && vfs->mxPathname > 0 ? static_cast<uint32_t>(vfs->mxPathname) : 512;
    const uint32_t length = bigEndian32(tail);
    uint32_t sum = bigEndian32(tail + 4);
    if (length == 0 || length > limit || length > size - RECORD_TAIL)
        return {};
    std::string name(length, '\0');
    if (!readJournalAt(file, size - RECORD_TAIL - length, name.data(), length))
        return {};
    for (const char c : name)
        sum -= static_cast<uint32_t>(static_cast<int32_t>(c));
    if (sum != 0)
        return {};
    return name.substr(0, name.find('\0'));
}

// SQLite checks that the super-journal a hot journal names exists, reads
// it and, after the rollback, deletes it, wherever it is. A name that is
// not a super-journal of this folder (another program's commit, damage, or
// a name made to point at a file of the user's) must not lead it there: a
// commit with no super-journal here was made (the rule above), and such a
// journal goes as SQLite drops the journal of a commit made. superPrefix
// empty: no super-journal is of this folder.
void dropJournalsNamingElsewhere(const std::u16string& folder, const std::vector<std::u16string>& journals,
                                 const std::string& hostFolder, const std::string& superPrefix)
{
    for (const std::u16string& journal : journals)
    {
        const std::u16string path = folder + u"\\" + journal;
        const std::string name = superNameSqliteReads(path);
        if (name.empty())
            continue;
        const std::string base = name.substr(name.find_last_of('/') + 1);
        const bool here = !superPrefix.empty() && name == hostFolder + base && isSuperJournalBase(base, superPrefix);
        if (here)
            continue;
        const bool dropped = plat::deleteFile(path) == plat::Rc::Ok;
        devDbgLogPrintf("FS", "ISHotJournalsC", "Journal %s names %s, not a super-journal of this folder: %s",
                        plat::wideToAnsi(path).c_str(), name.c_str(), dropped ? "dropped" : "not dropped");
    }
}

} // namespace

std::vector<std::u16string> ISHotJournalsC::repoint(const std::u16string& folder, const std::string& mainFile,
                                                    std::vector<std::u16string>* refused,
                                                    std::vector<std::u16string>* inUse,
                                                    const std::vector<std::u16string>* leftAlone,
                                                    std::vector<std::u16string>* notAFile)
{
    static constexpr char16_t JOURNAL_SUFFIX[] = u"-journal";
    if (refused != nullptr)
        refused->clear();
    if (inUse != nullptr)
        inUse->clear();
    if (notAFile != nullptr)
        notAFile->clear();
    std::vector<std::u16string> journals;
    std::vector<std::u16string> jobFiles;
    // Journals that are not files, whoever's job file: a commit listing one
    // is not left to SQLite (below).
    std::vector<std::u16string> notFiles;
    {
        plat::FindFileC find;
        plat::FindDataT data;
        for (plat::Rc rc = find.findFirst(folder + u"\\job-*-??.db" + JOURNAL_SUFFIX, data); rc == plat::Rc::Ok;
             rc = find.findNext(data))
        {
            const std::u16string jobFile =
                data.name.substr(0, data.name.size() - (sizeof JOURNAL_SUFFIX / sizeof(char16_t) - 1));
            const bool notFile = (data.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) != 0;
            if (notFile)
                notFiles.push_back(data.name);
            if (leftAlone != nullptr &&
                std::any_of(leftAlone->begin(), leftAlone->end(),
                            [&jobFile](const std::u16string& n) { return plat::equalsNoCase(n, jobFile); }))
                continue;
            // Never read through nor removed: the user's entry, named at the start.
            if (notFile)
            {
                devDbgLogPrintf("FS", "ISHotJournalsC", "Journal %s is not a file: its job file is not opened",
                                plat::wideToAnsi(data.name).c_str());
                if (notAFile != nullptr)
                    notAFile->push_back(jobFile);
                continue;
            }
            journals.push_back(data.name);
            jobFiles.push_back(jobFile);
        }
    }
    if (journals.empty())
        return jobFiles;

    // SQLite takes a journal for a crash's only while no other connection
    // holds the reserved lock of its file: a program in the middle of a
    // commit (one with a job file open) writes it now. Such a journal is left
    // alone, its file in use, and so is every commit it names.
    std::vector<bool> held(journals.size(), false);
    for (size_t i = 0; i < journals.size(); ++i)
    {
        bool locked = false;
        held[i] = plat::isDatabaseLockedElsewhere(folder + u"\\" + jobFiles[i], locked) == plat::Rc::Ok && locked;
        if (held[i])
            devDbgLogPrintf("FS", "ISHotJournalsC", "Journal %s left alone: another program holds its file",
                            plat::wideToAnsi(journals[i]).c_str());
    }

    // SQLite names a super-journal after the main database: "<main>-mj...".
    // With the main database in memory none is of this folder by its path,
    // but one of its name beside the job files belongs to a commit made
    // while it was a file here.
    const size_t slash = mainFile.find_last_of('/');
    const bool mainInMemory = slash == std::string::npos;
    const std::string hostFolder = mainInMemory ? std::string() : mainFile.substr(0, slash + 1);
    const std::string superPrefix =
        (mainInMemory ? plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME) : mainFile.substr(slash + 1)) + "-mj";
    struct NamingT
    {
        std::u16string journal;
        std::u16string jobFile;
        SuperRecordT record;
        std::string base;
        bool held;
    };
    // Every journal naming a super-journal of ours, wherever it points: one
    // pointed here by an earlier start may have outlived (a power cut keeps
    // some renames of a folder and loses others) the rename of the list
    // its super-journal holds.
    std::vector<NamingT> naming;
    std::vector<std::string> supers;
    for (size_t i = 0; i < journals.size(); ++i)
    {
        NamingT found{folder + u"\\" + journals[i], jobFiles[i], {}, {}, held[i]};
        if (!readSuperRecord(found.journal, found.record))
            continue;
        found.base = found.record.name.substr(found.record.name.find_last_of('/') + 1);
        if (!isSuperJournalBase(found.base, superPrefix))
            continue;
        if (std::find(supers.begin(), supers.end(), found.base) == supers.end())
            supers.push_back(found.base);
        naming.push_back(std::move(found));
    }

    // A commit whose files cannot be pointed here is not left to SQLite,
    // which would decide it by the old paths (or by none): its files are
    // refused, left as they are with their journals, for a start that can.
    std::vector<std::string> undecided;
    const auto leaveUndecided = [&undecided](const std::string& base, const char* why) {
        if (std::find(undecided.begin(), undecided.end(), base) != undecided.end())
            return;
        undecided.push_back(base);
        devDbgLogPrintf("FS", "ISHotJournalsC", "Commit of super-journal %s left undecided: %s", base.c_str(), why);
    };
    for (const NamingT& found : naming)
        if (found.held)
            leaveUndecided(found.base, "another program holds a file of it");
    const size_t readable = readableNameLength();

    // The super-journals first, then a sync of the folder, then the
    // journals and a sync again: once a journal names one here, SQLite reads
    // its list to decide whether the other files still need it, so no
    // journal's rename may reach the medium before its list's.
    std::vector<std::string> rewritten;
    for (const std::string& base : supers)
    {
        if (std::find(undecided.begin(), undecided.end(), base) != undecided.end())
            continue;
        const std::u16string path = folder + u"\\" + plat::ansiToWide(base);
        // Looked at as an entry: a link is not followed to what it leads
        // to (SQLite would read its list there and remove it).
        plat::EntryKindT kind = plat::EntryKindT::None;
        bool linkOnWay = false;
        if (plat::getEntryKind(path, kind, linkOnWay) != plat::Rc::Ok)
        {
            leaveUndecided(base, "it cannot be looked at");
            continue;
        }
        if (mainInMemory)
        {
            // Without the main database's file no journal is pointed here:
            // SQLite would decide by the old path. A commit whose
            // super-journal is gone was made (its journals dropped below).
            if (kind != plat::EntryKindT::None)
                leaveUndecided(base, "the main database is not a file here");
            continue;
        }
        if ((hostFolder + base).size() > readable)
        {
            leaveUndecided(base, "its name here is longer than SQLite reads");
            continue;
        }
        if (kind == plat::EntryKindT::None)
            continue; // the commit was made
        if (kind != plat::EntryKindT::File || linkOnWay)
        {
            leaveUndecided(base, "it is not a file");
            continue;
        }
        // SQLite's rollback of any file of the commit reads every journal
        // the list names: through a link (wherever it leads), and a folder
        // fails that file's attach at every start. The whole commit waits,
        // its files refused, until such an entry is gone.
        std::vector<std::string> listed;
        if (!listedJournals(path, listed))
        {
            leaveUndecided(base, "its list cannot be read");
            continue;
        }
        if (std::any_of(listed.begin(), listed.end(), [&notFiles, &folder](const std::string& journal) {
                const std::string base = journal.substr(journal.find_last_of('/') + 1);
                // Pointed here, an empty name or a dot is the folder itself
                // or the one above it.
                if (base.empty() || base == "." || base == "..")
                    return true;
                const std::u16string name = plat::ansiToWide(base);
                if (std::any_of(notFiles.begin(), notFiles.end(),
                                [&name](const std::u16string& n) { return plat::equalsNoCase(n, name); }))
                    return true;
                // Any other entry it names, looked at without following it.
                plat::EntryKindT kind = plat::EntryKindT::None;
                bool linkOnWay = false;
                return base.find('\\') == std::string::npos &&
                       plat::getEntryKind(folder + u"\\" + name, kind, linkOnWay) == plat::Rc::Ok &&
                       kind != plat::EntryKindT::None && kind != plat::EntryKindT::File;
            }))
        {
            leaveUndecided(base, "a journal it lists is not a file");
            continue;
        }
        const RepointT done = repointSuperJournal(folder, path, hostFolder);
        if (done == RepointT::FAILED)
            leaveUndecided(base, "its list cannot be pointed here");
        else if (done == RepointT::REWRITTEN)
            rewritten.push_back(base);
    }
    if (!rewritten.empty() && plat::syncDirectory(folder) != plat::Rc::Ok)
        for (const std::string& base : rewritten)
            leaveUndecided(base, "the folder cannot be synced");

    std::vector<std::string> repointed;
    for (const NamingT& found : naming)
    {
        if (mainInMemory || std::find(undecided.begin(), undecided.end(), found.base) != undecided.end())
            continue;
        const std::string name = hostFolder + found.base;
        if (found.record.name == name && found.record.sumReadHere)
            continue;
        std::string tail = name;
        appendBigEndian32(tail, static_cast<uint32_t>(name.size()));
        appendBigEndian32(tail, journalNameSum(name, HOST_SIGNED_CHAR));
        tail.append(reinterpret_cast<const char*>(JOURNAL_MAGIC), sizeof JOURNAL_MAGIC);
        const bool ok = replaceJournalFile(folder, found.journal, found.record.nameOffset, tail);
        devDbgLogPrintf("FS", "ISHotJournalsC", "Journal %s pointed at %s (it named %s): %s",
                        plat::wideToAnsi(found.journal).c_str(), name.c_str(), found.record.name.c_str(),
                        ok ? "done" : "failed");
        if (ok)
            repointed.push_back(found.base);
        else
            leaveUndecided(found.base, "a journal cannot be pointed here");
    }
    if (!repointed.empty() && plat::syncDirectory(folder) != plat::Rc::Ok)
        for (const std::string& base : repointed)
            leaveUndecided(base, "the folder cannot be synced");

    // The journals of an undecided commit stay as they are (their files are
    // refused), and so do those of files in use; every other journal must
    // name a super-journal of this folder.
    std::vector<std::u16string> decided;
    for (size_t i = 0; i < journals.size(); ++i)
    {
        const auto undecidedCommit = std::find_if(naming.begin(), naming.end(), [&](const NamingT& found) {
            return found.jobFile == jobFiles[i] &&
                   std::find(undecided.begin(), undecided.end(), found.base) != undecided.end();
        });
        if (held[i])
        {
            if (inUse != nullptr)
                inUse->push_back(jobFiles[i]);
        }
        else if (undecidedCommit == naming.end())
            decided.push_back(journals[i]);
        else if (refused != nullptr)
            refused->push_back(jobFiles[i]);
    }
    dropJournalsNamingElsewhere(folder, decided, hostFolder, mainInMemory ? std::string() : superPrefix);
    return jobFiles;
}

bool ISHotJournalsC::listedJournals(const std::u16string& superJournal, std::vector<std::string>& journals)
{
    journals.clear();
    std::string listed;
    {
        plat::FileC file;
        uint64_t size = 0;
        if (file.open(superJournal, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok ||
            file.size(size) != plat::Rc::Ok || size > (uint64_t{1} << 20))
            return false;
        listed.assign(static_cast<size_t>(size), '\0');
        if (!readJournalAt(file, 0, listed.data(), listed.size()))
            return false;
    }
    // Each journal's host path ends in a NUL.
    for (size_t start = 0; start < listed.size();)
    {
        size_t end = listed.find('\0', start);
        if (end == std::string::npos)
            end = listed.size();
        if (end > start)
            journals.push_back(listed.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool ISHotJournalsC::namesSuperJournal(const std::u16string& journal, const std::string& superBase)
{
    // Looked at as an entry: a link or a folder is never read through (its
    // commit waits until it is gone), so it may name it.
    plat::EntryKindT kind = plat::EntryKindT::None;
    bool linkOnWay = false;
    if (plat::getEntryKind(journal, kind, linkOnWay) != plat::Rc::Ok || kind == plat::EntryKindT::None)
        return false;
    if (kind != plat::EntryKindT::File || linkOnWay)
        return true;
    SuperRecordT record;
    bool unread = false;
    if (!readSuperRecord(journal, record, &unread))
        return unread; // one that cannot be read may name it
    return record.name.size() > superBase.size() &&
           record.name.compare(record.name.size() - superBase.size(), superBase.size(), superBase) == 0 &&
           record.name[record.name.size() - superBase.size() - 1] == '/';
}
