#pragma once
#include <cstdint>
#include <vector>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

// The choice of the language at start-up (dialog 680): the installed
// languages by name, five to a page, the current one selected. ENTER or the
// confirming softkey makes the chosen one the system language and loads it;
// ESC keeps the current one. Either way the dialog closes with a
// UserDlgCmdC (dialog value 10) and the start-up sequence goes on.
class LanguageSelectDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 680;
    static constexpr std::int16_t FIRST_ROW = 681;
    static constexpr std::int16_t PAGE_FIELD = 686;
    static constexpr std::int16_t SOFTKEY_BAR = 687;
    static constexpr std::int16_t CONFIRM_SOFTKEY = 688;
    static constexpr int ROWS = 5;
    static constexpr std::int32_t CLOSE_VALUE = 10;

    // Reads the languages from the language module (with a fresh scan).
    LanguageSelectDlgC();
    ~LanguageSelectDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    // The list and the selected language: the current entry is the first
    // whose file path is the selected one's, else the last.
    void setLanguages(const std::vector<LanguageDescT>& list, const LanguageDescT& selected);
    void fillRows();
    void showPosition();
    // Keys 18, 19 and 20 move; ESC and ENTER close.
    void onKey(EventC* event, CommandC*& command);
    // The current entry becomes the system language and is loaded.
    void apply();

    std::int16_t getCount() const { return m_count; }
    std::int16_t getCurrentIndex() const { return m_current; }
    std::int16_t getCursorRow() const { return m_cursorRow; }
    std::int16_t getWindowStart() const { return static_cast<std::int16_t>(m_current - m_cursorRow); }
    const FixStringT& getRowText(int row) const { return m_rows[row]; }
    const FixStringT& getPageText() const { return m_pageText; }
    const LanguageDescT& getSelected() const { return m_selected; }

private:
    void close(CommandC*& command);

    FixStringT m_rows[ROWS];
    FixStringT m_pageText;
    UserCmdC m_confirmCommand;
    SoftkeysAdgC m_softkeys;
    StringAdgC m_rowFields[ROWS];
    StringAdgC m_pageField;
    LanguageDescT m_selected;
    std::vector<LanguageDescT> m_list;
    std::int16_t m_count;
    std::int16_t m_current;
    std::int16_t m_cursorRow;
    bool m_firstActivation;
};
