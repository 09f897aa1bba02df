// The serial online interface on the real job storage and pools: command
// lines through the dispatcher as the main object hands them over (with the
// channel's wired flag), the job commands read back from the job files,
// the list applications answered line by line, the statuses a list holds,
// the tolerance set of the remote data mode and the transfer time-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/online/AlnListC.h"
#include "app/online/FormConfListC.h"
#include "app/online/JobConfListC.h"
#include "app/online/SerialDispatcher.h"
#include "app/online/SerialIOApplicationC.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTolTraverseC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
using exchangetest::ExchangeFixture;

// The main object as the dispatcher uses it: only the return to the main
// menu is counted.
class MainD : public QuillIC
{
public:
    int startApplication(ApplicationC*) override { return -1; }
    int switchApplication(ApplicationC*) override { return -1; }
    int endApplication() override { return -1; }
    int returnToMain() override
    {
        ++returns;
        return 0;
    }
    ApplicationC* getTopApplication() const override { return nullptr; }
    void setDisplayRefresh(bool) override {}
    int returns = 0;
};

class SerialOnlineTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ASSERT_EQ(devSetSysAscii(913, ""), 0);
        ASSERT_EQ(devSetStatus(210, 0), 0);
        ASSERT_EQ(devSetStatus(250, 0), 0);
        rebuildSerialJobList();
    }
    void TearDown() override
    {
        getSerialTimeoutTimer().release();
        ExchangeFixture::TearDown();
    }

    // What the computer gets for the line (application started: none here).
    std::vector<std::string> send(const char* line, bool wired = true)
    {
        m_line.sent.clear();
        std::unique_ptr<ApplicationC> started(dispatchSerialCommand(line, m_main, wired));
        EXPECT_EQ(started, nullptr) << line;
        return m_line.sent;
    }
    static void storeJob(const char* name, int content)
    {
        FSJobC job;
        job.setName(name);
        ASSERT_TRUE(job.setContentType(content));
        ASSERT_TRUE(job.store());
    }
    static void storePoint(const char* job, const char* id)
    {
        FSFixedPointC p;
        p.setJobName(job);
        p.setPointId(id);
        p.setEasting(1.0);
        p.setNorthing(2.0);
        p.setHeight(3.0);
        ASSERT_TRUE(p.store());
    }
    // Jobs A, B (two points) and C, all fixed-point jobs; A current.
    void threeJobs()
    {
        storeJob("A", FS_CONTENT_FIXPOINT);
        storeJob("B", FS_CONTENT_FIXPOINT);
        storePoint("B", "P1");
        storePoint("B", "P2");
        storeJob("C", FS_CONTENT_FIXPOINT);
        ASSERT_EQ(devSetSysAscii(913, "A"), 0);
        rebuildSerialJobList();
    }
    static bool jobExists(const char* name)
    {
        FSRecordRefT ref;
        return findJobRecord(name, ref);
    }
    std::string currentJob()
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(913, text);
        return text;
    }
    // The list's answers to the lines, the first line of its start first;
    // ended: the list ended itself.
    std::vector<std::string> runList(ApplicationC& list, const std::vector<const char*>& lines, bool& ended)
    {
        m_line.sent.clear();
        ended = false;
        EXPECT_TRUE(list.start());
        for (const char* text : lines)
        {
            SerialIOEvtC event(text, true);
            CommandC* command = nullptr;
            list.handleEvent(&event, command);
            EXPECT_NE(command, nullptr) << text;
            ended = dynamic_cast<ApplCmdC*>(command) != nullptr;
            delete command;
            if (ended)
                break;
        }
        return m_line.sent;
    }
    static std::vector<std::string> tolerances(const char* job)
    {
        std::vector<std::string> out;
        FSItemIteratorC walk;
        walk.setWrapAround(false);
        if (!walk.startOn(FS_CONTENT_MEASUREMENT, job, 52, false, false) || walk.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSTolTraverseC set;
            if (set.load(ref))
                out.push_back(std::string(set.getName()) + " " + std::to_string(set.getOptionSetting()) + " " +
                              std::to_string(set.getAppId()) + " " + std::to_string(set.getCountSetting()) + " " +
                              std::to_string(set.getFirstTolerance()));
        } while (!walk.isLast() && walk.next());
        return out;
    }
    void uploadValues(double count, const char* kind)
    {
        ASSERT_EQ(devCleanTempPool(), 0);
        ASSERT_EQ(devSetTempPoolData(200, nullptr, 0.05, SPL_UNIT_DISTANCE, 3, false), 0);
        ASSERT_EQ(devSetTempPoolData(201, nullptr, 0.10, SPL_UNIT_DISTANCE, 3, false), 0);
        ASSERT_EQ(devSetTempPoolData(202, nullptr, 0.15, SPL_UNIT_DISTANCE, 3, false), 0);
        ASSERT_EQ(devSetTempPoolData(203, nullptr, count, SPL_UNIT_NUMBER, 1, false), 0);
        ASSERT_EQ(devSetTempPoolData(204, kind, 0.0, SPL_UNIT_TEXT, 0, false), 0);
        ASSERT_EQ(devSetStatus(250, 2), 0);
    }

    MainD m_main;
};

