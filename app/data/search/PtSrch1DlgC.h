#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSRecordRefT.h"

class PseIteratorC;
class PtSrchC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The list of the points a search found (dialog 8300): up to seven points
// at a time, fixed points offered first, the arrows, key 18 and taps moving
// through the whole result set one usable point at a time; ENTER chooses
// the selected point and ends the search.
class PtSrch1DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8300;
    static constexpr int MAX_LINES = 7;
    static constexpr std::int16_t FIRST_LINE = 8301;
    static constexpr std::int16_t TITLE = 8308;
    static constexpr std::int16_t SOFTKEYS = 8309;
    static constexpr std::int16_t SOFTKEY_CHOOSE = 8310;
    static constexpr std::int16_t SOFTKEY_VIEW = 8311;
    static constexpr std::int16_t SOFTKEY_ENTER = 8312;
    static constexpr std::int16_t SOFTKEY_JOB = 8313;
    static constexpr std::int16_t SOFTKEY_EXIT = 8314;

    explicit PtSrch1DlgC(PtSrchC& search);
    ~PtSrch1DlgC() override;
    PtSrch1DlgC(const PtSrch1DlgC&) = delete;
    PtSrch1DlgC& operator=(const PtSrch1DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // Lines of a text height under a header of that height (53 on a colour
    // display, 0 otherwise) on a 240-pixel display: 1 to 7.
    static int linesFor(std::int32_t textHeight, std::int32_t header);

    void onUp(CommandC*& command);
    void onDown(CommandC*& command);
    void onPage(CommandC*& command);
    void onSelect(CommandC*& command);
    void onView(CommandC*& command);
    // A tap: onto another line selects it, on the selected line opens its data view.
    void onTouch(EventC* event, CommandC*& command);

    int getLineCount() const { return m_lines; }
    int getSelectedLine() const { return m_selected; }
    std::int32_t getPosition() const { return m_position; }
    std::int32_t getTotal() const { return m_total; }
    const FixStringT& getLineText(int line) const { return m_lineTexts[line - 1]; }
    const FSRecordRefT& getLineRef(int line) const { return m_lineRefs[line - 1]; }
    const FixStringT& getTitle() const { return m_title; }

private:
    void layoutLines();
    void initList();
    bool isUsablePoint(const FSRecordRefT& ref) const;
    bool moveToUsable(bool forward);
    void stepForward();
    void stepBack();
    void fillWindow();
    void scrollForward();
    void scrollBack();
    void refresh(bool rebuild);
    void syncIterator();
    void formatLine(int line);
    void storeResult();
    void selectLine(int line);
    std::int16_t keyOfCommand(const CommandC* command) const;

    PtSrchC& m_search;
    PseIteratorC* m_iterator;
    FixStringT m_lineTexts[MAX_LINES];
    FSRecordRefT m_lineRefs[MAX_LINES];
    FixStringT m_title;
    FixStringT m_kindMeasured;
    FixStringT m_kindStation;
    FixStringT m_kindFixed;
    UserCmdC m_softkeyCommand;
    StringAdgC* m_lineAdgets[MAX_LINES];
    TitleStringAdgC* m_titleAdget;
    SoftkeysAdgC* m_softkeys;
    int m_lines;
    int m_selected;
    // 32-bit: a result set of 100,000 points titles right.
    std::int32_t m_total;
    std::int32_t m_position;
    bool m_activated;
};
