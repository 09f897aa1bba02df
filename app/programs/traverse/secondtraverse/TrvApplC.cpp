/*
 * Runs the life of the traverse application: the first start opens the menu, a stop parks the
 * dialog in front, and the next start takes up the parked one. Keys go to the next handler first,
 * and an Escape that produced no command there leads to the question whether to end the program.
 */
#include "app/programs/traverse/secondtraverse/TrvApplC.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/services/SureToTerminateDlgC.h"

namespace
{
// Clears the instrument's last distance.
constexpr int TRVAPPL_CLEAR_DISTANCE = 3;
} // namespace

TrvApplC::TrvApplC() : m_userCommand(CMD_KIND_USER, 0), m_kept(nullptr)
{
    m_title.loadText(TITLE_TEXT);
    m_work.reset();
    devMeasDist(static_cast<TMC_MEASURE_PRG>(TRVAPPL_CLEAR_DISTANCE), true);
}

TrvApplC::~TrvApplC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
    delete m_kept;
    m_kept = nullptr;
}

bool TrvApplC::start()
{
    if (m_kept == nullptr && getTopDialog() == nullptr)
    {
        DialogAdgC* menu = new TrvMenuDlgC(this);
        // A successful push hands the menu to the dialog stack, which the destructor empties; a
        // refused one still belongs to this method and must be deleted here.
        if (!pushDialog(menu))
            delete menu;
    }
    return startWithParked(m_kept);
}

bool TrvApplC::stop()
{
    // The function-key menu is never kept: the dialog under it is.
    return stopAndPark(m_kept, FNC_DIALOG);
}

bool TrvApplC::isTopDialogUsable() const
{
    return getTopDialog() != nullptr && getTopDialog()->isUsable();
}

void TrvApplC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr && key->getKeyCode() == KEY_ESC)
    {
        SureToTerminateDlgC box;
        if (box.run() == 1)
        {
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            command = end;
        }
        else
        {
            // Declining still yields a command, so the Escape counts as consumed.
            command = new NopCmdC();
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void TrvApplC::filterCommand(CommandC*& command)
{
    // Commands from user dialogs pass unchanged, out of reach of the base class filter.
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
        return;
    UserApplicationC::filterCommand(command);
}
