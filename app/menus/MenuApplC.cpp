#include "app/menus/MenuApplC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/TraverseIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/LvlLplumDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/LanguageSelectDlgC.h"
#include "app/menus/MnuDemoDlgC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/services/AutoActiveDlgC.h"
#include "app/services/CalibExpiredCompIndexDlgC.h"
#include "app/services/CalibExpiredHzDlgC.h"
#include "app/services/CalibExpiredTiltDlgC.h"
#include "app/services/CalibExpiredVDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/FWWrongDlgC.h"
#include "app/services/FaultShutDownDlgC.h"
#include "app/services/RestoreStoppedDlgC.h"
#include "app/services/IndividualMsgBoxC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/RTCWrongDlgC.h"
#include "app/services/ServiceReqDlgC.h"
#include "app/services/ShutdownCleanup.h"
#include "app/services/SettingsCacheC.h"
#include "app/services/StartupPin.h"
#include "app/storage/FSStorageC.h"

namespace
{
const unsigned short MENUAPPL_STATUS_33 = 33;
const unsigned short MENUAPPL_STATUS_DEMO = 346;
const unsigned short MENUAPPL_STATUS_LEVEL = 173;
const unsigned short MENUAPPL_STATUS_CALIBRATION_PERIOD = 189;
const unsigned short MENUAPPL_STATUS_SERVICE_OFF = 322;
const unsigned short MENUAPPL_TEXT_SERVICE_DATE = 950;
const unsigned short MENUAPPL_TEXT_NEXT_SERVICE = 1001;
const unsigned short MENUAPPL_VALUE_SERVICE_COUNTER = 1237;
const unsigned short MENUAPPL_TEXT_HZ = 1002;
const unsigned short MENUAPPL_TEXT_V = 1003;
const unsigned short MENUAPPL_TEXT_TILT = 1004;
const unsigned short MENUAPPL_TEXT_COMPENSATOR = 1022;
const std::uint16_t MENUAPPL_NO_SEQUENCE_KEY = 5;
const TEXT_ID MENUAPPL_PIN_NAME = 26175;
const TEXT_ID MENUAPPL_TRAVERSE_NAME = 294;
// The free-text box of settings that began from their defaults: title and
// four lines.
const TEXT_ID MENUAPPL_RESET_TITLE = 23610;
const TEXT_ID MENUAPPL_RESET_LINES[] = {23611, 23612, 23613, 23614};
const TEXT_ID MENUAPPL_LOST_TITLE = 23770;
const TEXT_ID MENUAPPL_LOST_LINES[] = {23771, 23772, 23773, 23774};

// The RAM disk is reduced once, the first time the menu stops.
bool g_menuApplReduceRamDisk = true;

// A date text of the system-value pool as a stamp; invalid when the text
// is missing, shorter than two characters or no date.
TimeStampT menuApplDateText(unsigned short id)
{
    TimeStampT stamp;
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(id, text) != 0)
        return stamp;
    text[sizeof text - 1] = 0;
    if (text[0] == 0 || text[1] == 0)
        return stamp;
    parseDateText(stamp, text);
    return stamp;
}

// Settings files found damaged at start: the operator learns that the
// settings are the defaults now and that the damaged files are kept.
void menuApplSettingsResetBox()
{
    FixStringT title;
    FixStringT lines[IndividualMsgBoxC::LINES];
    title.loadText(MENUAPPL_RESET_TITLE);
    for (int i = 0; i < 4; ++i)
        lines[i].loadText(MENUAPPL_RESET_LINES[i]);
    IndividualMsgBoxC box(title, lines[0], lines[1], lines[2], lines[3], lines[4]);
    box.run();
}

void menuApplSettingsLostBox()
{
    FixStringT title;
    FixStringT lines[IndividualMsgBoxC::LINES];
    title.loadText(MENUAPPL_LOST_TITLE);
    for (int i = 0; i < 4; ++i)
        lines[i].loadText(MENUAPPL_LOST_LINES[i]);
    IndividualMsgBoxC box(title, lines[0], lines[1], lines[2], lines[3], lines[4]);
    box.run();
}

bool menuApplLater(const TimeStampT& a, const TimeStampT& b)
{
    return a.isValid() && b.isValid() && a.getSeconds() > b.getSeconds();
}

