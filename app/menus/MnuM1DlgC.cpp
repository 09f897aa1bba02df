/*
 * Runs the six-button main menu, from focus movement to the command that starts the chosen
 * application. A key goes first to the next handler and then to onKey; the resulting command
 * passes through filterCommand, which hands user commands of the six buttons to onItem. There a
 * chain of checks runs before the old command is replaced by a start command. The focus position
 * is read from the MenuApplC in activate, changed by arrows and item starts, and written back in
 * deactivate.
 */
#include "app/menus/MnuM1DlgC.h"

#include "app/framework/CommonServicesIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuSettingsApplC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/MenuToolsApplC.h"
#include "app/menus/MnuToWinceDlgC.h"
#include "app/menus/ProgramsApplC.h"
#include "app/menus/QuickFunctions.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/ProductionFlagDlgC.h"
#include "app/services/StartupPin.h"
#include "app/storage/FSStorageC.h"

namespace
{
const unsigned short MNUM1_STATUS_OFFSET = 168;
const unsigned short MNUM1_STATUS_SERIAL = 76;
const int MNUM1_PROPERTY_PRODUCTION = 15;

// Ties a button to its icon, its place in the focus grid and the text passed on when its
// application is started.
struct MnuM1ItemT
{
    std::int16_t button;
    BITMAP_ID icon;
    std::int16_t position;
    TEXT_ID name;
};

// The order here is by button id, not by screen place: SURVEY_BUTTON has position 3, the left end
// of the lower row. Positions must stay a gapless 0 to 5 without duplicates, because movePosition
// counts on that range.
const MnuM1ItemT MNUM1_ITEMS[MnuM1DlgC::BUTTONS] = {
    {MnuM1DlgC::SURVEY_BUTTON, 1, 3, 801},   {MnuM1DlgC::PROGRAMS_BUTTON, 2, 0, 802},
    {MnuM1DlgC::SETTINGS_BUTTON, 3, 2, 803}, {MnuM1DlgC::MANAGE_BUTTON, 4, 1, 804},
    {MnuM1DlgC::TRANSFER_BUTTON, 5, 4, 805}, {MnuM1DlgC::TOOLS_BUTTON, 6, 5, 806},
};

// Returns nullptr for an id outside the table, which filterCommand uses to tell menu buttons from
// other targets.
const MnuM1ItemT* mnuM1Item(std::int16_t button)
{
    for (const MnuM1ItemT& item : MNUM1_ITEMS)
        if (item.button == button)
            return &item;
    return nullptr;
}
} // namespace

// All six buttons share one command with value 0, so a command shows its item only through its
// target's id.
MnuM1DlgC::MnuM1DlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_command(CMD_KIND_USER, 0),
      m_buttons{{SURVEY_BUTTON, &m_command},   {PROGRAMS_BUTTON, &m_command}, {SETTINGS_BUTTON, &m_command},
                {MANAGE_BUTTON, &m_command},   {TRANSFER_BUTTON, &m_command}, {TOOLS_BUTTON, &m_command}},
      m_menu(nullptr),
      m_position(0)
{
}

MnuM1DlgC::~MnuM1DlgC() = default;

std::int16_t MnuM1DlgC::buttonOfPosition(std::int16_t position)
{
    for (const MnuM1ItemT& item : MNUM1_ITEMS)
        if (item.position == position)
            return item.button;
    // A position outside the table falls back to the button at position 0.
    return PROGRAMS_BUTTON;
}

std::int16_t MnuM1DlgC::positionOfButton(std::int16_t buttonId)
{
    const MnuM1ItemT* item = mnuM1Item(buttonId);
    return item != nullptr ? item->position : 0;
}

