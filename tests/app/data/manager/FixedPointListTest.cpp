// The data manager's fixed-point list, its find dialog and the new-point and
// edit dialogs on real job files: the list opened from the menu through the
// provider, the order, the job and point steps with the all-jobs entry, the
// pattern and its fallback, deleting, and the editors' refusals down to a
// store the full storage refuses and a record gone before its save.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/manager/DamEvd22DlgC.h"
#include "app/data/manager/DamEvd23DlgC.h"
#include "app/data/manager/DamFindFixPtIDDlgC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/framework/UserCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"

namespace
{
using namespace dam;

constexpr double X = INVALID_DOUBLE;

// The instrument's device properties: the keypad's and those a test names.
class FixPropertiesD : public entry::UtilityD
{
public:
    using entry::UtilityD::UtilityD;
    bool hasProperty(int id) override { return properties.count(id) != 0 || entry::UtilityD::hasProperty(id); }
    std::set<int> properties;
};

// A stored point as the tests compare it.
struct StoredT
{
    int type;
    std::string id;
    double easting;
    std::int32_t key;
};

class FixedPointListTest : public DataManagerFixture
{
protected:
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        DataManagerDialogsC::installIfEmpty();
        ASSERT_EQ(StatusSettingsC::getInstance().setStatus309And303(0, 1), 0);
    }
    void TearDown() override
    {
        if (FSStorageC* storage = FSStorageC::getInstance())
            storage->setMemoryFull(false);
        SystemUtilityIC::install(&m_utility);
        DataManagerFixture::TearDown();
        DataManagerDialogsC::destroyInstance();
    }
    void withProperties(const std::set<int>& properties)
    {
        m_properties.properties = properties;
        SystemUtilityIC::install(&m_properties);
    }
    static FSRecordRefT fixed(const char* id, double easting = 5.0, const char* job = "SITE")
    {
        FSFixedPointC point;
        point.setJobName(job);
        point.setPointId(id);
        point.setEasting(easting);
        point.setNorthing(6.0);
        point.setHeight(7.0);
        EXPECT_TRUE(point.store()) << id;
        return point.getRecordRef();
    }
    static FSRecordRefT mining(const char* id, const char* job = "SITE")
    {
        FSUgtFixedPointC point;
        point.setJobName(job);
        point.setPointId(id);
        point.setEasting(8.0);
        point.setNorthing(9.0);
        point.setHeight(10.0);
        point.setRemark("ROOF");
        point.setSecondHeight(11.0);
        EXPECT_TRUE(point.store()) << id;
        return point.getRecordRef();
    }
    // Every point of the job in storage order.
    static std::vector<StoredT> stored(const char* job = "SITE")
    {
        std::vector<StoredT> out;
        FSFixedPointIteratorC it;
        it.setWrapAround(false);
        if (!it.open(job) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSFixedPointC point;
            FSUgtFixedPointC ugt;
            if (ref.type == FS_ITEM_UGT_FIXED_POINT && ugt.load(ref))
                out.push_back({ref.type, ugt.getPointId(), ugt.getEasting(), ref.key});
            else if (point.load(ref))
                out.push_back({ref.type, point.getPointId(), point.getEasting(), ref.key});
        } while (it.next());
        return out;
    }
    static std::vector<std::string> ids(const char* job = "SITE")
    {
        std::vector<std::string> out;
        for (const StoredT& s : stored(job))
            out.push_back(s.id);
        return out;
    }
    static std::vector<std::string> jobOrder()
    {
        std::vector<std::string> out;
        FSJobIteratorC jobs;
        jobs.start(false);
        for (int i = 0; i < jobs.getCount(); ++i, jobs.next())
            out.push_back(jobs.getJobName());
        return out;
    }
    DamDMDlgC* menu() const { return dynamic_cast<DamDMDlgC*>(top()); }
    DamEvd21DlgC* list() const { return dynamic_cast<DamEvd21DlgC*>(top()); }
    DamFindFixPtIDDlgC* find() const { return dynamic_cast<DamFindFixPtIDDlgC*>(top()); }
    DamEvd22DlgC* entry() const { return dynamic_cast<DamEvd22DlgC*>(top()); }
    DamEvd23DlgC* edit() const { return dynamic_cast<DamEvd23DlgC*>(top()); }
    // The menu's fixed-point button; the keys pushed before answer the
    // boxes of the first refresh, those left over are dropped.
    DamEvd21DlgC* openList()
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_MENU);
        EXPECT_NE(menu(), nullptr);
        CommandC* command = nullptr;
        menu()->onButton(DamDMDlgC::FIXED_POINTS_BUTTON, command);
        run(command);
        drainPending();
        draw();
        return list();
    }
    // The field's commit, as the field answers it, through the dialog.
    void commit(std::int16_t id)
    {
        draw();
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(RegistryC::getInstance()->findAdget(id));
        top()->filterCommand(command);
        run(command);
        drainPending();
    }
    void softkey(std::int16_t id)
    {
        ASSERT_TRUE(pressSoftkey(id)) << id;
        drainPending();
    }
    std::vector<std::string> walkPoints(int steps)
    {
        std::vector<std::string> out{str(list()->getPointId())};
        for (int i = 1; i < steps; ++i)
        {
            deliverKey(KEY_RIGHT);
            out.push_back(str(list()->getPointId()));
        }
        return out;
    }
    void focusPoints()
    {
        draw();
        ASSERT_TRUE(list()->focusById(DamEvd21DlgC::POINT_FIELD));
    }

    FixPropertiesD m_properties{m_doubles.log};
};