TEST_F(SerialOnlineTest, ShortLinesAndCommandsNotBuiltYet)
{
    struct CaseT
    {
        const char* line;
        std::vector<std::string> reply;
        int returns;
    };
    const CaseT cases[] = {
        // The computer's acknowledgement and an empty line: nothing.
        {"?", {}, 0},
        {"", {}, 0},
        {"\x1A", {"?"}, 0},
        {"HELLO", {"@W127"}, 0},
        {"JOB/SET/3/", {"@W127"}, 0},
        {"JOB/SET/12345", {"@W127"}, 0},
        {"A,7,1,2,", {"@W127"}, 0},
        {"APP/CONF/LIST", {"?"}, 1},
        // Job transfers without a job to send: the check fails.
        {"A,07,1,2,", {"@W127"}, 1},
        {"RCV/COORD", {"@W127"}, 1},
        // A code list that does not exist: the check fails.
        {"CODE/SND/2", {"@W127"}, 1},
        // Code-list and language commands out of range.
        {"CODE/SET/JOB/2", {"@W127"}, 1},
        {"LANG/SET/0", {"@W127"}, 1},
        // Remote stake-out has no remote hooks yet.
        {"SETOUT", {"@W127"}, 1},
    };
    for (const CaseT& c : cases)
    {
        m_main.returns = 0;
        EXPECT_EQ(send(c.line), c.reply) << c.line;
        EXPECT_EQ(m_main.returns, c.returns) << c.line;
    }
}

TEST_F(SerialOnlineTest, JobCommandsOnThreeJobs)
{
    struct CaseT
    {
        const char* line;
        std::vector<std::string> reply;
        const char* current;
    };
    const CaseT cases[] = {
        {"JOB/CONF", {"A,1,0,0"}, "A"},
        {"job/set/3", {"C,3,0,0"}, "C"},
        {"JOB/SET/2", {"B,2,2,0"}, "B"},
        // The free slot and beyond.
        {"JOB/SET/4", {"@W127"}, "A"},
        // The free slot's number names a new job, which takes its place.
        {"JOB/SET/NEW/4", {"NEW,4,0,0"}, "NEW"},
        {"JOB/SET/5", {"@W127"}, "A"},
        // A exists as number 1: not under 2; under 1 the current job's line.
        {"JOB/SET/A/2", {"@E174"}, "A"},
        {"JOB/SET/B/2", {"A,1,0,0"}, "A"},
        {"JOB/SET/X/5", {"@W127"}, "A"},
        {"JOB/ERASE/1", {"B,1,2,0"}, nullptr},
        {"JOB/ERASE/COORD/2", {"B,2,0,0"}, nullptr},
        {"JOB/ERASE/7", {"@W127"}, "A"},
    };
    for (const CaseT& c : cases)
    {
        FSStorageC::destroyInstance();
        std::filesystem::remove_all(m_root.host("Internal Memory/DB"));
        std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
        threeJobs();
        EXPECT_EQ(send(c.line), c.reply) << c.line;
        if (c.current != nullptr)
            EXPECT_EQ(currentJob(), c.current) << c.line;
    }
    EXPECT_FALSE(jobExists("X"));
}

