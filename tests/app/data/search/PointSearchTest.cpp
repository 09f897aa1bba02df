// The point search on real job files: what a search finds and counts, the
// dialog it answers, the result list's movements and the caller's variables
// after each way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/search/FixedPointValidity.h"
#include "app/data/search/PointSearchC.h"
#include "app/data/PseIteratorC.h"
#include "app/data/search/PtSrch1DlgC.h"
#include "app/data/search/PseJobSelDlgC.h"
#include "app/data/search/PseMsgBoxes.h"
#include "app/data/search/PtSrchViewDataDlgC.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/data/search/PtSrchCoordEntryDlgC.h"
#include "app/data/search/PtSrchHeightEntryDlgC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/CoreTypes.h"
#include "support/ClockPumpC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
using namespace dam;

// The variables a calling program lends the search.
struct CallerT
{
    // Carries the searched id or pattern in. Choosing from the list leaves the pattern as it was,
    // while an entry that stores a point writes that point's id here.
    FixStringT id;
    PseIteratorC iterator;
    // A start value that no way out reports. It separates a result written as 0 from one not
    // written: starting a search or opening an entry sets 0, whereas a job selection on a search
    // that was not started leaves -5.
    std::int32_t result = -5;
    // Names the chosen or stored record. It keeps its old value on the ways out that give result
    // 0.
    FSRecordRefT ref;
    // As input, 1 makes the first form of the search open with the coordinate entry 8315 instead
    // of the list. As output, it is 1 once an entry dialog was opened or the id alone was to be
    // stored.
    std::uint8_t entered = 0;
};

// The instrument's device properties: the keypad's and those a test names.
class SearchPropertiesD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    // The named properties come on top of those the base reports; a test can add a property but
    // not take one away.
    bool hasProperty(int id) override { return properties.count(id) != 0 || entry::UtilityD::hasProperty(id); }
    std::set<int> properties;
};

// The tests use the search in two ways. makeSearch() builds one that is not started, which the
// test owns and feeds to single dialogs; startList() hands one to the quill, which runs it with
// keys and taps. In both cases the search holds pointers into a CallerT, so that object has to
// outlive it.
class PointSearchTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the setting below goes through the status
        // service. The line-by-line expectations of the list tests rest on this order of the
        // points.
        DataManagerFixture::SetUp();
        // In the order of recording, ascending.
        ASSERT_EQ(StatusSettingsC::getInstance().setStatus309And303(0, 1), 0);
    }
    void TearDown() override
    {
        // withProperties() installs a member of this test object as the global utility. The usual
        // one is put back before that member is destroyed and before the base class tears down.
        SystemUtilityIC::install(&m_utility);
        PointSearchC::destroyInstance();
        DataManagerFixture::TearDown();
    }
    // The instrument with these device properties from now on.
    void withProperties(const std::set<int>& properties)
    {
        // Replaces the whole set, so a loop over cases does not carry properties from one pass to
        // the next.
        m_properties.properties = properties;
        SystemUtilityIC::install(&m_properties);
    }
    // The centre of a list line on the screen, as a tap reaches it.
    PointT lineCentre(int line)
    {
        // Drawn first, because the rectangles read below are those of the current layout.
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        // A missing tree or page skips the loop and ends in the failure below, so a wrong dialog
        // on top is reported and not dereferenced.
        for (int i = 0; page != nullptr && i < page->getChildCount(); ++i)
        {
            LeafWdgC* child = page->getChild(i);
            if (child->getAdget() != nullptr && child->getAdget()->getId() == PtSrch1DlgC::FIRST_LINE + line - 1)
            {
                const RectT rect = child->getRect().normalized();
                return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            }
        }
        ADD_FAILURE() << "no line " << line;
        return {0, 0};
    }
    void tap(int line)
    {
        draw();
        deliver(new TouchEvtC(lineCentre(line)));
    }
    // The entry saved over a stored point, the overwrite confirmed; the boxes shown.
    template <class EntryT>
    std::vector<int> saveOverwriting(EntryT& entry)
    {
        CommandC* command = nullptr;
        const std::vector<int> boxes = boxesOf([&] {
            // The keys are queued before save() because its boxes wait for them inside the call:
            // SOFT1 confirms the overwrite, the ESC keys close what comes after it.
            pushKey(KEY_SOFT1);
            pushKey(KEY_ESC);
            pushKey(KEY_ESC);
            entry.save(command);
        }, 0);
        // The command is dropped without being run, so the search stays with the test that owns
        // it.
        delete command;
        return boxes;
    }
    SearchPropertiesD m_properties{m_doubles.log};
    static FSRecordRefT fixed(const char* id, const char* job = "SITE")
    {
        FSFixedPointC f;
        f.setJobName(job);
        f.setPointId(id);
        // Easting 5, northing 6 and height 7 are the old values the overwrite tests look for when
        // a store was refused or declined.
        f.setEasting(5.0);
        f.setNorthing(6.0);
        f.setHeight(7.0);
        EXPECT_TRUE(f.store());
        return f.getRecordRef();
    }
    static FSRecordRefT measured(const char* id, bool withDistance = true)
    {
        FSMeasurementC m;
        m.setJobName("SITE");
        m.setPointId(id);
        m.setAppId(107);
        // A measurement without a distance gives no position. The search matches its id but does
        // not count it, which several tests use as the point to be skipped.
        m.setHasDistance(withDistance);
        m.setHz(0.0);
        m.setV(1.5707963267948966);
        m.setSlopeDistance(10.0);
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    // The search constructed as the lookup does, not started.
    static PtSrchC* makeSearch(CallerT& caller, const char* id, std::uint32_t mask = 63, bool check = false,
                               std::uint8_t programCode = 107)
    {
        // The default mask 63 has the six lowest bits set, so all the item types these tests store
        // are selected; 8 leaves the fixed points and 48, which is 16 + 32, the mining types. The
        // object belongs to the caller until it is given to startApplication().
        caller.id.assignNarrow(id);
        caller.iterator.selectItemTypes(mask);
        return new PtSrchC(&caller.id, &caller.iterator, &caller.result, &caller.ref, programCode, check,
                           &caller.entered, false);
    }
    // The survey running, the search started above it; the list on top.
    PtSrch1DlgC* startList(CallerT& caller, const char* id, bool check = false)
    {
        startSurvey();
        EXPECT_EQ(m_quill->startApplication(makeSearch(caller, id, 63, check)), 0);
        // Null when another dialog came up, for example 8385 because nothing matched, so the tests
        // assert on it first.
        return list();
    }
    PtSrch1DlgC* list() const { return dynamic_cast<PtSrch1DlgC*>(top()); }
    // Turns false as soon as the search has ended and the survey is on top again; the tests use it
    // to tell a closed dialog from an ended search.
    bool searchRuns() const { return dynamic_cast<PtSrchC*>(m_quill->getTopApplication()) != nullptr; }
    std::string lineId(int line) const
    {
        std::string text = str(list()->getLineText(line));
        // The id takes the first 16 characters of a line, padded with blanks. Searching backwards
        // from index 15 finds its last character: for "A1" that is index 1, so two characters are
        // returned. A line with nothing but blanks there gives an empty string.
        const std::size_t end = text.find_last_not_of(' ', 15);
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }
    std::vector<std::string> lineIds() const
    {
        std::vector<std::string> out;
        // Empty lines are included as empty strings, so a list of three points in seven lines
        // compares with three ids and four empty entries.
        for (int line = 1; line <= list()->getLineCount(); ++line)
            out.push_back(lineId(line));
        return out;
    }
    std::string selectedId() const { return lineId(list()->getSelectedLine()); }
    std::string titleTail() const
    {
        const std::string title = str(list()->getTitle());
        // The position is the last word of the title, such as "2/3". In a title without a blank,
        // rfind gives npos, adding 1 wraps to 0 and the whole title is returned.
        return title.substr(title.rfind(' ') + 1);
    }
};

