// The job transfers of the serial interface on the real job storage, pools
// and exchange formats: a command line through the dispatcher, the started
// application and its dialog, then the computer's lines one at a time, as
// the main object hands them over; what the computer gets back, and the job
// files read back through the job engine. The IDEX passes read and write
// the fed serial line of the code-list fixture (waits on the manual clock).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CodeListFixture.h"
#include "GraphicsTestSupport.h"
#include "support/Eventually.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/DialogWdgC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/online/SerialIOApplicationC.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/online/SerialTransferDlgC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"

namespace
{
namespace fs = std::filesystem;
using codelisttest::pointFile;
using codelisttest::pointRow;

// Stands in for the main object the dispatcher needs but carries nothing out: it starts and stops
// no application. The fixture takes that role itself, keeping the dispatched application in m_app
// and calling start() and stop() from command() and end().
class TransferMainD : public QuillIC
{
public:
    int startApplication(ApplicationC*) override { return -1; }
    int switchApplication(ApplicationC*) override { return -1; }
    int endApplication() override { return -1; }
    int returnToMain() override { return 0; }
    ApplicationC* getTopApplication() const override { return nullptr; }
    void setDisplayRefresh(bool) override {}
};

using LinesT = std::vector<std::string>;

// A GSI16 word: the index, the sign and 16 characters of data.
std::string word16(const char* index, char sign, const std::string& data)
{
    // The data is padded on the left with zeros to 16 characters, so index 110001 with P1 gives
    // "110001+", 14 zeros, "P1" and a blank. Data must not be longer than 16: the unsigned
    // difference would wrap to a huge count and the string constructor would throw.
    return std::string(index) + sign + std::string(16 - data.size(), '0') + data + " ";
}

// A GSI16 point line of the id at (e, n, h) in millimetres.
std::string gsiPoint(const std::string& id, long e, long n, long h)
{
    // The sign has its own place in the word, so the digits must be the bare magnitude; a minus
    // left in them would land between the padding zeros. For -5 the word gets '-' and fifteen
    // zeros before the 5.
    auto coordinate = [](const char* index, long mm) {
        return word16(index, mm < 0 ? '-' : '+', std::to_string(mm < 0 ? -mm : mm));
    };
    return "*" + word16("110001", '+', id) + coordinate("81...0", e) + coordinate("82...0", n) +
           coordinate("83...0", h);
}

// Plays both the computer and the main object. command() dispatches and starts, line() hands over
// one line and ends the application when its answer asks for that, and both return what
// m_feed.sent collected during that call alone. m_app is the one shared state: it is null whenever
// no transfer runs, and running() reports just that.
class SerialJobTransferTest : public codelisttest::CodeListFixture
{
protected:
    void SetUp() override
    {
        CodeListFixture::SetUp();
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        ASSERT_EQ(devSetSysAscii(913, ""), 0);
        // These statuses steer the transfers, so each test starts with them at 0 and sets what it
        // needs: 136 picks the exchange (1 for the IDEX passes, 2 for LandXML), 210 is the
        // time-out in seconds, and 188, 173 and 171 are checked for being put back after a
        // transfer.
        for (unsigned short id : {210, 250, 136, 135, 188, 173, 171})
            ASSERT_EQ(devSetStatus(id, 0), 0) << id;
        // Comes after the current job was cleared, so that the list does not start from what an
        // earlier test left behind.
        rebuildSerialJobList();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with its transfer still running. It has to be
        // stopped while the storage and the serial feed of the base fixture still exist, hence
        // before the base TearDown.
        if (m_app != nullptr)
            end();
        getSerialTimeoutTimer().release();
        resetOutput();
        CodeListFixture::TearDown();
    }

