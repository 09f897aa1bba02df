#include "app/storage/RestoreStaging.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/framework/DevFacade.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

namespace
{
restorestaging::SettingsApplierT s_applier = nullptr;
// What the last discarded switch found, until the user is told.
restorestaging::DiscardNoteT s_discardNote;

constexpr const char16_t* STAGES[] = {u"DB", u"Formats", u"System"};

std::u16string orDefault(const char16_t* path, const std::u16string& fallback)
{
    return path != nullptr && *path != 0 ? std::u16string(path) : fallback;
}

std::u16string internalRoot()
{
    return orDefault(devGetInternalMemoryPath(), u"\\Internal Memory");
}

// The plain files of the folder that match the pattern.
std::vector<std::u16string> filesIn(const std::u16string& folder, const std::u16string& pattern = u"*")
{
    std::vector<std::u16string> names;
    plat::FindFileC find;
    plat::FindDataT entry;
    for (plat::Rc rc = find.findFirst(folder + u"\\" + pattern, entry); rc == plat::Rc::Ok; rc = find.findNext(entry))
        if (!entry.name.empty() && entry.name[0] != u'.' &&
            (entry.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) == 0)
            names.push_back(entry.name);
    find.close();
    return names;
}

// The instrument files a stage replaces.
std::vector<std::u16string> stagePatterns(const std::u16string& stage)
{
    if (stage == u"DB")
        // A journal, write-ahead log or its index beside a job file belongs
        // to that file only: it goes with it.
        return {u"job-*-??.db", u"job-*-??.db-journal", u"job-*-??.db-wal", u"job-*-??.db-shm"};
    if (stage == u"Formats")
        return {u"*"};
    return {u"*.lay"};
}

// Moves every file of the folder into the target, replacing what is there.
void moveAll(const std::u16string& from, const std::u16string& to)
{
    for (const std::u16string& name : filesIn(from))
        if (plat::moveFile(from + u"\\" + name, to + u"\\" + name, true) != plat::Rc::Ok)
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: %s not moved back",
                              plat::wideToAnsi(name).c_str());
}

// What identifies a staged copy: its size and a checksum of its bytes
// (64-bit FNV-1a), so a copy cut or changed after the mark is told apart.
struct IdentityT
{
    std::uint64_t size = 0;
    std::uint64_t sum = 0;
    bool operator==(const IdentityT& other) const { return size == other.size && sum == other.sum; }
};

// Reads the file through once: false when it cannot be read. With sync its
// bytes are on the medium as well, through a descriptor that only reads (a
// copy that kept a read-only source's mode is synced too).
bool identify(const std::u16string& path, IdentityT& identity, bool sync)
{
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    identity = IdentityT();
    identity.sum = 0xcbf29ce484222325ull;
    unsigned char buffer[65536];
    bool ok = true;
    for (;;)
    {
        std::size_t got = 0;
        if (file.read(buffer, sizeof buffer, got) != plat::Rc::Ok)
        {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        identity.size += got;
        for (std::size_t i = 0; i < got; ++i)
            identity.sum = (identity.sum ^ buffer[i]) * 0x100000001b3ull;
    }
    if (ok && sync)
        ok = file.flush(true) == plat::Rc::Ok;
    return file.close() == plat::Rc::Ok && ok;
}

std::string identityText(const IdentityT& identity)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llu\t%016llx", static_cast<unsigned long long>(identity.size),
                  static_cast<unsigned long long>(identity.sum));
    return text;
}

// "<size>\t<sum>\t<rest>": false when the line does not begin so.
bool readIdentity(const std::string& line, IdentityT& identity, std::string& rest)
{
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || second + 1 >= line.size())
        return false;
    const std::string size = line.substr(0, first);
    const std::string sum = line.substr(first + 1, second - first - 1);
    if (size.empty() || size.size() > 19 || size.find_first_not_of("0123456789") != std::string::npos ||
        sum.size() != 16 || sum.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    identity.size = std::stoull(size);
    identity.sum = std::stoull(sum, nullptr, 16);
    rest = line.substr(second + 1);
    return true;
}