TEST_F(PointSearchTest, TheSearchFindsIdsPatternsAndCountsOnlyUsablePoints)
{
    fixed("PT1");
    fixed("P2");
    measured("P3");
    measured("Q1");
    fixed("ABCDEFGHIJKLMNOP");
    measured("NODIST", false);
    struct CaseT
    {
        const char* id;
        std::uint32_t mask;
        std::int32_t found;
        std::int16_t dialog;
    };
    // Of the six points NODIST is not usable, which leaves five for "*": PT1, P2, P3, Q1 and the
    // one with 16 letters. Mask 8 drops the measurements P3 and Q1 and finds three. "P*" matches
    // PT1, P2 and P3.
    const CaseT cases[] = {
        {"pt1", 63, 1, 8300},                  // case does not matter
        {"P*", 63, 3, 8300},                   // every id starting with P
        {"ABCDEFGHIJKLMNOPQRST", 63, 1, 8300}, // its first 16 searched
        {"", 63, 5, 8300},                     // every point of the types
        {"*", 63, 5, 8300},
        {"*", 8, 3, 8300},                     // fixed points only
        {"NODIST", 63, 0, 8385},               // matches, but no distance
        {"*", 48, 0, 8385},                    // mining types without 312
        {"NONE", 63, 0, 8385},
    };
    for (const CaseT& c : cases)
    {
        CallerT caller;
        PtSrchC* search = makeSearch(caller, c.id, c.mask);
        // The search is not started here, so the test gives it the job itself.
        search->setJobName(wide("SITE"));
        // runSearch() answers the id of the dialog to show next: 8300 for the list, 8385 when
        // nothing usable was found.
        EXPECT_EQ(search->runSearch(), c.dialog) << c.id << " " << c.mask;
        EXPECT_EQ(search->getFoundCount(), c.found) << c.id << " " << c.mask;
        delete search;
    }
    // Every job: the all-jobs text.
    fixed("P9", "OTHER");
    CallerT caller;
    PtSrchC* search = makeSearch(caller, "P*");
    FixStringT allJobs;
    allJobs.loadText(PtSrchC::ALL_JOBS_TEXT);
    search->setJobName(allJobs);
    EXPECT_EQ(search->runSearch(), 8300);
    // The three matches in SITE and P9 in OTHER.
    EXPECT_EQ(search->getFoundCount(), 4);
    delete search;
}

TEST_F(PointSearchTest, TheFirstDialogFollowsTheFormAndTheEnteredByte)
{
    CallerT caller;
    caller.entered = 1;
    PtSrchC* first = makeSearch(caller, "P1");
    EXPECT_EQ(first->getStartDialog(), 8315);
    delete first;
    caller.entered = 0;
    first = makeSearch(caller, "P1");
    EXPECT_EQ(first->getStartDialog(), 8300);
    delete first;
    // The second form searches for any start dialog but the entry dialogs.
    fixed("P1");
    // The start dialog passed is 8385, the one for nothing found. The search runs all the same and
    // opens the list, as P1 is stored by now; the id is still the one makeSearch() typed.
    PtSrchC second(&caller.id, &caller.iterator, &caller.result, &caller.ref, 107, false, 8385, false,
                   &caller.entered);
    startSurvey();
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.getTopDialog()->getId(), 8300);
    EXPECT_EQ(second.getFoundCount(), 1);
    // Starting alone already replaces the -5 by 0, before anything is chosen.
    EXPECT_EQ(caller.result, 0);
    // The search is a local object that the quill does not know, so the test has to stop it before
    // it goes out of scope.
    second.stop();
}

TEST_F(PointSearchTest, TheProviderBuildsTheSearchOfEitherForm)
{
    // installIfEmpty() leaves a provider that is already there in place, so the slot is emptied
    // first. TearDown() destroys the instance made here.
    PointSearchIC::install(nullptr);
    PointSearchC::installIfEmpty();
    CallerT caller;
    caller.entered = 1;
    // A start dialog of 0 selects the form that goes by the entered byte, which is 1 and leads to
    // 8315. The second call names 8370 and gets exactly that, although the byte is still 1.
    ApplicationC* byEntered = PointSearchIC::instance()->createPointSearch(
        &caller.id, &caller.iterator, &caller.result, &caller.ref, 107, false, &caller.entered, 0, false);
    ApplicationC* byId = PointSearchIC::instance()->createPointSearch(
        &caller.id, &caller.iterator, &caller.result, &caller.ref, 107, false, &caller.entered, 8370, false);
    EXPECT_EQ(dynamic_cast<PtSrchC*>(byEntered)->getStartDialog(), 8315);
    EXPECT_EQ(dynamic_cast<PtSrchC*>(byId)->getStartDialog(), 8370);
    delete byEntered;
    delete byId;
}

TEST_F(PointSearchTest, NothingFoundAndNoJobsEndTheirOwnWay)
{
    CallerT caller;
    startSurvey();
    ASSERT_EQ(m_quill->startApplication(makeSearch(caller, "NONE")), 0);
    EXPECT_EQ(topId(), 8385);
    // ESC on the message ends the whole search, not just the dialog, and the result is the 0
    // written at the start.
    deliverKey(KEY_ESC);
    EXPECT_FALSE(searchRuns());
    EXPECT_EQ(caller.result, 0);
}

TEST_F(PointSearchTest, WithoutAnyJobTheSearchSaysSoAndEnterEndsIt)
{
    deleteJob("SITE");
    // Makes sure that the dialog below comes from the missing jobs and not from a point that was
    // not found.
    ASSERT_FALSE(FSStorageC::getInstance()->hasJobs(true));
    CallerT caller;
    startSurvey();
    ASSERT_EQ(m_quill->startApplication(makeSearch(caller, "P1")), 0);
    EXPECT_EQ(topId(), 8390);
    expectGoldenFrame("pse_8390_no_jobs");
    deliverKey(KEY_ENTER);
    EXPECT_FALSE(searchRuns());
    EXPECT_EQ(caller.result, 0);
}

