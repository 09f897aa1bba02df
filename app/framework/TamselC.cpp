#include "app/framework/TamselC.h"
#include "app/framework/TolerancePinSettingC.h"
#include "app/graphics/DisplayUnitSettings.h"

#include <cstdio>
#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/CharInputModeIC.h"
#include "app/framework/CommonServicesIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/JobStorageIC.h"
#include "app/framework/JobStorageMainIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageFiles.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/MainMenuIC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/framework/RemoteOnlineIC.h"
#include "app/framework/ScreenSaverCtrlC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/SystemMsgBoxesIC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "platform/ClockC.h"
#include "platform/CoreTypes.h"
#include "platform/StopSteps.h"

namespace
{
TamselC g_tamsel;

// Statuses.
const unsigned short ST_SWITCH_1 = 35;
const unsigned short ST_SWITCH_2 = 36;
const unsigned short ST_SWITCH_3 = 37;
const unsigned short ST_UNIT = 40;
const unsigned short ST_UNIT_A = 50;
const unsigned short ST_UNIT_B = 55;
const unsigned short ST_BEEP_VOLUME = 30;
const unsigned short ST_SCREEN_29 = 29;
const unsigned short ST_DISPLAY_33 = 33;
const unsigned short ST_ILLUMINATION = 32;
const unsigned short ST_BT_CONNECTED = 82;
const unsigned short ST_USB_CONNECTED = 83;
const unsigned short ST_BATTERY = 90;
const unsigned short ST_HZ_REF_121 = 121;
const unsigned short ST_HZ_REF_122 = 122;
const unsigned short ST_PRISM_TYPE = 130;
const unsigned short ST_EDM_MODE = 161;
const unsigned short ST_TRACKING = 167;
const unsigned short ST_207 = 207;
const unsigned short ST_LIGHT_COPY = 208;
const unsigned short ST_BRIGHTNESS = 209;
const unsigned short ST_SURVEY_REQUEST = 215;
const unsigned short ST_REMOTE_REQUEST = 216;
const unsigned short ST_REMOTE_SETOUT = 217;
const unsigned short ST_FIRST_START = 220;
const unsigned short ST_REMOTE_MODE = 250;
const unsigned short ST_SERIAL_ACTIVE = 188;

// System values and texts.
const unsigned short SV_HZ = 21;
const unsigned short SV_PRISM_CONSTANT = 58;
const unsigned short SV_TEXT_41 = 41;
const unsigned short SV_TEXT_72 = 72;
const unsigned short SV_TEXT_400 = 400;
const unsigned short SV_HZ_COPY = 426;
const unsigned short SV_505 = 505;
const unsigned short SV_506 = 506;
const unsigned short SV_507 = 507;
const unsigned short SV_TEXT_508 = 508;
const unsigned short SV_TEXT_509 = 509;
const unsigned short SV_TEXT_912 = 912;
const unsigned short SV_JOB_NAME = 913;
const unsigned short SV_1237 = 1237;
const unsigned short SV_PIN = 1244;
const unsigned short SV_PIN_STATE = 1245;

const std::int16_t MAIN_MENU = MainMenuIC::MAIN_MENU_DIALOG;
const std::int16_t QUICK_SURVEY = FieldProgramsIC::QUICK_SURVEY_DIALOG;
const std::int32_t POOL_STATUS = 0;
const std::int32_t POOL_SYSTEM = 1;
const int SYS_TEXT_SIZE = 64;

SystemMsgBoxesIC::BoxT const NO_BOX = static_cast<SystemMsgBoxesIC::BoxT>(-1);

void trace(const char* category, const char* format)
{
    devDbgLogPrintf(category, "", format, static_cast<int>(plat::getTickCount()));
}

bool runBox(SystemMsgBoxesIC::BoxT box, std::int32_t code, int& answer)
{
    SystemMsgBoxesIC* boxes = SystemMsgBoxesIC::instance();
    return box != NO_BOX && boxes != nullptr && boxes->runBox(box, code, answer);
}

void runBox(SystemMsgBoxesIC::BoxT box, std::int32_t code = 0)
{
    int answer = 0;
    runBox(box, code, answer);
}

void runLevelDialog()
{
    if (MainMenuIC* menu = MainMenuIC::instance())
        menu->runLevelDialog();
}

// A system value read again while the read fails, at most ten times.
short getSysValueRetry(unsigned short id, double& value)
{
    double display = 0.0;
    short rc = 0;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        rc = devGetSysValue(id, VALUE_CURRENT, display, value);
        if (rc == 0)
            break;
    }
    return rc;
}