TEST_F(FixedPointListTest, AnEmptyJobAndAPatternThatMatchesNothing)
{
    // No points: empty fields, the softkeys that need a point gone, no box.
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(shown(7020), 0);
    EXPECT_EQ(str(list()->getPointId()), "");
    EXPECT_FALSE(isValidDouble(list()->getEasting()));
    EXPECT_EQ(str(list()->getPosition()), "-/-");
    for (std::int16_t key : {DamEvd21DlgC::SOFTKEY_DELETE, DamEvd21DlgC::SOFTKEY_FIND, DamEvd21DlgC::SOFTKEY_EDIT})
        EXPECT_EQ(list()->getSoftkeyState(key), 2) << key;
    EXPECT_EQ(list()->getSoftkeyState(DamEvd21DlgC::SOFTKEY_NEW), 0);
    // The pattern of nothing: 7020, then every point with "*".
    fixed("P1");
    fixed("P2");
    list()->pattern().assignNarrow("Q*");
    pushKey(KEY_ESC);
    commit(DamEvd21DlgC::PATTERN_FIELD);
    EXPECT_EQ(shown(7020), 1);
    EXPECT_EQ(str(list()->getPattern()), "*");
    EXPECT_STREQ(manager()->getFixedPointIdFilter(), "*");
    EXPECT_EQ(list()->records(), 2);
    EXPECT_EQ(str(list()->getPointId()), "P1");
    EXPECT_EQ(str(list()->getPosition()), "1/2");
    EXPECT_EQ(list()->getSoftkeyState(DamEvd21DlgC::SOFTKEY_FIND), 0);
}

TEST_F(FixedPointListTest, TheOrderFollowsStatus309And303)
{
    fixed("P2");
    fixed("P3");
    fixed("P1");
    struct CaseT
    {
        short key;
        short ascending;
        std::vector<std::string> order;
    } cases[] = {
        {0, 1, {"P2", "P3", "P1"}},
        {0, 0, {"P1", "P3", "P2"}},
        {1, 1, {"P1", "P2", "P3"}},
        {1, 0, {"P3", "P2", "P1"}},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(StatusSettingsC::getInstance().setStatus309And303(c.key, c.ascending), 0);
        ASSERT_NE(openList(), nullptr);
        focusPoints();
        EXPECT_EQ(walkPoints(3), c.order) << c.key << c.ascending;
        // Right on the last point wraps round to the first.
        deliverKey(KEY_RIGHT);
        EXPECT_EQ(str(list()->getPointId()), c.order[0]);
    }
}

