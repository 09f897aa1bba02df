/*
 * Runs the program from set-up to the selection of alignments. start opens the set-up dialog or
 * resumes what was parked, stop parks the dialogs, and the set-up's user command leads on to the
 * selection.
 */
#include "app/programs/roads/road3d/Road3DApplC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/roads/road3d/SelAlignFilesDlg.h"

Road3DApplC::Road3DApplC() : m_parked(nullptr), m_setupCommand(CMD_KIND_USER, 0)
{
    m_title.loadText(TITLE_TEXT);
}

Road3DApplC::~Road3DApplC()
{
    // Each dialog once: those on the stack, then the parked one.
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_parked;
    m_parked = nullptr;
}

DialogAdgC* Road3DApplC::makeSetupDialog()
{
    // The dialog is given the addresses of title and command, so it must go before they do; the
    // destructor sees to that.
    return new InitDlgC(SETUP_DIALOG, &m_title, SETUP_SOFTKEY, &m_setupCommand, Road3DDataC::PROGRAM_CODE);
}

bool Road3DApplC::start()
{
    devMeasAngle();
    // Only a start with nothing parked or open needs a new set-up.
    if (m_parked == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* setup = makeSetupDialog();
        // A refused dialog still belongs to this method.
        if (!pushDialog(setup))
            delete setup;
    }
    return startWithParked(m_parked);
}

bool Road3DApplC::stop()
{
    return stopAndPark(m_parked, FNC_DIALOG);
}

void Road3DApplC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
}

void Road3DApplC::filterCommand(CommandC*& command)
{
    // m_setupCommand is of this kind, so a user command counts as the end of the set-up.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onSetupDone(command);
    else
        UserApplicationC::filterCommand(command);
}

void Road3DApplC::onSetupDone(CommandC*& command)
{
    // Records going to the serial interface do not stop the program: its
    // alignments live in the job storage either way.
    InitDlgC::confirmSetup(
        *this, SETUP_DIALOG, false,
        [](ApplicationC& program) -> DialogAdgC* {
            auto* selection = new SelAlignFilesDlg();
            // The cast holds because confirmSetup is given this very program.
            selection->setApplication(&static_cast<Road3DApplC&>(program));
            return selection;
        },
        command);
}
