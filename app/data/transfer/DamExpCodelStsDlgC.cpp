/*
 * Exports the code list in small steps that the run object drives. prepare() points the shared
 * output object at the scratch file and creates the writer, and each step() writes a piece, until
 * the last one adds the end character and copies the file to its target. step() reports only
 * through the end state, the done flag and the progress in m_run, from which onEndTimer() later
 * derives the closing command. finishRun() must follow the steps, since it releases the writer and
 * the scratch file they use.
 */
#include "app/data/transfer/DamExpCodelStsDlgC.h"

#include "app/data/files/FileNameRules.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/framework/DevFacade.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "platform/FileSystem.h"

namespace
{
constexpr const char16_t* CODEL_TEMPORARY_NAME = u"\\data.tmp";
constexpr char CODEL_END_OF_TEXT = 26;

std::u16string codelFolderOfList()
{
    const FileListC* list = FileListC::existing();
    return list != nullptr && list->getPath() != nullptr ? std::u16string(list->getPath()) : std::u16string();
}
} // namespace

DamExpCodelStsDlgC::DamExpCodelStsDlgC(DamApplC& application, const char16_t* extension, const char16_t* name)
    : UserDialogAdgC(ExportStatusRunC::DIALOG_ID), m_application(application), m_targetFolder(codelFolderOfList()),
      m_total(0), m_run(*this, SUFFIX_TEXT, m_targetFolder)
{
    // The dialog shows the name as handed over, while the target name goes through
    // makePlainFileName(). CODES with the extension XML is passed to it as CODES.XML; null
    // arguments count as empty.
    const std::u16string base = name != nullptr ? name : u"";
    m_run.setItem(base);
    m_targetName = makePlainFileName(base + u"." + (extension != nullptr ? extension : u""));
    const char16_t* memory = devGetRemovableMemoryPath();
    m_temporaryPath = std::u16string(memory != nullptr ? memory : u"") + CODEL_TEMPORARY_NAME;
}

DamExpCodelStsDlgC::~DamExpCodelStsDlgC()
{
    hide();
    m_writer.reset();
}

bool DamExpCodelStsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_run.adgetsUsable();
}

void DamExpCodelStsDlgC::activate()
{
    UserDialogAdgC::activate();
    m_run.activate(
        [this] { prepare(); },
        [this] { step(); });
    // Cleans up only after a run that was prepared and has stopped. While steps are still running,
    // finishRun() would take the writer away from them.
    if (m_writer != nullptr && !m_run.isRunning())
        finishRun();
}

void DamExpCodelStsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    m_run.deactivate();
}

void DamExpCodelStsDlgC::prepare()
{
    m_targetPath = m_targetFolder + u"\\" + m_targetName;
    // An output object left from earlier use is released before the old scratch file is deleted
    // and the path is set anew, so the export starts with an empty file.
    GsiPrintfOutputHelperC::CleanUp();
    devDeleteFile(m_temporaryPath.c_str(), true);
    if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
    {
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(m_temporaryPath.c_str());
    }
    m_writer = std::make_unique<IdexWriterC>(nullptr, IdexWriterC::KIND_CODE_LIST);
    // Read once, as the fixed divisor for the progress in step().
    m_total = m_writer->getCodeCount();
}

void DamExpCodelStsDlgC::runSteps()
{
    m_run.runSteps([this] { step(); });
    finishRun();
}

short DamExpCodelStsDlgC::writerStep()
{
    // Without a writer, before prepare() or after finishRun(), a step counts as failed and ends
    // the run instead of using a null pointer.
    return m_writer != nullptr ? m_writer->step() : IdexWriterC::STEP_FAILED;
}

void DamExpCodelStsDlgC::step()
{
    const short result = writerStep();
    if (result == IdexWriterC::STEP_FAILED)
    {
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    if (result == IdexWriterC::STEP_DONE)
    {
        // A line holding just the end character closes the file. It must be written before the
        // copy, and a failure here fails the export with the target untouched.
        char* line = outputLineBuffer();
        line[0] = CODEL_END_OF_TEXT;
        line[1] = '\0';
        if (writeOutputLineWithStatus() != OUTPUT_STATUS_OK)
        {
            m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
            return;
        }
        const plat::Rc copied = plat::copyFile(m_temporaryPath, m_targetPath, false);
        if (copied != plat::Rc::Ok)
        {
            // A full disk keeps its own end state; every other copy error is reported as a failed
            // write.
            m_run.setEndState(copied == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                                            : ExportStatusRunC::STATE_WRITE_FAILED);
            return;
        }
        // Reached only after the copy succeeded, so the done flag stands for a complete target
        // file.
        m_run.setExported();
        m_run.setDone();
        m_run.setProgress(1.0f);
        return;
    }
    // With no code at all the bar stays empty until the file is done.
    const std::int32_t written = m_writer != nullptr ? m_writer->getWrittenCount() : 0;
    // The casts keep the fraction: 50 of 200 codes give 0.25, where an integer division would give
    // 0.
    m_run.setProgress(m_total > 0 ? static_cast<float>(written) / static_cast<float>(m_total) : 0.0f);
}

void DamExpCodelStsDlgC::finishRun()
{
    GsiPrintfOutputHelperC::CleanUp();
    devDeleteFile(m_temporaryPath.c_str(), true);
    m_writer.reset();
}

CommandC* DamExpCodelStsDlgC::onEndTimer()
{
    if (m_run.getEndState() != ExportStatusRunC::STATE_RUNNING)
    {
        // The closing command is fetched first and returned once the output object is released.
        CommandC* next = m_run.failedEnd(m_application, EXPORT_DIALOG_ARGUMENT);
        // The partial file was data.tmp, gone already; the target was never touched.
        if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
            output->DeleteCurrFile();
        GsiPrintfOutputHelperC::CleanUp();
        return next;
    }
    if (m_run.isDone())
        return m_run.doneEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    // The run is still going on, so no command is given and the dialog stays open.
    return nullptr;
}

void DamExpCodelStsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // onEndTimer() is reached through the run object; the base class sees just the events that the
    // run object does not take.
    if (!m_run.handleEvent(event, command, [this] { return onEndTimer(); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamExpCodelStsDlgC::filterCommand(CommandC*& command)
{
    if (m_run.filterCancel(command))
        return;
    UserDialogAdgC::filterCommand(command);
}