TEST_F(FixedPointListTest, TheJobLineCyclesThroughTheJobsAndTheAllJobsEntry)
{
    makeJob("B");
    fixed("S1", 1.0, "SITE");
    fixed("B1", 2.0, "B");
    fixed("B2", 3.0, "B");
    const std::vector<std::string> jobs = jobOrder();
    ASSERT_EQ(jobs.size(), 2u);
    setText(913, jobs[0].c_str());
    ASSERT_NE(openList(), nullptr);
    ASSERT_EQ(str(list()->getJobName()), jobs[0]);
    FixStringT all;
    all.loadText(2);
    list()->pattern().assignNarrow("*1");
    commit(DamEvd21DlgC::PATTERN_FIELD);
    struct StepT
    {
        std::int32_t key;
        std::string job;
        std::int32_t newState;
        std::string pattern;
    } steps[] = {
        {KEY_LEFT, str(all), 2, "*1"}, // the entry keeps the pattern
        {KEY_LEFT, jobs[1], 0, "*"},   // a job chosen resets it
        {KEY_RIGHT, str(all), 2, "*"},
        {KEY_RIGHT, jobs[0], 0, "*"},
        {KEY_RIGHT, jobs[1], 0, "*"},
    };
    for (const StepT& s : steps)
    {
        deliverKey(s.key);
        EXPECT_EQ(str(list()->getJobName()), s.job) << s.key;
        EXPECT_EQ(list()->getSoftkeyState(DamEvd21DlgC::SOFTKEY_NEW), s.newState) << s.job;
        EXPECT_EQ(str(list()->getPattern()), s.pattern) << s.job;
    }
    EXPECT_EQ(list()->records(), static_cast<int>(ids(jobs[1].c_str()).size()));
    // All jobs: every point, its job shown on its own line.
    deliverKey(KEY_RIGHT);
    ASSERT_TRUE(list()->isAllJobs());
    EXPECT_EQ(list()->records(), 3);
    EXPECT_EQ(list()->getPointJobState(), 0);
    EXPECT_FALSE(str(list()->getPointJob()).empty());
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(list()->getPointJobState(), 2);
}

TEST_F(FixedPointListTest, AJobWithoutPointsShowsNothingOfTheJobBefore)
{
    makeJob("B");
    fixed("S1", 1.0, "SITE");
    fixed("S2", 2.0, "SITE");
    const std::vector<std::string> jobs = jobOrder();
    ASSERT_EQ(jobs.size(), 2u);
    const std::string full = jobs[0] == "SITE" ? jobs[0] : jobs[1];
    const std::string empty = jobs[0] == "SITE" ? jobs[1] : jobs[0];
    setText(913, full.c_str());
    ASSERT_NE(openList(), nullptr);
    focusPoints();
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(list()->getPosition()), "2/2");
    // The job line to the empty job (the all-jobs entry lies beyond the
    // edge on one side): its line shows no point and no place in a list.
    draw();
    ASSERT_TRUE(list()->focusById(DamEvd21DlgC::JOB_FIELD));
    deliverKey(full == jobs[0] ? KEY_RIGHT : KEY_LEFT);
    ASSERT_EQ(str(list()->getJobName()), empty);
    EXPECT_EQ(list()->records(), 0);
    EXPECT_EQ(str(list()->getPointId()), "");
    EXPECT_FALSE(isValidDouble(list()->getEasting()));
    EXPECT_EQ(str(list()->getPosition()), "-/-");
}

TEST_F(FixedPointListTest, AnExactIdInTwoJobsStandsOnTheLastAndWraps)
{
    makeJob("B");
    fixed("P1", 1.0, "SITE");
    fixed("Q", 2.0, "B");
    fixed("P1", 3.0, "B");
    setText(913, jobOrder()[0].c_str());
    ASSERT_NE(openList(), nullptr);
    // All jobs, standing on Q: the find dialog remembers both.
    deliverKey(KEY_LEFT);
    ASSERT_TRUE(list()->isAllJobs());
    focusPoints();
    while (str(list()->getPointId()) != "Q")
        deliverKey(KEY_RIGHT);
    softkey(DamEvd21DlgC::SOFTKEY_FIND);
    ASSERT_NE(find(), nullptr);
    find()->pattern().assignNarrow("P1");
    commit(DamFindFixPtIDDlgC::PATTERN_FIELD);
    ASSERT_NE(list(), nullptr);
    // Q does not match: the exact id stands on the last of its points.
    EXPECT_TRUE(list()->isAllJobs());
    EXPECT_EQ(list()->records(), 2);
    EXPECT_EQ(list()->getEasting(), 3.0);
    EXPECT_EQ(str(list()->getPosition()), "2/2");
    focusPoints();
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(list()->getEasting(), 1.0);
    EXPECT_EQ(str(list()->getPointJob()), "SITE");
}

