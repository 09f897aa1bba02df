// The sets-of-angles program through the real main object, dialogs,
// softkeys, boxes and job files: the set-up answer, the ways back and out,
// the user and function keys, the sub-menu's guards, the limits kept as the
// code "SOA", the station and target dialogs with their checks and records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoaFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/setsofangles/SoaSetLimitDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetStationDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSetTargetDlgC.h"
#include "app/programs/traverse/setsofangles/SoaSubMenuDlgC.h"
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISConnectionC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
using namespace soatest;

constexpr int BOX_RS232 = 6250;
constexpr int BOX_DEFAULT_STATION = 6290;
constexpr int BOX_MEMORY = 6700;
constexpr int BOX_NOT_AVAILABLE = 6755;

// An instrument with a reflectorless EDM (property 17).
class ReflectorlessD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return id == 17 || entry::UtilityD::hasProperty(id); }
};

class SoaProgramTest : public SoaFixture
{
protected:
    void SetUp() override
    {
        SoaFixture::SetUp();
        m_observation->values[12] = 7654321.0;
    }
    // The program started and its set-up confirmed: the sub-menu on top.
    void toSubMenu()
    {
        startSoa();
        ASSERT_EQ(topId(), SoaApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    }
    std::vector<int> choose(std::int16_t softkey, int escapes = 3)
    {
        return boxesOf([&] { EXPECT_TRUE(pressSoftkey(softkey)); }, escapes);
    }
    // Ids of the boxes a call raised, the program's own dialogs left out.
    template <class F>
    std::vector<int> boxes(F call, int escapes = 3)
    {
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if (id != SoaSubMenuDlgC::DIALOG_ID && id != SoaSetLimitDlgC::DIALOG_ID &&
                id != SoaSetStationDlgC::DIALOG_ID && id != SoaSetTargetDlgC::DIALOG_ID &&
                id != SoaApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    SoaSetStationDlgC* station() const { return dynamic_cast<SoaSetStationDlgC*>(top()); }
    SoaSetTargetDlgC* targetDialog() const { return dynamic_cast<SoaSetTargetDlgC*>(top()); }
    SoaSetLimitDlgC* limits() const { return dynamic_cast<SoaSetLimitDlgC*>(top()); }
    void openStation()
    {
        toSubMenu();
        choose(SoaSubMenuDlgC::FIRST_SOFTKEY + 1);
        ASSERT_NE(station(), nullptr);
    }
    void fillStation(const char* id, double height, double targets, double cycles)
    {
        station()->stationId().assignNarrow(id);
        station()->instrumentHeight() = height;
        station()->targetCount() = targets;
        commit(SoaSetStationDlgC::TARGETS_FIELD);
        station()->cycleCount() = cycles;
        commit(SoaSetStationDlgC::CYCLES_FIELD);
    }
    // Station S1 saved: the target dialog on top.
    void toTargets(double targets = 3.0)
    {
        openStation();
        fillStation("S1", 1.55, targets, 2.0);
        EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }).empty());
        ASSERT_NE(targetDialog(), nullptr);
    }
    void enterTarget(const char* id, double height)
    {
        targetDialog()->pointId().assignNarrow(id);
        targetDialog()->targetHeight() = height;
    }
    static int rowCount() { return static_cast<int>(rows().size()); }
};

TEST_F(SoaProgramTest, ASecondStartIsRefusedAndTheEndKeepsTheWorkData)
{
    SoaApplC& appl = startSoa();
    EXPECT_TRUE(appl.isRunning());
    EXPECT_FALSE(appl.start());
    EXPECT_EQ(topId(), SoaApplC::SETUP_DIALOG);
    work().setLimits(SoaLimitsT());
    work().setStation(fix("S1"));
    // ESC in the set-up ends the program without a question.
    EXPECT_TRUE(boxes([&] { deliverKey(KEY_ESC); }, 0).empty());
    EXPECT_EQ(soa(), nullptr);
    EXPECT_TRUE(work().isLimitsSet());
    EXPECT_FALSE(work().isStationSet());
}

