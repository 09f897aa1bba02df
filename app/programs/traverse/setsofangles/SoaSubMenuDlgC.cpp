/*
 * Turns a press on one of four numbered lines or four softkeys into an item number from 0 to 3 and
 * passes it on as a choice. The lines and the bar share one command object, which comes back
 * through filterCommand; onItem then finds the item from the adget that sent it. A refused item
 * leaves the command and the stored item as they were, while an accepted one is marked
 * VALUE_CHOICE with this dialog as its target.
 */
#include "app/programs/traverse/setsofangles/SoaSubMenuDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"

SoaSubMenuDlgC::SoaSubMenuDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID),
      m_workData(application != nullptr ? application->getWorkData() : SoaWorkDataC::getInstance()), m_item(-1),
      m_command(DIALOG_ID, 0),
      m_lines{AutoNumTextAdgC(FIRST_LINE, &m_command), AutoNumTextAdgC(FIRST_LINE + 1, &m_command),
              AutoNumTextAdgC(FIRST_LINE + 2, &m_command), AutoNumTextAdgC(FIRST_LINE + 3, &m_command)},
      m_softkeys(SOFTKEY_BAR)
{
    for (std::int16_t key = FIRST_SOFTKEY; key < FIRST_SOFTKEY + 4; ++key)
        m_softkeys.addSoftkey(key, &m_command);
}

SoaSubMenuDlgC::~SoaSubMenuDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

bool SoaSubMenuDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_softkeys.isUsable();
    for (const AutoNumTextAdgC& line : m_lines)
        usable = usable && line.isUsable();
    return usable;
}

void SoaSubMenuDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG)
    {
        onItem(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void SoaSubMenuDlgC::onItem(CommandC*& command)
{
    auto* choice = dynamic_cast<UserDlgCmdC*>(command);
    if (choice == nullptr || choice->getDialogValue() == SoaApplC::VALUE_FORWARD)
        return;
    const AdgetC* from = toAdget(command->getTarget());
    std::int16_t id = from != nullptr ? from->getId() : 0;
    std::int32_t item = -1;
    if (id == SOFTKEY_BAR)
        id = m_softkeys.getPressedSoftkey();
    if (id >= FIRST_LINE && id < FIRST_LINE + 4)
        item = id - FIRST_LINE;
    else if (id >= FIRST_SOFTKEY && id < FIRST_SOFTKEY + 4)
        item = id - FIRST_SOFTKEY;
    switch (item)
    {
    case ITEM_MEASURE:
        // Left as it was when something is missing: the program ignores it.
        if (!m_workData->isLimitsSet())
        {
            SoaNotSetTolMsgBoxC box;
            box.run();
            return;
        }
        if (!m_workData->isStationSet())
        {
            SoaNotSetStnMsgBoxC box;
            box.run();
            return;
        }
        if (!m_workData->isTargetsSet())
        {
            SoaNotSetTgMsgBoxC box;
            box.run();
            return;
        }
        m_workData->setStarted(false);
        break;
    case ITEM_EXPORT:
    {
        RodTsmMsgBoxC box;
        box.run();
        break;
    }
    case ITEM_LIMITS:
    case ITEM_STATION:
        break;
    default:
        return;
    }
    // Reached only after every refusal has returned, so m_item keeps the last accepted choice, or
    // -1 before the first one.
    m_item = item;
    choice->setDialogValue(SoaApplC::VALUE_CHOICE);
    choice->setTarget(this);
}