// The PIN state as an integer; 6 (unset) when it cannot be read.
int readPinState()
{
    double display = 0.0;
    double value = 0.0;
    if (devGetSysValue(SV_PIN_STATE, VALUE_CURRENT, display, value) != 0)
        return 6;
    return static_cast<int>(value);
}

void writeDefaultPin()
{
    devSetSysValue(SV_PIN, static_cast<double>(TolerancePinSettingC::defaultCode()), false);
}

bool isMenuApplication(const ApplicationC* application)
{
    MainMenuIC* menu = MainMenuIC::instance();
    return application != nullptr && menu != nullptr && menu->isMenuApplication(application);
}

bool isSurveyApplication(const ApplicationC* application)
{
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    return application != nullptr && programs != nullptr && programs->isSurveyApplication(application);
}

std::int16_t topDialogId(const ApplicationC* application)
{
    const DialogAdgC* dialog = application != nullptr ? application->getTopDialog() : nullptr;
    return dialog != nullptr ? dialog->getId() : 0;
}

// Closes and deletes the application's dialogs above the first one with
// this id; false when no dialog is left.
bool closeDialogsDownTo(ApplicationC& application, std::int16_t dialogId)
{
    while (application.getTopDialog() != nullptr && application.getTopDialog()->getId() != dialogId)
        delete application.popDialog();
    return application.getTopDialog() != nullptr;
}

void setFullRedraw()
{
    if (DisplayContextIC* display = DisplayContextIC::instance())
        display->setFullRedraw();
}
} // namespace

TamselC* TamselC::getInstance()
{
    return &g_tamsel;
}

TamselC::TamselC()
    : m_firstBatteryWarning(false),
      m_secondBatteryWarning(false),
      m_storageThreshold(100000),
      m_storageLower(500),
      m_storageUpper(100000),
      m_storageMessageShown(false),
      m_lowestFreeMemory(0xFFFFFFFFu)
{
}

TamselC::~TamselC()
{
    m_periodicTimer.release();
    m_storageTimer.release();
    if (QuillIC::instance() == static_cast<QuillIC*>(this))
        QuillIC::install(nullptr);
    if (TamselIC::instance() == static_cast<TamselIC*>(this))
        TamselIC::install(nullptr);
}

void TamselC::install()
{
    QuillIC::install(this);
    TamselIC::install(this);
}

// ---- start-up, loop, shut-down ---------------------------------------------

void TamselC::beforeNextEvent()
{
    if (SystemMsgBoxesIC* boxes = SystemMsgBoxesIC::instance())
        boxes->queuePostponedMessages();
}

int TamselC::run()
{
    install();
    trace("startuptimes", "Done: run: %d");
    setRunning(NOT_RUNNING);
    setDisplayRefresh(true);
    devSetApplicationStatus(true);
    m_periodicTimer.start(PERIODIC_CHECK_MS);
    m_storageTimer.start(FIRST_STORAGE_CHECK_MS);

    applyFirstStartDefaults();
    trace("startuptimes", "Done: SetupInstrumentConfigState: %d");
    setupInstrument();
    trace("startuptimes", "Done: SetupInstrument: %d");
    devDbgLogPrintf("NAVIGATION", "", "instrument start-up\n");

    MainMenuIC* menu = MainMenuIC::instance();
    ApplicationC* menuApplication = menu != nullptr ? menu->createMenuApplication() : nullptr;
    setRunning(RUNNING);
    trace("startuptimes", "Done: new MenuApplC: %d");
    if (menuApplication != nullptr && startApplication(menuApplication) == -1)
        delete menuApplication;
    trace("startuptimes", "Done: new startApplication: %d");

    const int result = QuillC::run();
    shutdown();
    m_periodicTimer.release();
    m_storageTimer.release();
    return result;
}

void TamselC::applyFirstStartDefaults()
{
    short state = -1;
    if (devGetStatus(ST_FIRST_START, state) != 0)
        return;
    if (state < 1)
    {
        devSetStatus(ST_FIRST_START, 1);
        devSetStatus(ST_207, 1);
        devSetSysAscii(SV_TEXT_400, "030507101525xxxx");
        devSetStatus(ST_EDM_MODE, 0);
        devSetStatus(ST_PRISM_TYPE, 1);
        FixStringT text;
        text.loadText(1);
        char narrow[SYS_TEXT_SIZE] = {};
        if (!text.toNarrow(narrow, sizeof narrow))
            narrow[0] = 0;
        devSetSysAscii(SV_TEXT_912, narrow);
        devSetSysAscii(SV_TEXT_72, narrow);
        if (FieldProgramsIC* programs = FieldProgramsIC::instance())
        {
            programs->storeHiddenPointRodSettings(1.0, 3.0, 0.01);
            programs->storeRodMeasurementSettings();
        }
        writeDefaultPin();
        devSetSysValue(SV_PIN_STATE, 1.0, false);
        for (unsigned short id : {1246, 1247, 1248})
            devSetSysValue(id, INVALID_DOUBLE, false);
    }
    if (state < 2)
    {
        devSetStatus(ST_FIRST_START, 2);
        if (CommonServicesIC* common = CommonServicesIC::instance())
        {
            common->setUserPrismConstant(0.0, 0);
            common->setUserPrismConstant(0.0, 8);
        }
    }
}

