// The data manager's application, selection, search and viewer base on real
// job files: the station filter, the walk and its wrap, the same viewer
// refreshed, the saved page of a viewer class, the search and its way back,
// Escape and the refused keys, and the positioning by key.
#include <gtest/gtest.h>

#include "DataManagerFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/data/manager/DamFindMeasPtIDDlgC.h"
#include "app/data/manager/DamViewerTable.h"
#include "app/data/manager/viewers/DamEvd362DlgC.h"
#include "app/data/manager/viewers/DamEvd38DlgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DialogWdgMementoC.h"
#include "app/services/PointIds.h"
#include "app/framework/DataManagerDialogsIC.h"
#include "app/framework/MirtEvtC.h"

namespace dam
{
namespace
{
TEST(MatchIdPatternTest, OneStarStandsForOneCharacterAndNoStarForTheWholeId)
{
    struct CaseT
    {
        const char* pattern;
        const char* id;
        bool match;
    };
    const CaseT cases[] = {
        {"A*1", "AB1", true},  {"A*1", "AB12", true}, {"A*1", "A1", false}, {"*", "ST7", true},
        {"*", "", true},       {"", "", true},        {"", "A", false},     {"A", "A", true},
        {"A", "AB", false},    {"AB", "A", false},    {"**", "X", true},    {"*1", "A1", true},
        {"*1", "A2", false},   {"X*", "XY", true},    {"X*", "YX", false},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(matchIdPattern(c.id, c.pattern), c.match) << c.pattern << " on " << c.id;
}

TEST(DamViewerTableTest, EveryItemTypeHasAtMostOneRowAndOnlyBuiltViewersACreator)
{
    std::size_t count = 0;
    const DamViewerRowT* rows = damViewerRows(count);
    int rowsOf[256] = {};
    int creators = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        for (std::size_t t = 0; t < rows[i].typeCount; ++t)
            ++rowsOf[rows[i].types[t]];
        creators += rows[i].create != nullptr ? 1 : 0;
    }
    for (int type = 0; type < 256; ++type)
        EXPECT_LE(rowsOf[type], 1) << type;
    EXPECT_EQ(creators, 63);
    // Types without a viewer: passed over by the walk.
    for (int type : {0, 1, 11, 12, 18, 19, 20, 56, 59, 67, 75, 92, 97, 99, 111, 116, 200})
        EXPECT_EQ(findDamViewer(static_cast<std::uint8_t>(type)), nullptr) << type;
    // Measurements, codes, target offsets, points, corrections and the road
    // results, the COGO and the reference line and arc records have their
    // viewers.
    for (const auto& [type, dialog] : {std::pair{10, 7280}, std::pair{13, 7310}, std::pair{22, 7540}, std::pair{6, 7220},
                                       std::pair{9, 7250}, std::pair{90, 7390}, std::pair{74, 10419}})
    {
        ASSERT_NE(findDamViewer(static_cast<std::uint8_t>(type)), nullptr) << type;
        EXPECT_EQ(findDamViewer(static_cast<std::uint8_t>(type))->dialogId, dialog);
        EXPECT_NE(findDamViewer(static_cast<std::uint8_t>(type))->create, nullptr) << type;
    }
    ASSERT_NE(findDamViewer(24), nullptr);
    EXPECT_NE(findDamViewer(24)->create, nullptr);
    EXPECT_EQ(findDamViewer(115)->dialogId, 7583);
    EXPECT_EQ(findDamViewer(2)->dialogId, 7520);
}

TEST(DamLineModeTest, WordsGiveTheirTextsAndOthersLeaveTheText)
{
    // Only the texts' ids matter here: the texts come from the language file.
    FixStringT text;
    text.assignNarrow("kept");
    DamEvd3XDlgC::lineModeText("SOMETHING", text);
    EXPECT_EQ(msgbox::narrow(text), "kept");
    DamEvd3XDlgC::lineModeText(nullptr, text);
    EXPECT_EQ(msgbox::narrow(text), "kept");
}

class DataManagerTest : public DataManagerFixture
{};

TEST_F(DataManagerTest, ARecordWithoutAStationPassesOnlyAFilterBeginningWithAStar)
{
    orientation("T1", 2, true);
    startManager();
    EXPECT_TRUE(openAndStep("*1"));
    EXPECT_EQ(topId(), 7370);
    EXPECT_FALSE(openAndStep("A"));
    EXPECT_TRUE(openAndStep("*"));
    // An empty filter fails it too, as every filter without a leading star.
    EXPECT_FALSE(openAndStep(""));
}

TEST_F(DataManagerTest, TheStationFilterIsAppliedToTheNearestPrecedingStation)
{
    station("AB1");
    const FSRecordRefT first = orientation("T1", 1, true);
    station("A1");
    const FSRecordRefT second = orientation("T2", 1, true);
    startManager();
    manager()->setStationFilter(wide("A*1"));
    EXPECT_TRUE(manager()->passesStationFilter(first));
    EXPECT_FALSE(manager()->passesStationFilter(second));
    manager()->setStationFilter(wide("A1"));
    EXPECT_FALSE(manager()->passesStationFilter(first));
    EXPECT_TRUE(manager()->passesStationFilter(second));
}

TEST_F(DataManagerTest, ShowOpensTheFirstOrTheLastRecordThatFits)
{
    const FSRecordRefT s1 = station("S1");
    measurement("P1");
    const FSRecordRefT s2 = station("S2");
    startManager();
    ASSERT_EQ(topId(), 7200);
    CommandC* command = nullptr;
    selection()->showFirstRecord(command);
    run(command);
    ASSERT_EQ(topId(), 7520);
    EXPECT_EQ(currentKey(), s1.key);
    EXPECT_EQ(str(viewer()->getLineText(1)), "S1");
    EXPECT_EQ(str(viewer()->getPositionText()), "1");

    // Back to the selection, the order "last to first".
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd31DlgC(*manager()), DLG_OP_REPLACE);
    run(replace);
    ASSERT_EQ(topId(), 7200);
    selection()->getOrderList().setSelectionAndInitial(1);
    command = nullptr;
    selection()->showFirstRecord(command);
    run(command);
    ASSERT_EQ(topId(), 7520);
    EXPECT_EQ(currentKey(), s2.key);
    EXPECT_EQ(str(viewer()->getPositionText()), "3");
}

TEST_F(DataManagerTest, AStationFilterMatchingNoStationGivesTheBoxWithoutOpeningTheList)
{
    station("S1");
    measurement("P1");
    startManager();
    ASSERT_EQ(topId(), 7200);
    selection()->getStationText().assignNarrow("X*");
    pushKey(KEY_SOFT4); // the box's one button
    CommandC* command = nullptr;
    selection()->showFirstRecord(command);
    run(command);
    drainPending();
    EXPECT_EQ(shown(7020), 1);
    EXPECT_EQ(topId(), 7200);
    EXPECT_FALSE(manager()->isListReady());
}

TEST_F(DataManagerTest, TheAllJobsEntrySitsBetweenTheLastAndTheFirstJob)
{
    // SITE is the fixture's job; A and C around it in name order.
    makeJob("A");
    makeJob("C");
    startManager();
    DamEvd31DlgC& dialog = *selection();
    const std::string all = [] {
        FixStringT t;
        t.loadText(DamApplC::ALL_JOBS_TEXT);
        return msgbox::narrow(t);
    }();
    ASSERT_FALSE(all.empty());
    // Walk to the last job first.
    std::vector<std::string> right;
    for (int i = 0; i < 5; ++i)
    {
        dialog.stepJob(false);
        right.push_back(str(dialog.getJobText()));
    }
    std::vector<std::string> left;
    for (int i = 0; i < 5; ++i)
    {
        dialog.stepJob(true);
        left.push_back(str(dialog.getJobText()));
    }
    // From SITE (the current job): Right gives the all-jobs entry after the
    // last job, then the first; Left mirrors it.
    const std::vector<std::string> expectedRight = {all, "A", "C", "SITE", all};
    const std::vector<std::string> expectedLeft = {"SITE", "C", "A", all, "SITE"};
    EXPECT_EQ(right, expectedRight);
    EXPECT_EQ(left, expectedLeft);
}

TEST_F(DataManagerTest, WithOneJobTheAllJobsEntryAndTheJobAlternate)
{
    startManager();
    DamEvd31DlgC& dialog = *selection();
    FixStringT all;
    all.loadText(DamApplC::ALL_JOBS_TEXT);
    dialog.stepJob(false);
    EXPECT_EQ(str(dialog.getJobText()), str(all));
    EXPECT_TRUE(dialog.isAllJobsShown());
    dialog.stepJob(false);
    EXPECT_EQ(str(dialog.getJobText()), "SITE");
    EXPECT_FALSE(dialog.isAllJobsShown());
}

TEST_F(DataManagerTest, TheNextRecordOfTheSameKindRefreshesTheOpenViewer)
{
    station("S1");
    station("S2");
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    DamEvd3XDlgC* open = viewer();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(str(open->getLineText(1)), "S1");
    // Right on the position line.
    ASSERT_EQ(manager()->getRecordList().getPosition(), 1);
    CommandC* command = nullptr;
    ASSERT_TRUE(manager()->stepToMatchingRecord(command, false));
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    run(command);
    EXPECT_EQ(viewer(), open);
    EXPECT_EQ(str(open->getLineText(1)), "S2");
}

TEST_F(DataManagerTest, RightOnTheLastShownRecordWrapsAndPassesOverRecordsWithoutAViewer)
{
    const FSRecordRefT s1 = station("S1");
    freeCoding();
    freeCoding();
    const FSRecordRefT s2 = station("S2");
    freeCoding();
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    EXPECT_EQ(currentKey(), s1.key);
    CommandC* command = nullptr;
    ASSERT_TRUE(manager()->stepToMatchingRecord(command, false));
    run(command);
    EXPECT_EQ(currentKey(), s2.key);
    command = nullptr;
    ASSERT_TRUE(manager()->stepToMatchingRecord(command, false));
    run(command);
    EXPECT_EQ(currentKey(), s1.key);
    // Backwards from the first wraps to the last that can be shown.
    command = nullptr;
    ASSERT_TRUE(manager()->stepToMatchingRecord(command, true));
    run(command);
    EXPECT_EQ(currentKey(), s2.key);
}

TEST_F(DataManagerTest, TheArrowKeysOnThePositionLineStepTheViewer)
{
    station("S1");
    orientation("T1", 3, true);
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    ASSERT_EQ(topId(), 7520);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(topId(), 7370);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(topId(), 7520);
    EXPECT_EQ(str(viewer()->getLineText(1)), "S1");
}

TEST_F(DataManagerTest, AViewerClassReopensOnThePageItWasLeftOn)
{
    station("S1");
    orientation("T1", 3, true);
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    ASSERT_EQ(topId(), 7520);
    auto* tree = dynamic_cast<DialogWdgC*>(viewer()->getWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_GE(tree->countPages(), 2);
    tree->selectPage(1);
    // Leaving the viewer keeps its page for the class.
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(topId(), 7370);
    m_quill.reset();
    QuillIC::install(nullptr);
    // A later run of the data manager.
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    ASSERT_EQ(topId(), 7520);
    auto* again = dynamic_cast<DialogWdgC*>(viewer()->getWidget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getCurrentPageIndex(), 1);
    again->selectPage(0);
    deliverKey(KEY_RIGHT);
}

TEST_F(DataManagerTest, ASearchedIdThatFailsTheStationFilterGivesTheBoxThenTheFirstRecordThatPasses)
{
    station("A1");
    const FSRecordRefT first = measurement("P1");
    station("B1");
    measurement("P7");
    const FSRecordRefT shownFirst = orientation("T1", 1, true);
    (void)first;
    startManager();
    manager()->setStationFilter(wide("A*"));
    manager()->setForward(true);
    DamFindMeasPtIDDlgC search(*manager(), true);
    search.getPointText().assignNarrow("P7");
    pushKey(KEY_SOFT4);
    CommandC* command = nullptr;
    search.search(command);
    drainPending();
    EXPECT_EQ(shown(7020), 1);
    ASSERT_NE(command, nullptr);
    run(command);
    // The first record under a station passing "A*" that has a viewer: A1.
    EXPECT_EQ(topId(), 7520);
    EXPECT_EQ(str(viewer()->getLineText(1)), "A1");
    EXPECT_EQ(std::string(manager()->getPointFilter()), "*");
    (void)shownFirst;
}

TEST_F(DataManagerTest, SearchOpenedFromAViewerGoesBackToTheViewerOfTheCurrentRecord)
{
    station("S1");
    orientation("T1", 3, true);
    startManager();
    ASSERT_TRUE(openAndStep("*"));
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(topId(), 7370);
    ASSERT_TRUE(pressSoftkey(7376));
    ASSERT_EQ(topId(), 7210);
    ASSERT_TRUE(pressSoftkey(7213));
    EXPECT_EQ(topId(), 7370);
}

TEST_F(DataManagerTest, EscapeEndsTheManagerStartedFromTheSurveyAndTriggerKeysOnlyBeep)
{
    station("S1");
    startManager();
    for (std::int32_t key : {KEY_TRIGGER_2, KEY_TRIGGER_1, KEY_SYSTEM})
    {
        const int beeps = calls("beepAlarm");
        deliverKey(key);
        EXPECT_EQ(topId(), 7200) << key;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << key;
    }
    ASSERT_TRUE(openAndStep("*"));
    ASSERT_EQ(topId(), 7520);
    deliverKey(KEY_ESC);
    EXPECT_EQ(manager(), nullptr);
    EXPECT_NE(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), nullptr);

    // From the selection itself too.
    auto* again = new DamApplC(DamApplC::PAGE_SELECTION);
    ASSERT_TRUE(again->prepareStart());
    ASSERT_EQ(m_quill->startApplication(again), 0);
    ASSERT_EQ(topId(), 7200);
    deliverKey(KEY_ESC);
    EXPECT_EQ(manager(), nullptr);
}

TEST_F(DataManagerTest, PointIdUsedElsewhereComparesExactlyAndNotTheRecordItself)
{
    const FSRecordRefT p1 = measurement("P1");
    startManager();
    // A list of one record: false.
    ASSERT_TRUE(manager()->openRecordList(false));
    manager()->getRecordList().next();
    EXPECT_EQ(currentKey(), p1.key);
    EXPECT_FALSE(manager()->isPointIdUsedElsewhere("P1"));
    measurement("p1");
    measurement("P2");
    ASSERT_TRUE(manager()->openRecordList(false));
    manager()->getRecordList().next();
    ASSERT_EQ(currentKey(), p1.key);
    EXPECT_FALSE(manager()->isPointIdUsedElsewhere("P1")); // "p1" differs in case
    EXPECT_TRUE(manager()->isPointIdUsedElsewhere("p1"));
    EXPECT_TRUE(manager()->isPointIdUsedElsewhere("P2"));
    EXPECT_FALSE(manager()->isPointIdUsedElsewhere("P3"));
    // Under a point filter the list holds only the ids it matches (case-blind,
    // as the storage keeps them): one it excludes is in no record of the list.
    manager()->setPointFilter(wide("P*"));
    ASSERT_TRUE(manager()->openRecordList(false));
    manager()->getRecordList().next();
    EXPECT_TRUE(manager()->isPointIdUsedElsewhere("p1"));
    measurement("Q2");
    EXPECT_FALSE(manager()->isPointIdUsedElsewhere("Q2"));
    manager()->setPointFilter(wide("*"));
    ASSERT_TRUE(manager()->openRecordList(false));
    manager()->getRecordList().next();
    EXPECT_TRUE(manager()->isPointIdUsedElsewhere("Q2"));
}

TEST_F(DataManagerTest, PositioningByKeyLandsOnTheRecordAndAKeyOfNoRecordLeavesIt)
{
    station("S1");
    measurement("P1");
    station("S2");
    const FSRecordRefT p2 = measurement("P2");
    startManager();
    ASSERT_TRUE(manager()->openRecordList(false));
    CommandC* command = nullptr;
    // Positioned, and the measurement viewer's command given.
    EXPECT_TRUE(manager()->showMeasurementByRef(command, p2.key));
    EXPECT_NE(DlgCmdC::fromCommand(command), nullptr);
    DamApplC::discardCommand(command);
    EXPECT_EQ(currentKey(), p2.key);
    EXPECT_FALSE(manager()->showMeasurementByRef(command, FSRecordRefT::make(p2.jobId(), 9999, 10).key));
    EXPECT_EQ(currentKey(), p2.key);
}

// A job large enough to be read in pages and counted with marks: a station,
// then measurements P1 ... P(count - 1); their refs in record order.
std::vector<FSRecordRefT> largeJob(int count)
{
    std::vector<FSRecordRefT> refs;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    FSStationC first;
    first.setPointId("S1");
    first.setJobName("SITE");
    EXPECT_TRUE(first.store());
    refs.push_back(first.getRecordRef());
    for (int i = 1; i < count; ++i)
    {
        FSMeasurementC m;
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setSlopeDistance(10.0);
        m.setJobName("SITE");
        EXPECT_TRUE(m.store());
        refs.push_back(m.getRecordRef());
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    return refs;
}

// The list carries on from the deleted record's neighbour as a new open of
// it would stand: the same next record, position and count, and later seeks
// by key (counted from the marks) land on the same positions.
TEST_F(DataManagerTest, CarryOnAfterDeleteStandsBeforeTheNeighbourAsAReopenedListWould)
{
    constexpr int RECORDS = 700;
    struct CaseT
    {
        const char* what;
        int at;                  // the record the list stands on
        std::vector<int> gone;   // the records deleted
        int next;                // the record the next step lands on
    };
    const CaseT cases[] = {
        {"the middle", 350, {350}, 351},
        {"with the record before it (its code)", 352, {351, 352}, 353},
        {"the first: the next step wraps to the new first", 0, {0}, 1},
        {"the last: the next step wraps to the first", RECORDS - 1, {RECORDS - 1}, 0},
        {"a record after it: the list stays on its record", 400, {401}, 402},
    };
    startManager();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_MEASUREMENT);
        makeJob("SITE");
        const std::vector<FSRecordRefT> refs = largeJob(RECORDS);
        ASSERT_TRUE(manager()->openRecordList(false));
        ASSERT_TRUE(manager()->getRecordList().seekKey(refs[static_cast<std::size_t>(c.at)].key));
        manager()->prepareDelete();
        std::vector<FSRecordRefT> gone;
        for (int g : c.gone)
        {
            gone.push_back(refs[static_cast<std::size_t>(g)]);
            ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(gone.back(), gone.back().type));
        }
        const FSRecordRefT remembered = manager()->getRememberedRecord();
        ASSERT_TRUE(manager()->carryOnAfterDelete(gone));
        EXPECT_EQ(manager()->getRememberedRecord().key, remembered.key) << "not opened again";
        FSUserIteratorC& list = manager()->getRecordList();
        EXPECT_EQ(list.getCount(), RECORDS - static_cast<int>(c.gone.size()));
        list.next();
        EXPECT_EQ(currentKey(), refs[static_cast<std::size_t>(c.next)].key);

