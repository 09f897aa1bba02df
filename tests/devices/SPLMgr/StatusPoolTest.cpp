#include "PoolDoubles.h"
#include "PoolFixture.h"

#include "platform/RegistryC.h"

class StatusPoolTest : public PoolFixture
{
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        m_pool = CPLMgr::getInstance();
        ASSERT_EQ(m_pool->init(), 1);
        m_doubles.log.lines.clear();
    }

    short get(unsigned short id)
    {
        short v = -999;
        EXPECT_EQ(m_pool->getStatus(id, v), 0) << id;
        return v;
    }

    // The value of a status in user file 1 or 2 (whichever is newer).
    short saved(unsigned short id)
    {
        auto a = readHost("Internal Memory/System/CPLUSER1.conf");
        auto b = readHost("Internal Memory/System/CPLUSER2.conf");
        auto& newer = getLe32(b.data() + 8004) > getLe32(a.data() + 8004) ? b : a;
        return CPLMgr::decodeRecord(newer.data() + id * 8).value;
    }

    DoublesT m_doubles;
    CPLMgr* m_pool = nullptr;
};

TEST_F(StatusPoolTest, InstallsItselfAndKeepsStartValues)
{
    EXPECT_EQ(StatusPoolIC::instance(), m_pool);
    EXPECT_EQ(get(344), 0);
    EXPECT_EQ(get(812), 8);
    EXPECT_EQ(get(324), 1);
    EXPECT_EQ(get(189), 4);
    EXPECT_EQ(get(90), 77); // from the system utility, not the table
    unsigned short max = 0;
    bool r = false, w = false, f = false;
    EXPECT_EQ(m_pool->getStatusInfo(105, max, r, w, f), 0);
    EXPECT_EQ(max, 100);
    EXPECT_TRUE(r && w && !f);
    EXPECT_EQ(m_pool->getStatusInfo(1000, max, r, w, f), 3);
}

TEST_F(StatusPoolTest, WriteLimitsAndRefusals)
{
    struct CaseT
    {
        unsigned short id;
        short value;
        short rc;
        short after;
    };
    const CaseT cases[] = {
        {41, 7, 0, 7},        // equal to the maximum
        {41, 8, 3, 7},        // maximum + 1
        {300, -32000, 0, -32000}, // no lower bound
        {102, 2, 2, 0},       // refused by the hook
        {105, 50, 0, 50},
        {105, 60, 2, 50},
        {189, 1, 3, 4},       // read only
        {189, 4, 3, 4},       // read only, even at the value it holds
        {1000, 1, 3, 0},
        {5, 0, 3, 0},         // a status without a row: neither readable nor writable
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(m_pool->setStatus(c.id, c.value), c.rc) << c.id << " " << c.value;
        if (c.id < 1000 && c.id != 5)
        {
            EXPECT_EQ(get(c.id), c.after) << c.id;
        }
    }
}

// The count shown texts are kept by moves on with every change of a status
// that shapes them and with a load, and stands for anything else.
TEST_F(StatusPoolTest, TheShownSettingsCountMovesOnlyWithTheirChanges)
{
    struct CaseT
    {
        unsigned short id;
        short value;
        bool moves;
    };
    const CaseT cases[] = {
        {41, 1, true},   // the length unit
        {41, 1, false},  // written again at the value it holds
        {41, 8, false},  // refused: above the maximum
        {51, 4, true},   // distance decimals
        {40, 1, true},   // angle unit
        {50, 3, true},   // angle decimals
        {171, 1, true},  // Hz direction
        {300, 2, true},  // grade form
        {161, 9, false}, // an EDM state: no text depends on it
        {105, 50, false},
    };
    std::uint32_t count = 0;
    ASSERT_TRUE(m_pool->getShownSettingsGeneration(count));
    for (const CaseT& c : cases)
    {
        m_pool->setStatus(c.id, c.value);
        std::uint32_t after = 0;
        ASSERT_TRUE(m_pool->getShownSettingsGeneration(after));
        EXPECT_EQ(after != count, c.moves) << c.id << " " << c.value;
        count = after;
    }
    // A load (a restore ends with one) may change any status.
    ASSERT_EQ(m_pool->init(), 1);
    std::uint32_t loaded = 0;
    ASSERT_TRUE(m_pool->getShownSettingsGeneration(loaded));
    EXPECT_NE(loaded, count);
    // A pool without a count says so; nothing is kept by it.
    struct PlainPoolT : StatusPoolIC
    {
        short getStatus(unsigned short, short&) override { return 0; }
        short setStatus(unsigned short, short) override { return 0; }
        short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }
    } plain;
    EXPECT_FALSE(plain.getShownSettingsGeneration(count));
}

