// The set list on real job files: the instrument's sets made in the job
// "Tolerance" from their system values (or the defaults where those read 0),
// the uploaded set and the current set from the current job, the program
// codes, the system-value columns by set type, and the stores with a full
// storage.
#include "UndergroundSetsFixture.h"

#include <cstdlib>
#include <cstring>

#include "app/programs/traverse/undergroundsets/TolSetValues.h"

namespace
{
using namespace ugsets;
using TolSetListTest = UndergroundSetsFixture;

struct SetValuesT
{
    double angle;
    double d1;
    double d2;
    std::int16_t count;
    std::int16_t option;
};

void expectSet(const FSTolTraverseC& set, const char* name, const SetValuesT& v)
{
    EXPECT_STREQ(set.getName(), name);
    EXPECT_EQ(set.getFirstTolerance(), v.angle) << name;
    EXPECT_EQ(set.getSecondTolerance(), v.d1) << name;
    EXPECT_EQ(set.getThirdTolerance(), v.d2) << name;
    EXPECT_EQ(set.getCountSetting(), v.count) << name;
    EXPECT_EQ(set.getOptionSetting(), v.option) << name;
}
} // namespace

TEST_F(TolSetListTest, TheFirstLoadMakesTheInstrumentSetsFromTheirValuesOrTheDefaults)
{
    // Set type 1 configured, type 2 partly (its distance 2 and option read
    // 0), type 0 never.
    const std::pair<unsigned short, double> values[] = {{1231, 0.0003}, {1232, 0.02}, {1233, 0.03}, {1234, 0.0004},
                                                        {1235, 0.04}};
    for (const auto& [id, v] : values)
        ASSERT_EQ(devSetSysValue(id, v, false), 0);
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, short>>{{314, 5}, {315, 3}, {316, 6}})
        ASSERT_EQ(devSetStatus(id, v), 0);
    TolSetListT& list = loadedList(87);
    const std::vector<FSTolTraverseC> stored = toleranceJobSets();
    ASSERT_EQ(stored.size(), 3u);
    const SetValuesT expected[] = {
        {0.000174533, 0.01, 0.01, 2, 1}, {0.0003, 0.02, 0.03, 5, 3}, {0.0004, 0.04, 0.01, 6, 1}};
    for (int i = 0; i < 3; ++i)
    {
        expectSet(stored[i], TolSetListT::setName(i), expected[i]);
        EXPECT_EQ(stored[i].getAppId(), 87);
        expectSet(list.getSet(i), TolSetListT::setName(i), expected[i]);
    }
    EXPECT_FALSE(list.hasUploadedSet());
    EXPECT_EQ(list.getCurrentSet(), 0);

    // Found again: nothing new; the newest version of each name counts.
    FSTolTraverseC newer = makeSet("Secondary", 0.0007, 0.07, 0.07, 4, 2);
    ASSERT_TRUE(newer.storeInToleranceJob());
    TolSetListT::destroyInstance();
    TolSetListT& again = loadedList();
    EXPECT_EQ(toleranceJobSets().size(), 4u);
    expectSet(again.getSet(1), "Secondary", {0.0007, 0.07, 0.07, 4, 2});

    // A deleted job "Tolerance" is made again from the system values.
    ASSERT_TRUE(deleteToleranceJob());
    TolSetListT::destroyInstance();
    loadedList();
    EXPECT_EQ(toleranceJobSets().size(), 3u);
}

TEST_F(TolSetListTest, TheUploadedSetAndTheCurrentSetComeFromTheCurrentJob)
{
    struct CaseT
    {
        std::vector<const char*> inJob; // set records of the job, oldest first
        bool uploaded;
        int current;
    } cases[] = {
        {{}, false, 0},
        {{"Uploaded"}, true, 3},
        {{"Uploaded", "Tertiary"}, true, 2},
        {{"Secondary", "SET A"}, false, 0}, // an unknown name leaves the current set
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.inJob.size());
        makeJob("SITE");
        for (const char* name : c.inJob)
            storeInJob(makeSet(name, 0.001, 0.002, 0.003, 4, 3));
        TolSetListT& list = loadedList();
        EXPECT_EQ(list.hasUploadedSet(), c.uploaded);
        EXPECT_EQ(list.getCurrentSet(), c.current);
        if (c.uploaded)
            expectSet(list.getSet(3), "Uploaded", {0.001, 0.002, 0.003, 4, 3});
        TolSetListT::destroyInstance();
        const std::string site("SITE");
        ASSERT_TRUE(FSStorageC::getInstance()->deleteJobs(&site, FS_CONTENT_MEASUREMENT));
    }
}