void TamselC::setupInstrument()
{
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    CommonServicesIC* common = CommonServicesIC::instance();
    if (graphics != nullptr)
        graphics->createBusyAnimation();
    // The saver must exist before the first event: the event source reports
    // every key and tap to it.
    ScreenSaverCtrlC::getInstance();
    if (common != nullptr)
    {
        common->clearReflectorHeightInRl(false);
        common->readTiltState();
    }
    checkUnitSettings();
    ensureCurrentJob();
    devSetStatus(ST_REMOTE_REQUEST, 0);
    devSetStatus(ST_REMOTE_SETOUT, 0);
    // Remote mode and the serial session it opened are saved with the pools;
    // no remote application runs after a start, so neither may survive it
    // (the serial lines would go to the remote hooks unanswered).
    devSetStatus(ST_REMOTE_MODE, 0);
    devSetStatus(ST_SERIAL_ACTIVE, 0);
    if (RemoteOnlineIC* remote = RemoteOnlineIC::instance())
        remote->resetSerialTransferState();
    keySeqInitPlayback();
    if (readPinState() == 0)
    {
        writeDefaultPin();
        devSetSysValue(SV_PIN_STATE, 1.0, false);
    }
    devSetSysValue(SV_505, 1.0, false);
    devSetSysValue(SV_506, 1.0, false);
    devSetSysValue(SV_507, -9999.999, false);
    devSetSysAscii(SV_TEXT_508, "");
    devSetSysAscii(SV_TEXT_509, "Dxf_");
    double display = 0.0;
    double value = 0.0;
    if (devGetSysValue(SV_1237, VALUE_CURRENT, display, value) == 0 && value < 0.0)
        devSetSysValue(SV_1237, 0.0, false);
    if (graphics != nullptr)
        graphics->loadStatusBitmaps();
    limitDisplaySettings();
    if (graphics != nullptr && devHasColourDisplay())
        graphics->startStatusBar();
    devSetStatus(ST_SCREEN_29, 0);
    devSetSysAscii(SV_TEXT_41, "");
    short beep = 0;
    if (devGetStatus(ST_BEEP_VOLUME, beep) == 0)
        devSetStatus(ST_BEEP_VOLUME, beep);
    short light = 0;
    if (devGetStatus(ST_SWITCH_3, light) == 0)
    {
        devSetStatus(ST_SWITCH_3, light);
        devSetStatus(ST_LIGHT_COPY, light);
    }
}

void TamselC::checkUnitSettings()
{
    short unit = devGetStatusOr(ST_UNIT, 0);
    const short a = devGetStatusOr(ST_UNIT_A, 0);
    const short b = devGetStatusOr(ST_UNIT_B, 0);
    if (unit < 0 || unit > 3)
    {
        unit = 0;
        devSetStatus(ST_UNIT, 0);
    }
    // The settings' own resolution levels: a pair chosen there must survive
    // the next start.
    short newA = a;
    short newB = b;
    adaptAngleResolution(unit, newA, newB);
    if (newA != a || newB != b)
    {
        devSetStatus(ST_UNIT_A, newA);
        devSetStatus(ST_UNIT_B, newB);
    }
}

void TamselC::ensureCurrentJob()
{
    JobStorageMainIC* storage = JobStorageMainIC::instance();
    if (storage == nullptr)
        return;
    char name[SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(SV_JOB_NAME, name) == 0)
    {
        name[sizeof name - 1] = 0;
        if (storage->jobExists(name))
            return;
    }
    char first[SYS_TEXT_SIZE] = {};
    if (storage->getFirstJobName(first, sizeof first))
    {
        first[sizeof first - 1] = 0;
        devSetSysAscii(SV_JOB_NAME, first);
    }
}