TEST_F(PointSearchTest, ThreePointsInSevenLinesWrapTheSelection)
{
    fixed("A1");
    fixed("A2");
    fixed("A3");
    CallerT caller;
    ASSERT_NE(startList(caller, "A*"), nullptr);
    ASSERT_EQ(list()->getLineCount(), 7);
    // Four of the seven lines stay empty. The selection must skip them, so down on A3 goes to A1
    // and up on A1 goes to A3.
    EXPECT_EQ(lineIds(), (std::vector<std::string>{"A1", "A2", "A3", "", "", "", ""}));
    EXPECT_EQ(list()->getTotal(), 3);
    EXPECT_EQ(titleTail(), "1/3");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(titleTail(), "2/3");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(selectedId(), "A3");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(selectedId(), "A1");
    deliverKey(KEY_UP);
    EXPECT_EQ(selectedId(), "A3");
    EXPECT_EQ(titleTail(), "3/3");
    const int beeps = calls("beepAlarm");
    // This key pages through the list. All three points are already on the screen, so it beeps and
    // the selection stays.
    deliverKey(KEY_63);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(selectedId(), "A3");
}

TEST_F(PointSearchTest, TenPointsScrollByOneAndPageBySeven)
{
    for (int i = 0; i < 10; ++i)
        fixed(("B" + std::to_string(i)).c_str());
    CallerT caller;
    ASSERT_NE(startList(caller, "B*"), nullptr);
    ASSERT_EQ(list()->getLineCount(), 7);
    for (int i = 0; i < 6; ++i)
        deliverKey(KEY_DOWN);
    EXPECT_EQ(selectedId(), "B6");
    EXPECT_EQ(titleTail(), "7/10");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(lineId(1), "B1");
    EXPECT_EQ(selectedId(), "B7");
    EXPECT_EQ(list()->getSelectedLine(), 7);
    EXPECT_EQ(titleTail(), "8/10");
    // Seven points on, the same line; after the last the first again.
    deliverKey(KEY_63);
    auto* tree = dynamic_cast<DialogWdgC*>(list()->getWidget());
    ASSERT_NE(tree, nullptr);
    // The page shown by the widget tree is its last one after paging, so the lines read below are
    // those of the page in view.
    EXPECT_EQ(tree->getCurrentPageIndex(), tree->countPages() - 1);
    EXPECT_EQ(list()->getSelectedLine(), 7);
    EXPECT_EQ(selectedId(), "B4");
    EXPECT_EQ(titleTail(), "5/10");
    EXPECT_EQ(lineIds(), (std::vector<std::string>{"B8", "B9", "B0", "B1", "B2", "B3", "B4"}));
    // Up on line 1 scrolls back by one.
    for (int i = 0; i < 6; ++i)
        deliverKey(KEY_UP);
    EXPECT_EQ(selectedId(), "B8");
    deliverKey(KEY_UP);
    EXPECT_EQ(list()->getSelectedLine(), 1);
    EXPECT_EQ(selectedId(), "B7");
    EXPECT_EQ(titleTail(), "8/10");
}

TEST_F(PointSearchTest, FixedPointsComeFirstAndUnusableMeasurementsAreSkipped)
{
    measured("C0");
    fixed("C1");
    measured("C2", false);
    fixed("C3");
    CallerT caller;
    ASSERT_NE(startList(caller, "C*"), nullptr);
    EXPECT_EQ(list()->getTotal(), 3);
    // C0 was stored first but is a measurement, so it follows the fixed points C1 and C3. C2 has
    // no distance and counts neither in the lines nor in the total.
    EXPECT_EQ(lineIds(), (std::vector<std::string>{"C1", "C3", "C0", "", "", "", ""}));
    EXPECT_EQ(titleTail(), "1/3");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(selectedId(), "C3");
    deliverKey(KEY_DOWN);
    EXPECT_EQ(selectedId(), "C0");
    EXPECT_EQ(titleTail(), "3/3");
}

TEST_F(PointSearchTest, OnePointBeepsOnEveryMoveAndEnterChoosesIt)
{
    const FSRecordRefT stored = fixed("D1");
    CallerT caller;
    ASSERT_NE(startList(caller, "D1"), nullptr);
    const int beeps = calls("beepAlarm");
    for (const std::int32_t key : {KEY_UP, KEY_DOWN, KEY_63})
        deliverKey(key);
    // With one point none of the three keys can move anything, so each of them beeps once.
    EXPECT_EQ(calls("beepAlarm"), beeps + 3);
    deliverKey(KEY_ENTER);
    EXPECT_FALSE(searchRuns());
    // Result 6 stands for a fixed point. The reference is compared with the one the store
    // returned, so it is the very record and not just a point of the same id.
    EXPECT_EQ(caller.result, 6);
    EXPECT_EQ(caller.ref, stored);
    EXPECT_EQ(str(caller.id), "D1");
    EXPECT_EQ(caller.entered, 0);
}

TEST_F(PointSearchTest, WaysOutLeaveTheCallersVariablesAsTheTableGives)
{
    const FSRecordRefT station1 = station("E1");
    const FSRecordRefT measurement1 = measured("E2");
    fixed("E3");
    struct CaseT
    {
        int downs;
        std::int16_t softkey;
        std::int32_t result;
        bool chosen;
    };
    // Fixed point first, then the station and measurement in record order.
    const CaseT cases[] = {
        {1, PtSrch1DlgC::SOFTKEY_CHOOSE, 3, true},
        {2, PtSrch1DlgC::SOFTKEY_CHOOSE, 2, true},
        {0, PtSrch1DlgC::SOFTKEY_EXIT, 0, false},
    };
    for (const CaseT& c : cases)
    {
        CallerT caller;
        ASSERT_NE(startList(caller, "E*"), nullptr);
        for (int i = 0; i < c.downs; ++i)
            deliverKey(KEY_DOWN);
        ASSERT_TRUE(pressSoftkey(c.softkey));
        EXPECT_FALSE(searchRuns());
        EXPECT_EQ(caller.result, c.result) << c.softkey;
        if (c.chosen)
            EXPECT_EQ(caller.ref, c.result == 3 ? station1 : measurement1);
        // A choice from the list does not write the chosen id back; the caller finds the point
        // through the reference and still has its pattern.
        EXPECT_EQ(str(caller.id), "E*");
        EXPECT_EQ(caller.entered, 0);
    }
    CallerT caller;
    ASSERT_NE(startList(caller, "E*"), nullptr);
    deliverKey(KEY_ESC);
    EXPECT_FALSE(searchRuns());
    EXPECT_EQ(caller.result, 0);
}