TEST_F(FixedPointListTest, ThePositionTextFitsNineCharacters)
{
    struct CaseT
    {
        int position;
        int count;
        const char* text;
    } cases[] = {
        {999, 1000, "999/1000"}, {1, 10000, "1/10000"}, {10000, 10000, "-/-"}, {9999, 99999, "-/-"}, {1, 1, "1/1"},
    };
    for (const CaseT& c : cases)
    {
        FixStringT text;
        DamEvd21DlgC::formatPosition(c.position, c.count, text);
        EXPECT_EQ(str(text), c.text) << c.position << "/" << c.count;
    }
}

TEST_F(FixedPointListTest, DeletingPointsAndTheLastMatchingOne)
{
    withProperties({312});
    fixed("A1");
    fixed("A2");
    fixed("A3");
    mining("M1");
    ASSERT_NE(openList(), nullptr);
    ASSERT_EQ(list()->records(), 4);
    // Not on the id line: nothing, no question.
    pushKey(KEY_SOFT1);
    list()->deletePoint();
    EXPECT_EQ(shown(7075), 0);
    EXPECT_EQ(drainPending().size(), 1u);
    // No to the question keeps the point.
    focusPoints();
    pushKey(KEY_SOFT4);
    list()->deletePoint();
    EXPECT_EQ(ids().size(), 4u);
    // A point in the middle: the one after it is shown.
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(list()->getPointId()), "A2");
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    list()->deletePoint();
    drainPending();
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1", "A3", "M1"}));
    EXPECT_EQ(str(list()->getPointId()), "A3");
    EXPECT_EQ(shown(7055), 1);
    // The last ordinary point of its pattern: every point again, no box.
    list()->pattern().assignNarrow("A3");
    commit(DamEvd21DlgC::PATTERN_FIELD);
    ASSERT_EQ(list()->records(), 1);
    focusPoints();
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    list()->deletePoint();
    drainPending();
    EXPECT_EQ(shown(7020), 0);
    EXPECT_EQ(str(list()->getPattern()), "*");
    EXPECT_EQ(list()->records(), 2);
    // The last mining point of its pattern: 7020 first, then every point.
    list()->pattern().assignNarrow("M1");
    commit(DamEvd21DlgC::PATTERN_FIELD);
    ASSERT_EQ(list()->records(), 1);
    focusPoints();
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    pushKey(KEY_ESC);
    list()->deletePoint();
    drainPending();
    EXPECT_EQ(shown(7020), 1);
    EXPECT_EQ(str(list()->getPattern()), "*");
    EXPECT_EQ(ids(), (std::vector<std::string>{"A1"}));
}

TEST_F(FixedPointListTest, MiningPointsAndTheSecondPageOnlyWithProperty312)
{
    fixed("P1");
    mining("M1");
    struct CaseT
    {
        std::set<int> properties;
        int records;
        int pages;
    } cases[] = {{{}, 1, 1}, {{312}, 2, 2}};
    for (const CaseT& c : cases)
    {
        withProperties(c.properties);
        ASSERT_NE(openList(), nullptr);
        EXPECT_EQ(list()->records(), c.records);
        auto* tree = dynamic_cast<DialogWdgC*>(list()->getWidget());
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->countPages(), c.pages);
    }
    focusPoints();
    deliverKey(KEY_RIGHT);
    EXPECT_EQ(str(list()->getRemark()), "ROOF");
    EXPECT_EQ(list()->getSecondHeight(), 11.0);
}

