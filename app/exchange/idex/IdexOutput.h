#pragma once
#include <cstddef>
#include <cstdint>

class TimeStampT;

// The pieces every IDEX writer shares: lines through the output channel's
// status write, the header and the code-list definitions, the unit lines and
// codes of the file, quote escaping and the date text. Application thread
// only, one export at a time.

// The block ids the writer writes, one numbering with the reader's
// (IdexTypes.h holds those the reader knows).
enum IdexWriteBlockT : std::int32_t
{
    IDEX_W_HEADER = 0,
    IDEX_W_DEFINITIONS = 4,
    IDEX_W_LAYERS = 6,
    IDEX_W_CODELIST = 9,
    IDEX_W_CODES = 10,
    IDEX_W_ATTRIBUTES = 11,
    IDEX_W_DATABASE = 27,
    IDEX_W_POINTS = 29,
    IDEX_W_THEMINFO = 35,
    IDEX_W_ANNOTATIONS = 36,
    IDEX_W_METEO = 37,
    IDEX_W_ELEMENTS = 38,
    IDEX_W_THEODOLITE = 39,
    IDEX_W_INSTRUMENTS = 40,
    IDEX_W_CONFIGS = 41,
    IDEX_W_SETUP = 43,
    IDEX_W_SLOPE = 44,
};

// The header mode that selects the short HEADER block.
inline constexpr std::int16_t IDEX_HEADER_SHORT = 4;
// Room of a unit line.
inline constexpr std::size_t IDEX_UNIT_LINE_SIZE = 28;
// Room of a date text ("05-03-2021/14:07:00.0" and its zero, with room for
// any field the formatter could be handed).
inline constexpr std::size_t IDEX_DATE_SIZE = 48;
// Room of an instrument name after escaping: 16 characters.
inline constexpr std::size_t IDEX_INSTRUMENT_SIZE = 17;

// The unit lines of the header and the codes the values are converted with.
struct IdexUnitsT
{
    char angular[IDEX_UNIT_LINE_SIZE];
    char linear[IDEX_UNIT_LINE_SIZE];
    char temperature[IDEX_UNIT_LINE_SIZE];
    char pressure[IDEX_UNIT_LINE_SIZE];
    std::int16_t angleCode;
    std::int16_t distanceCode;
    std::int16_t temperatureCode;
    std::int16_t pressureCode;
};

std::int16_t idexGetHeaderMode();
void idexSetHeaderMode(std::int16_t mode);

// Prints the line into the output line buffer and writes it with the status
// write; the output status afterwards.
short idexLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file's units, read anew from the display settings at every call.
void idexGetUnits(IdexUnitsT& units);
// Every double quote of the text (size bytes of room) becomes a backslash and
// the quote, the result cut to size - 1 characters: 0; a size above 49
// leaves the text as it is: 2.
short idexEscapeQuotes(char* text, std::size_t size);
// Room of a text escaped whole: twice 40 characters.
inline constexpr std::size_t IDEX_ESCAPED_SIZE = 81;
// The text (its first 40 characters) with every double quote escaped, whole:
// a quote in a point id or a code must not end its value early.
const char* idexEscaped(const char* text, char (&out)[IDEX_ESCAPED_SIZE]);
// The instrument's name (system text 13), escaped and cut to 16 characters.
void idexInstrumentName(char (&name)[IDEX_INSTRUMENT_SIZE]);
// "%02d-%02d-%04d/%02d:%02d:%02d.0" of a valid stamp, else the empty text.
void idexFormatDate(const TimeStampT& stamp, char (&text)[IDEX_DATE_SIZE]);
// A real number "%f", or the empty value when it has none.
const char* idexReal(double value, char (&text)[40]);
// The current job (system text 913).
void idexCurrentJob(char (&name)[18]);

// The number of the active code list (system value 427; the exchange
// formats' provider sets it).
std::int16_t getActiveCodeListNo();

// The start line (or whole block, for HEADER and LAYERS) of a block.
void idexWriteSectionStart(std::int32_t block);
// The whole DEFINITIONS block of the stored code list.
void idexWriteDefinitions();