TEST_F(PointSearchTest, UnderTheCheckFlagAnIdWithAStarIsRefused)
{
    // The star is part of the stored id here, and the pattern "F*" finds it. Under the check flag
    // choosing such a point shows box 6060 and ends the search without a result.
    fixed("F*1");
    CallerT caller;
    ASSERT_NE(startList(caller, "F*", true), nullptr);
    const std::vector<int> boxes = boxesOf([&] { deliverKey(KEY_ENTER); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), 6060);
    EXPECT_FALSE(searchRuns());
    EXPECT_EQ(caller.result, 0);
}

// The point of the id in the job, as stored; false without one.
bool storedFixedPoint(const char* id, FSFixedPointC& out, const char* job = "SITE")
{
    const FSRecordRefT ref = pseFindFixedPoint(job, id);
    // The record is loaded only when the look-up gave a valid reference; otherwise out keeps what
    // it held before.
    return ref.isValid() && out.load(ref);
}

TEST_F(PointSearchTest, TheCoordinateEntryStoresOnlyWhatItsRuleAccepts)
{
    startSurvey();
    CallerT caller;
    // The search is not given to the quill, so the test owns it, and it has to live longer than
    // the entry that refers to it.
    std::unique_ptr<PtSrchC> search(makeSearch(caller, "K1"));
    search->setJobName(wide("SITE"));
    PtSrchCoordEntryDlgC entry(*search);
    // Opening the entry is enough to set the byte to 1 and the result to 0, before anything is
    // typed or saved.
    EXPECT_EQ(caller.entered, 1);
    EXPECT_EQ(caller.result, 0);
    entry.easting() = 10.0;
    CommandC* command = nullptr;
    // An easting without a northing is no plan position: box 6110 comes, and the command that does
    // nothing keeps the entry open.
    EXPECT_EQ(boxesOf([&] { entry.save(command); }), std::vector<int>{6110});
    EXPECT_NE(toNopCmd(command), nullptr);
    delete command;
    FSFixedPointC stored;
    EXPECT_FALSE(storedFixedPoint("K1", stored));
    entry.northing() = 20.0;
    command = nullptr;
    EXPECT_EQ(boxesOf([&] { entry.save(command); }), std::vector<int>{8395});
    ASSERT_NE(command, nullptr);
    // After a successful store the answer is a command for the application. It is just checked and
    // deleted here.
    EXPECT_EQ(command->getKind(), CMD_KIND_APPL);
    delete command;
    ASSERT_TRUE(storedFixedPoint("K1", stored));
    EXPECT_EQ(stored.getEasting(), 10.0);
    // Real values lie below INVALID_DOUBLE, so "not less than" means not set. Plan without height
    // is stored, and the missing height is kept as missing and not as 0.
    EXPECT_FALSE(stored.getHeight() < INVALID_DOUBLE);
    EXPECT_EQ(caller.result, 6);
    EXPECT_EQ(caller.ref, stored.getRecordRef());
    EXPECT_EQ(str(caller.id), "K1");
}

TEST_F(PointSearchTest, AnOverwriteIsAskedAndAFailedStoreKeepsTheOldPoint)
{
    startSurvey();
    fixed("K2");
    CallerT caller;
    std::unique_ptr<PtSrchC> search(makeSearch(caller, "K2"));
    search->setJobName(wide("SITE"));
    PtSrchCoordEntryDlgC entry(*search);
    entry.easting() = 11.0;
    entry.northing() = 22.0;
    // Declined: nothing stored, the values stay.
    CommandC* command = nullptr;
    // No confirming key is queued, so the overwrite box ends as declined and is the last one
    // shown.
    EXPECT_EQ(boxesOf([&] { entry.save(command); }), std::vector<int>{7080});
    EXPECT_NE(toNopCmd(command), nullptr);
    delete command;
    EXPECT_EQ(entry.easting(), 11.0);
    FSFixedPointC stored;
    ASSERT_TRUE(storedFixedPoint("K2", stored));
    EXPECT_EQ(stored.getEasting(), 5.0);
    // Confirmed, but the storage is full: the old point stays, no result.
    FSStorageC::getInstance()->setMemoryFull(true);
    command = nullptr;
    std::vector<int> boxes = boxesOf([&] {
        pushKey(KEY_SOFT1);
        pushKey(KEY_ESC);
        pushKey(KEY_ESC);
        entry.save(command);
    }, 0);
    // Taken back before the checks below, so that neither they nor the next save meet a full
    // storage.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(boxes, (std::vector<int>{7080, 6700}));
    EXPECT_NE(toNopCmd(command), nullptr);
    delete command;
    ASSERT_TRUE(storedFixedPoint("K2", stored));
    // The old point still has its easting of 5, so a replacement that fails must not leave the job
    // without the point.
    EXPECT_EQ(stored.getEasting(), 5.0);
    EXPECT_EQ(caller.result, 0);
    // Confirmed with room: the new point replaces the old.
    command = nullptr;
    boxes = boxesOf([&] {
        pushKey(KEY_SOFT1);
        pushKey(KEY_ESC);
        pushKey(KEY_ESC);
        entry.save(command);
    }, 0);
    EXPECT_EQ(boxes, (std::vector<int>{7080, 8395}));
    delete command;
    ASSERT_TRUE(storedFixedPoint("K2", stored));
    // The easting typed at the beginning is what gets stored: the declined and the refused save
    // left the fields as they were.
    EXPECT_EQ(stored.getEasting(), 11.0);
    EXPECT_EQ(caller.result, 6);
}

// The job's points file held by another program (Python's sqlite3) while an
// entry looks for the point it would replace: the look-up gives up, box 6745
// names the job and nothing is stored, not even as the holder lets go right
// after the look-up gave up; the entry keeps its values and the caller has
// no result. Let go, the same key asks to overwrite and replaces the point.
class PointSearchHeldTest : public PointSearchTest
{
protected:
    void SetUp() override
    {
        // SQLite picks the file layer when a database is opened, so this one has to be in place
        // before the base class brings up the storage.
        letgovfs::install();
        PointSearchTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp(): the storage is torn down first, so the file layer is not
        // removed while its files may still be open.
        PointSearchTest::TearDown();
        letgovfs::uninstall();
    }
};