TEST_F(FixedPointListTest, TheFindDialogsJobLineAndTheRememberedRecord)
{
    fixed("P1");
    fixed("P2");
    fixed("P12");
    struct CaseT
    {
        std::set<int> properties;
    } cases[] = {{{}}, {{211}}, {{222}}};
    for (const CaseT& c : cases)
    {
        withProperties(c.properties);
        ASSERT_NE(openList(), nullptr);
        focusPoints();
        deliverKey(KEY_RIGHT);
        deliverKey(KEY_RIGHT);
        ASSERT_EQ(str(list()->getPointId()), "P12");
        softkey(DamEvd21DlgC::SOFTKEY_FIND);
        ASSERT_NE(find(), nullptr);
        EXPECT_EQ(str(find()->getJobName()), "SITE");
        EXPECT_EQ(str(find()->pattern()), "*");
        // Back keeps the pattern and stands on the remembered point.
        softkey(DamFindFixPtIDDlgC::SOFTKEY_BACK);
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(str(list()->getPointId()), "P12");
    }
    softkey(DamEvd21DlgC::SOFTKEY_FIND);
    find()->pattern().assignNarrow("P1*");
    commit(DamFindFixPtIDDlgC::PATTERN_FIELD);
    ASSERT_NE(list(), nullptr);
    EXPECT_STREQ(manager()->getFixedPointIdFilter(), "P1*");
    EXPECT_EQ(list()->records(), 2);
    EXPECT_EQ(str(list()->getPointId()), "P12");
    EXPECT_EQ(str(list()->getPosition()), "2/2");
    // Escape in the find dialog goes back to the list as well.
    softkey(DamEvd21DlgC::SOFTKEY_FIND);
    deliverKey(KEY_ESC);
    EXPECT_NE(list(), nullptr);
}

// The new-point dialog's save by the values entered and the instrument.
TEST_F(FixedPointListTest, TheNewPointDialogStoresOrRefusesByTheValidityRules)
{
    struct CaseT
    {
        const char* name;
        std::set<int> properties;
        double easting, northing, height;
        const char* remark;
        double second;
        int box;    // shown by the save (0 none but 7050)
        int stored; // item type stored, 0 none
    } cases[] = {
        {"easting without northing", {}, 1.0, X, 3.0, "", X, 6110, 0},
        {"height only, 211", {211}, X, X, 3.0, "", X, 0, FS_ITEM_FIXED_POINT},
        {"height only", {}, X, X, 3.0, "", X, 6110, 0},
        {"remark without second height", {312}, 1.0, 2.0, 3.0, "R", X, 6110, 0},
        {"remark and second height", {312}, 1.0, 2.0, 3.0, "R", 4.0, 0, FS_ITEM_UGT_FIXED_POINT},
        {"plain point", {}, 1.0, 2.0, X, "", X, 0, FS_ITEM_FIXED_POINT},
    };
    for (const CaseT& c : cases)
    {
        deleteJob("SITE");
        makeJob("SITE");
        withProperties(c.properties);
        ASSERT_NE(openList(), nullptr) << c.name;
        softkey(DamEvd21DlgC::SOFTKEY_NEW);
        ASSERT_NE(entry(), nullptr) << c.name;
        ASSERT_EQ(str(entry()->jobName()), "SITE") << c.name;
        entry()->pointId().assignNarrow("N7");
        entry()->easting() = c.easting;
        entry()->northing() = c.northing;
        entry()->height() = c.height;
        entry()->remark().assignNarrow(c.remark);
        entry()->secondHeight() = c.second;
        entry()->code().assignNarrow("KERB");
        const int refusedBefore = shown(6110);
        pushKey(KEY_ESC);
        softkey(DamEvd22DlgC::SOFTKEY_SAVE);
        const std::vector<StoredT> rows = stored();
        if (c.stored == 0)
        {
            EXPECT_EQ(shown(6110) - refusedBefore, 1) << c.name;
            EXPECT_TRUE(rows.empty()) << c.name;
            // Refused: every value afresh, the job found again.
            EXPECT_EQ(str(entry()->pointId()), "") << c.name;
            EXPECT_FALSE(isValidDouble(entry()->easting())) << c.name;
            EXPECT_EQ(str(entry()->code()), "") << c.name;
            EXPECT_EQ(str(entry()->jobName()), "SITE") << c.name;
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].type, c.stored) << c.name;
        EXPECT_EQ(rows[0].id, "N7") << c.name;
        // The next id, the other values kept for the next point.
        EXPECT_EQ(str(entry()->pointId()), "N8") << c.name;
        EXPECT_EQ(entry()->height(), c.height) << c.name;
        EXPECT_EQ(str(entry()->code()), "KERB") << c.name;
        EXPECT_FALSE(entry()->isChanged()) << c.name;
    }
}

