/*
 * Edits the service reminder and the date of the next service, and writes both to the device on
 * the store softkey. The mode drives the rest: refresh selects the list entry, fetches the date to
 * show and opens or closes the date field for the focus. User commands of the controls are
 * consumed in filterCommand, which leads to onSoftkey or setMode. Closing goes through a dialog
 * command aimed at this dialog.
 */
#include "app/settings/MnuServDateDlgC.h"

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/InvServiceDateDlgC.h"
#include "app/services/DateTimeTexts.h"

namespace
{
constexpr TEXT_ID SERVDATE_ON = 211;
constexpr TEXT_ID SERVDATE_OFF = 212;
} // namespace

MnuServDateDlgC::MnuServDateDlgC()
    : UserDialogAdgC(DIALOG_ID), m_mode(devGetStatusOr(REMINDER_STATUS, 0) != 0 ? 1 : 0), m_opened(), m_date(),
      m_listCommand(CMD_KIND_USER, REMINDER_LIST), m_dateCommand(CMD_KIND_USER, DATE_FIELD),
      m_softkeyCommand(CMD_KIND_USER, SOFTKEYS)
{
    // Taken once at construction, so a dialog left open past midnight still judges dates by the
    // day it was opened.
    makeCurrentTimeStamp(m_opened);
    m_list = new SelectionListAdgC(REMINDER_LIST);
    // The order matters: the selected index is used directly as the mode, 0 for on and 1 for off.
    m_list->addItemTextId(SERVDATE_ON, &m_listCommand);
    m_list->addItemTextId(SERVDATE_OFF, &m_listCommand);
    m_dateField = new DateAdgC(DATE_FIELD, &m_date, &m_dateCommand);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_STORE, &m_softkeyCommand);
    m_softkeys->addSoftkey(KEY_CLOSE, &m_softkeyCommand);
}

MnuServDateDlgC::~MnuServDateDlgC()
{
    hide();
    delete m_softkeys;
    delete m_dateField;
    delete m_list;
}

bool MnuServDateDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_list->isUsable() && m_softkeys->isUsable();
}

TimeStampT MnuServDateDlgC::shownServiceDate(std::int16_t reminder)
{
    TimeStampT date;
    if (reminder != 0)
        return date;
    char text[64] = {};
    devGetSysAscii(SERVICE_DATE_TEXT, text);
    if (text[0] != '\0')
    {
        parseDateText(date, text);
        return date;
    }
    makeCurrentTimeStamp(date);
    if (date.isValid())
    {
        // The time of day is cut off before the year is added, so 5 March 2024 14:30 becomes 5
        // March 2025 0:00. An invalid clock time skips this and is returned as it is.
        date.set(date.getYear(), date.getMonth(), date.getDay(), 0, 0, 0);
        date.addYears(1);
    }
    return date;
}

bool MnuServDateDlgC::isRefused(const TimeStampT& date, const TimeStampT& opened)
{
    if (!date.isValid())
        return true;
    const bool sameDay = date.getYear() == opened.getYear() && date.getMonth() == opened.getMonth() &&
                         date.getDay() == opened.getDay();
    // The day test is needed because a date without a time lies at midnight: opened at 10:00,
    // today's date is smaller in seconds yet accepted, while yesterday's is refused.
    return date.getSeconds() < opened.getSeconds() && !sameDay;
}

void MnuServDateDlgC::setMode(std::int16_t mode)
{
    m_mode = mode != 0 ? 1 : 0;
    refresh();
}

void MnuServDateDlgC::refresh()
{
    m_list->select(static_cast<std::uint16_t>(m_mode));
    // Reads the date anew from the device, so switching the mode or activating again drops a date
    // that was typed but not stored.
    m_date = shownServiceDate(m_mode);
    // Off: no date, out of the focus order (drawn greyed).
    m_dateField->setFocusableFlag(m_mode == 0);
}

void MnuServDateDlgC::activate()
{
    UserDialogAdgC::activate();
    refresh();
}

CommandC* MnuServDateDlgC::closeCommand()
{
    auto* close = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

void MnuServDateDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    if (softkey == KEY_CLOSE)
    {
        command = closeCommand();
        return;
    }
    if (softkey != KEY_STORE)
        return;
    devSetStatus(REMINDER_STATUS, m_mode);
    // With the reminder off the stored date is neither checked nor changed, so it shows again when
    // the reminder is switched on.
    if (m_mode == 0)
    {
        if (isRefused(m_date, m_opened))
        {
            InvServiceDateDlgC box;
            box.run();
            // Leaves command null, which filterCommand turns into a command without effect, so the
            // operator can correct the date.
            return;
        }
        FixStringT text;
        formatDateText(m_date, text);
        // Room for the eight digits of DDMMYYYY and the terminator.
        char narrow[16] = {};
        text.toNarrow(narrow, sizeof narrow);
        // The value is reset only when writing the date text answers 0.
        if (devSetSysAscii(SERVICE_DATE_TEXT, narrow) == 0)
            devSetSysValue(NEW_DATE_VALUE, 0.0, false);
    }
    command = closeCommand();
}

void MnuServDateDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The value is read out first because the command is deleted before the branches run.
    const auto value = static_cast<std::int16_t>(command->getValue());
    delete command;
    command = nullptr;
    if (value == SOFTKEYS)
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
    else if (value == REMINDER_LIST)
        setMode(static_cast<std::int16_t>(m_list->getSelection()));
    // Catches the date field's command, which has no branch above, as well as a list change and a
    // refused date.
    if (command == nullptr)
        command = new NopCmdC();
}

void MnuServDateDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = closeCommand();
}
