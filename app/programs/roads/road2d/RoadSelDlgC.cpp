/*
 * Offers the three element kinds both as numbered items and as softkeys, and stores the chosen
 * kind in the application's data before the next dialog replaces this one. All of these adgets
 * send the same user command, so filterCommand finds the choice from the command's target. Key
 * events take their own path through handleEvent, which lets the adgets try first and then onKey.
 */
#include "app/programs/roads/road2d/RoadSelDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"

RoadSelDlgC::RoadSelDlgC(RoadApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0)
{
    for (int i = 0; i < 3; ++i)
        m_items[i] = new AutoNumTextAdgC(static_cast<std::int16_t>(FIRST_ITEM + i), &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(STRAIGHT_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(CURVE_SOFTKEY, &m_command);
    m_softkeys->addSoftkey(SPIRAL_SOFTKEY, &m_command);
}

RoadSelDlgC::~RoadSelDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (AutoNumTextAdgC* item : m_items)
        delete item;
}

bool RoadSelDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys->isUsable();
    for (const AutoNumTextAdgC* item : m_items)
        usable = usable && item->isUsable();
    return usable && getKind() == KIND;
}

void RoadSelDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The focused handlers get the key first; onKey sees it only when they left no command.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
        onKey(event, command);
    // A command without a target came from no adget, so this dialog becomes its target before the
    // filter looks at it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RoadSelDlgC::onKey(EventC* event, CommandC*& command)
{
    // ESC is the program's: back to the set-up.
    switch (KeyEvtC::fromEvent(event)->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
    case KEY_SYSTEM:
        devBeepAlarm();
        command = new NopCmdC();
        break;
    default:
        break;
    }
}

void RoadSelDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target is read before the command is deleted below; afterwards it would be lost.
    EventHandlerC* from = command->getTarget();
    std::int16_t choice = 0;
    // Items map onto the softkey ids by position: the second item (i = 1) gives 16005 + 1 = 16006,
    // the same choice as the curve softkey.
    for (int i = 0; i < 3; ++i)
        if (from == m_items[i])
            choice = static_cast<std::int16_t>(STRAIGHT_SOFTKEY + i);
    if (from == m_softkeys)
        choice = m_softkeys->getPressedSoftkey();
    delete command;
    command = nullptr;
    // A choice of 0 means that neither an item nor a softkey sent the command; it ends here
    // without effect.
    if (m_application == nullptr || choice < STRAIGHT_SOFTKEY || choice > SPIRAL_SOFTKEY)
        return;
    // The softkey ids become kinds 0, 1 and 2, so ROAD2D_ELEMENT must keep the softkeys' order.
    m_application->getData().setElementKind(static_cast<ROAD2D_ELEMENT>(choice - STRAIGHT_SOFTKEY));
    auto* replace = new DlgCmdC();
    replace->setOperation(new RoadMer1DlgC(m_application), DLG_OP_REPLACE);
    command = replace;
}
