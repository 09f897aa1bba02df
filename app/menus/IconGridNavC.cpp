/*
 * Works out where the focus goes when an arrow key is pressed on a paged button grid. onArrow
 * turns the kept index into a place on the shown page, gathers the focusable places into a bit
 * mask and lets arrowPlace choose. focusIndex then sets the focus and the kept index together, so
 * the next key starts from there.
 */
#include "app/menus/IconGridNavC.h"

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/MenuSupport.h"

// The page size is held between 1 and 32, because arrowPlace takes a remainder by it and the mask
// has 32 bits.
IconGridNavC::IconGridNavC(DialogAdgC& dialog, const ButtonAdgC* buttons, int count, int pageButtons,
                           BlockedT blocked)
    : m_dialog(dialog),
      m_buttons(buttons),
      m_count(count),
      m_pageButtons(pageButtons < 1 ? 1 : (pageButtons > MAX_PAGE_BUTTONS ? MAX_PAGE_BUTTONS : pageButtons)),
      m_blocked(blocked),
      m_kept(0)
{
}

int IconGridNavC::focusedIndex() const
{
    const auto* widget = dynamic_cast<const DialogWdgC*>(m_dialog.getWidget());
    if (widget == nullptr)
        return -1;
    for (int i = 0; i < m_count; ++i)
        if (widget->isFocusedChild(m_buttons[i]))
            return i;
    return -1;
}

bool IconGridNavC::canFocus(int index) const
{
    return index >= 0 && index < m_count && m_buttons[index].getEditState() == 0 &&
           m_buttons[index].getWidget() != nullptr;
}

// The index is used unchecked and must lie within the buttons.
void IconGridNavC::focusIndex(int index)
{
    focusAdgetOf(m_dialog, m_buttons[index].getId());
    m_kept = index;
}

void IconGridNavC::keep(int index)
{
    if (index >= 0)
        m_kept = index;
}

int IconGridNavC::arrowPlace(std::int32_t keyCode, int place, int pageButtons, std::uint32_t focusable)
{
    const auto can = [focusable](int at) { return ((focusable >> at) & 1u) != 0; };
    switch (keyCode)
    {
    case KEY_UP:
        return place >= ROW && can(place - ROW) ? place - ROW : -1;
    case KEY_DOWN:
        // Up and down do not wrap: with 6 places, 1 goes down to 4, but 4 would need place 7 and
        // gives -1.
        return place + ROW < pageButtons && can(place + ROW) ? place + ROW : -1;
    case KEY_LEFT:
    case KEY_RIGHT:
    {
        // Under the remainder, pageButtons - 1 is one step back: with 6 places, left from 0 gives
        // 5 and from 4 gives 9 % 6 = 3. The loop ends before it would come back to its start.
        const int step = keyCode == KEY_LEFT ? pageButtons - 1 : 1;
        int to = place;
        for (int moves = 1; moves < pageButtons; ++moves)
        {
            to = (to + step) % pageButtons;
            if (can(to))
                return to;
        }
        return -1;
    }
    default:
        return -1;
    }
}

bool IconGridNavC::onArrow(std::int32_t keyCode, int page)
{
    if (keyCode != KEY_UP && keyCode != KEY_DOWN && keyCode != KEY_LEFT && keyCode != KEY_RIGHT)
        return false;
    // With 6 places a page, page 1 starts at index 6; a kept index of 8 is place 2, and a move to
    // place 3 focuses index 9.
    const int first = page * m_pageButtons;
    // A focus kept on another page starts from the page's first place.
    const int place = m_kept >= first && m_kept < first + m_pageButtons ? m_kept - first : 0;
    std::uint32_t focusable = 0;
    for (int at = 0; at < m_pageButtons; ++at)
        if (canFocus(first + at))
            focusable |= 1u << at;
    const int to = arrowPlace(keyCode, place, m_pageButtons, focusable);
    if (to >= 0)
        focusIndex(first + to);
    else if (m_blocked == BLOCKED_REFOCUSES)
        focusIndex(first + place);
    return true;
}