TEST_F(TolSetListTest, OnlyTheThreeProgramCodesAreKept)
{
    const std::pair<int, int> cases[] = {{118, 116}, {87, 87}, {116, 116}, {117, 117}, {0, 116}, {'W', 87}};
    TolSetListT* list = TolSetListT::instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getProgramCode(), 255) << "before any code";
    for (const auto& [code, kept] : cases)
    {
        list->setProgramCode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(list->getProgramCode(), kept) << code;
    }
    // A new list starts over.
    TolSetListT::destroyInstance();
    EXPECT_EQ(TolSetListT::instance()->getProgramCode(), 255);
}

TEST_F(TolSetListTest, SetTypesOutsideZeroToTwoReadAndWriteNothing)
{
    // Every column of every value and status, for set types 2, 3 and -1.
    ASSERT_EQ(devSetSysValue(1236, 0.5, false), 0);
    ASSERT_EQ(devSetStatus(317, 3), 0);
    for (int type : {3, -1})
    {
        double v = -7.0;
        std::int16_t s = -7;
        EXPECT_FALSE(tolGetAngleTolerance(type, v));
        EXPECT_FALSE(tolGetDistanceTolerance1(type, v));
        EXPECT_FALSE(tolGetDistanceTolerance2(type, v));
        EXPECT_EQ(v, -7.0) << type;
        EXPECT_FALSE(tolGetCountSetting(type, s));
        EXPECT_FALSE(tolGetOptionSetting(type, s));
        EXPECT_EQ(s, -7) << type;
        EXPECT_FALSE(tolSetAngleTolerance(type, 1.0));
        EXPECT_FALSE(tolSetDistanceTolerance1(type, 1.0));
        EXPECT_FALSE(tolSetDistanceTolerance2(type, 1.0));
        EXPECT_FALSE(tolSetCountSetting(type, 9));
        EXPECT_FALSE(tolSetOptionSetting(type, 9));
    }
    // Nothing beyond the last set's values moved, nothing below the first.
    EXPECT_EQ(value(1236), 0.5);
    EXPECT_EQ(status(317), 3);
    EXPECT_EQ(value(1237), 0.0);
    EXPECT_NE(status(311), 9);
    EXPECT_NE(status(318), 9);
    double v = 0.0;
    std::int16_t s = 0;
    ASSERT_TRUE(tolGetDistanceTolerance2(2, v));
    ASSERT_TRUE(tolGetOptionSetting(2, s));
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(s, 3);
    // Each column of set type 1 lands on its own id.
    ASSERT_TRUE(tolSetAngleTolerance(1, 0.11));
    ASSERT_TRUE(tolSetDistanceTolerance1(1, 0.12));
    ASSERT_TRUE(tolSetDistanceTolerance2(1, 0.13));
    ASSERT_TRUE(tolSetCountSetting(1, 4));
    ASSERT_TRUE(tolSetOptionSetting(1, 2));
    EXPECT_EQ(value(1231), 0.11);
    EXPECT_EQ(value(1232), 0.12);
    EXPECT_EQ(value(1233), 0.13);
    EXPECT_EQ(status(314), 4);
    EXPECT_EQ(status(315), 2);
}

TEST_F(TolSetListTest, ApplyingASetPutsItInItsPlaceAndItsSystemValues)
{
    TolSetListT& list = loadedList();
    list.applySet(makeSet("Tertiary", 0.0011, 0.012, 0.013, 3, 2));
    expectSet(list.getSet(2), "Tertiary", {0.0011, 0.012, 0.013, 3, 2});
    EXPECT_EQ(value(1234), 0.0011);
    EXPECT_EQ(value(1235), 0.012);
    EXPECT_EQ(value(1236), 0.013);
    EXPECT_EQ(status(316), 3);
    EXPECT_EQ(status(317), 2);
    // The uploaded set has no system values; another name changes nothing.
    list.applySet(makeSet("Uploaded", 0.0021, 0.022, 0.023, 5, 3));
    expectSet(list.getSet(3), "Uploaded", {0.0021, 0.022, 0.023, 5, 3});
    list.applySet(makeSet("Quaternary", 0.5, 0.5, 0.5, 6, 3));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(list.getSet(i).getFirstTolerance(), 0.5) << i;
    EXPECT_EQ(value(1228), 0.0);
}

// The sets are stored in one transaction: the first failure stops the store
// and leaves none of them.
TEST_F(TolSetListTest, StoringAllSetsStopsAtTheFirstFailureAndStoresNoneOfThem)
{
    TolSetListT& list = loadedList();
    for (int i = 0; i < 3; ++i)
        list.applySet(makeSet(TolSetListT::setName(i), 0.001 * (i + 1), 0.02, 0.03, 3, 2));
    fullAfter(4);
    std::vector<int> boxes;
    bool stored = true;
    boxes = boxesOf([&] { stored = list.storeAllSets(); });
    EXPECT_FALSE(stored);
    EXPECT_EQ(boxes, std::vector<int>{6700});
    EXPECT_EQ(toleranceJobSets().size(), 3u);
    // Room again: all three, in order.
    dropFullTrigger();
    boxes = boxesOf([&] { stored = list.storeAllSets(); });
    EXPECT_TRUE(stored);
    EXPECT_TRUE(boxes.empty());
    const std::vector<FSTolTraverseC> now = toleranceJobSets();
    ASSERT_EQ(now.size(), 6u);
    EXPECT_EQ(now[3].getFirstTolerance(), 0.001);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(now[3 + i].getName(), TolSetListT::setName(i));
}

