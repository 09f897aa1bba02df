#pragma once
#include <cstdint>

#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/menus/IconGridNavC.h"
#include "app/menus/ProgramTable.h"

class DialogWdgC;

// The programs menu (dialog 2500): the program list in pages of six icons
// (up to five pages), started by pressing an icon over the programs menu.
// The page key turns the pages; the arrows move over the enabled icons of
// the page. The page and focus are kept across the programs dialogs.
class ProgDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2500;
    static constexpr std::int16_t FIRST_TITLE = 2501;
    static constexpr std::int16_t FIRST_BUTTON = 2510;
    static constexpr std::int16_t LAST_BUTTON = 2539;
    static constexpr int PAGES = 5;
    static constexpr int BUTTONS = 30;
    static constexpr TEXT_ID TITLE_TEXT = 2500;
    static constexpr std::int32_t TRAVERSE_ANSWER_UNSET = 5;

    ProgDlgC();
    ~ProgDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    void onUpdate() override;
    void onKey(EventC* event, CommandC*& command);
    // Starts the program of the pressed button.
    void onCommand(CommandC*& command);
    void fillButtons();

    const ProgramListT& getProgramList() const { return m_list; }
    std::int16_t getPageCount() const { return m_pageCount; }
    std::int16_t getFocusedButton() const { return static_cast<std::int16_t>(FIRST_BUTTON + m_grid.getKept()); }
    const FixStringT& getPageTitle(int page) const { return m_titleTexts[page]; }
    ButtonAdgC& getButton(int index) { return m_buttons[index]; }
    std::int32_t getTraverseAnswer() const { return m_traverseAnswer; }

    // Forgets the saved page and focus (the main object resets the menus).
    static void resetSavedState();
    static bool hasSavedState();

private:
    DialogWdgC* dialogWidget() const;
    void removeSurplusPages();

    TitleStringAdgC m_titles[PAGES];
    UserCmdC m_command;
    ButtonAdgC m_buttons[BUTTONS];
    // Keeps the focused button between keys (index 0 to 29).
    IconGridNavC m_grid;
    FixStringT m_titleTexts[PAGES];
    ProgramListT m_list;
    bool m_firstActivation;
    std::int16_t m_currentPage;
    std::int16_t m_pageCount;
    std::int32_t m_traverseAnswer;
};