    // The command line; what came back at once (the started transfer's
    // opening included).
    LinesT command(const char* line)
    {
        m_feed.sent.clear();
        // The last argument marks the line as coming over the wired channel, which the numbered
        // receives need. The result is null when the command was refused or needs no application,
        // and then only the sent lines tell what happened.
        m_app.reset(dispatchSerialCommand(line, m_main, true));
        // An application that refuses to start is dropped without stop(), since it never ran. Its
        // refusal is still in the returned lines, and running() is false afterwards.
        if (m_app != nullptr && !m_app->start())
            m_app.reset();
        return m_feed.sent;
    }
    // The computer's line to the running transfer; what came back, the
    // closing reply of an ended transfer included.
    LinesT line(const std::string& text)
    {
        m_feed.sent.clear();
        EXPECT_NE(m_app, nullptr) << text;
        if (m_app == nullptr)
            return {};
        SerialIOEvtC event(text.c_str(), true);
        CommandC* answer = nullptr;
        m_app->handleEvent(&event, answer);
        const auto* end = dynamic_cast<ApplCmdC*>(answer);
        // Worked out before the delete, because the local pointer looks into the answer object.
        // The local name also hides the method end(), which is why the call below goes through
        // this->.
        const bool ends = end != nullptr && end->getOperation() == APPL_OP_END;
        delete answer;
        // Stopping comes before the return so that a closing reply sent by stop() is still part of
        // the result. One call can therefore give the answer to the line and the closing together.
        if (ends)
            this->end();
        return m_feed.sent;
    }
    // Differs from line() in two ways: m_feed.sent is not cleared, so a test clears it first if it
    // wants to see what the key alone sent, and the answer is dropped without ending the
    // application. A transfer must be running.
    void key(std::int32_t code)
    {
        KeyEvtC event(code, 0);
        CommandC* answer = nullptr;
        m_app->handleEvent(&event, answer);
        delete answer;
    }
    // The main object ending the application.
    void end()
    {
        m_app->stop();
        m_app.reset();
    }
    bool running() const { return m_app != nullptr; }
    static unsigned short waitMask()
    {
        unsigned short mask = 0;
        getEventWaitMask(mask);
        return mask;
    }
    // The running transfer's dialog drawn: the frame's colour codes.
    std::vector<std::uint8_t> frame()
    {
        // Each step may give null: no transfer, no dialog, or a widget that is not a dialog tree.
        // All three end in one reported failure and an empty frame instead of a crash.
        auto* tree = m_app != nullptr && m_app->getTopDialog() != nullptr
                         ? dynamic_cast<DialogWdgC*>(m_app->getTopDialog()->getWidget())
                         : nullptr;
        EXPECT_NE(tree, nullptr);
        if (tree == nullptr)
            return {};
        // Passing the device context through the tree as an event is what draws the widgets into
        // m_dc; the colour codes are read from it only afterwards. The command that may come back
        // is not needed but has to be freed.
        CommandC* pass = nullptr;
        tree->passEvent(&m_dc, pass);
        delete pass;
        return gfx::frameCodes(m_dc, false, false);
    }
    void expectGolden(const char* name)
    {
        // The comparison gives a text describing the difference, empty when the 320 by 240 frame
        // matches the stored picture, so the text itself serves as the failure message.
        const std::string diff = gfx::compareGolden(name, frame(), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    // Points are named M1, M2 and so on, with distances 13.5, 14.5 and upwards, so that they can
    // be told apart in the sent lines. A count of 0 leaves a measurement job without records for a
    // test to fill itself. An ASSERT failing here leaves only this helper, not the calling test.
    static void storeMeasurements(const char* job, int count)
    {
        FSJobC j;
        j.setName(job);
        ASSERT_TRUE(j.setContentType(FS_CONTENT_MEASUREMENT));
        ASSERT_TRUE(j.store());
        for (int i = 1; i <= count; ++i)
        {
            FSMeasurementC m;
            m.setPointId(("M" + std::to_string(i)).c_str());
            m.setHz(0.5 * i);
            m.setV(1.5);
            m.setSlopeDistance(12.5 + i);
            m.setHasDistance(true);
            stored(m, 103, 0, job);
        }
    }
    static int number(const char* job)
    {
        // Numbers are positions in a list that does not follow newly stored jobs by itself, so it
        // is rebuilt before the lookup. Ask for a number after all jobs of the test are stored;
        // one taken earlier may point to another place.
        rebuildSerialJobList();
        return findJobListEntry(job);
    }
    static int fixedPoints(const char* job) { return countJobItems(job, FS_CONTENT_FIXPOINT, 0); }
    // The user format file as position 5, selected.
    void useFormat(const std::string& name, const std::string& lines)
    {
        // Format files of an earlier call go first, leaving the new file as the only user format
        // in the folder.
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            fs::remove(entry.path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // That matters because the format list built next has to find the complete file on disk.
        std::ofstream(m_root.host("Internal Memory/Formats/05-" + name + ".frt"), std::ios::binary)
            << "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N " + name + "\n\n" + lines;
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(5), 1);
    }
    // Builds the lines for both limits inclusive; point 2, for example, is P2 at 2000, 4000, 3002
    // mm. The differing coordinates keep the points distinct, and an upper limit below the lower
    // gives no lines.
    static LinesT points(int from, int to)
    {
        LinesT lines;
        for (int i = from; i <= to; ++i)
            lines.push_back(gsiPoint("P" + std::to_string(i), 1000L * i, 2000L * i, 3000L + i));
        return lines;
    }
    // Every line answered with the reply, the number of lines that were.
    int feed(const LinesT& lines, const std::string& reply)
    {
        // A line counts only if the reply is the single thing sent back. Feeding goes on after a
        // wrong answer, so the returned number shows how many went well, and lines fed after the
        // transfer has ended are each reported by line().
        int answered = 0;
        for (const std::string& l : lines)
            answered += line(l) == LinesT{reply} ? 1 : 0;
        return answered;
    }

    // Declared before m_app, so it is destroyed after it: the application was created with a
    // reference to this object.
    TransferMainD m_main;
    std::unique_ptr<ApplicationC> m_app;
};

// The fixed-point jobs around B are passed over without any line for them. Starting already sends
// the go-ahead and the first measurement, so two records need just one question mark more before
// the one that brings the end line.
TEST_F(SerialJobTransferTest, MeasurementsOfTheOneJobThatHoldsThemThenTheEndLine)
{
    storeFixedJob("A");
    storeMeasurements("B", 2);
    storeFixedJob("C");
    LinesT opening = command("RCV/OBSERV");
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0], "?");
    EXPECT_NE(opening[1].find("M1"), std::string::npos) << opening[1];
    const LinesT second = line("?");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].find("M2"), std::string::npos) << second[0];
    EXPECT_EQ(line("?"), LinesT{"\x1A"});
    EXPECT_FALSE(running());
    // Stays 0 for the ordinary layout; the IDEX selection in the test after next turns it to 1.
    EXPECT_EQ(status(135), 0);
}