// One copy the mark names; identified in a mark of this version.
struct ListedT
{
    std::u16string stage;
    std::u16string name;
    IdentityT identity;
};

// The mark's text, UTF-8. This version's: "copies", a line
// "stage <name>\t<kept file>" per stage, a line
// "copy <stage>\t<size>\t<sum>\t<name>" per staged copy,
// "settings <size>\t<sum>\t<set file>" when a set was staged, then "end".
// The previous version's began "files", named each copy by
// "file <stage>\t<name>" and the set by "settings <set file>"; an earlier
// one named no copies.
struct MarkT
{
    std::vector<restorestaging::SwitchStageT> stages;
    std::vector<ListedT> files;
    std::u16string setFile;
    IdentityT setIdentity;
    bool listed = false;
    bool identified = false;
};

bool knownStage(const std::u16string& stage)
{
    for (const char16_t* name : STAGES)
        if (stage == name)
            return true;
    return false;
}

bool readMark(MarkT& mark)
{
    std::FILE* file = plat::openReadStream(restorestaging::switchMark());
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[512];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || text.size() < 4 || text.compare(text.size() - 4, 4, "end\n") != 0)
        return false;
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("stage ", 0) == 0)
        {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                return false;
            restorestaging::SwitchStageT stage{plat::utf8ToUtf16(line.substr(6, tab - 6)),
                                               plat::utf8ToUtf16(line.substr(tab + 1))};
            if (!knownStage(stage.stage))
                return false;
            mark.stages.push_back(stage);
        }
        else if (line.rfind("file ", 0) == 0 || line.rfind("copy ", 0) == 0)
        {
            const bool identified = line[0] == 'c';
            if (identified != mark.identified)
                return false;
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || tab + 1 >= line.size())
                return false;
            ListedT listed{plat::utf8ToUtf16(line.substr(5, tab - 5)), u"", IdentityT()};
            std::string name = line.substr(tab + 1);
            if (!knownStage(listed.stage) || (identified && !readIdentity(line.substr(tab + 1), listed.identity, name)))
                return false;
            listed.name = plat::utf8ToUtf16(name);
            mark.files.push_back(listed);
        }
        else if (line == "files" || line == "copies")
        {
            mark.listed = true;
            mark.identified = line == "copies";
        }
        else if (line.rfind("settings ", 0) == 0)
        {
            std::string name = line.substr(9);
            if (mark.identified && !readIdentity(line.substr(9), mark.setIdentity, name))
                return false;
            mark.setFile = plat::utf8ToUtf16(name);
        }
        else if (line != "end")
            return false;
    }
    return true;
}

// Whether the switch has begun to move copies in: from then on it was found
// whole once and is completed.
bool movingInBegun(const MarkT& mark)
{
    for (const restorestaging::SwitchStageT& stage : mark.stages)
        if (plat::isDirectory(restorestaging::movingInMark(stage.stage)))
            return true;
    return false;
}

bool listedIn(const MarkT& mark, const std::u16string& stage, const std::u16string& name)
{
    for (const ListedT& listed : mark.files)
        if (listed.stage == stage && listed.name == name)
            return true;
    return false;
}

// Notes the first thing that does not match: false.
bool noteDiscard(const std::u16string& file, restorestaging::DiscardCauseT cause)
{
    s_discardNote = {file, cause};
    plat::debugOutput(__FILE__, "RestoreStaging", "restore switch: %s %s", plat::utf16ToUtf8(file).c_str(),
                      cause == restorestaging::DiscardCauseT::Missing   ? "is missing"
                      : cause == restorestaging::DiscardCauseT::Changed ? "changed since the mark"
                                                                        : "is not listed in the mark");
    return false;
}