TEST_F(SoaProgramTest, AStopRemembersTheDialogTheNextStartOpens)
{
    openStation();
    SoaApplC& appl = *soa();
    // Another application over the program: its dialogs go, the kind stays.
    EXPECT_TRUE(appl.stop());
    EXPECT_FALSE(appl.isRunning());
    EXPECT_EQ(appl.getKind(), SoaApplC::KIND_CLOSED);
    EXPECT_EQ(appl.getRememberedKind(), SoaApplC::KIND_STATION);
    EXPECT_EQ(appl.getTopDialog(), nullptr);
    EXPECT_TRUE(appl.start());
    EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
    EXPECT_EQ(appl.getKind(), SoaApplC::KIND_STATION);
}

TEST_F(SoaProgramTest, TheSetupAnswer)
{
    // Everything set, records to the job: the sub-menu.
    toSubMenu();
    // ESC in the sub-menu: the set-up again.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), SoaApplC::SETUP_DIALOG);
    // Records to the serial interface: the box, the panel stays.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(boxes([&] { pressSoftkey(InitDlgC::START_SOFTKEY); }), std::vector<int>{BOX_RS232});
    EXPECT_EQ(topId(), SoaApplC::SETUP_DIALOG);

    // The station unset: the program's own rule, nothing stored either way.
    const int before = rowCount();
    const std::uint32_t noStation = InitDlgC::FLAG_JOB | InitDlgC::FLAG_ORIENTATION | InitDlgC::FLAG_START;
    struct CaseT
    {
        std::uint32_t flags;
        std::vector<int> boxes;
        std::int16_t top;
    } cases[] = {
        {noStation, {BOX_RS232}, SoaApplC::SETUP_DIALOG},
        {noStation | InitDlgC::FLAG_TO_JOB, {}, SoaSubMenuDlgC::DIALOG_ID},
        // Without the start bit nothing happens.
        {InitDlgC::FLAG_JOB | InitDlgC::FLAG_TO_JOB, {}, SoaApplC::SETUP_DIALOG},
    };
    for (const CaseT& c : cases)
    {
        if (topId() != SoaApplC::SETUP_DIALOG)
            deliverKey(KEY_ESC);
        ASSERT_EQ(topId(), SoaApplC::SETUP_DIALOG);
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        EXPECT_EQ(boxes([&] { soa()->answerSetup(c.flags, command); }), c.boxes) << c.flags;
        delete command;
        EXPECT_EQ(topId(), c.top) << c.flags;
    }
    EXPECT_EQ(rowCount(), before) << "nothing stored";
    EXPECT_EQ(std::count(m_factory.shown.begin(), m_factory.shown.end(), BOX_DEFAULT_STATION), 0);
}

TEST_F(SoaProgramTest, LeavingFromADialogAsksFirst)
{
    openStation();
    const auto leave = [&](std::int32_t button) {
        auto* command = new ApplCmdC(0);
        command->setOperation(nullptr, APPL_OP_END);
        command->setTarget(top());
        CommandC* pending = command;
        pushKey(button);
        soa()->filterCommand(pending);
        const std::vector<std::int32_t> left = drainPending();
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(toApplCmd(pending), nullptr) << "the command must not end the program";
        delete pending;
    };
    leave(KEY_SOFT2);
    EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
    leave(KEY_SOFT1);
    EXPECT_EQ(topId(), SoaApplC::SETUP_DIALOG);
    EXPECT_NE(soa(), nullptr);
}

TEST_F(SoaProgramTest, UserKeyWithTheTargetToggleAndTheFunctionMenu)
{
    toSubMenu();
    ASSERT_EQ(devSetStatus(204, 0), 0);
    ASSERT_EQ(devSetStatus(161, 0), 0);
    ASSERT_EQ(devSetStatus(201, 0), 0);
    ASSERT_EQ(devSetSysValue(87, 1.7, false), 0);
    ReflectorlessD reflectorless(m_doubles.log);
    SystemUtilityIC::install(&reflectorless);
    boxesOf([&] { deliverKey(KEY_USER1); });
    SystemUtilityIC::install(&m_utility);
    EXPECT_EQ(status(161), 6) << "reflectorless after the toggle";
    EXPECT_EQ(value(87), 1.7) << "the reflector height kept";
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(topId(), SoaApplC::FNC_DIALOG);
}

