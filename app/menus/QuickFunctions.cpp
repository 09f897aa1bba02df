#include "app/menus/QuickFunctions.h"

#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "app/menus/DeleteLastRecord.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncExitToMainMenuConfirmationDlgC.h"
#include "app/menus/FncLaserPntOffDlgC.h"
#include "app/menus/FncLaserPntOnDlgC.h"
#include "app/menus/FncTrackToggleOffDlgC.h"
#include "app/menus/FncTrackToggleOnDlgC.h"
#include "app/menus/FncTrackToggleWarnDlgC.h"
#include "app/menus/LvlLplumDlgC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/services/BSCNotAllowedDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/CodingApplC.h"
#include "app/services/IndividualInfoMsgBoxC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/TiltStateT.h"
#include "app/services/StartupPin.h"
#include "app/storage/FSStorageC.h"

namespace
{
const unsigned short QUICKFN_STATUS_TOUCH = 28;
const unsigned short QUICKFN_STATUS_LIGHT = 33;
const unsigned short QUICKFN_STATUS_LASER = 36;
const unsigned short QUICKFN_STATUS_LOCK = 39;
const unsigned short QUICKFN_STATUS_EDM_MODE = 161;
const unsigned short QUICKFN_STATUS_USER_KEY1 = 204;
const unsigned short QUICKFN_STATUS_LIGHT_LEVEL = 209;
const unsigned short QUICKFN_STATUS_TRACKING_RETURN = 211;
const unsigned short QUICKFN_STATUS_USER_KEY2 = 229;

const TEXT_ID QUICKFN_LIGHT_ON_TEXT = 239;
const TEXT_ID QUICKFN_LIGHT_OFF_TEXT = 240;
const TEXT_ID QUICKFN_TOUCH_ON_TEXT = 241;
const TEXT_ID QUICKFN_TOUCH_OFF_TEXT = 242;
const TEXT_ID QUICKFN_BOX_TITLE = 245;
const std::int32_t QUICKFN_BOX_STYLE = 2;

// The names of the "not available" box: the menu captions.
const TEXT_ID QUICKFN_NAME_OFFSET = 4012;
const TEXT_ID QUICKFN_NAME_FREE_CODING = 4015;
const TEXT_ID QUICKFN_NAME_LASER = 4016;
const TEXT_ID QUICKFN_NAME_PIN = 4018;
const TEXT_ID QUICKFN_NAME_EDM = 4022;
const TEXT_ID QUICKFN_NAME_BACKSIGHT = 4023;
const TEXT_ID QUICKFN_NAME_SECOND_OFFSET = 4027;
const TEXT_ID QUICKFN_NAME_CHECK_TIE = 258;
const TEXT_ID QUICKFN_NAME_HEIGHT_TRANSFER = 266;
const TEXT_ID QUICKFN_NAME_HIDDEN_POINT = 268;

const std::int16_t QUICKFN_PIN_DIALOG = 1750;

void quickFnNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

bool quickFnCodeIn(std::int32_t code, const char* codes)
{
    return code > 0 && code < 256 && std::strchr(codes, static_cast<char>(code)) != nullptr;
}

// The light and touch boxes: the title and one line on the given row.
void quickFnInfoBox(TEXT_ID line, int row)
{
    FixStringT title;
    title.loadTextChecked(QUICKFN_BOX_TITLE);
    FixStringT lines[IndividualInfoMsgBoxC::LINES];
    lines[row].loadTextChecked(line);
    IndividualInfoMsgBoxC box(title, lines[0], lines[1], lines[2], lines[3], lines[4]);
    box.setTitleOverride(QUICKFN_BOX_STYLE);
    box.run();
}

// True (after the box) when the job memory is full; an unopened storage
// is not asked.
bool quickFnMemoryFull()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage->isOpenFailed())
        return false;
    float ratio = 0.0f;
    const bool full = storage->checkMemoryFull(&ratio);
    if (full != storage->isMemoryFull())
        storage->setMemoryFull(full);
    if (!full)
        return false;
    IntMemoryFullDlgC box;
    box.run();
    return true;
}

// The start command of the application, or its name's "not available" box
// and a NopCmdC; the pending command goes first.
void quickFnStart(CommandC*& command, ApplicationC* application, TEXT_ID name)
{
    delete command;
    command = startOrNotAvailable(application, name);
}