// The date moved on by the reminder period's code.
TimeStampT menuApplMoveByPeriod(TimeStampT stamp, short period)
{
    switch (period)
    {
    case 1:
        stamp.addDays(14);
        break;
    case 2:
        stamp.addMonths(1);
        break;
    case 3:
        stamp.addMonths(3);
        break;
    case 4:
        stamp.addMonths(6);
        break;
    case 5:
        stamp.addYears(1);
        break;
    default:
        break;
    }
    return stamp;
}
} // namespace

MenuApplC::MenuApplC()
    : m_traverseStartPending(0),
      m_menuPosition(0),
      m_spare(0),
      m_startTimer(),
      m_openTraverseAnswer(OPEN_TRAVERSE_UNSET),
      m_cache(SettingsCacheC::instance()),
      m_keySeqStartDone(0)
{
    StartupProgressT& flags = progress();
    flags.firmwareDone = 0;
    flags.openTraverseDone = 0;
    devSetStatus(MENUAPPL_STATUS_33, 100);
}

MenuApplC::~MenuApplC()
{
    m_startTimer.release();
}

StartupProgressT& MenuApplC::progress()
{
    // Without the cache (memory exhausted) a record of this object keeps the
    // sequence going; every step then runs as on the first power-on.
    static StartupProgressT s_fallback;
    if (m_cache == nullptr)
        m_cache = SettingsCacheC::instance();
    return m_cache != nullptr ? m_cache->getStartupProgress() : s_fallback;
}

bool MenuApplC::isRamDiskReductionPending()
{
    return g_menuApplReduceRamDisk;
}

bool MenuApplC::openDialog(DialogAdgC* dialog)
{
    if (dialog == nullptr)
        return false;
    if (!pushDialog(dialog))
    {
        delete dialog;
        return false;
    }
    return ApplicationC::start();
}

void MenuApplC::popAndDeleteTopDialog()
{
    delete popDialog();
}

