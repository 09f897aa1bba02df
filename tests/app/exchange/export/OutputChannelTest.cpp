// The output channel: lines to the export file and the serial line, the
// status write with its acknowledgement, the replies in each handshake mode
// and the balancing of XML tags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "support/FileSizeLimitC.h"

namespace
{
using exchangetest::ExchangeFixture;

class OutputChannelTest : public ExchangeFixture
{
};

TEST_F(OutputChannelTest, FileLinesEndWithCrLfAndTheEndOfFileCharacterClosesTheFile)
{
    GsiPrintfOutputHelperC& output = toFile(u"\\Internal Memory\\out.txt");
    setLine("ABC");
    writeOutputLine();
    setLine("ABC");
    EXPECT_EQ(writeOutputLineWithStatus(), 0);
    // File lines are written whole: the 127-character cut is the serial line's.
    const std::string longLine(200, 'x');
    setLine(longLine);
    EXPECT_EQ(writeOutputLineWithStatus(), 0);
    setLine("\x1A");
    EXPECT_EQ(writeOutputLineWithStatus(), 0);
    EXPECT_FALSE(output.IsFileOpen());
    EXPECT_EQ(fileBytes("Internal Memory/out.txt"), "ABC\r\nABC\r\n" + longLine + "\r\n");
    EXPECT_TRUE(m_line.sent.empty());
}

TEST_F(OutputChannelTest, PlainFileLinesKeepTheirBytesAndTheirLineEnds)
{
    // An empty line is its line end alone; a line feed inside a line and a
    // carriage return at its end are written as ever.
    GsiPrintfOutputHelperC& output = toFile(u"\\Internal Memory\\plain.txt");
    for (const char* line : {"", "A\nB", "C\r", "D", ""})
    {
        setLine(line);
        EXPECT_EQ(writeOutputLineResult(), 0) << line;
    }
    setLine("\x1A");
    EXPECT_EQ(writeOutputLineResult(), 0);
    EXPECT_FALSE(output.IsFileOpen());
    EXPECT_EQ(fileBytes("Internal Memory/plain.txt"), "\r\nA\r\nB\r\nC\r\r\nD\r\n\r\n");
    // A file closed under the channel is made anew by the next line.
    toFile(u"\\Internal Memory\\closed.txt");
    setLine("E");
    EXPECT_EQ(writeOutputLineResult(), 0);
    ASSERT_TRUE(output.CloseFile());
    setLine("F");
    EXPECT_EQ(writeOutputLineResult(), 0);
    EXPECT_TRUE(output.CloseFile());
    EXPECT_EQ(fileBytes("Internal Memory/closed.txt"), "F\r\n");
}

TEST_F(OutputChannelTest, AFullMediumFailsTheLineThatFillsTheCollection)
{
    // The lines are collected and written 64 KiB at a time: on a full
    // medium the line that brings the collection to 64 KiB answers the
    // failure, the lines before it did not, and every later one does.
    toFile(u"\\Internal Memory\\full.txt");
    FileSizeLimitC disk(300);
    int firstFailed = 0;
    for (int i = 1; i <= 1100; ++i)
    {
        setLine(std::string(62, 'z'));
        const short rc = writeOutputLineResult();
        if (firstFailed == 0 && rc != 0)
            firstFailed = i;
        if (firstFailed != 0)
            ASSERT_EQ(rc, 26) << i;
    }
    EXPECT_EQ(firstFailed, 65536 / 64);
    EXPECT_EQ(getOutputStatus(), 26);
    setLine("\x1A");
    EXPECT_EQ(writeOutputLineResult(), 26);
}

TEST_F(OutputChannelTest, AFailedFileWriteSetsTheStickyOutputStatus)
{
    // A file that cannot be written: its folder is a file (the tests run as
    // root, for whom no mode bit refuses a write).
    std::ofstream(m_root.host("Internal Memory/plain")) << "x";
    toFile(u"\\Internal Memory\\plain\\out.txt");
    setLine("ABC");
    writeOutputLine();
    EXPECT_EQ(getOutputStatus(), 26);
    // Every status write then answers 23 at once, until the status is reset.
    EXPECT_EQ(writeOutputLineWithStatus(), 23);
    setOutputStatus(0);
    EXPECT_EQ(writeOutputLineWithStatus(), 4);
    EXPECT_EQ(getOutputStatus(), 26);

    // A medium that fills up: the lines are collected, the bytes that do not
    // fit show at the close by the end-of-file character, through either write.
    for (const bool withStatus : {false, true})
    {
        SCOPED_TRACE(withStatus);
        setOutputStatus(0);
        toFile(u"\\Internal Memory\\full.txt");
        FileSizeLimitC disk(300);
        for (int i = 0; i < 10; ++i)
        {
            setLine(std::string(60, 'z'));
            writeOutputLine();
        }
        EXPECT_EQ(getOutputStatus(), 0);
        setLine("\x1A");
        if (withStatus)
            EXPECT_EQ(writeOutputLineWithStatus(), 4);
        else
            writeOutputLine();
        EXPECT_EQ(getOutputStatus(), 26);
        EXPECT_FALSE(GsiPrintfOutputHelperC::Instance()->IsFileOpen());
    }
}

TEST_F(OutputChannelTest, SerialStatusLinesAreCutAndAcknowledged)
{
    const std::string longLine(200, 'y');
    setLine(longLine);
    EXPECT_EQ(writeOutputLineWithStatus(), 0);
    ASSERT_EQ(m_line.sent.size(), 1u);
    EXPECT_EQ(m_line.sent[0], longLine.substr(0, 127));

    // With acknowledgement on: "?" accepts; any other answer rejects, and
    // the status stays until reset; no answer gives the wait's result.
    setLineAcknowledgement(true);
    struct CaseT
    {
        const char* answer;
        short result;
        std::vector<std::string> sent;
    };
    const CaseT cases[] = {
        {"?", 0, {"ABC"}},
        {"x", 23, {"ABC", "@W127"}},
        {"", 20, {"ABC"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.answer);
        setOutputStatus(0);
        m_line.sent.clear();
        m_line.answer = c.answer;
        m_line.answerAfter = "ABC";
        setLine("ABC");
        short result = -1;
        {
            entry::ClockPumpC pump(m_clock, 100000, [] { return false; });
            result = writeOutputLineWithStatus();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_line.sent, c.sent);
        EXPECT_EQ(getOutputStatus(), c.result);
    }
    m_line.sent.clear();
    m_line.answer = "?";
    setLine("ABC");
    EXPECT_EQ(writeOutputLineWithStatus(), 23) << "sticky until reset";
    EXPECT_TRUE(m_line.sent.empty());
    drainPending();
}

TEST_F(OutputChannelTest, RepliesInEachHandshakeMode)
{
    const std::string ack(1, SERIAL_ACK);
    const std::string nak(1, SERIAL_NAK);
    const std::string etx(1, SERIAL_ETX);
    struct CaseT
    {
        std::uint8_t mode;
        std::string ok;
        std::string rejected;
    };
    const CaseT cases[] = {
        {SERIAL_HANDSHAKE_PLAIN, "?", "@W127"},
        {SERIAL_HANDSHAKE_CAD, ack + ",R,", nak + ",!,"},
        {SERIAL_HANDSHAKE_SETOUT, ack + "006" + etx, nak + "021" + etx},
    };
    for (const CaseT& c : cases)
    {
        SerialHandshakeStateT& state = serialHandshakeState();
        state.mode = c.mode;
        state.lineFormat = c.mode == SERIAL_HANDSHAKE_PLAIN ? SERIAL_LINE_PLAIN
                           : c.mode == SERIAL_HANDSHAKE_CAD ? SERIAL_LINE_SUM6
                                                            : SERIAL_LINE_XOR;
        m_line.sent.clear();
        sendReplyCode(0);
        sendReplyCode(1);
        sendReplyCode(4);
        EXPECT_EQ(m_line.sent, (std::vector<std::string>{c.ok, c.rejected, c.mode == 0 ? "@E174" : c.rejected}))
            << int(c.mode);
    }
    serialHandshakeState().mode = 7;
    EXPECT_EQ(getReplyText(0), nullptr);
    EXPECT_EQ(getReplyText(5), nullptr);
}

TEST_F(OutputChannelTest, XmlTagsAreKeptBalanced)
{
    // Lines in order, over one stack: what each becomes, and the open tags after.
    struct CaseT
    {
        const char* line;
        std::string balanced;
        int openAfter;
    };
    const CaseT cases[] = {
        {"<a><b></a>", "<a><b></b>\n</a>", 0},
        {"<a x=\"1\">", "<a x=\"1\">", 1},
        {"<a>", "</a>\n<a>", 1},
        {"</a>", "</a>", 0},
        {"</c>", "", 0},
        {"<p x=\"1\"/>", "<p x=\"1\"/>", 0},
        {"<?xml version=\"1.0\"?><!-- note -->", "<?xml version=\"1.0\"?><!-- note -->", 0},
        {"<t1><t2><t3><t4><t5><t6><t7><t8><t9><t10><t11></t11>", "<t1><t2><t3><t4><t5><t6><t7><t8><t9><t10><t11>",
         10},
    };
    detectXmlHeader("<?xml version=\"1.0\"?>", 20);
    ASSERT_TRUE(isXmlMode());
    for (const CaseT& c : cases)
    {
        balanceTags(tagScratchBuffer(), c.line);
        EXPECT_EQ(std::string(tagScratchBuffer()), c.balanced) << c.line;
        EXPECT_EQ(getTagStack().count, c.openAfter) << c.line;
    }
    // Without XML the text is copied as it is.
    detectXmlHeader("<a>", 20);
    balanceTags(tagScratchBuffer(), "</c>");
    EXPECT_STREQ(tagScratchBuffer(), "</c>");
}
} // namespace
