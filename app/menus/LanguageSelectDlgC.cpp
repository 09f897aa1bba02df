/*
 * Lets the operator pick a language from a list shown through a five-row window. Two numbers carry
 * the position: the current entry and the cursor row, and their difference is the first entry
 * shown, so the cursor row must never exceed the current entry. The constructor loads the list,
 * the first activation draws it, and each moving key changes the two numbers and then redraws rows
 * and page text. ENTER and the confirming softkey both run apply and then close, while ESC only
 * closes.
 */
#include "app/menus/LanguageSelectDlgC.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/TextServices.h"

namespace
{
const std::int32_t LANGSELECT_FILL_NONE = 3;
const std::size_t LANGSELECT_NAME_CHARS = 32;
const std::int32_t LANGSELECT_EXTRA_PIXELS = 20;
} // namespace

LanguageSelectDlgC::LanguageSelectDlgC()
    : UserDialogAdgC(DIALOG_ID),
      m_rows(),
      m_pageText(),
      m_confirmCommand(CMD_KIND_USER, CONFIRM_SOFTKEY),
      m_softkeys(SOFTKEY_BAR),
      m_rowFields{{FIRST_ROW, &m_rows[0], nullptr},
                  {FIRST_ROW + 1, &m_rows[1], nullptr},
                  {FIRST_ROW + 2, &m_rows[2], nullptr},
                  {FIRST_ROW + 3, &m_rows[3], nullptr},
                  {FIRST_ROW + 4, &m_rows[4], nullptr}},
      m_pageField(PAGE_FIELD, &m_pageText, nullptr),
      m_selected(),
      m_list(),
      m_count(0),
      m_current(0),
      m_cursorRow(0),
      m_firstActivation(true)
{
    m_softkeys.addSoftkey(CONFIRM_SOFTKEY, &m_confirmCommand);
    for (StringAdgC& row : m_rowFields)
    {
        row.setAlignment(LANGSELECT_FILL_NONE);
        row.setSecondFlag(true);
    }
    m_pageField.setAlignment(LANGSELECT_FILL_NONE);
    std::vector<LanguageDescT> list;
    LanguageDescT selected;
    // Without a language manager the list stays empty; the dialog still opens, with blank rows,
    // and apply then does nothing.
    if (LanguageManagerC* languages = LanguageManagerC::getInstance())
    {
        languages->getLanguageList(list, true);
        if (!languages->getSelectedLanguage(selected))
            selected.clear();
    }
    setLanguages(list, selected);
}

LanguageSelectDlgC::~LanguageSelectDlgC() = default;

void LanguageSelectDlgC::setLanguages(const std::vector<LanguageDescT>& list, const LanguageDescT& selected)
{
    m_list = list;
    m_selected = selected;
    // The list is bounded by the language folder; the 16-bit count holds it.
    if (m_list.size() > 30000)
        m_list.resize(30000);
    m_count = static_cast<std::int16_t>(m_list.size());
    // Starts from the last entry, which stands when no path matches; an empty list gives 0.
    m_current = m_count > 0 ? static_cast<std::int16_t>(m_count - 1) : 0;
    for (std::int16_t i = 0; i < m_count; ++i)
        if (std::strcmp(m_list[static_cast<std::size_t>(i)].path, m_selected.path) == 0)
        {
            m_current = i;
            break;
        }
    // The cursor sits as low as the window allows. Entry 7 gets row 4, so the window starts at
    // entry 3; entry 2 gets row 2 and the window starts at 0.
    m_cursorRow = m_current < ROWS - 1 ? m_current : static_cast<std::int16_t>(ROWS - 1);
}

void LanguageSelectDlgC::activate()
{
    UserDialogAdgC::activate();
    // A later activation keeps the rows and the position as they were.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        fillRows();
        showPosition();
    }
}

