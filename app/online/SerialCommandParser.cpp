/*
 * Recognises a serial command by walking a state table: each piece between slashes becomes a
 * token, its kind selects the column, and the entry is the next state, the finished command or a
 * rejection. Parsing stops at the first command or rejection, so text after that point is not
 * looked at. Tokens and result sit in one static state that the next parse clears, and the getters
 * search it backwards from the end. Texts they return point into that state and are valid only
 * until then.
 */
#include "app/online/SerialCommandParser.h"

#include <cstring>

namespace
{
// The kind is also the column in the parser table, so the two must be numbered alike. Two
// spellings may share a kind: APP and APPL lead to the same entries.
struct SerialKeywordT
{
    char name[10];
    std::int16_t kind;
};

// Searched in this order; the empty row ends it.
const SerialKeywordT SERIAL_KEYWORDS[] = {
    {"APP", SERIAL_TOKEN_APP},       {"APPL", SERIAL_TOKEN_APP},     {"CODE", SERIAL_TOKEN_CODE},
    {"CODES", SERIAL_TOKEN_CODE},    {"CONF", SERIAL_TOKEN_CONF},    {"COORD", SERIAL_TOKEN_COORD},
    {"COORDS", SERIAL_TOKEN_COORD},  {"ERASE", SERIAL_TOKEN_ERASE},  {"FORM", SERIAL_TOKEN_FORM},
    {"JOB", SERIAL_TOKEN_JOB},       {"LIST", SERIAL_TOKEN_LIST},    {"OBSERV", SERIAL_TOKEN_OBSERV},
    {"RCV", SERIAL_TOKEN_RCV},       {"SET", SERIAL_TOKEN_SET},      {"SETOUT", SERIAL_TOKEN_SETOUT},
    {"SND", SERIAL_TOKEN_SND},       {"ROAD", SERIAL_TOKEN_ROAD},    {"LANG", SERIAL_TOKEN_LANG},
    {"", 0},
};

// Capitals suffice because the tokenizer hands over an upper-cased copy. Digits are tested
// separately, since they decide between number and name.
const char SERIAL_NAME_CHARACTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ._()#&%?!@$[]{}<> ";

// Rows: parser states; columns: token kinds.
const std::int16_t SERIAL_PARSER_TABLE[SERIAL_PARSER_STATES][SERIAL_TOKEN_KINDS] = {
    // APP CODE CONF COORD ERASE FORM JOB LIST OBSERV RCV SET SETOUT SND ROAD LANG num num/ name end other
    {  1,   3,  10,  -1,  12,  13,  18,  -1,  -1,  30,  -1, 257,  31,  37,  42,  -1,  -1,  -1,  -1,  -1}, // 0
    { -1,  -1,   2,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 257,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 1
    { -1,  -1,  -1,  -1,  -1,  -1,  -1, 256,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 2
    { -1,  -1,   4,  -1,   5,  -1,  -1,  -1,  -1,   6,   7,  -1,   9,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 3
    { -1,  -1,  -1,  -1,  -1,  -1,  -1, 262,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 261,  -1}, // 4
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 263,  -1,  -1,  -1,  -1}, // 5
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 264,  -1,  -1,  -1,  -1}, // 6
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,   8,   8,  -1,   8}, // 7
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 265,  -1,  -1,  -1,  -1}, // 8
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 266,  -1,  -1,  -1,  -1}, // 9
    { -1,  -1,  -1,  -1,  -1,  11,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 10
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 267,  -1,  -1,  -1,  -1}, // 11
    { -1, 258,  -1, 280,  -1,  -1,  -1,  -1, 281,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 12
    { -1,  -1,  14,  -1,  15,  -1,  -1,  -1,  -1,  45,  16,  -1,  17,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 13
    { -1,  -1,  -1,  -1, 293,  -1,  -1, 269,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 14
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 270,  -1,  -1,  -1,  -1}, // 15
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  33,  -1,  -1,  -1,  -1}, // 16
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 273,  -1,  -1,  -1,  -1}, // 17
    { -1,  -1,  24,  -1,  25,  -1,  -1,  -1,  -1,  21,  28,  -1,  19,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 18
    { -1,  -1,  -1,  20,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 19
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 275,  -1,  -1,  -1,  -1}, // 20
    { -1,  -1,  -1,  22,  -1,  -1,  -1,  -1,  23,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 21
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 278,  -1,  -1,  -1,  -1}, // 22
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 279,  -1,  -1,  -1,  -1}, // 23
    { -1,  -1,  -1,  -1, 292,  -1,  -1, 283,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 282,  -1}, // 24
    { -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  27,  -1,  -1,  -1,  -1,  -1,  -1, 285,  -1,  -1,  -1,  -1}, // 25
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 284,  -1,  -1,  -1,  -1}, // 26
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 286,  -1,  -1,  -1,  -1}, // 27
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 287,  29,  29,  -1,  29}, // 28
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  34,  34,  -1,  -1,  -1}, // 29
    { -1, 259,  -1, 276,  -1,  -1,  -1,  -1, 277,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 30
    { -1, 260,  -1, 274,  -1,  32,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 31
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 268,  -1,  -1,  -1,  -1}, // 32
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 272,  -1,  -1, 271,  -1}, // 33
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  35, 288,  -1}, // 34
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  36, 289,  -1}, // 35
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 291, 290,  -1}, // 36
    { -1,  -1,  -1,  -1,  41,  -1,  -1,  40,  -1,  39,  -1,  -1,  38,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 37
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 295,  -1}, // 38
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 296,  -1, 296}, // 39
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 297,  -1}, // 40
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 298,  -1, 298}, // 41
    { -1,  -1,  43,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  44,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // 42
    { -1,  -1,  -1,  -1,  -1,  -1,  -1, 300,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 299,  -1}, // 43
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 301,  -1,  -1,  -1,  -1}, // 44
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 302,  -1,  -1,  -1,  -1}, // 45
};

