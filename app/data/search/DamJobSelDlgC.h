#pragma once
#include <cstdint>

#include "app/data/search/JobSelListT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The job list of the export (dialog 14555): the jobs, road alignments or
// user formats of the export kind (status 306), each with its date, sorted
// by name or date, in a window of up to seven rows; the chosen name goes to
// the shared file list's hand-over slot. Its name search replaces it.
class DamJobSelDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14555;
    static constexpr std::int16_t TITLE = 14556;
    static constexpr std::int16_t FIRST_ROW = 14557;
    static constexpr std::int16_t PAGE_FIELD = 14564;
    static constexpr std::int16_t SOFTKEYS = 14565;
    static constexpr std::int16_t SOFTKEY_SEARCH = 14566;
    static constexpr std::int16_t SOFTKEY_NAME = 14567;
    static constexpr std::int16_t SOFTKEY_DATE = 14568;
    static constexpr std::int16_t SOFTKEY_SELECT = 14569;
    static constexpr unsigned short STATUS_KIND = 306;
    static constexpr int ROW_TEXT_LIMIT = 33;

    // Null or "*": no preselection.
    explicit DamJobSelDlgC(const char16_t* preselected);
    ~DamJobSelDlgC() override;
    DamJobSelDlgC(const DamJobSelDlgC&) = delete;
    DamJobSelDlgC& operator=(const DamJobSelDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // Rows a page holds for the display height and line height.
    static int rowsFor(std::int32_t displayHeight, std::int32_t lineHeight, bool colour);
    // The row text of an entry: name, blanks, then the date ending at the
    // display's right edge (the name cut from its end when it would not fit).
    void composeRowText(const JobSelEntryT& entry, FixStringT& row) const;
    void fillEntries();
    void showPage();
    void updatePageInfo();
    // The hand-over of the current entry's name; answers the closing command.
    CommandC* selectEntry();
    CommandC* onKey(std::int32_t key);
    CommandC* onSoftkey(std::int16_t softkey);

    JobSelListT& list() { return m_list; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getRowText(int row) const { return m_rowTexts[row]; }
    const FixStringT& getPageText() const { return m_pageText; }
    std::int16_t getSoftkeyLabel(std::int16_t softkey) const;
    void setDisplayWidth(std::int32_t width) { m_displayWidth = width; }

private:
    void layoutRows();

    FixStringT m_title;
    FixStringT m_rowTexts[JobSelListT::MAX_ROWS];
    FixStringT m_pageText;
    FixStringT m_preselected;
    UserCmdC m_softkeyCommand;
    SoftkeysAdgC* m_softkeys;
    TitleStringAdgC* m_titleAdget;
    StringAdgC* m_rows[JobSelListT::MAX_ROWS];
    StringAdgC* m_pageField;
    JobSelListT m_list;
    bool m_nameAscending;
    bool m_dateAscending;
    std::int16_t m_kind;
    std::int32_t m_displayWidth;
    bool m_layoutPending;
};
