#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/upload/LanguageEntryT.h"

class FWUploadApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The package list (18530): the usable packages of the upload folder,
// sorted by name, six a page, each row chosen or not. In firmware mode the
// file manager has picked the firmware package, and the list adds the
// language packages to install with it.
class FWULangDlgC : public UserDialogAdgC
{
public:
    enum KindT : std::int16_t
    {
        KIND_LANGUAGES = 0,
        KIND_FIRMWARE = 1,
    };
    static constexpr std::int16_t DIALOG_ID = 18530;
    static constexpr std::int16_t TITLE = 18531;
    static constexpr std::int16_t FIRST_NAME = 18532;
    static constexpr std::int16_t FIRST_LIST = 18538;
    static constexpr std::int16_t SOFTKEYS = 18545;
    static constexpr std::int16_t SOFTKEY_BACK = 18546;
    static constexpr std::int16_t SOFTKEY_UPLOAD = 18547;
    static constexpr TEXT_ID TITLE_TEXT = 18530;
    static constexpr TEXT_ID PAGE_TEXT = 18544;
    static constexpr TEXT_ID SELECTED_ITEM = 197;
    static constexpr TEXT_ID NOT_SELECTED_ITEM = 198;
    static constexpr int ROWS = 6;
    static constexpr int MAX_PAGES = 6;
    static constexpr int NAME_CHARS = 20;
    static constexpr std::int32_t NEXT_PAGE_KEY = 18;

    FWULangDlgC(FWUploadApplC& application, KindT kind);
    ~FWULangDlgC() override;
    FWULangDlgC(const FWULangDlgC&) = delete;
    FWULangDlgC& operator=(const FWULangDlgC&) = delete;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The entries of the usable packages of the folder (none in firmware
    // mode when the picked file's header does not read).
    void buildList(const std::u16string& folder);
    // By name, case ignored, neighbours exchanged.
    static void sortList(std::vector<LanguageEntryT>& entries);
    void showPage(int page);
    void updateUploadSoftkey();
    void nextPage();
    CommandC* onBack();
    CommandC* onBrowse();
    CommandC* onUpload();

    KindT getListKind() const { return m_kind; }
    int getPage() const { return m_page; }
    int getPageCount() const;
    const std::vector<LanguageEntryT>& getEntries() const { return m_entries; }
    std::vector<LanguageEntryT>& entries() { return m_entries; }
    const FixStringT& getRowName(int row) const { return m_names[row]; }
    const FixStringT& getTitle() const { return m_title; }
    SelectionListAdgC& getRowList(int row) const { return *m_lists[row]; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    // The last count characters of a longer text, the text itself else.
    static FixStringT tailOf(const char16_t* text, std::uint32_t count);
    // The rows' choices into the entries of the page shown.
    void takeRowChoices();

private:

    UserCmdC m_command;
    FixStringT m_title;
    FixStringT m_names[ROWS];
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_nameLines[ROWS];
    SelectionListAdgC* m_lists[ROWS];
    SoftkeysAdgC* m_softkeys;
    FWUploadApplC& m_application;
    std::vector<LanguageEntryT> m_entries;
    KindT m_kind;
    int m_page;
    bool m_firstActivation;
};
