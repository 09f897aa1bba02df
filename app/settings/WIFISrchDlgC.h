#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The WiFi networks in reach (22120): a circular list of up to 20 names in
// as many rows as the screen takes (at most 7), the title counting the
// current network. It searches when it first opens and on its softkey;
// connect joins the current network with its stored password, or asks for
// one (22200).
class WIFISrchDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 22120;
    static constexpr std::int16_t FIRST_ROW = 22121;
    static constexpr int MAX_ROWS = 7;
    static constexpr std::int16_t SOFTKEYS = 22128;
    static constexpr std::int16_t KEY_SEARCH = 22129;
    static constexpr std::int16_t KEY_CONNECT = 22130;
    static constexpr std::int16_t TITLE = 22131;
    static constexpr TEXT_ID TITLE_TEXT = 1359;
    static constexpr int CAPACITY = 20;
    static constexpr int NAME_SIZE = 30;
    static constexpr std::uint32_t FIRST_SEARCH_PAUSE_MS = 300;
    static constexpr std::uint32_t SEARCH_PAUSE_MS = 500;
    static constexpr std::uint32_t CONNECT_PAUSE_MS = 300;

    WIFISrchDlgC();
    ~WIFISrchDlgC() override;
    WIFISrchDlgC(const WIFISrchDlgC&) = delete;
    WIFISrchDlgC& operator=(const WIFISrchDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The rows a screen holds: the free height below the header, less a
    // text line and the softkey margin, in text lines; 1 to 7.
    static int rowsFor(std::int32_t textHeight, std::int32_t header);

    // Searches after the pause; the box when nothing was found.
    void search(std::uint32_t pauseMs);
    // One network on or back, scrolling at the edge of the rows.
    void step(bool down);
    void selectRow(int row);
    // Connect: the command that opens the password dialog or closes this
    // one, or a no-op.
    CommandC* connect();

    int getFound() const { return m_found; }
    int getRows() const { return m_rows; }
    // 1-based; 0 while nothing was found.
    int getCurrent() const { return m_found > 0 ? (m_top + m_row) % m_found + 1 : 0; }
    int getSelectedRow() const { return m_row; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getRowText(int row) const { return m_rowTexts[row]; }
    bool isConnectShown() const;

private:
    void layoutRows();
    void fillRows();
    void showSelection();
    CommandC* dialogCommand(DialogAdgC* dialog, std::int32_t operation);

    char m_names[CAPACITY][NAME_SIZE];
    int m_found;
    int m_top;
    int m_row;
    int m_rows;
    bool m_activated;
    UserCmdC m_prototype;
    FixStringT m_rowTexts[MAX_ROWS];
    StringAdgC* m_rowAdgets[MAX_ROWS];
    FixStringT m_title;
    TitleStringAdgC* m_titleAdget;
    SoftkeysAdgC* m_softkeys;
};