void TamselC::limitDisplaySettings()
{
    short illumination = 50;
    if (devHasColourDisplay())
    {
        short brightness = devGetStatusOr(ST_BRIGHTNESS, 100);
        if (brightness < 20)
            brightness = 20;
        devSetStatus(ST_DISPLAY_33, brightness);
        devSetStatus(ST_BRIGHTNESS, brightness);
        illumination = devGetStatusOr(ST_ILLUMINATION, 50);
        if (illumination < 20 || illumination > 100)
            illumination = 100;
    }
    else
    {
        illumination = devGetStatusOr(ST_ILLUMINATION, 50);
        if (illumination < 10 || illumination > 90)
            illumination = 50;
    }
    devSetStatus(ST_ILLUMINATION, illumination);
}

void TamselC::onIdle()
{
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (graphics != nullptr && devHasColourDisplay())
        graphics->drawStatusIcons();
    QuillC::refreshDisplay();
}

void TamselC::shutdown()
{
    const char* const source = "app/framework/TamselC.cpp";
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (SettingsServicesIC* settings = SettingsServicesIC::instance())
        settings->destroySettingsCache();
    if (CommonServicesIC* common = CommonServicesIC::instance())
        common->destroyCodeListManager();
    plat::noteStopStep(source, "settings and code list released");
    if (JobStorageMainIC* storage = JobStorageMainIC::instance())
        storage->destroyStorage();
    plat::noteStopStep(source, "job storage closed");
    if (graphics != nullptr)
    {
        graphics->deleteBusyAnimation();
        graphics->deleteStatusBar();
    }
    ScreenSaverCtrlC::deleteInstance();
    if (graphics != nullptr)
        graphics->releaseBitmaps();
    deleteMeasAnimation();
    plat::noteStopStep(source, "display released");
}

// ---- event handling ---------------------------------------------------------

void TamselC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr)
        return;
    const std::int32_t type = event->getType();
    switch (type)
    {
    case UI_EVENT_KEY:
    case UI_EVENT_TOUCH:
    case UI_EVENT_TIMER:
    case UI_EVENT_MIRT:
    case UI_EVENT_POOL_DATA:
    case UI_EVENT_SERIAL_LINE:
    case UI_EVENT_REMOTE:
    case UI_EVENT_STATUS_BAR:
        break;
    default:
        QuillC::handleEvent(event, command);
        return;
    }
    if (getNextHandler() != nullptr)
        getNextHandler()->handleEvent(event, command);
    switch (type)
    {
    case UI_EVENT_KEY:
        onKey(event, command);
        break;
    case UI_EVENT_TOUCH:
        onTouch(event, command);
        break;
    case UI_EVENT_TIMER:
        onTimer(event, command);
        break;
    case UI_EVENT_MIRT:
        onDeviceMessage(event, command);
        break;
    case UI_EVENT_POOL_DATA:
        onPoolData(event, command);
        break;
    case UI_EVENT_SERIAL_LINE:
        onSerialLine(event, command);
        break;
    case UI_EVENT_REMOTE:
        onRemote(event, command);
        break;
    default:
        onStatusBar(event, command);
        break;
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void TamselC::filterCommand(CommandC*& command)
{
    if (command != nullptr)
        QuillC::filterCommand(command);
}

CommandC* TamselC::startCommand(ApplicationC* application)
{
    if (application == nullptr)
        return nullptr;
    auto* command = new ApplCmdC();
    command->setOperation(application, APPL_OP_START);
    return command;
}

void TamselC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_ESC && devGetStatusOr(ST_TRACKING, 0) != 0)
        devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
    if (command != nullptr)
    {
        setFullRedraw();
        return;
    }
    switch (code)
    {
    case KEY_ESC:
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        break;
    }
    case 17:
    case KEY_63:
    case KEY_TRIGGER_2:
    case KEY_TRIGGER_1:
    case KEY_SYSTEM:
        devBeepAlarm();
        command = new NopCmdC();
        break;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        const std::int32_t function =
            functions != nullptr ? functions->getUserKeyFunction(code) : UserKeyFunctionsIC::FUNCTION_NONE;
        if (function == 1 || function == 3 || function == 14 || function == 17)
        {
            functions->runQuickFunction(function, 0, command);
        }
        else
        {
            devBeepAlarm();
            command = new NopCmdC();
        }
        break;
    }
    case KEY_RECORD_END:
        runBox(SystemMsgBoxesIC::BOX_END_OF_KEY_SEQUENCE);
        break;
    default:
        if (code == 0)
            command = new NopCmdC();
        break;
    }
}

bool TamselC::isInStatusBar(const PointT& point)
{
    return point.x >= 0 && point.x <= 320 && point.y >= 0 && point.y <= 32;
}

