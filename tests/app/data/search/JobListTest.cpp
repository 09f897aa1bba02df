// The job list of the export and its name search: the window over the
// entries (page key, up, down, page text), the positioning on a typed name,
// the two sorts and their stability, the date order, and the list filled
// from real job files, from no jobs at all and from the formats folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/search/DamJobSelDlgC.h"
#include "app/data/search/DamNameSeDlgC.h"
#include "app/data/search/JobSelListT.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/storage/FSJobC.h"

namespace
{
using namespace dam;

// Tests the job list at two levels: JobSelListT alone, filled by hand, and the list dialog over
// the data manager's menu, filled from stored jobs and format files. The first tests build a list
// with listOf, apply keys, sorts or a typed name, and compare the current entry, cursor row, page
// text or order of names. The dialog tests choose what is listed through a device status, open the
// dialog by command, and follow a chosen name into FileListC. Texts are converted one character at
// a time, so test names have to stay within ASCII.
std::u16string wideOf(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Keeps the low byte of each character and stops at the terminating zero, so the text must be
// terminated and not null.
std::string narrowOf(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// Puts the entries in as given, without sorting. Names beyond the end of dates get an empty date,
// so a test on names alone can leave the dates out.
JobSelListT listOf(const std::vector<std::string>& names, int rows, const std::vector<std::string>& dates = {})
{
    JobSelListT list;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        JobSelEntryT entry;
        entry.setName(names[i].c_str());
        entry.setDate(i < dates.size() ? dates[i].c_str() : "");
        list.entries().push_back(entry);
    }
    list.setRows(rows);
    return list;
}

std::vector<std::string> namesOf(const JobSelListT& list)
{
    std::vector<std::string> names;
    for (const JobSelEntryT& entry : list.entries())
        names.push_back(narrowOf(entry.name));
    return names;
}

// Copies by the stored length and does not look for a terminator, unlike narrowOf.
std::string pageOf(const JobSelListT& list)
{
    FixStringT text;
    list.pageText(text);
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char>(text.data()[i]));
    return out;
}

// Two digits each, J00, J01 and so on, so that up to 100 names the order by name is also the order
// by number and an index can be read off the name.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("J" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

// Runs key sequences on a window of seven rows. With 20 entries the second page key stops at entry
// 13, not 14, because the last window has to stay full: 20 - 7 = 13. The page numbers expected
// here agree with the window start divided by seven, rounded up, plus one: starts 0, 7 and 13 give
// 1, 2 and 3, and a start of 1 already gives 2.
TEST(JobSelList, TheKeysMoveCursorAndWindowAsThePageTextSays)
{
    enum KeyT
    {
        PAGE,
        UP,
        DOWN
    };
    struct CaseT
    {
        const char* what;
        int count;
        std::vector<KeyT> keys;
        int current;
        int cursor;
        const char* page;
    } cases[] = {
        {"20 entries, one page key", 20, {PAGE}, 7, 0, "2/3"},
        {"20 entries, two page keys: the last window", 20, {PAGE, PAGE}, 13, 0, "3/3"},
        {"20 entries, a third page key does nothing", 20, {PAGE, PAGE, PAGE}, 13, 0, "3/3"},
        {"one entry: nothing moves", 1, {UP, DOWN, PAGE}, 0, 0, "1/1"},
        {"a page of entries: the page key does nothing", 7, {PAGE}, 0, 0, "1/1"},
        {"a page of entries: down ends on the last row", 7, {DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 6, 6, "1/1"},
        {"down past the window scrolls it", 10, {DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 7, 6, "2/2"},
        {"up at the window's top scrolls it back", 10,
         {DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, UP, UP, UP, UP, UP, UP, UP}, 0, 0, "1/2"},
    };
    for (const CaseT& c : cases)
    {
        // Of seven downs on ten entries, six move the cursor to row 6 and the seventh moves the
        // window to start 1, so entry 7 is current. Going back, six ups bring the cursor to row 0
        // on entry 1, and the seventh scrolls the window to 0.
        JobSelListT list = listOf(numbered(c.count), 7);
        for (KeyT key : c.keys)
            key == PAGE ? list.page() : (key == UP ? list.up() : list.down());
        EXPECT_EQ(list.getCurrent(), c.current) << c.what;
        EXPECT_EQ(list.getCursorRow(), c.cursor) << c.what;
        EXPECT_EQ(pageOf(list), c.page) << c.what;
        EXPECT_GE(list.getWindowStart(), 0) << c.what;
        // The window must not reach past the last entry. For a list shorter than the window the
        // bound is the row count, which leaves 0 as the only allowed start.
        EXPECT_LE(list.getWindowStart() + list.getRows(), std::max(c.count, list.getRows())) << c.what;
    }
}

// Opens the list on a typed name. In 20 entries J08 lies beyond the first window and becomes its
// top row. J17 cannot, since the last full window starts at 13, so it stands in row 17 - 13 = 4.
TEST(JobSelList, APreselectedNameOpensOnItsLastEqualEntryElseTheNextAbove)
{
    struct CaseT
    {
        std::vector<std::string> names;
        const char* typed;
        int current;
        int cursor;
    } cases[] = {
        {{"Aa", "ab", "Ab", "B"}, "AB", 2, 2},        // case ignored: the last equal
        {{"Aa", "ab", "Ab", "B"}, "ZZ", 3, 3},        // above every entry: the last
        {{"Aa", "ab", "Ab", "B"}, "A", 0, 0},         // below every entry: the first
        {{"Aa", "ab", "Ab", "B"}, "Ac", 3, 3},        // between: the first above
        {numbered(20), "J08", 8, 0},                   // beyond the first window: row 0
        {numbered(20), "J17", 17, 4},                  // among the last rows
        {numbered(20), "J03", 3, 3},                   // in the first window
    };
    for (const CaseT& c : cases)
    {
        JobSelListT list = listOf(c.names, 7);
        // The list is sorted ascending first, as "the next above" is only the nearest entry in
        // that order. With Aa, ab, Ab, B the typed AB equals entries 1 and 2, and the later one is
        // taken.
        list.sortByName(true);
        list.findPreselected(wideOf(c.typed).c_str());
        EXPECT_EQ(list.getCurrent(), c.current) << c.typed;
        EXPECT_EQ(list.getCursorRow(), c.cursor) << c.typed;
        EXPECT_LT(list.getCursorRow(), list.getRows()) << c.typed;
    }
}

// Equal names keep the order they came in, descending as well: ab, b, AB becomes b, ab, AB, so one
// direction is not simply the other reversed. In the last case ab and a-b tie once the hyphen is
// left out; stability alone would keep ab first, but the string sort decides for a-b.
TEST(JobSelList, TheSortsAreStableAndTheWordSortLeavesOutHyphensAndApostrophes)
{
    struct CaseT
    {
        const char* what;
        std::vector<std::string> names;
        bool ascending;
        std::vector<std::string> sorted;
    } cases[] = {
        {"ascending, case kept in order", {"b", "ab", "AB", "Ab"}, true, {"ab", "AB", "Ab", "b"}},
        {"descending, case kept in order", {"ab", "b", "AB"}, false, {"b", "ab", "AB"}},
        {"word sort without the hyphen", {"ac", "a-b"}, true, {"a-b", "ac"}},
        {"word sort without the apostrophe", {"ac", "a'b"}, true, {"a'b", "ac"}},
        {"string sort counts the hyphen", {"a-b", "ac"}, false, {"ac", "a-b"}},
        {"word ties broken by the string sort", {"ab", "a-b"}, true, {"a-b", "ab"}},
    };
    for (const CaseT& c : cases)
    {
        JobSelListT list = listOf(c.names, 7);
        // Moves off the first entry, so that the check for 0 below shows that sorting sets the
        // current entry back.
        list.down();
        list.sortByName(c.ascending);
        EXPECT_EQ(namesOf(list), c.sorted) << c.what;
        EXPECT_EQ(list.getCurrent(), 0) << c.what;
    }
}

// Two-digit years up to 85 belong to the 2000s and those from 86 to the 1900s. The dates are
// written day, month, year here: 02.03.24 is 2 March and comes before 01.04.24, 1 April.
TEST(JobSelList, DatesOrderByCenturyYearMonthDayAndNoDateComesFirst)
{
    struct CaseT
    {
        const char* left;
        const char* right;
        int order;
    } cases[] = {
        {"01.01.85", "01.01.86", 1},  // 2085 after 1986
        {"31.12.99", "01.01.00", -1}, // 1999 before 2000
        {"02.03.24", "01.04.24", -1}, // months before days
        {"02.03.24", "02.03.24", 0},
        {"", "01.01.86", -1},          // no date first
        {"       ", "01.01.86", -1},   // the placeholder's blanks
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(JobSelListT::compareDates(wideOf(c.left).c_str(), wideOf(c.right).c_str()), c.order)
            << c.left << " " << c.right;

    // X is 2085, Y and W are both 1986, and Z has no date. Y stays before W in both directions, as
    // the date sort is stable too.
    JobSelListT list = listOf({"X", "Y", "Z", "W"}, 7, {"01.01.85", "01.01.86", "", "01.01.86"});
    list.sortByDate(true);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"Z", "Y", "W", "X"}));
    list.sortByDate(false);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"X", "Y", "W", "Z"}));
}

