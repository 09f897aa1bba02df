// Reading points from the records that hold them and finding a point by
// its id in the job, on real job files: which record a search takes, how
// the results are stepped through, and the point search started (or, not
// built in, refused) through its provider slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "app/data/PseIteratorC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/TimeStampT.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/PointLookupC.h"
#include "app/services/PointRecords.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"

namespace
{
using namespace recording;

// The point search as the lookup starts it: what it was given.
class PointSearchD : public PointSearchIC
{
public:
    // Keeps every argument as it comes in, pointers included, with no copy of what they point to.
    // A test can thus compare addresses with the lookup's own objects, and later write through
    // givenResult and givenRef to play the search's answer. It hands back whatever application
    // holds, which is null until a test sets it.
    ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result,
                                    FSRecordRefT* ref, std::uint8_t programCode, bool checkFlag,
                                    std::uint8_t* entered, std::int16_t startDialog, bool allJobs) override
    {
        givenId = pointId;
        givenIterator = iterator;
        givenResult = result;
        givenRef = ref;
        code = programCode;
        check = checkFlag;
        givenEntered = entered;
        dialog = startDialog;
        all = allJobs;
        return application;
    }
    // Not owned here: the test puts in the address of its own local object and must keep that
    // alive while a command refers to it.
    ApplicationC* application = nullptr;
    FixStringT* givenId = nullptr;
    PseIteratorC* givenIterator = nullptr;
    // Points into storage of the caller, so it may be written only while the lookup that started
    // the search still exists.
    std::int32_t* givenResult = nullptr;
    FSRecordRefT* givenRef = nullptr;
    std::uint8_t* givenEntered = nullptr;
    std::uint8_t code = 0;
    bool check = false;
    // Starts at -1, a value no test passes, so a recorded 0 proves that the search was really
    // called with dialog 0.
    std::int16_t dialog = -1;
    bool all = false;
};

class PointLookupTest : public RecordingFixture
{
protected:
    // Runs after the test body, when a PointSearchD local to that body is already gone, so the
    // slot has to be emptied here. Destroying the settings instance drops the remembered text, job
    // and search kind, which would otherwise carry over into the next test. The base class comes
    // last because its own clean-up should find both already released.
    void TearDown() override
    {
        PointSearchIC::install(nullptr);
        SettingsCacheC::destroyInstance();
        RecordingFixture::TearDown();
    }
    // Stores a measurement in SITE and returns its reference, which is read only after the store.
    // Passing withDistance as false gives a record that is kept in the job but that a search must
    // not take as its point.
    static FSRecordRefT measurement(const char* id, bool withDistance, std::uint8_t code = 107)
    {
        FSMeasurementC m;
        m.setJobName("SITE");
        m.setPointId(id);
        m.setAppId(code);
        m.setHasDistance(withDistance);
        m.setHz(0.0);
        // A quarter turn in radians, pi/2.
        m.setV(1.5707963267948966);
        m.setSlopeDistance(10.0);
        // EXPECT and not ASSERT, since the fatal gtest macros can be used only in functions that
        // return void.
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    // The code, the easting and the year 2024 are read back by the first test, so a change here
    // must be made there too.
    static FSRecordRefT station(const char* id)
    {
        FSStationC s;
        s.setJobName("SITE");
        s.setPointId(id);
        s.setCode("PEG");
        s.setEasting(100.0);
        s.setNorthing(200.0);
        s.setHeight(10.0);
        s.setTimeStamp(TimeStampT::fromDate(2024, 5, 6, 7, 8, 9));
        EXPECT_TRUE(s.store());
        return s.getRecordRef();
    }
    // Sets no time stamp, which is what lets the first test check how a missing time is reported.
    static FSRecordRefT fixed(const char* id, const char* code)
    {
        FSFixedPointC f;
        f.setJobName("SITE");
        f.setPointId(id);
        f.setEasting(5.0);
        f.setNorthing(6.0);
        f.setHeight(7.0);
        f.setCode(code);
        EXPECT_TRUE(f.store());
        return f.getRecordRef();
    }
};
} // namespace