void TamselC::onTouch(EventC* event, CommandC*& command)
{
    if (command != nullptr)
    {
        setFullRedraw();
        return;
    }
    const TouchEvtC* touch = TouchEvtC::fromEvent(event);
    PointT point(0, 0);
    if (touch == nullptr || !touch->getPoint(point) || !isInStatusBar(point))
        return;
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    if (graphics != nullptr && devHasColourDisplay())
        graphics->handleStatusBarTouch(point);
}

void TamselC::onSerialLine(EventC* event, CommandC*& command)
{
    const SerialIOEvtC* line = toSerialIOEvt(event);
    RemoteOnlineIC* remote = RemoteOnlineIC::instance();
    if (command != nullptr || line == nullptr || remote == nullptr)
        return;
    command = startCommand(remote->dispatchSerialCommand(line->getLine(), *this, line->isWired()));
}

void TamselC::onRemote(EventC* event, CommandC*& command)
{
    const RemoteEvtC* request = RemoteEvtC::fromEvent(event);
    if (command != nullptr || request == nullptr)
        return;
    returnToMainMenu();
    RemoteOnlineIC* remote = RemoteOnlineIC::instance();
    switch (devGetStatusOr(ST_REMOTE_MODE, 0))
    {
    case 1:
        if (remote != nullptr)
            command = startCommand(remote->createRemoteStakeoutAppl(request->getCode()));
        break;
    case 2:
        if (remote != nullptr)
            remote->startRemoteDataRequest(request->getCode(), *this);
        break;
    default:
        command = new NopCmdC();
        break;
    }
}

void TamselC::onStatusBar(EventC* event, CommandC*& command)
{
    const StatusBarEvtC* request = StatusBarEvtC::fromEvent(event);
    if (command != nullptr || request == nullptr)
        return;
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    switch (request->getValue())
    {
    case 1:
        if (settings != nullptr)
            command = startCommand(settings->createSettingsCommonAppl(1));
        break;
    case 2:
        if (settings != nullptr)
            command = startCommand(settings->createSysInfoAppl());
        break;
    case 4:
    case 7:
    case 8:
        if (settings != nullptr)
            command = startCommand(settings->createEdmSetupAppl(100, 0));
        break;
    case 5:
        if (CharInputModeIC* mode = CharInputModeIC::instance())
            mode->toggleCharInputMode();
        command = new NopCmdC();
        break;
    case 6:
        if (settings != nullptr)
            command = startCommand(settings->createCommunicationAppl());
        break;
    case 9:
    case 10:
        runLevelDialog();
        break;
    default:
        break;
    }
}

void TamselC::onPoolData(EventC* event, CommandC*& command)
{
    const PoolDataEvtC* change = PoolDataEvtC::fromEvent(event);
    if (command != nullptr || change == nullptr)
        return;
    CommonServicesIC* common = CommonServicesIC::instance();
    const std::uint16_t entry = change->getEntryId();
    if (change->getPool() == POOL_SYSTEM)
    {
        const bool reported = entry == 11 || (entry >= 41 && entry <= 49) || (entry >= 71 && entry <= 73) ||
                              entry == 912 || entry == 913;
        if (reported && common != nullptr)
        {
            common->reportPoolChangeToRemote(entry);
            if (entry == SV_JOB_NAME)
                common->restorePointIdFromJob();
        }
        double value = 0.0;
        if (entry == SV_HZ && getSysValueRetry(SV_HZ, value) == 0)
        {
            devSetSysValue(SV_HZ_COPY, value, false);
            devSetStatus(ST_HZ_REF_121, devGetStatusOr(ST_HZ_REF_122, 0));
        }
        if (entry == SV_PRISM_CONSTANT && common != nullptr && getSysValueRetry(SV_PRISM_CONSTANT, value) == 0)
            common->setUserPrismConstant(value, 0);
        return;
    }
    if (change->getPool() != POOL_STATUS)
        return;
    if (entry == ST_UNIT_A)
        checkUnitSettings();
    if (entry == ST_PRISM_TYPE && common != nullptr)
    {
        common->matchPrismTypeToEdmMode();
        common->syncPrismConstant();
    }
    if (entry == ST_EDM_MODE && common != nullptr)
        common->clearReflectorHeightInRl(true);
    if (entry == ST_SURVEY_REQUEST)
    {
        returnToSurveyOrMainMenu(command);
        return;
    }
    if (entry != ST_REMOTE_REQUEST)
        return;
    RemoteOnlineIC* remote = RemoteOnlineIC::instance();
    const short request = devGetStatusOr(ST_REMOTE_REQUEST, 0);
    if (request == 1)
    {
        if (remote != nullptr)
            remote->runRemoteRequest();
        command = new NopCmdC();
    }
    else if (request == 2 && devGetStatusOr(ST_REMOTE_SETOUT, 0) == 1)
    {
        returnToMainMenu();
        if (remote != nullptr && remote->setRemoteSetoutUnits())
        {
            ApplicationC* menu = getMenuApplication();
            DialogAdgC* dialog = menu != nullptr ? remote->createSetoutDialog() : nullptr;
            if (dialog != nullptr && !menu->pushDialog(dialog))
                delete dialog;
        }
        devSetStatus(ST_REMOTE_REQUEST, 0);
        devSetStatus(ST_REMOTE_SETOUT, 0);
    }
    else
    {
        command = new NopCmdC();
    }
}

