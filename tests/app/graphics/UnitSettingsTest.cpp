// Display unit settings over a status pool double: code tables, repair of
// stored values out of range, and the angle resolution levels per unit.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/graphics/DisplayUnitSettings.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
// In-memory status pool that the tests seed and inspect directly through its public maps. Listing
// an id in one of the two sets makes its read or write fail, so error paths can be driven per
// status.
class StatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        // The refusal returns before value is assigned, so the caller's variable keeps its old
        // content. That lets a test see whether the code above clears it.
        if (m_unreadable.count(id) != 0)
            return 26;
        // operator[] inserts a missing id with 0, so a status that was never seeded reads
        // successfully as 0.
        value = m_values[id];
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        // Counted before the refusal check, so m_writes holds attempts, failed ones included. An
        // empty map therefore proves that no write was even tried.
        ++m_writes[id];
        if (m_unwritable.count(id) != 0)
            return 3;
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        // Every id reports the full positive range of a short, and setStatus checks no range
        // either. A rejected code in these tests is thus not the double's doing.
        maximum = 32767;
        readable = writable = true;
        fixed = false;
        return 0;
    }
    std::map<unsigned short, short> m_values;
    std::map<unsigned short, int> m_writes;
    std::set<unsigned short> m_unreadable;
    std::set<unsigned short> m_unwritable;
};

class UnitSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { StatusPoolIC::install(&m_pool); }
    // Uninstalled here because m_pool is destroyed with the fixture, and the installed pointer
    // would otherwise dangle.
    void TearDown() override { StatusPoolIC::install(nullptr); }
    StatusD m_pool;
};
} // namespace

TEST_F(UnitSettingsTest, AngleCodesTranslateBothWaysAndOutOfRangeIsRepaired)
{
    struct CaseT
    {
        short stored;
        ANGLE_UNIT display;
        short storedAfter;
    };
    // Stored codes 0, 1, 2, 3 show as units 3, 2, 1, 4. Anything else, such as 200, shows as 3,
    // and the getter itself writes 0 back to status 40.
    const CaseT cases[] = {{0, 3, 0}, {1, 2, 1}, {2, 1, 2}, {3, 4, 3}, {4, 3, 0}, {-1, 3, 0}, {200, 3, 0}};
    for (const CaseT& c : cases)
    {
        m_pool.m_values[40] = c.stored;
        EXPECT_EQ(getAngleDisplayUnit(), c.display) << c.stored;
        EXPECT_EQ(m_pool.m_values[40], c.storedAfter) << c.stored;
    }
    for (ANGLE_UNIT unit = 1; unit <= 4; ++unit)
    {
        ASSERT_TRUE(setAngleDisplayUnit(unit));
        EXPECT_EQ(getAngleDisplayUnit(), unit);
    }
    // The loop above has written to the pool, so the counts must be emptied before checking that
    // refused units cause no write.
    m_pool.m_writes.clear();
    EXPECT_FALSE(setAngleDisplayUnit(0));
    EXPECT_FALSE(setAngleDisplayUnit(5));
    EXPECT_TRUE(m_pool.m_writes.empty());
}

TEST_F(UnitSettingsTest, DistanceCodesTranslateBothWaysAndOutOfRangeIsRepaired)
{
    struct CaseT
    {
        short stored;
        DIST_UNIT display;
        short storedAfter;
    };
    // The valid stored codes have a gap: 0, 1, 2 and then 7, which shows as unit 4. Codes 3 and 5
    // lie inside the gap and are repaired to 0 like the negative one.
    const CaseT cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {7, 4, 7}, {5, 1, 0}, {3, 1, 0}, {-7, 1, 0}};
    for (const CaseT& c : cases)
    {
        m_pool.m_values[41] = c.stored;
        EXPECT_EQ(getDistanceDisplayUnit(), c.display) << c.stored;
        EXPECT_EQ(m_pool.m_values[41], c.storedAfter) << c.stored;
    }
    for (DIST_UNIT unit = 1; unit <= 4; ++unit)
    {
        ASSERT_TRUE(setDistanceDisplayUnit(unit));
        EXPECT_EQ(getDistanceDisplayUnit(), unit);
    }
    // The loop ended with display unit 4, which is stored as 7.
    EXPECT_EQ(m_pool.m_values[41], 7);
    m_pool.m_writes.clear();
    EXPECT_FALSE(setDistanceDisplayUnit(5));
    // This call takes the stored code, not the display unit: 3 is a valid display unit but no
    // stored code.
    EXPECT_FALSE(writeDistanceUnitStatus(3));
    EXPECT_TRUE(m_pool.m_writes.empty());
}