TEST_F(SoaProgramTest, MeasuringNeedsLimitsStationAndTargetsInThatOrder)
{
    toSubMenu();
    const std::int16_t measure = SoaSubMenuDlgC::FIRST_SOFTKEY + 2;
    EXPECT_EQ(boxes([&] { pressSoftkey(measure); }), std::vector<int>{31689});
    work().setLimits(SoaLimitsT());
    EXPECT_EQ(boxes([&] { pressSoftkey(measure); }), std::vector<int>{31690});
    work().setStation(fix("S1"));
    EXPECT_EQ(boxes([&] { pressSoftkey(measure); }), std::vector<int>{31691});
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    // All set: the measuring opens with a fresh start at the first cycle
    // still to measure (the started flag of an earlier run is cleared).
    work().setTargetsSet(true);
    work().setCycleCount(3);
    work().setCyclePending(1, 0);
    work().setStarted(true);
    work().setCurrentCycle(3);
    pressSoftkey(measure);
    EXPECT_EQ(topId(), 31624);
    EXPECT_TRUE(work().isStarted());
    EXPECT_EQ(work().getCurrentCycle(), 2);
    EXPECT_EQ(work().getCurrentPointing(), 1);
}

TEST_F(SoaProgramTest, TheExportIsAnnouncedForItsPeriod)
{
    toSubMenu();
    const std::uint64_t start = m_clock.nowMs();
    std::uint64_t closed = 0;
    std::vector<int> shown;
    {
        entry::ClockPumpC pump(m_clock, 20);
        shown = boxesOf(
            [&] {
                EXPECT_TRUE(pressSoftkey(SoaSubMenuDlgC::FIRST_SOFTKEY + 3));
            },
            0);
    }
    closed = m_clock.nowMs() - start;
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0], 31322);
    // 800 ms of the announcement, then the export dialog.
    EXPECT_GE(closed, 800u);
    EXPECT_LT(closed, 800u + 200u);
    EXPECT_EQ(topId(), 31692);
}

TEST_F(SoaProgramTest, TheLimitsAsTheCodeSoa)
{
    toSubMenu();
    choose(SoaSubMenuDlgC::FIRST_SOFTKEY);
    ASSERT_NE(limits(), nullptr);
    const double defaults[9] = {3, 8, 13, 9, 4, 10, 15, 2, 5};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(limits()->getShownValue(i), defaults[i]) << i;
    // ESC: nothing stored, no limits set.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    EXPECT_FALSE(work().isLimitsSet());
    EXPECT_TRUE(soaCodes().empty());

    for (int round = 0; round < 2; ++round)
    {
        choose(SoaSubMenuDlgC::FIRST_SOFTKEY);
        limits()->setShownValue(0, 6.0 + round);
        limits()->setShownValue(7, 5.0);
        limits()->setShownValue(8, 9.0);
        EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetLimitDlgC::KEY_SAVE); }).empty());
        EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    }
    EXPECT_TRUE(work().isLimitsSet());
    EXPECT_EQ(work().getLimits().values[SoaLimitsT::SD_DIF], 0.005);
    EXPECT_EQ(work().getLimits().values[SoaLimitsT::HZ_DIFF], 7.0);
    const std::vector<FSCodelistC> codes = soaCodes();
    ASSERT_EQ(codes.size(), 1u) << "saved twice, one code";
    const char* names[8] = {"HzDiff", "Hz2CDif", "HzDifC", "MisCl", "VDif", "VXDif", "VDifC", "SdDif"};
    const char* values[8] = {"7.0000000000",  "13.0000000000", "9.0000000000",  "8.0000000000",
                             "4.0000000000",  "10.0000000000", "15.0000000000", "0.0050000000"};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_STREQ(codes[0].getAttributeName(k), names[k]) << k;
        EXPECT_STREQ(codes[0].getAttributeValue(k), values[k]) << k;
        EXPECT_EQ(codes[0].getAttributeType(k), 2) << k;
        EXPECT_EQ(codes[0].getAttributeFlag(k), 0) << k;
    }
    EXPECT_STREQ(codes[0].getDescription(), "0.0090000000");
    // Reopened: the stored values shown.
    choose(SoaSubMenuDlgC::FIRST_SOFTKEY);
    const double shown[9] = {7, 8, 13, 9, 4, 10, 15, 5, 9};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(limits()->getShownValue(i), shown[i], 1e-9) << i;

    // The code list full: the old code stays, the memory box, the dialog stays.
    limits()->setShownValue(0, 20.0);
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetLimitDlgC::KEY_SAVE); }), std::vector<int>{BOX_MEMORY});
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(topId(), SoaSetLimitDlgC::DIALOG_ID);
    ASSERT_EQ(soaCodes().size(), 1u);
    EXPECT_STREQ(soaCodes()[0].getAttributeValue(0), "7.0000000000");
    EXPECT_EQ(limits()->getShownValue(0), 20.0);
    // A field left empty is refused, not stored.
    limits()->setShownValue(3, INVALID_DOUBLE);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetLimitDlgC::KEY_SAVE); }), std::vector<int>{31276});
    EXPECT_STREQ(soaCodes()[0].getAttributeValue(0), "7.0000000000");
    EXPECT_TRUE(isFocused(SoaSetLimitDlgC::FIRST_FIELD + 3));
}