TEST_F(PointLookupTest, PointsAreReadFromTheRecordsThatHoldThem)
{
    const FSRecordRefT st = station("ST1");
    const FSRecordRefT fp = fixed("F1", "TREE");
    // A measurement recorded with its station and orientation.
    storeTempCoordinates(1100.0, 2100.0, 101.0);
    FixStringT next = wide("P1");
    boxesOf([&] { recordMeasurement(107, 0, false, next, nullptr, true, true); });
    // The newest row is taken before measurement P2 is stored below; afterwards the last row would
    // no longer be P1.
    const FSRecordRefT ms = refOf(rows().back());
    FSMeasurementC recorded;
    ASSERT_TRUE(recorded.load(ms));
    const double recordedEasting = recorded.getEasting();
    // Guards the comparison of eastings further down: if no target had been computed, two invalid
    // values could match and the check would prove nothing.
    ASSERT_LT(recordedEasting, INVALID_DOUBLE);
    const FSRecordRefT unusable = measurement("P2", false);

    char id[18] = {};
    char code[18] = "untouched";
    double e = 0.0, n = 0.0, h = 0.0;
    TimeStampT stamp(0);
    std::int32_t source = -1;

    // A fixed point: its code, no time stamp.
    ASSERT_TRUE(readPointRecord(fp, id, &e, &n, &h, &stamp, code, &source, true));
    EXPECT_STREQ(id, "F1");
    EXPECT_STREQ(code, "TREE");
    EXPECT_EQ(n, 6.0);
    // The stamp was built from 0, so all bits set shows that the reader wrote a "no time" value
    // instead of leaving the variable alone.
    EXPECT_EQ(stamp.getSeconds(), 0xFFFFFFFFu);
    // The source number tells the kinds of record apart: 1 for a fixed point, 3 for a station and
    // 2 for a measurement in the three reads of this test.
    EXPECT_EQ(source, 1);

    // A station: its code and time stamp.
    ASSERT_TRUE(readPointRecord(st, id, &e, &n, &h, &stamp, code, &source, true));
    EXPECT_STREQ(code, "PEG");
    EXPECT_EQ(stamp.getYear(), 2024);
    EXPECT_EQ(e, 100.0);
    EXPECT_EQ(source, 3);

    // A measurement: the computed target, no code.
    ASSERT_TRUE(readPointRecord(ms, id, &e, &n, &h, &stamp, code, &source, true));
    EXPECT_STREQ(id, "P1");
    // The buffer still holds PEG from the station read, so an empty text shows that the reader
    // clears it.
    EXPECT_STREQ(code, "");
    EXPECT_EQ(e, recordedEasting);
    EXPECT_EQ(n, recorded.getNorthing());
    EXPECT_TRUE(stamp.isValid());
    EXPECT_EQ(source, 2);

    // Refused, the outputs untouched: an unusable measurement when asked,
    // an invalid reference, a record of another kind.
    std::strcpy(id, "same");
    // The last argument asks for a usable measurement. The next call passes false for the same
    // record and succeeds, with null for every output, so each output is optional.
    EXPECT_FALSE(readPointRecord(unusable, id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true));
    EXPECT_TRUE(readPointRecord(unusable, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(readPointRecord(FSRecordRefT{}, id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false));
    // Only the type is changed; the rest still names a stored measurement, so the refusal comes
    // from the type alone.
    FSRecordRefT wrongType = ms;
    wrongType.type = 9;
    EXPECT_FALSE(readPointRecord(wrongType, id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false));
    EXPECT_STREQ(id, "same");

    EXPECT_TRUE(readMeasurementRecord(ms));
    EXPECT_FALSE(readMeasurementRecord(unusable));
    EXPECT_FALSE(readMeasurementRecord(st));
    // A set-up observation is no point.
    EXPECT_FALSE(readMeasurementRecord(measurement("P3", true, 83)));
}

TEST_F(PointLookupTest, ASearchTakesTheLastUsablePointOfTheId)
{
    ASSERT_EQ(devSetStatus(309, 0), 0);
    // With 303 at 1 the results run in ascending record order; at 0, further down, they run in
    // descending order. That order decides which record is the last one.
    ASSERT_EQ(devSetStatus(303, 1), 0);
    measurement("ONLY", false);
    PointLookupC lookup;
    EXPECT_FALSE(lookup.searchById(wide("ONLY"), 3));
    EXPECT_EQ(lookup.getPointKind(), 0);
    // The record without a distance still counts as a result, though it is not taken: the kind
    // stays 0 and the key reads -1.
    EXPECT_EQ(lookup.getCount(), 1);
    EXPECT_EQ(lookup.readFoundPoint().key, -1);

    // Four records share the id. In ascending order the last has no distance, so the search steps
    // back to the third, stored as "k1". The mixed case also shows that ids match regardless of
    // case.
    const FSRecordRefT first = measurement("K1", true);
    station("K1");
    const FSRecordRefT last = measurement("k1", true);
    measurement("K1", false);
    EXPECT_TRUE(lookup.searchById(wide("k1"), 3));
    EXPECT_EQ(lookup.getCount(), 4);
    EXPECT_EQ(lookup.getPointKind(), PointLookupC::KIND_MEASUREMENT);
    EXPECT_EQ(lookup.getItemType(), 10);
    EXPECT_EQ(lookup.readFoundPoint(), last);
    EXPECT_EQ(lookup.getTakenRef(), last);

    // Filter kind 0 leaves out the stations; a fixed point of the id counts.
    fixed("F9", "");
    EXPECT_TRUE(lookup.searchById(wide("F9"), 0));
    EXPECT_EQ(lookup.getPointKind(), PointLookupC::KIND_FIXED);
    station("S9");
    // The same id is refused with filter kind 0 and found with 1, so the filter and not the record
    // makes the difference.
    EXPECT_FALSE(lookup.searchById(wide("S9"), 0));
    EXPECT_TRUE(lookup.searchById(wide("S9"), 1));
    EXPECT_EQ(lookup.getPointKind(), PointLookupC::KIND_STATION);

    // In descending record order the first record is the last result.
    ASSERT_EQ(devSetStatus(309, 0), 0);
    ASSERT_EQ(devSetStatus(303, 0), 0);
    // The results now run from the unusable measurement through "k1" and the station to the first
    // measurement, which is usable and so is taken at once.
    EXPECT_TRUE(lookup.searchById(wide("K1"), 3));
    EXPECT_EQ(lookup.readFoundPoint(), first);

    // The job the point search remembers is searched, not the current one.
    makeJob("OTHER");
    FSFixedPointC other;
    other.setJobName("OTHER");
    other.setPointId("K1");
    ASSERT_TRUE(other.store());
    SettingsCacheC::instance()->setRememberedSearchJob("OTHER");
    EXPECT_TRUE(lookup.searchById(wide("K1"), 3));
    // One result instead of the four in SITE proves that the remembered job replaced the current
    // one. Clearing it brings the four back.
    EXPECT_EQ(lookup.getCount(), 1);
    EXPECT_EQ(lookup.readFoundPoint(), other.getRecordRef());
    SettingsCacheC::instance()->clearRememberedSearchJob();
    EXPECT_TRUE(lookup.searchById(wide("K1"), 3));
    EXPECT_EQ(lookup.getCount(), 4);
}

TEST_F(PointLookupTest, TheResultsAreSteppedAndSelectedByRecordKey)
{
    ASSERT_EQ(devSetStatus(309, 0), 0);
    ASSERT_EQ(devSetStatus(303, 1), 0);
    const FSRecordRefT m = measurement("A1", true);
    const FSRecordRefT s = station("A1");
    const FSRecordRefT f = fixed("A1", "");
    PointLookupC lookup;
    ASSERT_TRUE(lookup.searchById(wide("A1"), 3));
    ASSERT_EQ(lookup.getCount(), 3);

    // Moves the position within the results already found, with no new search; the kind and the
    // point read afterwards follow it.
    lookup.selectByRecordId(s.key);
    EXPECT_EQ(lookup.getPointKind(), PointLookupC::KIND_STATION);
    EXPECT_EQ(lookup.readFoundPoint(), s);
    lookup.selectByRecordId(m.key);
    EXPECT_EQ(lookup.getPointKind(), PointLookupC::KIND_MEASUREMENT);

    // The walk from the found (last) result wraps to the first.
    ASSERT_TRUE(lookup.searchById(wide("A1"), 3));
    // The search leaves the position on the fixed point, the third of three results. Four steps
    // forward give first, second, third, first, so seen[0] equals seen[3]. One step back from the
    // first wraps to the third, which is seen[2].
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(lookup.nextPoint());
    std::vector<int> back;
    for (int i = 0; i < 2; ++i)
        back.push_back(lookup.previousPoint());
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], seen[3]);
    EXPECT_EQ(back[0], seen[2]);
    (void)f;

    PointLookupC empty;
    // Without a search there are no results: stepping returns 0, and selecting a key that exists
    // in the job leaves the kind at 0.
    EXPECT_EQ(empty.nextPoint(), 0);
    empty.selectByRecordId(m.key);
    EXPECT_EQ(empty.getPointKind(), 0);
}