void TamselC::onTimer(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (command != nullptr || timer == nullptr)
        return;
    if (m_periodicTimer.isRunning() && timer->getTimerId() == m_periodicTimer.getId())
        onPeriodicCheck();
    else if (m_storageTimer.isRunning() && timer->getTimerId() == m_storageTimer.getId())
        onStorageCheck();
    command = new NopCmdC();
}

void TamselC::onDeviceMessage(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (message == nullptr)
        return;
    const std::int32_t code = message->getCode();
    // The shut-down message ends everything, whatever an application answered.
    if (code == SHUTDOWN_MESSAGE)
    {
        onShutdownMessage(event, command);
        return;
    }
    if (command != nullptr)
        return;
    int answer = 0;
    GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
    switch (code)
    {
    case 1:
        runBox(SystemMsgBoxesIC::BOX_VERSION_CONFLICT, code);
        break;
    case 2:
        if (m_firstBatteryWarning)
            break;
        m_firstBatteryWarning = true;
        if (getTopDialogId() != BATTERY_BOX_DIALOG)
            runBox(SystemMsgBoxesIC::BOX_BATTERY, code);
        break;
    case 3:
        runBox(SystemMsgBoxesIC::BOX_TEMPERATURE, code);
        break;
    case 4:
    {
        CommonServicesIC* common = CommonServicesIC::instance();
        if (common == nullptr || !common->isSharedTokenHeld())
            runLevelDialog();
        break;
    }
    case 5:
    case 22:
        command = new NopCmdC();
        break;
    case 8:
        runBox(SystemMsgBoxesIC::BOX_SERVICE, code);
        break;
    case 10:
        if (runBox(SystemMsgBoxesIC::BOX_BT_CONNECTED, code, answer))
            devSetStatus(ST_BT_CONNECTED, answer != 1 ? 1 : 0);
        break;
    case 11:
        if (runBox(SystemMsgBoxesIC::BOX_USB_CONNECTED, code, answer))
            devSetStatus(ST_USB_CONNECTED, answer != 1 ? 1 : 0);
        break;
    case 12:
        runBox(SystemMsgBoxesIC::BOX_BT_LOST, code);
        break;
    case 13:
        runBox(SystemMsgBoxesIC::BOX_USB_LOST, code);
        break;
    case 19:
        if (getTopDialogId() != MAIN_MENU)
            runBox(SystemMsgBoxesIC::BOX_USB_REMOVED, code);
        break;
    case 20:
        onLanguageChanged();
        break;
    case 21:
        runBox(SystemMsgBoxesIC::BOX_UPLOAD_BUSY, code);
        break;
    case 23:
    case 24:
        if (FieldProgramsIC* programs = FieldProgramsIC::instance())
            command = startCommand(programs->createDataManagerAppl(code == 23 ? 14590 : 14750));
        break;
    case 26:
        onStorageLost();
        break;
    case 27:
        onStorageBack();
        break;
    case 30:
        runBox(SystemMsgBoxesIC::BOX_POWER_OFF, code);
        break;
    case 31:
        resetMenuStates();
        command = new NopCmdC();
        break;
    case 33:
        rewriteSwitchStatuses();
        command = new NopCmdC();
        break;
    case 34:
    case 36:
    case 37:
        if (graphics != nullptr)
            graphics->setScreenOverlay(code == 34 ? 1 : code == 36 ? 2 : 3);
        command = new NopCmdC();
        onIdle();
        break;
    case 35:
        if (graphics != nullptr)
        {
            graphics->setScreenOverlay(0);
            graphics->setUserFlag();
        }
        onIdle();
        break;
    default:
        onShutdownMessage(event, command);
        break;
    }
}