// 240 divided by a line height of 17 would give 14 rows, but seven is the most. With a line height
// of 30 only three remain, not eight, so part of the height is not given to rows. A line height of
// 100 in 120 still leaves one row.
TEST(JobSelList, RowsPerPageFollowTheLineHeightBetweenOneAndSeven)
{
    EXPECT_EQ(DamJobSelDlgC::rowsFor(240, 17, false), 7);
    EXPECT_EQ(DamJobSelDlgC::rowsFor(240, 17, true), 7);
    EXPECT_EQ(DamJobSelDlgC::rowsFor(240, 30, true), 3);
    EXPECT_EQ(DamJobSelDlgC::rowsFor(120, 100, false), 1);
}

// Opens the list dialog on real storage. Its helpers return the list only while it is the dialog
// on top, so a null result also tells that another dialog is there.
class JobListDialogTest : public DataManagerFixture
{
protected:
    void TearDown() override
    {
        // A chosen name is kept in FileListC, apart from the dialogs. The data manager's hold on
        // it is given up here so that the choice is not carried into the next test.
        FileListC::release(FileListC::OWNER_DATA_MANAGER);
        DataManagerFixture::TearDown();
    }
    // The data manager's menu with the list opened over it.
    DamJobSelDlgC* openList(std::int16_t kind, const char* preselected = nullptr)
    {
        // The kind of list is not passed to the dialog but set as a device status, so this comes
        // before the dialog is made. pushList alone reuses the kind set last.
        EXPECT_EQ(devSetStatus(DamJobSelDlgC::STATUS_KIND, kind), 0);
        // Drops the manager of an earlier call, so that a test can open the list several times,
        // each time from a fresh menu.
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_MENU);
        return pushList(preselected);
    }
    // The list opened over the dialog on top, as the export dialog opens it.
    DamJobSelDlgC* pushList(const char* preselected = nullptr)
    {
        // Held in a local because the dialog is given a pointer to the characters. Without a
        // preselected name it gets a null pointer, not an empty text.
        const std::u16string typed = preselected != nullptr ? wideOf(preselected) : std::u16string();
        auto* open = new DlgCmdC();
        open->setOperation(new DamJobSelDlgC(preselected != nullptr ? typed.c_str() : nullptr), DLG_OP_OPEN);
        run(open);
        return list();
    }
    DamJobSelDlgC* list() const { return dynamic_cast<DamJobSelDlgC*>(top()); }
    // Jobs differ only in the year, each being of 4 May, 9 o'clock. With year 0 no creation time
    // is set, which gives a job without a date. A failed ASSERT leaves only this helper, not the
    // test that called it.
    static void datedJob(const char* name, int year)
    {
        FSJobC job;
        job.setName(name);
        if (year > 0)
            job.setCreationTime(TimeStampT::fromDate(year, 5, 4, 9, 0, 0));
        ASSERT_TRUE(job.store()) << name;
    }
    // Needs the list on top, since the result of list() is used unchecked.
    std::vector<std::string> listedNames()
    {
        return namesOf(list()->list());
    }
};

