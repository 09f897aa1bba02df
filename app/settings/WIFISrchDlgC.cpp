/*
 * Lists the networks found by the device layer, lets the user move through them and joins the
 * chosen one. search fills m_names and m_found; m_top is the network in the first row and m_row
 * the selected row, and together they give the current network. A change of m_top needs fillRows,
 * and a change of either needs showSelection for title and focus. Softkey presses arrive as the
 * prototype command in filterCommand, keys and taps in handleEvent.
 */
#include "app/settings/WIFISrchDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/menus/MnuBTConnectedDlgC.h"
#include "app/menus/MnuNoWIFIDlgC.h"
#include "app/services/TextServices.h"
#include "app/settings/WIFIPasswordC.h"
#include "platform/ClockC.h"

namespace
{
constexpr std::int32_t WIFISRCH_DISPLAY_HEIGHT = 240;
constexpr std::int32_t WIFISRCH_COLOUR_HEADER = 53;
constexpr std::int32_t WIFISRCH_MARGIN = 24;
constexpr std::int32_t WIFISRCH_ROW_IDLE = 3;
constexpr std::int32_t WIFISRCH_ROW_HIDDEN = 2;
constexpr std::size_t WIFISRCH_PASSWORD_SIZE = 20;
constexpr std::size_t WIFISRCH_ADDRESS_SIZE = 20;
} // namespace

WIFISrchDlgC::WIFISrchDlgC()
    : UserDialogAdgC(DIALOG_ID), m_names(), m_found(0), m_top(0), m_row(0), m_rows(MAX_ROWS), m_activated(false),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)), m_rowTexts(), m_rowAdgets(), m_title(),
      m_titleAdget(new TitleStringAdgC(TITLE, &m_title)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // Rows get consecutive ids, 22121 to 22127, which showSelection relies on to set the focus.
    for (int i = 0; i < MAX_ROWS; ++i)
    {
        m_rowAdgets[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_ROW + i), &m_rowTexts[i], nullptr);
        m_rowAdgets[i]->setEditState(nullptr, WIFISRCH_ROW_IDLE);
        m_rowAdgets[i]->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    for (std::int16_t key : {KEY_SEARCH, KEY_CONNECT})
        m_softkeys->addSoftkey(key, &m_prototype);
    fillRows();
}

WIFISrchDlgC::~WIFISrchDlgC()
{
    hide();
    delete m_softkeys;
    delete m_titleAdget;
    for (StringAdgC* row : m_rowAdgets)
        delete row;
}

bool WIFISrchDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && m_titleAdget->isUsable();
}

int WIFISrchDlgC::rowsFor(std::int32_t textHeight, std::int32_t header)
{
    // A height of 0 would divide by zero below.
    if (textHeight <= 0)
        return MAX_ROWS;
    // With a header of 53 and a text height of 24, 240 - 53 - 24 - 24 leaves 139, which is 5 rows.
    // Text too high for even one row still gives 1.
    const std::int32_t free = WIFISRCH_DISPLAY_HEIGHT - header - textHeight - WIFISRCH_MARGIN;
    const std::int32_t rows = free / textHeight;
    return rows < 1 ? 1 : (rows > MAX_ROWS ? MAX_ROWS : static_cast<int>(rows));
}

void WIFISrchDlgC::layoutRows()
{
    const std::int32_t header = devHasColourDisplay() ? WIFISRCH_COLOUR_HEADER : 0;
    m_rows = rowsFor(getTextExtentHeight(u"AB12.:"), header);
    for (int i = m_rows; i < MAX_ROWS; ++i)
        m_rowAdgets[i]->setEditState(this, WIFISRCH_ROW_HIDDEN);
}

bool WIFISrchDlgC::isConnectShown() const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(KEY_CONNECT);
    return entry != nullptr && entry->state == 0;
}

void WIFISrchDlgC::fillRows()
{
    for (int i = 0; i < MAX_ROWS; ++i)
    {
        char line[64] = {};
        if (i < m_rows && i < m_found)
        {
            // The list wraps: with 10 networks and m_top 8, row 3 shows index 1, numbered 2.
            const int network = (m_top + i) % m_found;
            std::snprintf(line, sizeof line, "%-2d  %s", network + 1, m_names[network]);
        }
        else
            std::snprintf(line, sizeof line, "%30s", "");
        m_rowTexts[i].assignNarrow(line);
    }
}

void WIFISrchDlgC::showSelection()
{
    FixStringT head;
    head.loadText(TITLE_TEXT);
    char text[64] = {};
    if (!head.toNarrow(text, sizeof text))
        text[0] = '\0';
    char title[80] = {};
    std::snprintf(title, sizeof title, "%s %d/%d", text, getCurrent(), m_found);
    m_title.assignNarrow(title);
    focusById(static_cast<std::int16_t>(FIRST_ROW + m_row));
}

void WIFISrchDlgC::search(std::uint32_t pauseMs)
{
    {
        BusyStateGuardC busy;
        plat::sleepMs(pauseMs);
        std::memset(m_names, 0, sizeof m_names);
        // Starts at the capacity of m_names. A failed search makes it 0 and a larger count is cut
        // to 20, so indexes stay inside the array.
        unsigned char count = CAPACITY;
        if (devSearchWIFI(&m_names[0][0], count) != 0)
            count = 0;
        m_found = count > CAPACITY ? CAPACITY : count;
        // A name from the module ends within its entry.
        for (auto& name : m_names)
            name[NAME_SIZE - 1] = '\0';
    }
    // The old position may lie beyond the new list, so the selection returns to the first network
    // before the rows are filled.
    m_top = 0;
    m_row = 0;
    fillRows();
    m_softkeys->setSoftkeyState(KEY_CONNECT, m_found > 0 ? 0 : 1);
    showSelection();
    if (m_found == 0)
    {
        MnuNoWIFIDlgC box;
        box.run();
    }
}