void TamselC::onLanguageChanged()
{
    char file[DEV_SYSTEM_LANGUAGE_SIZE] = {};
    if (devGetSystemLanguage(file) != 0)
        return;
    file[sizeof file - 1] = 0;
    char folder[LanguageDescT::PATH_SIZE] = {};
    getLanguageFolderNarrow(folder);
    folder[sizeof folder - 1] = 0;
    char path[LanguageDescT::PATH_SIZE] = {};
    const int length = std::snprintf(path, sizeof path, "%s\\%s", folder, file);
    if (length < 0 || length >= static_cast<int>(sizeof path))
        return;
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    LanguageDescT key;
    key.setPath(path);
    LanguageDescT found;
    if (!manager->findLanguage(key, found, true))
        return;
    manager->setCurrentLanguage(found);
    manager->loadSelectedLanguage();
}

void TamselC::onStorageLost()
{
    if (JobStorageIC* storage = JobStorageIC::instance())
    {
        storage->setOpenFailed(true);
        storage->closeDatabase();
    }
    devNotifyMirtEventProcessed();
}

void TamselC::onStorageBack()
{
    JobStorageIC* storage = JobStorageIC::instance();
    if (storage != nullptr && storage->isOpenFailed())
    {
        if (storage->openDatabase())
        {
            storage->setOpenFailed(false);
        }
        else
        {
            storage->setOpenFailed(true);
            runBox(SystemMsgBoxesIC::BOX_INT_MEMORY_FULL, 27);
        }
    }
    devNotifyMirtEventProcessed();
}

// ---- checks -----------------------------------------------------------------

void TamselC::onPeriodicCheck()
{
    checkTiltDuringTracking();
    checkBattery();
    short answer = 0;
    devEdmPing(answer);
    // The free-memory trace needs the platform's memory status, which the
    // host layer does not offer yet; logMemoryLowWater takes the figure.
}

void TamselC::checkTiltDuringTracking()
{
    if (devGetStatusOr(ST_TRACKING, 0) != 2)
        return;
    CommonServicesIC* common = CommonServicesIC::instance();
    if (common == nullptr || common->checkCompensatorInRange(false))
        return;
    devMeasDist(static_cast<TMC_MEASURE_PRG>(0), true);
    int answer = 0;
    if (runBox(SystemMsgBoxesIC::BOX_COMPENSATOR_OUT_OF_RANGE, 0, answer) && answer == 1)
        runLevelDialog();
    devSetTempPoolData(1001, nullptr, 1.0, static_cast<SPL_UNIT>(3), 0, false);
}

void TamselC::checkBattery()
{
    const short level = devGetStatusOr(ST_BATTERY, 0);
    std::int16_t top = getTopDialogId();
    if (top == 0)
        top = MAIN_MENU;
    if (!m_firstBatteryWarning && level <= 15)
    {
        m_firstBatteryWarning = true;
        if (top != BATTERY_BOX_DIALOG)
            runBox(SystemMsgBoxesIC::BOX_BATTERY, 2);
    }
    else if (!m_secondBatteryWarning && level <= 10)
    {
        m_secondBatteryWarning = true;
        if (top != BATTERY_BOX_DIALOG)
            runBox(SystemMsgBoxesIC::BOX_BATTERY, 2);
    }
    else if (level <= 5)
    {
        runBox(SystemMsgBoxesIC::BOX_LOW_BATTERY);
    }
}

void TamselC::logMemoryLowWater(std::uint64_t availablePhysical)
{
    if (availablePhysical >= m_lowestFreeMemory)
        return;
    m_lowestFreeMemory = availablePhysical;
    const auto millions = static_cast<unsigned>(availablePhysical / 1000000u);
    const auto thousands = static_cast<unsigned>(availablePhysical / 1000u % 1000u);
    const auto units = static_cast<unsigned>(availablePhysical % 1000u);
    devDbgLogPrintf("MEM_USAGE", "", "\nAvailPhysMem: %03u'%03u'%03u Bytes", millions, thousands, units);
}

void TamselC::onStorageCheck()
{
    m_storageTimer.start(STORAGE_CHECK_MS);
    checkStorage();
}

