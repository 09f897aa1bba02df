/*
 * Offers the calibration procedures and two further dialogs, and starts the chosen one. Numbered
 * lines and softkeys share one user command, so filterCommand() works out the item from the
 * command's target and passes it to handleUserCmd(). Each activation first has the application
 * restore the tilt state.
 */
#include "app/settings/CalMainDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "app/settings/CalRmderDlgC.h"
#include "app/settings/CalViewDlgC.h"

namespace
{
// The function type the procedures count under.
constexpr std::uint8_t CALMAIN_USE_TYPE = 2;
const char* const CALMAIN_ITEM_NAMES[CalMainDlgC::ITEMS] = {"ANT_HZCOLL",   "ANT_VINDEX", "ANT_COMPINDEX",
                                                            "ANT_TILT",     "ANT_VIEW",   "ANT_REMINDER"};
} // namespace

CalMainDlgC::CalMainDlgC(CalApplC* application)
    : CalBaseDlgC(DIALOG_ID, application, 0), m_command(CMD_KIND_USER, DIALOG_ID), m_items()
{
    for (std::int16_t i = 0; i < ITEMS; ++i)
        m_items[i] = new AutoNumTextAdgC(static_cast<std::int16_t>(FIRST_ITEM + i), &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t i = 0; i < ITEMS; ++i)
        m_softkeys->addSoftkey(static_cast<std::int16_t>(FIRST_SOFTKEY + i), &m_command);
}

CalMainDlgC::~CalMainDlgC()
{
    hide();
    delete m_softkeys;
    for (AutoNumTextAdgC* item : m_items)
        delete item;
}

void CalMainDlgC::activate()
{
    m_app->restoreTiltState();
    CalBaseDlgC::activate();
}

CommandC* CalMainDlgC::handleUserCmd(std::int16_t item)
{
    // The item's offset doubles as the procedure mode: item 8003 gives index 2, which is passed on
    // as mode 2. Reordering the items would therefore change the modes.
    const int index = item - FIRST_ITEM;
    if (index < 0 || index >= ITEMS)
        return new NopCmdC();
    devDbgLogPrintf("QELM_CAL", "", "CalMainDlgC::handleUserCmd %s\n", CALMAIN_ITEM_NAMES[index]);
    if (item == VIEW_ITEM)
        return replaceWith(new CalViewDlgC(m_app));
    if (item == REMINDER_ITEM)
        return replaceWith(new CalRmderDlgC(m_app));
    // The view and reminder items have returned above, so only procedures are counted.
    countProgramUse(CALMAIN_USE_TYPE);
    // Must come before the new dialog is built, because its constructor reads the set index for
    // the displayed number.
    m_app->setSetIndex(0);
    return replaceWith(new CalMeas1DlgC(m_app, static_cast<std::int16_t>(index)));
}

void CalMainDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    std::int16_t item = 0;
    // Softkeys map to items by offset: softkey 8010 gives 8010 - 8008 + 8001 = 8003.
    if (from == m_softkeys)
        item = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - FIRST_SOFTKEY + FIRST_ITEM);
    for (const AutoNumTextAdgC* line : m_items)
        if (from == line)
            item = line->getId();
    // The origin has been read by now; an unknown one leaves item 0, which handleUserCmd() answers
    // with a no-op.
    delete command;
    command = handleUserCmd(item);
}