// The go-ahead is sent before the search for measurements finds nothing, so the refusal is a
// second line behind it. The application then stays open until the computer's next line.
TEST_F(SerialJobTransferTest, MeasurementsOfJobsThatHoldNoneAnswerReply1)
{
    storeFixedJob("A");
    storeFixedJob("C");
    EXPECT_EQ(command("RCV/OBSERV"), (LinesT{"?", "@W127"}));
    // The next line ends it without another reply.
    EXPECT_EQ(line("?"), LinesT{});
    EXPECT_FALSE(running());
}

TEST_F(SerialJobTransferTest, MeasurementsWithIdexSelectedGoAsGsiInTheSecondLayout)
{
    storeMeasurements("B", 1);
    // Selecting IDEX for measurements is not kept: the command itself clears status 136 again and
    // sets 135, so both are read after it has been dispatched.
    ASSERT_EQ(devSetStatus(136, 1), 0);
    const LinesT opening = command("RCV/OBSERV");
    EXPECT_EQ(status(136), 0);
    EXPECT_EQ(status(135), 1);
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0], "?");
}

// Both commands must deliver the same three points and the end line; only the opening differs, a
// bare question mark or the job line of B. The unnumbered send goes through the jobs and passes
// the empty job A without a line.
TEST_F(SerialJobTransferTest, CoordinatesOneLinePerQuestionMarkWithAndWithoutNumber)
{
    storeFixedJob("A");
    storeFixedJob("B");
    for (const char* id : {"P1", "P2", "P3"})
        storePoint("B", id);
    const int b = number("B");
    struct CaseT
    {
        std::string command;
        std::string opening;
    };
    const CaseT cases[] = {{"RCV/COORD", "?"}, {"JOB/RCV/COORD/" + std::to_string(b), "B," + std::to_string(b) + ",3,3"}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.command);
        LinesT got = command(c.command.c_str());
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], c.opening);
        got.erase(got.begin());
        // The limit of six turns keeps a send that never ends from hanging the test; such a send
        // is caught by the count of four lines below, three points and the end line.
        for (int i = 0; i < 6 && running(); ++i)
        {
            const LinesT next = line("?");
            got.insert(got.end(), next.begin(), next.end());
        }
        ASSERT_EQ(got.size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(got[static_cast<std::size_t>(i)].find("P" + std::to_string(i + 1)), std::string::npos) << got[i];
        EXPECT_EQ(got[3], "\x1A");
        EXPECT_FALSE(running());
    }
}

// A send leaves the jobs as they are, so one number serves all cases. Only the computer's "c" is
// confirmed with a question mark; any other line that is not an acknowledgement ends the send
// silently.
TEST_F(SerialJobTransferTest, TheEndOfASendByTheComputerOrTheOperator)
{
    storeFixedJob("B");
    storePoint("B", "P1");
    storePoint("B", "P2");
    const std::string send = "JOB/RCV/COORD/" + std::to_string(number("B"));
    struct CaseT
    {
        const char* what;
        bool escape;
        const char* line;
        LinesT closing;
    };
    const CaseT cases[] = {
        {"c from the computer", false, "c", {"?"}},
        {"any other line", false, "x", {}},
        {"escape, then a question mark", true, "?", {"@W127"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(command(send.c_str()).size(), 1u);
        if (c.escape)
        {
            // Escape must send nothing by itself: the computer expects one answer to each of its
            // lines, so the refusal waits until its next line comes.
            m_feed.sent.clear();
            key(KEY_ESC);
            EXPECT_EQ(m_feed.sent, LinesT{});
            EXPECT_TRUE(running());
        }
        EXPECT_EQ(line(c.line), c.closing);
        EXPECT_FALSE(running());
    }
}

TEST_F(SerialJobTransferTest, ANegativeAcknowledgementInCadModeSendsTheLineAgainSixtyTimes)
{
    useFormat("Apa CAD test", "$1213000\"JOB HEADER\"\n$1113000\"JOB\"\n$1118000\"COR\";00103\n"
                              "$1111000\"STA %.0f\"00800000433;00103\n$1112000\"COD\";00103\n"
                              "$1110000\"MEA %s %.0f\"0110000001100800000312;00103\n");
    // Creates the measurement job without records, as the corrections, the station and one
    // measurement are stored by hand below.
    storeMeasurements("B", 0);
    FSCorrectionsC corrections;
    stored(corrections, 103, 0, "B");
    FSStationC station;
    station.setPointId("ST");
    stored(station, 103, 0, "B");
    FSMeasurementC m;
    m.setPointId("P1");
    m.setHz(0.5);
    m.setV(1.5);
    m.setSlopeDistance(12.5);
    m.setHasDistance(true);
    stored(m, 103, 0, "B");
    const LinesT opening = command(("JOB/RCV/OBSERV/" + std::to_string(number("B"))).c_str());
    ASSERT_EQ(opening.size(), 1u) << "the job line";
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_CAD);
    // In this mode the byte 0x06 acknowledges a line and asks for the next, and 0x15 refuses it.
    // The answer is kept as the pattern that each repetition has to match exactly.
    const LinesT first = line("\x06");
    ASSERT_EQ(first.size(), 1u);
    // 59 refusals send the same line again, the 60th ends the transfer.
    for (int i = 1; i < 60; ++i)
        ASSERT_EQ(line("\x15"), first) << i;
    EXPECT_EQ(line("\x15"), LinesT{"?"});
    EXPECT_FALSE(running());
    // The handshake mode is shared state outside the application, so the end of the transfer has
    // to put it back or the next one would start in CAD mode.
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_PLAIN);
}

