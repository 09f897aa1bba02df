// The record factory over every item-type code: the codes it creates give a
// loaded object of their class, every other code and every broken reference
// gives nullptr.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <typeinfo>

#include "JobRecordCases.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/RecordCases.h"
#include "app/storage/StorageFixture.h"

using namespace storagetest;
using namespace recordcases;

namespace
{

class ItemFactoryTest : public StorageTest
{
protected:
    // Counts the rows in the job and content type that a reference points into. It gives -1 when
    // the storage finds no job for the reference, which keeps that case apart from an empty job's
    // 0. The first test calls it before and after a factory call to see that no row was added.
    int rowsOf(const FSRecordRefT& ref)
    {
        std::string job;
        if (!storage()->getJobName(ref, job))
            return -1;
        FSItemIteratorC it;
        it.setJobName(job.c_str());
        it.setContentType(storage()->getContentType(ref));
        it.start(false);
        return it.count();
    }
};

// The codes that createItemFromRef has to turn into objects: 55 + 6 + 7 + 10 = 78 of them. Having
// a record class is not enough to be listed: 57 and 91 come from jobRecordCases and are stored
// below, but the factory must answer nullptr for them.
std::set<int> factoryCodes()
{
    std::set<int> codes;
    for (int c = 1; c <= 55; ++c)
        codes.insert(c);
    for (int c : {58, 98, 112, 113, 114, 115})
        codes.insert(c);
    for (int c = 68; c <= 74; ++c)
        codes.insert(c);
    for (int c = 81; c <= 90; ++c)
        codes.insert(c);
    return codes;
}

TEST_F(ItemFactoryTest, EveryCodeGivesALoadedObjectOfItsClassOrNothing)
{
    // A stored record of every class there is, the job record included.
    std::vector<CaseT> all = cases();
    for (CaseT& c : jobRecordCases())
        all.push_back(std::move(c));
    std::map<int, FSRecordRefT> stored;
    // Holds pointers into the vector all, so nothing may be added to that vector once this map is
    // being filled.
    std::map<int, const CaseT*> caseOf;
    int k = 1;
    for (const CaseT& c : all)
    {
        SCOPED_TRACE(c.name);
        SeqT seq{k++};
        auto item = c.make();
        c.fill(*item, seq);
        stampHeader(*item, seq);
        if (c.contentType == FS_CONTENT_ALIGNMENT)
            setJob(*item, "ALN_Road");
        else if (dynamic_cast<FSOwnJobItemC*>(item.get()) != nullptr)
            setRecordJob(*item, "Own");
        else
            setJob(*item, "Factory");
        // The stop here matters: without a stored row the reference kept for this code would be of
        // no use to the second loop.
        ASSERT_TRUE(storeRecord(c, *item));
        stored[c.type] = item->getRecordRef();
        caseOf[c.type] = &c;
    }
    // The job record has no entry in the case table, so it is stored by hand and gets no entry in
    // caseOf.
    FSJobC job;
    job.setName("Factory");
    ASSERT_TRUE(job.store());
    stored[FS_ITEM_JOB] = job.getRecordRef();

    const std::set<int> handled = factoryCodes();
    const FSRecordRefT anyRow = stored[FS_ITEM_MEASUREMENT];
    for (int code = 0; code <= 255; ++code)
    {
        SCOPED_TRACE(code);
        const bool hasClass = stored.count(code) != 0;
        EXPECT_EQ(hasClass, isValidItemType(code)) << "every assigned code has a class in the table";
        // A reference of the code: its own stored row, else a row of another
        // class carrying the code as its type byte.
        const FSRecordRefT ref =
            hasClass ? stored[code] : FSRecordRefT{anyRow.key, static_cast<uint8_t>(code)};
        const int rowsBefore = rowsOf(anyRow);
        // Cleared first, so that an empty last reference after the call shows that the factory
        // stored nothing on its way.
        FSItemC::clearLastStoredRef();
        std::unique_ptr<FSItemC> item = createItemFromRef(ref);
        if (handled.count(code) == 0)
        {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(rowsOf(anyRow), rowsBefore);
            FSRecordRefT last;
            FSItemC::getLastStoredRef(last);
            EXPECT_EQ(last, FSRecordRefT::empty());
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isSaved());
        EXPECT_EQ(item->getItemType(), code);
        EXPECT_EQ(item->getRecordRef(), ref);
        // Has to be handled before caseOf is read: the job record is missing there, and operator[]
        // would insert a null pointer that the next line dereferences.
        if (code == FS_ITEM_JOB)
        {
            EXPECT_TRUE(dynamic_cast<FSJobC*>(item.get()) != nullptr);
            EXPECT_STREQ(static_cast<FSJobC&>(*item).getName(), "Factory");
            continue;
        }
        const CaseT& c = *caseOf[code];
        auto expected = c.make();
        const auto& made = *item;
        const auto& wanted = *expected;
        // typeid of a polymorphic object gives its real class, so a class derived from the
        // expected one fails here, although a dynamic_cast would accept it.
        EXPECT_EQ(typeid(made), typeid(wanted)) << c.name;
        ASSERT_TRUE(expected->load(ref));
        // The object from the factory must read the same as one of the same class that loaded the
        // same row directly.
        EXPECT_EQ(join(allTokens(c, *item)), join(allTokens(c, *expected)));
    }
}

TEST_F(ItemFactoryTest, BrokenReferencesGiveNothing)
{
    FSFixedPointC point;
    point.setJobName("Points");
    point.setPointId("P1");
    ASSERT_TRUE(point.store());
    FSCodelistC code;
    code.setCode("C1");
    ASSERT_TRUE(code.store());
    FSMeasurementC m;
    m.setJobName("Book");
    ASSERT_TRUE(m.store());

    auto fixed = createItemFromRef(point.getRecordRef());
    ASSERT_NE(fixed, nullptr);
    EXPECT_STREQ(dynamic_cast<FSFixedPointC&>(*fixed).getPointId(), "P1");
    auto codeItem = createItemFromRef(code.getRecordRef());
    ASSERT_NE(codeItem, nullptr);
    EXPECT_STREQ(dynamic_cast<FSCodelistC&>(*codeItem).getCode(), "C1");

    // A type byte 0 is taken from the row while it exists.
    const FSRecordRefT untyped{m.getRecordRef().key, 0};
    EXPECT_EQ(createItemFromRef(untyped), nullptr) << "a reference without a type is not valid";
    EXPECT_EQ(getItemType(untyped), FS_ITEM_MEASUREMENT);

    // Each entry fails in its own way; the row id plus 100 is missing because Book holds a single
    // measurement.
    const FSRecordRefT broken[] = {
        FSRecordRefT::empty(),
        FSRecordRefT{-5, FS_ITEM_MEASUREMENT},
        // The cached type names another class than the stored row.
        FSRecordRefT{m.getRecordRef().key, FS_ITEM_STATION},
        FSRecordRefT{point.getRecordRef().key, FS_ITEM_UGT_TARGET_POINT},
        // A row that is not there.
        FSRecordRefT::make(m.getRecordRef().jobId(), m.getRecordRef().rowId() + 100, FS_ITEM_MEASUREMENT),
        FSRecordRefT::make(200, 1, FS_ITEM_MEASUREMENT),
    };
    for (const FSRecordRefT& ref : broken)
    {
        SCOPED_TRACE(std::to_string(ref.key) + "/" + std::to_string(ref.type));
        EXPECT_EQ(createItemFromRef(ref), nullptr);
    }

    // A deleted row: neither its type nor an object is found.
    const FSRecordRefT gone = m.getRecordRef();
    m.deleteStored();
    EXPECT_EQ(createItemFromRef(gone), nullptr);
    EXPECT_EQ(createItemFromRef(FSRecordRefT{gone.key, 0}), nullptr);
    EXPECT_EQ(getItemType(FSRecordRefT{gone.key, 0}), 0);
}

} // namespace
