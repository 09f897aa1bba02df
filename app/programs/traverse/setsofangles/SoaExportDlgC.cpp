/*
 * Lets the user pick a file kind and an angle resolution and writes that file to the USB stick.
 * Softkey commands reach filterCommand, which either answers the program or calls exportSoaFiles;
 * that checks stick, space and folder before runWriter does the writing and reports the result.
 * Closing is left to the program, which reacts to the value that answer sends.
 */
#include "app/programs/traverse/setsofangles/SoaExportDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"
#include "app/programs/traverse/setsofangles/SoaTextFiles.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBXFoundDlgC.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace
{
constexpr const char16_t* SOAEXPORT_FOLDER = u"\\Soa";
// The order is that of the list entries, so a selection index picks its kind here; each kind also
// serves as the text id of its entry.
constexpr int SOAEXPORT_KINDS[4] = {SOA_FILE_STATIONS, SOA_FILE_TARGETS, SOA_FILE_MEASUREMENTS, SOA_FILE_RESULTS};
} // namespace

SoaExportDlgC::SoaExportDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_running(0), m_lines(0), m_command(DIALOG_ID, 0),
      m_jobField(JOB_FIELD, &m_jobName, nullptr), m_kindList(KIND_LIST), m_resolutionList(RESOLUTION_LIST),
      m_deviceList(DEVICE_LIST), m_softkeys(SOFTKEY_BAR)
{
    m_jobField.setStateFlag(true);
    m_jobField.setSecondFlag(true);
    for (int kind : SOAEXPORT_KINDS)
        m_kindList.addItemTextId(static_cast<TEXT_ID>(kind), &m_command);
    m_kindList.setSelectionAndInitial(0);
    m_resolutionList.addItemTextId(TEXT_ONE_SECOND, &m_command);
    m_resolutionList.addItemTextId(TEXT_TENTH_SECOND, &m_command);
    m_resolutionList.setSelectionAndInitial(0);
    m_deviceList.addItemTextId(TEXT_USB_STICK, &m_command);
    m_deviceList.setSelectionAndInitial(0);
    m_softkeys.addSoftkey(KEY_BACK, &m_command);
    m_softkeys.addSoftkey(KEY_EXPORT, &m_command);
}

SoaExportDlgC::~SoaExportDlgC()
{
    hide();
}

bool SoaExportDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField.isUsable() && m_kindList.isUsable() &&
           m_resolutionList.isUsable() && m_deviceList.isUsable() && m_softkeys.isUsable();
}

void SoaExportDlgC::activate()
{
    // Read at each activation, so the field follows a change of job; without a job it is empty.
    if (!soaCurrentJobName(m_jobName))
        m_jobName.clear();
    UserDialogAdgC::activate();
}

CommandC* SoaExportDlgC::answer(std::int32_t value)
{
    auto* done = new UserDlgCmdC(DIALOG_ID, value);
    // The dialog as target lets filterCommand recognise its own answer and pass it to the base
    // class instead of handling it again.
    done->setTarget(this);
    return done;
}

void SoaExportDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape sends the same value as the back softkey, and the program opens the sub-menu for it.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC)
        command = answer(SoaApplC::VALUE_FORWARD);
}

void SoaExportDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    // A sender that is no adget gets id 0, which matches none of the ids below.
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_BACK)
    {
        delete command;
        command = answer(SoaApplC::VALUE_FORWARD);
        return;
    }
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_EXPORT)
        exportSoaFiles();
    if (id == SOFTKEY_BAR || id == JOB_FIELD || id == KIND_LIST || id == RESOLUTION_LIST || id == DEVICE_LIST)
    {
        // Commands from the dialog's own fields end here as do-nothing commands, after an export
        // as well.
        delete command;
        command = new NopCmdC();
    }
}

int SoaExportDlgC::exportSoaFiles()
{
    if (m_running != 0)
    {
        devBeepAlarm();
        return 0;
    }
    // 0 when the stick is there.
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        // Answer 0 gives up, 1 looks for the stick again, and any other answer goes on to the
        // space check without it.
        const int again = box.run();
        if (again == 0)
            return 0;
        if (again != 1)
            break;
    }
    unsigned long freeBytes = 0;
    if (devGetFreeUsbStickStorage(freeBytes) != 0)
    {
        USBNoSpaceDlgC box;
        box.run();
        return 0;
    }
    const char16_t* memory = devGetRemovableMemoryPath();
    m_folder = std::u16string(memory != nullptr ? memory : u"") + SOAEXPORT_FOLDER;
    const plat::Rc made = plat::createDirectory(m_folder);
    // A folder left by an earlier export is fine, but a plain file of that name is not.
    if (made != plat::Rc::Ok && !(made == plat::Rc::Exists && plat::isDirectory(m_folder)))
    {
        USBNoSpaceDlgC box;
        box.run();
        return 0;
    }
    // A selection outside 0 to 3 falls back to the first kind.
    runWriter(SOAEXPORT_KINDS[m_kindList.getSelection() < 4 ? m_kindList.getSelection() : 0]);
    return 1;
}

void SoaExportDlgC::runWriter(int kind)
{
    m_running = 1;
    // Starts as failed, so a missing or unconvertible job name ends in the failure box.
    SoaFileResultT result = SOA_FILE_FAILED;
    {
        // The guard lives only in this inner block, so the busy state is over before a result box
        // waits for the user.
        BusyStateGuardC busy;
        FixStringT job;
        char narrow[DEV_SYS_TEXT_SIZE] = {};
        if (soaCurrentJobName(job) && job.toNarrow(narrow, sizeof narrow))
            result = writeSoaFile(static_cast<SoaFileKindT>(kind), m_resolutionList.getSelection() == 1, narrow,
                                  m_folder, m_lines);
        else
            m_lines = 0;
    }
    if (result == SOA_FILE_WRITTEN)
    {
        SoaSendSuccessMsgBoxC box;
        box.run();
    }
    else
    {
        SoaSendFailedMsgBoxC box;
        box.run();
    }
    // Cleared only after the box has closed; until then a second export request just beeps and
    // returns 0.
    m_running = 0;
}
