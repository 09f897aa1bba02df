/*
 * Runs a program of several dialogs as a state machine over m_kind. Events enter through
 * handleEvent, commands through filterCommand, and the handlers behind them end in switchDialog
 * when another dialog is due. switchDialog keeps the dialog stack, m_current, m_dialogs and m_kind
 * in step and deletes the dialog it leaves, except when it parks it. Commands travel by reference:
 * a handler may delete one and put another, or null, in its place. goBack and the choice handlers
 * do so before they switch, since the old command may target the dialog about to be deleted.
 */
#include "app/programs/traverse/setsofangles/SoaApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/traverse/setsofangles/SoaExportDlgC.h"
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaSetLimitDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetStationDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetTargetDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSubMenuDlgC.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/InfoRs232DlgC.h"

namespace
{
constexpr std::int32_t SOAAPPL_QUICK_EDM_TARGET = 0;
// Goes in where the dialogs put their id; the dialog value beside it is 0, which matches none of
// the values 4, 10 and 13 that onDialogCommand tests.
constexpr std::uint16_t SOAAPPL_HARMLESS_VALUE = 12;
} // namespace

// Creates no dialog yet. The remembered kind starts as KIND_SETUP, so the first start opens the
// set-up panel.
SoaApplC::SoaApplC()
    : m_dialogs{}, m_current(nullptr), m_kind(KIND_NONE), m_rememberedKind(KIND_SETUP), m_running(0),
      m_harmless(SOAAPPL_HARMLESS_VALUE, 0), m_leave(0), m_setupCommand(CMD_KIND_USER, 0), m_functionMenu(nullptr),
      m_workData(SoaWorkDataC::getInstance())
{
    m_title.loadText(TITLE_TEXT);
    m_leave.setOperation(nullptr, APPL_OP_END);
    // The program itself is the target, which is how onApplicationCommand tells this command from
    // an end request sent by a dialog.
    m_leave.setTarget(this);
}

SoaApplC::~SoaApplC()
{
    // A parked dialog is off the stack but still held by m_current, so that pointer is tested too;
    // otherwise the panel would leak.
    if (m_running != 0 || getTopDialog() != nullptr || m_current != nullptr)
    {
        switchDialog(KIND_CLOSED);
        UserApplicationC::stop();
        m_running = 0;
    }
    // Anything left above the program's own dialogs (a menu) goes here.
    while (getTopDialog() != nullptr)
        delete popDialog();
    // The work data stays for the next run; only the measurement goes.
    m_workData->resetMeasurement();
}

// The caller owns the result; switchDialog files it in m_dialogs under the same kind.
DialogAdgC* SoaApplC::createDialog(std::int32_t kind)
{
    switch (kind)
    {
    case KIND_SETUP:
        return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
    case KIND_SUB_MENU:
        return new SoaSubMenuDlgC(this);
    case KIND_LIMITS:
        return new SoaSetLimitDlgC(this);
    case KIND_STATION:
        return new SoaSetStationDlgC(this);
    case KIND_TARGETS:
        return new SoaSetTargetDlgC(this);
    case KIND_MEASURE:
        return new SoaMeasureDlgC(this);
    case KIND_EXPORT:
        return new SoaExportDlgC(this);
    default:
        // A kind outside the table opens nothing.
        return nullptr;
    }
}

// Goes by the id and not by m_functionMenu, so the answer does not depend on who opened the menu.
bool SoaApplC::topIsFunctionMenu() const
{
    return getTopDialog() != nullptr && getTopDialog()->getId() == FNC_DIALOG;
}