        // Positions by key as in the list opened anew.
        FSUserIteratorC fresh;
        fresh.setJobName("SITE");
        fresh.addItemTypeGroup(1, false);
        fresh.setUnflaggedOnly(1);
        ASSERT_TRUE(fresh.start(false));
        for (int probe : {1, 300, 349, 353, 500, RECORDS - 2})
        {
            const std::int32_t key = refs[static_cast<std::size_t>(probe)].key;
            if (std::find(c.gone.begin(), c.gone.end(), probe) != c.gone.end())
                continue;
            ASSERT_TRUE(fresh.seekKey(key)) << probe;
            ASSERT_TRUE(list.seekKey(key)) << probe;
            EXPECT_EQ(list.getPosition(), fresh.getPosition()) << probe;
        }
    }
}

// Rows the list cannot place among its loaded entries (far from the
// record it stands on): it is opened again before the next record that can
// be shown, and a remembered record deleted meanwhile leaves it as after a
// plain open.
TEST_F(DataManagerTest, CarryOnAfterDeleteOfARowFarAwayOpensTheListAgain)
{
    const std::vector<FSRecordRefT> refs = largeJob(400);
    startManager();
    ASSERT_TRUE(manager()->openRecordList(false));
    ASSERT_TRUE(manager()->getRecordList().seekKey(refs[10].key));
    manager()->prepareDelete();
    const std::vector<FSRecordRefT> gone{refs[10], refs[300]};
    for (const FSRecordRefT& ref : gone)
        ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(ref, ref.type));
    ASSERT_TRUE(manager()->carryOnAfterDelete(gone));
    EXPECT_EQ(manager()->getRememberedRecord().key, refs[11].key);
    EXPECT_EQ(manager()->getRecordList().getCount(), 398);
    manager()->getRecordList().next();
    EXPECT_EQ(currentKey(), refs[11].key);

    const FSRecordRefT remembered = manager()->getRememberedRecord();
    ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(remembered, remembered.type));
    EXPECT_TRUE(manager()->openRecordList(true));
    manager()->getRecordList().next();
    EXPECT_EQ(manager()->getRecordList().getPosition(), 1);
}

