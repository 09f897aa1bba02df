// The framing and handshake of serial lines: the checksums of the two line
// formats filled and verified, and the countdown of unanswered lines.
#include <gtest/gtest.h>

#include <string>

#include "app/exchange/serial/SerialHandshake.h"

namespace
{
// One-character strings rather than char constants, so the case tables can join them to literals
// with + and get a std::string.
const std::string PH(1, SERIAL_CHECKSUM_PLACEHOLDER);
const std::string ACK(1, SERIAL_ACK);
const std::string ETX(1, SERIAL_ETX);

// The handshake state outlives a single test, so it is reset on both sides: a format or countdown
// left behind would change the results of the next test.
class SerialHandshakeTest : public ::testing::Test
{
protected:
    void SetUp() override { resetSerialHandshake(); }
    void TearDown() override { resetSerialHandshake(); }
    // Sets the line format alone, without entering a handshake mode, so the checksum tests don't
    // depend on the countdown.
    static void useFormat(std::uint8_t format) { serialHandshakeState().lineFormat = format; }
    // The line is taken by value because frameOutputLine writes into the buffer. The length stays
    // as it was, so the text must already hold a placeholder for each checksum character.
    static std::string framed(std::string text)
    {
        frameOutputLine(text.data());
        return text;
    }
};

TEST_F(SerialHandshakeTest, PlaceholdersAreFilledByTheLineFormat)
{
    struct CaseT
    {
        std::uint8_t format;
        std::string text;
        std::string expected;
    };
    // In the third case the sum starts anew after the first placeholder: C alone is 67, mod 64 =
    // 3, + 32 = 35, again '#'. The XOR case gives 0x61 ^ 0x62 ^ 0x63 = 0x60, written as the three
    // decimal digits 096.
    const CaseT cases[] = {
        {SERIAL_LINE_PLAIN, "AB" + PH, "AB" + PH},
        {SERIAL_LINE_SUM6, "AB" + PH, "AB#"}, // 131 mod 64 = 3, + 32
        {SERIAL_LINE_SUM6, "AB" + PH + "C" + PH, "AB#C" + std::string(1, char(32 + 67 % 64))},
        // A byte from 0x80 on counts as negative: -73 mod 64 = -9, + 32 = 23.
        {SERIAL_LINE_SUM6, "\xB7" + PH, "\xB7" + std::string(1, char(23))},
        {SERIAL_LINE_XOR, "abc" + PH + PH + PH + ETX, "abc096" + ETX},
        // Cut short by the terminator: only the digits that fit.
        {SERIAL_LINE_XOR, "abc" + PH, "abc0"},
        {SERIAL_LINE_SUM6, "no placeholder", "no placeholder"},
    };
    for (const CaseT& c : cases)
    {
        useFormat(c.format);
        // The cast matters for the failure message: a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(framed(c.text), c.expected) << int(c.format) << " " << c.text;
        // Framing twice does no harm.
        EXPECT_EQ(framed(c.expected), c.expected);
    }
}

TEST_F(SerialHandshakeTest, ReceivedChecksumsAreVerifiedByTheLineFormat)
{
    struct CaseT
    {
        std::uint8_t format;
        std::string line;
        bool passes;
    };
    // The R in the acknowledgement is itself the checksum: ACK 6 + comma 44 = 50, + 32 = 82, which
    // is 'R'. In the XOR format ACK alone gives 006.
    const CaseT cases[] = {
        {SERIAL_LINE_PLAIN, "anything", true},
        {SERIAL_LINE_SUM6, "AB#,", true},
        {SERIAL_LINE_SUM6, "AB$,", false},
        {SERIAL_LINE_SUM6, ACK + ",R,", true},
        {SERIAL_LINE_SUM6, "no checksum", false},
        // After a line feed the check starts again: the last one counts.
        {SERIAL_LINE_SUM6, "AB$,\nAB#,", true},
        {SERIAL_LINE_XOR, "abc096" + ETX, true},
        {SERIAL_LINE_XOR, "abc097" + ETX, false},
        {SERIAL_LINE_XOR, ACK + "006" + ETX + "\n", true},
        {SERIAL_LINE_XOR, "abc", false},
    };
    for (const CaseT& c : cases)
    {
        useFormat(c.format);
        EXPECT_EQ(verifyLineChecksum(c.line.c_str()), c.passes) << int(c.format) << " " << c.line;
    }
}

TEST_F(SerialHandshakeTest, SixtyUnansweredLinesKillTheCadHandshakeAndOneAckRevivesIt)
{
    // With no handshake entered nothing counts as alive, yet "?" is accepted as a reply; in the
    // two handshake modes below it is refused and counted.
    EXPECT_FALSE(isHandshakeAlive());
    EXPECT_TRUE(acceptHandshakeReply("?"));
    EXPECT_FALSE(acceptHandshakeReply("x"));

    enterCadHandshake();
    EXPECT_EQ(serialHandshakeState().lineFormat, SERIAL_LINE_SUM6);
    for (int i = 0; i < 59; ++i)
        EXPECT_FALSE(acceptHandshakeReply("?"));
    EXPECT_TRUE(isHandshakeAlive());
    // An empty reply counts too: it is the sixtieth and uses up the countdown.
    EXPECT_FALSE(acceptHandshakeReply(""));
    EXPECT_FALSE(isHandshakeAlive());
    // A further bad reply leaves the countdown at 0 instead of taking it below.
    EXPECT_FALSE(acceptHandshakeReply("x"));
    EXPECT_EQ(serialHandshakeState().countdown, 0);
    EXPECT_TRUE(acceptHandshakeReply(ACK.c_str()));
    EXPECT_TRUE(isHandshakeAlive());
    EXPECT_EQ(serialHandshakeState().countdown, 60);

    // The set-out mode tolerates ten.
    enterSetoutHandshake();
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_SETOUT);
    EXPECT_EQ(serialHandshakeState().lineFormat, SERIAL_LINE_XOR);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(acceptHandshakeReply("?"));
    EXPECT_TRUE(isHandshakeAlive());
    EXPECT_FALSE(acceptHandshakeReply("?"));
    EXPECT_FALSE(isHandshakeAlive());
    EXPECT_TRUE(acceptHandshakeReply(ACK.c_str()));
    EXPECT_EQ(serialHandshakeState().countdown, 10);

    resetSerialHandshake();
    EXPECT_EQ(serialHandshakeState().mode, SERIAL_HANDSHAKE_PLAIN);
    EXPECT_EQ(serialHandshakeState().lineFormat, SERIAL_LINE_PLAIN);
    EXPECT_EQ(serialHandshakeState().reload, 0);
}
} // namespace