// The token array is part of the state, so pointers to its texts stay usable after parsing, until
// parseSerialCommand overwrites the whole state.
struct SerialParseStateT
{
    int command = -1;
    int count = 0;
    SerialTokenT tokens[SERIAL_MAX_TOKENS];
};

SerialParseStateT& serialParseState()
{
    static SerialParseStateT state;
    return state;
}

bool serialIsNameCharacter(char c)
{
    // strchr also finds the terminating zero of the character set, so that character has to be
    // ruled out first.
    return c != '\0' && std::strchr(SERIAL_NAME_CHARACTERS, c) != nullptr;
}

bool serialIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Expects upper case, as the comparison is exact. A result of -1 sends the token on to
// serialClassify.
int serialKeywordKind(const char* upper)
{
    for (const SerialKeywordT* row = SERIAL_KEYWORDS; row->name[0] != '\0'; ++row)
        if (std::strcmp(row->name, upper) == 0)
            return row->kind;
    return -1;
}

// The kind of a token that is no keyword, character by character.
std::int16_t serialClassify(const char* upper)
{
    // A token counts as a number until a character says otherwise. 1234 stays a number and 1A
    // becomes a name at its second character, while 12345 turns into the other kind at its fifth.
    // AB-1 is also of the other kind, because the hyphen is neither digit nor name character. The
    // empty text would pass as a number, so the caller sorts it out beforehand.
    std::int16_t kind = SERIAL_TOKEN_NUMBER;
    for (int i = 0; upper[i] != '\0' && kind != SERIAL_TOKEN_OTHER; ++i)
    {
        const char c = upper[i];
        if (kind == SERIAL_TOKEN_NUMBER)
        {
            if (i >= 4)
                kind = SERIAL_TOKEN_OTHER;
            else if (serialIsDigit(c))
                continue;
            else if (serialIsNameCharacter(c))
                kind = SERIAL_TOKEN_NAME;
            else
                kind = SERIAL_TOKEN_OTHER;
        }
        else if (!serialIsNameCharacter(c) && !serialIsDigit(c))
            kind = SERIAL_TOKEN_OTHER;
    }
    return kind;
}