// Follows one list through its softkeys. It opens ascending by name, so the first name key turns
// it descending; the first date key puts the latest job first and the second the undated one. The
// label id changes with the direction: 7970 after the descending date sort, 7969 after the
// ascending one.
TEST_F(JobListDialogTest, JobsAreListedByNameWithTheirDatesAndTheSoftkeysSortThemDescending)
{
    // The fixture's own job would otherwise appear among the listed names.
    deleteJob("SITE");
    datedJob("b-2", 2024);
    datedJob("A1", 1999);
    datedJob("NODATE", 0);
    ASSERT_NE(openList(0), nullptr);
    EXPECT_EQ(str(list()->getTitle()), "Select job");
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A1", "b-2", "NODATE"}));
    // The default regional order: month, day, year.
    EXPECT_EQ(narrowOf(list()->list().entries()[0].date), "05.04.99");
    EXPECT_EQ(narrowOf(list()->list().entries()[2].date), "");
    // Each row ends with its date; the page text of one page.
    EXPECT_NE(str(list()->getRowText(0)).find("05.04.99"), std::string::npos);
    // rfind with position 0 looks at the start of the row only, so this checks that the row begins
    // with the name.
    EXPECT_EQ(str(list()->getRowText(0)).rfind("A1", 0), 0U);
    EXPECT_EQ(str(list()->getPageText()), "1/1");

    ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_NAME));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"NODATE", "b-2", "A1"}));
    EXPECT_EQ(list()->getSoftkeyLabel(DamJobSelDlgC::SOFTKEY_NAME), 7968);
    ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_DATE));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"b-2", "A1", "NODATE"}));
    EXPECT_EQ(list()->getSoftkeyLabel(DamJobSelDlgC::SOFTKEY_DATE), 7970);
    ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_DATE));
    EXPECT_EQ(list()->getSoftkeyLabel(DamJobSelDlgC::SOFTKEY_DATE), 7969);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"NODATE", "A1", "b-2"}));
}

