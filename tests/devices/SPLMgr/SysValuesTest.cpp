#include "PoolDoubles.h"
#include "PoolFixture.h"

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "platform/LocalTime.h"
#include "platform/ManualClockC.h"
#include "platform/RegistryC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <limits>

class SysValuesTest : public PoolFixture
{
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
        m_spl = SPLMgrC::getInstance();
        ASSERT_TRUE(m_spl->init());
    }

    double sys(unsigned short id, VALUE_RELATION rel = VALUE_CURRENT)
    {
        double d = 0, s = 0;
        m_spl->getSysValue(id, d, s, SPLMgrIC::CALLER_INSIDE, rel);
        return s;
    }

    DoublesT m_doubles;
    SPLMgrC* m_spl = nullptr;
};

TEST_F(SysValuesTest, ReadsConvertEveryUnitKindToDisplayUnits)
{
    struct CaseT
    {
        unsigned short id; // a writable value of the unit kind
        SPL_UNIT unit;
        double system;
        double display;
    };
    const CaseT cases[] = {
        {11, SPL_UNIT_TEXT, 0, 0},
        {21, SPL_UNIT_ANGLE, M_PI / 2, 100.0},
        {570, SPL_UNIT_DISTANCE, 0.3048, 1.0},
        {920, SPL_UNIT_NUMBER, 12.0, 12.0},
        {59, SPL_UNIT_NUMBER2, 0.5, 0.5},
        {87, SPL_UNIT_COORDINATE, 3.048, 10.0},
        {532, SPL_UNIT_TEMPERATURE, 100.0, 212.0},
        {531, SPL_UNIT_PRESSURE, 1013.25, 1013.25 / FakeUnitsC::MMHG},
    };
    for (const CaseT& c : cases)
    {
        SPL_UNIT unit;
        bool m, r, w;
        char p;
        ASSERT_EQ(m_spl->getSysInfo(c.id, unit, m, r, w, p, SPLMgrIC::CALLER_OUTSIDE), 0);
        EXPECT_EQ(unit, c.unit) << c.id;
        if (c.unit == SPL_UNIT_TEXT)
        {
            // A text read as a number: the outputs keep what was passed.
            double d = 0, s = 42.0;
            EXPECT_EQ(m_spl->getSysValue(c.id, d, s, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 0);
            EXPECT_EQ(s, 42.0);
            EXPECT_EQ(d, 42.0);
            continue;
        }
        ASSERT_EQ(m_spl->setSysValue(c.id, c.system, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
        double d = 0, s = 0;
        EXPECT_EQ(m_spl->getSysValue(c.id, d, s, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 0) << c.id;
        EXPECT_DOUBLE_EQ(s, c.system) << c.id;
        EXPECT_NEAR(d, c.display, 1e-9) << c.id;
        // And back: a display value written with conversion lands in system units
        // (coordinates come from the display unchanged).
        if (c.unit != SPL_UNIT_COORDINATE)
        {
            ASSERT_EQ(m_spl->setSysValue(c.id, c.display, true, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
            EXPECT_NEAR(sys(c.id), c.system, 1e-9) << c.id;
        }
    }
}

TEST_F(SysValuesTest, WithoutUnitConversionsOnlySystemUnitsAreGiven)
{
    UnitConversionIC::install(nullptr);
    m_spl->setSysValue(570, 2.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    double d = 0, s = 0;
    EXPECT_EQ(m_spl->getSysValue(570, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), DEV_RC_FAILED);
    EXPECT_EQ(s, 2.0);
    EXPECT_EQ(m_spl->setSysValue(570, 9.0, true, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), DEV_RC_FAILED);
    EXPECT_EQ(sys(570), 2.0);
    EXPECT_EQ(m_spl->getSysValue(920, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0); // plain numbers need none
}

TEST_F(SysValuesTest, AccessRulesAndChangeMarks)
{
    double d = 7, s = 8;
    EXPECT_EQ(m_spl->getSysValue(200, d, s, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 5);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(s, 8);
    EXPECT_EQ(m_spl->setSysValue(1249, 1, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 5);

    // 534 is not writable from outside; inside it is.
    EXPECT_EQ(m_spl->setSysValue(534, 3.0, false, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 5);
    EXPECT_EQ(sys(534), 0.0);
    EXPECT_EQ(m_spl->setSysValue(534, 3.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
    EXPECT_EQ(sys(534), 3.0);
    ASSERT_EQ(m_spl->saveToFile(), 0);

    // Equal value, measured value, tilt: nothing marked.
    m_spl->setSysValue(534, 3.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    m_spl->setSysValue(31, 99.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    m_spl->setSysValue(61, 0.01, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    EXPECT_FALSE(m_spl->hasChanges());

    // Texts: 17 characters fit, 18 do not; the same text is marked again.
    EXPECT_EQ(m_spl->setSysAscii(913, "ABCDEFGHIJKLMNOPQ", SPLMgrIC::CALLER_OUTSIDE), 0);
    EXPECT_EQ(m_spl->setSysAscii(913, "ABCDEFGHIJKLMNOPQR", SPLMgrIC::CALLER_OUTSIDE), 2);
    char text[18] = {};
    EXPECT_EQ(m_spl->getSysAscii(913, text, SPLMgrIC::CALLER_OUTSIDE), 0);
    EXPECT_EQ(std::string(text, 17), "ABCDEFGHIJKLMNOPQ");
    ASSERT_EQ(m_spl->saveToFile(), 0);
    m_spl->setSysAscii(913, "ABCDEFGHIJKLMNOPQ", SPLMgrIC::CALLER_OUTSIDE);
    EXPECT_TRUE(m_spl->hasChanges());

    // Relation 23 on a one-slot value is the same value; on a two-slot value the other.
    m_spl->setSysValue(87, 1.5, false, SPLMgrIC::CALLER_INSIDE, VALUE_LAST_MEASUREMENT);
    EXPECT_EQ(sys(87, VALUE_CURRENT), 1.5);
    m_spl->setSysValue(32, 10.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    m_spl->setSysValue(32, 20.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_LAST_MEASUREMENT);
    EXPECT_EQ(sys(32, VALUE_CURRENT), 10.0);
    EXPECT_EQ(sys(32, VALUE_LAST_MEASUREMENT), 20.0);

    // Measured values and angles report the sensor manager's code.
    m_doubles.tmc.m_distCode = 1285;
    m_doubles.tmc.m_angleCode = 1283;
    EXPECT_EQ(m_spl->getSysValue(32, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 1285);
    EXPECT_EQ(m_spl->getSysValue(22, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 1283);
    EXPECT_EQ(m_spl->getSysValue(87, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
}

TEST_F(SysValuesTest, HorizontalAngleGoesToTheSensorManager)
{
    EXPECT_EQ(m_spl->setHzAngle(100.0, true), 0);
    EXPECT_NEAR(m_doubles.tmc.m_hz, M_PI / 2, 1e-12);
    EXPECT_EQ(sys(21), 0.0);
}

// A value that is not finite never enters a pool (it would be saved as the
// missing-value marker): refused with 2, the value as it was; the missing
// value itself, finite, is taken.
TEST_F(SysValuesTest, NotFiniteValuesNeverEnterThePools)
{
    const double inf = std::numeric_limits<double>::infinity();
    const unsigned short ids[] = {5000, 426, 531, 87, 1246};
    for (unsigned short id : ids)
        ASSERT_EQ(m_spl->setSysValue(id, 1.5, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0) << id;
    unsigned short changed = 0;
    while (m_spl->takeChanged(changed))
    {
    }
    TPLMgrC* tpl = TPLMgrC::getInstance();
    ASSERT_EQ(tpl->setData(1002, nullptr, 1.5, SPL_UNIT(2), 0, false), 0);
    for (double bad : {std::nan(""), inf, -inf})
    {
        for (unsigned short id : ids)
        {
            EXPECT_EQ(m_spl->setSysValue(id, bad, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 2) << id;
            EXPECT_NE(m_spl->setSysValue(id, bad, true, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 0) << id;
            EXPECT_EQ(sys(id), 1.5) << id;
        }
        EXPECT_EQ(m_spl->setHzAngle(bad, false), 2);
        EXPECT_EQ(tpl->setData(1002, nullptr, bad, SPL_UNIT(2), 0, false), 2);
        char* text = nullptr;
        double display = 0.0, value = 0.0;
        SPL_UNIT kind = SPL_UNIT(0);
        char precision = 0;
        tpl->getData(1002, text, display, value, kind, precision);
        EXPECT_EQ(value, 1.5);
    }
    EXPECT_FALSE(m_spl->hasChanges());
    EXPECT_EQ(m_doubles.tmc.m_hz, -1.0) << "no angle reached the sensor manager";
    EXPECT_EQ(m_spl->setSysValue(87, INVALID_DOUBLE, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
    EXPECT_EQ(sys(87), INVALID_DOUBLE);
}

TEST_F(SysValuesTest, StartValuesAndSpecialValues)
{
    char text[18] = {};
    m_spl->getSysAscii(405, text, SPLMgrIC::CALLER_INSIDE);
    EXPECT_EQ(std::string(text), "0");

    // A new instrument has measured no point: the target has no value (so
    // the programs take the station), the station its defaults. A measured
    // target is not saved: after a restart, beside a saved station, the
    // target has no value again.
    for (unsigned short id : {81, 82, 83})
        EXPECT_EQ(sys(id), INVALID_DOUBLE) << id;
    for (unsigned short id : {84, 85, 86})
        EXPECT_EQ(sys(id), 0.0) << id;
    ASSERT_EQ(m_spl->setSysValue(81, 12.5, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
    ASSERT_EQ(m_spl->setSysValue(84, 3.5, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
    EXPECT_EQ(sys(81), 12.5);
    ASSERT_EQ(m_spl->saveToFile(), 0);
    SPLMgrC::destroyInstance();
    m_spl = SPLMgrC::getInstance();
    ASSERT_TRUE(m_spl->init());
    EXPECT_EQ(sys(84), 3.5);
    EXPECT_EQ(sys(81), INVALID_DOUBLE);

    // Prism constant by prism type (status 130), relative to the standard
    // prism for every type: the query gives what value 58 reads.
    StatusPoolIC* pool = StatusPoolIC::instance();
    m_spl->setSysValue(58, 0.012, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    struct CaseT
    {
        short type;
        double read58;
        double query;
    };
    const CaseT cases[] = {{0, 0.012, 0.012},          {8, 0.012, 0.012},           {1, -0.0344, -0.0344},
                           {2, -0.0169, -0.0169},       {3, -0.0113, -0.0113},       {7, -0.0044, -0.0044},
                           {5, 0.0, 0.0}};
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(pool->setStatus(130, c.type), 0);
        EXPECT_NEAR(sys(58), c.read58, 1e-12) << c.type;
        double q = 9;
        EXPECT_EQ(m_spl->getPrismConstant(q), 0);
        EXPECT_NEAR(q, c.query, 1e-12) << c.type;
    }

    // Clock values: 10.3045 is 10:30:45, 12.31 is December 31.
    plat::SystemTimeT before = plat::getLocalTime();
    m_spl->setSysValue(560, 10.3045, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    plat::SystemTimeT t = plat::getLocalTime();
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 30);
    EXPECT_GE(t.second, 45);
    m_spl->setSysValue(561, 12.31, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    t = plat::getLocalTime();
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 31);
    EXPECT_NEAR(sys(561), 12.31, 1e-9);
    m_spl->setSysValue(562, 2030, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    EXPECT_EQ(sys(562), 2030);
    plat::setLocalTime(before);
}

// Every date and time a user can type: the entered mm.dd and hh.mmss are
// decimal fractions a double holds only nearly, so each field must come out
// exactly as typed, and a day that does not exist leaves the clock alone.
// Each setting is a durable write of the clock's offset: the day's 86,400
// times are checked in four parts of six hours, each a CTest entry of its
// own, so that they run side by side.
class ClockValuesTest : public SysValuesTest
{
protected:
    void SetUp() override
    {
        SysValuesTest::SetUp();
        plat::ClockC::install(&m_clock);
        m_before = plat::getLocalTime();
        m_start = m_before;
        m_start.year = 2024; // a leap year: 2.29 exists
        m_start.month = 6;
        m_start.day = 15;
        m_start.hour = 12;
        m_start.minute = 0;
        m_start.second = 0;
        m_start.milliseconds = 0;
    }
    void TearDown() override
    {
        plat::setLocalTime(m_before);
        plat::ClockC::install(nullptr);
        SysValuesTest::TearDown();
    }

    plat::ManualClockC m_clock;
    plat::SystemTimeT m_before{};
    plat::SystemTimeT m_start{};
};

TEST_F(ClockValuesTest, EveryDateValueSetsTheClockExactly)
{
    const int daysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
    {
        for (int day = 0; day <= 32; ++day)
        {
            char typed[32];
            std::snprintf(typed, sizeof typed, "%d.%02d", month, day);
            ASSERT_TRUE(plat::setLocalTime(m_start));
            m_spl->setSysValue(561, std::strtod(typed, nullptr), false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            plat::SystemTimeT t = plat::getLocalTime();
            bool exists = day >= 1 && day <= daysIn[month - 1];
            int wantMonth = exists ? month : 6;
            int wantDay = exists ? day : 15;
            if (t.month != wantMonth || t.day != wantDay || t.year != 2024)
                ADD_FAILURE() << typed << " gave " << t.month << "." << t.day;
            if (exists)
            {
                EXPECT_NEAR(sys(561), std::strtod(typed, nullptr), 1e-9) << typed;
            }
        }
    }
    // A time with 60 minutes or seconds, or past the day, is refused.
    for (const char* typed : {"10.6000", "10.3060", "23.99996", "24.0000"})
    {
        ASSERT_TRUE(plat::setLocalTime(m_start));
        m_spl->setSysValue(560, std::strtod(typed, nullptr), false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        plat::SystemTimeT t = plat::getLocalTime();
        EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 120000) << typed;
    }
}

// The parameter is the first of six hours.
class ClockTimesTest : public ClockValuesTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ClockTimesTest, EveryTimeValueSetsTheClockExactly)
{
    ASSERT_TRUE(plat::setLocalTime(m_start));
    int wrong = 0;
    for (int hour = GetParam(); hour < GetParam() + 6 && wrong < 20; ++hour)
    {
        for (int minute = 0; minute < 60; ++minute)
        {
            for (int second = 0; second < 60; ++second)
            {
                char typed[40];
                std::snprintf(typed, sizeof typed, "%d.%02d%02d", hour, minute, second);
                double value = std::strtod(typed, nullptr);
                m_spl->setSysValue(560, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
                plat::SystemTimeT t = plat::getLocalTime();
                if (t.hour != hour || t.minute != minute || t.second != second || t.day != 15)
                {
                    ADD_FAILURE() << typed << " gave " << t.hour << ":" << t.minute << ":" << t.second;
                    ++wrong;
                }
                else if (std::fabs(sys(560) - value) > 1e-9)
                {
                    ADD_FAILURE() << typed << " reads back " << sys(560);
                    ++wrong;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Day, ClockTimesTest, ::testing::Values(0, 6, 12, 18),
                         [](const ::testing::TestParamInfo<int>& info) { return "From" + std::to_string(info.param); });

TEST_F(PoolFixture, SerialNumberTypeAndDeviceName)
{
    uint8_t block[512] = {};
    struct CaseT
    {
        const char* serial;
        const char* name;
    };
    const CaseT cases[] = {{"35.4", "KB52_0000035"}, {"35.6", "KB52_0000036"}, {"  1234567", "KB52_1234567"}};
    for (const CaseT& c : cases)
    {
        std::memset(block, 0, sizeof block);
        std::memcpy(block, c.serial, std::strlen(c.serial));
        std::memcpy(block + 128, "TS-07 R500", 10);
        ASSERT_TRUE(DataFlashMgr::getInstance()->writeBlock(block));
        plat::RegistryC key;
        ASSERT_EQ(key.createKey(plat::RegRootT::LocalMachine, u"Ident"), plat::Rc::Ok);
        SPLMgrC::destroyInstance();
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        std::u16string name;
        ASSERT_EQ(key.queryString(u"Name", name), plat::Rc::Ok);
        EXPECT_EQ(name, std::u16string(c.name, c.name + std::strlen(c.name)));
        char type[18] = {};
        SPLMgrC::getInstance()->getSysAscii(13, type, SPLMgrIC::CALLER_OUTSIDE);
        EXPECT_EQ(std::string(type), "TS-07 R500");
        EXPECT_EQ(SPLMgrC::getInstance()->setSysValue(12, 5, false, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 5);
    }
}

TEST_F(PoolFixture, Value11IsOrlaWithoutARecordAndFactoryCopyIsRebuilt)
{
    // A default file without any record: every value starts from its registration.
    std::vector<uint8_t> empty(12800, 0);
    putLe32(empty.data() + 12768, poolCrc32(empty.data(), 12768));
    writeHost("Windows/SPLDEFAULT.conf", empty);
    SPLMgrC* spl = SPLMgrC::getInstance();
    ASSERT_TRUE(spl->init()); // the factory copy is rebuilt from FACTORYDEF.conf into the data flash
    char text[18] = {};
    spl->getSysAscii(11, text, SPLMgrIC::CALLER_INSIDE);
    EXPECT_EQ(std::string(text), "Orla");
    uint8_t block[2048];
    ASSERT_TRUE(DataFlashMgr::getInstance()->getFactoryData(block, 2048, 2048));
    auto def = readHost("Windows/FACTORYDEF.conf");
    EXPECT_TRUE(std::equal(def.begin(), def.end(), block));
    EXPECT_EQ(getLe32(block + 2044), poolCrc32(block, 256));

    // A factory value written inside reaches the data flash and the next start.
    ASSERT_EQ(spl->setSysValue(4003, 2.5, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0);
    EXPECT_EQ(spl->setSysValue(4003, 3.5, false, SPLMgrIC::CALLER_OUTSIDE, VALUE_CURRENT), 5);
    ASSERT_EQ(spl->saveToFile(), 0);
    SPLMgrC::destroyInstance();
    std::filesystem::remove(m_root.host("Windows/FACTORYDEF.conf"));
    ASSERT_TRUE(SPLMgrC::getInstance()->init());
    double d = 0, s = 0;
    SPLMgrC::getInstance()->getSysValue(4003, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    EXPECT_EQ(s, 2.5);
}

TEST_F(PoolFixture, UpdateFileAppliesOnceWhilePending)
{
    ASSERT_TRUE(SPLMgrC::getInstance()->init()); // user files from the default
    SPLMgrC::destroyInstance();
    auto record = [](unsigned short id, const char* value) {
        std::vector<uint8_t> r(32, 0);
        putLe16(r.data() + 4, id);
        std::memcpy(r.data() + 12, value, std::strlen(value));
        return r;
    };
    struct CaseT
    {
        size_t length;
        uint32_t marker;
        bool applied;
    };
    const CaseT cases[] = {{40, SPLMgrC::UPDATE_PENDING, true},
                           {31, SPLMgrC::UPDATE_PENDING, false},
                           {40, SPLMgrC::UPDATE_APPLIED, false}};
    for (const CaseT& c : cases)
    {
        auto upd = record(913, "UPDATED");
        upd.resize(c.length, 0xAB);
        writeHost("Windows/POOLUPDATE.upd", upd);
        uint8_t marker[4];
        putLe32(marker, c.marker);
        ASSERT_TRUE(DataFlashMgr::getInstance()->SetFactoryData(marker, 4, 0));
        SPLMgrC* spl = SPLMgrC::getInstance();
        spl->setSysAscii(913, "before", SPLMgrIC::CALLER_INSIDE); // not yet initialised: refused
        ASSERT_TRUE(spl->init());
        char text[18] = {};
        spl->getSysAscii(913, text, SPLMgrIC::CALLER_INSIDE);
        EXPECT_EQ(std::string(text) == "UPDATED", c.applied) << c.length;
        uint8_t now[4];
        DataFlashMgr::getInstance()->getFactoryData(now, 4, 0);
        EXPECT_EQ(getLe32(now), c.marker == SPLMgrC::UPDATE_PENDING && c.length >= 32 ? SPLMgrC::UPDATE_APPLIED
                                                                                          : c.marker);
        // Reset the value for the next case.
        spl->setSysAscii(913, "", SPLMgrIC::CALLER_INSIDE);
        ASSERT_EQ(spl->saveToFile(), 0);
        ASSERT_EQ(spl->saveToFile(), 0);
        SPLMgrC::destroyInstance();
    }
}

// The update patches only whole copies: a damaged user file keeps its wrong
// CRC (a new one would make damaged data pass), a saved one keeps a valid
// counter check, and the next start loads the patched good copy untraced.
TEST_F(PoolFixture, UpdateLeavesDamagedCopiesDamagedAndKeepsCounterChecks)
{
    SPLMgrC* spl = SPLMgrC::getInstance();
    ASSERT_TRUE(spl->init());
    spl->setSysAscii(913, "saved", SPLMgrIC::CALLER_INSIDE);
    ASSERT_EQ(spl->saveToFile(), 0); // user file 2, with its counter check
    SPLMgrC::destroyInstance();
    auto damaged = readHost("Internal Memory/System/SPLUSER1.conf");
    damaged[100] ^= 0x10;
    writeHost("Internal Memory/System/SPLUSER1.conf", damaged);

    std::vector<uint8_t> upd(32, 0);
    putLe16(upd.data() + 4, 913);
    std::memcpy(upd.data() + 12, "UPDATED", 7);
    writeHost("Windows/POOLUPDATE.upd", upd);
    uint8_t marker[4];
    putLe32(marker, SPLMgrC::UPDATE_PENDING);
    ASSERT_TRUE(DataFlashMgr::getInstance()->SetFactoryData(marker, 4, 0));
    std::vector<std::string> lines;
    plat::setDebugOutputEnabled(true);
    plat::setDebugSink([&lines](const std::string& line) { lines.push_back(line); });
    spl = SPLMgrC::getInstance();
    const bool loaded = spl->init();
    plat::setDebugSink(nullptr);
    plat::setDebugOutputEnabled(false);
    ASSERT_TRUE(loaded);
    char text[18] = {};
    spl->getSysAscii(913, text, SPLMgrIC::CALLER_INSIDE);
    EXPECT_STREQ(text, "UPDATED");
    EXPECT_EQ(readHost("Internal Memory/System/SPLUSER1.conf"), damaged);
    auto patched = readHost("Internal Memory/System/SPLUSER2.conf");
    EXPECT_TRUE(PoolFileUtiC::crcHolds(patched.data(), patched.size(), SPLMgrC::TAIL_SIZE));
    EXPECT_TRUE(PoolFileUtiC::counterCheckHolds(patched.data(), patched.size(), SPLMgrC::TAIL_SIZE));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("fails its check"), std::string::npos) << line;
}