TEST_F(FixedPointListTest, AnExistingIdIsShownAndOverwrittenOnlyWhenAsked)
{
    withProperties({312});
    mining("P5");
    const FSRecordRefT old = fixed("P5", 42.0);
    // Not the last row: a new row cannot take the old one's row id.
    fixed("Z9", 1.0);
    ASSERT_NE(openList(), nullptr);
    softkey(DamEvd21DlgC::SOFTKEY_NEW);
    ASSERT_NE(entry(), nullptr);
    // The committed id shows the ordinary point of it.
    entry()->pointId().assignNarrow("P5");
    commit(DamEvd22DlgC::POINT_FIELD);
    EXPECT_EQ(entry()->easting(), 42.0);
    EXPECT_EQ(str(entry()->remark()), "");
    EXPECT_FALSE(entry()->isChanged());
    entry()->easting() = 43.0;
    // No to 7080 stores nothing.
    pushKey(KEY_SOFT4);
    softkey(DamEvd22DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(7080), 1);
    EXPECT_EQ(stored().size(), 3u);
    // Yes, but the storage is full: the old point stays, the id too.
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DamEvd22DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(6700), 1);
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(stored()[1].easting, 42.0);
    EXPECT_EQ(stored()[1].key, old.key);
    EXPECT_EQ(str(entry()->pointId()), "P5");
    FSStorageC::getInstance()->setMemoryFull(false);
    // Yes: a new row replaces the old one.
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    softkey(DamEvd22DlgC::SOFTKEY_SAVE);
    std::vector<StoredT> rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].id, "Z9");
    EXPECT_EQ(rows[2].easting, 43.0);
    EXPECT_NE(rows[2].key, old.key);
    EXPECT_EQ(str(entry()->pointId()), "P6");
    // Recording to the serial interface: no question, both points stay.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    entry()->pointId().assignNarrow("P5");
    entry()->easting() = 44.0;
    const int asked = shown(7080);
    pushKey(KEY_ESC);
    softkey(DamEvd22DlgC::SOFTKEY_SAVE);
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_EQ(shown(7080), asked);
    EXPECT_EQ(ids(), (std::vector<std::string>{"P5", "Z9", "P5", "P5"}));
}

TEST_F(FixedPointListTest, LeavingTheNewPointDialogWithChangesAsksFirst)
{
    struct CaseT
    {
        const char* name;
        bool change;
        std::int32_t answer; // to 6370, KEY_NONE when it must not be asked
        std::int16_t softkey;
        bool left;
    } cases[] = {
        {"unchanged back", false, KEY_NONE, DamEvd22DlgC::SOFTKEY_BACK, true},
        {"changed back, no", true, KEY_SOFT4, DamEvd22DlgC::SOFTKEY_BACK, false},
        {"changed back, yes", true, KEY_SOFT1, DamEvd22DlgC::SOFTKEY_BACK, true},
        {"changed escape, no", true, KEY_SOFT4, 0, false},
        {"changed escape, yes", true, KEY_SOFT1, 0, true},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_NE(openList(), nullptr) << c.name;
        softkey(DamEvd21DlgC::SOFTKEY_NEW);
        ASSERT_NE(entry(), nullptr) << c.name;
        if (c.change)
            entry()->easting() = 12.0;
        const int before = shown(6370);
        if (c.answer != KEY_NONE)
            pushKey(c.answer);
        if (c.softkey != 0)
            softkey(c.softkey);
        else
            deliverKey(KEY_ESC);
        drainPending();
        EXPECT_EQ(shown(6370) - before, c.answer != KEY_NONE ? 1 : 0) << c.name;
        EXPECT_EQ(entry() == nullptr, c.left) << c.name;
        if (c.left)
            EXPECT_TRUE(topId() == DamEvd21DlgC::DIALOG_ID || topId() == DamDMDlgC::DIALOG_ID) << c.name;
    }
}