TEST_F(PointLookupTest, ThePointSearchIsStartedThroughItsSlot)
{
    PointLookupC lookup;
    SettingsCacheC* cache = SettingsCacheC::instance();
    // Primes the cache as if a search with code 106 had gone before, so that the start with 107
    // counts as another program's.
    cache->setSearchKind(106);
    cache->setRememberedSearchText("K");
    cache->setRememberedSearchJob("OTHER");
    // Not built in: the box that says so (never a bare beep) and a command
    // that does nothing.
    CommandC* command = new ApplCmdC();
    EXPECT_EQ(boxesOf([&] { lookup.startSearch(command, wide("P7"), 107, true, 2, false, false); }),
              std::vector<int>{6755});
    // Another program's search: the remembered text is forgotten.
    EXPECT_EQ(cache->getSearchKind(), 107);
    EXPECT_STREQ(cache->getRememberedSearchText(), "");
    EXPECT_STREQ(cache->getRememberedSearchJob(), "");
    ASSERT_NE(command, nullptr);
    // The command went in as an ApplCmdC, so startSearch has replaced the object behind the
    // caller's pointer. The caller deletes the one it ends up with.
    EXPECT_NE(toNopCmd(command), nullptr);
    EXPECT_EQ(calls("beepAlarm"), 0);
    delete command;

    PointSearchD search;
    ApplicationC application;
    search.application = &application;
    PointSearchIC::install(&search);
    command = new ApplCmdC();
    lookup.startSearch(command, wide("P7"), 107, true, 2, true, true);
    ASSERT_EQ(command->getKind(), CMD_KIND_APPL);
    // The asserted kind is what makes this downcast valid.
    auto* start = static_cast<ApplCmdC*>(command);
    EXPECT_EQ(start->getOperation(), APPL_OP_START);
    EXPECT_EQ(start->getApplication(), &application);
    // Read after startSearch has returned, so the id text has to outlive the call.
    EXPECT_EQ(narrow(*search.givenId), "P7");
    EXPECT_EQ(search.givenIterator, &lookup.getIterator());
    EXPECT_EQ(search.dialog, 0);
    EXPECT_EQ(*search.givenEntered, 1);
    EXPECT_TRUE(search.all);
    EXPECT_EQ(search.code, 107);
    delete command;
    // The same program's search keeps it.
    cache->setRememberedSearchText("K");
    command = new ApplCmdC();
    // The start before this one left the search kind at 107, so the codes agree and the text
    // stays.
    lookup.startSearch(command, wide("P7"), 107, true, 2, true, true);
    EXPECT_STREQ(cache->getRememberedSearchText(), "K");
    delete command;

    // The search answers a new fixed point: taken from the search.
    const FSRecordRefT stored = fixed("NEW", "");
    *search.givenResult = PointLookupC::KIND_SEARCH_FIXED;
    *search.givenRef = stored;
    FixStringT out;
    // Picks up what was written through the pointers handed out at the start, so a search must
    // have been started first. The id returned is still P7, the one the search began with, because
    // the test changed only the result and the reference, not the id.
    lookup.takeResult(&out);
    EXPECT_EQ(narrow(out), "P7");
    EXPECT_EQ(lookup.getItemType(), 18);
    EXPECT_EQ(lookup.readFoundPoint(), stored);

    // From a dialog: its first dialog, and the entry dialogs set the flag.
    for (const std::int16_t dialog : {8300, 8330})
    {
        command = new NopCmdC();
        lookup.startSearchFromDialog(command, wide("P8"), 106, false, 0, dialog, false);
        EXPECT_EQ(command->getKind(), CMD_KIND_APPL);
        EXPECT_EQ(search.dialog, dialog);
        // The earlier start left the flag at 1, so the 0 expected for dialog 8300 shows that each
        // start sets it anew.
        EXPECT_EQ(*search.givenEntered, dialog == 8330 ? 1 : 0);
        delete command;
    }
}

