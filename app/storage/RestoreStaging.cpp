#include "app/storage/RestoreStaging.h"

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
        // A journal beside a job file belongs to that file only: it goes with it.
        return {u"job-*-??.db", u"job-*-??.db-journal"};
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

// Through a descriptor that only reads: a copy that kept a read-only
// source's mode is synced as well.
bool syncFile(const std::u16string& path)
{
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    const bool synced = file.flush(true) == plat::Rc::Ok;
    return file.close() == plat::Rc::Ok && synced;
}

// The mark's text, UTF-8: "files" (the mark lists what was staged), a line
// "stage <name>\t<kept file>" per stage, a line "file <stage>\t<name>" per
// staged copy, "settings <set file>" when a set was staged, then "end". A
// mark of an earlier version has no "files" and no file lines.
struct MarkT
{
    std::vector<restorestaging::SwitchStageT> stages;
    std::vector<std::pair<std::u16string, std::u16string>> files;
    std::u16string setFile;
    bool listed = false;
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
        else if (line.rfind("file ", 0) == 0)
        {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || tab + 1 >= line.size())
                return false;
            const std::u16string stage = plat::utf8ToUtf16(line.substr(5, tab - 5));
            if (!knownStage(stage))
                return false;
            mark.files.emplace_back(stage, plat::utf8ToUtf16(line.substr(tab + 1)));
        }
        else if (line == "files")
            mark.listed = true;
        else if (line.rfind("settings ", 0) == 0)
            mark.setFile = plat::utf8ToUtf16(line.substr(9));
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

// Everything the mark commits to is there: each stage's staging folder, each
// copy it names (in the staging, or already in the instrument's folder once
// the stage moves in) and the set. A mark of an earlier version names no
// copies: its stages' folders must be there.
bool stagingWhole(const MarkT& mark)
{
    const std::u16string root = restorestaging::stagingRoot();
    for (const restorestaging::SwitchStageT& stage : mark.stages)
        if (!plat::isDirectory(restorestaging::movingInMark(stage.stage)) &&
            !plat::isDirectory(root + u"\\" + stage.stage))
            return false;
    for (const auto& [stage, name] : mark.files)
    {
        if (plat::fileExists(root + u"\\" + stage + u"\\" + name))
            continue;
        if (!plat::isDirectory(restorestaging::movingInMark(stage)) ||
            !plat::fileExists(restorestaging::stageTarget(stage) + u"\\" + name))
            return false;
    }
    return mark.setFile.empty() || plat::fileExists(restorestaging::settingsFolder() + u"\\" + mark.setFile);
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

// Puts the instrument's files of the stage aside (once) and moves the
// staged copies in: false when cut or a move failed.
bool switchStage(const restorestaging::SwitchStageT& stage, BudgetT& budget)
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
    std::string text = "files\n";
    for (const SwitchStageT& stage : stages)
        text += "stage " + plat::utf16ToUtf8(stage.stage) + "\t" + plat::utf16ToUtf8(stage.keep) + "\n";
    for (const SwitchStageT& stage : stages)
        for (const std::u16string& name : filesIn(stagingRoot() + u"\\" + stage.stage))
        {
            // A name a line of the mark cannot hold is never committed to.
            if (name.find_first_of(u"\r\n") != std::u16string::npos)
                return false;
            if (!syncFile(stagingRoot() + u"\\" + stage.stage + u"\\" + name))
                return false;
            text += "file " + plat::utf16ToUtf8(stage.stage) + "\t" + plat::utf16ToUtf8(name) + "\n";
        }
    if (!setFile.empty() && !syncFile(settingsFolder() + u"\\" + setFile))
        return false;
    if (!setFile.empty())
        text += "settings " + plat::utf16ToUtf8(setFile) + "\n";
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
        if (!switchStage(stage, budget))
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
