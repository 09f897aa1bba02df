#include "app/storage/RestoreStaging.h"

#include <vector>

#include "app/framework/DevFacade.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

namespace
{
std::u16string orDefault(const char16_t* path, const std::u16string& fallback)
{
    return path != nullptr && *path != 0 ? std::u16string(path) : fallback;
}

std::u16string internalRoot()
{
    return orDefault(devGetInternalMemoryPath(), u"\\Internal Memory");
}

// The plain files of the folder.
std::vector<std::u16string> filesIn(const std::u16string& folder)
{
    std::vector<std::u16string> names;
    plat::FindFileC find;
    plat::FindDataT entry;
    for (plat::Rc rc = find.findFirst(folder + u"\\*", entry); rc == plat::Rc::Ok; rc = find.findNext(entry))
        if (!entry.name.empty() && entry.name[0] != u'.' &&
            (entry.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) == 0)
            names.push_back(entry.name);
    find.close();
    return names;
}

// Moves every file of the folder into the target, replacing what is there.
void moveAll(const std::u16string& from, const std::u16string& to)
{
    for (const std::u16string& name : filesIn(from))
        if (plat::moveFile(from + u"\\" + name, to + u"\\" + name, true) != plat::Rc::Ok)
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: %s not moved back",
                              plat::wideToAnsi(name).c_str());
}
} // namespace

namespace restorestaging
{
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

void recoverInterrupted()
{
    const std::u16string root = stagingRoot();
    if (!plat::isDirectory(root))
        return;
    for (const std::u16string stage : {u"DB", u"Formats", u"System"})
    {
        const std::u16string staging = root + u"\\" + stage;
        const std::u16string aside = staging + u"-old";
        const std::u16string target = stageTarget(stage);
        if (plat::isDirectory(movingInMark(stage)))
        {
            // Every file of the instrument was aside: the checked copies
            // complete the stage.
            moveAll(staging, target);
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: stage %s completed",
                              plat::wideToAnsi(stage).c_str());
        }
        else if (plat::isDirectory(aside))
        {
            // Cut while the files went aside: they come back, the stage is undone.
            moveAll(aside, target);
            plat::debugOutput(__FILE__, "RestoreStaging", "interrupted restore: stage %s undone",
                              plat::wideToAnsi(stage).c_str());
        }
    }
    plat::removeDirectoryTree(root);
}
} // namespace restorestaging