// Clears the way first, then opens the new kind. Going from KIND_STATION to KIND_TARGETS, for
// example, pops and deletes the station dialog, empties slot 4, creates the targets dialog in slot
// 6 and pushes it. KIND_PARKED only takes the current dialog off the stack and leaves m_current
// set, so that start can push it again.
bool SoaApplC::switchDialog(std::int32_t kind)
{
    if (topIsFunctionMenu())
    {
        DialogAdgC* menu = popDialog();
        // The pointer is forgotten before the menu is deleted, so that onDialogOperation never
        // compares a target with a freed menu.
        if (menu == m_functionMenu)
            m_functionMenu = nullptr;
        delete menu;
    }
    // The current dialog goes: what was opened over it goes first, so that
    // it is off the stack when it goes.
    while (kind != KIND_PARKED && m_current != nullptr && holdsDialog(m_current) && getTopDialog() != m_current)
    {
        // The holdsDialog test matters for a parked dialog: it is not on the stack, so popping
        // would never bring it to the top.
        DialogAdgC* above = popDialog();
        if (above == m_functionMenu)
            m_functionMenu = nullptr;
        delete above;
    }
    bool tookCurrent = false;
    if (m_current != nullptr && getTopDialog() == m_current)
    {
        popDialog();
        tookCurrent = true;
    }
    if (kind != KIND_PARKED && m_current != nullptr)
    {
        // The emptied slot makes the next visit create a fresh dialog, so input kept only in a
        // dialog is lost when it is left.
        for (DialogAdgC*& dialog : m_dialogs)
            if (dialog == m_current)
                dialog = nullptr;
        delete m_current;
        m_current = nullptr;
    }
    m_kind = kind;
    if (kind >= KIND_SETUP && kind <= KIND_EXPORT)
    {
        if (m_dialogs[kind] == nullptr)
            m_dialogs[kind] = createDialog(kind);
        m_current = m_dialogs[kind];
        if (m_current == nullptr)
            return false;
        if (!pushDialog(m_current))
        {
            // A dialog that was not pushed still belongs to this object, so it is deleted here and
            // both pointers to it are cleared.
            delete m_current;
            m_dialogs[kind] = nullptr;
            m_current = nullptr;
            return false;
        }
        return getTopDialog() == m_current;
    }
    if (kind == KIND_PARKED)
        return tookCurrent;
    // Closed: every pointer forgotten.
    for (DialogAdgC*& dialog : m_dialogs)
        dialog = nullptr;
    return true;
}

// Opens the remembered kind after a first or closed state, or pushes a parked panel back, and only
// then starts the base. A stop in KIND_LIMITS, for example, remembers 3, and the next start opens
// the limits again. A second call while running changes nothing and returns false.
bool SoaApplC::start()
{
    if (m_running != 0)
        return false;
    m_running = 1;
    if (m_kind == KIND_NONE || m_kind == KIND_CLOSED)
    {
        switchDialog(m_rememberedKind);
    }
    else if (m_kind == KIND_PARKED && m_current != nullptr && !holdsDialog(m_current))
    {
        pushDialog(m_current);
        // Parking overwrote m_kind, so it is restored from the dialog's id; with KIND_PARKED left
        // in place, goBack would ignore escape.
        if (m_current->getId() == SETUP_DIALOG)
            m_kind = KIND_SETUP;
    }
    if (ApplicationC::start())
        return true;
    if (getTopDialog() != nullptr)
    {
        DialogAdgC* top = popDialog();
        // The current dialog is taken off the stack but not deleted, because m_current and
        // m_dialogs still point to it.
        if (top != m_current)
            delete top;
    }
    m_running = 0;
    return false;
}

// Stops the base first, then closes the dialogs. A parked panel is left alone, so that the next
// start finds it.
bool SoaApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    if (m_kind != KIND_PARKED && m_kind != KIND_CLOSED)
    {
        // Must come before switchDialog, which overwrites m_kind with KIND_CLOSED.
        if (m_kind != KIND_NONE)
            m_rememberedKind = m_kind;
        switchDialog(KIND_CLOSED);
    }
    m_running = 0;
    return stopped;
}

// Demands that the current dialog itself is uppermost, so the answer is false while a menu lies
// over it.
bool SoaApplC::isTopDialogUsable() const
{
    return ApplicationC::isTopDialogUsable() && m_current != nullptr && getTopDialog() == m_current &&
           m_current->isUsable();
}

bool SoaApplC::hasTopDialog() const
{
    return getTopDialog() != nullptr;
}

// A key goes to the next handler first, and onKey sees it only if no command came back, so a
// dialog's own answer to a key wins over the program's. Other events take the base class's path.
void SoaApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(key->getKeyCode(), command);
    // A harmless command without a target gets the program here; onDialogCommand accepts only a
    // dialog as sender and so leaves it alone.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SoaApplC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    switch (command->getKind())
    {
    case CMD_KIND_APPL:
        onApplicationCommand(command);
        return;
    case CMD_KIND_DLG:
        onDialogOperation(command);
        return;
    case CMD_KIND_USER:
        // A user command counts only when the uppermost set-up panel sent it; one from elsewhere
        // is deleted below, and null tells the caller that nothing is left to process.
        if (getTopDialog() != nullptr && command->getTarget() == getTopDialog() &&
            getTopDialog()->getId() == SETUP_DIALOG)
        {
            onSetupDone(command);
            return;
        }
        delete command;
        command = nullptr;
        return;
    case CMD_KIND_USER_DLG:
        onDialogCommand(command);
        return;
    default:
        UserApplicationC::filterCommand(command);
        return;
    }
}

