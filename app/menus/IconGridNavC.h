#pragma once
#include <cstdint>

class ButtonAdgC;
class DialogAdgC;

// The focus over the paged icon grid of the function-key and programs
// menus: pages of two rows of three buttons; up and down change the row,
// left and right step round the focusable buttons of the shown page. It
// keeps the index of the button with the focus between keys; the dialog
// turns the pages.
class IconGridNavC
{
public:
    static constexpr int ROW = 3;
    // Places a page may have (a bit each in a focusable mask).
    static constexpr int MAX_PAGE_BUTTONS = 32;

    // What an arrow does when no focusable button lies its way.
    enum BlockedT
    {
        // Nothing moves.
        BLOCKED_STAYS,
        // The kept place of the shown page takes the focus again.
        BLOCKED_REFOCUSES
    };

    // The buttons stay the dialog's; the first button is index 0.
    IconGridNavC(DialogAdgC& dialog, const ButtonAdgC* buttons, int count, int pageButtons, BlockedT blocked);

    // The index of the button whose widget has the focus; -1 none.
    int focusedIndex() const;
    // True for a button that is enabled and has a widget.
    bool canFocus(int index) const;
    // Focuses the button and keeps its index.
    void focusIndex(int index);
    // Keeps the index; one below 0 changes nothing.
    void keep(int index);
    void keepFocused() { keep(focusedIndex()); }
    int getKept() const { return m_kept; }
    // Moves the focus for an arrow key on the page (index from 0); false,
    // and nothing moved, for other keys.
    bool onArrow(std::int32_t keyCode, int page);

    // The place (0 to pageButtons - 1) an arrow key moves to from place;
    // -1 when no focusable place lies its way or the key is no arrow.
    // Bit n of focusable is place n.
    static int arrowPlace(std::int32_t keyCode, int place, int pageButtons, std::uint32_t focusable);

private:
    DialogAdgC& m_dialog;
    const ButtonAdgC* m_buttons;
    int m_count;
    int m_pageButtons;
    BlockedT m_blocked;
    int m_kept;
};
