/*
 * Keeps the job list's entries in order and moves a window of rows over them. The sorts put the
 * cursor back on the first entry, findPreselected then places it on a name, and the key methods
 * move it from there. Current index and cursor row change together, since their difference is the
 * window's first entry. Dates are compared through a numeric key, names through the file list's
 * comparison. The setters of the entry type, which cut overlong text, are here too.
 */
#include "app/data/search/JobSelListT.h"

#include <algorithm>
#include <string>

#include "app/data/files/FileListC.h"
#include "app/framework/TimeStampT.h"
#include "app/services/DateTimeTexts.h"

namespace
{
bool jobSelSkipped(char16_t unit)
{
    return unit == u'-' || unit == u'\'';
}

const char16_t* jobSelNextCounted(const char16_t* text)
{
    while (*text != 0 && jobSelSkipped(*text))
        ++text;
    return text;
}

// Year, month and day as one number; -1 without a date. The text is in the
// regional order it was made in.
long jobSelDateKey(const char16_t* text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    // The text must still be in the regional order in force now, because that order decides which
    // number is the day and which the month.
    if (!parseShortDate(shortDateOrder(), text, day, month, year))
        return -1;
    // Two-digit years split at 86: 85 becomes 2085 and 86 becomes 1986. Day 15, month 3, year 24
    // then gives the key 20240315, and the -1 for no date is below every such key.
    year += year < 86 ? 2000 : 1900;
    return (static_cast<long>(year) * 100 + month) * 100 + day;
}
} // namespace

void JobSelEntryT::setName(const char* text)
{
    int i = 0;
    // Null text leaves the name empty. At most 25 characters are copied, which keeps the last
    // place for the terminator. The cast stops bytes above 127 from being sign-extended where char
    // is signed.
    for (; text != nullptr && text[i] != 0 && i < NAME_SIZE - 1; ++i)
        name[i] = static_cast<unsigned char>(text[i]);
    name[i] = 0;
}

void JobSelEntryT::setNameWide(const char16_t* text)
{
    int i = 0;
    for (; text != nullptr && text[i] != 0 && i < NAME_SIZE - 1; ++i)
        name[i] = text[i];
    name[i] = 0;
}

void JobSelEntryT::setDate(const char* text)
{
    int i = 0;
    for (; text != nullptr && text[i] != 0 && i < DATE_SIZE - 1; ++i)
        date[i] = static_cast<unsigned char>(text[i]);
    date[i] = 0;
}

int JobSelListT::compareString(const char16_t* left, const char16_t* right)
{
    return FileListC::compareNames(left, right);
}

int JobSelListT::compareWord(const char16_t* left, const char16_t* right)
{
    std::u16string a;
    std::u16string b;
    // The step to p + 1 happens only while p is not on the terminator, so the walk cannot leave
    // the text.
    for (const char16_t* p = jobSelNextCounted(left); *p != 0; p = jobSelNextCounted(p + 1))
        a.push_back(*p);
    for (const char16_t* p = jobSelNextCounted(right); *p != 0; p = jobSelNextCounted(p + 1))
        b.push_back(*p);
    const int words = FileListC::compareNames(a.c_str(), b.c_str());
    // "A-1" and "A1" are equal as words; the full comparison then gives them a fixed order.
    return words != 0 ? words : compareString(left, right);
}

int JobSelListT::compareDates(const char16_t* left, const char16_t* right)
{
    const long a = jobSelDateKey(left);
    const long b = jobSelDateKey(right);
    return a > b ? 1 : (a < b ? -1 : 0);
}

void JobSelListT::dateText(const TimeStampT& stamp, char (&text)[JobSelEntryT::DATE_SIZE])
{
    text[0] = 0;
    if (stamp.isValid())
        formatShortDate(shortDateOrder(), stamp.getDay(), stamp.getMonth(), stamp.getYear(), text, sizeof(text));
}

