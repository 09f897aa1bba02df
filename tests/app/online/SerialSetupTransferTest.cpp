// The code-list, format and alignment commands and transfers of the serial
// interface on the real job storage, pools, format files and exchange
// formats: a command line through the dispatcher, the started application
// and its dialog, then the computer's lines one at a time, as the main
// object hands them over; what the computer gets back, and the code list,
// the format files and the alignment jobs read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CodeListFixture.h"
#include "GraphicsTestSupport.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/QuillIC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/online/AlnMsgMaxNumOfSegsReachedDlgC.h"
#include "app/online/AlnSndDlgC.h"
#include "app/online/SerialDispatcher.h"
#include "app/online/SerialIOApplicationC.h"
#include "app/online/SerialTransferDlgC.h"
#include "app/storage/FSR3dItemC.h"

namespace
{
namespace fs = std::filesystem;
using codelisttest::codeListFile;
using codelisttest::codeRow;

class SetupMainD : public QuillIC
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

// A GSI8 word: index and information, sign, eight data characters, blank.
std::string word8(const std::string& head, const std::string& data)
{
    // Zeros fill the data on the left up to eight characters, so "41...." with "WALL" gives
    // "41....+0000WALL ". The size is compared before subtracting because 8 - size() is unsigned
    // and would wrap for longer data, which goes through uncut.
    return head + "+" + std::string(data.size() < 8 ? 8 - data.size() : 0, '0') + data + " ";
}

// A user format file of codes (version 1): a header line and one line per
// code, read back by the same format's scan line.
const char* const CODES_FORMAT = "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N Codes\n\n"
                                 "$1212000\"CODES\"\n$1112000\"%s\"01100000041\n";

// Alignment lines: the header, n straights from chainage 0 on, the end.
LinesT alignmentLines(const char* name, int elements, bool withEnd = true)
{
    // The name in word 41 matters to the callers: a header with "SHORT" ends up in the job
    // "ALN_SHORT".
    LinesT lines = {word8("41....", name) + word8("42....", "HZALIGNM") + word8("43....", "STACOORD")};
    char line[160];
    for (int i = 0; i < elements; ++i)
    {
        // Chainage and the value in word 81 both advance by 1000 per element: i = 2 gives 00002000
        // and 01002000. Five words of 16 characters make 80, well inside the 160-byte buffer.
        std::snprintf(line, sizeof line, "11...0+%08d 71....+STRAIGHT 72....+00000NON 81...0+%08d 82...0+00001000 ",
                      i * 1000, 1000000 + i * 1000);
        lines.push_back(line);
    }
    // The end line takes the chainage at which the next straight would have begun, so three
    // elements at 0, 1000 and 2000 close at 3000. Without it the reception stays open for more
    // elements.
    if (withEnd)
    {
        std::snprintf(line, sizeof line, "11...0+%08d 71....+00000EOP 72....+00000NON 81...0+%08d 82...0+00001000 ", elements * 1000,
                      1000000 + elements * 1000);
        lines.push_back(line);
    }
    return lines;
}

// Plays the computer's side of a transfer without a main loop. command() dispatches and starts,
// leaving m_app set when a transfer is under way; line() and tick() then feed it single events,
// and answer() ends it as soon as its reply asks for that. The three that feed it empty
// m_feed.sent first, so what they return belongs to that one step.
class SerialSetupTransferTest : public codelisttest::CodeListFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the folders and statuses below are set up on the root and
        // device it prepares.
        CodeListFixture::SetUp();
        // The tests write format files with std::ofstream, which creates no folders, so this one
        // has to exist beforehand.
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
        // Status 136 holds the number of the selected format, as the FORM/SET tests show. Zeroing
        // it makes every test start in GSI, whatever an earlier one selected.
        for (unsigned short id : {210, 250, 136, 188, 173, 171})
            ASSERT_EQ(devSetStatus(id, 0), 0) << id;
    }
    void TearDown() override
    {
        // A test that stops half way on a failed assertion leaves its transfer running. It is
        // ended here while the storage and device of the base fixture are still up.
        if (m_app != nullptr)
            end();
        getSerialTimeoutTimer().release();
        resetOutput();
        CodeListFixture::TearDown();
    }

    LinesT command(const char* line, bool wired = true)
    {
        m_feed.sent.clear();
        // reset() destroys the previous application only after the new one has been dispatched,
        // and without calling stop() on it. A transfer still running should therefore be finished
        // or ended before the next command.
        m_app.reset(dispatchSerialCommand(line, m_main, wired));
        if (m_app != nullptr && !m_app->start())
            m_app.reset();
        return m_feed.sent;
    }
    // Takes ownership of the reply, which may be null: the cast then gives null, the delete does
    // nothing and the application goes on.
    LinesT answer(CommandC* answer)
    {
        const auto* end = dynamic_cast<ApplCmdC*>(answer);
        // The operation is read before the delete, since end points into the same object.
        const bool ends = end != nullptr && end->getOperation() == APPL_OP_END;
        delete answer;
        // The member is called through this because the local pointer of the same name hides it.
        // The sent lines survive the end, so the closing reply is still returned.
        if (ends)
            this->end();
        return m_feed.sent;
    }
    LinesT line(const std::string& text)
    {
        m_feed.sent.clear();
        // EXPECT with an early return replaces ASSERT, which gtest allows only in functions
        // returning void.
        EXPECT_NE(m_app, nullptr) << text;
        if (m_app == nullptr)
            return {};
        SerialIOEvtC event(text.c_str(), true);
        CommandC* reply = nullptr;
        m_app->handleEvent(&event, reply);
        return answer(reply);
    }
    // The first tick of the top dialog's own timer.
    LinesT tick()
    {
        m_feed.sent.clear();
        auto* dialog = dynamic_cast<AlnSndDlgC*>(m_app->getTopDialog());
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return {};
        // The event carries the id of the dialog's own timer, so the tick arrives at once and no
        // clock has to move.
        TimerEvtC event(dialog->getTimer().getId());
        CommandC* reply = nullptr;
        m_app->handleEvent(&event, reply);
        return answer(reply);
    }
    void end()
    {
        // stop() has to come before the reset, which destroys the application.
        m_app->stop();
        m_app.reset();
    }
    bool running() const { return m_app != nullptr; }
    // Every "?" answered until the end, the opening line given.
    LinesT wholeSend(LinesT got)
    {
        // The bound of 500 keeps a send that never finishes from hanging the test. In that case
        // running() is still true afterwards, and the lines collected so far are returned.
        for (int i = 0; i < 500 && running(); ++i)
        {
            const LinesT next = line("?");
            got.insert(got.end(), next.begin(), next.end());
        }
        return got;
    }
    std::vector<std::uint8_t> frame()
    {
        auto* tree = m_app != nullptr && m_app->getTopDialog() != nullptr
                         ? dynamic_cast<DialogWdgC*>(m_app->getTopDialog()->getWidget())
                         : nullptr;
        EXPECT_NE(tree, nullptr);
        if (tree == nullptr)
            return {};
        CommandC* pass = nullptr;
        // The drawing context is itself the event passed down the widget tree, so this call paints
        // the dialog into m_dc, from which the frame is then read.
        tree->passEvent(&m_dc, pass);
        delete pass;
        return gfx::frameCodes(m_dc, false, false);
    }
    void expectGolden(const char* name, const std::vector<std::uint8_t>& codes)
    {
        const std::string diff = gfx::compareGolden(name, codes, 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    std::string formatFile(const std::string& name) const
    {
        std::ifstream in(m_root.host("Internal Memory/Formats/" + name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    LinesT formatFiles() const
    {
        LinesT names;
        // The walk covers the whole root and not just the formats folder, so a file stored in a
        // wrong place shows up in the comparison as well.
        for (const auto& entry : fs::recursive_directory_iterator(m_root.root()))
            if (entry.path().extension() == ".frt")
                names.push_back(fs::relative(entry.path(), m_root.root()).string());
        // Directory iteration has no defined order; sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The code lines RCV/CODE sends, without the opening reply and 0x1A.
    LinesT codeLines()
    {
        LinesT got = wholeSend(command("RCV/CODE"));
        EXPECT_GE(got.size(), 2u);
        // With fewer than two lines the range below, which drops the first and the last, would run
        // backwards, and front() on an empty list is undefined.
        if (got.size() < 2)
            return {};
        EXPECT_EQ(got.front(), "?");
        EXPECT_EQ(got.back(), "\x1A");
        return LinesT(got.begin() + 1, got.end() - 1);
    }

    // Declared before m_app and so destroyed after it, because the application is dispatched with
    // a reference to this object.
    SetupMainD m_main;
    std::unique_ptr<ApplicationC> m_app;
};

// The cases share one code list and depend on their order: CODE/SET/MYCODES/1 renames it, which
// the second CODE/CONF and the stored name at the end rely on. The two codes must outlive all the
// refused commands.
TEST_F(SerialSetupTransferTest, CommandsThatAnswerAtOnce)
{
    storeCodeList("Site", {"WALL", "TREE"});
    struct CaseT
    {
        const char* line;
        LinesT reply;
    } const cases[] = {
        {"CODE/CONF", {"Site,1,2"}},
        {"CODE/ERASE/2", {"@W127"}},
        {"CODE/RCV/2", {"@W127"}},
        {"CODE/SND/2", {"@W127"}},
        {"CODE/SET/MYCODES/2", {"@W127"}},
        {"CODE/SET/MYCODES/1", {"MYCODES,1,2"}},
        {"CODE/CONF", {"MYCODES,1,2"}},
        {"CONF/FORM/1", {"IDEX"}},
        {"CONF/FORM/9", {""}},
        {"FORM/ERASE/0", {"@W127"}},
        {"FORM/ERASE/1", {"@W127"}},
        {"FORM/ERASE/2", {"@W127"}},
        {"FORM/ERASE/3", {"@W127"}},
        {"SND/FORM/2", {"@W127"}},
        {"FORM/SND/0", {"@W127"}},
        {"FORM/RCV/1", {"@W127"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(command(c.line), c.reply);
        // A command that unexpectedly leaves a transfer open is closed here, so that it cannot
        // disturb the next case.
        if (running())
            end();
    }
    EXPECT_EQ(storedCodeTexts(), (LinesT{"WALL", "TREE"}));
    EXPECT_EQ(storedNames(), LinesT{"MYCODES"});
}

TEST_F(SerialSetupTransferTest, FormSetSelectsAndReportsTheFormat)
{
    // Starts from another format, so that the 0 read back below proves the selection and is not
    // just the value from SetUp.
    ASSERT_EQ(devSetStatus(136, 3), 0);
    const LinesT reply = command("FORM/SET/0");
    ASSERT_EQ(reply.size(), 1u);
    // Only the name, the number and the field after them are fixed here; the rest of the reply is
    // left open.
    EXPECT_EQ(reply[0].substr(0, 8), "GSI,0,1,") << reply[0];
    EXPECT_EQ(status(136), 0);
    // A format past the list cannot be selected.
    EXPECT_EQ(command("FORM/SET/40"), LinesT{"@W127"});
    EXPECT_EQ(status(136), 0);
}

TEST_F(SerialSetupTransferTest, ErasingTheCodeListOnlyFromTheCable)
{
    struct CaseT
    {
        const char* line;
        bool wired;
        LinesT reply;
        LinesT codes;
    } const cases[] = {
        {"CODE/ERASE/1", false, {"@W127"}, {"WALL"}},
        {"ERASE/CODE", false, {"@W127"}, {"WALL"}},
        {"CODE/ERASE/1", true, {",1,0"}, {}},
        {"ERASE/CODE", true, {"?"}, {}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(std::string(c.line) + (c.wired ? " wired" : " radio"));
        // The list is built anew for each case, since the wired ones empty it. The radio cases
        // must still find WALL afterwards.
        deleteCodeList();
        storeCodeList("Site", {"WALL"});
        EXPECT_EQ(command(c.line, c.wired), c.reply);
        EXPECT_EQ(storedCodeTexts(), c.codes);
    }
}

TEST_F(SerialSetupTransferTest, TheCodeListSentOneLinePerQuestionMark)
{
    storeCodeList("Site", {"WALL", "TREE"});
    // With a number: the list's line opens, every "?" a code, then 0x1A.
    const LinesT numbered = wholeSend(command("CODE/RCV/1"));
    // One opening line, two codes and the closing 0x1A.
    ASSERT_EQ(numbered.size(), 4u) << ::testing::PrintToString(numbered);
    EXPECT_EQ(numbered[0], "Site,1,2");
    EXPECT_EQ(numbered[1].substr(0, 2), "41");
    EXPECT_NE(numbered[1].find("WALL"), std::string::npos) << numbered[1];
    EXPECT_NE(numbered[2].find("TREE"), std::string::npos) << numbered[2];
    EXPECT_EQ(numbered[3], "\x1A");
    EXPECT_FALSE(running());
    // Without: reply 0 and the first code at once, in GSI whatever was
    // selected.
    ASSERT_EQ(devSetStatus(136, 3), 0);
    // Dropping the list line and the 0x1A leaves the bare code lines, which must be the same for
    // both commands although format 3 is selected. The status read next shows that RCV/CODE
    // switched the selection back to 0.
    EXPECT_EQ(codeLines(), LinesT(numbered.begin() + 1, numbered.end() - 1));
    EXPECT_EQ(status(136), 0);
    // "c" stops it with reply 0, escape with reply 1 at the next line.
    ASSERT_EQ(command("CODE/RCV/1").size(), 1u);
    EXPECT_EQ(line("c"), LinesT{"?"});
    EXPECT_FALSE(running());
    ASSERT_EQ(command("CODE/RCV/1").size(), 1u);
    // The key goes straight to the application and no reply is examined here. The transfer stays
    // open until the next line arrives, which gets reply 1 and ends it.
    KeyEvtC key(KEY_ESC, 0);
    CommandC* consumed = nullptr;
    m_app->handleEvent(&key, consumed);
    delete consumed;
    EXPECT_EQ(line("?"), LinesT{"@W127"});
    EXPECT_FALSE(running());
}

TEST_F(SerialSetupTransferTest, AUserFormatSendsItsHeaderAndCodeLines)
{
    storeCodeList("Site", {"WALL", "TREE"});
    std::ofstream(m_root.host("Internal Memory/Formats/05-Codes.frt"), std::ios::binary) << CODES_FORMAT;
    ASSERT_EQ(command("FORM/SET/5").size(), 1u);
    const LinesT got = wholeSend(command("CODE/RCV/1"));
    // The header text comes before the codes, and "%s" puts out each code bare, without the GSI
    // word around it.
    EXPECT_EQ(got, (LinesT{"Site,1,2", "CODES", "WALL", "TREE", "\x1A"}));
}

TEST_F(SerialSetupTransferTest, ReceivedCodesReplaceTheListWhenTheReceptionEnds)
{
    const std::string wall = word8("41....", "WALL");
    const std::string tree = word8("41....", "TREE");
    struct CaseT
    {
        const char* what;
        const char* command;
        LinesT lines;
        const char* closingLine;
        LinesT closing;
        LinesT codes;
        LinesT names;
    } const cases[] = {
        {"SND/CODE ended by 0x1A", "SND/CODE", {wall, tree}, "\x1A", {"?"}, {"WALL", "TREE"}, {"Old"}},
        {"CODE/SND/1 ended by 0x1A", "CODE/SND/1", {wall, tree}, "\x1A", {"Old,1,2"}, {"WALL", "TREE"}, {"Old"}},
        // A cancelled receive leaves the stored codes as they were.
        {"cancelled half way", "SND/CODE", {wall}, "c", {"?"}, {"OLD1", "OLD2", "OLD3"}, {"Old"}},
        {"nothing received", "SND/CODE", {}, "\x1A", {"@E174"}, {"OLD1", "OLD2", "OLD3"}, {"Old"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        deleteCodeList();
        storeCodeList("Old", {"OLD1", "OLD2", "OLD3"});
        ASSERT_EQ(command(c.command).size(), 1u);
        // The text reads "3" while the three old codes are stored and must be empty again once the
        // transfer is over, cancelled or not.
        EXPECT_EQ(sysText(1010), "3");
        for (const std::string& l : c.lines)
            EXPECT_EQ(line(l), LinesT{"?"}) << l;
        // The old codes stay while the reception runs.
        EXPECT_EQ(storedCodeTexts().size(), 3u + c.lines.size());
        EXPECT_EQ(line(c.closingLine), c.closing);
        EXPECT_FALSE(running());
        EXPECT_EQ(storedCodeTexts(), c.codes);
        EXPECT_EQ(storedNames(), c.names);
        EXPECT_EQ(sysText(1010), "");
    }
    double display = 0.0;
    double active = 0.0;
    ASSERT_EQ(devGetSysValue(427, VALUE_LAST_MEASUREMENT, display, active), 0);
    EXPECT_DOUBLE_EQ(active, 5000.0);
}

TEST_F(SerialSetupTransferTest, ALineThatHoldsNoCodeIsRefusedAndTheTransferGoesOn)
{
    storeCodeList("Old", {"OLD"});
    ASSERT_EQ(command("SND/CODE"), LinesT{"?"});
    EXPECT_EQ(line("no code here"), LinesT{"@W127"});
    EXPECT_EQ(line(word8("41....", "NEW")), LinesT{"?"});
    // Looked up while the transfer runs, because the closing line ends the application and the
    // pointer must not be used after that.
    auto* dialog = dynamic_cast<SerialTransferDlgC*>(m_app->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(msgbox::narrow(dialog->getCountText()), "00002");
    EXPECT_EQ(line("\x1A"), LinesT{"?"});
    EXPECT_EQ(storedCodeTexts(), LinesT{"NEW"});
}

TEST_F(SerialSetupTransferTest, IdexCodeListWithABrokenRowLeavesTheListAsItWas)
{
    storeCodeList("Site", {"WALL", "TREE"});
    // Format 1 is IDEX, as CONF/FORM/1 reports.
    ASSERT_EQ(devSetStatus(136, 1), 0);
    struct CaseT
    {
        const char* what;
        LinesT file;
        LinesT closing;
        LinesT codes;
        LinesT names;
    } const cases[] = {
        // An attribute row of a code the file does not hold.
        {"a broken row",
         codeListFile({codeRow("A")}, {"\t\t  \"H\",\t\"B\",\t1,\tINT,\tNO,\tNO;"}),
         {"@E174", "?", "?"},
         {"WALL", "TREE"},
         {"Site"}},
        // The closing line tells the values shown.
        {"a whole file", codeListFile({codeRow("A"), codeRow("B")}, {}), {"Site,1,2"}, {"A", "B"}, {"Roads"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(command("CODE/SND/1").size(), 1u);
        LinesT file = c.file;
        file.push_back("\x1A");
        // After a refused row the computer gets no "?" and sends no more.
        const auto broken = std::find(file.begin(), file.end(), "\t\t  \"H\",\t\"B\",\t1,\tINT,\tNO,\tNO;");
        // Everything after the broken row goes, the 0x1A included, so the two "c" lines queued
        // below are what the transfer meets next. They account for the two "?" that follow "@E174"
        // in the expected closing.
        if (broken != file.end())
            file.erase(broken + 1, file.end());
        // The reader pulls its further lines from the queue during the one line() call below, so
        // the queue has to be filled before that call. The first line is left out because it is
        // handed over directly.
        m_feed.queue.assign(file.begin() + 1, file.end());
        m_feed.queue.push_back("c");
        m_feed.queue.push_back("c");
        LinesT got;
        {
            // Moves the manual clock on while line() is busy, as nothing else in the test advances
            // it during the call.
            entry::ClockPumpC pump(m_clock, 500, [] { return false; });
            got = line(file.front());
        }
        // A whole file can leave the "c" lines unread; they must not reach the next case.
        m_feed.queue.clear();
        EXPECT_FALSE(running());
        ASSERT_GE(got.size(), c.closing.size());
        // Only the tail is compared, since replies to the earlier rows come before it. The size
        // check above keeps the iterator arithmetic within the list.
        EXPECT_EQ(LinesT(got.end() - static_cast<long>(c.closing.size()), got.end()), c.closing)
            << ::testing::PrintToString(got);
        EXPECT_EQ(storedCodeTexts(), c.codes);
        EXPECT_EQ(storedNames(), c.names);
    }
}

TEST_F(SerialSetupTransferTest, IdexCodeListSentInOnePassAndReadBack)
{
    storeCodeList("Site", {"WALL", "TREE"});
    ASSERT_EQ(devSetStatus(136, 1), 0);
    EXPECT_EQ(command("CODE/RCV/1"), LinesT{"Site,1,2"});
    // Acknowledgement is switched on for the length of the IDEX send, and must be off again when
    // the application has ended.
    EXPECT_TRUE(isLineAcknowledgement());
    // Far more answers than two codes need, because the whole file goes out within the next call
    // and takes a "?" from the queue as it proceeds.
    m_feed.queue.assign(400, "?");
    const LinesT file = line("?");
    m_feed.queue.clear();
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file.front(), "HEADER");
    EXPECT_EQ(file.back(), "\x1A");
    // The file is complete, but the application is still there: one more "?" ends it without
    // anything being sent.
    EXPECT_EQ(line("?"), LinesT{});
    EXPECT_FALSE(running());
    EXPECT_FALSE(isLineAcknowledgement());
    // The file read by the IDEX reader gives the same list again.
    deleteCodeList();
    // The import gets an empty list with another name, so the codes and the name "Site" found
    // afterwards can come only from the file.
    storeCodeList("Empty", {});
    importSerial(file, IDEX_MASK_CODE_LIST);
    EXPECT_EQ(storedCodeTexts(), (LinesT{"WALL", "TREE"}));
    EXPECT_EQ(storedNames(), LinesT{"Site"});
}

TEST_F(SerialSetupTransferTest, AFormatFileReceivedStoredAndSentBack)
{
    const LinesT file = {"@t:FRT", "@i:Another make", "", "", "", "", "", "", "%N Mine", "",
                         "$1212000\"CODES\"", "$1112000\"%s\"01100000041"};
    const LinesT opening = command("SND/FORM/5");
    EXPECT_EQ(opening, LinesT{"?"});
    for (const std::string& l : file)
        EXPECT_EQ(line(l), LinesT{"?"}) << l;
    auto* dialog = dynamic_cast<SerialTransferDlgC*>(m_app->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(msgbox::narrow(dialog->getNameText()), "Mine");
    EXPECT_EQ(line("\x1A"), LinesT{"?"});
    EXPECT_FALSE(running());
    // The file name is made of the number in the command, in two digits, and the name in the "%N"
    // line. Receiving the format also selects it, as the status shows.
    EXPECT_EQ(formatFiles(), LinesT{"Internal Memory/Formats/05-Mine.frt"});
    EXPECT_EQ(status(136), 5);

    // Back again: the format line, every line, 0x1A.
    LinesT back = wholeSend(command("FORM/RCV/5"));
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front(), "Mine,5");
    EXPECT_EQ(back.back(), "\x1A");
    // The lines must come back unchanged, the blank ones included, since they are part of the
    // format file.
    EXPECT_EQ(LinesT(back.begin() + 1, back.end() - 1), file);
    // FORM/SND opens and closes with the format line.
    const LinesT reopened = command("FORM/SND/5");
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened[0].substr(0, 7), "Mine,5,") << reopened[0];
    for (const std::string& l : file)
        line(l);
    const LinesT closed = line("\x1A");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].substr(0, 7), "Mine,5,") << closed[0];
}

TEST_F(SerialSetupTransferTest, AFormatFileItsLastLineWithoutLineEndAndOneDeletedMeanwhile)
{
    std::ofstream(m_root.host("Internal Memory/Formats/05-Codes.frt"), std::ios::binary) << CODES_FORMAT << "$1500000\"END\"";
    const LinesT back = wholeSend(command("FORM/RCV/5"));
    ASSERT_GE(back.size(), 3u);
    // The last line of the file has no line end and must still be sent in full, just ahead of the
    // 0x1A.
    EXPECT_EQ(back[back.size() - 2], "$1500000\"END\"");
    EXPECT_EQ(back.back(), "\x1A");

    // Listed, then gone: reply 1, nothing starts.
    FormatListC formats(false);
    fs::remove(m_root.host("Internal Memory/Formats/05-Codes.frt"));
    EXPECT_EQ(command("FORM/RCV/5"), LinesT{"@W127"});
    EXPECT_FALSE(running());
}

// The name comes from the computer and may hold separators and dots. They are dropped from the
// file name, so "../../up" becomes 05-up.frt in the formats folder. formatFiles() searches the
// whole root and would list a file that landed elsewhere below it.
TEST_F(SerialSetupTransferTest, AReceivedFormatNeverLeavesTheFormatsFolder)
{
    struct CaseT
    {
        const char* name;
        const char* file;
    } const cases[] = {
        {"..\\x", "Internal Memory/Formats/05-x.frt"},
        {"a/b", "Internal Memory/Formats/05-ab.frt"},
        {"../../up", "Internal Memory/Formats/05-up.frt"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            fs::remove(entry.path());
        ASSERT_EQ(command("SND/FORM/5"), LinesT{"?"});
        for (const std::string& l : LinesT{"@t:FRT", "@i:Another make", "", "", "", "", "", "", std::string("%N ") + c.name,
                                           "", "$1212000\"CODES\""})
            line(l);
        EXPECT_EQ(line("\x1A"), LinesT{"?"});
        EXPECT_EQ(formatFiles(), LinesT{c.file});
    }
}

// Unlike a code list, where a refused line is passed over, one refused line voids the whole
// format: the end is answered with "@E174" and no file is written.
TEST_F(SerialSetupTransferTest, AFormatWithARefusedLineIsNotStored)
{
    ASSERT_EQ(command("SND/FORM/5"), LinesT{"?"});
    EXPECT_EQ(line("not a format"), LinesT{"@W127"});
    EXPECT_EQ(line("\x1A"), LinesT{"@E174"});
    EXPECT_TRUE(formatFiles().empty());
}

TEST_F(SerialSetupTransferTest, FormatFilesErasedOneOrAll)
{
    std::ofstream(m_root.host("Internal Memory/Formats/05-Codes.frt"), std::ios::binary) << CODES_FORMAT;
    std::ofstream(m_root.host("Internal Memory/Formats/06-More.frt"), std::ios::binary) << CODES_FORMAT;
    std::ofstream(m_root.host("Internal Memory/Formats/keep.txt"), std::ios::binary) << "not a format";
    ASSERT_EQ(command("FORM/SET/5").size(), 1u);
    ASSERT_EQ(status(136), 5);
    EXPECT_EQ(command("FORM/ERASE/5", false), LinesT{"@W127"});
    const LinesT erased = command("FORM/ERASE/5");
    ASSERT_EQ(erased.size(), 1u);
    // The erased format was the selected one, so the selection falls back to 0.
    EXPECT_EQ(status(136), 0);
    EXPECT_FALSE(fs::exists(m_root.host("Internal Memory/Formats/05-Codes.frt")));
    EXPECT_EQ(command("FORM/CONF/ERASE", false), LinesT{"@W127"});
    EXPECT_EQ(command("FORM/CONF/ERASE"), LinesT{"?"});
    EXPECT_TRUE(formatFiles().empty());
    // Erasing all formats must leave files of other kinds in the folder alone.
    EXPECT_TRUE(fs::exists(m_root.host("Internal Memory/Formats/keep.txt")));
}

TEST_F(SerialSetupTransferTest, AnAlignmentReceivedSentBackAndErased)
{
    const LinesT file = alignmentLines("SHORT", 3);
    EXPECT_EQ(command("ROAD/SND"), LinesT{"?"});
    for (const std::string& l : file)
        EXPECT_EQ(line(l), LinesT{"?"}) << l;
    EXPECT_EQ(line("\x1A"), LinesT{"?"});
    EXPECT_FALSE(running());
    EXPECT_GT(countAlignmentRecords("ALN_SHORT"), 0);

    // Back: reply 0 at the start, the header and the elements, 0x1A.
    command("ROAD/RCV/ALN_SHORT");
    ASSERT_TRUE(running());
    // No dialog loop runs in these tests, so the dialog is activated by hand before the first "?".
    m_app->getTopDialog()->activate();
    LinesT back = wholeSend({});
    ASSERT_GE(back.size(), 3u) << ::testing::PrintToString(back);
    EXPECT_EQ(back.back(), "\x1A");
    EXPECT_NE(back.front().find("SHORT"), std::string::npos) << back.front();
    // Header, three straights and the end line make 5, and the 0x1A makes 6.
    EXPECT_EQ(back.size(), file.size() + 1);

    EXPECT_EQ(command("ROAD/ERASE/ALN_SHORT", false), LinesT{"@W127"});
    EXPECT_GT(countAlignmentRecords("ALN_SHORT"), 0);
    EXPECT_EQ(command("ROAD/ERASE/ALN_SHORT"), LinesT{"ALN_SHORT,0"});
    EXPECT_EQ(countAlignmentRecords("ALN_SHORT"), 0);
}

TEST_F(SerialSetupTransferTest, AnUnknownAlignmentIsRefusedAtTheFirstTick)
{
    EXPECT_EQ(command("ROAD/RCV/NOWHERE"), LinesT{});
    ASSERT_TRUE(running());
    m_app->getTopDialog()->activate();
    // Neither the command nor the activation answers anything; the refusal comes with the first
    // timer tick, which also ends the application.
    EXPECT_EQ(m_feed.sent, LinesT{});
    EXPECT_EQ(tick(), LinesT{"@W127"});
    EXPECT_FALSE(running());
}

TEST_F(SerialSetupTransferTest, TheElementLimitEndsTheReceptionWithItsBox)
{
    const LinesT file = alignmentLines("LONG", 210, false);
    ASSERT_EQ(command("ROAD/SND"), LinesT{"?"});
    // Sends file[0] to file[200], the header and 200 straights, all of which are accepted.
    // file[201], the 201st straight, is the one that goes over the limit.
    for (std::size_t i = 0; i + 1 < 202; ++i)
        ASSERT_EQ(line(file[i]), LinesT{"?"}) << i;
    // While the box is up the computer's line is refused; the box closes
    // itself after its 4,000 ms (the manual clock moved on meanwhile).
    push(new SerialIOEvtC("?", true));
    // Noted before the call, so that the first box shown during it can be found at this index.
    const std::size_t shown = m_factory.shown.size();
    const std::uint64_t before = m_clock.nowMs();
    LinesT got;
    {
        entry::ClockPumpC pump(m_clock, 500, [] { return false; });
        // The box runs inside this call, which is why the "?" had to be pushed beforehand and the
        // clock needs the pump. Both replies are collected here.
        got = line(file[201]);
    }
    EXPECT_EQ(got, (LinesT{"@E174", "@W127"}));
    EXPECT_GE(m_clock.nowMs() - before, static_cast<std::uint64_t>(AlnMsgMaxNumOfSegsReachedDlgC::LIFETIME_MS));
    EXPECT_FALSE(running());
    ASSERT_GT(m_factory.shown.size(), shown);
    EXPECT_EQ(m_factory.shown[shown], 8570);
    // Nothing of the 200 accepted elements may remain as a job.
    EXPECT_EQ(countAlignmentRecords("ALN_LONG"), 0);
}

TEST_F(SerialSetupTransferTest, TheDialogsWhileTheyRun)
{
    storeCodeList("Site codes", {"WALL", "TREE"});
    ASSERT_EQ(command("SND/CODE"), LinesT{"?"});
    EXPECT_EQ(line(word8("41....", "ROCK")), LinesT{"?"});
    expectGolden("w117_online_codes_receive_8400", frame());
    // Completed: the list is the one code received, as the send's frame shows.
    line("\x1A");

    // The send counts and shows the list left by the reception above, so the order of these two
    // frames matters.
    ASSERT_EQ(command("CODE/RCV/1").size(), 1u);
    line("?");
    expectGolden("w117_online_codes_send_8440", frame());
    line("c");

    std::ofstream(m_root.host("Internal Memory/Formats/05-Codes.frt"), std::ios::binary) << CODES_FORMAT;
    ASSERT_EQ(command("FORM/SND/5").size(), 1u);
    for (const std::string& l : LinesT{"@t:FRT", "@i:Another make", "", "", "", "", "", "", "%N Fresh codes", "", "$1212000\"CODES\""})
        line(l);
    expectGolden("w117_online_format_receive_8420", frame());
    line("c");

    ASSERT_EQ(command("FORM/RCV/5").size(), 1u);
    line("?");
    line("?");
    expectGolden("w117_online_format_send_8450", frame());
    line("c");

    ASSERT_EQ(command("ROAD/SND"), LinesT{"?"});
    expectGolden("w117_online_alignment_receive_8560", frame());
    line("c");

    command("ROAD/RCV/NOWHERE");
    // The frame is taken before any tick, while the unknown name has not yet been refused. Nothing
    // finishes this transfer by itself here, hence the end() after it.
    expectGolden("w117_online_alignment_send_8565", frame());
    end();

    // The box drawn over the screen as its run shows it.
    pushKey(KEY_ESC);
    {
        // The ESC key is already queued, so run() finds it and returns without waiting for the
        // box's lifetime.
        AlnMsgMaxNumOfSegsReachedDlgC box;
        box.run();
    }
    expectGolden("w117_online_box_8570", gfx::frameCodes(m_dc, false, false));
}
} // namespace