// Walks from the last token to the first and counts n down at each match. Passing the same kind
// twice searches for that kind alone; n below 1 finds nothing.
const SerialTokenT* serialLastOfKind(int n, std::int16_t kind, std::int16_t otherKind)
{
    const SerialParseStateT& state = serialParseState();
    if (n < 1)
        return nullptr;
    for (int i = state.count - 1; i >= 0; --i)
    {
        const SerialTokenT& token = state.tokens[i];
        if ((token.kind == kind || token.kind == otherKind) && --n == 0)
            return &token;
    }
    return nullptr;
}

bool serialIsCadLine(const char* line)
{
    // The length is tested before the fixed positions are read. A,12, has five characters and
    // fails, because its closing comma would be the one after the digits; A,12,5, passes. The A
    // must be a capital.
    const std::size_t length = std::strlen(line);
    return length >= 6 && line[0] == 'A' && line[1] == ',' && serialIsDigit(line[2]) && serialIsDigit(line[3]) &&
           line[4] == ',' && line[length - 1] == ',';
}
} // namespace

std::int16_t serialParserEntry(int state, int kind)
{
    // Example CODE/ERASE/3: state 0 with CODE gives 3, state 3 with ERASE gives 5, and state 5
    // with a number gives command 263. A pair outside the table is rejected like an entry of -1.
    if (state < 0 || state >= SERIAL_PARSER_STATES || kind < 0 || kind >= SERIAL_TOKEN_KINDS)
        return -1;
    return SERIAL_PARSER_TABLE[state][kind];
}

void nextSerialToken(const char*& cursor, int state, SerialTokenT& token)
{
    // The fresh token is filled with zeros, so its text is terminated however many characters are
    // copied.
    token = SerialTokenT();
    int length = 0;
    // The limit leaves room for the terminator in the token's text.
    while (cursor[length] != '\0' && cursor[length] != '/' && length < SERIAL_TOKEN_TEXT_LENGTH)
    {
        token.text[length] = cursor[length];
        ++length;
    }
    cursor += length;
    const bool slashFollows = *cursor == '/';
    if (slashFollows)
        ++cursor;
    // An empty piece is the end kind. CODE/CONF and CODE/CONF/ therefore both give 261: the slash
    // is consumed with CONF, and the next call finds nothing more.
    if (length == 0)
    {
        token.kind = SERIAL_TOKEN_END;
        return;
    }
    char upper[SERIAL_TOKEN_TEXT_LENGTH + 1] = {};
    // Only the copy is converted, so keywords match in any case while handlers still get the name
    // as it was sent.
    for (int i = 0; i < length; ++i)
        upper[i] = token.text[i] >= 'a' && token.text[i] <= 'z' ? static_cast<char>(token.text[i] - 'a' + 'A')
                                                                 : token.text[i];
    // Keywords are looked up before classification, which would call JOB an ordinary name. In
    // CODE/SET/JOB/5 the state after SET takes a name, so JOB becomes one there and the line ends
    // in 265.
    const int keyword = serialKeywordKind(upper);
    if (keyword >= 0)
    {
        // Where the parser takes a name, a keyword is that name.
        const bool takesName = serialParserEntry(state, SERIAL_TOKEN_NAME) >= 0;
        token.kind = static_cast<std::int16_t>(takesName ? SERIAL_TOKEN_NAME : keyword);
        return;
    }
    token.kind = serialClassify(upper);
    // Classification allows four digits at most, so the value is at most 9999 and fits the 16-bit
    // field. The slash decides the column: CODE/ERASE/3 is a command, but CODE/ERASE/3/ is
    // rejected.
    if (token.kind == SERIAL_TOKEN_NUMBER)
    {
        int value = 0;
        for (int i = 0; i < length; ++i)
            value = value * 10 + (token.text[i] - '0');
        token.number = static_cast<std::int16_t>(value);
        if (slashFollows)
            token.kind = SERIAL_TOKEN_NUMBER_SLASH;
    }
}