TEST_F(FixedPointListTest, TheEditRewritesThePointInPlace)
{
    withProperties({312});
    fixed("E1", 1.0);
    const FSRecordRefT edited = fixed("E2", 2.0);
    fixed("E3", 3.0);
    ASSERT_NE(openList(), nullptr);
    focusPoints();
    deliverKey(KEY_RIGHT);
    softkey(DamEvd21DlgC::SOFTKEY_EDIT);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(str(edit()->pointId()), "E2");
    // An ordinary point shows the mining fields but keeps none.
    EXPECT_EQ(edit()->getRemarkState(), 1);
    // Save without a commit: 7045, stays.
    pushKey(KEY_ESC);
    softkey(DamEvd23DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(7045), 1);
    ASSERT_NE(edit(), nullptr);
    // Another point's id: 7085, the old id back.
    edit()->pointId().assignNarrow("E3");
    pushKey(KEY_ESC);
    commit(DamEvd23DlgC::POINT_FIELD);
    EXPECT_EQ(shown(7085), 1);
    EXPECT_EQ(str(edit()->pointId()), "E2");
    // Easting cleared: 6110, stays with the values, nothing stored.
    edit()->easting() = X;
    commit(DamEvd23DlgC::EASTING_FIELD);
    pushKey(KEY_ESC);
    softkey(DamEvd23DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(6110), 1);
    ASSERT_NE(edit(), nullptr);
    EXPECT_FALSE(isValidDouble(edit()->easting()));
    EXPECT_EQ(stored()[1].easting, 2.0);
    // A new easting and id: the same row, the list on it with its id.
    edit()->easting() = 22.5;
    edit()->pointId().assignNarrow("E2B");
    commit(DamEvd23DlgC::POINT_FIELD);
    pushKey(KEY_ESC);
    softkey(DamEvd23DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(7050), 1);
    const std::vector<StoredT> rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].key, edited.key);
    EXPECT_EQ(rows[1].type, FS_ITEM_FIXED_POINT);
    EXPECT_EQ(rows[1].id, "E2B");
    EXPECT_EQ(rows[1].easting, 22.5);
    ASSERT_NE(list(), nullptr);
    EXPECT_STREQ(manager()->getFixedPointIdFilter(), "E2B");
    EXPECT_EQ(str(list()->getPointId()), "E2B");
}

TEST_F(FixedPointListTest, TheLeftArrowForgetsTheRecordAndAGoneRecordIsNotStored)
{
    fixed("E1", 1.0);
    fixed("E2", 2.0);
    ASSERT_NE(openList(), nullptr);
    focusPoints();
    deliverKey(KEY_RIGHT);
    softkey(DamEvd21DlgC::SOFTKEY_EDIT);
    ASSERT_NE(edit(), nullptr);
    // Left begins editing the id; ENTER takes it as it was.
    deliverKey(KEY_LEFT);
    deliverKey(KEY_ENTER);
    softkey(DamEvd23DlgC::SOFTKEY_BACK);
    ASSERT_NE(list(), nullptr) << topId();
    EXPECT_EQ(str(list()->getPointId()), "E1");
    // The record deleted under the edit: 6110, nothing stored, it stays.
    focusPoints();
    deliverKey(KEY_RIGHT);
    softkey(DamEvd21DlgC::SOFTKEY_EDIT);
    ASSERT_NE(edit(), nullptr);
    FSFixedPointC gone;
    ASSERT_TRUE(gone.load(edit()->getRecordRef()));
    gone.deleteStored();
    edit()->easting() = 9.0;
    commit(DamEvd23DlgC::EASTING_FIELD);
    pushKey(KEY_ESC);
    softkey(DamEvd23DlgC::SOFTKEY_SAVE);
    EXPECT_EQ(shown(6110), 1);
    EXPECT_NE(edit(), nullptr);
    EXPECT_EQ(ids(), (std::vector<std::string>{"E1"}));
}
} // namespace