FieldProgramsIC* quickFnPrograms()
{
    return FieldProgramsIC::instance();
}
} // namespace

std::int32_t getUserKeyFunction(std::int32_t keyCode)
{
    unsigned short status = 0;
    if (keyCode == KEY_USER1)
        status = QUICKFN_STATUS_USER_KEY1;
    else if (keyCode == KEY_USER2)
        status = QUICKFN_STATUS_USER_KEY2;
    else
        return QUICK_FUNC_NONE;
    short value = 0;
    if (devGetStatus(status, value) != 0)
        return QUICK_FUNC_NONE;
    return value;
}

void runUserKeyFunction(std::int32_t keyCode, std::int32_t programCode, CommandC*& command)
{
    runQuickFunction(getUserKeyFunction(keyCode), programCode, command);
}

bool isGlobalUserKeyFunction(std::int32_t keyCode)
{
    const std::int32_t id = getUserKeyFunction(keyCode);
    return id == 1 || id == 3 || id == 14 || id == 17;
}

void runMainMenuUserKey(std::int32_t keyCode, CommandC*& command)
{
    const std::int32_t id = getUserKeyFunction(keyCode);
    switch (id)
    {
    case 4:
    case 6:
    case 7:
    case 8:
    case 13:
    case 14:
    case 18:
    case QUICK_FUNC_NONE:
        beepAndNop(command);
        return;
    case 19:
        return;
    default:
        runQuickFunction(id, QUICK_FUNC_MENU_CODE, command);
        return;
    }
}

void runMenuUserKey(std::int32_t keyCode, CommandC*& command)
{
    const std::int32_t id = getUserKeyFunction(keyCode);
    if ((id >= 0 && id <= 3) || id == 11 || id == 15 || id == 17)
        runQuickFunction(id, QUICK_FUNC_MENU_CODE, command);
}

void runQuickFunction(std::int32_t id, std::int32_t programCode, CommandC*& command)
{
    switch (id)
    {
    case 0:
        toggleEdmTargetMode(programCode, true, false);
        quickFnNop(command);
        break;
    case 1:
        toggleLight();
        quickFnNop(command);
        break;
    case 2:
        showLevelDialog();
        quickFnNop(command);
        break;
    case 3:
        toggleLaserPointer();
        quickFnNop(command);
        break;
    case 4:
        startHeightTransfer(command, 0);
        break;
    case 5:
        startOffsetApplication(command, programCode);
        break;
    case 6:
        startFreeCoding(command, programCode, 0);
        break;
    case 7:
        cycleDistanceUnit();
        quickFnNop(command);
        break;
    case 8:
        cycleAngleUnit();
        quickFnNop(command);
        break;
    case 9:
        startHiddenPoint(command, programCode);
        if (command == nullptr)
            command = new NopCmdC();
        break;
    case 10:
        deleteLastRecord(programCode);
        quickFnNop(command);
        break;
    case 11:
        toggleTracking(programCode);
        quickFnNop(command);
        break;
    case 12:
        startCheckTie(command, programCode);
        break;
    case 14:
        exitToMainMenu(command);
        break;
    case 15:
        openPinDialog(command, DLG_OP_OPEN);
        break;
    case 16:
        startBacksightCheck(programCode, command);
        break;
    case 17:
        toggleTouchInput();
        quickFnNop(command);
        break;
    case 18:
        startEdmSettings(programCode, command);
        break;
    default:
        // 13, 19, 20 and unknown ids: the pending command stays.
        devBeepAlarm();
        break;
    }
}

void toggleLight()
{
    if (devHasColourDisplay())
    {
        devBeepAlarm();
        return;
    }
    short level = 0;
    devGetStatus(QUICKFN_STATUS_LIGHT, level);
    short next = 0;
    TEXT_ID text = QUICKFN_LIGHT_OFF_TEXT;
    if (level == 0)
    {
        devGetStatus(QUICKFN_STATUS_LIGHT_LEVEL, next);
        if (next == 0)
            next = 100;
        text = QUICKFN_LIGHT_ON_TEXT;
    }
    devSetStatus(QUICKFN_STATUS_LIGHT, next);
    quickFnInfoBox(text, 3);
}