TEST_F(SoaProgramTest, StationFieldsAndTheirChecks)
{
    openStation();
    // The closure follows the number of targets.
    for (const auto& [targets, text] : {std::pair{2.0, 71}, std::pair{3.0, 70}, std::pair{8.0, 70}})
    {
        station()->targetCount() = targets;
        commit(SoaSetStationDlgC::TARGETS_FIELD);
        EXPECT_EQ(station()->getClosureList().getSelectedTextId(), text) << targets;
    }
    struct CaseT
    {
        std::int16_t field;
        double value;
        int box;
    } limitsCases[] = {{SoaSetStationDlgC::TARGETS_FIELD, 9.0, 31705}, {SoaSetStationDlgC::CYCLES_FIELD, 11.0, 31706}};
    for (const CaseT& c : limitsCases)
    {
        double& field = c.field == SoaSetStationDlgC::TARGETS_FIELD ? station()->targetCount() : station()->cycleCount();
        field = c.value;
        EXPECT_EQ(boxes([&] { commit(c.field); }), std::vector<int>{c.box});
        EXPECT_EQ(field, INVALID_DOUBLE) << c.field;
        EXPECT_TRUE(isFocused(c.field)) << c.field;
    }
    // Height 0.0; then the cycles missing.
    fillStation("S1", 0.0, 3.0, 2.0);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }), std::vector<int>{31703});
    EXPECT_TRUE(isFocused(SoaSetStationDlgC::HEIGHT_FIELD));
    station()->instrumentHeight() = 1.5;
    station()->cycleCount() = INVALID_DOUBLE;
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }), std::vector<int>{31276});
    EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
    // The targets without a station.
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_TARGETS); }), std::vector<int>{31690});
    EXPECT_TRUE(stations().empty());
}

TEST_F(SoaProgramTest, AStationStoredAgainReplacesItsRecordsOrNothing)
{
    openStation();
    storeStation("S1", 1.2, 2, 1, 1);
    storeTarget("S1", "OLD", 1.0, 1);
    storeCycle("S1", 1, 1, 0.1, 0.2, 3.0);
    storeStation("S2", 1.4, 2, 1, 1);
    FSRecordRefT ref;
    const double meas[6] = {1, 2, 3, 4, 5, 6};
    storeSetsMeasurement(ref, fix(job().c_str()), fix("S1"), fix("OLD"), 1, 0, 0, meas);
    // Either question declined: the id emptied and focused, nothing written.
    for (const std::vector<std::int32_t>& answers :
         {std::vector<std::int32_t>{KEY_SOFT2}, std::vector<std::int32_t>{KEY_SOFT1, KEY_SOFT2}})
    {
        fillStation("S1", 1.55, 3.0, 2.0);
        for (std::int32_t key : answers)
            pushKey(key);
        pressSoftkey(SoaSetStationDlgC::KEY_SAVE);
        EXPECT_TRUE(drainPending().empty());
        EXPECT_TRUE(station()->stationId().isEmpty());
        EXPECT_TRUE(isFocused(SoaSetStationDlgC::STATION_FIELD));
        EXPECT_EQ(stations().size(), 2u);
    }
    // The write failing: rolled back, the old records all there.
    fillStation("S1", 1.55, 3.0, 2.0);
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 1), (std::vector<int>{31650, 31654, BOX_MEMORY}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
    EXPECT_FALSE(work().isStationSet());
    EXPECT_EQ(stations().size(), 2u);
    EXPECT_EQ(targets().size(), 1u);
    EXPECT_EQ(cycleResults().size(), 1u);
    // Both answered 1: the station's five kinds go, the new station comes.
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 0), (std::vector<int>{31650, 31654}));
    EXPECT_EQ(topId(), SoaSetTargetDlgC::DIALOG_ID);
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(cycleResults().empty());
    EXPECT_TRUE((stored<FSSoaMeasIteratorC, FSSoaMeasC>().empty()));
    const std::vector<FSSoaStnInfoC> all = stations();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[0].m_stationId, "S2");
    const FSSoaStnInfoC& s = all[1];
    EXPECT_STREQ(s.m_stationId, "S1");
    EXPECT_EQ(s.m_value1, 1.55);
    EXPECT_EQ(s.m_count1, 3);
    EXPECT_EQ(s.m_count2, 2);
    EXPECT_EQ(s.m_number, 0);
    EXPECT_EQ(s.m_value2, 7654321.0);
    EXPECT_TRUE(work().isStationSet());
    EXPECT_EQ(work().getTargetCount(), 3);
    EXPECT_EQ(work().getCycleCount(), 2);
    EXPECT_EQ(work().getClosureMode(), 0);
}

