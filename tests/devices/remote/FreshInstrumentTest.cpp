// A fresh instrument root as the build lays it out (the data flash of a new
// instrument included), the simulated instrument behind the real device
// services, and requests written on the cable port's client end: the factory
// texts and the version, with the factory areas as laid, erased and damaged;
// the board temperature after the first poll of the battery driver (manual
// clock); the flash dump onto a new stick.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SystemUtility/VersionSlotsC.h"
#include "platform/BatteryDriverC.h"
#include "platform/ManualClockC.h"
#include "support/SimInstrumentFixture.h"

namespace
{
namespace fs = std::filesystem;

const char* const FRESH_SCENE = R"(station 0 0 0 0
orientation 0
rate 20
temperature 18
pressure 1013.25
edm-delay 0
target P 0 -100 0 0 0
)";

class FreshInstrument : public SimInstrumentFixture
{
protected:
    void TearDown() override
    {
        if (m_client >= 0)
            ::close(m_client);
        stopInstrument();
    }
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startInstrument(FRESH_SCENE));
        const InstrumentSimC::PortT* cable = m_sim.port(u"COM4:");
        ASSERT_NE(cable, nullptr);
        m_client = ::open(cable->clientPath.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(m_client, 0) << cable->clientPath;
    }
    // Writes the line with CR LF on the cable's client end; the first line
    // that comes back (with its CR LF), or what came within ten seconds.
    std::string ask(const std::string& line)
    {
        const std::string bytes = line + "\r\n";
        if (::write(m_client, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            return "(not written)";
        std::string reply;
        while (reply.find("\r\n") == std::string::npos)
        {
            pollfd p{m_client, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            char buf[256];
            const ssize_t n = ::read(m_client, buf, sizeof buf);
            if (n <= 0)
                break;
            reply.append(buf, size_t(n));
        }
        return reply;
    }
    static bool printable(const std::string& reply)
    {
        if (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0)
            return false;
        for (size_t i = 0; i + 2 < reply.size(); ++i)
            if (static_cast<unsigned char>(reply[i]) < 0x20 || static_cast<unsigned char>(reply[i]) > 0x7E)
                return false;
        return true;
    }
    short status(unsigned short id)
    {
        short v = 0;
        m_dunv->getStatus(id, v);
        return v;
    }

    int m_client = -1;
};

TEST_F(FreshInstrument, FactoryTextsArePrintableAsLaidAndEmptyWhenErasedOrDamaged)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const FwVersionT v = VersionSlotsC::buildVersion();
    char version[160];
    std::snprintf(version, sizeof version,
                  "%%F1P,0,0:0,main %d,sub %d,special %d,buildNo %d,year %d,month %d,day %d\r\n", v.main, v.sub,
                  v.special, v.build, v.year, v.month, v.day);
    ASSERT_GE(v.year, 2024) << "the build's own date, not an erased slot's zeros";

    struct CaseT
    {
        const char* request;
        std::string laid;  // the data flash of a new instrument
        std::string blank; // factory areas erased or damaged
    };
    const CaseT cases[] = {
        {"%F1Q,5004:", "%F1P,0,0:0,Total Station\r\n", "%F1P,0,0:0,\r\n"},
        {"GET/INSTRUMENT_MODEL", "Total Station\r\n", "\r\n"},
        {"%F1Q,11017:", "%F1P,0,0:0,Orla default factory data\r\n", "%F1P,0,0:0,\r\n"},
        {"%F1Q,11019:", "%F1P,0,0:0,Orla default factory block\r\n", "%F1P,0,0:0,\r\n"},
        // Seven zeros: no serial number yet, so the factory still sets it once.
        {"%F1Q,5003:", "%F1P,0,0:0,0000000\r\n", "%F1P,0,0:0,0000000\r\n"},
        // The image slot holds the running build, whatever the factory areas.
        {"%F1Q,110:", version, version},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(ask(c.request), c.laid) << c.request;

    DataFlashMgr* flash = DataFlashMgr::getInstance();
    // Erased on purpose: the factory block and the information record.
    ASSERT_TRUE(flash->erase(DataFlashMgr::FACTORY_BLOCK_OFFSET, DataFlashMgr::FACTORY_BLOCK_ERASE));
    uint8_t erased[64];
    std::memset(erased, 0xFF, sizeof erased);
    ASSERT_TRUE(flash->SetFactoryData(erased, sizeof erased, DataFlashMgr::INFO_RECORD_AT));
    for (const CaseT& c : cases)
    {
        const std::string reply = ask(c.request);
        EXPECT_EQ(reply, c.blank) << "erased: " << c.request;
        EXPECT_TRUE(printable(reply)) << c.request;
    }

    // Damaged: a control byte or one above 0x7E inside a text.
    uint8_t block[DataFlashMgr::FACTORY_BLOCK_SIZE] = {};
    std::memcpy(block, "0000000", 7);
    std::memcpy(block + DataFlashMgr::TYPE_TEXT_AT, "Total\x01Station", 13);
    std::memcpy(block + DataFlashMgr::BLOCK_TEXT_AT, "board \xA9 rev C", 13);
    ASSERT_TRUE(flash->writeBlock(block));
    const uint8_t info[] = "factory\x7F data";
    ASSERT_TRUE(flash->SetFactoryData(info, sizeof info, DataFlashMgr::INFO_RECORD_AT));
    for (const CaseT& c : cases)
    {
        const std::string reply = ask(c.request);
        EXPECT_EQ(reply, c.blank) << "damaged: " << c.request;
        EXPECT_TRUE(printable(reply)) << c.request;
    }
}

TEST_F(FreshInstrument, TheBoardTemperatureIsTheScenesAfterTheFirstPoll)
{
    // The manual clock from the start: nothing polls until the test moves it.
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(plat::BatteryDriverC::instance().isPolling());
    EXPECT_EQ(status(91), 24) << "the board's value before anyone asked";
    EXPECT_EQ(ask("%F1Q,11004:"), "%F1P,0,0:0,24,24\r\n");

    clock.advance(plat::BatteryDriverC::POLL_MS);
    EXPECT_TRUE(eventually([&] { return status(91) == 18; })) << status(91);
    EXPECT_EQ(ask("%F1Q,11004:"), "%F1P,0,0:0,18,18\r\n");
    stopInstrument();
    EXPECT_FALSE(plat::BatteryDriverC::instance().isPolling()) << "the poll ends with the device services";
    plat::ClockC::install(nullptr);
}

TEST_F(FreshInstrument, TheFlashDumpMakesTheSticksSystemFolder)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // No stick: nothing to write on, and no stick is made up.
    EXPECT_EQ(ask("%F1Q,88888,4:0,16"), "%F1P,0,4:1\r\n");
    EXPECT_FALSE(fs::exists(m_root.host("Hard Disk")));

    // A new stick: its System folder is made.
    fs::create_directories(m_root.host("Hard Disk"));
    EXPECT_EQ(ask("%F1Q,88888,4:0,16"), "%F1P,0,4:0\r\n");
    const std::string dump = m_root.host("Hard Disk/System/dataflash.bin");
    ASSERT_TRUE(fs::exists(dump));
    EXPECT_EQ(fs::file_size(dump), 16u);
    // The laid factory block lands in the dump as the flash holds it.
    EXPECT_EQ(ask("%F1Q,88888,5:532480,8"), "%F1P,0,5:0\r\n");
    std::FILE* f = std::fopen(dump.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char head[8] = {};
    EXPECT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(std::string(head, 8), std::string("0000000\0", 8));
}
} // namespace