int parseSerialCommand(const char* line)
{
    SerialParseStateT& state = serialParseState();
    // Cleared before anything else, so a null line leaves no tokens of the previous command
    // behind.
    state = SerialParseStateT();
    if (line == nullptr)
        return state.command;
    // Tested ahead of the tokenizer because the table has no entry for 294. Such a line leaves no
    // tokens, so the number getter gives -1 and the text getters null.
    if (serialIsCadLine(line))
    {
        state.command = SERIAL_CMD_CAD_LINE;
        return state.command;
    }
    const char* cursor = line;
    int parserState = 0;
    for (;;)
    {
        // The index stays inside the array because the loop ends as soon as the count reaches
        // SERIAL_MAX_TOKENS.
        SerialTokenT& token = state.tokens[state.count];
        nextSerialToken(cursor, parserState, token);
        ++state.count;
        const int entry = serialParserEntry(parserState, token.kind);
        // This takes precedence over the entry, so a tenth token rejects the line even if it would
        // complete a command. The present table needs seven at most, as in JOB/SET/A/7/B/C/D.
        if (state.count >= SERIAL_MAX_TOKENS)
        {
            state.command = -1;
            break;
        }
        if (entry < 0 || entry >= SERIAL_CMD_FIRST)
        {
            state.command = entry;
            break;
        }
        // Each next state in the table is higher than the state it is reached from, so the walk
        // cannot circle. A new row should keep to that.
        parserState = entry;
    }
    return state.command;
}

int getLastSerialCommand()
{
    return serialParseState().command;
}

int getSerialTokenCount()
{
    return serialParseState().count;
}

const SerialTokenT* getSerialToken(int index)
{
    const SerialParseStateT& state = serialParseState();
    return index >= 0 && index < state.count ? &state.tokens[index] : nullptr;
}

int getSerialNumberToken(int n)
{
    // Both number kinds count, whether or not a slash followed. JOB/SET/A/7/B gives 7 for n = 1
    // and -1 for n = 2.
    const SerialTokenT* token = serialLastOfKind(n, SERIAL_TOKEN_NUMBER, SERIAL_TOKEN_NUMBER_SLASH);
    return token != nullptr ? token->number : -1;
}

const char* getSerialNameToken(int n)
{
    const SerialTokenT* token = serialLastOfKind(n, SERIAL_TOKEN_NAME, SERIAL_TOKEN_NAME);
    return token != nullptr ? token->text : nullptr;
}

const char* getSerialOtherToken(int n)
{
    const SerialTokenT* token = serialLastOfKind(n, SERIAL_TOKEN_OTHER, SERIAL_TOKEN_OTHER);
    return token != nullptr ? token->text : nullptr;
}

const char* getSerialNumberTextToken(int n)
{
    const SerialTokenT* token = serialLastOfKind(n, SERIAL_TOKEN_NUMBER_SLASH, SERIAL_TOKEN_NUMBER_SLASH);
    return token != nullptr ? token->text : nullptr;
}

const char* getSerialNameArgument()
{
    // A name made of digits arrives as one of the later kinds: in JOB/SET/007/7 it is a number
    // followed by a slash, and its text 007 keeps the zeros. In JOB/SET/12345/7 it is an other
    // token.
    if (const char* name = getSerialNameToken(1))
        return name;
    if (const char* other = getSerialOtherToken(1))
        return other;
    return getSerialNumberTextToken(1);
}
