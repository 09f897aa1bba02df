#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/menus/FncItemListC.h"
#include "app/menus/IconGridNavC.h"

class DialogWdgC;

// The function-key menu (dialog 4000), opened by the FNC key over the
// dialog it is pressed in: up to four pages of six icon buttons, one quick
// function each. The caller names itself by its program codes: the
// recording code goes to the applications that record, the caller code
// decides which items are grey. Choosing an item runs its quick function
// and closes the menu, keeps it open, opens another dialog or starts an
// application. The page and focus carry over to the next menu until the
// instrument returns to the main menu.
class FncDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4000;
    static constexpr std::int16_t FIRST_TITLE = 4001;
    static constexpr std::int16_t FIRST_BUTTON = 4005;
    static constexpr std::int16_t LAST_BUTTON = 4028;
    static constexpr int PAGES = 4;
    static constexpr int PAGE_BUTTONS = 6;
    static constexpr int BUTTONS = PAGES * PAGE_BUTTONS;
    static constexpr TEXT_ID TITLE_TEXT = 4010;

    FncDlgC(std::uint8_t recordingCode, std::uint8_t callerCode, std::uint8_t codingSubId);
    ~FncDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    void onUpdate() override;

    // The quick function of the button chosen last; 20 none.
    std::int32_t getLastQuickFunction() const { return m_lastQuickFunction; }
    const FncItemListC& getItems() const { return m_items; }
    // Pages the entries fill: (n - 1) / 6 + 1.
    int getPageCount() const;
    std::int16_t getPageIndex() const { return m_pageIndex; }
    std::int16_t getFocusId() const { return static_cast<std::int16_t>(FIRST_BUTTON + m_grid.getKept()); }
    const FixStringT& getPageTitle(int page) const { return m_titleTexts[page]; }
    ButtonAdgC& getButton(int index) { return m_buttons[index]; }
    std::uint8_t getRecordingCode() const { return m_recordingCode; }
    std::uint8_t getCallerCode() const { return m_callerCode; }
    std::uint8_t getCodingSubId() const { return m_codingSubId; }

    static bool hasSavedState();

private:
    DialogWdgC* dialogWidget() const;
    void layOutPages();
    void onKey(EventC* event, CommandC*& command);
    void onItem(std::int16_t buttonId, CommandC*& command);
    void closeMenu(CommandC*& command);

    FixStringT m_titleTexts[PAGES];
    TitleStringAdgC m_titles[PAGES];
    UserCmdC m_command;
    ButtonAdgC m_buttons[BUTTONS];
    // Keeps the focused button between keys (index 0 to 23).
    IconGridNavC m_grid;
    std::uint8_t m_recordingCode;
    std::uint8_t m_callerCode;
    std::uint8_t m_codingSubId;
    FncItemListC m_items;
    std::int32_t m_lastQuickFunction;
    std::int16_t m_pageIndex;
    bool m_layoutPending;
};

// Forgets the page and focus the last menu left, so the next menu opens on
// its first page and first button.
void clearSavedFncMenuState();
