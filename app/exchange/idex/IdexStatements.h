#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/exchange/idex/IdexTypes.h"

// The lexical layer of the IDEX reader: lines become statements, a
// statement's keyword is found, field statements, column lists and data rows
// are read value by value, lengths are converted to metres, and the errors
// and warnings are counted with their line numbers. Every scanner is bounded
// by its field's length, the statement buffer and the column limit: files and
// serial input are outside input. One parser state, application thread only.

// A value read from a field statement or a table column. text holds a text
// value (at most the field's length), a unit word's text is not kept.
struct IdexColumnT
{
    IdexFieldDefT def;
    // The name as the column list gave it (def.name points here for a
    // column not in the table).
    char name[32];
    // The kind read last: a text-or-double column reads as text or double.
    IdexValueKindT kind;
    bool empty;
    char c;
    uint32_t u;
    int16_t s;
    float f;
    double d;
    IdexDateTimeT date;
    uint32_t unit;
    char text[IDEX_LINE_SIZE];
};

// One error or warning: its number and the line it was counted on.
struct IdexMessageT
{
    short number;
    bool warning;
    uint16_t line;
    char text[48];
};

struct IdexParserStateT
{
    char separator;
    char terminator;
    uint32_t linearUnit;
    uint32_t timeFormat;
    double userFactor;
    double offsetEast;
    double offsetNorth;
    double offsetElevation;
    uint16_t errorCount;
    uint16_t warningCount;
    // Every line read, empty ones included.
    uint16_t line;
    IdexColumnT columns[IDEX_MAX_COLUMNS];
    int columnCount;
    IdexRecordCallbackT callback;
    // The statement read last; pending: the next read gives it again.
    char* statement;
    bool pending;
    // The first messages of the parse, for the caller's report.
    std::vector<IdexMessageT> messages;
};

// The messages kept of one parse (the counts go on beyond it).
inline constexpr std::size_t IDEX_MAX_MESSAGES = 1000;

IdexParserStateT& idexParserState();
// Separator ',', terminator ';', the header's units at their defaults
// (METRE, DMY, user factor 1, offsets 0), the counts, the line number and the
// messages 0; the column list is kept.
void idexResetParser();
// The header's units in force, and setting them (a step goes on with those
// of the steps before it).
IdexHeaderUnitsT idexHeaderUnits();
void idexSetHeaderUnits(const IdexHeaderUnitsT& units);
// Frees the column list.
void idexFreeColumnList();

void idexCountError(short number);
void idexCountWarning(short number, const char* text);

// 0 and the next statement (leading whitespace skipped, cut after its first
// ';' outside quotes), 4 at the end of the input, 2000 (counted) for a line
// too long. rowContinues: a statement of ";" alone is not skipped.
short idexReadStatement(char*& statement, bool rowContinues = false);
// The statement read last is read again by the next idexReadStatement.
void idexUnreadStatement();

// 0 and the block id of the statement's first word, or 11 and 48.
short idexGetKeyword(const char* statement, uint32_t& id);
// 0 "END" with blockId, 7 "END" with another block, 2105 "END" with a word
// that is no keyword, 2012 a keyword other than END, 11 no keyword.
short idexCheckEnd(const char* statement, uint32_t blockId);

// The field table of a block; null for a block without fields.
const IdexFieldDefT* idexFieldTable(uint32_t tableId, int& count);
// The unit id of the word (the first match); 1004 when it is none.
uint32_t idexLookupUnit(const char* word, std::size_t length);
// 0 and the unit as the field takes it (LINEAR's USER ids as 14), or 2050
// when the field does not allow it.
short idexAllowedUnit(uint32_t fieldId, uint32_t unit, uint32_t& taken);

// 0, 11 (keyword not in the table, warned), 6 (empty value), or the
// scanner's 2500 (counted). LINEAR with USER leaves the user factor in d.
short idexParseField(uint32_t tableId, const char* statement, IdexColumnT& node);
// 0; 2500 (the table was skipped up to its END); 4 (the end of the input
// while skipping); 10 never (the columns are held in the state).
short idexReadColumnList(uint32_t tableId, const char* statement);
// 0 (the values are in the columns), 2500 (row dropped), 6 (no columns).
short idexParseRow(const char* statement);
// 0 (ended at a keyword statement, to be read again), 4.
short idexSkipUnknownBlock(const char* statement, uint32_t parentBlockId);

double idexConvertLength(uint32_t unit, double value);
