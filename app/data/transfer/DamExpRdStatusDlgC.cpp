/*
 * Exports one road or all roads of the registry, each into its own file, one element per step.
 * countElements() sums the records for the progress bar and looks for the single road, and
 * startExport() then chooses the first road, opens the scratch file and writes the header.
 * writeStep() goes on element by element; at the end of a road it copies the scratch file to the
 * target and has nextRoad() choose the following one. m_answer carries the overwrite decision from
 * road to road, and m_lastResult carries the result of an element written ahead. The end state and
 * done flag in m_run tell onEndTimer() how to close.
 */
#include "app/data/transfer/DamExpRdStatusDlgC.h"

#include <cstring>

#include "app/data/files/FileNameRules.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFileInFolderDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSR3dItemC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "platform/FileSystem.h"

namespace
{
// The answers that DamFileInFolderDlgC::run() is compared with. SKIP also serves as the start
// value of the search loop in nextRoad().
constexpr std::int32_t ROAD_ANSWER_CANCEL = 0;
constexpr std::int32_t ROAD_ANSWER_WRITE = 1;
constexpr std::int32_t ROAD_ANSWER_ALL = 2;
constexpr std::int32_t ROAD_ANSWER_SKIP = 3;
constexpr const char16_t* ROAD_TEMPORARY_NAME = u"\\data.tmp";
constexpr char ROAD_END_OF_TEXT = 26;

std::u16string roadFolderOfList()
{
    const FileListC* list = FileListC::existing();
    return list != nullptr && list->getPath() != nullptr ? std::u16string(list->getPath()) : std::u16string();
}

TEXT_ID roadSuffix()
{
    return devGetStatusOr(ExportStatusRunC::STATUS_DATA_KIND, 0) == DamExpRdStatusDlgC::KIND_ROADS
               ? DamExpRdStatusDlgC::SUFFIX_TEXT
               : 0;
}

std::u16string roadWide(const char* text)
{
    std::u16string out;
    // The step through unsigned char matters where char is signed: the byte 0xE4 becomes 0x00E4,
    // not 0xFFE4. A null text gives an empty string.
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return out;
}
} // namespace

DamExpRdStatusDlgC::DamExpRdStatusDlgC(DamApplC& application, bool allRoads, const char16_t* extension,
                                       const char16_t* name)
    : UserDialogAdgC(ExportStatusRunC::DIALOG_ID), m_application(application), m_allRoads(allRoads), m_roadName{},
      m_name(name != nullptr ? name : u""), m_extension(extension != nullptr ? extension : u""),
      m_targetFolder(roadFolderOfList()), m_roadCount(0), m_roadIndex(0), m_found(false), m_answer(ROAD_ANSWER_WRITE),
      m_finished(0), m_total(0), m_lastResult(ExportAlnObjC::ELEMENT_WRITTEN), m_written(0),
      m_run(*this, roadSuffix(), m_targetFolder)
{
    const FileListC* list = FileListC::existing();
    const char16_t* handOver = list != nullptr ? list->getDestination() : nullptr;
    std::size_t length = 0;
    while (handOver != nullptr && handOver[length] != u'\0')
        ++length;
    // A name that does not fit with its terminator is not cut, since a shortened name could match
    // another road. m_roadName then stays empty.
    if (length > 0 && length < sizeof m_roadName)
        devWCharToAscii(handOver, m_roadName, static_cast<unsigned short>(sizeof m_roadName - 1));
    m_run.setItemNarrow(m_roadName);
    const char16_t* memory = devGetRemovableMemoryPath();
    m_temporaryPath = std::u16string(memory != nullptr ? memory : u"") + ROAD_TEMPORARY_NAME;
    // Without wrapping, next() fails after the last road, which is what ends the loops over the
    // iterator.
    m_roads.setWrapAround(false);
}

DamExpRdStatusDlgC::~DamExpRdStatusDlgC()
{
    hide();
    m_writer.reset();
}