// The old records' deletes refused by the medium (the targets', or the
// cycle results' after the others went): the memory box, the dialog and the
// work data stay, no station written beside the old records. Allowed
// again, the same key replaces them once.
TEST_F(SoaProgramTest, AStationWhoseOldRecordsCannotBeDeletedWritesNothing)
{
    openStation();
    storeStation("S1", 1.2, 2, 1, 1);
    storeTarget("S1", "OLD", 1.0, 1);
    storeCycle("S1", 1, 1, 0.1, 0.2, 3.0);
    const std::string file = m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job(), FS_CONTENT_FIXPOINT));
    for (const char* refused : {"OLD.fs_itemtype = 106", "OLD.fs_itemtype = 109"})
    {
        SCOPED_TRACE(refused);
        const std::vector<std::string> before = sqliteRows(file);
        fillStation("S1", 1.55, 3.0, 2.0);
        ASSERT_NO_FATAL_FAILURE(refuseWrites(job().c_str(), FS_CONTENT_FIXPOINT, refused, true));
        pushKey(KEY_SOFT1);
        pushKey(KEY_SOFT1);
        EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 1),
                  (std::vector<int>{31650, 31654, BOX_MEMORY}));
        allowWrites();
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
        EXPECT_FALSE(work().isStationSet());
        EXPECT_EQ(sqliteRows(file), before);
    }
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 0), (std::vector<int>{31650, 31654}));
    EXPECT_EQ(topId(), SoaSetTargetDlgC::DIALOG_ID);
    ASSERT_EQ(stations().size(), 1u);
    EXPECT_EQ(stations()[0].m_value1, 1.55);
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(cycleResults().empty());
}