void LanguageSelectDlgC::fillRows()
{
    const int start = getWindowStart();
    for (int i = 0; i < ROWS; ++i)
    {
        // Blanked first, so a row past the end of the list doesn't keep the name of an earlier
        // window.
        m_rows[i].assignNarrow(" ");
        const int entry = start + i;
        if (entry < 0 || entry >= m_count)
            continue;
        const char* name = m_list[static_cast<std::size_t>(entry)].name;
        const std::size_t length = std::strlen(name);
        // A longer name keeps its last 32 characters.
        m_rows[i].assignNarrow(length > LANGSELECT_NAME_CHARS ? name + (length - LANGSELECT_NAME_CHARS) : name);
        std::int32_t width = 320;
        std::int32_t height = 240;
        devGetDisplayResolution(width, height);
        padTextToWidth(m_rows[i], width + LANGSELECT_EXTRA_PIXELS, true);
    }
}

void LanguageSelectDlgC::showPosition()
{
    focusAdgetOf(*this, static_cast<std::int16_t>(FIRST_ROW + m_cursorRow));
    // Rounds up: 12 entries give 11 / 5 + 1 = 3 pages, and an empty list still counts as one.
    const int pages = m_count > 0 ? (m_count - 1) / ROWS + 1 : 1;
    const int start = getWindowStart();
    // Once the last entry is in the window the last page is shown, even if the current entry lies
    // on an earlier one. With 12 entries and the window at 7, entry 8 shows page 3, not 2.
    const int shown = m_count - 1 < start + ROWS ? pages : m_current / ROWS + 1;
    if (pages < 10)
        m_pageText.format("%d/%d", shown, pages);
    else
        m_pageText.format("%3d", shown);
}

void LanguageSelectDlgC::apply()
{
    if (m_current < 0 || m_current >= m_count)
        return;
    m_selected = m_list[static_cast<std::size_t>(m_current)];
    if (LanguageManagerC* languages = LanguageManagerC::getInstance())
    {
        // The choice must be set before the load, which is not told the language itself.
        languages->setCurrentLanguage(m_selected);
        languages->loadSelectedLanguage();
    }
}

void LanguageSelectDlgC::close(CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, CLOSE_VALUE);
    command->setTarget(this);
}

void LanguageSelectDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        close(command);
        return;
    case KEY_ENTER:
        apply();
        close(command);
        return;
    case KEY_63:
        // Pages forward with the cursor row unchanged. The last step is shortened so that the
        // window stays full: with 12 entries it starts at 0, 5, 7 and then 0 again.
        if (m_count > ROWS)
        {
            const int start = getWindowStart();
            if (start + ROWS >= m_count)
                m_current = m_cursorRow; // back to the first page
            else if (start + 2 * ROWS > m_count)
                m_current = static_cast<std::int16_t>(m_count - ROWS + m_cursorRow);
            else
                m_current = static_cast<std::int16_t>(m_current + ROWS);
        }
        break;
    case KEY_UP:
        if (m_current > 0)
            --m_current;
        // At row 0 only the current entry moves, which scrolls the window up by one.
        if (m_cursorRow > 0)
            --m_cursorRow;
        break;
    case KEY_DOWN:
        if (m_current < m_count - 1)
        {
            ++m_current;
            // At the bottom row only the current entry moves on, which scrolls the window down by
            // one.
            if (m_cursorRow < ROWS - 1 && m_cursorRow < m_count - 1)
                ++m_cursorRow;
        }
        break;
    default:
        return;
    }
    fillRows();
    showPosition();
    delete command;
    command = new NopCmdC();
}

void LanguageSelectDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    // The next handler gets the key first, so a softkey command already exists when onKey and
    // filterCommand run. Only a command without a target is given this dialog, because
    // filterCommand recognises the softkey bar by its target.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void LanguageSelectDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == &m_softkeys &&
        m_softkeys.getPressedSoftkey() == CONFIRM_SOFTKEY)
    {
        apply();
        close(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
