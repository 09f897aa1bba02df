#pragma once
#include <cstdint>
#include <vector>

#include "app/data/search/JobSelEntryT.h"
#include "app/framework/FixStringT.h"

class TimeStampT;

// The entries of the job list and the window of rows over them: the sorts,
// the positioning on a typed name, the cursor keys and the page text. The
// entry the cursor stands on is the current index; the window starts at
// current index - cursor row.
class JobSelListT
{
public:
    static constexpr int MAX_ROWS = 7;

    // The string order: letters folded, then unit by unit; <0, 0, >0.
    static int compareString(const char16_t* left, const char16_t* right);
    // The word order: the same without '-' and '\'', the string order
    // breaking ties.
    static int compareWord(const char16_t* left, const char16_t* right);
    // "dd.mm.yy" texts by year (yy below 86 is 20yy), month, day; a text
    // without '.' (no date) before every date. 1 first later, 0, -1.
    static int compareDates(const char16_t* left, const char16_t* right);
    // "dd.mm.yy" of a valid stamp, else empty.
    static void dateText(const TimeStampT& stamp, char (&text)[JobSelEntryT::DATE_SIZE]);

    std::vector<JobSelEntryT>& entries() { return m_entries; }
    const std::vector<JobSelEntryT>& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    int getCurrent() const { return m_current; }
    int getCursorRow() const { return m_cursorRow; }
    int getWindowStart() const { return m_current - m_cursorRow; }
    int getRows() const { return m_rows; }
    void setRows(int rows);

    // Stable sorts; both put the cursor on the first entry.
    void sortByName(bool ascending);
    void sortByDate(bool ascending);
    // The last entry equal to the name (case ignored), else the first above
    // it, else the last entry; the window shows it.
    void findPreselected(const char16_t* name);
    // The keys; true when the window moved (its rows are to be drawn again).
    bool up();
    bool down();
    bool page();
    // "page/pages".
    void pageText(FixStringT& text) const;

private:
    std::vector<JobSelEntryT> m_entries;
    int m_current = 0;
    int m_cursorRow = 0;
    int m_rows = MAX_ROWS;
};
