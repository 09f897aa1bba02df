/*
 * Copies either one format file or all files of the formats folder, one file per step.
 * startExport() opens the folder pair and deals with the first file itself, so that the steps
 * begin with the second. For a list, handleEntry() settles each file: it asks when the target
 * exists, keeps the answer in m_answer and then copies, skips or cancels. Results are collected in
 * m_run, and onEndTimer() chooses the closing command from them.
 */
#include "app/data/transfer/DamExpFrtStsDlgC.h"

#include "app/data/files/FileNameRules.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFileInFolderDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimerEvtC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
// The answers that DamFileInFolderDlgC::run() is compared with. Another value would land in the
// default branch of handleEntry() and skip the file.
constexpr std::int32_t FRT_ANSWER_CANCEL = 0;
constexpr std::int32_t FRT_ANSWER_COPY = 1;
constexpr std::int32_t FRT_ANSWER_ALL = 2;
constexpr std::int32_t FRT_ANSWER_SKIP = 3;

std::u16string frtFolderOfList()
{
    const FileListC* list = FileListC::existing();
    return list != nullptr && list->getPath() != nullptr ? std::u16string(list->getPath()) : std::u16string();
}

std::u16string frtFormatsFolder()
{
    const char16_t* folder = devGetFormatsFilePath();
    return folder != nullptr ? std::u16string(folder) : std::u16string();
}

// Another data kind gives 0 in place of the suffix text.
TEXT_ID frtSuffix()
{
    return devGetStatusOr(ExportStatusRunC::STATUS_DATA_KIND, 0) == DamExpFrtStsDlgC::KIND_USER_FORMATS
               ? DamExpFrtStsDlgC::SUFFIX_TEXT
               : 0;
}
} // namespace

DamExpFrtStsDlgC::DamExpFrtStsDlgC(DamApplC& application, bool allFiles, const char16_t* extension,
                                   const char16_t* name)
    : UserDialogAdgC(ExportStatusRunC::DIALOG_ID), m_application(application), m_allFiles(allFiles),
      m_name(name != nullptr ? name : u""), m_extension(extension != nullptr ? extension : u""),
      m_targetFolder(frtFolderOfList()), m_index(0), m_stepCount(0), m_answer(FRT_ANSWER_COPY), m_copied(0),
      m_run(*this, frtSuffix(), m_targetFolder)
{
    const FileListC* list = FileListC::existing();
    std::uint16_t number = 0;
    const char16_t* handOver = list != nullptr ? list->getDestination(&number) : nullptr;
    if (!m_allFiles)
    {
        // The hand-over value is the format's index in the format list.
        FormatListC formats(false);
        char16_t path[FileListC::PATH_UNITS] = {};
        // Here a result other than 0 means that the path was found. If it is not, m_sourceName
        // stays empty and copyFormatFile() later ends the run as a failed write.
        if (formats.getFormatPath(number, path, FileListC::PATH_UNITS) != 0)
        {
            const std::u16string full(path);
            // Keeps the part after the last backslash, as the copy works with names inside an
            // opened folder: \Formats\A.FRT gives A.FRT. A path without a backslash is taken
            // whole.
            const std::size_t slash = full.rfind(u'\\');
            m_sourceName = slash == std::u16string::npos ? full : full.substr(slash + 1);
        }
    }
    m_run.setItem(handOver != nullptr ? std::u16string(handOver) : std::u16string());
}

DamExpFrtStsDlgC::~DamExpFrtStsDlgC()
{
    hide();
}

bool DamExpFrtStsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_run.adgetsUsable();
}

void DamExpFrtStsDlgC::activate()
{
    UserDialogAdgC::activate();
    m_run.activate(
        [this] {
            // The list must stand before startExport() looks at it. For a single format the
            // constructor has already found the source name.
            if (m_allFiles)
                listFormatFiles();
            startExport();
        },
        [this] { stepOnce(); });
}

void DamExpFrtStsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    m_run.deactivate();
}

void DamExpFrtStsDlgC::runSteps()
{
    m_run.runSteps([this] { stepOnce(); });
}

void DamExpFrtStsDlgC::stepOnce()
{
    ++m_stepCount;
    nextFile();
    // The 1 avoids a division by zero when there is no list. With four files, startExport()
    // handles the first, the next three steps show 0.25, 0.5 and 0.75, and the fourth finds
    // nothing left and shows 1.
    const std::size_t count = m_files.empty() ? 1 : m_files.size();
    m_run.setProgress(m_run.isDone() ? 1.0f : static_cast<float>(m_stepCount) / static_cast<float>(count));
}