// A mark of this version: the staging is exactly what the mark lists, each
// copy with its size and checksum, and the set too. Checked before the
// first move, when every copy is still in the staging.
bool stagingMatches(const MarkT& mark)
{
    const std::u16string root = restorestaging::stagingRoot();
    for (const ListedT& listed : mark.files)
    {
        IdentityT now;
        if (!plat::fileExists(root + u"\\" + listed.stage + u"\\" + listed.name))
            return noteDiscard(listed.name, restorestaging::DiscardCauseT::Missing);
        if (!identify(root + u"\\" + listed.stage + u"\\" + listed.name, now, false) || !(now == listed.identity))
            return noteDiscard(listed.name, restorestaging::DiscardCauseT::Changed);
    }
    for (const restorestaging::SwitchStageT& stage : mark.stages)
    {
        if (!plat::isDirectory(root + u"\\" + stage.stage))
            return noteDiscard(stage.stage, restorestaging::DiscardCauseT::Missing);
        for (const std::u16string& name : filesIn(root + u"\\" + stage.stage))
            if (!listedIn(mark, stage.stage, name))
                return noteDiscard(name, restorestaging::DiscardCauseT::Unlisted);
    }
    if (mark.setFile.empty())
        return true;
    IdentityT now;
    const std::u16string set = restorestaging::settingsFolder() + u"\\" + mark.setFile;
    if (!plat::fileExists(set))
        return noteDiscard(mark.setFile, restorestaging::DiscardCauseT::Missing);
    if (!identify(set, now, false) || !(now == mark.setIdentity))
        return noteDiscard(mark.setFile, restorestaging::DiscardCauseT::Changed);
    return true;
}

// Everything a mark of an earlier version commits to is there, by name as
// that version checked it: each stage's staging folder, each copy it names
// (in the staging, or already in the instrument's folder once the stage
// moves in) and the set. The earliest marks name no copies: their stages'
// folders must be there.
bool stagingWhole(const MarkT& mark)
{
    if (mark.identified)
        return stagingMatches(mark);
    const std::u16string root = restorestaging::stagingRoot();
    for (const restorestaging::SwitchStageT& stage : mark.stages)
        if (!plat::isDirectory(restorestaging::movingInMark(stage.stage)) &&
            !plat::isDirectory(root + u"\\" + stage.stage))
            return noteDiscard(stage.stage, restorestaging::DiscardCauseT::Missing);
    for (const ListedT& listed : mark.files)
    {
        if (plat::fileExists(root + u"\\" + listed.stage + u"\\" + listed.name))
            continue;
        if (!plat::isDirectory(restorestaging::movingInMark(listed.stage)) ||
            !plat::fileExists(restorestaging::stageTarget(listed.stage) + u"\\" + listed.name))
            return noteDiscard(listed.name, restorestaging::DiscardCauseT::Missing);
    }
    if (!mark.setFile.empty() && !plat::fileExists(restorestaging::settingsFolder() + u"\\" + mark.setFile))
        return noteDiscard(mark.setFile, restorestaging::DiscardCauseT::Missing);
    return true;
}

// Without the mark the instrument holds its own data: files going aside
// come back; copies an earlier version marked moving in (without a switch
// mark) move in. The staging goes.
void discardStaging()
{
    const std::u16string root = restorestaging::stagingRoot();
    for (const char16_t* stage : STAGES)
    {
        const std::u16string staging = root + u"\\" + stage;
        const std::u16string aside = staging + u"-old";
        const std::u16string target = restorestaging::stageTarget(stage);
        if (plat::isDirectory(restorestaging::movingInMark(stage)))
        {
            moveAll(staging, target);
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: stage %s completed",
                              plat::wideToAnsi(stage).c_str());
        }
        else if (plat::isDirectory(aside))
        {
            moveAll(aside, target);
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: stage %s undone",
                              plat::wideToAnsi(stage).c_str());
        }
    }
    plat::removeDirectoryTree(root);
}

// Counts the steps of a switch that a test cuts short.
class BudgetT
{
public:
    explicit BudgetT(int steps) : m_steps(steps) {}
    bool take()
    {
        if (m_steps == 0)
            return false;
        if (m_steps > 0)
            --m_steps;
        return true;
    }

private:
    int m_steps;
};