TEST_F(SerialJobTransferTest, ReceivedPointsAreCommittedEveryFiveHundredAndAtTheEnd)
{
    struct CaseT
    {
        const char* end;
        LinesT closing;
        int points;
    };
    // The computer was told the first thousand were stored: they stay.
    const CaseT cases[] = {{"\x1A", {"?"}, 1200}, {"c", {"?"}, 1000}, {"Z,end", {"?"}, 1000}};
    // Of the 1200 points, commits fall at 500 and 1000, leaving 200 in the open transaction. The
    // end mark 0x1A commits those too, giving 1200, while "c" or an unknown line rolls them back
    // to 1000. The jobs are deleted for each case so that the counts start from zero.
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.end[0] == 0x1A ? "0x1A" : c.end);
        deleteAllJobs();
        storeFixedJob("A");
        ASSERT_EQ(command("SND/COORD"), LinesT{"?"});
        EXPECT_EQ(feed(points(1, 1200), "?"), 1200);
        EXPECT_EQ(line(c.end), c.closing);
        EXPECT_FALSE(running());
        EXPECT_EQ(fixedPoints("A"), c.points);
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    }
    EXPECT_EQ(pointIds("A").front(), "P1");
}

TEST_F(SerialJobTransferTest, TheNumberedReceiveErasesItsJobFirstTheOtherAddsToTheFirst)
{
    storeFixedJob("A");
    storePoint("A", "OLD1");
    storeFixedJob("B");
    storePoint("B", "OLD2");
    storePoint("B", "OLD3");
    const int a = number("A");
    const int b = number("B");
    // The receive without a number goes to the first job of the list, so the second half of the
    // test rests on A standing before B.
    ASSERT_LT(a, b);
    const std::string send = "JOB/SND/COORD/" + std::to_string(b);
    const LinesT opening = command(send.c_str());
    EXPECT_EQ(fixedPoints("B"), 0) << "erased before the first line";
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0].substr(0, 2), "B,");
    EXPECT_EQ(feed(points(1, 2), "?"), 2);
    const LinesT closing = line("\x1A");
    ASSERT_EQ(closing.size(), 1u);
    // The closing job line is built anew after the commit and shows the two points received, not
    // the empty job of the opening. The number is looked up again because storing may have changed
    // the list.
    EXPECT_EQ(closing[0], "B," + std::to_string(number("B")) + ",2,0");
    EXPECT_EQ(pointIds("B"), (LinesT{"P1", "P2"}));

    // Without a number the first job takes them, beside what it holds; an
    // id it holds already is stored once more (no question on the line).
    ASSERT_EQ(command("SND/COORD"), LinesT{"?"});
    EXPECT_EQ(feed({gsiPoint("OLD1", 5000, 6000, 7000), gsiPoint("N1", 1, 2, 3)}, "?"), 2);
    EXPECT_EQ(line("\x1A"), LinesT{"?"});
    // The order is that of storing: the old record, its second copy from the line, then the new
    // point. B still holds its two points, so the unnumbered receive touched A alone.
    EXPECT_EQ(pointIds("A"), (LinesT{"OLD1", "OLD1", "N1"}));
    EXPECT_EQ(fixedPoints("B"), 2);
}

TEST_F(SerialJobTransferTest, TheNumberedReceiveIsTheCablesOnly)
{
    storeFixedJob("A");
    storePoint("A", "KEEP");
    m_feed.sent.clear();
    // Goes to the dispatcher directly because command() passes the wired flag as true. Without
    // that flag the refusal comes before the erase, which the kept point proves.
    std::unique_ptr<ApplicationC> refused(dispatchSerialCommand("JOB/SND/COORD/1", m_main, false));
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(m_feed.sent, LinesT{"@W127"});
    EXPECT_EQ(pointIds("A"), LinesT{"KEEP"});
}

