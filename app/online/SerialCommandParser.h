#pragma once
#include <cstdint>

// Turns one command line of the serial interface into its command code: a
// tokenizer that cuts the line at its slashes and a parser driven by one
// state table. The last parsed line's tokens stay for the command handlers.
// Application thread only.

// Token kinds: the keywords, then the kinds the tokenizer gives the rest.
enum SerialTokenKindT : std::int16_t
{
    SERIAL_TOKEN_APP = 0,
    SERIAL_TOKEN_CODE = 1,
    SERIAL_TOKEN_CONF = 2,
    SERIAL_TOKEN_COORD = 3,
    SERIAL_TOKEN_ERASE = 4,
    SERIAL_TOKEN_FORM = 5,
    SERIAL_TOKEN_JOB = 6,
    SERIAL_TOKEN_LIST = 7,
    SERIAL_TOKEN_OBSERV = 8,
    SERIAL_TOKEN_RCV = 9,
    SERIAL_TOKEN_SET = 10,
    SERIAL_TOKEN_SETOUT = 11,
    SERIAL_TOKEN_SND = 12,
    SERIAL_TOKEN_ROAD = 13,
    SERIAL_TOKEN_LANG = 14,
    // A number that ends the line.
    SERIAL_TOKEN_NUMBER = 15,
    // A number followed by a slash.
    SERIAL_TOKEN_NUMBER_SLASH = 16,
    SERIAL_TOKEN_NAME = 17,
    SERIAL_TOKEN_END = 18,
    SERIAL_TOKEN_OTHER = 19,
};

inline constexpr int SERIAL_TOKEN_KINDS = 20;
inline constexpr int SERIAL_PARSER_STATES = 46;
inline constexpr int SERIAL_TOKEN_TEXT_LENGTH = 16;
inline constexpr int SERIAL_MAX_TOKENS = 10;
inline constexpr int SERIAL_CMD_FIRST = 256;
inline constexpr int SERIAL_CMD_LAST = 302;
// The line of a CAD coordinate transfer.
inline constexpr int SERIAL_CMD_CAD_LINE = 294;

struct SerialTokenT
{
    std::int16_t kind = SERIAL_TOKEN_OTHER;
    // The decimal value of a number token.
    std::int16_t number = 0;
    // As received, case kept.
    char text[SERIAL_TOKEN_TEXT_LENGTH + 1] = {};
};

// The entry of the state table: -1 rejects, 256 and more is the command,
// anything else the next state.
std::int16_t serialParserEntry(int state, int kind);

// Cuts and classifies the token at the cursor for the parser state and
// moves the cursor past it and past one slash after it.
void nextSerialToken(const char*& cursor, int state, SerialTokenT& token);
// The command code of the line, or -1; the line's tokens are kept.
int parseSerialCommand(const char* line);
int getLastSerialCommand();
int getSerialTokenCount();
// The token at the index (0 first), or null.
const SerialTokenT* getSerialToken(int index);

// Token access counting from the end of the last parsed line (n = 1 is the
// last token of the kind): the number of kinds 15 and 16 (-1 without one),
// the text of a name, of an other token and of a number followed by a
// slash (null without one).
int getSerialNumberToken(int n);
const char* getSerialNameToken(int n);
const char* getSerialOtherToken(int n);
const char* getSerialNumberTextToken(int n);
// The name a handler takes: the last name, else the last other token, else
// the last number followed by a slash; null without any.
const char* getSerialNameArgument();
