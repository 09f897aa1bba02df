/*
 * Offers a new base line or the projection of points, each by list item or by softkey with the
 * same effect. A new line starts at the dialog for base point 1. Projecting goes straight on when
 * this run has a line; otherwise the last line kept is offered and must be confirmed. When there
 * is no line or the user declines, command stays null and the menu remains.
 */
#include "app/programs/cogo/ProSelectDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/programs/cogo/ProApplC.h"
#include "app/programs/cogo/ProPointDlgC.h"
#include "app/services/ProNoBaselineDlgC.h"
#include "app/services/ProUseLastLineDlgC.h"

ProSelectDlgC::ProSelectDlgC(ProApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_data(application != nullptr ? &application->getData() : nullptr),
      m_command(CMD_KIND_USER, 0)
{
    m_items[0] = new AutoNumTextAdgC(NEW_LINE_ITEM, &m_command);
    m_items[1] = new AutoNumTextAdgC(PROJECT_ITEM, &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(NEW_LINE_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(PROJECT_SOFTKEY, &m_command);
}

ProSelectDlgC::~ProSelectDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_items[1];
    delete m_items[0];
}

void ProSelectDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
}

void ProSelectDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    // The pressed softkey is asked for only when the softkey bar sent the command. The 0 used
    // otherwise matches no softkey id, so an earlier key press cannot be mixed up with a list
    // item.
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    const bool newLine = from == m_items[0] || pressed == NEW_LINE_SOFTKEY;
    const bool projectPoints = from == m_items[1] || pressed == PROJECT_SOFTKEY;
    delete command;
    command = nullptr;
    if (newLine)
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new ProPointDlgC(ProPointDlgC::BASE_POINT_1), DLG_OP_REPLACE);
        command = replace;
    }
    else if (projectPoints)
    {
        project(command);
    }
}

void ProSelectDlgC::project(CommandC*& command)
{
    if (m_data == nullptr)
        return;
    if (!m_data->isBaseLineDefined())
    {
        // With false this only tests whether a usable line was kept; the run's base points stay as
        // they are until the user has agreed.
        if (!m_data->loadLastBaseLine(false))
        {
            ProNoBaselineDlgC box;
            box.run();
            return;
        }
        int answer = 0;
        {
            ProUseLastLineDlgC box;
            answer = box.run();
        }
        // Any answer but 1 leaves before the kept line replaces the base points. The second call
        // can fail too, and then no point dialog opens.
        if (answer != 1 || !m_data->loadLastBaseLine(true))
            return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(new ProPointDlgC(ProPointDlgC::PROJECT_POINT), DLG_OP_REPLACE);
    command = replace;
}

bool ProSelectDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}