void toggleTouchInput()
{
    short touch = 0;
    devGetStatus(QUICKFN_STATUS_TOUCH, touch);
    const short next = touch != 1 ? 1 : 0;
    if (devSetStatus(QUICKFN_STATUS_TOUCH, next) != 0)
        return;
    quickFnInfoBox(next == 1 ? QUICKFN_TOUCH_ON_TEXT : QUICKFN_TOUCH_OFF_TEXT, 2);
}

std::int32_t showLevelDialog()
{
    LvlLplumDlgC dialog;
    return dialog.run();
}

std::int32_t toggleLaserPointer()
{
    short lock = 0;
    if (devGetStatus(QUICKFN_STATUS_LOCK, lock) == 0 && lock == 1)
    {
        devBeepAlarm();
        return 0;
    }
    short laser = 0;
    devGetStatus(QUICKFN_STATUS_LASER, laser);
    const short next = laser == 0 ? 1 : 0;
    if (devSetStatus(QUICKFN_STATUS_LASER, next) != 0)
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        if (settings == nullptr || !settings->runLaserPointerFailedBox())
            showNotAvailableBox(QUICKFN_NAME_LASER);
        return 0;
    }
    if (next == 1)
    {
        FncLaserPntOnDlgC box;
        box.run();
    }
    else
    {
        FncLaserPntOffDlgC box;
        box.run();
    }
    return 1;
}

std::int32_t toggleTracking(std::int32_t)
{
    clearDistanceMeasurement();
    short mode = 0;
    devGetStatus(QUICKFN_STATUS_EDM_MODE, mode);
    short next = 0;
    bool on = false;
    switch (mode)
    {
    case 0:
    case 1:
        devSetStatus(QUICKFN_STATUS_TRACKING_RETURN, mode);
        next = 5;
        on = true;
        break;
    case 5:
    {
        short back = 0;
        devGetStatus(QUICKFN_STATUS_TRACKING_RETURN, back);
        next = back == 0 || back == 1 ? back : 0;
        break;
    }
    case 6:
    case 7:
        next = 9;
        on = true;
        break;
    case 9:
        next = 7;
        break;
    default:
    {
        FncTrackToggleWarnDlgC box;
        box.run();
        return 0;
    }
    }
    if (on)
    {
        FncTrackToggleOnDlgC box;
        box.run();
    }
    else
    {
        FncTrackToggleOffDlgC box;
        box.run();
    }
    return devSetStatus(QUICKFN_STATUS_EDM_MODE, next) == 0 ? 1 : 0;
}

void cycleDistanceUnit()
{
    if (isStatusFixed(units::ST_DIST_UNIT))
    {
        InfoFixDlgC box;
        box.run();
        return;
    }
    std::int16_t unit = 0;
    readDistanceUnitStatus(unit);
    std::int16_t next = 0;
    switch (unit)
    {
    case 0:
        next = 1;
        break;
    case 1:
        next = 2;
        break;
    case 2:
        next = 7;
        break;
    default:
        next = 0;
        break;
    }
    writeDistanceUnitStatus(next);
}

void cycleAngleUnit()
{
    if (isStatusFixed(units::ST_ANGLE_UNIT))
    {
        InfoFixDlgC box;
        box.run();
        return;
    }
    std::int16_t unit = 0;
    readAngleUnitStatus(unit);
    writeAngleUnitStatus(static_cast<std::int16_t>((unit + 1) % 4));
}

void startOffsetApplication(CommandC*& command, std::int32_t programCode)
{
    FieldProgramsIC* programs = quickFnPrograms();
    quickFnStart(command,
                 programs != nullptr ? programs->createOffsetAppl(static_cast<std::uint8_t>(programCode)) : nullptr,
                 QUICKFN_NAME_OFFSET);
}

void startSecondOffsetApplication(CommandC*& command, std::int32_t programCode)
{
    delete command;
    command = nullptr;
    if (programCode == 'Z')
        return;
    FieldProgramsIC* programs = quickFnPrograms();
    command = startOrNotAvailable(programs != nullptr ? programs->createSecondOffsetAppl() : nullptr,
                                  QUICKFN_NAME_SECOND_OFFSET);
}