TEST_F(SerialOnlineTest, NewJobsKeepTheirCaseAndTakeTheirPlace)
{
    storeJob("Site0", FS_CONTENT_FIXPOINT);
    rebuildSerialJobList();
    // One job: the list holds it and the free slot.
    EXPECT_EQ(send("JOB/SET/Site1/2/Me/Note"), std::vector<std::string>{"Site1,2,0,0"});
    EXPECT_TRUE(jobExists("Site1"));
    EXPECT_EQ(currentJob(), "Site1");
    std::unique_ptr<FSJobC> job = loadJob("Site1");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->getContentType(), FS_CONTENT_FIXPOINT);
    EXPECT_STREQ(job->getCreator(), "Me");
    EXPECT_STREQ(job->getNote(0), "Note");
    // A name from the line stays a job name: its file lies in the job
    // folder like every other.
    send("JOB/SET/..\\x/3");
    EXPECT_TRUE(jobExists("..\\x"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root.root()))
        if (entry.path().extension() == ".db")
            EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(m_root.host("Internal Memory/DB")))
                << entry.path();
}

TEST_F(SerialOnlineTest, ErasingObservationsLeavesAnEmptyMeasurementJob)
{
    storeJob("M", FS_CONTENT_MEASUREMENT);
    storeJob("F", FS_CONTENT_FIXPOINT);
    storePoint("F", "P1");
    ASSERT_EQ(devSetSysAscii(913, "F"), 0);
    rebuildSerialJobList();
    const int m = findJobListEntry("M");
    ASSERT_GT(m, 0);
    // By number: the job line; on the current job: reply 0.
    EXPECT_EQ(send(("JOB/ERASE/OBSERV/" + std::to_string(m)).c_str()).size(), 1u);
    ASSERT_EQ(devSetSysAscii(913, "M"), 0);
    EXPECT_EQ(send("ERASE/OBSERV"), std::vector<std::string>{"?"});
    std::unique_ptr<FSJobC> job = loadJob("M");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->getContentType(), FS_CONTENT_MEASUREMENT);
    EXPECT_EQ(currentJob(), "M");
    // ERASE/COORD on the current job: reply 0, the points gone.
    ASSERT_EQ(devSetSysAscii(913, "F"), 0);
    EXPECT_EQ(send("ERASE/COORD"), std::vector<std::string>{"?"});
    EXPECT_EQ(countJobItems("F", FS_CONTENT_FIXPOINT, 0), 0);
}

TEST_F(SerialOnlineTest, OnlyTheCableAndUsbMayErase)
{
    threeJobs();
    for (const char* line : {"JOB/CONF/ERASE", "JOB/ERASE/1", "ERASE/OBSERV", "JOB/ERASE/COORD/2", "ERASE/CODE",
                             "FORM/CONF/ERASE", "ROAD/ERASE/AXIS", "JOB/SND/COORD/2"})
        EXPECT_EQ(send(line, false), std::vector<std::string>{"@W127"}) << line;
    EXPECT_TRUE(jobExists("A") && jobExists("B") && jobExists("C"));
    EXPECT_EQ(countJobItems("B", FS_CONTENT_FIXPOINT, 0), 2);
    // Lists and reports serve every channel.
    EXPECT_EQ(send("JOB/CONF", false), std::vector<std::string>{"A,1,0,0"});
    EXPECT_EQ(send("JOB/CONF/ERASE", true), std::vector<std::string>{"?"});
    EXPECT_FALSE(jobExists("A") || jobExists("B") || jobExists("C"));
    EXPECT_EQ(getJobListSize(), 1);
}