void WIFISrchDlgC::step(bool down)
{
    // With no network or one there is nowhere to go; this also keeps the modulo below away from
    // zero.
    if (m_found <= 1)
    {
        devBeepAlarm();
        return;
    }
    const int visible = m_found < m_rows ? m_found : m_rows;
    if (down)
    {
        // The selection moves within the rows first. At the last row a longer list scrolls: 10
        // networks, 5 rows, m_top 0 and m_row 4 give m_top 1 and network 6. A list that fits wraps
        // to the first row.
        if (m_row < visible - 1)
            ++m_row;
        else if (m_found > m_rows)
            m_top = (m_top + 1) % m_found;
        else
            m_row = 0;
    }
    else
    {
        // At the first row m_found is added before the modulo, so that m_top 0 goes to m_found - 1
        // and not to -1.
        if (m_row > 0)
            --m_row;
        else if (m_found > m_rows)
            m_top = (m_top + m_found - 1) % m_found;
        else
            m_row = visible - 1;
    }
    fillRows();
    showSelection();
}

void WIFISrchDlgC::selectRow(int row)
{
    const int visible = m_found < m_rows ? m_found : m_rows;
    // A row without a network leaves the selection alone; showSelection then puts the focus back
    // on it.
    if (row >= 0 && row < visible)
        m_row = row;
    showSelection();
}

CommandC* WIFISrchDlgC::dialogCommand(DialogAdgC* dialog, std::int32_t operation)
{
    auto* command = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    command->setOperation(dialog, operation);
    command->setTarget(this);
    return command;
}

CommandC* WIFISrchDlgC::connect()
{
    if (m_found == 0)
        return new NopCmdC();
    char* name = m_names[getCurrent() - 1];
    char password[WIFISRCH_PASSWORD_SIZE] = {};
    char address[WIFISRCH_ADDRESS_SIZE] = {};
    bool stored = false;
    bool joined = false;
    {
        BusyStateGuardC busy;
        plat::sleepMs(CONNECT_PAUSE_MS);
        // Set before the password is looked up, because WIFIPasswordC reads the name back with
        // devGetWIFISSID.
        devSetWIFISSID(name);
        stored = devCheckSSID(name, password) == 0;
        password[WIFISRCH_PASSWORD_SIZE - 1] = '\0';
        if (stored)
        {
            joined = devConnectWIFI(name, password, address) == 0;
            if (joined)
                devSaveSSID(name, password);
        }
    }
    std::memset(password, 0, sizeof password);
    // No stored password leads to the password dialog; a stored one that fails to join leaves the
    // list open.
    if (!stored)
        return dialogCommand(new WIFIPasswordC(), DLG_OP_OPEN);
    if (!joined)
        return new NopCmdC();
    address[WIFISRCH_ADDRESS_SIZE - 1] = '\0';
    {
        MnuBTConnectedDlgC box(address);
        box.run();
    }
    return dialogCommand(this, DLG_OP_CLOSE);
}

void WIFISrchDlgC::activate()
{
    UserDialogAdgC::activate();
    // Later activations keep the list and its position and redo the title and focus without a new
    // search.
    if (m_activated)
    {
        showSelection();
        return;
    }
    m_activated = true;
    // The row count must be settled first, since fillRows and the scrolling in step depend on it.
    layoutRows();
    fillRows();
    search(FIRST_SEARCH_PAUSE_MS);
}

void WIFISrchDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : KEY_NONE;
    // Up, down, enter and ESC are taken before the base class sees them, as long as no command is
    // pending.
    if (command == nullptr && (code == KEY_UP || code == KEY_DOWN))
    {
        step(code == KEY_DOWN);
        command = new NopCmdC();
        return;
    }
    if (command == nullptr && code == KEY_ENTER)
    {
        command = connect();
        return;
    }
    if (command == nullptr && code == KEY_ESC)
    {
        command = dialogCommand(this, DLG_OP_CLOSE);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr || TouchEvtC::fromEvent(event) == nullptr)
        return;
    // A tapped row becomes the selected one.
    auto* widget = dynamic_cast<DialogWidgetIC*>(getWidget());
    // The base class has handled the touch by now, so the focus tells which row was tapped. The
    // row already selected is skipped, as nothing would change.
    for (int row = 0; widget != nullptr && row < m_rows; ++row)
        if (row != m_row && widget->isFocusedChild(*m_rowAdgets[row]))
        {
            selectRow(row);
            return;
        }
}

void WIFISrchDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target and the pressed softkey are read before the command is deleted; another source
    // gives 0 and so a no-op.
    const std::int16_t pressed = command->getTarget() == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    delete command;
    if (pressed == KEY_SEARCH)
    {
        search(SEARCH_PAUSE_MS);
        command = new NopCmdC();
    }
    else if (pressed == KEY_CONNECT)
        command = connect();
    else
        command = new NopCmdC();
}