// A journal, write-ahead log or its index left beside a job file's name
// (by a version whose switch did not put them aside) goes aside before the
// copy of that name moves in: SQLite would replay it into the copy.
bool putAsideSidecars(const std::u16string& target, const std::u16string& aside, const std::u16string& name,
                      BudgetT& budget)
{
    for (const char16_t* suffix : {u"-journal", u"-wal", u"-shm"})
    {
        if (!plat::fileExists(target + u"\\" + name + suffix))
            continue;
        if (!budget.take())
            return false;
        if (plat::createDirectoryTree(aside) != plat::Rc::Ok ||
            plat::moveFile(target + u"\\" + name + suffix, aside + u"\\" + name + suffix, true) != plat::Rc::Ok)
            return false;
    }
    return true;
}

// Puts the instrument's files of the stage aside (once) and moves the
// staged copies in (a mark of this version: the copies it lists only):
// false when cut or a move failed.
bool switchStage(const MarkT& mark, const restorestaging::SwitchStageT& stage, BudgetT& budget)
{
    const std::u16string root = restorestaging::stagingRoot();
    const std::u16string staging = root + u"\\" + stage.stage;
    const std::u16string aside = staging + u"-old";
    const std::u16string target = restorestaging::stageTarget(stage.stage);
    plat::createDirectoryTree(target);
    // Until the stage's mark no copy is in: every matching file of the
    // instrument is its own, and goes aside.
    if (!plat::isDirectory(restorestaging::movingInMark(stage.stage)))
    {
        if (plat::createDirectoryTree(aside) != plat::Rc::Ok)
            return false;
        for (const std::u16string& pattern : stagePatterns(stage.stage))
            for (const std::u16string& name : filesIn(target, pattern))
            {
                if (plat::equalsNoCase(name, stage.keep))
                    continue;
                if (!budget.take())
                    return false;
                if (plat::moveFile(target + u"\\" + name, aside + u"\\" + name, true) != plat::Rc::Ok)
                    return false;
            }
        if (!budget.take())
            return false;
        if (plat::createDirectory(restorestaging::movingInMark(stage.stage)) != plat::Rc::Ok)
            return false;
    }
    for (const std::u16string& name : filesIn(staging))
    {
        if (mark.identified && !listedIn(mark, stage.stage, name))
            continue;
        if (stage.stage == u"DB" && !putAsideSidecars(target, aside, name, budget))
            return false;
        if (!budget.take())
            return false;
        if (plat::moveFile(staging + u"\\" + name, target + u"\\" + name, true) != plat::Rc::Ok)
            return false;
    }
    return true;
}
} // namespace