TEST_F(SerialOnlineTest, TheJobListEndsWithTheFreeSlot)
{
    storeJob("A", FS_CONTENT_FIXPOINT);
    storeJob("B", FS_CONTENT_FIXPOINT);
    storePoint("B", "P1");
    bool ended = false;
    {
        JobConfListC list;
        EXPECT_EQ(runList(list, {"?", "?", "?"}, ended),
                  (std::vector<std::string>{"A,1,0,0", "B,2,1,0", ",3,0,0", "\x1A"}));
        EXPECT_TRUE(ended);
    }
    {
        // Any other answer ends the list with reply 0, without 0x1A.
        JobConfListC list;
        EXPECT_EQ(runList(list, {"x"}, ended), (std::vector<std::string>{"A,1,0,0", "?"}));
        EXPECT_TRUE(ended);
    }
}

TEST_F(SerialOnlineTest, AListRestoresTheStatusesItHeld)
{
    ASSERT_EQ(devSetStatus(188, 0), 0);
    ASSERT_EQ(devSetStatus(173, 1), 0);
    ASSERT_EQ(devSetStatus(171, 0), 0);
    {
        JobConfListC list;
        EXPECT_EQ(status(188), 1);
        EXPECT_EQ(status(173), 0);
        ASSERT_EQ(devSetStatus(171, 1), 0);
        ASSERT_EQ(devSetStatus(173, 1), 0);
    }
    EXPECT_EQ(status(188), 0);
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(status(171), 0);
}

TEST_F(SerialOnlineTest, FormatAndAlignmentLists)
{
    bool ended = false;
    std::vector<const char*> asks(20, "?");
    {
        FormConfListC list;
        const std::vector<std::string> lines = runList(list, asks, ended);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.front().rfind("GSI,0,1,", 0), 0u) << lines.front();
        // Index 3 (ASCII) is never listed.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        {
            const std::size_t comma = lines[i].find(',');
            EXPECT_NE(lines[i].substr(comma + 1, lines[i].find(',', comma + 1) - comma - 1), "3") << lines[i];
        }
        EXPECT_EQ(lines.back(), "\x1A");
        EXPECT_TRUE(ended);
    }
    {
        AlnListC list;
        EXPECT_EQ(runList(list, asks, ended), (std::vector<std::string>{",1,0", "\x1A"}));
        EXPECT_TRUE(ended);
    }
}

TEST_F(SerialOnlineTest, ToleranceSetUploadedInRemoteDataMode)
{
    storeJob("T", FS_CONTENT_MEASUREMENT);
    ASSERT_EQ(devSetSysAscii(913, "T"), 0);
    struct CaseT
    {
        double count;
        const char* kind;
        const char* reply;
        size_t stored;
    };
    const CaseT cases[] = {
        {7.0, "Medium", "@W127", 0},
        {-1.0, "Medium", "@W127", 0},
        {2.0, "Huge", "@W127", 0},
        {3.0, "Medium", "?", 1},
    };
    for (const CaseT& c : cases)
    {
        uploadValues(c.count, c.kind);
        m_line.sent.clear();
        handleRemoteDataRequest(11, m_main);
        EXPECT_EQ(m_line.sent, std::vector<std::string>{c.reply}) << c.count;
        EXPECT_EQ(status(250), 0);
        EXPECT_EQ(tolerances("T").size(), c.stored) << c.count;
    }
    EXPECT_EQ(tolerances("T"), std::vector<std::string>{"Uploaded 2 100 3 0.050000"});
    // Request 12 keeps the mode, any other ends it.
    ASSERT_EQ(devSetStatus(250, 2), 0);
    handleRemoteDataRequest(12, m_main);
    EXPECT_EQ(status(250), 2);
    handleRemoteDataRequest(3, m_main);
    EXPECT_EQ(status(250), 0);
}