TEST_F(PointSearchHeldTest, AnEntryWhoseOldPointCannotBeReadStoresNothingAndNamesTheJob)
{
    startSurvey();
    fixed("K2");
    const std::string name = ISDatabaseC::makeFileName("SITE", FS_CONTENT_FIXPOINT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    const std::string folder = m_root.host("holder");
    std::filesystem::create_directories(folder);
    ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
    // Both entry dialogs go through the same steps. The second pass finds the point as the first
    // one left it, with easting 11, and replaces its height 7 by 9.5.
    for (const bool heights : {false, true})
    {
        SCOPED_TRACE(heights ? "height entry" : "coordinate entry");
        CallerT caller;
        std::unique_ptr<PtSrchC> search(makeSearch(caller, "K2"));
        search->setJobName(wide("SITE"));
        std::unique_ptr<PtSrchCoordEntryDlgC> coordinates;
        std::unique_ptr<PtSrchHeightEntryDlgC> height;
        if (heights)
            height = std::make_unique<PtSrchHeightEntryDlgC>(*search);
        else
            coordinates = std::make_unique<PtSrchCoordEntryDlgC>(*search);
        const double value = heights ? 9.5 : 11.0;
        if (heights)
        {
            height->height() = value;
        }
        else
        {
            coordinates->easting() = value;
            coordinates->northing() = 22.0;
        }
        // Hides which of the two dialogs is being tested, so the steps below are written once.
        const auto save = [&](CommandC*& command) {
            if (heights)
                height->save(command);
            else
                coordinates->save(command);
        };
        // Read before the lock is taken, as an exclusive lock would keep this read out as well.
        const std::vector<std::string> fileBefore = sqliteRows(file);
        ASSERT_FALSE(fileBefore.empty());
        {
            LockHolderC holder(file, "exclusive", folder);
            ASSERT_TRUE(holder.holds()) << holder.answer();
            // The counter is remembered so that the condition below answers to a look-up that
            // gives up during this save, not to an earlier one.
            const std::uint64_t giveUps = connection.getBusyGiveUps();
            // Lets the holder go as soon as the connection has given up once more. From then on a
            // write would succeed, so unchanged rows show that the entry itself stopped after the
            // failed look-up and was not merely kept out by the lock.
            letgovfs::arm(name, [&] { return connection.getBusyGiveUps() > giveUps; }, [&] { holder.release(); });
            const std::size_t shownBefore = m_factory.shown.size();
            CommandC* command = nullptr;
            std::vector<int> shown;
            {
                // The waits for the file run on the clock.
                ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                shown = boxesOf([&] { save(command); });
            }
            letgovfs::disarm();
            // Releases the file also when the condition above did not come true, so that the reads
            // below are not blocked.
            holder.release();
            EXPECT_EQ(shown, std::vector<int>{6745});
            EXPECT_NE(toNopCmd(command), nullptr) << "the entry stays";
            delete command;
            // The recorded lines run parallel to the recorded boxes, so the count of boxes before
            // the save is also the index of the lines of this box.
            ASSERT_GT(m_factory.lines.size(), shownBefore);
            std::vector<std::string> lines;
            // Blank lines of the box are dropped, so the first one left has to be the job name,
            // wherever the layout puts it.
            for (const std::string& line : m_factory.lines[shownBefore])
                if (line != "" && line != " ")
                    lines.push_back(line);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), "SITE");
        }
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
        EXPECT_EQ(sqliteRows(file), fileBefore) << "nothing stored";
        EXPECT_EQ(heights ? height->height() : coordinates->easting(), value);
        EXPECT_EQ(caller.result, 0);

        // Let go: asked, and the one point replaced.
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] {
                      pushKey(KEY_SOFT1);
                      pushKey(KEY_ESC);
                      pushKey(KEY_ESC);
                      save(command);
                  }, 0),
                  (std::vector<int>{7080, 8395}));
        delete command;
        // The same number of rows as before shows that the point was replaced and not stored a
        // second time beside the old one.
        EXPECT_EQ(sqliteRows(file).size(), fileBefore.size());
        FSFixedPointC stored;
        ASSERT_TRUE(storedFixedPoint("K2", stored));
        EXPECT_EQ(heights ? stored.getHeight() : stored.getEasting(), value);
        EXPECT_EQ(caller.result, 6);
    }
}

TEST_F(PointSearchTest, TheJobSelectionPutsAllJobsBetweenTheLastAndTheFirst)
{
    makeJob("OTHER");
    startSurvey();
    CallerT caller;
    std::unique_ptr<PtSrchC> search(makeSearch(caller, "P1"));
    FSJobIteratorC jobs;
    // start(false) stands on the first job and start(true) on the last. The names are read from
    // the iterator, so the test does not assume how the jobs are sorted.
    ASSERT_TRUE(jobs.start(false));
    const std::string first = jobs.getJobName();
    ASSERT_TRUE(jobs.start(true));
    const std::string last = jobs.getJobName();
    ASSERT_NE(first, last);
    FixStringT allJobs;
    allJobs.loadText(PtSrchC::ALL_JOBS_TEXT);
    // Forwards the steps go from the last job to all jobs and then to the first; backwards from
    // the first to all jobs and then to the last.
    for (const bool backwards : {false, true})
    {
        search->setJobName(wide(backwards ? first.c_str() : last.c_str()));
        PseJobSelDlgC selection(*search);
        selection.activate();
        selection.stepJob(backwards);
        EXPECT_TRUE(selection.getJobName().equals(allJobs)) << backwards;
        selection.stepJob(backwards);
        EXPECT_EQ(str(selection.getJobName()), backwards ? last : first);
        selection.deactivate();
    }
}

TEST_F(PointSearchTest, StoringTheIdAloneGoesToTheCurrentJobWithoutPosition)
{
    startSurvey();
    CallerT caller;
    std::unique_ptr<PtSrchC> search(makeSearch(caller, "NEW2"));
    FixStringT allJobs;
    allJobs.loadText(PtSrchC::ALL_JOBS_TEXT);
    search->setJobName(allJobs);
    {
        PseJobSelDlgC selection(*search);
        // All jobs is no place to store a point in, so the id goes to the current job, SITE, where
        // it is looked up below.
        ASSERT_TRUE(selection.isAllJobs());
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] { selection.storePointIdOnly(command); }), std::vector<int>{8395});
        EXPECT_EQ(command->getKind(), CMD_KIND_APPL);
        delete command;
    }
    FSFixedPointC stored;
    ASSERT_TRUE(storedFixedPoint("NEW2", stored));
    // None of the three coordinates is set: the record holds the id and no position, not a point
    // at 0, 0, 0.
    EXPECT_FALSE(stored.getEasting() < INVALID_DOUBLE);
    EXPECT_FALSE(stored.getNorthing() < INVALID_DOUBLE);
    EXPECT_FALSE(stored.getHeight() < INVALID_DOUBLE);
    EXPECT_EQ(caller.result, 6);
    EXPECT_EQ(caller.entered, 1);
    EXPECT_EQ(caller.ref, stored.getRecordRef());
    // Already a fixed point: its box, nothing stored, still entered.
    CallerT again;
    std::unique_ptr<PtSrchC> second(makeSearch(again, "NEW2"));
    second->setJobName(wide("SITE"));
    PseJobSelDlgC selection(*second);
    selection.activate();
    CommandC* command = nullptr;
    EXPECT_EQ(boxesOf([&] { selection.storePointIdOnly(command); }), std::vector<int>{8380});
    delete command;
    // This search was not started and nothing was stored, so the caller's start value is still
    // there, while the entered byte is set all the same.
    EXPECT_EQ(again.result, -5);
    EXPECT_EQ(again.entered, 1);
    // An id with a star is refused.
    selection.pointId().assignNarrow("N*");
    command = nullptr;
    EXPECT_EQ(boxesOf([&] { selection.storePointIdOnly(command); }), std::vector<int>{6100});
    EXPECT_NE(toNopCmd(command), nullptr);
    delete command;
}