// Swaps the command for one that triggers no further step, so the caller still holds a valid
// object. A null command is fine, as deleting null does nothing.
void SoaApplC::harmless(CommandC*& command)
{
    delete command;
    command = m_harmless.clone();
}

// One step back by kind: targets to station, sub-menu to set-up, and limits, station, measuring
// and export to the sub-menu. From the set-up the step back is leaving the program. With no dialog
// open by kind, the command stays as it was.
void SoaApplC::goBack(CommandC*& command)
{
    switch (m_kind)
    {
    case KIND_SETUP:
        delete command;
        // A clone is handed out because the receiver may delete the command, while m_leave has to
        // serve again.
        command = m_leave.clone();
        return;
    case KIND_TARGETS:
        harmless(command);
        switchDialog(KIND_STATION);
        return;
    case KIND_SUB_MENU:
        harmless(command);
        switchDialog(KIND_SETUP);
        return;
    case KIND_LIMITS:
    case KIND_STATION:
    case KIND_MEASURE:
    case KIND_EXPORT:
        harmless(command);
        switchDialog(KIND_SUB_MENU);
        return;
    default:
        return;
    }
}

void SoaApplC::onSetupDone(CommandC*& command)
{
    // The id tested in filterCommand does not prove the type, so a failed cast drops the command.
    const auto* setup = dynamic_cast<const InitDlgC*>(getTopDialog());
    if (setup == nullptr)
    {
        delete command;
        command = nullptr;
        return;
    }
    answerSetup(setup->getSetupFlags(), command);
}

// With job and start set but the station missing, for example, the sub-menu opens if records go to
// the job; if they go to the serial interface, the box runs and the panel stays.
void SoaApplC::answerSetup(std::uint32_t flags, CommandC*& command)
{
    const std::uint32_t allSet = InitDlgC::FLAG_JOB | InitDlgC::FLAG_STATION | InitDlgC::FLAG_ORIENTATION;
    if ((flags & allSet) == allSet && (flags & InitDlgC::FLAG_START) != 0)
    {
        // A complete set-up answers as the other programs do: the sub-menu
        // when records go to the job, the serial-interface box and the panel
        // kept when they go to the serial interface.
        InitDlgC::confirmSetup(
            *this, SETUP_DIALOG, true,
            [](ApplicationC& program) -> DialogAdgC* {
                // Opened through switchDialog so that m_kind and m_current follow; there is no
                // separate dialog to hand back.
                static_cast<SoaApplC&>(program).switchDialog(KIND_SUB_MENU);
                return nullptr;
            },
            command);
        return;
    }
    // Otherwise this program's own rule, where the shared confirmation would
    // differ: the box whenever records go to the serial interface (the shared
    // one shows it only for a complete set-up), and with job and start set
    // the sub-menu without storing what the set-up left unset (the shared
    // one stores it and shows box 6290); anything else does nothing.
    delete command;
    command = new NopCmdC();
    if ((flags & InitDlgC::FLAG_TO_JOB) == 0)
    {
        InfoRs232DlgC box;
        box.run();
        return;
    }
    if ((flags & InitDlgC::FLAG_JOB) != 0 && (flags & InitDlgC::FLAG_START) != 0)
        switchDialog(KIND_SUB_MENU);
}

// A command aimed at the program closes all its dialogs. One from the uppermost dialog is treated
// by origin: an end request from the set-up passes unchanged, from another dialog it is asked
// about first. Any other operation from the set-up parks the panel for the next start.
void SoaApplC::onApplicationCommand(CommandC*& command)
{
    ApplCmdC* appl = toApplCmd(command);
    if (appl == nullptr)
        return;
    if (appl->getTarget() == this)
    {
        switchDialog(KIND_CLOSED);
        return;
    }
    DialogAdgC* top = getTopDialog();
    if (top == nullptr || appl->getTarget() != top)
        return;
    const bool fromSetup = top->getId() == SETUP_DIALOG;
    if (appl->getOperation() == APPL_OP_END)
    {
        if (!fromSetup)
            askExit(command);
        return;
    }
    if (fromSetup)
        switchDialog(KIND_PARKED);
}

// The end request is replaced whatever the answer, so it never ends the program; answer 1 only
// leads back to the set-up panel.
void SoaApplC::askExit(CommandC*& command)
{
    RodExitMsgBoxC box;
    const int answer = box.run();
    harmless(command);
    if (answer == 1)
        switchDialog(KIND_SETUP);
}

void SoaApplC::onDialogOperation(CommandC*& command)
{
    auto* operation = dynamic_cast<DlgCmdC*>(command);
    // Operations without an executor, and those on the function menu, are carried out by this
    // program before the base class sees them.
    if (operation != nullptr && (operation->getExecutor() == nullptr ||
                                 (m_functionMenu != nullptr && operation->getTarget() == m_functionMenu)))
        operation->setExecutor(this);
    UserApplicationC::filterCommand(command);
}

