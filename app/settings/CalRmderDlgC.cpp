/*
 * Lets the user pick the reminder interval from a list and writes it to the status pool. The list
 * position is the stored number, so text ids and intervals convert by adding or subtracting
 * FIRST_ITEM. The stored interval is selected before each activation and again after a refused
 * store.
 */
#include "app/settings/CalRmderDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/services/InfoFixDlgC.h"

CalRmderDlgC::CalRmderDlgC(CalApplC* application)
    : CalBaseDlgC(DIALOG_ID, application, 0), m_command(CMD_KIND_USER, DIALOG_ID)
{
    m_list = new SelectionListAdgC(LIST);
    for (std::int16_t i = 0; i < ITEMS; ++i)
        m_list->addItemTextId(static_cast<TEXT_ID>(FIRST_ITEM + i), nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_BACK, &m_command);
    m_softkeys->addSoftkey(KEY_STORE, &m_command);
}

CalRmderDlgC::~CalRmderDlgC()
{
    hide();
    delete m_softkeys;
    delete m_list;
}

void CalRmderDlgC::selectStored()
{
    short interval = -1;
    // An unreadable or out-of-range interval leaves the list's selection alone.
    if (devGetStatus(INTERVAL_STATUS, interval) == 0 && interval >= 0 && interval < ITEMS)
        m_list->setSelectionAndInitial(static_cast<std::uint16_t>(interval));
}

void CalRmderDlgC::activate()
{
    selectStored();
    CalBaseDlgC::activate();
}

CommandC* CalRmderDlgC::onStore()
{
    // The interval is the pool's read-only display variant: a write would
    // be lost without a word, so it is refused as a fixed setting is.
    unsigned short maximum = 0;
    bool readable = false;
    bool writable = false;
    bool fixed = false;
    const bool known = devGetStatusInfo(INTERVAL_STATUS, maximum, readable, writable, fixed) == 0;
    // A status whose description cannot be read is treated like a fixed one.
    if (!known || fixed || !writable)
    {
        InfoFixDlgC box;
        box.run();
        selectStored();
        return nullptr;
    }
    const TEXT_ID chosen = m_list->getSelectedTextId();
    // Item 8147 gives interval 2; a text id outside 8145 to 8150 falls back to 0.
    const short interval = chosen >= FIRST_ITEM && chosen < FIRST_ITEM + ITEMS ? static_cast<short>(chosen - FIRST_ITEM) : 0;
    devSetStatus(INTERVAL_STATUS, interval);
    return replaceWith(nullptr);
}

void CalRmderDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    const std::int16_t key = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    // Cleared because the old command is deleted; a null left by onStore, or by an unknown key,
    // becomes a NopCmdC below.
    command = nullptr;
    if (key == KEY_BACK)
        command = replaceWith(nullptr);
    else if (key == KEY_STORE)
        command = onStore();
    if (command == nullptr)
        command = new NopCmdC();
}