TEST_F(SerialOnlineTest, ToleranceKindTextsAreComparedNormalized)
{
    struct CaseT
    {
        const char* text;
        const char* normalized;
    };
    const CaseT cases[] = {
        {"Medium", "Medium"},
        {"\"Low\"", "Low"},
        {"It's", "Its"},
        {"Thirteen char", "Thirteen char"},
        {"\"Thirteen\" ch", "\"Thirteen\" ch"},
        {"", ""},
    };
    for (const CaseT& c : cases)
    {
        char out[40];
        normalizeToleranceKindText(c.text, out, sizeof out);
        EXPECT_STREQ(out, c.normalized) << c.text;
    }
}

TEST_F(SerialOnlineTest, TheTimeOutFollowsStatus210)
{
    ASSERT_EQ(devSetStatus(210, 0), 0);
    restartSerialTimeoutTimer();
    EXPECT_FALSE(getSerialTimeoutTimer().isRunning());
    ASSERT_EQ(devSetStatus(210, 5), 0);
    restartSerialTimeoutTimer();
    EXPECT_TRUE(getSerialTimeoutTimer().isRunning());
    EXPECT_EQ(getSerialTimeoutTimer().getPeriod(), 5000);
    ASSERT_EQ(devSetStatus(210, 0), 0);
    restartSerialTimeoutTimer();
    EXPECT_FALSE(getSerialTimeoutTimer().isRunning());
}

TEST_F(SerialOnlineTest, TheTimeOutEndsTheApplicationWithReply1)
{
    ASSERT_EQ(devSetStatus(210, 5), 0);
    restartSerialTimeoutTimer();
    const std::int16_t id = getSerialTimeoutTimer().getId();
    ASSERT_NE(id, -1);
    SerialIOApplicationC application;
    struct CaseT
    {
        std::int16_t timer;
        bool ends;
    };
    const CaseT cases[] = {{static_cast<std::int16_t>(id + 1), false}, {id, true}};
    for (const CaseT& c : cases)
    {
        m_line.sent.clear();
        TimerEvtC event(c.timer);
        CommandC* command = nullptr;
        onSerialTimeout(application, &event, command);
        const auto* end = dynamic_cast<ApplCmdC*>(command);
        EXPECT_EQ(end != nullptr, c.ends) << c.timer;
        EXPECT_EQ(m_line.sent, c.ends ? std::vector<std::string>{"@W127"} : std::vector<std::string>{});
        delete command;
    }
    getSerialTimeoutTimer().release();
}

class SerialEraseHeldFile : public SerialOnlineTest
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        SerialOnlineTest::SetUp();
    }
    void TearDown() override
    {
        SerialOnlineTest::TearDown();
        letgovfs::uninstall();
    }
    std::string jobFile(const char* job, int contentType)
    {
        return m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(job, contentType));
    }
    static void storeMeasurement(const char* job, const char* id)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setPointId(id);
        m.setHz(0.5);
        m.setV(1.5);
        m.setSlopeDistance(12.5);
        m.setHasDistance(true);
        ASSERT_TRUE(m.store());
    }
    int jobWithBothParts();
    template <class ActionT>
    auto whileHeld(const std::string& file, const std::string& how, bool letGo, ActionT action)
    {
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, how, folder);
        EXPECT_TRUE(holder.holds()) << holder.answer();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        if (letGo)
            letgovfs::arm(std::filesystem::path(file).filename().string(),
                          [&connection, giveUps] { return connection.getBusyGiveUps() > giveUps; },
                          [&holder] { holder.release(); });
        auto result = [&] {
            ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
            return action();
        }();
        letgovfs::disarm();
        holder.release();
        EXPECT_FALSE(connection.isInTransaction());
        FSStorageC::getInstance()->endUserAction();
        return result;
    }
    std::vector<std::string> sendHeld(const std::string& line, const std::string& file, const std::string& how,
                                      bool letGo);
};

