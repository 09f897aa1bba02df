/*
 * Moves road data between the current job and a folder on the USB stick. The direction list
 * decides which kinds and which file name are offered; startTransfer() checks the stick and the
 * folder, then hands the chosen kind to download() or upload(), which call RodRoadFileC for the
 * file work and show the result. m_folderPath is set by startTransfer(), so the transfer methods
 * depend on it having run. m_running marks a transfer in progress and is cleared before the result
 * is shown.
 */
#include "app/programs/iproad/RodTransmitDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodRunMsgBoxC.h"
#include "app/programs/iproad/RodTsmtFailedMsgBoxC.h"
#include "app/programs/iproad/RodTsmtSuccessMsgBoxC.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/FileSystem.h"

namespace
{
// Wide paths of the instrument hold at most 127 characters.
constexpr std::size_t RODTSMT_PATH_MAX = 127;

// Tells the user how a transfer ended, once it has.
void showTransferResult(RodRoadFileC::ResultT result)
{
    if (result == RodRoadFileC::ROD_FILE_OK)
    {
        RodTsmtSuccessMsgBoxC box;
        box.run();
    }
    else
    {
        RodTsmtFailedMsgBoxC box;
        box.run();
    }
}
} // namespace

// Two commands separate the handling: start and the direction entries carry m_userCommand and are
// answered in onUserCommand(), leave carries m_command and is answered in onCommand().
RodTransmitDlgC::RodTransmitDlgC()
    : RodDataDlgC(DIALOG_ID), m_running(0), m_recordCounter(0), m_command(static_cast<std::uint16_t>(DIALOG_ID), -1),
      m_userCommand(CMD_KIND_USER, 0)
{
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(START_SOFTKEY, &m_userCommand);
    m_softkeys->addSoftkey(LEAVE_SOFTKEY, &m_command);
    m_directionList = new SelectionListAdgC(DIRECTION_LIST);
    m_directionList->addItemTextId(UPLOAD_TEXT, &m_userCommand);
    m_directionList->addItemTextId(DOWNLOAD_TEXT, &m_userCommand);
    // Entry 1 is the download. The selection must stand before refillKindLists(), which reads it
    // to fill the other two lists.
    m_directionList->setSelectionAndInitial(1);
    m_deviceList = new SelectionListAdgC(DEVICE_LIST);
    m_deviceList->addItemTextId(STICK_TEXT, nullptr);
    m_deviceList->setSelectionAndInitial(0);
    m_kindList = new SelectionListAdgC(KIND_LIST);
    m_fileList = new SelectionListAdgC(FILE_LIST);
    refillKindLists();
    rodCurrentJobName(m_jobName);
}

RodTransmitDlgC::~RodTransmitDlgC()
{
    hide();
    delete m_fileList;
    delete m_kindList;
    delete m_deviceList;
    delete m_directionList;
    delete m_softkeys;
}

bool RodTransmitDlgC::areAdgetsUsable() const
{
    return m_softkeys->isUsable() && m_directionList->isUsable() && m_deviceList->isUsable() &&
           m_kindList->isUsable() && m_fileList->isUsable();
}

void RodTransmitDlgC::clearList(SelectionListAdgC* list)
{
    // The index is tested before it is lowered, so the body sees MAX_ITEMS - 1 down to 0. Going
    // downwards, a removal cannot shift an entry that is still to be visited.
    for (int i = SelectionListAdgC::MAX_ITEMS; i-- > 0;)
        if (list->isItemUsed(static_cast<std::uint16_t>(i)))
            list->removeItem(static_cast<std::uint16_t>(i));
}

// The same place in the kind list means different kinds: entry 1 is the principal points for an
// upload but the stake results for a download. Old entries therefore go first, and the selection
// returns to 0. With no known direction both lists stay empty.
void RodTransmitDlgC::refillKindLists()
{
    clearList(m_kindList);
    clearList(m_fileList);
    switch (m_directionList->getSelectedTextId())
    {
    case UPLOAD_TEXT:
        for (TEXT_ID id : {FIXED_POINTS_TEXT, PRINCIPAL_POINTS_TEXT})
            m_kindList->addItemTextId(id, nullptr);
        m_fileList->addItemTextId(UPLOAD_FILE_TEXT, nullptr);
        break;
    case DOWNLOAD_TEXT:
        for (TEXT_ID id : {FIXED_POINTS_TEXT, STAKE_RESULTS_TEXT, CROSS_SECTIONS_TEXT, PRINCIPAL_POINTS_TEXT})
            m_kindList->addItemTextId(id, nullptr);
        m_fileList->addItemTextId(DOWNLOAD_FILE_TEXT, nullptr);
        break;
    default:
        return;
    }
    m_kindList->setSelectionAndInitial(0);
    m_fileList->setSelectionAndInitial(0);
}

void RodTransmitDlgC::choose(std::uint16_t direction, std::uint16_t kind)
{
    // The order counts: refilling reads the direction and resets the kind to 0, so the kind is set
    // last. choose(1, 2) selects the download of the cross sections.
    m_directionList->setSelectionAndInitial(direction);
    refillKindLists();
    m_kindList->setSelectionAndInitial(kind);
}

void RodTransmitDlgC::onCommand(CommandC*& command)
{
    if (command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == LEAVE_SOFTKEY)
        answer(command, VALUE_MAIN_MENU);
}