void JobSelListT::setRows(int rows)
{
    // At least one row is kept because page and pageText divide by this number.
    m_rows = std::clamp(rows, 1, MAX_ROWS);
}

void JobSelListT::sortByName(bool ascending)
{
    if (ascending)
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const JobSelEntryT& a, const JobSelEntryT& b) {
            return compareWord(a.name, b.name) < 0;
        });
    else
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const JobSelEntryT& a, const JobSelEntryT& b) {
            return compareString(a.name, b.name) > 0;
        });
    m_current = 0;
    m_cursorRow = 0;
}

void JobSelListT::sortByDate(bool ascending)
{
    // Being stable, the sort leaves entries of the same date in their earlier order, so a
    // preceding name sort survives within each day. Entries without a date come first when
    // ascending.
    std::stable_sort(m_entries.begin(), m_entries.end(), [ascending](const JobSelEntryT& a, const JobSelEntryT& b) {
        const int order = compareDates(a.date, b.date);
        return ascending ? order < 0 : order > 0;
    });
    m_current = 0;
    m_cursorRow = 0;
}

void JobSelListT::findPreselected(const char16_t* name)
{
    const int n = count();
    // The loop needs ascending entries and runs to the end, so the last match wins. With A, C, E
    // and the name D, A and C move the index to 1 and 2, and E leaves it there. A name below every
    // entry leaves the index untouched, which is 0 after a sort.
    for (int i = 0; i < n; ++i)
    {
        const int order = compareString(name, m_entries[static_cast<std::size_t>(i)].name);
        if (order > 0)
            m_current = i + 1;
        else if (order == 0)
            m_current = i;
    }
    if (m_current >= n)
        m_current = n > 0 ? n - 1 : 0;
    // Near the end the window is aligned with the last entry. With 10 entries, 7 rows and index 5,
    // the cursor row becomes 2 and the window starts at 3.
    if (n - m_current - 1 < m_rows && n >= m_rows)
        m_cursorRow = m_current + m_rows - n;
    else if (m_current < m_rows)
        m_cursorRow = m_current;
    else
        m_cursorRow = 0;
}

bool JobSelListT::up()
{
    if (m_current == 0)
        return false;
    --m_current;
    if (m_cursorRow > 0)
    {
        --m_cursorRow;
        return false;
    }
    return true;
}

bool JobSelListT::down()
{
    if (m_current >= count() - 1)
        return false;
    ++m_current;
    // While the cursor can still move within the window, the window stays; only at the bottom row
    // does the index advance alone and the window scroll by one.
    if (m_cursorRow < m_rows - 1 && m_cursorRow < count() - 1)
    {
        ++m_cursorRow;
        return false;
    }
    return true;
}

bool JobSelListT::page()
{
    const int n = count();
    if (n <= m_rows)
        return false;
    const int last = n - 1;
    // The cursor row stays fixed while the index jumps. With 20 entries, 7 rows and cursor row 0,
    // the index goes from 0 to 7, then to 13, where the window shows the last 7 entries, and a
    // further press changes nothing.
    if (m_current + m_rows < last - last % m_rows)
        m_current += m_rows;
    else if (m_current + m_rows - m_cursorRow <= last)
        m_current = n - m_rows + m_cursorRow;
    else
        return false;
    return true;
}

void JobSelListT::pageText(FixStringT& text) const
{
    const unsigned rows = static_cast<unsigned>(m_rows);
    const unsigned pages = (static_cast<unsigned>(count()) - 1U) / rows + 1U;
    // A window that reaches the last entry counts as the last page, whatever the division gives.
    // With 10 entries and 7 rows there are 2 pages: index 3 on row 3 shows "1/2", index 9 on row 6
    // shows "2/2".
    if (m_rows - m_cursorRow + m_current > count() - 1)
        text.format("%u/%u", pages, pages);
    else
        text.format("%u/%u", static_cast<unsigned>(m_current) / rows + 1U, pages);
}