void TamselC::checkStorage()
{
    JobStorageMainIC* storage = JobStorageMainIC::instance();
    if (storage == nullptr)
        return;
    JobStorageIC* jobs = JobStorageIC::instance();
    const bool openFailed = jobs != nullptr && jobs->isOpenFailed();
    double ratio = 0.0;
    bool full = false;
    if (!openFailed)
    {
        full = storage->checkMemoryFull(ratio);
        if (full != storage->isMemoryFull())
            storage->setMemoryFull(full);
    }
    const std::int32_t freeRecords = ratio > 0.95 ? storage->estimateFreeRecords() : 100000;
    if (full)
    {
        runBox(SystemMsgBoxesIC::BOX_INT_MEMORY_FULL);
        m_storageMessageShown = true;
        return;
    }
    if (!openFailed && storage->needsAnalyze())
    {
        GraphicsServicesIC* graphics = GraphicsServicesIC::instance();
        if (graphics != nullptr)
            graphics->beginBusyState(21, 2);
        storage->analyze();
        if (graphics != nullptr)
            graphics->endBusyState();
    }
    // Room that came back moves the band up; it is no reason for a message.
    const bool grew = freeRecords >= m_storageThreshold + 50;
    if (grew || freeRecords <= m_storageLower)
        m_storageMessageShown = false;
    else if (freeRecords > m_storageLower && freeRecords <= m_storageUpper)
        m_storageMessageShown = true;
    if (m_storageMessageShown)
        return;
    if (freeRecords > 500)
    {
        m_storageThreshold = 100000;
        m_storageLower = 500;
        m_storageUpper = 100000;
    }
    else if (freeRecords > 100)
    {
        m_storageThreshold = 500;
        m_storageLower = 100;
        m_storageUpper = 100000;
    }
    else
    {
        m_storageThreshold = 100;
        m_storageLower = 10;
        m_storageUpper = 500;
    }
    if (!grew && freeRecords <= m_storageThreshold)
    {
        if (FieldProgramsIC* programs = FieldProgramsIC::instance())
            programs->runStorageStatusBox(ratio, m_storageLower);
        m_storageMessageShown = true;
    }
}

// ---- ways back --------------------------------------------------------------

void TamselC::returnToMainMenu()
{
    QuillC::returnToMainLevel();
    ApplicationC* top = getTopApplication();
    if (!isMenuApplication(top))
        return;
    if (closeDialogsDownTo(*top, MAIN_MENU))
        return;
    DialogAdgC* dialog = MainMenuIC::instance()->createMainMenuDialog();
    if (dialog != nullptr && !top->pushDialog(dialog))
        delete dialog;
}

void TamselC::returnToSurveyOrMainMenu(CommandC*& command)
{
    delete command;
    command = nullptr;
    for (;;)
    {
        ApplicationC* top = getTopApplication();
        if (top == nullptr || isMenuApplication(top))
            break;
        if (isSurveyApplication(top) &&
            (top->getTopDialog() == nullptr || top->getTopDialog()->getId() == QUICK_SURVEY))
            break;
        // The bottom application is never ended this way.
        if (endApplication() != 0)
            break;
    }
    ApplicationC* top = getTopApplication();
    if (isMenuApplication(top))
    {
        MainMenuIC::instance()->resetMenuStateWord(*top);
        closeDialogsDownTo(*top, MAIN_MENU);
    }
    else if (isSurveyApplication(top))
    {
        if (!closeDialogsDownTo(*top, QUICK_SURVEY))
        {
            DialogAdgC* dialog = FieldProgramsIC::instance()->createQuickSurveyDialog(*top);
            if (dialog != nullptr && !top->pushDialog(dialog))
                delete dialog;
        }
        command = new NopCmdC();
        return;
    }
    MainMenuIC* menu = MainMenuIC::instance();
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    const bool available = menu == nullptr || menu->isProgramAvailable(FieldProgramsIC::SURVEY_PROGRAM);
    if (available && programs != nullptr)
    {
        command = startCommand(programs->createSurveyAppl(QUICK_SURVEY, 0));
        if (command != nullptr)
            return;
    }
    devBeepAlarm();
    command = new NopCmdC();
}

// ---- operations used elsewhere ---------------------------------------------

bool TamselC::isDialogOpen(std::int16_t dialogId) const
{
    const AppStackT& stack = getAppStack();
    for (int i = 0; i < AppStackT::CAPACITY; ++i)
    {
        ApplicationC* application = stack.at(i);
        if (application == nullptr)
            break;
        if (application->hasDialog(dialogId))
            return true;
    }
    return false;
}

ApplicationC* TamselC::getMenuApplication() const
{
    ApplicationC* bottom = getAppStack().bottom();
    return isMenuApplication(bottom) ? bottom : nullptr;
}

std::int16_t TamselC::getTopDialogId() const
{
    return topDialogId(getTopApplication());
}

void TamselC::resetMenuStates()
{
    if (MainMenuIC* menu = MainMenuIC::instance())
    {
        menu->resetToolsMenuState();
        menu->resetSettingsMenuState();
        menu->resetFncMenuState();
        menu->resetProgramsMenuState();
    }
}

void TamselC::rewriteSwitchStatuses()
{
    for (unsigned short id : {ST_SWITCH_1, ST_SWITCH_2, ST_SWITCH_3})
    {
        if (devGetStatusOr(id, 0) == 1)
            devSetStatus(id, 1);
    }
}