void startFreeCoding(CommandC*& command, std::int32_t programCode, std::int32_t subId)
{
    // The list is shown unfiltered, on the code the cursor was on.
    FSRecordRefT current = FSRecordRefT::empty();
    CodelistIteratorC::getInstance()->getCurrentRef(current);
    CodeListManagerC* codes = CodeListManagerC::instance();
    codes->setFilter("", true);
    if (current.isValid())
        codes->positionAt(current, true);
    codes->setAppId(static_cast<std::uint8_t>(programCode));
    codes->setAppSubId(static_cast<std::uint8_t>(subId));
    auto* coding = new CodingApplC(1);
    codes->setAcceptAllowed(quickFnCodeIn(programCode, "RSTUi{XYk"));
    codes->setRecordAllowed(!quickFnCodeIn(programCode, "RSTUi{"));
    quickFnStart(command, coding, QUICKFN_NAME_FREE_CODING);
}

void startHeightTransfer(CommandC*& command, std::int32_t variant)
{
    delete command;
    command = nullptr;
    if (quickFnMemoryFull())
        return;
    FieldProgramsIC* programs = quickFnPrograms();
    command = startOrNotAvailable(programs != nullptr ? programs->createHeightTransferAppl(variant, 1) : nullptr,
                                  QUICKFN_NAME_HEIGHT_TRANSFER);
}

void startHiddenPoint(CommandC*& command, std::int32_t programCode)
{
    delete command;
    command = nullptr;
    if (quickFnMemoryFull())
        return;
    FieldProgramsIC* programs = quickFnPrograms();
    if (quickFnCodeIn(programCode, "RSTUbfim{"))
    {
        if (programs == nullptr || !programs->runHiddenPointNotActiveBox())
            showNotAvailableBox(QUICKFN_NAME_HIDDEN_POINT);
        return;
    }
    command = startOrNotAvailable(programs != nullptr ? programs->createHiddenPointAppl(1) : nullptr,
                                  QUICKFN_NAME_HIDDEN_POINT);
}

void startCheckTie(CommandC*& command, std::int32_t programCode)
{
    FieldProgramsIC* programs = quickFnPrograms();
    quickFnStart(command,
                 programs != nullptr ? programs->createCheckTieAppl(static_cast<std::uint8_t>(programCode)) : nullptr,
                 QUICKFN_NAME_CHECK_TIE);
}

void startBacksightCheck(std::int32_t programCode, CommandC*& command)
{
    if (quickFnCodeIn(programCode, "RSTU\\fi{"))
    {
        BSCNotAllowedDlgC box;
        box.run();
        quickFnNop(command);
        return;
    }
    if (!FSStorageC::getInstance()->hasJobs(false))
    {
        beepAndNop(command);
        return;
    }
    FieldProgramsIC* programs = quickFnPrograms();
    quickFnStart(command, programs != nullptr ? programs->createBacksightCheckAppl() : nullptr,
                 QUICKFN_NAME_BACKSIGHT);
}

void startEdmSettings(std::int32_t programCode, CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    quickFnStart(command, settings != nullptr ? settings->createEdmSetupAppl(programCode, 1) : nullptr,
                 QUICKFN_NAME_EDM);
}

void openPinDialog(CommandC*& command, std::int32_t dialogOperation)
{
    if (!isStartupPinOn())
    {
        beepAndNop(command);
        return;
    }
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    DialogAdgC* pin = settings != nullptr ? settings->createPinDialog(QUICKFN_PIN_DIALOG, 1, 1, 0) : nullptr;
    delete command;
    command = nullptr;
    if (pin == nullptr)
    {
        showNotAvailableBox(QUICKFN_NAME_PIN);
        command = new NopCmdC();
        return;
    }
    auto* open = new DlgCmdC();
    open->setOperation(pin, dialogOperation);
    command = open;
}

void exitToMainMenu(CommandC*& command)
{
    QuillIC* quill = QuillIC::instance();
    ApplicationC* top = quill != nullptr ? quill->getTopApplication() : nullptr;
    if (dynamic_cast<MenuApplC*>(top) != nullptr && dynamic_cast<MnuM1DlgC*>(top->getTopDialog()) != nullptr)
    {
        beepAndNop(command);
        return;
    }
    FncExitToMainMenuConfirmationDlgC box;
    const int answer = box.run();
    delete command;
    if (answer == 1)
    {
        auto* back = new ApplCmdC();
        back->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        command = back;
        return;
    }
    command = new NopCmdC();
}