void DamExpFrtStsDlgC::listFormatFiles()
{
    m_files.clear();
    const std::u16string folder = frtFormatsFolder();
    plat::FindFileC find;
    plat::FindDataT found;
    // With an empty folder path the pattern would be \*.FRT and search the root, so no search is
    // made and the list stays empty.
    bool more = !folder.empty() && find.findFirst(folder + u"\\*.FRT", found) == plat::Rc::Ok;
    for (; more; more = find.findNext(found) == plat::Rc::Ok)
    {
        // Folders and names beginning with a dot are left out; the loop header still moves on to
        // the next find.
        if ((found.attributes & plat::FA_DIRECTORY) != 0 || found.name.empty() || found.name[0] == u'.')
            continue;
        m_files.push_back(found.name);
    }
}

void DamExpFrtStsDlgC::startExport()
{
    // Opened before both branches, since the single copy and the list copies use the same pair of
    // folders.
    m_folders.open(frtFormatsFolder(), m_targetFolder);
    if (!m_allFiles)
    {
        // The save dialog asked about an existing file already.
        m_targetName = makePlainFileName(m_name + u"." + m_extension);
        m_run.setItem(m_targetName);
        m_run.setExported();
        copyFormatFile();
        // copyFormatFile() reports a failure through the end state, so done is set only if that is
        // unchanged.
        if (m_run.getEndState() == ExportStatusRunC::STATE_RUNNING)
            m_run.setDone();
        return;
    }
    if (m_files.empty())
    {
        // Done without setExported(): onEndTimer() then ends the run as cancelled.
        m_run.setDone();
        return;
    }
    m_index = 0;
    m_answer = FRT_ANSWER_COPY;
    // The first file is handled here; nextFile() raises the index before it handles another.
    handleEntry();
}

void DamExpFrtStsDlgC::nextFile()
{
    // The single file was already copied in startExport(), so a step has nothing to do but end the
    // run.
    if (!m_allFiles)
    {
        m_run.setDone();
        return;
    }
    ++m_index;
    if (m_index >= m_files.size())
    {
        m_run.setDone();
        return;
    }
    handleEntry();
}

void DamExpFrtStsDlgC::handleEntry()
{
    m_sourceName = m_files[m_index];
    m_targetName = makePlainFileName(m_sourceName);
    m_run.setItem(m_targetName);
    // devFileExist() answers 0 for a file that is there, hence the comparison. It is asked only if
    // the folder pair could not be opened.
    const bool exists = m_folders.isOpen() ? m_folders.targetExists(m_targetName)
                                           : devFileExist(m_targetFolder.c_str(), m_targetName.c_str()) == 0;
    if (exists)
    {
        // After the answer for all files no further question is shown, and existing targets are
        // replaced.
        if (m_answer != FRT_ANSWER_ALL)
        {
            FixStringT shown;
            shown.assignWide(m_targetName.c_str());
            DamFileInFolderDlgC question(shown);
            m_answer = question.run();
        }
    }
    else if (m_answer != FRT_ANSWER_ALL)
    {
        // A new name needs no question, but the answer to an earlier file must not carry over:
        // after a skip, this file would be skipped too.
        m_answer = FRT_ANSWER_COPY;
    }
    switch (m_answer)
    {
    case FRT_ANSWER_CANCEL:
        m_run.setEndState(ExportStatusRunC::STATE_CANCELLED);
        return;
    case FRT_ANSWER_COPY:
    case FRT_ANSWER_ALL:
        // Set before the copy, so that a copy that fails is reported as that failure and not as a
        // cancelled run.
        m_run.setExported();
        copyFormatFile();
        return;
    case FRT_ANSWER_SKIP:
    default:
        return;
    }
}

void DamExpFrtStsDlgC::copyFormatFile()
{
    // No delete first: the copy replaces the target whole or leaves it as it was.
    const plat::Rc rc = m_sourceName.empty() ? plat::Rc::NotFound : m_folders.copy(m_sourceName, m_targetName, false);
    if (rc == plat::Rc::Ok)
    {
        ++m_copied;
        return;
    }
    m_run.setEndState(rc == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                              : ExportStatusRunC::STATE_WRITE_FAILED);
}

CommandC* DamExpFrtStsDlgC::onEndTimer()
{
    // If no copy was begun, because the list was empty or each file was skipped, the run ends as
    // cancelled even though done is set.
    if (!m_run.isExported())
        m_run.setEndState(ExportStatusRunC::STATE_CANCELLED);
    if (m_run.getEndState() != ExportStatusRunC::STATE_RUNNING)
        return m_run.failedEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    if (m_run.isDone())
        return m_run.doneEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    return nullptr;
}

void DamExpFrtStsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!m_run.handleEvent(event, command, [this] { return onEndTimer(); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamExpFrtStsDlgC::filterCommand(CommandC*& command)
{
    // A cancel that the run object takes stops here; other commands go to the base class.
    if (m_run.filterCancel(command))
        return;
    UserDialogAdgC::filterCommand(command);
}