TEST_F(UnitSettingsTest, UnreadableOrUnwritableStatusIsReported)
{
    m_pool.m_unreadable = {40, 41};
    EXPECT_EQ(getAngleDisplayUnit(), 0);
    EXPECT_EQ(getDistanceDisplayUnit(), 0);
    // Starts nonzero so that the 0 expected afterwards shows that the failed read cleared it.
    std::int16_t code = 5;
    EXPECT_EQ(readAngleUnitStatus(code), 26);
    EXPECT_EQ(code, 0);
    code = 5;
    EXPECT_EQ(readDistanceUnitStatus(code), 26);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(m_pool.m_writes.empty()) << "nothing is repaired without a read";

    m_pool.m_unreadable.clear();
    m_pool.m_unwritable = {41};
    EXPECT_FALSE(setDistanceDisplayUnit(2));
    m_pool.m_unwritable = {55};
    EXPECT_FALSE(writeAngleUnitStatus(1)) << "a failed resolution write fails the whole change";
    m_pool.m_unwritable.clear();
    // The same call now succeeds, which ties the failure above to status 55.
    EXPECT_TRUE(writeAngleUnitStatus(1));
}

TEST_F(UnitSettingsTest, ResolutionStaysWhenValidForTheNewUnitElseBecomesLevelOne)
{
    struct CaseT
    {
        short unit, decimals, step;
        short wantDecimals, wantStep;
    };
    // Decimals and step are judged as a pair: for unit 3, (3, 1) stays but (3, 5) becomes (2, 1).
    // Level 1 is (2, 1) for unit 3 and (4, 1) for the others.
    const CaseT cases[] = {
        // every level of every unit stays
        {0, 4, 1, 4, 1}, {0, 4, 5, 4, 5}, {0, 3, 1, 3, 1}, {1, 4, 5, 4, 5}, {1, 3, 1, 3, 1},
        {2, 4, 1, 4, 1}, {2, 4, 5, 4, 5}, {2, 3, 1, 3, 1}, {2, 5, 1, 5, 1},
        {3, 2, 1, 2, 1}, {3, 2, 5, 2, 5}, {3, 1, 1, 1, 1}, {3, 3, 1, 3, 1},
        // pairs of other units fall back to level 1
        {0, 5, 1, 4, 1}, {1, 4, 10, 4, 1}, {2, 4, 10, 4, 1}, {3, 4, 10, 2, 1}, {3, 3, 5, 2, 1},
        {0, 0, 0, 4, 1},
        // no such unit: untouched
        {4, 9, 9, 9, 9}, {-1, 5, 1, 5, 1},
    };
    for (const CaseT& c : cases)
    {
        std::int16_t d = c.decimals;
        std::int16_t s = c.step;
        adaptAngleResolution(c.unit, d, s);
        EXPECT_EQ(d, c.wantDecimals) << c.unit << " (" << c.decimals << "," << c.step << ")";
        EXPECT_EQ(s, c.wantStep) << c.unit << " (" << c.decimals << "," << c.step << ")";
    }
}

TEST_F(UnitSettingsTest, SwitchingTheAngleUnitAdaptsTheStoredResolution)
{
    m_pool.m_values = {{40, 2}, {50, 5}, {55, 1}};
    ASSERT_TRUE(writeAngleUnitStatus(0));
    EXPECT_EQ(m_pool.m_values[40], 0);
    EXPECT_EQ(m_pool.m_values[50], 4);
    EXPECT_EQ(m_pool.m_values[55], 1);
    // Going back to unit 2 does not bring back the earlier (5, 1), because (4, 1) is a level there
    // too.
    ASSERT_TRUE(writeAngleUnitStatus(2));
    EXPECT_EQ(m_pool.m_values[50], 4);
    EXPECT_EQ(m_pool.m_values[55], 1);

    // Tens of seconds (3, 1) stay in DMS; (4, 10) is no level.
    m_pool.m_values[50] = 3;
    m_pool.m_values[55] = 1;
    ASSERT_TRUE(writeAngleUnitStatus(2));
    EXPECT_EQ(m_pool.m_values[50], 3);
    EXPECT_EQ(m_pool.m_values[55], 1);
    m_pool.m_values[50] = 4;
    m_pool.m_values[55] = 10;
    // Status 40 already holds 2, so the resolution is checked even when the unit does not change.
    ASSERT_TRUE(writeAngleUnitStatus(2));
    EXPECT_EQ(m_pool.m_values[55], 1);
    m_pool.m_values[50] = 5;
    ASSERT_TRUE(writeAngleUnitStatus(3));
    EXPECT_EQ(m_pool.m_values[50], 2);
    EXPECT_EQ(m_pool.m_values[55], 1);

    m_pool.m_writes.clear();
    EXPECT_FALSE(writeAngleUnitStatus(4));
    EXPECT_FALSE(writeAngleUnitStatus(-1));
    EXPECT_TRUE(m_pool.m_writes.empty());
}