TEST_F(PointSearchTest, TheHeightEntryKeepsThePlanAndCode)
{
    startSurvey();
    FSFixedPointC point;
    point.setJobName("SITE");
    point.setPointId("H1");
    point.setEasting(1.0);
    point.setNorthing(2.0);
    point.setHeight(3.0);
    point.setCode("PEG");
    ASSERT_TRUE(point.store());
    fixed("H2");
    // An empty id: the job's first fixed point.
    CallerT caller;
    std::unique_ptr<PtSrchC> search(makeSearch(caller, ""));
    search->setJobName(wide("SITE"));
    PtSrchHeightEntryDlgC entry(*search);
    // H1 was stored before H2, so it is the first one and fills the entry with its plan and code.
    EXPECT_EQ(str(entry.pointId()), "H1");
    EXPECT_EQ(entry.getEasting(), 1.0);
    EXPECT_EQ(str(entry.getCode()), "PEG");
    entry.height() = 9.5;
    // The height typed belongs to a point that exists, so saving asks to overwrite. Easting,
    // northing and code of the new record come from the old one.
    EXPECT_EQ(saveOverwriting(entry), (std::vector<int>{7080, 8395}));
    FSFixedPointC stored;
    ASSERT_TRUE(storedFixedPoint("H1", stored));
    EXPECT_EQ(stored.getEasting(), 1.0);
    EXPECT_EQ(stored.getNorthing(), 2.0);
    EXPECT_EQ(stored.getHeight(), 9.5);
    EXPECT_STREQ(stored.getCode(), "PEG");
    EXPECT_EQ(caller.result, 6);
    EXPECT_EQ(caller.entered, 1);
    // The caller passed an empty id and learns from this one which point was taken.
    EXPECT_EQ(str(caller.id), "H1");
}

TEST_F(PointSearchTest, TheDialogsLookAsTheirGoldenFrames)
{
    fixed("G1");
    station("G2");
    measured("G3");
    CallerT caller;
    ASSERT_NE(startList(caller, "G*"), nullptr);
    expectGoldenFrame("pse_8300_list");
    // The data view of the fixed point: no date and time.
    ASSERT_TRUE(pressSoftkey(PtSrch1DlgC::SOFTKEY_VIEW));
    auto* view = dynamic_cast<PtSrchViewDataDlgC*>(top());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topId(), 8340);
    EXPECT_EQ(str(view->getPointId()), "G1");
    EXPECT_FALSE(view->getTime().isValid());
    EXPECT_EQ(caller.result, 0);
    expectGoldenFrame("pse_8340_view");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), 8300);
    ASSERT_TRUE(pressSoftkey(PtSrch1DlgC::SOFTKEY_JOB));
    EXPECT_EQ(topId(), 8370);
    expectGoldenFrame("pse_8370_job");
    ASSERT_TRUE(pressSoftkey(8375));
    EXPECT_EQ(topId(), 8315);
    expectGoldenFrame("pse_8315_coordinates");
    // ESC in the entry ends the search and does not go back to the job selection it was opened
    // from.
    deliverKey(KEY_ESC);
    EXPECT_FALSE(searchRuns());

    CallerT none;
    startSurvey();
    ASSERT_EQ(m_quill->startApplication(makeSearch(none, "NONE")), 0);
    EXPECT_EQ(topId(), 8385);
    expectGoldenFrame("pse_8385_nothing_found");
    ASSERT_TRUE(pressSoftkey(8388));
    EXPECT_EQ(topId(), 8370);
    deliverKey(KEY_ESC);

    CallerT height;
    // The second form is built here directly, without makeSearch(), so the id has to be typed by
    // hand.
    height.id.assignNarrow("G1");
    startSurvey();
    ASSERT_EQ(m_quill->startApplication(new PtSrchC(&height.id, &height.iterator, &height.result, &height.ref, 107,
                                                    false, 8330, false, &height.entered)),
              0);
    EXPECT_EQ(topId(), 8330);
    expectGoldenFrame("pse_8330_height");
    deliverKey(KEY_ESC);
    {
        PsePointExistsAlreadyDlgC box;
        expectGoldenBoxFrame("pse_8380_exists", box);
    }
    {
        PseDataSavedDlgC box;
        expectGoldenBoxFrame("pse_8395_saved", box);
    }
}

TEST_F(PointSearchTest, TheEntryDialogsOpenWithoutASearch)
{
    fixed("P1");
    struct CaseT
    {
        const char* what;
        bool secondForm;
        std::int16_t startDialog;
        std::uint8_t entered;
        std::int16_t top;
        std::int32_t found;
    };
    // P1 is stored and would match in all four cases. A found count of 0 therefore shows that no
    // search ran before the entry dialog opened, and a count of 1 that it did, even with 8385 as
    // the start dialog.
    const CaseT cases[] = {
        {"first form, entered", false, 0, 1, 8315, 0},
        {"first form, not entered", false, 0, 0, 8300, 1},
        {"second form, height entry", true, 8330, 0, 8330, 0},
        {"second form, nothing found", true, 8385, 0, 8300, 1},
    };
    for (const CaseT& c : cases)
    {
        CallerT caller;
        caller.entered = c.entered;
        caller.id.assignNarrow("P1");
        PtSrchC* search = c.secondForm ? new PtSrchC(&caller.id, &caller.iterator, &caller.result, &caller.ref, 107,
                                                     false, c.startDialog, false, &caller.entered)
                                       : makeSearch(caller, "P1");
        startSurvey();
        ASSERT_EQ(m_quill->startApplication(search), 0) << c.what;
        EXPECT_EQ(topId(), c.top) << c.what;
        // Read before ESC, which ends the search; the pointer must not be used after that.
        EXPECT_EQ(search->getFoundCount(), c.found) << c.what;
        deliverKey(KEY_ESC);
        EXPECT_FALSE(searchRuns()) << c.what;
    }
}