// Every list shows a date in the order of the regional setting (status
// 224), as the file manager's list does; the date sort reads it so.
TEST_F(JobListDialogTest, DatesFollowTheRegionalOrderAndSortByDateInEachOrder)
{
    deleteJob("SITE");
    datedJob("b-2", 2024);
    datedJob("A1", 1999);
    datedJob("C", 2001);
    // Later in the year of b-2, on a day that reads as a month.
    FSJobC december;
    december.setName("D");
    // In the order month, day, year this reads 12.01.24. A sort that took it as day and month
    // would see 12 January and put D behind b-2, whose 05.04.24 it would see as 5 April.
    december.setCreationTime(TimeStampT::fromDate(2024, 12, 1, 9, 0, 0));
    ASSERT_TRUE(december.store());
    namespace fs = std::filesystem;
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    const std::string format = m_root.host("Internal Memory/Formats/05-A.frt");
    // The temporary stream is closed at the end of this statement, so no later write changes the
    // file time set next.
    std::ofstream(format) << "GSI8\n";
    // Gives the file a fixed date. Noon UTC is still the 16th in time zones less than twelve hours
    // away, and 16 cannot be taken for a month.
    ASSERT_EQ(std::system(("touch -d '2026-12-16 12:00:00 UTC' '" + format + "'").c_str()), 0);
    struct CaseT
    {
        short order;
        const char* a1; // 4 May 1999
        const char* file; // 16 December 2026
    } cases[] = {{0, "04.05.99", "16.12.26"}, {1, "05.04.99", "12.16.26"}, {2, "99.05.04", "26.12.16"}};
    for (const CaseT& c : cases)
    {
        // Set before the list is opened, and the list is opened anew for each order, because the
        // entries hold their dates as finished text.
        ASSERT_EQ(devSetStatus(224, c.order), 0);
        ASSERT_NE(openList(0), nullptr);
        ASSERT_EQ(listedNames(), (std::vector<std::string>{"A1", "b-2", "C", "D"})) << c.order;
        EXPECT_EQ(narrowOf(list()->list().entries()[0].date), c.a1) << c.order;
        EXPECT_NE(str(list()->getRowText(0)).find(c.a1), std::string::npos) << c.order;
        ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_DATE));
        // The same order is expected for every setting: December 2024, May 2024, 2001, 1999.
        EXPECT_EQ(listedNames(), (std::vector<std::string>{"D", "b-2", "C", "A1"})) << c.order;
        ASSERT_NE(openList(5), nullptr);
        ASSERT_EQ(listedNames(), std::vector<std::string>{"A"}) << c.order;
        EXPECT_EQ(narrowOf(list()->list().entries()[0].date), c.file) << c.order;
    }
}