// The job D with both parts: two measurements and two fixed points; current.
// Its number in the list.
int SerialEraseHeldFile::jobWithBothParts()
{
    FSStorageC::destroyInstance();
    std::filesystem::remove_all(m_root.host("Internal Memory/DB"));
    std::filesystem::create_directories(m_root.host("Internal Memory/DB"));
    storeJob("D", FS_CONTENT_MEASUREMENT);
    storeMeasurement("D", "M1");
    storeMeasurement("D", "M2");
    storeJob("D", FS_CONTENT_FIXPOINT);
    storePoint("D", "P1");
    storePoint("D", "P2");
    EXPECT_EQ(devSetSysAscii(913, "D"), 0);
    rebuildSerialJobList();
    return findJobListEntry("D");
}

// What the computer gets for the line while another program holds the job
// file: throughout, or let go right after this program's first read gave up
// on it (what follows meets a free file).
std::vector<std::string> SerialEraseHeldFile::sendHeld(const std::string& line, const std::string& file,
                                                       const std::string& how, bool letGo)
{
    return whileHeld(file, how, letGo, [&] { return send(line.c_str()); });
}

// An erase over the line whose job file another program holds changes
// nothing and is refused (before: the held file was deleted under that
// program, or its part was taken for missing and the erase answered as done,
// with counts a failed read gave as 0); let go, the same line erases once.
TEST_F(SerialEraseHeldFile, AnEraseOfAHeldJobChangesNothingAndIsRefusedLetGoItErasesOnce)
{
    struct CaseT
    {
        const char* line; // "#" stands for D's number
        int held;
        const char* how;
        bool letGo;
        const char* after; // the answer once let go
        int erased;        // the parts gone then: 1 measurements, 2 fixed points, 3 both
    };
    const int M = FS_CONTENT_MEASUREMENT;
    const int F = FS_CONTENT_FIXPOINT;
    const CaseT cases[] = {
        {"JOB/ERASE/#", M, "exclusive", false, ",1,0,0", 3},
        {"JOB/ERASE/#", F, "exclusive", false, ",1,0,0", 3},
        {"JOB/ERASE/#", M, "exclusive", true, ",1,0,0", 3},
        {"JOB/ERASE/#", F, "exclusive", true, ",1,0,0", 3},
        // A reader of the fixed points: its file is read, not deleted, and
        // the measurements stay with it.
        {"JOB/ERASE/#", F, "read", false, ",1,0,0", 3},
        {"JOB/ERASE/COORD/#", M, "exclusive", false, "D,1,0,3", 2},
        {"JOB/ERASE/COORD/#", F, "exclusive", false, "D,1,0,3", 2},
        {"JOB/ERASE/COORD/#", M, "exclusive", true, "D,1,0,3", 2},
        {"JOB/ERASE/OBSERV/#", M, "exclusive", false, "D,1,2,0", 1},
        {"JOB/ERASE/OBSERV/#", F, "exclusive", false, "D,1,2,0", 1},
        {"JOB/ERASE/OBSERV/#", F, "exclusive", true, "D,1,2,0", 1},
        {"ERASE/COORD", M, "exclusive", false, "?", 2},
        {"ERASE/COORD", F, "exclusive", true, "?", 2},
        {"ERASE/OBSERV", M, "exclusive", true, "?", 1},
        {"ERASE/OBSERV", F, "exclusive", false, "?", 1},
    };
    for (const CaseT& c : cases)
    {
        const int n = jobWithBothParts();
        ASSERT_EQ(n, 1);
        std::string line = c.line;
        if (line.back() == '#')
            line = line.substr(0, line.size() - 1) + std::to_string(n);
        SCOPED_TRACE(line + " held " + std::to_string(c.held) + " " + c.how + (c.letGo ? " let go" : ""));
        const std::string meas = jobFile("D", M);
        const std::string fix = jobFile("D", F);
        const std::vector<std::string> measRows = sqliteRows(meas);
        const std::vector<std::string> fixRows = sqliteRows(fix);
        ASSERT_EQ(measRows.size(), 3u);
        ASSERT_EQ(fixRows.size(), 3u);

        EXPECT_EQ(sendHeld(line, c.held == M ? meas : fix, c.how, c.letGo), std::vector<std::string>{"@W127"});
        EXPECT_EQ(sqliteRows(meas), measRows);
        EXPECT_EQ(sqliteRows(fix), fixRows);
        EXPECT_EQ(currentJob(), "D");
        EXPECT_EQ(send("JOB/CONF"), std::vector<std::string>{"D,1,2,3"});

        // Let go: the same line erases once.
        EXPECT_EQ(send(line.c_str()), std::vector<std::string>{c.after});
        EXPECT_EQ(std::filesystem::exists(meas), (c.erased & 1) == 0);
        EXPECT_EQ(std::filesystem::exists(fix), (c.erased & 2) == 0);
        if ((c.erased & 1) == 0)
            EXPECT_EQ(sqliteRows(meas), measRows);
        if ((c.erased & 2) == 0)
            EXPECT_EQ(sqliteRows(fix), fixRows);
    }
}