TEST_F(SerialJobTransferTest, AFullStorageEndsTheReceptionWithReply4)
{
    struct CaseT
    {
        const char* what;
        int fedBefore;
        bool markFull;
    };
    // Found full at the commit after the 500th point (the new transaction
    // is empty), or a store refused with 100 points in the open one.
    const CaseT cases[] = {{"full at the commit", 499, false}, {"a store refused", 600, true}};
    // Both cases end with 500 points by different ways. With 499 fed, the next point completes the
    // first block, which is committed before the full memory is noticed. With 600 fed, point 601
    // is refused and the 100 uncommitted points are rolled back.
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        deleteAllJobs();
        storeFixedJob("A");
        ASSERT_EQ(command("SND/COORD"), LinesT{"?"});
        EXPECT_EQ(feed(points(1, c.fedBefore), "?"), c.fedBefore);
        // The job files now fill the job memory.
        const fs::path pad = m_root.host("Internal Memory/DB/job-pad-99.db");
        // The file has to exist before it can be resized; the temporary stream creates and closes
        // it. Stretching it to the size limit fills the job memory without storing that much data.
        std::ofstream(pad) << "padding";
        fs::resize_file(pad, FSStorageC::getInstance()->getDatabase().getSizeLimit());
        // Between point 501 and point 999 no block commit falls due, so the full state is set
        // directly to have the very next store refused.
        if (c.markFull)
            FSStorageC::getInstance()->setMemoryFull(true);
        EXPECT_EQ(line(points(c.fedBefore + 1, c.fedBefore + 1)[0]), LinesT{"@E174"}) << "one answer";
        EXPECT_FALSE(running());
        EXPECT_TRUE(FSStorageC::getInstance()->isMemoryFull());
        // The padding file and the flag both have to go before the next case, which otherwise
        // would find the storage full from its start.
        fs::remove(pad);
        FSStorageC::getInstance()->setMemoryFull(false);
        EXPECT_EQ(fixedPoints("A"), 500) << "the points committed before stay";
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    }
}

// A computer in lock-step sends its next line on each answer: a line the
// job cannot hold ends the receive with one answer, never a second at the
// close, and nothing of the open transaction stays.
TEST_F(SerialJobTransferTest, ALineTheJobCannotHoldIsAnsweredOnceAndEndsTheReceive)
{
    const std::string n = word16("82...0", '+', "2000");
    struct CaseT
    {
        const char* what;
        bool numbered;
        std::string bad;
    };
    // The last digit of the word index gives the unit, so "81...9" differs from an accepted word
    // in that digit only. The huge value uses digit 0, millimetres: 9990000000000000 mm is 9.99e12
    // m and just fits the 16 characters.
    const CaseT cases[] = {
        {"unit digit 9", false, "*" + word16("110001", '+', "BAD9") + word16("81...9", '+', "1000") + n},
        {"9.99e12 m", false, "*" + word16("110001", '+', "HUGE") + word16("81...0", '+', "9990000000000000") + n},
        {"unit digit 9, numbered", true, "*" + word16("110001", '+', "BAD9") + word16("81...9", '+', "1000") + n},
        {"9.99e12 m, numbered", true,
         "*" + word16("110001", '+', "HUGE") + word16("81...0", '+', "9990000000000000") + n},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        deleteAllJobs();
        storeFixedJob("A");
        const std::string send = c.numbered ? "JOB/SND/COORD/" + std::to_string(number("A")) : "SND/COORD";
        ASSERT_EQ(command(send.c_str()).size(), 1u);
        EXPECT_EQ(feed(points(1, 2), "?"), 2);
        EXPECT_EQ(line(c.bad), LinesT{"@W127"});
        EXPECT_FALSE(running());
        // The two good points before the bad line were answered but not yet committed, so they go
        // with it.
        EXPECT_EQ(fixedPoints("A"), 0);
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    }
    // A metre-sized value of the same words is taken: the refusal is the
    // unit's and the size's, not the word's.
    deleteAllJobs();
    storeFixedJob("A");
    ASSERT_EQ(command("SND/COORD"), LinesT{"?"});
    EXPECT_EQ(line("*" + word16("110001", '+', "OK8") + word16("81...8", '+', "1000") + n), LinesT{"?"});
    // 999000000000 mm is 9.99e8 m, ten thousand times less than the refused value, and is still
    // accepted. This bounds the size limit from below.
    EXPECT_EQ(line("*" + word16("110001", '+', "BIG") + word16("81...0", '+', "999000000000") + n), LinesT{"?"});
    EXPECT_EQ(line("\x1A"), LinesT{"?"});
    EXPECT_EQ(pointIds("A"), (LinesT{"OK8", "BIG"}));
}

