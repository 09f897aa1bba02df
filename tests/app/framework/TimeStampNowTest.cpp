// The instrument's "now": time of day from the device clock, date and year
// from system values 561 and 562, read through the device facade.
#include "app/framework/TimeStampT.h"

#include <gtest/gtest.h>

#include "devices/interface/DunvDoubles.h"

namespace {

using namespace doubles;

class ClockUtilityD : public SystemUtilityD
{
public:
    using SystemUtilityD::SystemUtilityD;
    short getTime(char& h, char& m, char& s) override
    {
        h = m_h;
        m = m_m;
        s = m_s;
        return 0;
    }
    char m_h = 0, m_m = 0, m_s = 0;
};

class DateValuesD : public SPLMgrD
{
public:
    using SPLMgrD::SPLMgrD;
    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION) override
    {
        display = 0.0;
        system = id == 561 ? m_date : id == 562 ? m_year : 0.0;
        return 0;
    }
    double m_date = 0.0, m_year = 0.0;
};

struct NowCase
{
    double date;
    double year;
    char h, m, s;
    bool valid;
    int expYear, expMonth, expDay;
};

} // namespace

TEST(TimeStampNow, BuildsTheStampFromDeviceClockAndDateValues)
{
    CallLogC log;
    ClockUtilityD util(log);
    DateValuesD spl(log);
    SystemUtilityIC::install(&util);
    SPLMgrIC::install(&spl);

    const NowCase cases[] = {
        {12.31, 2024, 23, 59, 58, true, 2024, 12, 31},   // 12.31 * 100 is 1230.99...: the 0.2 keeps day 31
        {2.29, 2000, 12, 0, 0, true, 2000, 2, 29},       // leap year
        {1.01, 1992, 0, 0, 0, true, 1992, 1, 1},         // first valid second
        {2.29, 2023, 8, 0, 0, false, 0, 0, 0},           // not a date
        {13.01, 2024, 8, 0, 0, false, 0, 0, 0},          // month out of range
        {6.15, 2036, 8, 0, 0, false, 0, 0, 0},           // year beyond the window
        {6.15, 1e12, 8, 0, 0, false, 0, 0, 0},           // wild value never wraps into range
        {6.15, 2024, 24, 0, 0, false, 0, 0, 0},          // hour out of range
    };
    for (const NowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.date) + " " + std::to_string(c.year));
        spl.m_date = c.date;
        spl.m_year = c.year;
        util.m_h = c.h;
        util.m_m = c.m;
        util.m_s = c.s;
        TimeStampT stamp;
        EXPECT_EQ(stamp.setNow(), c.valid);
        if (c.valid) {
            EXPECT_EQ(stamp.getYear(), c.expYear);
            EXPECT_EQ(stamp.getMonth(), c.expMonth);
            EXPECT_EQ(stamp.getDay(), c.expDay);
            EXPECT_EQ(stamp.getHour(), c.h);
            EXPECT_EQ(stamp.getMinute(), c.m);
            EXPECT_EQ(stamp.getSecond(), c.s);
        }
    }

    // A field out of range leaves the stamp as it was.
    TimeStampT kept = TimeStampT::fromDate(2020, 5, 10, 1, 2, 3);
    const std::uint32_t before = kept.getSeconds();
    spl.m_date = 13.01;
    EXPECT_FALSE(kept.setNow());
    EXPECT_EQ(kept.getSeconds(), before);

    SystemUtilityIC::install(nullptr);
    SPLMgrIC::install(nullptr);
}