bool DamExpRdStatusDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_run.adgetsUsable();
}

void DamExpRdStatusDlgC::activate()
{
    UserDialogAdgC::activate();
    m_run.activate(
        [this] {
            // Must come before startExport(), which relies on m_found to tell whether the single
            // road exists.
            countElements();
            startExport();
        },
        [this] { stepAndShow(); });
}

void DamExpRdStatusDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    // While the steps are running the scratch file is in use, so neither the run nor the file is
    // touched.
    if (m_run.isRunning())
        return;
    m_run.deactivate();
    devDeleteFile(m_temporaryPath.c_str(), true);
}

void DamExpRdStatusDlgC::runSteps()
{
    m_run.runSteps([this] { stepAndShow(); });
}

void DamExpRdStatusDlgC::stepAndShow()
{
    writeStep();
    const std::int32_t position = m_writer != nullptr ? m_writer->getRecordsDone() : 0;
    // The 1 avoids a division by zero when no records were counted. With roads of 100 and 300
    // records, record 50 of the second gives (100 + 50) / 400 = 0.375.
    const std::int32_t total = m_total > 0 ? m_total : 1;
    m_run.setProgress(m_run.isDone() ? 1.0f : static_cast<float>(m_finished + position) / static_cast<float>(total));
}

void DamExpRdStatusDlgC::countElements()
{
    m_total = 0;
    m_found = false;
    if (!m_roads.start(false))
        return;
    // One round at most: the iterator does not wrap.
    do
    {
        const char* name = m_roads.getCurrent();
        // In a do-while loop, continue goes to the condition, so next() still moves on past an
        // entry without a name.
        if (name == nullptr)
            continue;
        if (m_allRoads)
        {
            const int n = countAlignmentRecords(name);
            // A count below zero adds nothing, so that it cannot shrink the total.
            m_total += n > 0 ? n : 0;
        }
        else if (std::strcmp(name, m_roadName) == 0)
        {
            const int n = countAlignmentRecords(name);
            m_total += n > 0 ? n : 0;
            m_found = true;
            // A single road needs no further search, and the total then holds its records alone.
            break;
        }
    } while (m_roads.next());
}

bool DamExpRdStatusDlgC::takeRoadOfIterator()
{
    const char* name = m_roads.getCurrent();
    if (name == nullptr)
        return false;
    // strncpy() leaves no terminator when the name fills the space, so the last byte is set
    // explicitly.
    std::strncpy(m_roadName, name, sizeof m_roadName - 1);
    m_roadName[sizeof m_roadName - 1] = '\0';
    // The job's name becomes a file name in the chosen folder: a plain name only.
    m_targetName = makePlainFileName(roadWide(m_roadName) + u"." + m_extension);
    return true;
}

bool DamExpRdStatusDlgC::roadsRemain() const
{
    // The index starts at 0: with three roads this is true at index 1 and false at index 2.
    return m_roadIndex + 1 < m_roadCount;
}

// Moves the iterator and the index together and takes over the road's name and target name. False
// means that no road is left or that the entry has no name.
bool DamExpRdStatusDlgC::advance()
{
    if (!roadsRemain() || !m_roads.next())
        return false;
    ++m_roadIndex;
    return takeRoadOfIterator();
}

void DamExpRdStatusDlgC::askForRoad()
{
    // devFileExist() answers 0 for a file that is there.
    if (devFileExist(m_targetFolder.c_str(), m_targetName.c_str()) == 0)
    {
        if (m_answer != ROAD_ANSWER_ALL)
        {
            FixStringT shown;
            shown.assignWide(m_targetName.c_str());
            DamFileInFolderDlgC question(shown);
            m_answer = question.run();
        }
    }
    else if (m_answer != ROAD_ANSWER_ALL)
    {
        // No file is in the way, so an earlier single answer is replaced by write; only the answer
        // for all roads outlives a road.
        m_answer = ROAD_ANSWER_WRITE;
    }
}