TEST_F(SerialJobTransferTest, CadPointLinesAndAWrongChecksum)
{
    useFormat("Apa CAD points", "$1213000\"JOB HEADER\"\n");
    storeFixedJob("A");
    ASSERT_EQ(devSetSysAscii(913, "A"), 0);
    rebuildSerialJobList();
    const LinesT opening = command("A,07,1,2,");
    EXPECT_EQ(opening, LinesT{"\x06,R,"});
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_CAD);
    // The checksum character is 32 plus the byte sum modulo 64.
    auto framed = [](std::string text) {
        // Taken over the whole text including its last comma. For "G,C2,1,2,3," the bytes add up
        // to 558, which leaves 46 modulo 64; plus 32 that is 78, the character N. The result lies
        // between 32 and 95 and is thus printable.
        int sum = 0;
        for (char c : text)
            sum = (sum + static_cast<unsigned char>(c)) % 64;
        return text + static_cast<char>(sum + 32) + ",";
    };
    EXPECT_EQ(line(framed("G,C1,100.5,200.25,3.0,")), LinesT{"\x06,R,"});
    std::string broken = framed("G,C2,1,2,3,");
    // The checksum is the last character but one, before the closing comma. It becomes an
    // exclamation mark, or a quotation mark if it was one already, so that it is wrong whatever
    // the right value was.
    broken[broken.size() - 2] = broken[broken.size() - 2] == '!' ? '"' : '!';
    EXPECT_EQ(line(broken), LinesT{"\x15,!,"}) << "one answer";
    EXPECT_FALSE(running());
    EXPECT_EQ(pointIds("A"), LinesT{}) << "the open transaction rolled back";
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_PLAIN);
}

TEST_F(SerialJobTransferTest, EscapeDuringAReceiveEndsItAtTheNextLine)
{
    storeFixedJob("A");
    const std::string send = "JOB/SND/COORD/" + std::to_string(number("A"));
    ASSERT_EQ(command(send.c_str()).size(), 1u);
    EXPECT_EQ(feed(points(1, 3), "?"), 3);
    m_feed.sent.clear();
    key(KEY_ESC);
    EXPECT_EQ(m_feed.sent, LinesT{});
    // The fourth point is not stored but answered with the refusal. The three before it were never
    // committed, so the job ends up empty.
    EXPECT_EQ(line(points(4, 4)[0]), LinesT{"@W127"});
    EXPECT_FALSE(running());
    EXPECT_EQ(fixedPoints("A"), 0);
}

TEST_F(SerialJobTransferTest, ASilentComputerTimesOutAndTheStatusesComeBack)
{
    storeFixedJob("A");
    ASSERT_EQ(devSetStatus(210, 5), 0);
    ASSERT_EQ(devSetStatus(173, 1), 0);
    ASSERT_EQ(devSetStatus(171, 1), 0);
    ASSERT_EQ(command("SND/COORD"), LinesT{"?"});
    // A running transfer sets 188 to 1 and 173 to 0; the values from before, 0 and 1, must be back
    // once it has ended.
    EXPECT_EQ(status(188), 1);
    EXPECT_EQ(status(173), 0);
    EXPECT_EQ(feed(points(1, 2), "?"), 2);
    const EventTimerT& timer = getSerialTimeoutTimer();
    ASSERT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getPeriod(), 5000);
    // The device timer fires after 5 s of the manual clock, not before.
    const unsigned short savedMask = waitMask();
    // With only the timer bit in the mask, the wait below cannot be answered by another event. The
    // mask is shared with the rest of the program and is therefore put back after the check.
    setEventWaitMask(WAIT_BIT_TIMER);
    auto fired = [] {
        bool ready[8] = {};
        devWaitOnEvent(0, ready);
        return ready[7];
    };
    // 4990 ms plus 10 ms is exactly the period of 5000. The second check is polled, as the event
    // need not be ready in the same instant the clock reaches it.
    m_clock.advance(4990);
    EXPECT_FALSE(fired());
    m_clock.advance(10);
    EXPECT_TRUE(eventually(fired));
    setEventWaitMask(savedMask);
    m_feed.sent.clear();
    // The event is handed over by hand, as the main object would do it, and must carry this
    // timer's id: the application ignores other timers. Its answer only asks for the end, so the
    // test has to call end() itself afterwards.
    TimerEvtC event(timer.getId());
    CommandC* answer = nullptr;
    m_app->handleEvent(&event, answer);
    ASSERT_NE(dynamic_cast<ApplCmdC*>(answer), nullptr);
    delete answer;
    end();
    EXPECT_EQ(m_feed.sent, LinesT{"@W127"});
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(status(188), 0);
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(status(171), 1);
    EXPECT_EQ(fixedPoints("A"), 0);
    EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
}