TEST_F(TolSetListTest, TheChosenSetGoesIntoTheCurrentJobAndBecomesCurrent)
{
    TolSetListT& list = loadedList('u');
    list.applySet(makeSet("Tertiary", 0.0031, 0.032, 0.033, 4, 3));
    EXPECT_TRUE(list.storeSetInJob(2));
    const std::vector<FSTolTraverseC> inJob = sets("SITE");
    ASSERT_EQ(inJob.size(), 1u);
    expectSet(inJob[0], "Tertiary", {0.0031, 0.032, 0.033, 4, 3});
    EXPECT_EQ(inJob[0].getAppId(), 100);
    EXPECT_STREQ(inJob[0].getJobName(), "SITE");
    EXPECT_EQ(list.getCurrentSet(), 2);

    // Nothing stored (no room): the box, and the current set stays the one
    // the job holds.
    FSStorageC::getInstance()->setMemoryFull(true);
    bool stored = true;
    const std::vector<int> boxes = boxesOf([&] { stored = list.storeSetInJob(1); });
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_FALSE(stored);
    EXPECT_EQ(boxes, std::vector<int>{6700});
    EXPECT_EQ(list.getCurrentSet(), 2);
    EXPECT_EQ(sets("SITE").size(), 1u);
}

TEST_F(TolSetListTest, WithoutAMeasurementJobTheDefaultJobTakesTheSet)
{
    TolSetListT& list = loadedList();
    const std::string site("SITE");
    ASSERT_TRUE(FSStorageC::getInstance()->deleteJobs(&site, FS_CONTENT_MEASUREMENT));
    ASSERT_FALSE(FSStorageC::getInstance()->hasJobs(true));
    EXPECT_TRUE(list.storeSetInJob(1));
    const std::string job = text(913);
    EXPECT_NE(job, "SITE");
    const std::vector<FSTolTraverseC> inJob = sets(job.c_str());
    ASSERT_EQ(inJob.size(), 1u) << job;
    EXPECT_STREQ(inJob[0].getName(), "Secondary");
}

TEST_F(TolSetListTest, ASetRecordThatCannotBeReadIsLeftAndNotTaken)
{
    // The instrument's sets and an uploaded one stored; then the newest
    // Secondary and the Uploaded record cut to their type byte by an outside
    // writer.
    ASSERT_EQ(devSetSysValue(1232, 0.02, false), 0);
    loadedList();
    ASSERT_TRUE(makeSet("Secondary", 0.0007, 0.07, 0.07, 4, 2).storeInToleranceJob());
    storeInJob(makeSet("Uploaded", 0.001, 0.002, 0.003, 4, 3));
    TolSetListT::destroyInstance();
    FSStorageC::destroyInstance();
    const std::string folder = m_root.host("Internal Memory/DB");
    for (const auto& [file, name] :
         {std::pair{ISDatabaseC::makeFileName(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE), "SECONDARY"},
          std::pair{ISDatabaseC::makeFileName("SITE", FS_CONTENT_MEASUREMENT), "UPLOADED"}})
    {
        const std::string command = "/usr/bin/sqlite3 '" + folder + "/" + file +
                                    "' \"UPDATE fs_main SET fs_object=X'34' WHERE fs_recid=(SELECT MAX(fs_recid) FROM "
                                    "fs_main WHERE fs_textid='" + name + "')\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const int boxes = static_cast<int>(m_factory.shown.size());
    TolSetListT& list = loadedList();
    EXPECT_EQ(static_cast<int>(m_factory.shown.size()), boxes) << "no box";
    // Secondary from its system values, nothing stored over the damaged row.
    expectSet(list.getSet(1), "Secondary", {0.000174533, 0.02, 0.01, 2, 1});
    FSItemIteratorC rows;
    rows.setJobName(FS_TOLERANCE_JOB);
    rows.setContentType(FS_CONTENT_TOLERANCE);
    rows.addItemType(FS_ITEM_TOLERANCE_SET);
    ASSERT_TRUE(rows.start(false));
    EXPECT_EQ(rows.getCount(), 4);
    EXPECT_FALSE(list.hasUploadedSet());
    EXPECT_EQ(list.getCurrentSet(), 0);
}