void SoaApplC::onSubMenuChoice(CommandC*& command)
{
    const auto* menu = dynamic_cast<const SoaSubMenuDlgC*>(m_current);
    // Read before any switch, because switchDialog deletes the menu that holds the choice.
    const std::int32_t item = menu != nullptr ? menu->getChosenItem() : -1;
    switch (item)
    {
    case SoaSubMenuDlgC::ITEM_LIMITS:
        harmless(command);
        switchDialog(KIND_LIMITS);
        return;
    case SoaSubMenuDlgC::ITEM_STATION:
        harmless(command);
        switchDialog(KIND_STATION);
        return;
    case SoaSubMenuDlgC::ITEM_MEASURE:
        harmless(command);
        switchDialog(KIND_MEASURE);
        return;
    case SoaSubMenuDlgC::ITEM_EXPORT:
        harmless(command);
        switchDialog(KIND_EXPORT);
        return;
    default:
        return;
    }
}

// The same value means different steps in different kinds: 4 leads from the station to the
// targets, but from the limits or the targets to the sub-menu. The command's target names its
// sender, and an answer from a dialog that is not the current one is ignored.
void SoaApplC::onDialogCommand(CommandC*& command)
{
    const auto* answer = dynamic_cast<const UserDlgCmdC*>(command);
    const auto* from = dynamic_cast<const DialogAdgC*>(command->getTarget());
    if (answer == nullptr || from == nullptr || from != m_current)
        return;
    const std::int32_t value = answer->getDialogValue();
    switch (m_kind)
    {
    case KIND_SUB_MENU:
        if (value == VALUE_CHOICE)
            onSubMenuChoice(command);
        return;
    case KIND_LIMITS:
        if (value == VALUE_FORWARD || value == VALUE_BACK)
            goBack(command);
        return;
    case KIND_STATION:
        if (value == VALUE_FORWARD)
        {
            harmless(command);
            switchDialog(KIND_TARGETS);
        }
        else if (value == VALUE_BACK)
        {
            goBack(command);
        }
        return;
    case KIND_TARGETS:
        if (value == VALUE_FORWARD)
        {
            harmless(command);
            switchDialog(KIND_SUB_MENU);
        }
        else if (value == VALUE_BACK)
        {
            goBack(command);
        }
        return;
    // Both accepted values end in the sub-menu, since goBack leads there from this kind.
    case KIND_MEASURE:
        if (value == VALUE_FORWARD)
            goBack(command);
        else if (value == VALUE_CHOICE)
        {
            harmless(command);
            switchDialog(KIND_SUB_MENU);
        }
        return;
    case KIND_EXPORT:
        if (value == VALUE_FORWARD)
        {
            harmless(command);
            switchDialog(KIND_SUB_MENU);
        }
        else if (value == VALUE_BACK)
        {
            goBack(command);
        }
        return;
    default:
        return;
    }
}

void SoaApplC::onKey(std::int32_t keyCode, CommandC*& command)
{
    switch (keyCode)
    {
    case KEY_ESC:
        goBack(command);
        return;
    case KEY_USER1:
    case KEY_USER2:
        runUserKey(keyCode, command);
        return;
    case KEY_SYSTEM:
        openFunctionMenu(command);
        return;
    default:
        return;
    }
}

void SoaApplC::runUserKey(std::int32_t keyCode, CommandC*& command)
{
    const std::int32_t function = getUserKeyFunction(keyCode);
    // Function 0 is carried out here; other functions go to the shared runQuickFunction.
    if (function != SOAAPPL_QUICK_EDM_TARGET)
    {
        runQuickFunction(function, PROGRAM_CODE, command);
        return;
    }
    toggleEdmTargetMode(PROGRAM_CODE, true, true);
    // Marks the key as handled. handleEvent gives the command the program as target, and
    // filterCommand then deletes it.
    if (command == nullptr)
        command = new UserCmdC(CMD_KIND_USER, 0);
}

// Only prepares the opening: the menu travels as the target of an open operation with this program
// as executor. m_functionMenu keeps the pointer so that onDialogOperation and switchDialog can
// recognise the menu later.
void SoaApplC::openFunctionMenu(CommandC*& command)
{
    m_functionMenu = new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, FNC_SUB_ID);
    auto* open = new DlgCmdC(FNC_DIALOG);
    open->setOperation(m_functionMenu, DLG_OP_OPEN);
    open->setExecutor(this);
    delete command;
    command = open;
}
