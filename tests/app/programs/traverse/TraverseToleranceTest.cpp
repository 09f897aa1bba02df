// The traverse's tolerances on the real device services and a real job
// file: defaults, the system values, the job's record replaced only when a
// value really changed (and kept when the storage is full), and the
// tolerance test of the result and check-point dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraverseFixture.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/ISDatabaseC.h"

namespace
{
using namespace traverse;
using TraverseToleranceTest = TraverseFixture;
} // namespace

TEST_F(TraverseToleranceTest, DefaultsSystemValuesAndTheJobsRecord)
{
    // Value 1238 is 0 on a new instrument: the defaults.
    ASSERT_EQ(devSetSysValue(1238, 0.0, false), 0);
    TraToleranceT fresh;
    fresh.loadFromJob();
    EXPECT_TRUE(fresh.getCheckOn());
    EXPECT_EQ(fresh.getAngleTolerance(), 4.8481e-05);
    for (double d : {fresh.getDistanceTolerance1(), fresh.getDistanceTolerance2(), fresh.getDistanceTolerance3(),
                     fresh.getDistanceTolerance4()})
        EXPECT_EQ(d, 0.05);
    EXPECT_FALSE(fresh.isChanged());

    // The first store of a traverse writes the job's record and the values.
    fresh.setDistanceTolerance2(0.02);
    EXPECT_EQ(fresh.store(), 0);
    std::vector<FSRecordRefT> refs = records(FS_ITEM_TRAVERSE_TOLERANCE);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(value(1240), 0.02);
    EXPECT_EQ(devGetStatusOr(318, 0), 1);
    FSTraToleranceC newest;
    ASSERT_TRUE(TraToleranceT::loadNewestOfJob(TRAVERSE_JOB, newest));
    EXPECT_EQ(newest.getValue3(), 0.02);
    EXPECT_EQ(newest.getAppId(), 89);

    // From the job: a change of 5e-8 rad leaves the record and the values;
    // 2e-7 rad replaces the record and writes the values.
    struct CaseT
    {
        double change;
        bool replaced;
    } cases[] = {{5e-8, false}, {2e-7, true}};
    for (const CaseT& c : cases)
    {
        TraToleranceT loaded;
        loaded.loadFromJob();
        EXPECT_EQ(loaded.getStoredRef().key, records(FS_ITEM_TRAVERSE_TOLERANCE).back().key);
        const double angle = value(1238);
        loaded.setAngleTolerance(loaded.getAngleTolerance() + c.change);
        loaded.store();
        refs = records(FS_ITEM_TRAVERSE_TOLERANCE);
        ASSERT_EQ(refs.size(), 1u) << c.change;
        // (SQLite may give the new row the old row id: compare the record.)
        FSTraToleranceC stored;
        ASSERT_TRUE(TraToleranceT::loadNewestOfJob(TRAVERSE_JOB, stored));
        EXPECT_EQ(stored.getValue1() == loaded.getAngleTolerance(), c.replaced) << c.change;
        EXPECT_EQ(value(1238) != angle, c.replaced) << c.change;
    }

    // A full storage refuses the new record: the old one stays, the values
    // are still written.
    TraToleranceT full;
    full.loadFromJob();
    const FSRecordRefT kept = records(FS_ITEM_TRAVERSE_TOLERANCE).back();
    full.setCheckOn(false);
    FSStorageC::getInstance()->setMemoryFull(true);
    full.store();
    FSStorageC::getInstance()->setMemoryFull(false);
    refs = records(FS_ITEM_TRAVERSE_TOLERANCE);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs.back().key, kept.key);
    EXPECT_EQ(devGetStatusOr(318, 1), 0);

    // The medium refuses the old record's delete: the new one is not stored
    // beside it (one record in force), nothing is left open.
    {
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_NO_FATAL_FAILURE(refuseDeletes());
        TraToleranceT refused;
        refused.loadFromJob();
        refused.setCheckOn(false);
        refused.setAngleTolerance(refused.getAngleTolerance() * 2.0);
        refused.store();
        allowDeletes();
        refs = records(FS_ITEM_TRAVERSE_TOLERANCE);
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_EQ(refs.back().key, kept.key);
        EXPECT_FALSE(storage->getConnection().isInTransaction());
    }

    // The system values now hold tolerances: a job without a record takes
    // them.
    ASSERT_NO_FATAL_FAILURE(storeJob("OTHER"));
    ASSERT_EQ(devSetSysAscii(913, "OTHER"), 0);
    TraToleranceT other;
    other.loadFromJob();
    EXPECT_FALSE(other.getCheckOn());
    EXPECT_EQ(other.getDistanceTolerance2(), 0.02);
    EXPECT_FALSE(other.getStoredRef().isValid());
}

TEST_F(TraverseToleranceTest, TheToleranceTest)
{
    TraToleranceT tolerances;
    tolerances.setDefaults(false);
    struct CaseT
    {
        bool checkOn;
        double tolerance;
        double value;
        bool out;
    } cases[] = {
        {true, 0.05, -0.05, false},          {true, 0.05, -0.0501, true},
        {true, 0.05, 0.0501, true},          {false, 0.05, -0.0501, false},
        {true, 0.05, INVALID_DOUBLE, false}, {true, INVALID_DOUBLE, 1.0, false},
        {true, 4.8481e-05, -5e-5, true},     {true, 0.0, 0.0, false},
    };
    for (const CaseT& c : cases)
    {
        tolerances.setCheckOn(c.checkOn);
        EXPECT_EQ(tolerances.isOutOfTolerance(c.tolerance, c.value), c.out)
            << c.checkOn << " " << c.tolerance << " " << c.value;
    }
    // The change marks: the switch, and only moves beyond 1e-7 rad or
    // 1e-5 m.
    TraToleranceT marks;
    marks.setDefaults(false);
    marks.setDistanceTolerance4(0.05 + 5e-6);
    EXPECT_FALSE(marks.isChanged());
    marks.setDistanceTolerance4(0.05 + 2e-5);
    EXPECT_TRUE(marks.isChanged());
    marks.setDistanceTolerance4(0.05);
    EXPECT_TRUE(marks.isChanged()) << "the mark stays";
    TraToleranceT defaults;
    defaults.setDefaults(true);
    EXPECT_TRUE(defaults.isChanged());
}
