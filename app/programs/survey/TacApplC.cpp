/*
 * Runs the survey program around its survey dialog. Without a due set-up, start puts the dialog
 * chosen by the dialog id on the stack before the base class starts; otherwise the confirmed
 * set-up creates the full dialog through filterCommand. Keys left over by the dialogs come to
 * onKeyLeft, which answers them with commands to end the program, run a user key's function or
 * open the function-key menu. The destructor cleans up the state shared with the device.
 */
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
    : SetupFirstApplC(TITLE_TEXT, PROGRAM_CODE), m_measured(false), m_clearCodeOnEntry(true), m_setupDue(setupDue),
      m_dialogId(dialogId)
{
}

TacApplC::~TacApplC()
{
    // The dialogs go first, so that none is left when the code list manager is destroyed below.
    deleteDialogs();
    short sequence = 0;
    // An individual point id sequence does not outlast the program: 1 goes back to 0, other values
    // stay.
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

DialogAdgC* TacApplC::createFirstDialog()
{
    // After the set-up the full dialog comes whatever m_dialogId says; createSurveyDialog is the
    // one that looks at it.
    return new TacDlgC(this);
}

bool TacApplC::start()
{
    // With a dialog parked or already on the stack no second one is made.
    if (!m_setupDue && m_parkedDialog == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* first = createSurveyDialog();
        if (!pushDialog(first))
        {
            // A dialog that could not be pushed still belongs to this method.
            delete first;
            return false;
        }
    }
    return SetupFirstApplC::start();
}

void TacApplC::filterCommand(CommandC*& command)
{
    // User commands that get as far as the application are taken as the set-up's confirmation; the
    // others are the base's.
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        SetupFirstApplC::filterCommand(command);
        return;
    }
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, true,
        [](ApplicationC& program) -> DialogAdgC* { return static_cast<TacApplC&>(program).createFirstDialog(); },
        command);
}

void TacApplC::onKeyLeft(const KeyEvtC& key, CommandC*& command)
{
    switch (key.getKeyCode())
    {
    case KEY_ESC:
    {
        // With a due set-up, ESC is left to the base class.
        if (m_setupDue)
        {
            SetupFirstApplC::onKeyLeft(key, command);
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
        functions->runQuickFunction(functions->getUserKeyFunction(key.getKeyCode()), PROGRAM_CODE, command);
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