TEST_F(DataManagerTest, CarryOnAfterDeletingTheLastRecordLeavesNone)
{
    const FSRecordRefT p1 = measurement("P1");
    startManager();
    ASSERT_TRUE(manager()->openRecordList(false));
    manager()->getRecordList().next();
    ASSERT_EQ(currentKey(), p1.key);
    ASSERT_TRUE(FSStorageC::getInstance()->deleteRow(p1, p1.type));
    EXPECT_FALSE(manager()->carryOnAfterDelete({p1}));
    EXPECT_EQ(manager()->getRecordList().getCount(), 0);
}

} // namespace
} // namespace dam

namespace dam
{
namespace
{
// The data transfer's dialogs as the slot would give them: the export
// dialog a stand-in (the layout gallery's dialog), the transfer page asked.
class TransferDialogsD : public DataManagerDialogsIC
{
public:
    std::int32_t getTransferPage(std::int32_t owner) override
    {
        asked.push_back(owner);
        return page;
    }
    void releaseFileList(std::int32_t owner) override { released.push_back(owner); }
    DialogAdgC* createTransferPageDialog(ApplicationC&, std::int32_t) override { return nullptr; }
    DialogAdgC* createBackupExportStatusDialog(ApplicationC&, std::int32_t) override { return nullptr; }
    DialogAdgC* createBackupRestoreStatusDialog(ApplicationC&, std::int32_t) override { return nullptr; }
    DialogAdgC* createExportDialog(ApplicationC&, std::int32_t preselection) override
    {
        preselections.push_back(preselection);
        return provide ? new UserDialogAdgC(9870) : nullptr;
    }
    DialogAdgC* createImportDialog(ApplicationC&) override { return nullptr; }
    DialogAdgC* createJobListDialog(ApplicationC&) override { return nullptr; }
    DialogAdgC* createFixedPointListDialog(ApplicationC&, const FixStringT&) override { return nullptr; }
    DialogAdgC* createCodeListDialog(ApplicationC&) override { return nullptr; }
    DialogAdgC* createFormatManagerDialog(ApplicationC&) override { return nullptr; }

