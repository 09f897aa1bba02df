// Every record class stored into real job files and loaded back: values,
// new-object defaults, text lengths.
#include "RecordCases.h"
#include "StorageFixture.h"

using namespace storagetest;
using namespace recordcases;

namespace
{

class RecordRoundTripTest : public StorageTest
{
};

TEST_F(RecordRoundTripTest, EveryClassLoadsBackTheDistinctValuesItStored)
{
    int k = 1;
    for (const CaseT& c : cases())
    {
        SCOPED_TRACE(c.name);
        SeqT seq{k++};
        auto item = c.make();
        c.fill(*item, seq);
        stampHeader(*item, seq);
        setJob(*item, "RoundTrip");
        if (auto* m = dynamic_cast<FSMeasurementC*>(item.get()))
        {
            // Row ids only: they come back in the measurement's own job.
            m->setCorrectionsRef(FSRecordRefT::make(7, 11, FS_ITEM_CORRECTIONS));
            m->setStationRef(FSRecordRefT::make(7, 12, FS_ITEM_STATION));
            m->setOrientationRef(FSRecordRefT::make(7, 13, FS_ITEM_ORIENTATION_RESULT));
            m->setLinkedRef(FSRecordRefT::make(7, 14, FS_ITEM_THEMATIC_CODING));
        }
        const TokensT stored = allTokens(c, *item);
        ASSERT_TRUE(item->store());
        EXPECT_TRUE(item->isSaved());
        EXPECT_EQ(item->getRecordRef().type, c.type);

        auto loaded = c.make();
        ASSERT_TRUE(loaded->load(item->getRecordRef()));
        EXPECT_TRUE(loaded->isSaved());
        EXPECT_EQ(join(allTokens(c, *loaded)), join(stored));
        if (auto* fb = dynamic_cast<FSFieldbookItemC*>(loaded.get()))
        {
            EXPECT_STREQ(fb->getJobName(), "RoundTrip");
        }
        if (auto* fp = dynamic_cast<FSFixedPointC*>(loaded.get()))
        {
            EXPECT_STREQ(fp->getJobName(), "RoundTrip");
        }
        if (auto* al = dynamic_cast<FSR3dItemC*>(loaded.get()))
        {
            EXPECT_STREQ(al->getJobName(), "RoundTrip");
        }
        if (auto* m = dynamic_cast<FSMeasurementC*>(loaded.get()))
        {
            FSRecordRefT ref;
            m->getStationRef(ref);
            EXPECT_EQ(ref, FSRecordRefT::make(item->getRecordRef().jobId(), 12, FS_ITEM_STATION));
        }
        // Another class's record does not load into this one.
        auto other = cases()[c.type == 18 ? 1 : 0].make();
        EXPECT_FALSE(other->load(item->getRecordRef()));
    }
}

TEST_F(RecordRoundTripTest, NewObjectsHoldTheirDefaults)
{
    for (const CaseT& c : cases())
    {
        SCOPED_TRACE(c.name);
        auto item = c.make();
        EXPECT_EQ(item->getItemType(), c.type);
        EXPECT_FALSE(item->isSaved());
        EXPECT_EQ(item->getRecordRef(), FSRecordRefT::empty());
        EXPECT_EQ(join(c.tokens(*item)), expandDefaults(c.defaults));
        if (auto* fb = dynamic_cast<FSFieldbookItemC*>(item.get()))
        {
            EXPECT_EQ(fb->getTimeStamp().getSeconds(), 0xFFFFFFFFu);
            EXPECT_EQ(fb->getAppId(), 0);
            EXPECT_EQ(fb->getAppSubId(), 0);
            EXPECT_FALSE(fb->getFlag());
            EXPECT_STREQ(fb->getJobName(), "");
        }
    }
    FSMeasurementC m;
    EXPECT_EQ(m.getComputedState(), 0);
    FSStationResidualC residual;
    EXPECT_EQ(residual.getResidualFlag(), -1);
}

// Texts are kept up to 16 characters and cut after that, in the object and
// through a store and a load.
TEST_F(RecordRoundTripTest, TextsOfSixteenCharactersAreKeptAndLongerOnesCut)
{
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    const std::string seventeen = sixteen + "Q";
    struct TextCaseT
    {
        const char* name;
        std::function<std::unique_ptr<FSItemC>(const char*)> make;
        std::function<std::string(FSItemC&)> get;
    };
    const TextCaseT texts[] = {
        {"fixed point id",
         [](const char* t) {
             auto p = std::make_unique<FSFixedPointC>();
             p->setPointId(t);
             p->setJobName("Texts");
             return std::unique_ptr<FSItemC>(std::move(p));
         },
         [](FSItemC& i) { return std::string(as<FSFixedPointC>(i).getPointId()); }},
        {"measurement point id",
         [](const char* t) {
             auto p = std::make_unique<FSMeasurementC>();
             p->setPointId(t);
             p->setJobName("Texts");
             return std::unique_ptr<FSItemC>(std::move(p));
         },
         [](FSItemC& i) { return std::string(as<FSMeasurementC>(i).getPointId()); }},
        {"station remark",
         [](const char* t) {
             auto p = std::make_unique<FSStationC>();
             p->setRemark(t);
             p->setJobName("Texts");
             return std::unique_ptr<FSItemC>(std::move(p));
         },
         [](FSItemC& i) { return std::string(as<FSStationC>(i).getRemark()); }},
        {"code list attribute value",
         [](const char* t) {
             auto p = std::make_unique<FSCodelistC>();
             p->setAttributeValue(7, t);
             return std::unique_ptr<FSItemC>(std::move(p));
         },
         [](FSItemC& i) { return std::string(as<FSCodelistC>(i).getAttributeValue(7)); }},
        {"thematic coding point id",
         [](const char* t) {
             auto p = std::make_unique<FSThematicCodingValueC>();
             p->setPointId(t);
             p->setJobName("Texts");
             return std::unique_ptr<FSItemC>(std::move(p));
         },
         [](FSItemC& i) { return std::string(as<FSThematicCodingValueC>(i).getPointId()); }},
    };
    for (const auto& tc : texts)
    {
        for (const std::string& text : {sixteen, seventeen})
        {
            SCOPED_TRACE(std::string(tc.name) + " " + text);
            auto item = tc.make(text.c_str());
            EXPECT_EQ(tc.get(*item), sixteen);
            ASSERT_TRUE(item->store());
            auto loaded = tc.make("");
            ASSERT_TRUE(loaded->load(item->getRecordRef()));
            EXPECT_EQ(tc.get(*loaded), sixteen);
        }
    }
}

TEST_F(RecordRoundTripTest, SettersClearTheSavedFlagButPurposeFaceAndCountDoNot)
{
    FSMeasurementC m;
    m.setJobName("Saved");
    ASSERT_TRUE(m.store());
    ASSERT_TRUE(m.isSaved());
    m.setPurpose(2);
    m.setFace(2);
    m.setSampleCount(3);
    EXPECT_TRUE(m.isSaved());
    m.setHz(1.0);
    EXPECT_FALSE(m.isSaved());

    // Saving a saved item stores nothing more; an unsaved one is stored.
    FSStationC station;
    station.setJobName("Saved");
    ASSERT_TRUE(FSItemC::save(&station));
    const FSRecordRefT first = station.getRecordRef();
    ASSERT_TRUE(FSItemC::save(&station));
    EXPECT_EQ(station.getRecordRef(), first);
    EXPECT_EQ(storage()->countItems("Saved", 1, 0), 2);
    station.setHeight(5.0);
    ASSERT_TRUE(FSItemC::save(&station));
    EXPECT_NE(station.getRecordRef(), first);
    EXPECT_FALSE(FSItemC::save(nullptr));
}

} // namespace