bool MenuApplC::run()
{
    StartupProgressT& flags = progress();
    // 1. First pass: no recorded key sequence plays while the sequence runs.
    if (flags.firstPass == 0)
    {
        keySeqHoldPlayback(true);
        flags.firstPass = 1;
    }
    // 2. PIN. A PIN that is not accepted (blocked, refused, no PIN dialog)
    // never lets the pass go on to the main menu.
    if (flags.pinDone == 0)
    {
        if (readStartupPinState() == 0)
        {
            flags.pinDone = 1;
        }
        else
        {
            SettingsServicesIC* settings = SettingsServicesIC::instance();
            DialogAdgC* pin = settings != nullptr ? settings->createPinDialog(PIN_DIALOG, 0, 1, 0) : nullptr;
            if (pin == nullptr)
            {
                showNotAvailableBox(MENUAPPL_PIN_NAME);
                return false;
            }
            return openDialog(pin);
        }
    }
    // 3. Firmware.
    if (flags.firmwareDone == 0)
    {
        checkFirmwareVersions();
        flags.firmwareDone = 1;
    }
    // 4. Clock.
    if (flags.clockDone == 0)
    {
        bool valid = true;
        if (devIsSystemTimeValid(valid) == 0 && !valid)
        {
            RTCWrongDlgC box;
            box.run();
        }
        flags.clockDone = 1;
    }
    // 5. Abnormal shutdown.
    if (flags.shutdownDone == 0)
    {
        bool abnormal = false;
        unsigned long count = 0;
        if (devIsAbnormalShutdown(abnormal, count) == 0 && abnormal)
        {
            rollBackInterruptedImports();
            deleteTempDataFile();
            // A package copy left by a killed upload fills the internal
            // memory and is never picked up again.
            deleteUploadPackageCopy();
            FaultShutDownDlgC box(static_cast<std::uint32_t>(count));
            box.run();
        }
        flags.shutdownDone = 1;
    }
    // 6. Demo: the flag first, so the show runs once whatever it answers.
    if (flags.demoDone == 0)
    {
        flags.demoDone = 1;
        if (devGetStatusOr(MENUAPPL_STATUS_DEMO, 0) == 1 && !isDemoRunning())
            startDemo(MnuDemoDlgC::MODE_DEMO, false);
    }
    // 7. Language: the pass ends here while the choice is open; the
    // dialog's closing command runs the next pass.
    if (flags.languageDone == 0)
    {
        LanguageManagerC* languages = LanguageManagerC::getInstance();
        if (languages != nullptr && languages->offersLanguageChoice())
            return openDialog(new LanguageSelectDlgC());
        flags.languageDone = 1;
    }
    // 8. Memory, on every pass.
    if (FSStorageC::getInstance()->isOpenFailed())
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    // Settings that began from their defaults because their files were
    // damaged: told once (the note is taken).
    // A newer settings file that was damaged: the older copy is in force and
    // the last change lost, told once (a reset says more and is told alone).
    const bool settingsReset = devTakeSettingsResetNote();
    const bool settingsChangeLost = devTakeSettingsLostChangeNote();
    if (settingsReset)
        menuApplSettingsResetBox();
    else if (settingsChangeLost)
        menuApplSettingsLostBox();
    // A current job whose file could not be opened: told once, since another
    // job is current afterwards.
    replaceUnopenableCurrentJob();
    // Other job files the start moved aside or found in use: each named once.
    nameJobFilesLeftOut();
    // A restore whose switch a start discarded (its copies not as staged):
    // the instrument kept its files, told once.
    RestoreStoppedDlgC::showDiscarded();
    // 9. Service.
    if (devGetStatusOr(MENUAPPL_STATUS_SERVICE_OFF, 0) == 0 && flags.serviceDone == 0)
    {
        if (isServiceDue())
        {
            ServiceReqDlgC box;
            box.run();
        }
        flags.serviceDone = 1;
    }
    // 10. Calibration.
    if (flags.calibrationDone == 0)
    {
        checkCalibrationDue();
        flags.calibrationDone = 1;
    }
    // 11. Open traverse: a traverse to go on with starts over the main menu.
    if (flags.openTraverseDone == 0)
    {
        runOpenTraverseReminder(&m_openTraverseAnswer, true);
        if (m_openTraverseAnswer != TraverseIC::ANSWER_NOT_NOW && m_openTraverseAnswer != TraverseIC::ANSWER_NONE)
        {
            m_traverseStartPending = 1;
            m_startTimer.start(TRAVERSE_DELAY_MS);
        }
        flags.openTraverseDone = 1;
    }
    // 12. Level.
    if (flags.levelDone == 0)
    {
        if (devGetStatusOr(MENUAPPL_STATUS_LEVEL, 0) == 1)
        {
            LvlLplumDlgC level;
            level.run();
        }
        flags.levelDone = 1;
    }
    // 13. Key-sequence hand-over.
    if (flags.firstPass != 0 && keySeqIsPlaybackArmed())
    {
        if (m_traverseStartPending != 0)
        {
            keySeqDisarmPlayback();
        }
        else if (keySeqIsPlaybackRequested() && keySeqHasNextKey())
        {
            AutoActiveDlgC box;
            box.run();
        }
    }
    keySeqHoldPlayback(false);
    // 14. The main menu.
    if (!pushDialog(new MnuM1DlgC()))
    {
        // The dialog was refused (a full stack): nothing more to show.
    }
    // 15. Once per menu application.
    if (m_keySeqStartDone == 0)
    {
        if (!keySeqPreparePlayback())
            devSendAKeyEvent(MENUAPPL_NO_SEQUENCE_KEY);
        m_keySeqStartDone = 1;
    }
    // 16.
    if (getTopDialog() == nullptr)
        return false;
    if (ApplicationC::start())
        return true;
    popAndDeleteTopDialog();
    return false;
}

bool MenuApplC::stop()
{
    if (!UserApplicationC::stop())
        return false;
    while (getTopDialog() != nullptr)
        popAndDeleteTopDialog();
    if (g_menuApplReduceRamDisk)
    {
        g_menuApplReduceRamDisk = false;
        devReduceRamDisk();
    }
    return true;
}

void MenuApplC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_TIMER)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else
        onTimer(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void MenuApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command != nullptr || key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_TRIGGER_2 || code == KEY_TRIGGER_1 || code == KEY_SYSTEM)
        beepAndNop(command);
}

void MenuApplC::onTimer(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (command != nullptr || timer == nullptr || !m_startTimer.isRunning() ||
        timer->getTimerId() != m_startTimer.getId())
        return;
    if (m_traverseStartPending != 0)
    {
        m_traverseStartPending = 0;
        TraverseIC* traverse = TraverseIC::instance();
        command = startOrNotAvailable(traverse != nullptr ? traverse->createTraverseAppl(&m_openTraverseAnswer) : nullptr,
                                      MENUAPPL_TRAVERSE_NAME);
    }
    if (progress().openTraverseDone != 0)
        m_startTimer.release();
    if (command == nullptr)
        command = new NopCmdC();
}

void MenuApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
    {
        onDialogCommand(command);
        return;
    }
    UserApplicationC::filterCommand(command);
}

void MenuApplC::onDialogCommand(CommandC*& command)
{
    const AdgetC* target = toAdget(command->getTarget());
    const auto* dialogCommand = static_cast<const UserDlgCmdC*>(command);
    const std::int16_t id = target != nullptr ? target->getId() : 0;
    if (id != LANGUAGE_DIALOG && id != PIN_DIALOG && id != SHUTDOWN_BOX)
    {
        UserApplicationC::filterCommand(command);
        return;
    }
    if (id == LANGUAGE_DIALOG)
        progress().languageDone = 1;
    if (id == PIN_DIALOG && dialogCommand->getDialogValue() == PIN_ACCEPTED)
        progress().pinDone = 1;
    delete command;
    command = new NopCmdC();
    // The command's target is this dialog: it goes only after the command.
    popAndDeleteTopDialog();
    // Without an accepted PIN the pass opens the PIN entry again.
    run();
}

bool MenuApplC::checkFirmwareVersions()
{
    bool fits[FWWrongDlgC::COMPONENTS];
    for (bool& f : fits)
        f = true;
    devIsFirmwareOk(fits);
    for (bool f : fits)
    {
        if (!f)
        {
            FWWrongDlgC box(fits);
            box.run();
            return false;
        }
    }
    return true;
}

bool MenuApplC::isServiceDue()
{
    TimeStampT now;
    makeCurrentTimeStamp(now);
    const TimeStampT service = menuApplDateText(MENUAPPL_TEXT_SERVICE_DATE);
    if (!menuApplLater(now, service))
        return false;
    double display = 0.0;
    double counter = 0.0;
    if (devGetSysValue(MENUAPPL_VALUE_SERVICE_COUNTER, VALUE_CURRENT, display, counter) != 0 || !(counter >= 0.0))
        counter = 0.0;
    if (counter >= 10.0)
    {
        const TimeStampT next = menuApplDateText(MENUAPPL_TEXT_NEXT_SERVICE);
        // A next date that cannot be read is taken as passed: the reminder
        // is never lost with it.
        if (next.isValid() && !menuApplLater(now, next))
            return false;
        devSetSysValue(MENUAPPL_VALUE_SERVICE_COUNTER, 0.0, false);
        return true;
    }
    counter += 1.0;
    devSetSysValue(MENUAPPL_VALUE_SERVICE_COUNTER, counter, false);
    if (counter >= 10.0)
    {
        TimeStampT next = now;
        next.addMonths(1);
        FixStringT text;
        formatDateText(next, text);
        char narrow[DEV_SYS_TEXT_SIZE] = {};
        if (text.toNarrow(narrow, sizeof narrow))
            devSetSysAscii(MENUAPPL_TEXT_NEXT_SERVICE, narrow);
    }
    return true;
}

unsigned short MenuApplC::findDueCalibration()
{
    const short period = devGetStatusOr(MENUAPPL_STATUS_CALIBRATION_PERIOD, 0);
    if (period == 0)
        return 0;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    unsigned short candidate = 0;
    TimeStampT candidateDate;
    // The earliest expired of the four, whichever it is.
    for (unsigned short id : {MENUAPPL_TEXT_HZ, MENUAPPL_TEXT_TILT, MENUAPPL_TEXT_V, MENUAPPL_TEXT_COMPENSATOR})
    {
        const TimeStampT stamp = menuApplDateText(id);
        if (!stamp.isValid())
            continue;
        const TimeStampT moved = menuApplMoveByPeriod(stamp, period);
        if (!menuApplLater(now, moved))
            continue;
        if (candidate == 0 || moved.getSeconds() < candidateDate.getSeconds())
        {
            candidate = id;
            candidateDate = moved;
        }
    }
    return candidate;
}

void MenuApplC::checkCalibrationDue()
{
    switch (findDueCalibration())
    {
    case MENUAPPL_TEXT_HZ:
    {
        CalibExpiredHzDlgC box;
        box.run();
        break;
    }
    case MENUAPPL_TEXT_V:
    {
        CalibExpiredVDlgC box;
        box.run();
        break;
    }
    case MENUAPPL_TEXT_TILT:
    {
        CalibExpiredTiltDlgC box;
        box.run();
        break;
    }
    case MENUAPPL_TEXT_COMPENSATOR:
    {
        CalibExpiredCompIndexDlgC box;
        box.run();
        break;
    }
    default:
        break;
    }
}