TEST_F(SerialJobTransferTest, IdexSendOfAFixedPointJobInOnePass)
{
    storeFixedJob("A");
    storePoint("A", "P1");
    storePoint("A", "P2");
    ASSERT_EQ(devSetStatus(136, 1), 0);
    const LinesT opening = command(("JOB/RCV/COORD/" + std::to_string(number("A"))).c_str());
    EXPECT_EQ(opening, LinesT{"A," + std::to_string(number("A")) + ",2,0"});
    EXPECT_EQ(status(188), 1);
    // Unlike the line-by-line sends, the whole file goes out within one handed-over line, and the
    // acknowledgements are read from the serial line itself. They must be queued beforehand; 400
    // is simply more than this small file uses.
    m_feed.queue.assign(400, "?");
    const LinesT file = line("?");
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file.front(), "HEADER");
    EXPECT_EQ(file.back(), "\x1A");
    int rows = 0;
    for (const std::string& l : file)
        rows += l.find("\"P1\"") != std::string::npos || l.find("\"P2\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(rows, 2);
    // Acknowledgements left over must not be read as input by what follows. The next handed-over
    // line then closes the transfer without a reply.
    m_feed.queue.clear();
    EXPECT_EQ(line("?"), LinesT{});
    EXPECT_FALSE(running());
    EXPECT_FALSE(isLineAcknowledgement());
}

TEST_F(SerialJobTransferTest, IdexReceiveStoresTheFileOrWaitsForTwoCancelLines)
{
    storeFixedJob("A");
    ASSERT_EQ(devSetStatus(136, 1), 0);
    const int a = number("A");
    const std::string send = "JOB/SND/COORD/" + std::to_string(a);
    struct CaseT
    {
        const char* what;
        LinesT file;
        bool full;
        LinesT closing;
    };
    LinesT whole = pointFile({pointRow(1, "I1", 1, 2, 3), pointRow(2, "I2", 4, 5, 6)});
    whole.push_back("\x1A");
    // The full memory refuses the rows; after reply 4 the computer sends
    // its two "c" lines.
    LinesT refused = pointFile({pointRow(1, "J1", 1, 2, 3)});
    refused.push_back("\x1A");
    const CaseT cases[] = {
        {"a whole file", whole, false, {"A," + std::to_string(a) + ",2,0"}},
        {"a full job memory", refused, true, {"@E174", "?", "?"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(command(send.c_str()).size(), 1u) << "the job line";
        EXPECT_EQ(status(188), 1);
        // Set after the command so that the transfer opens normally and the refusal falls on the
        // rows of the file.
        FSStorageC::getInstance()->setMemoryFull(c.full);
        // Only the first line of the file is handed over by the test; the reader fetches the
        // others from the queue. The two cancel lines are queued in both cases, but a whole file
        // ends before them, and the queue is emptied afterwards.
        m_feed.queue.assign(c.file.begin() + 1, c.file.end());
        m_feed.queue.push_back("c");
        m_feed.queue.push_back("c");
        LinesT got;
        {
            // The pass waits on the manual clock inside a single call, so something has to move
            // that clock meanwhile. The block ends the pump before anything is checked.
            entry::ClockPumpC pump(m_clock, 500, [] { return false; });
            got = line(c.file.front());
        }
        m_feed.queue.clear();
        FSStorageC::getInstance()->setMemoryFull(false);
        EXPECT_FALSE(running());
        // A "?" for each line the reader fetched (after the first), then the
        // closing.
        ASSERT_GE(got.size(), c.file.size() - 1 + c.closing.size()) << ::testing::PrintToString(got);
        // Everything in front of the closing must be a question mark. The size check above makes
        // sure this difference is not negative before it is used to move the iterators.
        const long asked = static_cast<long>(got.size() - c.closing.size());
        EXPECT_EQ(LinesT(got.begin(), got.begin() + asked), LinesT(static_cast<std::size_t>(asked), "?"));
        EXPECT_EQ(LinesT(got.begin() + asked, got.end()), c.closing);
        // What the failed transfer brought is rolled back: the job keeps the file's points.
        EXPECT_EQ(pointIds("A"), (LinesT{"I1", "I2"}));
        EXPECT_EQ(status(188), 0);
    }
}

TEST_F(SerialJobTransferTest, LandXmlSentInPortionsAndReceivedBack)
{
    storeFixedJob("A");
    for (const char* id : {"X1", "X2", "X3"})
        storePoint("A", id);
    ASSERT_EQ(devSetStatus(136, 2), 0);
    const LinesT opening = command(("JOB/RCV/COORD/" + std::to_string(number("A"))).c_str());
    ASSERT_EQ(opening.size(), 1u) << "the job line";
    // Each portion is one message; the computer answers each of its lines.
    std::string document;
    LinesT portions;
    for (int i = 0; i < 500 && running(); ++i)
    {
        const LinesT got = line("?");
        for (const std::string& p : got)
        {
            portions.push_back(p);
            // The end mark belongs to the transfer, not to the document. Messages come without
            // their line ending, so it is added again, which also guarantees that the splitting
            // loop further down leaves no rest behind.
            if (p != "\x1A")
                document += p + "\r\n";
        }
    }
    EXPECT_FALSE(running());
    ASSERT_FALSE(portions.empty());
    EXPECT_EQ(portions.back(), "\x1A");
    // A search backwards from position 0 can match only at the very start, so this tests the
    // prefix without scanning the document.
    EXPECT_EQ(document.rfind("\xEF\xBB\xBF", 0), 0u) << "the byte order mark first";
    int cgPoints = 0;
    for (std::size_t at = document.find("</CgPoint>"); at != std::string::npos;
         at = document.find("</CgPoint>", at + 1))
        ++cgPoints;
    EXPECT_EQ(cgPoints, 3);
    EXPECT_NE(document.find("</LandXML>"), std::string::npos);

    // The same document received into job B, line by line.
    storeFixedJob("B");
    ASSERT_EQ(command(("JOB/SND/COORD/" + std::to_string(number("B"))).c_str()).size(), 1u);
    std::size_t start = 0;
    int refused = 0;
    for (std::size_t end = document.find("\r\n"); end != std::string::npos; end = document.find("\r\n", start))
    {
        // Refusals are counted instead of asserted one by one, so a document of many lines gives
        // one failure with a number rather than a flood of messages.
        refused += line(document.substr(start, end - start)) == LinesT{"?"} ? 0 : 1;
        start = end + 2;
    }
    EXPECT_EQ(refused, 0);
    const LinesT closing = line("\x1A");
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].substr(0, 2), "B,");
    EXPECT_EQ(pointIds("B"), (LinesT{"X1", "X2", "X3"}));
}