void DamExpRdStatusDlgC::openRoad()
{
    m_targetPath = m_targetFolder + u"\\" + m_targetName;
    // The target stays until the whole road can replace it; only the scratch file starts anew.
    GsiPrintfOutputHelperC::CleanUp();
    devDeleteFile(m_temporaryPath.c_str(), true);
    if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
    {
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(m_temporaryPath.c_str());
    }
    // The status is checked once, at the end of a road. A failure left from earlier output would
    // otherwise fail this road as well.
    setOutputStatus(OUTPUT_STATUS_OK);
    // The writer is made for the road in m_roadName, so the name must be taken from the iterator
    // before openRoad() is called.
    m_writer = std::make_unique<ExportAlnObjC>(m_roadName);
    m_lastResult = ExportAlnObjC::ELEMENT_WRITTEN;
}

void DamExpRdStatusDlgC::startExport()
{
    m_roads.setWrapAround(false);
    // countElements() has moved the iterator, so it is started again to stand on the first road.
    const bool any = m_roads.start(false);
    m_roadCount = any ? m_roads.getCount() : 0;
    m_roadIndex = 0;
    if (!m_allRoads)
    {
        // The road is gone from the registry: nothing is written.
        if (!m_found)
        {
            m_run.setEndState(ExportStatusRunC::STATE_START_FAILED);
            return;
        }
        // A single road is stored under the name given to the constructor, not under its own name
        // as in a run over all roads.
        m_targetName = makePlainFileName(m_name + u"." + m_extension);
        m_run.setExported();
        openRoad();
    }
    else
    {
        if (!any || !takeRoadOfIterator())
        {
            // Nothing was marked as exported, so onEndTimer() reports an end with nothing
            // exported.
            m_run.setDone();
            return;
        }
        askForRoad();
        // Passes over skipped roads until one is to be written, the operator cancels or the roads
        // run out. In the last case the answer is still SKIP, which the check further down turns
        // into done.
        while (m_answer == ROAD_ANSWER_SKIP && advance())
            askForRoad();
        if (m_answer == ROAD_ANSWER_CANCEL)
        {
            m_run.setEndState(ExportStatusRunC::STATE_NOTHING_EXPORTED);
            return;
        }
        if (m_answer == ROAD_ANSWER_SKIP)
        {
            m_run.setDone();
            return;
        }
        m_run.setExported();
        openRoad();
    }
    if (!startWriter())
    {
        m_run.setEndState(ExportStatusRunC::STATE_START_FAILED);
        return;
    }
    m_run.setItemNarrow(m_roadName);
    // The first element is written as part of the start. A failure or a very short road can
    // therefore end here, before the first regular step.
    writeStep();
}

bool DamExpRdStatusDlgC::startWriter()
{
    return m_writer != nullptr && m_writer->writeHeader();
}

short DamExpRdStatusDlgC::writeNextElement()
{
    // A missing writer counts as an element error, which ends the run as a failed write.
    return m_writer != nullptr ? m_writer->writeNextElement() : ExportAlnObjC::ELEMENT_ERROR;
}

