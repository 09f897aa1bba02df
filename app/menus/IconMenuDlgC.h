#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"
#include "app/graphics/BitmapStoreC.h"

class ButtonAdgC;
class DialogWdgMementoC;

// The picture of an icon menu's button: its number in the bitmap store and
// its file in the display's bitmap folder (without ".bmp").
struct MenuIconT
{
    BITMAP_ID id;
    const char* name;
};

// Base of the settings and tools menus: a few icon buttons whose page and
// focus outlive the dialog in one saved state of the menu, the current item
// following the focused button, the menu's own moves for the arrows and
// the menus' user keys. The pictures are in the bitmap store while the
// dialog lives.
class IconMenuDlgC : public UserDialogAdgC
{
public:
    ~IconMenuDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void deactivate() override;
    void onUpdate() override;
    // The menu's moves, then the user keys nothing else answered.
    void onKey(EventC* event, CommandC*& command);

    std::int16_t getCurrentItem() const { return m_currentItem; }
    void setCurrentItem(std::int16_t item) { m_currentItem = item; }

protected:
    // savedState, buttons and icons stay the caller's; buttons and icons
    // have count entries each, in the same order.
    IconMenuDlgC(std::int16_t dialogId, DialogWdgMementoC& savedState, ButtonAdgC* buttons,
                 const MenuIconT* icons, int count, std::int16_t firstItem);

    // The page and focus the menu's last dialog left, if it left any.
    void restoreSavedState();
    // The buttons take their pictures from the store.
    void showIcons();
    // Moves the focus for a key of the menu's moves; false for other keys.
    virtual bool onMoveKey(std::int32_t keyCode) = 0;

private:
    DialogWdgMementoC& m_savedState;
    ButtonAdgC* m_buttons;
    const MenuIconT* m_icons;
    int m_count;
    std::int16_t m_currentItem;
};