TEST_F(SerialJobTransferTest, TheThreeDialogsWhileTheyRun)
{
    storeFixedJob("SITE 4");
    storeMeasurements("SURVEY", 3);
    const int site = number("SITE 4");
    const int survey = number("SURVEY");

    // Receiving: the count runs with the points stored.
    ASSERT_EQ(command(("JOB/SND/COORD/" + std::to_string(site)).c_str()).size(), 1u);
    EXPECT_EQ(feed(points(1, 12), "?"), 12);
    // The dialog belongs to the running application, so this pointer must not be used after the
    // end mark below has ended it.
    auto* receiving = dynamic_cast<SerialTransferDlgC*>(m_app->getTopDialog());
    ASSERT_NE(receiving, nullptr);
    EXPECT_EQ(msgbox::narrow(receiving->getCountText()), "00012");
    EXPECT_EQ(msgbox::narrow(receiving->getNameText()), "SITE 4");
    expectGolden("w116_online_receive_8460");
    line("\x1A");

    ASSERT_EQ(command(("JOB/RCV/COORD/" + std::to_string(site)).c_str()).size(), 1u);
    expectGolden("w116_online_send_points_8480");
    line("c");

    ASSERT_EQ(command(("JOB/RCV/OBSERV/" + std::to_string(survey)).c_str()).size(), 1u);
    expectGolden("w116_online_send_measurements_8500");
    line("c");

    // The German texts of the measurement send.
    std::vector<std::uint8_t> deutsch = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(deutsch.empty());
    loadUiResources(deutsch.data(), static_cast<std::uint32_t>(deutsch.size()));
    ASSERT_EQ(command(("JOB/RCV/OBSERV/" + std::to_string(survey)).c_str()).size(), 1u);
    expectGolden("w116_online_send_measurements_8500_german");
    line("c");
    // The loaded texts are global, so the fixture's own language is put back; without this,
    // dialogs drawn later would stay German.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}
} // namespace

namespace
{
// A full send of the coordinates (job after job), then each job's send by
// number: its opening line carries that job's own counts (the count each
// job's exporter notes belongs to its own job's entry, never to whichever
// entry is current when it ends).
TEST_F(SerialJobTransferTest, ASendByNumberAfterAFullSendAnswersTheJobsOwnCounts)
{
    storeFixedJob("A");
    storePoint("A", "A1");
    storePoint("A", "A2");
    storeFixedJob("SITE1");
    for (const char* id : {"S1", "S2", "S3", "S4"})
        storePoint("SITE1", id);
    ASSERT_EQ(devSetSysAscii(913, "A"), 0);
    rebuildSerialJobList();
    const int site = number("SITE1");
    const int a = number("A");

    // The whole send, job after job, up to its end line; the next command
    // comes right behind it and ends it.
    LinesT got = command("RCV/COORD");
    // The loop stops at the end line rather than at the end of the application. Twelve turns are
    // enough for the six points of both jobs and keep a send without an end line from running on.
    for (int i = 0; i < 12 && (got.empty() || got.back() != "\x1A"); ++i)
    {
        const LinesT next = line("?");
        got.insert(got.end(), next.begin(), next.end());
    }
    ASSERT_EQ(got.back(), "\x1A");

    got = command(("JOB/RCV/COORD/" + std::to_string(site)).c_str());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "SITE1," + std::to_string(site) + ",4,4");
    for (int i = 0; i < 8 && running(); ++i)
    {
        const LinesT next = line("?");
        got.insert(got.end(), next.begin(), next.end());
    }
    // The job line, four points and the end line make six: the sends of SITE1 bring none of A's
    // points.
    EXPECT_EQ(got.size(), 6u);
    // And the entry current during the whole send has its own count.
    got = command(("JOB/RCV/COORD/" + std::to_string(a)).c_str());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "A," + std::to_string(a) + ",2,2");
}
} // namespace