TEST_F(PointSearchTest, ATapSelectsAnotherLineOrViewsTheSelectedOne)
{
    fixed("A1");
    fixed("A2");
    fixed("A3");
    CallerT caller;
    ASSERT_NE(startList(caller, "A*"), nullptr);
    tap(3);
    EXPECT_EQ(list()->getSelectedLine(), 3);
    EXPECT_EQ(titleTail(), "3/3");
    // An empty line keeps the selection.
    tap(5);
    EXPECT_EQ(list()->getSelectedLine(), 3);
    EXPECT_EQ(selectedId(), "A3");
    tap(1);
    EXPECT_EQ(selectedId(), "A1");
    EXPECT_EQ(titleTail(), "1/3");
    tap(1);
    auto* view = dynamic_cast<PtSrchViewDataDlgC*>(top());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(str(view->getPointId()), "A1");
    deliverKey(KEY_ESC);
    // The tapped choice is what ENTER takes.
    tap(2);
    deliverKey(KEY_ENTER);
    EXPECT_FALSE(searchRuns());
    EXPECT_EQ(caller.result, 6);
    FSFixedPointC chosen;
    ASSERT_TRUE(chosen.load(caller.ref));
    EXPECT_STREQ(chosen.getPointId(), "A2");
}

TEST_F(PointSearchTest, TheCoordinateEntryFollowsThePropertiesAndTheProgramCode)
{
    const double X = INVALID_DOUBLE;
    struct CaseT
    {
        const char* id;
        std::set<int> properties;
        std::uint8_t code;
        double easting, northing, height;
        const char* remark;
        double secondHeight;
        int box;
        std::uint8_t storedType;
        std::int32_t result;
    };
    // Each case has its own id, so no save meets a stored point and the one box expected is the
    // answer to the entered values. A height alone is stored with property 211 or program code
    // 123. Property 312 with a remark asks for the second height as well: MINE has it and becomes
    // a mining point with result 7, MINE2 lacks it and is refused.
    const CaseT cases[] = {
        {"EAST", {}, 107, 10.0, X, X, "", X, 6110, 0, 0},
        {"HPLAIN", {}, 107, X, X, 3.0, "", X, 6110, 0, 0},
        {"H211", {211}, 107, X, X, 3.0, "", X, 8395, FS_ITEM_FIXED_POINT, 6},
        {"H123", {}, 123, X, X, 3.0, "", X, 8395, FS_ITEM_FIXED_POINT, 6},
        {"MINE", {312}, 107, 1.0, 2.0, 3.0, "ROOF", 4.0, 8395, FS_ITEM_UGT_FIXED_POINT, 7},
        {"MINE2", {312}, 107, 1.0, 2.0, 3.0, "ROOF", X, 6110, 0, 0},
    };
    startSurvey();
    for (const CaseT& c : cases)
    {
        // Installed before the entry is built, so that the dialog sees the properties of its case
        // from the start.
        withProperties(c.properties);
        CallerT caller;
        std::unique_ptr<PtSrchC> search(makeSearch(caller, c.id, 63, false, c.code));
        search->setJobName(wide("SITE"));
        PtSrchCoordEntryDlgC entry(*search);
        entry.easting() = c.easting;
        entry.northing() = c.northing;
        entry.height() = c.height;
        entry.remark().assignNarrow(c.remark);
        entry.secondHeight() = c.secondHeight;
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] { entry.save(command); }), std::vector<int>{c.box}) << c.id;
        delete command;
        const FSRecordRefT stored = pseFindFixedPoint("SITE", c.id);
        // 0 stands for no point stored, which the refused cases expect.
        EXPECT_EQ(stored.isValid() ? stored.type : 0, c.storedType) << c.id;
        EXPECT_EQ(caller.result, c.result) << c.id;
        if (c.storedType == FS_ITEM_UGT_FIXED_POINT)
        {
            FSUgtFixedPointC mining;
            ASSERT_TRUE(mining.load(stored));
            EXPECT_STREQ(mining.getRemark(), "ROOF");
            EXPECT_EQ(mining.getSecondHeight(), 4.0);
        }
    }
}

TEST_F(PointSearchTest, WaysOutOfTheOtherDialogsLeaveTheCallersVariablesAsTheTableGives)
{
    fixed("E1");
    struct CaseT
    {
        const char* what;
        std::int16_t listSoftkey;
        const char* typed; // into the job selection
        std::int16_t softkey;
        std::int32_t result;
        const char* id;
        std::uint8_t entered;
    };
    // Ending from the job selection drops the typed W1 and keeps the pattern, while storing takes
    // the typed id over. For E1, already a fixed point, the id and the entered byte change but the
    // result stays 0. Merely opening the coordinate entry sets the byte, even when it is left with
    // ESC.
    const CaseT cases[] = {
        {"8377", PtSrch1DlgC::SOFTKEY_JOB, "W1", PseJobSelDlgC::SOFTKEY_END, 0, "E*", 0},
        {"8376", PtSrch1DlgC::SOFTKEY_JOB, "W2", PseJobSelDlgC::SOFTKEY_STORE_ID, 6, "W2", 1},
        {"8376, already stored", PtSrch1DlgC::SOFTKEY_JOB, "E1", PseJobSelDlgC::SOFTKEY_STORE_ID, 0, "E1", 1},
        {"8328 in the entry", PtSrch1DlgC::SOFTKEY_ENTER, nullptr, PtSrchCoordEntryDlgC::SOFTKEY_END, 0, "E*", 1},
        {"ESC in the entry", PtSrch1DlgC::SOFTKEY_ENTER, nullptr, 0, 0, "E*", 1},
        {"ESC in the job selection", PtSrch1DlgC::SOFTKEY_JOB, nullptr, 0, 0, "E*", 0},
    };
    for (const CaseT& c : cases)
    {
        CallerT caller;
        ASSERT_NE(startList(caller, "E*"), nullptr) << c.what;
        ASSERT_TRUE(pressSoftkey(c.listSoftkey)) << c.what;
        if (c.typed != nullptr)
        {
            auto* selection = dynamic_cast<PseJobSelDlgC*>(top());
            ASSERT_NE(selection, nullptr) << c.what;
            selection->pointId().assignNarrow(c.typed);
        }
        // Kept to show that a way out without a result leaves the reference as it was.
        const FSRecordRefT before = caller.ref;
        if (c.softkey != 0)
        {
            bool pressed = false;
            // The key is pressed inside boxesOf() because storing the id shows a box that has to
            // be answered before the call returns.
            boxesOf([&] { pressed = pressSoftkey(c.softkey); });
            ASSERT_TRUE(pressed) << c.what;
        }
        else
        {
            deliverKey(KEY_ESC);
        }
        EXPECT_FALSE(searchRuns()) << c.what;
        EXPECT_EQ(caller.result, c.result) << c.what;
        EXPECT_EQ(str(caller.id), c.id) << c.what;
        EXPECT_EQ(caller.entered, c.entered) << c.what;
        if (c.result == 6)
            EXPECT_EQ(caller.ref, pseFindFixedPoint("SITE", c.id)) << c.what;
        else
            EXPECT_EQ(caller.ref, before) << c.what;
    }
}