TEST_F(PointLookupTest, TheIteratorFiltersIdsAndTypes)
{
    measurement("AB1", true);
    measurement("AB2", true);
    fixed("XY", "");
    station("AB3");
    measurement("ABCDEFGHIJKLMNOP", true);
    struct CaseT
    {
        const char* id;
        // One bit for each kind of item: 1 lets measurements through and 2 stations, while 63 sets
        // all six bits.
        std::uint32_t mask;
        int count;
    };
    // For "ab*" the mask 63 finds AB1, AB2, AB3 and the long id, which makes 4. The mask 41 is 32
    // + 8 + 1 and lacks the station bit, so AB3 drops out and 3 remain. The bits in 48 match none
    // of the kinds stored here. The last text has 20 letters and finds the id made of its first
    // 16.
    const CaseT cases[] = {
        {"", 63, 5},         {"*", 63, 5},      {"ab*", 63, 4},  {"ab*", 41, 3},   {"xy", 63, 1},
        {"ab3", 1, 0},       {"ab3", 2, 1},     {"*", 48, 0},    {"ABCDEFGHIJKLMNOPQRST", 1, 1},
    };
    for (const CaseT& c : cases)
    {
        PseIteratorC it;
        it.selectItemTypes(c.mask);
        it.searchInJob("SITE", c.id);
        EXPECT_EQ(it.getCount(), c.count) << c.id << " " << c.mask;
        // The star counts towards the length, so "ab*" gives 3, and the 20 letters are capped at
        // 16.
        EXPECT_EQ(it.getFilterLength(), static_cast<int>(std::min<std::size_t>(std::strlen(c.id), 16))) << c.id;
        // An empty text is no filter, while "*" is one, although both let all five points through.
        EXPECT_EQ(it.isFilterSet(), c.id[0] != '\0');
    }
    // All jobs: the other job's point too.
    makeJob("OTHER");
    FSMeasurementC elsewhere;
    elsewhere.setJobName("OTHER");
    elsewhere.setPointId("AB9");
    ASSERT_TRUE(elsewhere.store());
    PseIteratorC all;
    all.selectItemTypes(63);
    all.searchAllJobs("AB*");
    // Four ids in SITE begin with AB, and AB9 in OTHER makes five; XY stays out.
    EXPECT_EQ(all.getCount(), 5);
    all.next();
    all.next();
    // The two steps before this move off the first result, so the rewind has something to undo.
    all.rewindToFirst();
    EXPECT_TRUE(all.isFirst());
}
