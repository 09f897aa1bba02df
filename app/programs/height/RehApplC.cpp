/*
 * Runs the remote height program: it holds the values its dialogs hand to one another and answers
 * the keys they leave over. A setup dialog comes first; its user command reaches filterCommand(),
 * and onSetupConfirmed() then leads to RehRefPtDlg1C. From there the dialogs follow one another
 * through makeReplaceCommand(). stop() parks a waiting dialog in m_kept and start() goes on with
 * it, so an interruption does not send the operator back to the setup.
 */
#include "app/programs/height/RehApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/height/HgtNotActiveDlgC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REHAPPL_FNC_SUB_ID = 48;
constexpr std::int32_t REHAPPL_QUICK_EDM_TARGET = 0;
constexpr std::int32_t REHAPPL_QUICK_HEIGHT_TRANSFER = 4;

double rehApplValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

bool rehApplKeepsDialog(const DialogAdgC* dialog)
{
    if (dialog == nullptr)
        return false;
    const std::int16_t id = dialog->getId();
    return id == RehRefPtDlg1C::DIALOG_ID || id == RehRefPtDlg2C::DIALOG_ID || id == RehRemPtDlgC::DIALOG_ID;
}
} // namespace

RehApplC::RehApplC()
    : m_continueCommand(CMD_KIND_USER, 0), m_baseOffset(INVALID_DOUBLE), m_baseHeightDifference(INVALID_DOUBLE),
      m_baseEasting(INVALID_DOUBLE), m_baseNorthing(INVALID_DOUBLE), m_baseHeight(INVALID_DOUBLE),
      m_stakeoutHeight(INVALID_DOUBLE), m_stakeoutPage(0), m_kept(nullptr)
{
    m_title.loadText(TITLE_TEXT);
    ensureJobOpen(PROGRAM_CODE);
    setNextFreePointId(m_referenceId, 0, false);
    // Both ids start out equal; RehRefPtDlg1C sets them again whenever it is deactivated.
    m_remoteId = m_referenceId;
}

RehApplC::~RehApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    // stop() takes the dialog it parks off the stack, so the loop above does not reach it and it
    // needs its own delete.
    delete m_kept;
    m_kept = nullptr;
}

DialogAdgC* RehApplC::createSetupDialog()
{
    return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_continueCommand, PROGRAM_CODE);
}

bool RehApplC::start()
{
    // The setup is built only when nothing is parked and the stack is empty. A dialog that
    // pushDialog() refuses still belongs to this method and is deleted here.
    if (m_kept == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* setup = createSetupDialog();
        if (!pushDialog(setup))
            delete setup;
    }
    return startWithParked(m_kept);
}

bool RehApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    // Only the reference, second reference and remote dialogs wait; a
    // menu, base or stake-out dialog on top goes.
    if (getTopDialog() != nullptr && !rehApplKeepsDialog(getTopDialog()))
        delete popDialog();
    // With a menu over dialog 5200, the menu has just been deleted and 5200 is parked; with a lone
    // stake-out dialog the stack is now empty and nothing new is parked. A dialog parked earlier
    // is deleted first, so it does not leak.
    if (getTopDialog() != nullptr)
    {
        delete m_kept;
        m_kept = popDialog();
    }
    return stopped;
}

bool RehApplC::topDialogCanShow() const
{
    return isTopDialogUsable();
}

void RehApplC::storeBasePointFromCurrent()
{
    setBase(rehApplValue(81), rehApplValue(82), rehApplValue(83));
}

void RehApplC::setBase(double easting, double northing, double height)
{
    m_baseEasting = easting;
    m_baseNorthing = northing;
    m_baseHeight = height;
}

bool RehApplC::takeStakeoutPage()
{
    // The flag is cleared as it is read: after setStakeoutPage() the first call gives true and the
    // next one false, so a single activation opens on the second page.
    const bool set = m_stakeoutPage != 0;
    m_stakeoutPage = 0;
    return set;
}

CommandC* RehApplC::makeReplaceCommand(DialogAdgC* dialog)
{
    // The dialog must not be null, since its id becomes the id of the command.
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(dialog->getId()));
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(this);
    return replace;
}

void RehApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The next handler sees the key first, and onKey() runs only when no command came back. A
    // dialog that answers ESC itself, as RehBasePtDlgC does, so keeps that key from opening the
    // setup.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(key->getKeyCode(), command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RehApplC::onKey(std::int32_t keyCode, CommandC*& command)
{
    switch (keyCode)
    {
    case KEY_ESC:
        command = makeReplaceCommand(createSetupDialog());
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without the key service the function falls back to 0, so a user key then toggles the EDM
        // target.
        const std::int32_t function =
            functions != nullptr ? functions->getUserKeyFunction(keyCode) : REHAPPL_QUICK_EDM_TARGET;
        DialogAdgC* top = getTopDialog();
        if (function == REHAPPL_QUICK_EDM_TARGET)
        {
            // The reflectorless dialogs give the operator's height back
            // around the toggle and hold it at 0 again after it.
            if (top != nullptr)
                top->deactivate();
            toggleEdmTargetMode(PROGRAM_CODE, true, false);
            if (top != nullptr)
                top->activate();
            command = new NopCmdC();
            return;
        }
        if (function == REHAPPL_QUICK_HEIGHT_TRANSFER)
        {
            const std::int16_t id = top != nullptr ? top->getId() : 0;
            if (id == RehRefPtDlg1C::DIALOG_ID || id == RehRefPtDlg2C::DIALOG_ID)
            {
                startHeightTransfer(command, 1);
                return;
            }
            HgtNotActiveDlgC box;
            box.run();
            command = new NopCmdC();
            return;
        }
        if (functions != nullptr)
            functions->runQuickFunction(function, PROGRAM_CODE, command);
        return;
    }
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, REHAPPL_FNC_SUB_ID), DLG_OP_OPEN);
        command = open;
        return;
    }
    default:
        return;
    }
}

void RehApplC::filterCommand(CommandC*& command)
{
    // A user command that gets this far counts as the confirmed setup, whatever its value. The
    // dialogs therefore have to consume their own user commands, as RehRefPtDlg1C and
    // RehBasePtDlgC do by putting another command in their place.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onSetupConfirmed(command);
    else
        UserApplicationC::filterCommand(command);
}

void RehApplC::onSetupConfirmed(CommandC*& command)
{
    // The lambda receives the program as its base type; the cast back holds only for a RehApplC,
    // which is what is passed here.
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* { return new RehRefPtDlg1C(static_cast<RehApplC&>(program)); },
        command);
}