TEST_F(PointSearchTest, AMiningFixedPointShowsItsRemarkAndSecondHeightAndTheHeightEntryMakesItPlain)
{
    // Has to come first: without property 312 the search does not count the mining types, and the
    // list would not open.
    withProperties({312});
    ASSERT_TRUE(pseStoreFixedPoint(FS_ITEM_UGT_FIXED_POINT, "M1", "SITE", 1.0, 2.0, 3.0, "PEG", "ROOF", 4.5,
                                   FSRecordRefT::empty())
                    .isValid());
    CallerT caller;
    ASSERT_NE(startList(caller, "M1"), nullptr);
    ASSERT_TRUE(pressSoftkey(PtSrch1DlgC::SOFTKEY_VIEW));
    // The mining point gets a view of its own, 8355, where the plain fixed point has 8340.
    EXPECT_EQ(topId(), 8355);
    auto* view = dynamic_cast<PtSrchViewDataDlgC*>(top());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(str(view->getRemark()), "ROOF");
    EXPECT_EQ(view->getSecondHeight(), 4.5);
    expectGoldenFrame("pse_8355_view_mining");
    // Turns to the second page of the view, which has a frame of its own.
    deliverKey(KEY_63);
    expectGoldenFrame("pse_8355_view_mining_2");
    deliverKey(KEY_ESC);
    // The first ESC goes back from the view to the list, the second one ends the search.
    deliverKey(KEY_ESC);
    EXPECT_FALSE(searchRuns());

    // The height entry keeps plan and code and stores a plain fixed point.
    CallerT height;
    std::unique_ptr<PtSrchC> search(makeSearch(height, "M1"));
    search->setJobName(wide("SITE"));
    PtSrchHeightEntryDlgC entry(*search);
    EXPECT_EQ(entry.getEasting(), 1.0);
    entry.height() = 9.0;
    EXPECT_EQ(saveOverwriting(entry), (std::vector<int>{7080, 8395}));
    const FSRecordRefT stored = pseFindFixedPoint("SITE", "M1");
    ASSERT_TRUE(stored.isValid());
    // The record is replaced by one of another type: plan and code are carried over, and the
    // result is the 6 of a plain fixed point, not the 7 of a mining one.
    EXPECT_EQ(stored.type, FS_ITEM_FIXED_POINT);
    FSFixedPointC plain;
    ASSERT_TRUE(plain.load(stored));
    EXPECT_EQ(plain.getEasting(), 1.0);
    EXPECT_EQ(plain.getNorthing(), 2.0);
    EXPECT_EQ(plain.getHeight(), 9.0);
    EXPECT_STREQ(plain.getCode(), "PEG");
    EXPECT_EQ(height.result, 6);
}

TEST(PointSearchLayout, LinesFollowTheTextHeightAndTheHeader)
{
    struct CaseT
    {
        std::int32_t height;
        std::int32_t header;
        int lines;
    };
    // With the same header a text height of 21 instead of 20 costs one line, 6 instead of 7.
    // Without a header there is room for seven lines even at a height of 27, and at a height of
    // 100 one line is left.
    for (const CaseT& c : {CaseT{20, 53, 7}, CaseT{21, 53, 6}, CaseT{27, 0, 7}, CaseT{100, 53, 1}})
        EXPECT_EQ(PtSrch1DlgC::linesFor(c.height, c.header), c.lines) << c.height << " " << c.header;
}
} // namespace

namespace
{
TEST(FixedPointValidity, TheFirstRuleThatAppliesDecidesWhatIsRequired)
{
    const double X = INVALID_DOUBLE;
    struct CaseT
    {
        const char* what;
        EnteredFixedPointT point;
        FixedPointFormT form;
        std::uint8_t code;
        FixedPointPropertiesT properties;
        std::uint8_t type;
    };
    // The first flag stands for property 312, the mining points, and the second for 211, which
    // accepts a height alone.
    const FixedPointPropertiesT plain{false, false};
    const FixedPointPropertiesT heights{false, true};
    const FixedPointPropertiesT mining{true, false};
    // Type 0 means refused, 18 a plain fixed point and 56 one with remark and second height. The
    // rules overlap, so their order shows: a plan without height gives 18 in general but 0 under
    // code 123 in the search form, which requires the height. In the form for a new point code 123
    // changes nothing, and when editing a height alone is enough.
    const CaseT cases[] = {
        {"easting only", {"P", 1.0, X, X, "", X}, FIXED_POINT_FORM_SEARCH, 107, plain, 0},
        {"plan, no height", {"P", 1.0, 2.0, X, "", X}, FIXED_POINT_FORM_SEARCH, 107, plain, 18},
        {"no id", {"", 1.0, 2.0, 3.0, "", X}, FIXED_POINT_FORM_SEARCH, 107, plain, 0},
        {"height only, plain", {"P", X, X, 3.0, "", X}, FIXED_POINT_FORM_SEARCH, 107, plain, 0},
        {"height only, 211", {"P", X, X, 3.0, "", X}, FIXED_POINT_FORM_SEARCH, 107, heights, 18},
        {"easting and height, 211", {"P", 1.0, X, 3.0, "", X}, FIXED_POINT_FORM_SEARCH, 107, heights, 0},
        {"height only, code 123", {"P", X, X, 3.0, "", X}, FIXED_POINT_FORM_SEARCH, 123, plain, 18},
        {"plan without height, code 123", {"P", 1.0, 2.0, X, "", X}, FIXED_POINT_FORM_SEARCH, 123, plain, 0},
        {"code 123 in the editor", {"P", X, X, 3.0, "", X}, FIXED_POINT_FORM_NEW, 123, plain, 0},
        {"remark, all set", {"P", 1.0, 2.0, 3.0, "R", 4.0}, FIXED_POINT_FORM_SEARCH, 107, mining, 56},
        {"remark, no second height", {"P", 1.0, 2.0, 3.0, "R", X}, FIXED_POINT_FORM_SEARCH, 107, mining, 0},
        {"second height, no remark", {"P", 1.0, 2.0, 3.0, "", 4.0}, FIXED_POINT_FORM_SEARCH, 107, mining, 0},
        {"remark without 312", {"P", 1.0, 2.0, 3.0, "R", 4.0}, FIXED_POINT_FORM_SEARCH, 107, plain, 18},
        {"312, no remark", {"P", 1.0, 2.0, X, "", X}, FIXED_POINT_FORM_NEW, 107, mining, 18},
        {"edit, height only", {"P", X, X, 3.0, "", X}, FIXED_POINT_FORM_EDIT, 107, plain, 18},
        {"edit, nothing", {"P", X, X, X, "", X}, FIXED_POINT_FORM_EDIT, 107, plain, 0},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(enteredFixedPointType(c.point, c.form, c.code, c.properties), c.type) << c.what;
}
} // namespace
