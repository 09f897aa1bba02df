// The tolerance sets in their one job: the saved mode and count, the
// iterator and its name pattern, deleting the job, and the separation of the
// tolerance job from the measurement jobs.
#include <gtest/gtest.h>

#include "JobRecordCases.h"
#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTolItemIteratorC.h"
#include "app/storage/StorageFixture.h"

using namespace storagetest;
using namespace recordcases;

namespace
{

class ToleranceRecordTest : public StorageTest
{
protected:
    std::vector<std::string> namesListed(FSTolItemIteratorC& it, bool on)
    {
        std::vector<std::string> names;
        it.setWrapAround(false);
        for (; on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSTolTraverseC set;
            EXPECT_TRUE(set.load(ref));
            names.emplace_back(set.getName());
        }
        return names;
    }
    FSTolTraverseC makeSet(const char* name, int16_t countSetting, int16_t optionSetting)
    {
        FSTolTraverseC set;
        set.setName(name);
        set.setCountSetting(countSetting);
        set.setOptionSetting(optionSetting);
        set.setFirstTolerance(0.01);
        return set;
    }
};

TEST_F(ToleranceRecordTest, ACountSettingOfZeroIsSavedAsTwoAndAnOptionSettingOfZeroAsOne)
{
    const struct
    {
        int16_t countSetting, optionSetting, storedCount, storedOption;
    } table[] = {{0, 0, 2, 1}, {1, 0, 1, 1}, {0, 5, 2, 5}, {3, 4, 3, 4}, {-1, -2, -1, -2}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::to_string(row.countSetting) + " " + std::to_string(row.optionSetting));
        FSTolTraverseC set = makeSet("Set", row.countSetting, row.optionSetting);
        ASSERT_TRUE(set.storeInToleranceJob());
        EXPECT_EQ(storage()->getContentType(set.getRecordRef()), FS_CONTENT_TOLERANCE);
        std::string job;
        ASSERT_TRUE(storage()->getJobName(set.getRecordRef(), job));
        EXPECT_EQ(job, "Tolerance");
        FSTolTraverseC back;
        ASSERT_TRUE(back.load(set.getRecordRef()));
        EXPECT_EQ(back.getCountSetting(), row.storedCount);
        EXPECT_EQ(back.getOptionSetting(), row.storedOption);
        // The count setting before the option setting, as the layout gives them.
        std::vector<uint8_t> blob;
        ASSERT_TRUE(storage()->loadBlob(set.getRecordRef(), blob));
        ASSERT_EQ(blob.size(), 1u + 6u + 24u + 4u + 4u);
        EXPECT_EQ(static_cast<int16_t>(blob[31] | blob[32] << 8), row.storedCount);
        EXPECT_EQ(static_cast<int16_t>(blob[33] | blob[34] << 8), row.storedOption);
    }
}

TEST_F(ToleranceRecordTest, TheIteratorListsTheSetsByNamePatternUntilTheJobIsDeleted)
{
    FSTolTraverseC sets[3] = {makeSet("Wide", 1, 1), makeSet("Narrow", 0, 0), makeSet("Wall", 2, 2)};
    ASSERT_TRUE(storeToleranceSets(sets, 3));
    EXPECT_FALSE(storeToleranceSets(nullptr, 3));

    FSTolItemIteratorC it;
    EXPECT_EQ(namesListed(it, it.start(false)), (std::vector<std::string>{"Wide", "Narrow", "Wall"}));
    EXPECT_EQ(it.getCount(), 3);
    EXPECT_EQ(namesListed(it, it.start(true)), (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(namesListed(it, it.startWithPattern("wa*")), (std::vector<std::string>{"Wall"}));
    EXPECT_TRUE(it.isPatternActive());
    EXPECT_EQ(namesListed(it, it.startWithPattern("W*")), (std::vector<std::string>{"Wide", "Wall"}));
    EXPECT_EQ(namesListed(it, it.startWithPattern("NARROW")), (std::vector<std::string>{"Narrow"}));
    // start removes the pattern again.
    EXPECT_EQ(namesListed(it, it.start(false)).size(), 3u);
    EXPECT_FALSE(it.isPatternActive());

    ASSERT_TRUE(deleteToleranceJob());
    EXPECT_FALSE(it.start(false));
    EXPECT_EQ(it.getCount(), 0);
    EXPECT_FALSE(it.startWithPattern("W*"));
}

TEST_F(ToleranceRecordTest, MeasurementListingsHoldNoSetAndTheSetListingNoMeasurement)
{
    FSTolTraverseC set = makeSet("Set", 1, 1);
    ASSERT_TRUE(set.storeInToleranceJob());
    FSMeasurementC m;
    m.setJobName("Tolerance"); // the same name, another content type
    m.setPointId("Set");
    ASSERT_TRUE(m.store());
    // The inherited store puts a set into the measurement job named in it.
    FSTolTraverseC inBook = makeSet("Book", 0, 0);
    inBook.setJobName("Tolerance");
    ASSERT_TRUE(inBook.store());
    FSTolTraverseC bookBack;
    ASSERT_TRUE(bookBack.load(inBook.getRecordRef()));
    EXPECT_EQ(bookBack.getCountSetting(), 0);

    FSFieldbookItemIteratorC book;
    book.setWrapAround(false);
    std::vector<uint8_t> bookTypes;
    for (bool on = book.start(false); on; on = book.next())
    {
        FSRecordRefT ref;
        book.getCurrentRef(ref);
        EXPECT_EQ(storage()->getContentType(ref), FS_CONTENT_MEASUREMENT);
        bookTypes.push_back(ref.type);
    }
    EXPECT_EQ(bookTypes, (std::vector<uint8_t>{FS_ITEM_MEASUREMENT, FS_ITEM_TOLERANCE_SET}));

    FSTolItemIteratorC tolerances;
    EXPECT_EQ(namesListed(tolerances, tolerances.start(false)), (std::vector<std::string>{"Set"}));
    FSRecordRefT ref;
    tolerances.start(false);
    tolerances.getCurrentRef(ref);
    EXPECT_EQ(ref, set.getRecordRef());

    // Deleting the tolerance job leaves the measurement job of the name.
    ASSERT_TRUE(deleteToleranceJob());
    EXPECT_EQ(storage()->countItems("Tolerance", FS_CONTENT_MEASUREMENT, 0), 2);
}

TEST_F(ToleranceRecordTest, SavingTheSetsStopsAtTheFirstFailureAndKeepsTheStoredOnes)
{
    FSTolTraverseC sets[3] = {makeSet("One", 1, 1), makeSet("Two", 1, 1), makeSet("Three", 1, 1)};
    ASSERT_TRUE(storeToleranceSets(sets, 1));
    storage()->setMemoryFull(true);
    EXPECT_FALSE(storeToleranceSets(sets + 1, 2));
    EXPECT_FALSE(sets[1].isSaved());
    EXPECT_FALSE(sets[2].isSaved());
    storage()->setMemoryFull(false);
    FSTolItemIteratorC it;
    EXPECT_EQ(namesListed(it, it.start(false)), (std::vector<std::string>{"One"}));
}

} // namespace