// Writes one element. If that was the last of the road, the same call also completes the file,
// copies it to the target and prepares the next road with its header and first element.
void DamExpRdStatusDlgC::writeStep()
{
    // A road whose first element ended it is complete without another call.
    const short result = m_lastResult == ExportAlnObjC::ELEMENTS_DONE ? m_lastResult : writeNextElement();
    // The kept result is used up here; otherwise a finished road would be completed again at the
    // next step.
    m_lastResult = ExportAlnObjC::ELEMENT_WRITTEN;
    if (result == ExportAlnObjC::ELEMENT_ERROR)
    {
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    if (result != ExportAlnObjC::ELEMENTS_DONE)
        return;
    // The records of a completed road move into m_finished, because the writer of the next road
    // counts from its own start.
    if (m_writer->isAtLastRecord())
        m_finished += m_writer->getRecordsDone();
    char* line = outputLineBuffer();
    // The end character goes out as a line of its own before the status check, so the check covers
    // it too.
    line[0] = ROAD_END_OF_TEXT;
    line[1] = '\0';
    writeOutputLine();
    // A scratch file that could not be written whole never replaces the target.
    if (getOutputStatus() != OUTPUT_STATUS_OK)
    {
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    const plat::Rc copied = plat::copyFile(m_temporaryPath, m_targetPath, false);
    if (copied != plat::Rc::Ok)
    {
        m_run.setEndState(copied == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                                        : ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    // Counts roads whose target file is complete.
    ++m_written;
    // When no road follows, nextRoad() has already set the done flag or the end state.
    if (!nextRoad())
        return;
    if (!startWriter())
    {
        m_run.setEndState(ExportStatusRunC::STATE_START_FAILED);
        return;
    }
    const short first = writeNextElement();
    if (first == ExportAlnObjC::ELEMENT_ERROR)
    {
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    // If this first element already ended the road, the next step completes the file without
    // asking the writer again. Otherwise that step goes on with the second element.
    m_lastResult = first;
    m_run.setItemNarrow(m_roadName);
}

bool DamExpRdStatusDlgC::nextRoad()
{
    if (!m_allRoads)
    {
        m_run.setDone();
        return false;
    }
    // After the answer for all roads the next one is opened without a question.
    if (m_answer == ROAD_ANSWER_ALL)
    {
        if (!advance())
        {
            m_run.setDone();
            return false;
        }
        openRoad();
        return true;
    }
    if (!roadsRemain())
    {
        m_run.setDone();
        return false;
    }
    // The current road is already written, so the search must advance before it asks. Starting
    // with SKIP enters the loop, and if no road can be taken it stays SKIP and ends the run as
    // done.
    m_answer = ROAD_ANSWER_SKIP;
    while (m_answer == ROAD_ANSWER_SKIP && advance())
        askForRoad();
    if (m_answer == ROAD_ANSWER_CANCEL)
    {
        // Files of roads copied before the cancel stay in the folder.
        m_run.setEndState(ExportStatusRunC::STATE_NOTHING_EXPORTED);
        return false;
    }
    if (m_answer == ROAD_ANSWER_SKIP)
    {
        m_run.setDone();
        return false;
    }
    m_run.setExported();
    openRoad();
    return true;
}

CommandC* DamExpRdStatusDlgC::onEndTimer()
{
    // Covers runs in which there was no road or each one was skipped: done is set, but no file was
    // begun.
    if (!m_run.isExported())
        m_run.setEndState(ExportStatusRunC::STATE_NOTHING_EXPORTED);
    if (m_run.getEndState() != ExportStatusRunC::STATE_RUNNING)
    {
        CommandC* next = m_run.failedEnd(m_application, EXPORT_DIALOG_ARGUMENT);
        // Only the scratch file is the output object's: the targets are whole.
        if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
            output->DeleteCurrFile();
        GsiPrintfOutputHelperC::CleanUp();
        devDeleteFile(m_temporaryPath.c_str(), true);
        return next;
    }
    if (m_run.isDone())
    {
        // The scratch file is not deleted here; deactivate() does that once the run has stopped.
        GsiPrintfOutputHelperC::CleanUp();
        return m_run.doneEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    }
    return nullptr;
}

void DamExpRdStatusDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The run object decides when onEndTimer() is called; events it does not take go to the base
    // class.
    if (!m_run.handleEvent(event, command, [this] { return onEndTimer(); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamExpRdStatusDlgC::filterCommand(CommandC*& command)
{
    if (m_run.filterCancel(command))
        return;
    UserDialogAdgC::filterCommand(command);
}