namespace restorestaging
{
void installSettingsApplier(SettingsApplierT applier)
{
    s_applier = applier;
}

std::u16string stagingRoot()
{
    return internalRoot() + u"\\Restore.tmp";
}

std::u16string stageTarget(const std::u16string& stage)
{
    if (stage == u"DB")
        return orDefault(devGetDatabasePath(), internalRoot() + u"\\DB");
    if (stage == u"Formats")
        return orDefault(devGetFormatsFilePath(), internalRoot() + u"\\Formats");
    return orDefault(devGetLanguagePath(), internalRoot() + u"\\System");
}

std::u16string movingInMark(const std::u16string& stage)
{
    return stagingRoot() + u"\\" + stage + u".in";
}

std::u16string switchMark()
{
    return stagingRoot() + u"\\Switch";
}

std::u16string settingsFolder()
{
    return stagingRoot() + u"\\Settings";
}

bool markSwitch(const std::vector<SwitchStageT>& stages, const std::u16string& setFile)
{
    // What the mark commits to is on the medium before the mark is, and
    // the mark names it: a start checks it is all there before it moves.
    std::string text = "copies\n";
    for (const SwitchStageT& stage : stages)
        text += "stage " + plat::utf16ToUtf8(stage.stage) + "\t" + plat::utf16ToUtf8(stage.keep) + "\n";
    IdentityT identity;
    for (const SwitchStageT& stage : stages)
        for (const std::u16string& name : filesIn(stagingRoot() + u"\\" + stage.stage))
        {
            // A name a line of the mark cannot hold is never committed to.
            if (name.find_first_of(u"\r\n") != std::u16string::npos)
                return false;
            if (!identify(stagingRoot() + u"\\" + stage.stage + u"\\" + name, identity, true))
                return false;
            text += "copy " + plat::utf16ToUtf8(stage.stage) + "\t" + identityText(identity) + "\t" +
                    plat::utf16ToUtf8(name) + "\n";
        }
    if (!setFile.empty())
    {
        if (!identify(settingsFolder() + u"\\" + setFile, identity, true))
            return false;
        text += "settings " + identityText(identity) + "\t" + plat::utf16ToUtf8(setFile) + "\n";
    }
    text += "end\n";
    const std::u16string written = switchMark() + u".new";
    plat::FileC file;
    bool ok = file.open(written, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) == plat::Rc::Ok &&
              file.write(text.data(), text.size()) == plat::Rc::Ok && file.flush(true) == plat::Rc::Ok;
    ok = file.close() == plat::Rc::Ok && ok;
    // The rename makes the mark appear whole or not at all.
    if (!ok || plat::moveFile(written, switchMark(), true) != plat::Rc::Ok)
    {
        plat::deleteFile(written);
        return false;
    }
    return true;
}

SwitchResultT completeSwitch(int renamesBeforeCut)
{
    MarkT mark;
    if (!readMark(mark))
    {
        plat::debugOutput(__FILE__, "RestoreStaging", "restore switch: mark unreadable");
        return SwitchResultT::Stopped;
    }
    // A staging that is not whole (a damaged medium, a folder removed by
    // hand) never empties a stage: before the first move the mark goes and
    // the instrument keeps its files.
    if (!movingInBegun(mark) && !stagingWhole(mark))
    {
        plat::debugOutput(__FILE__, "RestoreStaging", "restore switch: the staging is not whole, discarded");
        plat::deleteFile(switchMark());
        discardStaging();
        return SwitchResultT::Discarded;
    }
    BudgetT budget(renamesBeforeCut);
    for (const SwitchStageT& stage : mark.stages)
        if (!switchStage(mark, stage, budget))
        {
            plat::debugOutput(__FILE__, "RestoreStaging", "restore switch: stage %s not completed",
                              plat::wideToAnsi(stage.stage).c_str());
            return SwitchResultT::Stopped;
        }
    bool settingsApplied = true;
    if (!mark.setFile.empty())
    {
        if (!budget.take())
            return SwitchResultT::Stopped;
        // Applying a set again gives the same statuses: a switch completed
        // at a start applies it whole even when it was half applied.
        settingsApplied = s_applier != nullptr && s_applier(settingsFolder() + u"\\" + mark.setFile);
        if (!settingsApplied)
            plat::debugOutput(__FILE__, "RestoreStaging", "restore switch: the set not applied whole");
    }
    // The old files go before the mark: without it a start would find them
    // as files going aside of an earlier version and bring them back.
    for (const SwitchStageT& stage : mark.stages)
    {
        if (!budget.take())
            return SwitchResultT::Stopped;
        plat::removeDirectoryTree(stagingRoot() + u"\\" + stage.stage + u"-old");
    }
    if (!budget.take())
        return SwitchResultT::Stopped;
    plat::deleteFile(switchMark());
    plat::removeDirectoryTree(stagingRoot());
    return settingsApplied ? SwitchResultT::Completed : SwitchResultT::SettingsNotWhole;
}

bool takeDiscardNote(DiscardNoteT& note)
{
    if (s_discardNote.cause == DiscardCauseT::None)
        return false;
    note = s_discardNote;
    s_discardNote = DiscardNoteT();
    return true;
}

void recoverInterrupted()
{
    const std::u16string root = stagingRoot();
    if (!plat::isDirectory(root))
        return;
    if (plat::fileExists(switchMark()))
    {
        const SwitchResultT result = completeSwitch();
        plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: switch %s",
                          result == SwitchResultT::Discarded ? "discarded" : "completed");
        // A mark that cannot be read (or a move that fails) stays for the
        // next start; the jobs open as they are.
        if (plat::fileExists(switchMark()))
            return;
        plat::removeDirectoryTree(root);
        return;
    }
    discardStaging();
}
} // namespace restorestaging