// The typed B equals no job, so the list opens on the next name above it, B7. Enter stores that
// name in FileListC and closes the list, and escape closes it without storing.
TEST_F(JobListDialogTest, ChoosingHandsTheNameOverAndEscapeLeavesTheSlotAsItWas)
{
    makeJob("B7");
    ASSERT_NE(openList(1, "B"), nullptr);
    EXPECT_EQ(narrowOf(list()->list().entries()[static_cast<std::size_t>(list()->list().getCurrent())].name), "B7");
    deliverKey(KEY_ENTER);
    ASSERT_NE(FileListC::existing(), nullptr);
    // Starts at 99 so that the 0 below shows that getDestination has written to it.
    std::uint16_t value = 99;
    EXPECT_EQ(narrowOf(FileListC::existing()->getDestination(&value)), "B7");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);

    ASSERT_NE(pushList(), nullptr);
    // Moves from B7 to the next job, SITE. Had escape handed over the current entry, the slot
    // would no longer read B7.
    deliverKey(KEY_DOWN);
    deliverKey(KEY_ESC);
    EXPECT_EQ(narrowOf(FileListC::existing()->getDestination(nullptr)), "B7");
    EXPECT_EQ(topId(), DamDMDlgC::DIALOG_ID);
}

TEST_F(JobListDialogTest, KindsWithoutEntriesShowThePlaceholderAndFormatsListUserFormatsOnly)
{
    // Kind 4 lists nothing: one placeholder line, the title not set.
    ASSERT_NE(openList(4), nullptr);
    EXPECT_EQ(listedNames(), std::vector<std::string>{"No job"});
    // Seven blanks instead of an empty text. The date comparison treats them as no date, as the
    // test of compareDates shows.
    EXPECT_EQ(narrowOf(list()->list().entries()[0].date), "       ");
    EXPECT_EQ(str(list()->getTitle()), "");

    // Kind 5: the user formats of the folder, each with its file's date.
    namespace fs = std::filesystem;
    fs::create_directories(m_root.host("Internal Memory/Formats"));
    for (const char* file : {"05-A.frt", "B.frt"})
        std::ofstream(m_root.host(std::string("Internal Memory/Formats/") + file)) << "GSI8\n";
    ASSERT_NE(openList(5), nullptr);
    EXPECT_EQ(str(list()->getTitle()), "Select format");
    // The listed name is the file name without its extension and without the leading "05-".
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B"}));
    // The files were written just now, so their date is not known in advance. Only the length of
    // the form 04.05.99, eight characters, is checked.
    for (const JobSelEntryT& entry : list()->list().entries())
        EXPECT_EQ(narrowOf(entry.date).size(), 8U) << narrowOf(entry.name);
}

// Goes from the list to the name search and back, twice. The search dialog covers the list, so the
// list is fetched again after each find.
TEST_F(JobListDialogTest, TheNameSearchOpensTheListOnTheTypedName)
{
    for (const char* name : {"AA", "AB", "AC"})
        makeJob(name);
    ASSERT_NE(openList(0), nullptr);
    ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_SEARCH));
    auto* search = dynamic_cast<DamNameSeDlgC*>(top());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(str(search->getTitle()), "Search job");
    EXPECT_EQ(str(search->name()), "*");
    // Typed in lower case although the job is AB, as the list ignores case when it positions on a
    // name.
    search->name().assignNarrow("ab");
    ASSERT_TRUE(pressSoftkey(DamNameSeDlgC::SOFTKEY_FIND));
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(listedNames()[static_cast<std::size_t>(list()->list().getCurrent())], "AB");
    // An unchanged search opens the list on its first entry.
    ASSERT_TRUE(pressSoftkey(DamJobSelDlgC::SOFTKEY_SEARCH));
    ASSERT_TRUE(pressSoftkey(DamNameSeDlgC::SOFTKEY_FIND));
    ASSERT_NE(list(), nullptr);
    // Entry 0 is AA. The find before had ended on AB, entry 1, so its name does not carry over
    // into a search left at its default.
    EXPECT_EQ(list()->list().getCurrent(), 0);
}
} // namespace