// Coordinates the computer sends into a numbered job empty its fixed points
// first: with the measurements' file held, the job's record cannot be told
// and the receive is refused; nothing is emptied or stored again (before:
// the points were deleted and the job stored anew, the receive started).
TEST_F(SerialEraseHeldFile, AReceiveIntoAHeldJobEmptiesNothing)
{
    const int n = jobWithBothParts();
    const std::string meas = jobFile("D", FS_CONTENT_MEASUREMENT);
    const std::string fix = jobFile("D", FS_CONTENT_FIXPOINT);
    const std::vector<std::string> measRows = sqliteRows(meas);
    const std::vector<std::string> fixRows = sqliteRows(fix);
    const std::string line = "JOB/SND/COORD/" + std::to_string(n);
    m_line.sent.clear();
    const bool started = whileHeld(meas, "exclusive", false, [&] {
        std::unique_ptr<ApplicationC> receive(dispatchSerialCommand(line.c_str(), m_main, true));
        return receive != nullptr && receive->start();
    });
    EXPECT_FALSE(started);
    EXPECT_EQ(m_line.sent, std::vector<std::string>{"@W127"});
    EXPECT_EQ(sqliteRows(meas), measRows);
    EXPECT_EQ(sqliteRows(fix), fixRows);

    // Let go: the receive empties the fixed points once and starts.
    std::unique_ptr<ApplicationC> receive(dispatchSerialCommand(line.c_str(), m_main, true));
    ASSERT_NE(receive, nullptr);
    EXPECT_TRUE(receive->start());
    EXPECT_EQ(countJobItems("D", FS_CONTENT_FIXPOINT, 0), 0);
    EXPECT_EQ(sqliteRows(meas), measRows);
    EXPECT_EQ(currentJob(), "D");
    receive->stop();
}

// A job made over the line whose name a held file already carries: a lookup
// that gave up on the file is not "no such job" (a second job of the name
// would be made), nor is it the job found: the create fails, the file as it
// was; let go, the same line confirms the job.
TEST_F(SerialEraseHeldFile, ACreateWhoseLookupFailsMakesNoSecondJob)
{
    storeJob("F", FS_CONTENT_FIXPOINT);
    storePoint("F", "P1");
    ASSERT_EQ(devSetSysAscii(913, "F"), 0);
    rebuildSerialJobList();
    const std::string fix = jobFile("F", FS_CONTENT_FIXPOINT);
    const std::vector<std::string> rows = sqliteRows(fix);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(sendHeld("JOB/SET/F/1", fix, "exclusive", true), std::vector<std::string>{"@E174"});
    EXPECT_EQ(sqliteRows(fix), rows);
    // Let go: the job is there under number 1, and stays one job.
    EXPECT_EQ(send("JOB/SET/F/1"), std::vector<std::string>{"F,1,1,0"});
    EXPECT_EQ(sqliteRows(fix), rows);
}
} // namespace