TEST_F(StatusPoolTest, HooksDriveTheHardware)
{
    struct CaseT
    {
        unsigned short id;
        short value;
        const char* line; // nullptr: nothing sent
    };
    const CaseT cases[] = {
        {30, 1, "BEEP 1"},
        {30, 3, nullptr},
        {32, 75, "BRIGHT 7"},
        {33, 100, "LEVEL33 10"}, // the answer 3 is ignored
        {36, 1, "EDM EDM,SET,EMSL:9\r\n slot 0"},
        {36, 0, "EDM EDM,SET,EMSL:0\r\n slot 0"},
        {37, 100, "EDM EDM,SET,LED1:9\r\n slot 0"},
        {37, 45, "EDM EDM,SET,LED1:4\r\n slot 0"},
        {70, 1, "PORT 115200 8 0"},
        {70, 8, nullptr}, // no baud rate for 8
        {102, 1, "SMM LP:1\r\n wait 0"},
        {105, 25, "SMM LP:1\r\n wait 0"},
        {105, 100, "SMM LP:4\r\n wait 0"},
    };
    for (const CaseT& c : cases)
    {
        m_doubles.log.lines.clear();
        m_pool->setStatus(c.id, c.value);
        if (c.line == nullptr)
            EXPECT_TRUE(m_doubles.log.lines.empty()) << c.id;
        else
            EXPECT_EQ(m_doubles.log.lines, std::vector<std::string>{c.line}) << c.id;
    }
}

TEST_F(StatusPoolTest, BackupWritesOnlyNotedChanges)
{
    // Same value again: the EDM command is sent again, nothing is noted.
    m_pool->setStatus(36, 0);
    EXPECT_EQ(m_doubles.log.lines.size(), 1u);
    auto before1 = readHost("Internal Memory/System/CPLUSER1.conf");
    auto before2 = readHost("Internal Memory/System/CPLUSER2.conf");
    EXPECT_EQ(m_pool->saveToFile(), 0);
    EXPECT_EQ(readHost("Internal Memory/System/CPLUSER1.conf"), before1);
    EXPECT_EQ(readHost("Internal Memory/System/CPLUSER2.conf"), before2);

    m_pool->setStatus(300, 11);
    m_pool->setStatus(300, 12);
    m_pool->setStatus(91, 50); // never saved
    std::vector<std::string> trace;
    plat::setDebugOutputEnabled(true);
    plat::setDebugSink([&](const std::string& line) { trace.push_back(line); });
    EXPECT_EQ(m_pool->saveToFile(), 0);
    plat::setDebugSink({});
    plat::setDebugOutputEnabled(false);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_NE(trace[0].find("BACK UP id:300 value: 12"), std::string::npos);
    EXPECT_EQ(saved(300), 12);
    EXPECT_NE(saved(91), 50);
}

TEST_F(StatusPoolTest, TemporaryOverrideIsRestoredBeforePowerOff)
{
    ASSERT_EQ(m_pool->setStatus(810, 1), 0);
    ASSERT_EQ(m_pool->setStatus(811, 2), 0);
    ASSERT_EQ(m_pool->saveToFile(), 0);
    ASSERT_EQ(m_pool->setStatus(812, 3), 0);
    ASSERT_EQ(m_pool->setStatus(40, 2), 0);
    EXPECT_EQ(get(40), 2);
    ASSERT_EQ(m_pool->saveToFile(), 0);
    EXPECT_EQ(saved(40), 0); // used, not saved

    EXPECT_EQ(m_pool->preparePowerOff(), 0);
    EXPECT_EQ(get(812), 8);
    EXPECT_EQ(get(40), 1);
    EXPECT_EQ(get(50), 2);
    EXPECT_EQ(get(55), 3);
    ASSERT_EQ(m_pool->saveToFile(), 0);
    EXPECT_EQ(saved(40), 1);
    EXPECT_EQ(saved(50), 2);
    EXPECT_EQ(saved(55), 3);
    // Nothing to restore any more.
    EXPECT_EQ(m_pool->preparePowerOff(), 0);
}

TEST_F(StatusPoolTest, StopAndRestartBackup)
{
    m_pool->setStatus(300, 5);
    EXPECT_TRUE(m_pool->stopBackup());
    EXPECT_FALSE(existsHost("Internal Memory/System/CPLUSER1.conf"));
    EXPECT_EQ(m_pool->saveToFile(), 0); // suppressed, the change is kept
    EXPECT_TRUE(m_pool->restartBackup());
    EXPECT_EQ(m_pool->saveToFile(), 0);
    EXPECT_EQ(saved(300), 5);
}

TEST_F(StatusPoolTest, DefaultTimeZoneWrittenWhenTheKeyExists)
{
    plat::RegistryC key;
    ASSERT_EQ(key.createKey(plat::RegRootT::LocalMachine, u"Time Zones"), plat::Rc::Ok);
    CPLMgr::destroyInstance();
    ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
    std::u16string zone;
    plat::RegistryC again;
    ASSERT_EQ(again.openKey(plat::RegRootT::LocalMachine, u"Time Zones"), plat::Rc::Ok);
    EXPECT_EQ(again.queryString(u"", zone), plat::Rc::Ok);
    EXPECT_EQ(zone, u"China Standard Time");
}

TEST_F(PoolFixture, StatusPoolWithoutAnyFileFailsToInit)
{
    std::filesystem::remove(m_root.host("Windows/CPLDEFAULT.conf"));
    EXPECT_EQ(CPLMgr::getInstance()->init(), 0);
    short v = 0;
    EXPECT_EQ(CPLMgr::getInstance()->getStatus(300, v), 3); // nothing readable
}