void RodTransmitDlgC::onUserCommand(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    if (from == m_directionList)
    {
        // A new direction makes the listed kinds stale, so they are rebuilt at once and the
        // command is used up here.
        refillKindLists();
        rodReplaceWithNop(command);
        return;
    }
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == START_SOFTKEY)
    {
        startTransfer();
        rodReplaceWithNop(command);
    }
}

// Returns 0 when a transfer is already running, the operator gives up or the folder cannot be
// used. The outcome of the transfer itself is not in the return value: 1 also follows a failed
// file or a declined overwrite, which the user learns from the boxes.
int RodTransmitDlgC::startTransfer()
{
    if (m_running != 0)
    {
        devBeepAlarm();
        return 0;
    }
    // The stick (the one device offered), asked again as long as the
    // operator wants.
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        const int answer = box.run();
        if (answer == 0)
            return 0;
        // Answer 1 looks for the stick again. Any answer other than 0 and 1 goes on without it
        // being found, and the storage and folder checks below then decide.
        if (answer != 1)
            break;
    }
    // The free size is only asked (the files are small); a failed question
    // is a stick that takes nothing. A folder that exists is no error, a
    // file or a link in its place is.
    unsigned long freeBytes = 0;
    m_folderPath = RodRoadFileC::folderPath();
    // Evaluated left to right: the folder is made only after the stick has answered and the path
    // is known to fit, and only then is it checked to be a real directory.
    if (devGetFreeUsbStickStorage(freeBytes) != 0 || m_folderPath.size() > RODTSMT_PATH_MAX ||
        devMakeDir(m_folderPath.c_str()) != 0 || !plat::isDirectory(m_folderPath))
    {
        USBNoSpaceDlgC box;
        box.run();
        return 0;
    }
    const bool uploading = m_directionList->getSelectedTextId() == UPLOAD_TEXT;
    switch (m_kindList->getSelectedTextId())
    {
    case FIXED_POINTS_TEXT:
        m_running = 1;
        uploading ? uploadFixedPoints() : downloadFixedPoints();
        break;
    case STAKE_RESULTS_TEXT:
        m_running = 1;
        // These kinds are only listed for a download; for an upload nothing is done.
        if (!uploading)
            downloadStakeResults();
        break;
    case CROSS_SECTIONS_TEXT:
        m_running = 1;
        if (!uploading)
            downloadCrossSectionPoints();
        break;
    case PRINCIPAL_POINTS_TEXT:
        m_running = 1;
        uploading ? uploadPrincipalPoints() : downloadPrincipalPoints();
        break;
    default:
        break;
    }
    m_running = 0;
    return 1;
}

// Writes one kind of the job's records to a file named after the kind and the time. The result
// starts as unwritable, so a clock that cannot be read ends in the failure box like any other
// failure.
void RodTransmitDlgC::download(RodRoadFileC::KindT kind)
{
    m_recordCounter = 0;
    char hour = 0, minute = 0, second = 0;
    RodRoadFileC::ResultT result = RodRoadFileC::ROD_FILE_UNWRITABLE;
    // Without the time there is no file name.
    if (devGetMirtTime(hour, minute, second) == 0)
    {
        m_filePath = m_folderPath + u"\\" + RodRoadFileC::downloadName(kind, hour, minute, second);
        int lines = 0;
        // Lives only inside this block, so the busy state has ended before the result box waits
        // for the user.
        BusyStateGuardC busy;
        result = RodRoadFileC::download(kind, m_filePath, m_jobName, lines);
        m_recordCounter = static_cast<std::uint16_t>(lines);
    }
    m_running = 0;
    showTransferResult(result);
}

// Existing records of the kind are replaced only after the answer 1; any other answer ends the
// upload with the job untouched. Without such records no question is asked and replace stays
// false.
void RodTransmitDlgC::upload(RodRoadFileC::KindT kind)
{
    bool replace = false;
    if (RodRoadFileC::hasRecords(kind, m_jobName))
    {
        RodOverWriteMsgBoxC question;
        if (question.run() != 1)
        {
            m_running = 0;
            return;
        }
        replace = true;
    }
    {
        // The box is run and destroyed in its own block before the file is read.
        RodRunMsgBoxC running;
        running.run();
    }
    m_filePath = m_folderPath + u"\\" + RodRoadFileC::uploadName(kind);
    int stored = 0;
    RodRoadFileC::ResultT result = RodRoadFileC::ROD_FILE_MISSING;
    {
        BusyStateGuardC busy;
        result = RodRoadFileC::upload(kind, m_filePath, m_jobName, replace, stored);
    }
    m_running = 0;
    showTransferResult(result);
}

bool RodTransmitDlgC::deleteAllPrincipalPoints()
{
    BusyStateGuardC busy;
    // Gone only once the commit holds.
    FSWriteTransactionC whole(nullptr, {});
    // The commit is reached only if deleteAll() succeeded; otherwise the transaction goes out of
    // scope uncommitted.
    return RodRoadFileC::deleteAll(RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS, m_jobName) && whole.commit();
}

bool RodTransmitDlgC::deleteAllFixedPoints()
{
    BusyStateGuardC busy;
    // Gone only once the commit holds.
    FSWriteTransactionC whole(nullptr, {});
    return RodRoadFileC::deleteAll(RodRoadFileC::ROD_FILE_FIXED_POINTS, m_jobName) && whole.commit();
}