// Up and down move by a row of three and stop at the edge: 4 goes up to 1, while 1 stays. Left and
// right run through both rows and wrap: right from 2 gives 3, and right from 5 gives 0.
std::int16_t MnuM1DlgC::movePosition(std::int16_t position, std::int32_t keyCode)
{
    switch (keyCode)
    {
    case KEY_UP:
        return position > 2 ? static_cast<std::int16_t>(position - 3) : position;
    case KEY_DOWN:
        return position < 3 ? static_cast<std::int16_t>(position + 3) : position;
    case KEY_LEFT:
        return position == 0 ? 5 : static_cast<std::int16_t>(position - 1);
    case KEY_RIGHT:
        return position == 5 ? 0 : static_cast<std::int16_t>(position + 1);
    default:
        return position;
    }
}

void MnuM1DlgC::focusPosition()
{
    focusAdgetOf(*this, buttonOfPosition(m_position));
}

void MnuM1DlgC::activate()
{
    UserDialogAdgC::activate();
    devGetEdmVersionInf();
    QuillIC* quill = QuillIC::instance();
    // The cast gives nullptr when there is no top application or it is another type; later code
    // tests m_menu for that.
    m_menu = dynamic_cast<MenuApplC*>(quill != nullptr ? quill->getTopApplication() : nullptr);
    BitmapStoreC* store = BitmapStoreC::getInstance();
    for (ButtonAdgC& button : m_buttons)
    {
        const MnuM1ItemT* item = mnuM1Item(button.getId());
        if (item != nullptr && store->contains(item->icon))
            button.setBitmap(store->find(item->icon));
    }
    m_position = 0;
    // While a key sequence is being recorded the kept position is ignored, so the recorded arrows
    // start from position 0.
    if (!keySeqIsRecording() && m_menu != nullptr)
        m_position = m_menu->getMenuPosition();
    // movePosition needs 0 to 5, so a kept value outside that range becomes 0.
    if (m_position < 0 || m_position > 5)
        m_position = 0;
    focusPosition();
    devSetStatus(MNUM1_STATUS_OFFSET, 0);
    // The coding singleton does not outlive the programs.
    if (CommonServicesIC* common = CommonServicesIC::instance())
        common->destroyCodeListManager();
}

void MnuM1DlgC::deactivate()
{
    if (m_menu != nullptr)
        m_menu->setMenuPosition(m_position);
    UserDialogAdgC::deactivate();
}

void MnuM1DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key first and may already set a command, which onKey then takes
    // into account.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    // A command without a target gets this dialog, before filterCommand looks at the target.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

// ESC and the arrows replace a command that is already set; the user and system keys act only when
// there is none.
void MnuM1DlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_ESC)
    {
        // Leaving for the system is offered only past the PIN gate.
        if (isStartupPinGateClosed())
        {
            // A closed PIN gate ends ESC here, before the exit box is shown.
            beepAndNop(command);
            return;
        }
        MnuToWinceDlgC box;
        if (box.run() == 1)
            devHideWindow();
        // The key is used up whatever the box returned; only the result 1 hides the window.
        delete command;
        command = new NopCmdC();
        return;
    }
    if (code == KEY_UP || code == KEY_DOWN || code == KEY_LEFT || code == KEY_RIGHT)
    {
        // An arrow at the edge leaves the position as it is, but the focus is set again and the
        // key is still used up.
        m_position = movePosition(m_position, code);
        focusPosition();
        delete command;
        command = new NopCmdC();
        return;
    }
    if (command != nullptr)
        return;
    if (code == KEY_USER1 || code == KEY_USER2)
        runMainMenuUserKey(code, command);
    else if (code == KEY_SYSTEM)
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(QUICK_FUNC_MENU_CODE, QUICK_FUNC_MENU_CODE, '0'), DLG_OP_OPEN);
        command = open;
    }
}

