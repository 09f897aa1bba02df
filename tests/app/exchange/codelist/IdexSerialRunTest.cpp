// IDEX coordinates and a GSI code list received over the cable port: the
// instrument's own device services and pools on the simulator's links, a
// python3-serial client (tests/app/exchange/python/idex_serial_client.py,
// its IDEX writer and reader written from the format's description) on the
// client end, and the import driver called as the receive dialogs will call
// it, holding the serial transfer open as they do. The job files are
// checked with sqlite3's integrity check.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/online/SerialTransferDlgC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "sim/InstrumentSimC.h"
#include "support/ClockPumpC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
const char* const SITE = "SITE";

struct SentPointT
{
    std::string id;
    double e, n, h;
};

// Every job file of the root passes sqlite3's integrity check.
std::vector<std::string> integrityProblems(const TempRootC& root)
{
    std::vector<std::string> problems;
    for (const auto& entry : fs::directory_iterator(root.host("Internal Memory/DB")))
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            problems.push_back(entry.path().filename().string() + ": cannot open");
            sqlite3_close(db);
            continue;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
        {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (text == nullptr || std::string(text) != "ok")
                problems.push_back(entry.path().filename().string() + ": " + (text ? text : "?"));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return problems;
}

// The instrument on a fresh root with its resources, and the client on the
// cable port's other end.
class IdexSerialRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::copy(ORLA_RESOURCE_DIR, m_root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(m_root.host("Internal Memory/DB"));
        ASSERT_EQ(m_sim.start(), plat::Rc::Ok);
        m_cable = m_sim.port(u"COM4:");
        ASSERT_NE(m_cable, nullptr);
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
        ASSERT_EQ(devSetSysAscii(913, SITE), 0);
        ASSERT_EQ(devSetSysAscii(1011, ""), 0);
        ASSERT_EQ(devSetStatus(136, 0), 0);
    }
    void TearDown() override
    {
        if (m_reader.joinable())
            m_reader.join();
        if (m_client != nullptr)
            ::pclose(m_client);
        plat::ClockC::install(nullptr);
        FSStorageC::destroyInstance();
        EXPECT_TRUE(m_dunv->Stop());
        EXPECT_TRUE(m_dunv->Cleanup());
        CDunvInterface::DestroyInstance();
    }

    // Starts the client; its output is read on a thread of its own.
    void startClient(const std::string& args)
    {
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/exchange/python/idex_serial_client.py " +
                                    args + " 2>&1";
        m_client = ::popen(command.c_str(), "r");
        ASSERT_NE(m_client, nullptr);
        m_reader = std::thread([this] {
            char buf[512];
            while (std::fgets(buf, sizeof buf, m_client) != nullptr)
            {
                const std::string line = buf;
                if (line.rfind("waiting", 0) == 0)
                    m_clientWaiting = true;
                std::lock_guard<std::mutex> lock(m_outputLock);
                m_output += line;
            }
        });
    }
    // The client's exit status and its output.
    int finishClient()
    {
        if (m_reader.joinable())
            m_reader.join();
        const int status = ::pclose(m_client);
        m_client = nullptr;
        return status;
    }
    std::vector<SentPointT> clientPoints()
    {
        std::vector<SentPointT> points;
        std::istringstream in(m_output);
        std::string word;
        while (in >> word)
        {
            if (word != "point")
                continue;
            SentPointT p;
            in >> p.id >> p.e >> p.n >> p.h;
            points.push_back(p);
        }
        return points;
    }
    // The first line of the client, which opens the receive.
    std::string firstLine()
    {
        char line[256] = {};
        EXPECT_TRUE(eventually([&] { return m_dunv->receiveRS232Message(line, sizeof line) == 0; },
                               std::chrono::seconds(30)));
        return line;
    }
    static std::vector<std::string> storedIds()
    {
        std::vector<std::string> ids;
        FSItemIteratorC walk;
        walk.setWrapAround(false);
        walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        if (!walk.startOn(FS_CONTENT_FIXPOINT, SITE, FS_ITEM_FIXED_POINT, false, false) || walk.getCount() <= 0)
            return ids;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            std::string id;
            FSStorageC::getInstance()->getTextId(ref, id);
            ids.push_back(id);
        } while (!walk.isLast() && walk.next());
        return ids;
    }
    static void storeOldPoints()
    {
        FSJobC job;
        job.setName(SITE);
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
        for (const char* id : {"OLD1", "OLD2", "OLD3", "OLD4", "OLD5"})
        {
            FSFixedPointC p;
            p.setJobName(SITE);
            p.setPointId(id);
            p.setEasting(1.0);
            p.setNorthing(2.0);
            p.setHeight(3.0);
            ASSERT_TRUE(p.store());
        }
    }

    TempRootC m_root;
    InstrumentSimC m_sim;
    const InstrumentSimC::PortT* m_cable = nullptr;
    CDunvInterface* m_dunv = nullptr;
    FILE* m_client = nullptr;
    std::thread m_reader;
    std::mutex m_outputLock;
    std::string m_output;
    std::atomic<bool> m_clientWaiting{false};
};
}

