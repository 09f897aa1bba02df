#include "app/programs/survey/TacApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/TacDlgC.h"
#include "app/programs/survey/TacQuickDlgC.h"
#include "app/services/CodeListManagerC.h"

namespace
{
constexpr unsigned short TACAPPL_POINT_ID_SEQUENCE = 185;
// The FNC menu's coding sub-id from the survey.
constexpr std::uint8_t TACAPPL_FNC_CODING_SUB_ID = 48;
} // namespace

TacApplC::TacApplC(std::int16_t dialogId, bool setupDue)
    : m_measured(false), m_clearCodeOnEntry(true), m_resumeDialog(nullptr), m_setupCommand(CMD_KIND_USER, 0),
      m_setupDue(setupDue), m_dialogId(dialogId)
{
    m_title.loadText(TITLE_TEXT);
}

TacApplC::~TacApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_resumeDialog;
    m_resumeDialog = nullptr;
    short sequence = 0;
    if (devGetStatus(TACAPPL_POINT_ID_SEQUENCE, sequence) == DEV_RC_OK && sequence == 1)
        devSetStatus(TACAPPL_POINT_ID_SEQUENCE, 0);
    CodeListManagerC::destroyInstance();
}

DialogAdgC* TacApplC::createSurveyDialog()
{
    if (m_dialogId == QUICK_DIALOG)
        return new TacQuickDlgC(this);
    return new TacDlgC(this);
}

DialogAdgC* TacApplC::createSetupDialog()
{
    return new InitDlgC(SETUP_DIALOG, &m_title, InitDlgC::START_SOFTKEY, &m_setupCommand, PROGRAM_CODE);
}

bool TacApplC::start()
{
    if (m_resumeDialog == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* first = m_setupDue ? createSetupDialog() : nullptr;
        if (first == nullptr)
            first = createSurveyDialog();
        if (!pushDialog(first))
            delete first;
    }
    return startWithParked(m_resumeDialog) && hasTopDialog();
}

bool TacApplC::stop()
{
    return stopAndPark(m_resumeDialog, FNC_DIALOG);
}

bool TacApplC::hasTopDialog() const
{
    return getTopDialog() != nullptr;
}

void TacApplC::handleEvent(EventC* event, CommandC*& command)
{
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void TacApplC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onSetupConfirmed(command);
    else
        UserApplicationC::filterCommand(command);
}

void TacApplC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
    {
        DialogAdgC* setup = m_setupDue ? createSetupDialog() : nullptr;
        if (setup != nullptr)
        {
            auto* replace = new DlgCmdC();
            replace->setOperation(setup, DLG_OP_REPLACE);
            replace->setExecutor(this);
            command = replace;
            return;
        }
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
        return;
    }
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        if (functions == nullptr)
        {
            devBeepAlarm();
            command = new NopCmdC();
            return;
        }
        functions->runQuickFunction(functions->getUserKeyFunction(key->getKeyCode()), PROGRAM_CODE, command);
        return;
    }
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, TACAPPL_FNC_CODING_SUB_ID), DLG_OP_OPEN);
        open->setExecutor(this);
        command = open;
        return;
    }
    default:
        return;
    }
}

void TacApplC::onSetupConfirmed(CommandC*& command)
{
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, true,
        [](ApplicationC& program) -> DialogAdgC* { return new TacDlgC(&program); }, command);
}