void MnuM1DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        // The target's id picks the item, since the shared command value is 0 for each button.
        // Commands with another target go on to the base class.
        const AdgetC* target = toAdget(command->getTarget());
        if (target != nullptr && mnuM1Item(target->getId()) != nullptr)
        {
            onItem(target->getId(), command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

// Fails without a menu application or with full memory. The memory test runs only if the storage
// did not fail to open, and its result is stored in the storage object before the box appears.
bool MnuM1DlgC::passesEntryCheck()
{
    if (m_menu == nullptr)
        return false;
    FSStorageC* storage = FSStorageC::getInstance();
    if (!storage->isOpenFailed())
    {
        float ratio = 0.0f;
        const bool full = storage->checkMemoryFull(&ratio);
        storage->setMemoryFull(full);
        if (full)
        {
            IntMemoryFullDlgC box;
            box.run();
            return false;
        }
    }
    return true;
}

// Requires an id from MNUM1_ITEMS, as filterCommand ensures, because item is used below without a
// null test. The checks come before the command is replaced and before m_position changes, so a
// refused item does not become the kept position.
void MnuM1DlgC::onItem(std::int16_t buttonId, CommandC*& command)
{
    const MnuM1ItemT* item = mnuM1Item(buttonId);
    // One PIN gate for all six items: a lock not passed restarts the
    // instrument, which brings the PIN step back.
    if (isStartupPinGateClosed())
    {
        devSignalRestart();
        delete command;
        command = new NopCmdC();
        return;
    }
    // Only these two items need the entry check; a refusal leaves the command as it came.
    if ((buttonId == SURVEY_BUTTON || buttonId == PROGRAMS_BUTTON) && !passesEntryCheck())
        return;
    if (buttonId == PROGRAMS_BUTTON)
    {
        if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(MNUM1_PROPERTY_PRODUCTION)))
        {
            ProductionFlagDlgC box;
            box.run();
            return;
        }
        short serial = 0;
        // The status counts only if the read returns 0; a non-zero value then shows the box
        // instead of opening the programs menu.
        if (devGetStatus(MNUM1_STATUS_SERIAL, serial) == 0 && serial != 0)
        {
            InfoRs232DlgC box;
            box.run();
            return;
        }
    }
    if (buttonId == TRANSFER_BUTTON && keySeqIsRecording())
    {
        // The refused key is taken out of the recording, so it is not part of the recorded
        // sequence.
        keySeqRemoveLastKey();
        beepAndNop(command);
        return;
    }
    // Survey and programs do not get here without a menu application, since passesEntryCheck has
    // already refused them. Transfer and tools end in a no-op command, settings and manage in no
    // command.
    if (m_menu == nullptr)
    {
        if (buttonId == TRANSFER_BUTTON || buttonId == TOOLS_BUTTON)
        {
            delete command;
            command = new NopCmdC();
        }
        else if (buttonId == SETTINGS_BUTTON || buttonId == MANAGE_BUTTON)
        {
            delete command;
            command = nullptr;
        }
        return;
    }
    delete command;
    command = nullptr;
    // The started item becomes the focus position, even if it was not reached by arrows:
    // TOOLS_BUTTON sets 5, which deactivate then stores.
    m_position = item->position;
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    ApplicationC* application = nullptr;
    switch (buttonId)
    {
    case SURVEY_BUTTON:
        // Without field programs the application stays nullptr, and startOrNotAvailable gets that
        // together with the item's text.
        application = programs != nullptr ? programs->createSurveyAppl(FieldProgramsIC::QUICK_SURVEY_DIALOG, 0) : nullptr;
        break;
    case PROGRAMS_BUTTON:
        application = new ProgramsApplC();
        break;
    case SETTINGS_BUTTON:
        application = new MenuSettingsApplC();
        break;
    case MANAGE_BUTTON:
        application = programs != nullptr ? programs->createDataManagerAppl(7880) : nullptr;
        break;
    case TRANSFER_BUTTON:
        application = programs != nullptr ? programs->createDataManagerAppl(0) : nullptr;
        break;
    // Only TOOLS_BUTTON is left here, as the other five table ids have their own case.
    default:
        application = new MenuToolsApplC();
        break;
    }
    command = startOrNotAvailable(application, item->name);
}