TEST_F(IdexSerialRun, ACoordinateFileSentLineByLineBecomesTheJobsPoints)
{
    storeOldPoints();
    const std::string file = m_root.outside() + "/points.idx";
    // The receive dialog's closing when the computer named the job: its
    // line, the first reply after the computer's "c".
    const std::string closing = std::string(SITE) + ",1,40,0";
    // The dialog holds the serial transfer open from its start to its end,
    // so the computer's "c" ends the reading at once (had the "c" not come
    // through, the reader would answer "@W127" after its 10 s wait, and the
    // client would see the probe's "?" first).
    devEnterSerialTransfer();
    startClient("points '" + m_cable->clientPath + "' '" + file + "' 40 7 'closing=" + closing + "'");
    const std::string first = firstLine();
    EXPECT_EQ(first, "HEADER");
    EXPECT_EQ(idexImportAll(first.c_str(), IDEX_MASK_COORDINATES), 0);
    EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
    SerialTransferDlgC::sendJobLine(SITE, 1, static_cast<std::int32_t>(storedIds().size()), 0);
    devLeaveSerialTransfer();
    EXPECT_EQ(finishClient(), 0) << m_output;

    const std::vector<SentPointT> sent = clientPoints();
    ASSERT_EQ(sent.size(), 40u) << m_output;
    std::vector<std::string> ids;
    for (const SentPointT& p : sent)
    {
        ids.push_back(p.id);
        const auto stored = loadFixedPoint(p.id.c_str(), SITE);
        ASSERT_NE(stored, nullptr) << p.id;
        EXPECT_NEAR(stored->getEasting(), p.e, 1e-6) << p.id;
        EXPECT_NEAR(stored->getNorthing(), p.n, 1e-6) << p.id;
        EXPECT_NEAR(stored->getHeight(), p.h, 1e-6) << p.id;
    }
    // The old points went with the PROJECT block.
    EXPECT_EQ(storedIds(), ids);
    EXPECT_EQ(devGetStatusOr(188, -1), 0);
    FSStorageC::destroyInstance();
    EXPECT_TRUE(integrityProblems(m_root).empty());
}

TEST_F(IdexSerialRun, AFileCutInThePointsLeavesTheJobAsItWasAfterTheWait)
{
    storeOldPoints();
    const std::string file = m_root.outside() + "/cut.idx";
    startClient("points '" + m_cable->clientPath + "' '" + file + "' 40 9 10");
    const std::string first = firstLine();
    // The wait for the line that never comes runs on the manual clock, moved
    // once the client has sent its last line and waits itself.
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    std::uint16_t result = 0;
    std::uint64_t waited = 0;
    {
        ClockPumpC pump(clock, 500, {}, [this] { return m_clientWaiting.load(); });
        result = idexImportAll(first.c_str(), IDEX_MASK_COORDINATES);
        waited = pump.advanced();
    }
    plat::ClockC::install(nullptr);
    EXPECT_EQ(result, IDEX_RC_ABORTED);
    EXPECT_GE(waited, 10000u);
    EXPECT_EQ(finishClient(), 0) << m_output;
    EXPECT_EQ(clientPoints().size(), 10u);
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"OLD1", "OLD2", "OLD3", "OLD4", "OLD5"}));
    EXPECT_EQ(devGetStatusOr(188, -1), 0);
    FSStorageC::destroyInstance();
    EXPECT_TRUE(integrityProblems(m_root).empty());
}

TEST_F(IdexSerialRun, AGsiCodeListSentLineByLineIsStoredAndActive)
{
    CodeListFileC* list = new CodeListFileC();
    CodeListFileC::setCurrent(list);
    ASSERT_EQ(list->setName("FIELD", 1), 1);
    idexResetCodeTable();
    startClient("codes '" + m_cable->clientPath + "' 12");
    // The receive dialog: a reply per line, the store at 0x1A.
    int ended = 0;
    for (int guard = 0; ended == 0 && guard < 100; ++guard)
    {
        char line[256] = {};
        ASSERT_TRUE(eventually([&] { return m_dunv->receiveRS232Message(line, sizeof line) == 0; },
                               std::chrono::seconds(30)));
        if (line[0] == '\x1a')
        {
            ASSERT_EQ(idexStoreCodeTable(), IDEX_TABLE_OK);
            ASSERT_EQ(list->setName(list->getName(1), 1), 1);
            ASSERT_EQ(devSetSysValue(427, 5000.0, false), 0);
            sendReplyCode(SERIAL_REPLY_OK);
            ended = 1;
        }
        else if (!list->receiveLine(line))
            sendReplyCode(SERIAL_REPLY_REJECTED);
        else
            sendReplyCode(list->addReceivedCode() ? SERIAL_REPLY_OK : SERIAL_REPLY_JOB_FAILED);
    }
    EXPECT_EQ(finishClient(), 0) << m_output;
    CodeListFileC::setCurrent(nullptr);
    EXPECT_EQ(list->getCodeCount(1), 12);
    EXPECT_STREQ(list->getName(1), "FIELD");
    delete list;

    std::vector<std::string> codes;
    FSItemIteratorC walk;
    walk.setWrapAround(false);
    ASSERT_TRUE(walk.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST, true, false));
    do
    {
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        FSCodelistC code;
        ASSERT_TRUE(code.load(ref));
        codes.push_back(std::string(code.getCode()) + "=" + code.getAttributeValue(0));
    } while (!walk.isLast() && walk.next());
    ASSERT_EQ(codes.size(), 12u);
    EXPECT_EQ(codes.front(), "CODE1=V1");
    EXPECT_EQ(codes.back(), "CODE12=V12");
    EXPECT_EQ(devGetSysValueOr(427, -1), 5000.0);
    FSStorageC::destroyInstance();
    EXPECT_TRUE(integrityProblems(m_root).empty());
}
