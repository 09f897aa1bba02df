// The command lines of the serial interface: the tokenizer's kinds and cuts,
// the state table's commands, and the token access of the handlers.
#include <gtest/gtest.h>

#include <string>

#include "app/online/SerialCommandParser.h"

namespace
{
TEST(SerialCommandParser, LinesGiveTheirCommands)
{
    struct CaseT
    {
        const char* line;
        int command;
    };
    const CaseT cases[] = {
        {"APP/CONF/LIST", 256},
        {"SETOUT", 257},
        {"APPL/SETOUT", 257},
        {"ERASE/CODE", 258},
        {"RCV/CODES", 259},
        {"SND/CODE", 260},
        {"CODE/CONF", 261},
        {"CODE/CONF/LIST", 262},
        // The text after a completed command is not read.
        {"CODE/CONF/LIST/X", 262},
        {"CODE/ERASE/1", 263},
        {"CODE/RCV/1", 264},
        // A keyword where the parser takes a name is that name.
        {"CODE/SET/JOB/1", 265},
        {"CODE/SND/1", 266},
        {"CONF/FORM/2", 267},
        {"SND/FORM/5", 268},
        {"FORM/CONF/LIST", 269},
        {"FORM/ERASE/5", 270},
        {"FORM/SET/1", 271},
        // FORM/SET/n/k: state 16 takes only a number that ends the line.
        {"FORM/SET/5/1", -1},
        {"FORM/SND/5", 273},
        {"SND/COORD", 274},
        {"JOB/SND/COORDS/2", 275},
        {"RCV/COORD", 276},
        {"RCV/OBSERV", 277},
        {"JOB/RCV/COORD/1", 278},
        {"JOB/RCV/OBSERV/1", 279},
        {"ERASE/COORD", 280},
        {"ERASE/OBSERV", 281},
        {"JOB/CONF", 282},
        {"JOB/CONF/LIST", 283},
        {"JOB/ERASE/COORD/1", 284},
        {"JOB/ERASE/1", 285},
        {"JOB/ERASE/OBSERV/1", 286},
        {"JOB/SET/3", 287},
        // Keywords are upper-cased before the look-up.
        {"job/set/3", 287},
        {"JOB/SET/Site1/2", 288},
        {"JOB/SET/Site1/2/Me", 289},
        {"JOB/SET/Site1/2/Me/N1", 290},
        {"JOB/SET/Site1/2/Me/N1/N2", 291},
        {"JOB/CONF/ERASE", 292},
        {"FORM/CONF/ERASE", 293},
        {"A,07,1,2,", 294},
        {"ROAD/SND", 295},
        {"ROAD/RCV/AXIS", 296},
        {"ROAD/LIST", 297},
        {"ROAD/ERASE/AXIS", 298},
        {"LANG/CONF", 299},
        {"LANG/CONF/LIST", 300},
        {"LANG/SET/2", 301},
        {"FORM/RCV/5", 302},
        // Rejected: one digit in the CAD line, a number followed by a slash
        // and nothing, five digits, nothing known.
        {"A,7,1,2,", -1},
        {"A,07,1,2", -1},
        {"JOB/SET/3/", -1},
        {"JOB/SET/12345", -1},
        {"JOB", -1},
        {"HELLO", -1},
        {"/JOB/CONF", -1},
        {"", -1},
    };
    for (const CaseT& c : cases)
        EXPECT_EQ(parseSerialCommand(c.line), c.command) << c.line;
}

TEST(SerialCommandParser, TokensAreCutAndClassified)
{
    struct CaseT
    {
        const char* text;
        int state;
        SerialTokenKindT kind;
        const char* tokenText;
        const char* rest;
    };
    const CaseT cases[] = {
        {"JOB/SET", 0, SERIAL_TOKEN_JOB, "JOB", "SET"},
        {"Job", 0, SERIAL_TOKEN_JOB, "Job", ""},
        // State 28 takes names: the keyword keeps its text as a name.
        {"conf/2", 28, SERIAL_TOKEN_NAME, "conf", "2"},
        {"12", 0, SERIAL_TOKEN_NUMBER, "12", ""},
        {"12/", 0, SERIAL_TOKEN_NUMBER_SLASH, "12", ""},
        {"1234", 0, SERIAL_TOKEN_NUMBER, "1234", ""},
        {"12345", 0, SERIAL_TOKEN_OTHER, "12345", ""},
        {"1A", 0, SERIAL_TOKEN_NAME, "1A", ""},
        {"Site 1.(a)", 0, SERIAL_TOKEN_NAME, "Site 1.(a)", ""},
        {"x,y", 0, SERIAL_TOKEN_OTHER, "x,y", ""},
        {"..\\x", 0, SERIAL_TOKEN_OTHER, "..\\x", ""},
        {"", 0, SERIAL_TOKEN_END, "", ""},
        {"/A", 0, SERIAL_TOKEN_END, "", "A"},
        // Seventeen characters: sixteen, the rest the next token.
        {"ABCDEFGHIJKLMNOPQ/2", 0, SERIAL_TOKEN_NAME, "ABCDEFGHIJKLMNOP", "Q/2"},
    };
    for (const CaseT& c : cases)
    {
        const char* cursor = c.text;
        SerialTokenT token;
        nextSerialToken(cursor, c.state, token);
        EXPECT_EQ(token.kind, c.kind) << c.text;
        EXPECT_STREQ(token.text, c.tokenText) << c.text;
        EXPECT_STREQ(cursor, c.rest) << c.text;
    }
    const char* cursor = "0042/";
    SerialTokenT token;
    nextSerialToken(cursor, 0, token);
    EXPECT_EQ(token.number, 42);
}

TEST(SerialCommandParser, LongNamesAndTheTokenCap)
{
    // The 17-character name is two tokens: the job name and a name the
    // number state does not take.
    EXPECT_EQ(parseSerialCommand("JOB/SET/ABCDEFGHIJKLMNOPQ/2"), -1);
    ASSERT_EQ(getSerialTokenCount(), 4);
    EXPECT_STREQ(getSerialToken(2)->text, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(getSerialToken(3)->text, "Q");
    EXPECT_EQ(parseSerialCommand("JOB/SET/ABCDEFGHIJKLMNOP/2"), 288);
    // No path through the table is longer than seven tokens: the tenth
    // token can never be reached, and the list never holds more than ten.
    EXPECT_EQ(parseSerialCommand("JOB/SET/A/2/B/C/D/E/F/G/H/I"), 291);
    EXPECT_EQ(getSerialTokenCount(), 7);
    int longest = 0;
    for (int state = 0; state < SERIAL_PARSER_STATES; ++state)
        for (int kind = 0; kind < SERIAL_TOKEN_KINDS; ++kind)
        {
            const int entry = serialParserEntry(state, kind);
            EXPECT_TRUE(entry == -1 || (entry > state && entry < SERIAL_PARSER_STATES) ||
                        (entry >= SERIAL_CMD_FIRST && entry <= SERIAL_CMD_LAST))
                << state << " " << kind;
            if (entry > longest && entry < SERIAL_PARSER_STATES)
                longest = entry;
        }
    EXPECT_EQ(longest, 45);
}

TEST(SerialCommandParser, HandlersReadTheTokensFromTheEnd)
{
    ASSERT_EQ(parseSerialCommand("JOB/SET/Site1/2/Me/N1"), 290);
    EXPECT_EQ(getSerialNumberToken(1), 2);
    EXPECT_EQ(getSerialNumberToken(2), -1);
    EXPECT_STREQ(getSerialNameToken(1), "N1");
    EXPECT_STREQ(getSerialNameToken(2), "Me");
    EXPECT_STREQ(getSerialNameToken(3), "Site1");
    EXPECT_EQ(getSerialNameToken(4), nullptr);
    EXPECT_STREQ(getSerialNumberTextToken(1), "2");
    EXPECT_EQ(getSerialOtherToken(1), nullptr);
    EXPECT_EQ(getLastSerialCommand(), 290);

    // The name a handler takes: the last name, else other, else number/.
    ASSERT_EQ(parseSerialCommand("ROAD/ERASE/a,b"), 298);
    EXPECT_STREQ(getSerialNameArgument(), "a,b");
    ASSERT_EQ(parseSerialCommand("CODE/SET/JOB/1"), 265);
    EXPECT_STREQ(getSerialNameArgument(), "JOB");
    ASSERT_EQ(parseSerialCommand("CODE/SET/12/3"), 265);
    EXPECT_STREQ(getSerialNameArgument(), "12");
    EXPECT_EQ(getSerialNumberToken(1), 3);
    EXPECT_EQ(getSerialNumberToken(2), 12);
}
} // namespace