TEST_F(SoaProgramTest, TargetsAreEnteredSteppedAndStored)
{
    toTargets(3.0);
    EXPECT_EQ(targetDialog()->getShownNumber(), 1);
    // An id of the station or of another target is refused.
    enterTarget("S1", 1.3);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_NEXT); }), std::vector<int>{31704});
    EXPECT_TRUE(targetDialog()->pointId().isEmpty());
    EXPECT_TRUE(isFocused(SoaSetTargetDlgC::POINT_FIELD));
    enterTarget("T1", 1.3);
    EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_NEXT); }).empty());
    EXPECT_EQ(targetDialog()->getShownNumber(), 2);
    enterTarget("T1", 1.4);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_NEXT); }), std::vector<int>{31704});
    // A missing height.
    enterTarget("T2", INVALID_DOUBLE);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_NEXT); }), std::vector<int>{31276});
    // The first save with fewer targets entered than the station has.
    enterTarget("T2", 1.4);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_SAVE); }), std::vector<int>{31691});
    EXPECT_FALSE(work().isTargetsSet());
    EXPECT_TRUE(targets().empty());
    // Stepping on the list wraps at both ends.
    ASSERT_TRUE(focusAdgetOf(*top(), SoaSetTargetDlgC::TARGET_LIST));
    EXPECT_EQ(targetDialog()->getShownNumber(), 2);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(targetDialog()->getShownNumber(), 1);
    deliverKey(KEY_LEFT);
    EXPECT_EQ(targetDialog()->getShownNumber(), 3);
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(targetDialog()->getShownNumber(), 1);
    EXPECT_EQ(narrow(targetDialog()->pointId()), "T1");
    deliverKey(KEY_RIGHT);
    enterTarget("T2", 1.4);
    pressSoftkey(SoaSetTargetDlgC::KEY_NEXT);
    enterTarget("T3", 1.5);
    EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_SAVE); }).empty());
    EXPECT_EQ(topId(), SoaSubMenuDlgC::DIALOG_ID);
    EXPECT_TRUE(work().isTargetsSet());
    const std::vector<FSSoaTgInfoC> all = targets();
    ASSERT_EQ(all.size(), 3u);
    const char* ids[3] = {"T1", "T2", "T3"};
    const double heights[3] = {1.3, 1.4, 1.5};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(all[i].m_id1, "S1");
        EXPECT_STREQ(all[i].m_id2, ids[i]);
        EXPECT_EQ(all[i].m_value, heights[i]);
        EXPECT_EQ(all[i].m_number, i + 1);
    }
    // Opened again: the stored targets shown, a save replaces them.
    choose(SoaSubMenuDlgC::FIRST_SOFTKEY + 1);
    EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_TARGETS); }).empty());
    ASSERT_NE(targetDialog(), nullptr);
    EXPECT_EQ(narrow(targetDialog()->pointId()), "T1");
    targetDialog()->showSlot(3);
    enterTarget("T9", 2.0);
    EXPECT_TRUE(boxes([&] { pressSoftkey(SoaSetTargetDlgC::KEY_SAVE); }).empty());
    ASSERT_EQ(targets().size(), 3u);
    EXPECT_STREQ(targets()[2].m_id2, "T9");
}
// Another program holds the job's file while the station is saved, and lets
// go right after the save's look-up for a stored station of the id gave up:
// a station that could not be looked for may be there, so nothing is
// written beside it, the box names the job, the dialog stays with what was
// entered. Let go, the same key asks to overwrite and replaces it once.
class SoaProgramHeldTest : public SoaProgramTest
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        SoaProgramTest::SetUp();
        // The wait for a held file gives up at once: what is tested is what
        // the give-up leaves.
        m_retries = FSStorageC::getInstance()->getConnection().setBusyRetries(0);
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->getConnection().setBusyRetries(m_retries);
        SoaProgramTest::TearDown();
        letgovfs::uninstall();
    }
    int m_retries = 0;
};

TEST_F(SoaProgramHeldTest, AStationWhoseLookUpCannotReadWritesNothingBesideIt)
{
    openStation();
    storeStation("S1", 1.2, 2, 1, 1);
    const std::string name = ISDatabaseC::makeFileName(job(), FS_CONTENT_FIXPOINT);
    const std::string file = m_root.host("Internal Memory/DB/" + name);
    const std::vector<std::string> before = sqliteRows(file);
    ASSERT_FALSE(before.empty());
    fillStation("S1", 1.55, 3.0, 2.0);
    {
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, "exclusive", folder);
        ASSERT_TRUE(holder.holds()) << holder.answer();
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        // Let go once the look-up's count and its row have both given up.
        letgovfs::arm(
            name, [&] { return connection.getBusyGiveUps() >= giveUps + 2; }, [&] { holder.release(); });
        pushKey(KEY_SOFT1);
        EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 1), std::vector<int>{6745});
        letgovfs::disarm();
        holder.release();
        EXPECT_GT(connection.getBusyGiveUps(), giveUps);
    }
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(topId(), SoaSetStationDlgC::DIALOG_ID);
    EXPECT_FALSE(work().isStationSet());
    EXPECT_EQ(sqliteRows(file), before);

    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    EXPECT_EQ(boxes([&] { pressSoftkey(SoaSetStationDlgC::KEY_SAVE); }, 0), (std::vector<int>{31650, 31654}));
    EXPECT_EQ(topId(), SoaSetTargetDlgC::DIALOG_ID);
    ASSERT_EQ(stations().size(), 1u);
    EXPECT_EQ(stations()[0].m_value1, 1.55);
}

} // namespace