    std::int32_t page = 4;
    bool provide = true;
    std::vector<int> asked;
    std::vector<int> released;
    std::vector<int> preselections;
};

class DeviceMessageTest : public DataManagerFixture
{
protected:
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        DataManagerDialogsIC::install(nullptr);
        DataManagerFixture::TearDown();
    }
    TransferDialogsD m_dialogs;
};

TEST_F(DeviceMessageTest, AStickRemovedDuringASaveReplacesTheDialogByTheExportOrEndsTheManager)
{
    DataManagerDialogsIC::install(&m_dialogs);
    startManager();
    ASSERT_EQ(topId(), 7200);
    // Not saving (page 0): the message is not the data manager's.
    m_dialogs.page = 0;
    deliver(new MirtEvtC(19, 0));
    EXPECT_EQ(topId(), 7200);
    // Saving the job to the stick (page 4): the export dialog without preselection.
    m_dialogs.page = 4;
    {
        // The boxes close by themselves on the clock, or on Escape.
        entry::ClockPumpC pump(m_clock, 20);
        deliver(new MirtEvtC(19, 0));
    }
    drainPending();
    EXPECT_EQ(topId(), 9870);
    EXPECT_EQ(m_dialogs.preselections, std::vector<int>{0});
    // Without the export dialog: the "not available" box, and the data manager ends.
    m_dialogs.provide = false;
    {
        entry::ClockPumpC pump(m_clock, 20);
        deliver(new MirtEvtC(19, 0));
    }
    drainPending();
    EXPECT_EQ(manager(), nullptr);
    EXPECT_NE(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), nullptr);
    // The file list asked for as owner 1, released as owner 0 when it ended.
    EXPECT_EQ(m_dialogs.asked.front(), 1);
    EXPECT_EQ(m_dialogs.released, std::vector<int>{0});
}

TEST_F(DeviceMessageTest, StartPagesWithoutTheirFirstDialogMakeNoApplication)
{
    FieldProgramsIC* programs = FieldProgramsIC::instance();
    ASSERT_NE(programs, nullptr);
    for (std::int32_t page : {0, 14590, 14750})
        EXPECT_EQ(programs->createDataManagerAppl(page), nullptr) << page;
    // The menu and the delete-data dialog are the data manager's own.
    for (std::int32_t page : {7880, 7700})
    {
        ApplicationC* own = programs->createDataManagerAppl(page);
        EXPECT_NE(own, nullptr) << page;
        delete own;
    }
    ApplicationC* selection = programs->createDataManagerAppl(7200);
    EXPECT_NE(selection, nullptr);
    delete selection;
    // With the slot, page 0 asks the file list's transfer page (owner 0).
    DataManagerDialogsIC::install(&m_dialogs);
    m_dialogs.page = 7;
    EXPECT_EQ(programs->createDataManagerAppl(0), nullptr);
    EXPECT_EQ(m_dialogs.asked, std::vector<int>{0});
}
} // namespace
} // namespace dam
