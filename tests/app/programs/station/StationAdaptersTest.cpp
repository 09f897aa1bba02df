// The point, station, job and orientation interfaces over the program's own
// data (App adapters) and over the instrument's system values (Zeb
// adapters, through the device facade to the pools).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/programs/station/AppCoordPointAdapterC.h"
#include "app/programs/station/AppJobAdapterC.h"
#include "app/programs/station/AppStationAdapterC.h"
#include "app/programs/station/OrientationResultIC.h"
#include "app/programs/station/ZebCoordPointAdapterC.h"
#include "app/programs/station/ZebJobAdapterC.h"
#include "app/programs/station/ZebOrientationResultAdapterC.h"
#include "app/programs/station/ZebStationAdapterC.h"
#include "platform/CoreTypes.h"
#include "StationDoubles.h"

namespace
{

// Checks two families of adapters behind common interfaces. The App adapters keep their fields in
// the object, while the Zeb adapters pass each get and set on to numbered values, texts and
// statuses, which the tests plant or inspect in the installed pools. Validity, assignment and
// comparison work through the interfaces, so an object that holds its data can be filled from the
// instrument and written back to it. Result codes planted in the pools show when a read counts as
// missing.
AppCoordPointAdapterC adapterPoint(const char* id, double e, double n, double h)
{
    AppCoordPointAdapterC p;
    p.setPointId(id);
    p.setEast(e);
    p.setNorth(n);
    p.setHeight(h);
    return p;
}

TEST(StationAppAdapters, TextsAreCutToSeventeenAndNullClears)
{
    AppCoordPointAdapterC p;
    // Twenty letters go in and the cut falls after Q, the seventeenth.
    p.setPointId("ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(p.getPointId(), "ABCDEFGHIJKLMNOPQ");
    EXPECT_TRUE(p.hasValidId());
    p.setCode("CODE");
    // Null empties the id and nothing else; the code set before must survive.
    p.setPointId(nullptr);
    EXPECT_STREQ(p.getPointId(), "");
    EXPECT_STREQ(p.getCode(), "CODE");

    AppJobAdapterC job;
    job.setName("JOB-NAME-LONGER-THAN-SEVENTEEN");
    job.setSecondName("SECOND");
    EXPECT_EQ(std::strlen(job.getName()), 17u);
    EXPECT_TRUE(job.hasValidNames());
    // No time stamp was set, and the job must report that instead of giving a usable time.
    EXPECT_EQ(job.getTimeStamp().isValid(), false);

    // Copying keeps every field.
    p.setMark(3);
    AppCoordPointAdapterC copy(p);
    EXPECT_STREQ(copy.getCode(), "CODE");
    EXPECT_EQ(copy.getMark(), 3);
}

TEST(StationAppAdapters, ValidityOfPointsStationsJobsAndResults)
{
    // An asterisk makes an id invalid, while the empty id in the next check is accepted as long as
    // the coordinates are there.
    EXPECT_FALSE(adapterPoint("P*1", 1.0, 2.0, 3.0).isValid());
    EXPECT_TRUE(adapterPoint("", 1.0, 2.0, 3.0).isValid());
    EXPECT_FALSE(adapterPoint("P1", 1.0, INVALID_DOUBLE, 3.0).isValid());
    EXPECT_FALSE(AppCoordPointAdapterC().isValid());

    AppStationAdapterC station;
    station.setPointId("S1");
    station.setEast(1.0);
    station.setNorth(2.0);
    station.setHeight(3.0);
    // The id and the coordinates would do for a plain point; a station needs its instrument height
    // as well.
    EXPECT_FALSE(station.isValid()) << "no instrument height";
    station.setInstrumentHeight(1.6);
    EXPECT_TRUE(station.isValid());

    AppJobAdapterC job;
    job.setName("FIELD");
    EXPECT_FALSE(job.isValid()) << "kind 0";
    job.setKind(1);
    EXPECT_TRUE(job.isValid());
    // The kind stays 1 from here on, so the refusals come from the name. Unlike a point's id, a
    // job's name may not be empty.
    job.setName("");
    EXPECT_FALSE(job.isValid());
    job.setName("F*");
    EXPECT_FALSE(job.isValid());
}

TEST(StationAppAdapters, AssignAndEqualsGoThroughTheInterface)
{
    AppCoordPointAdapterC a = adapterPoint("P1", 1.0, 2.0, 3.0);
    AppCoordPointAdapterC b;
    b.assign(a);
    EXPECT_TRUE(b.equals(a));
    // A difference of 0.001 in one coordinate is enough to make two points unequal.
    b.setHeight(3.001);
    EXPECT_FALSE(b.equals(a));
    // Assigning an object to itself reads and writes the same text buffer, so the id must not be
    // cleared before it is copied.
    a.assign(a);
    EXPECT_STREQ(a.getPointId(), "P1");

    AppStationAdapterC s1;
    s1.setPointId("S");
    s1.setEast(1.0);
    s1.setNorth(2.0);
    s1.setHeight(3.0);
    s1.setInstrumentHeight(1.5);
    AppStationAdapterC s2;
    s2.assign(s1);
    EXPECT_TRUE(s2.equals(s1));
    s2.setInstrumentHeight(1.6);
    EXPECT_FALSE(s2.equals(s1)) << "the instrument height counts for a station";
    // A station never equals a plain point of the same coordinates.
    EXPECT_FALSE(s1.equals(adapterPoint("S", 1.0, 2.0, 3.0)));
}

class ZebAdaptersTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so codes and texts planted in one do
    // not reach the next.
    stationtest::InstalledPoolsT m_pools;
};

TEST_F(ZebAdaptersTest, ReadCodesDecideWhatIsMissing)
{
    stationtest::ValuePoolD& v = m_pools.values;
    // All four ids carry the same number, so one expected value serves whichever getter a case
    // calls.
    for (unsigned short id : {81, 84, 88, 426})
        v.put(id, 12.5);
    ZebStationAdapterC station;
    ZebCoordPointAdapterC point;
    ZebOrientationResultAdapterC orientation;
    // Which codes mean a missing value depends on the id. Code 5 does so for all four, code 8 for
    // 81 but not for 84 or 426. Codes 1283 and 1285 are nonzero, yet the value delivered with them
    // is used.
    const struct
    {
        unsigned short id;
        short code;
        bool missing;
    } cases[] = {
        {84, 0, false}, {84, 5, true}, {84, 8, false}, {88, 5, true}, {88, 1285, false},
        {81, 8, true},  {81, 5, true}, {81, 1288, true}, {81, 1292, true}, {81, 1283, false},
        {426, 5, true}, {426, 8, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " code " + std::to_string(c.code));
        v.fail(c.id, c.code);
        // Ids 84 and 81 are both eastings, the first of the station and the second of the measured
        // point, and they go through different adapters with different rules.
        const double got = c.id == 84   ? station.getEast()
                           : c.id == 88 ? station.getInstrumentHeight()
                           : c.id == 81 ? point.getEast()
                                        : orientation.getOrientation();
        EXPECT_EQ(got, c.missing ? INVALID_DOUBLE : 12.5);
        // Back to code 0, so that a case does not pass its failure on to the next one.
        v.fail(c.id, 0);
    }
    // Nothing delivered on a failure other than 5: no stale number either.
    EXPECT_EQ(station.getNorth(), INVALID_DOUBLE);
}

TEST_F(ZebAdaptersTest, TextsAndFlagsLiveInTheInstrument)
{
    stationtest::ValuePoolD& v = m_pools.values;
    ZebStationAdapterC station;
    EXPECT_EQ(station.setPointId("STATION-ID-THAT-IS-TOO-LONG"), 0);
    EXPECT_EQ(v.texts[912], "STATION-ID-THAT-I");
    // A newly built adapter finds the same id, which shows that the text lives in the pool and not
    // in the object that wrote it.
    EXPECT_STREQ(ZebStationAdapterC().getPointId(), "STATION-ID-THAT-I");
    // Counted beforehand because the null call also returns 0; the number of writes is what tells
    // it from a real one. The App adapters treat null differently and clear the text.
    const std::size_t writes = v.textWrites.size();
    EXPECT_EQ(station.setPointId(nullptr), 0);
    EXPECT_EQ(v.textWrites.size(), writes) << "a null text writes nothing";
    // The pool still holds the text, so the empty result comes from the failing read alone.
    v.textCodes[912] = 5;
    EXPECT_STREQ(station.getPointId(), "") << "cleared when the text cannot be read";

    ZebJobAdapterC job;
    v.texts[913] = "FIELD";
    // The instrument's job reports kind 1 without being given one, so a name is enough to make it
    // valid, whereas an App job starts with kind 0.
    EXPECT_EQ(job.getKind(), 1);
    EXPECT_TRUE(job.isValid());
    job.setSecondJobName("FIXED");
    EXPECT_STREQ(job.getSecondJobName(), "FIXED");

    // The flags are stored inverted.
    ZebOrientationResultAdapterC orientation;
    m_pools.statuses.values[200] = 1;
    EXPECT_FALSE(orientation.getFirstFlag());
    // Switching the flag on writes 0 over the 1 that was read as off.
    EXPECT_EQ(orientation.setFirstFlag(true), 0);
    EXPECT_EQ(m_pools.statuses.values[200], 0);
    EXPECT_TRUE(orientation.getFirstFlag());
    orientation.setSecondFlag(false);
    EXPECT_EQ(m_pools.statuses.values[221], 1);
    // The status still holds 1, which would read as off. The answer on therefore comes from the
    // failed read and not from the stored number.
    m_pools.statuses.unreadable[221] = 1;
    EXPECT_TRUE(orientation.getSecondFlag()) << "an unreadable status counts as set";
    EXPECT_EQ(orientation.getSecondResultValue(), INVALID_DOUBLE);

    // The measured point's id: the next free id of the common services, or
    // the running id as it stands without them.
    ZebCoordPointAdapterC point;
    m_pools.services.nextFreeId = "B7";
    EXPECT_STREQ(point.getPointId(), "B7");
    // The services stay uninstalled for the rest of the test, so checks that need the next free id
    // have to come before this line.
    CommonServicesIC::install(nullptr);
    v.texts[11] = "RUN5";
    EXPECT_STREQ(point.getPointId(), "RUN5");
    point.setPointId("NEW");
    EXPECT_EQ(v.texts[11], "NEW");
}

// An orientation result held in the object, for the shared operations.
class HeldOrientationResultD : public OrientationResultIC
{
public:
    // The pointer leads into the string held here and is good until the id is next set or the
    // object goes away.
    const char* getTargetPointId() const override { return m_id.c_str(); }
    double getOrientation() const override { return m_orientation; }
    double getSecondResultValue() const override { return m_second; }
    // Flags are held as they are, without the inversion of the instrument's statuses, so a flag
    // lost or turned round by assign would show.
    bool getFirstFlag() const override { return m_first; }
    bool getSecondFlag() const override { return m_secondFlag; }
    short setTargetPointId(const char* text) override
    {
        // Null clears the id here, as in the App adapters; building a std::string from a null
        // pointer would be undefined.
        m_id = text != nullptr ? text : "";
        // Nothing can be refused by a plain member, so the setters answer 0, the code for success.
        return 0;
    }
    short setOrientation(double value) override
    {
        m_orientation = value;
        return 0;
    }
    short setSecondResultValue(double value) override
    {
        m_second = value;
        return 0;
    }
    short setFirstFlag(bool on) override
    {
        m_first = on;
        return 0;
    }
    short setSecondFlag(bool on) override
    {
        m_secondFlag = on;
        return 0;
    }
    std::string m_id;
    // Both numbers start as missing, so a value that assign fails to bring over cannot pass for a
    // real one.
    double m_orientation = INVALID_DOUBLE;
    double m_second = INVALID_DOUBLE;
    bool m_first = false;
    bool m_secondFlag = false;
};

TEST_F(ZebAdaptersTest, OrientationResultsCompareWithoutTheSecondValue)
{
    ZebOrientationResultAdapterC instrument;
    m_pools.values.texts[72] = "BS1";
    m_pools.values.put(426, 1.25);
    // Through the inversion, 0 here and 1 in status 221 read as first flag on and second flag off,
    // which is what the held object must receive.
    m_pools.statuses.values[200] = 0;
    m_pools.statuses.values[221] = 1;
    EXPECT_TRUE(instrument.isValid());

    HeldOrientationResultD held;
    held.assign(instrument);
    EXPECT_EQ(held.m_id, "BS1");
    EXPECT_TRUE(held.m_first);
    EXPECT_FALSE(held.m_secondFlag);
    held.setSecondResultValue(0.001);
    EXPECT_TRUE(held.equals(instrument)) << "the second result value is not compared";
    // One differing flag is enough to end the equality; it is switched on again before the result
    // is written back.
    held.setFirstFlag(false);
    EXPECT_FALSE(held.equals(instrument));

    // A full turn is about 6.2832, so 6.3 lies just beyond it.
    m_pools.values.put(426, 6.3);
    EXPECT_FALSE(instrument.isValid()) << "beyond a full turn";
    m_pools.values.texts[72] = "B*";
    // An orientation within the turn again, which leaves the asterisk in the id as the one reason
    // for the refusal.
    m_pools.values.put(426, 1.0);
    EXPECT_FALSE(instrument.isValid());

    // Written back into the instrument.
    held.setTargetPointId("BS2");
    held.setOrientation(2.0);
    held.setFirstFlag(true);
    // In this direction assign goes through the instrument's setters: the id lands in text 72, the
    // orientation in value 426, and the first flag, being on, as 0 in status 200.
    instrument.assign(held);
    EXPECT_EQ(m_pools.values.texts[72], "BS2");
    EXPECT_EQ(m_pools.values.current(426), 2.0);
    EXPECT_EQ(m_pools.statuses.values[200], 0);
}

}  // namespace
