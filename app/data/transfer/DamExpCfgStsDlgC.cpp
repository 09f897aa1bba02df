/*
 * Exports the configuration set in one go when the dialog is first activated, while a timer of the
 * dialog's own waits for the outcome. activate() checks the stick and calls writeConfigSet(),
 * which leaves its result as end state and done flag in m_run. onEndTimer() reads both at each
 * tick and turns them into the closing command, so the write itself never closes the dialog.
 */
#include "app/data/transfer/DamExpCfgStsDlgC.h"

#include "app/data/manager/DamApplC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/configset/ConfigSetFile.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimerEvtC.h"
#include "platform/FileSystem.h"

namespace
{
std::u16string cfgFolderOfList()
{
    const FileListC* list = FileListC::existing();
    return list != nullptr && list->getPath() != nullptr ? std::u16string(list->getPath()) : std::u16string();
}

std::u16string cfgFileName(const char16_t* name)
{
    // A null name counts as empty and gives ".CFG". A double quote cannot stand in a Windows file
    // name, so A"1 becomes A'1.CFG.
    std::u16string file(name != nullptr ? name : u"");
    for (char16_t& c : file)
        if (c == u'"')
            c = u'\'';
    return file + u".CFG";
}
} // namespace

// The initialisers rely on the declaration order in the class: m_kind and m_targetFolder must be
// set before m_run, which takes both.
DamExpCfgStsDlgC::DamExpCfgStsDlgC(DamApplC& application, const char16_t* name)
    : UserDialogAdgC(ExportStatusRunC::DIALOG_ID), m_application(application), m_targetName(cfgFileName(name)),
      m_targetFolder(cfgFolderOfList()),
      m_kind(devGetStatusOr(ExportStatusRunC::STATUS_DATA_KIND, 0)), m_firstActivation(true), m_ended(false),
      m_endTimer(),
      m_run(*this, m_kind == KIND_CONFIGURATION ? SUFFIX_TEXT : 0, m_targetFolder)
{
    m_run.setItemNarrow("");
    m_endTimer.start(TIMER_MS);
}

DamExpCfgStsDlgC::~DamExpCfgStsDlgC()
{
    m_endTimer.stop();
    hide();
}

bool DamExpCfgStsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_run.adgetsUsable();
}

void DamExpCfgStsDlgC::activate()
{
    UserDialogAdgC::activate();
    devSetStatus(ExportStatusRunC::STATUS_TRANSFER_IDLE, 0);
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    // Starts at 1 so that only a query that returns 0 and reports no free byte counts as a full
    // stick. A query that fails does not stop the export.
    unsigned long bytes = 1;
    if (devHasExtMemFolder() != 0)
        m_run.setEndState(ExportStatusRunC::STATE_STICK_MISSING);
    else if (devGetFreeUsbStickStorage(bytes) == 0 && bytes == 0)
        m_run.setEndState(ExportStatusRunC::STATE_STICK_FULL);
    else if (m_run.getEndState() == ExportStatusRunC::STATE_RUNNING)
        writeConfigSet();
}

void DamExpCfgStsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    devSetStatus(ExportStatusRunC::STATUS_TRANSFER_IDLE, 1);
}

void DamExpCfgStsDlgC::writeConfigSet()
{
    const std::u16string temp = std::u16string(devGetRemovableMemoryPath()) + u"\\data.tmp";
    const std::u16string target = m_targetFolder + u"\\" + m_targetName;
    m_run.setExported();
    GsiPrintfOutputHelperC* output = openConfigSetOutput(temp.c_str());
    if (output == nullptr || exportConfigSetHeader(output) != 0 || exportConfigSetValues(output) != 0)
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
    // The output is closed before the copy below reads the same file.
    closeConfigSetOutput();
    // The copy replaces an existing file whole or leaves it; a failed copy
    // is the export's failure, never a success.
    const plat::Rc rc = plat::copyFile(temp, target, false);
    if (rc != plat::Rc::Ok)
        m_run.setEndState(rc == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                                  : ExportStatusRunC::STATE_WRITE_FAILED);
    m_run.setProgress(1.0f);
    // Done is set after a failure too; onEndTimer() looks at the end state first, so the failure
    // wins.
    m_run.setDone();
    plat::deleteFile(temp);
}

CommandC* DamExpCfgStsDlgC::onEndTimer()
{
    if (m_run.getEndState() != ExportStatusRunC::STATE_RUNNING)
    {
        m_endTimer.stop();
        m_ended = true;
        return m_run.failedEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    }
    if (m_run.isDone())
    {
        m_endTimer.stop();
        m_ended = true;
        return m_run.doneEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    }
    // Neither failed nor done: the timer runs on and the next tick asks again.
    return nullptr;
}

void DamExpCfgStsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // m_ended and the running check keep a late tick from producing a second closing command. A
    // tick that arrives with a command already set is passed on as well.
    if (timer != nullptr && command == nullptr && !m_ended && m_endTimer.isRunning() &&
        timer->getTimerId() == m_endTimer.getId())
    {
        command = onEndTimer();
        return;
    }
    // The run object gets an end handler without a command, because here the closing command comes
    // from onEndTimer() alone.
    if (!m_run.handleEvent(event, command, [] { return static_cast<CommandC*>(nullptr); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamExpCfgStsDlgC::filterCommand(CommandC*& command)
{
    if (m_run.filterCancel(command))
        return;
    UserDialogAdgC::filterCommand(command);
}
