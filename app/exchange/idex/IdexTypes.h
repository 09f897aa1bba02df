#pragma once
#include <cstddef>
#include <cstdint>

// The vocabulary of the IDEX reader: block ids (one numbering with the
// writer), unit words, value kinds, field tables, the records handed to the
// record callback, and the result and message numbers.

// Block ids.
enum IdexBlockT : uint32_t
{
    IDEX_HEADER = 0,
    IDEX_UNITS = 1,
    IDEX_OFFSETS = 2,
    IDEX_PROJECT = 3,
    IDEX_DEFINITIONS = 4,
    IDEX_LAYERS = 6,
    IDEX_CODELIST = 9,
    IDEX_CODES = 10,
    IDEX_ATTRIBUTES = 11,
    IDEX_DATABASE = 27,
    IDEX_POINTS = 29,
    IDEX_PNT_ACCURACY = 30,
    IDEX_EXTRAINFO = 34,
    IDEX_THEMINFO = 35,
    IDEX_ANNOTATIONS = 36,
    IDEX_END = 47,
    IDEX_UNKNOWN_SECTION = 48,
};

// Unit words.
enum IdexUnitT : uint32_t
{
    IDEX_UNIT_DMS = 0,
    IDEX_UNIT_DEGS = 1,
    IDEX_UNIT_GRADS = 2,
    IDEX_UNIT_RADS = 3,
    IDEX_UNIT_USER = 4,
    IDEX_UNIT_METRE = 10,
    IDEX_UNIT_INT_FEET = 11,
    IDEX_UNIT_US_SURVEY_FEET = 12,
    IDEX_UNIT_LINKS = 13,
    IDEX_UNIT_LINEAR_USER = 14,
    IDEX_UNIT_USER_20 = 20,
    IDEX_UNIT_CELSIUS = 30,
    IDEX_UNIT_FAHRENHEIT = 31,
    IDEX_UNIT_MMHG = 40,
    IDEX_UNIT_INHG = 41,
    IDEX_UNIT_HPA = 42,
    IDEX_UNIT_MJD = 50,
    IDEX_UNIT_DMY = 51,
    IDEX_UNIT_MDY = 52,
    IDEX_UNIT_YMD = 53,
    IDEX_UNIT_TEXT = 100,
    IDEX_UNIT_REAL = 101,
    IDEX_UNIT_INT = 102,
    IDEX_UNIT_POINT = 110,
    IDEX_UNIT_POLYGON = 111,
    IDEX_UNIT_LINE = 112,
    IDEX_UNIT_TIME = 113,
    IDEX_UNIT_MEAS = 120,
    IDEX_UNIT_AVG = 121,
    IDEX_UNIT_FIX = 122,
    IDEX_UNIT_YES = 130,
    IDEX_UNIT_NO = 131,
    IDEX_UNIT_UNKNOWN = 1004,
};

// The units a HEADER sets for the rest of its input: the LINEAR unit (with
// a USER factor), the date form and the offsets.
struct IdexHeaderUnitsT
{
    uint32_t linearUnit = IDEX_UNIT_METRE;
    uint32_t timeFormat = IDEX_UNIT_DMY;
    double userFactor = 1.0;
    double offsetEast = 0.0;
    double offsetNorth = 0.0;
    double offsetElevation = 0.0;
};

// Value kinds.
enum IdexValueKindT : uint8_t
{
    IDEX_KIND_CHAR = 0,
    IDEX_KIND_U8 = 1,
    IDEX_KIND_I16 = 2,
    IDEX_KIND_U32 = 4,
    IDEX_KIND_FLOAT = 5,
    IDEX_KIND_DOUBLE = 6,
    IDEX_KIND_DATE = 8,
    IDEX_KIND_TEXT = 9,
    IDEX_KIND_TEXT_OR_DOUBLE = 10,
    IDEX_KIND_UNIT = 11,
    IDEX_KIND_RAW = 12,
};

// Record types: the first argument of the record callback.
enum IdexRecordTypeT : short
{
    IDEX_REC_HEADER_IDS = 1,
    IDEX_REC_UNITS_IDS = 2,
    IDEX_REC_OFFSETS_IDS = 3,
    IDEX_REC_PROJECT_IDS = 4,
    IDEX_REC_HEADER = 5,
    IDEX_REC_UNITS = 6,
    IDEX_REC_OFFSETS = 7,
    IDEX_REC_PROJECT = 8,
    IDEX_REC_CODELIST_IDS = 13,
    IDEX_REC_CODES_COLUMNS = 14,
    IDEX_REC_ATTRIBUTES_COLUMNS = 15,
    IDEX_REC_CODELIST = 20,
    IDEX_REC_CODE = 21,
    IDEX_REC_ATTRIBUTE = 22,
    IDEX_REC_POINTS_COLUMNS = 24,
    IDEX_REC_POINT = 34,
};

// Results of the reader's operations.
inline constexpr short IDEX_RC_OK = 0;
inline constexpr short IDEX_RC_END_OF_INPUT = 4;
inline constexpr short IDEX_RC_EMPTY = 6;
inline constexpr short IDEX_RC_OTHER_END = 7;
inline constexpr short IDEX_RC_NO_MEMORY = 10;
inline constexpr short IDEX_RC_NO_KEYWORD = 11;
inline constexpr short IDEX_RC_ABORT = 12;
inline constexpr short IDEX_RC_LINE_TOO_LONG = 2000;
inline constexpr short IDEX_RC_NOT_CLOSED = 2012;
inline constexpr short IDEX_RC_END_UNKNOWN = 2105;
inline constexpr short IDEX_RC_BAD = 2500;
// Results of the whole parse and of a step; 2574 is also the callback's
// refusal.
inline constexpr short IDEX_RC_PARSE_ERRORS = 2566;
inline constexpr short IDEX_RC_ABORTED = 2574;
inline constexpr short IDEX_RC_INPUT_END = 2575;

// Error and warning numbers.
inline constexpr short IDEX_ERR_LINE_TOO_LONG = 2000;
inline constexpr short IDEX_ERR_TOO_LONG = 2001;
inline constexpr short IDEX_ERR_NO_COLUMNS = 2010;
inline constexpr short IDEX_ERR_COLUMN_LIST = 2011;
inline constexpr short IDEX_ERR_NOT_CLOSED = 2012;
inline constexpr short IDEX_ERR_UNIT_NOT_ALLOWED = 2050;
inline constexpr short IDEX_ERR_ROW_END = 2051;
inline constexpr short IDEX_ERR_MISPLACED_BLOCK = 2104;
inline constexpr short IDEX_ERR_OTHER_END = 2150;
inline constexpr short IDEX_ERR_SYNTAX = 2500;
inline constexpr short IDEX_WARN_BLOCK_SKIPPED = 7000;
inline constexpr short IDEX_WARN_UNKNOWN_FIELD = 7010;
inline constexpr short IDEX_WARN_UNKNOWN_BLOCK = 7011;
inline constexpr short IDEX_WARN_UNKNOWN_COLUMN = 7012;
inline constexpr short IDEX_WARN_UNKNOWN_UNIT = 7014;

// A line holds at most this many characters (the statement buffer is the
// line source's own buffer, with its closing zero byte).
inline constexpr std::size_t IDEX_LINE_LENGTH = 2047;
inline constexpr std::size_t IDEX_LINE_SIZE = IDEX_LINE_LENGTH + 1;
// Columns of a table and ids of a field-id list; the list ends with the
// end mark.
inline constexpr int IDEX_MAX_COLUMNS = 39;
inline constexpr uint32_t IDEX_ID_LIST_END = 131;
// Texts of the records, counting the closing zero byte. Codes take the
// instrument's 16 characters.
inline constexpr std::size_t IDEX_NAME_SIZE = 61;
inline constexpr std::size_t IDEX_SHORT_NAME_SIZE = 31;
inline constexpr std::size_t IDEX_CODE_SIZE = 17;
inline constexpr std::size_t IDEX_POINT_ID_SIZE = 17;
inline constexpr std::size_t IDEX_DEFAULT_SIZE = 41;

struct IdexFieldDefT
{
    uint32_t id;
    const char* name;
    IdexValueKindT kind;
    // Of a text, counting its closing zero byte.
    uint16_t length;
};

struct IdexDateTimeT
{
    int16_t year;
    int16_t month;
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    // Hundredths of a second.
    int16_t fraction;
};

// Ids of the fields read in a block, or of a table's columns, ended by
// IDEX_ID_LIST_END.
struct IdexIdListT
{
    uint32_t ids[IDEX_MAX_COLUMNS + 1];
};

struct IdexHeaderRecordT
{
    float version;
    char system[IDEX_NAME_SIZE];
    char separator;
    char terminator;
};

struct IdexUnitsRecordT
{
    uint32_t angular;
    uint32_t linear;
    uint32_t temperature;
    uint32_t pressure;
    uint32_t time;
};

struct IdexOffsetsRecordT
{
    double east;
    double north;
    double elevation;
};

struct IdexProjectRecordT
{
    char name[IDEX_NAME_SIZE];
    IdexDateTimeT creationDate;
    char creator[IDEX_NAME_SIZE];
};

struct IdexCodeListRecordT
{
    char name[IDEX_SHORT_NAME_SIZE];
    char author[IDEX_NAME_SIZE];
    IdexDateTimeT date;
    int16_t templateId;
};

// Flags bit 0: no Shortcut value.
struct IdexCodeRecordT
{
    int16_t codeNo;
    char code[IDEX_CODE_SIZE];
    char name[IDEX_SHORT_NAME_SIZE];
    uint32_t objType;
    int16_t layerNo;
    int16_t shortcut;
    uint8_t flags;
};
inline constexpr uint8_t IDEX_CODE_NO_SHORTCUT = 1;

// Flags bit 0: no range value, bit 1: no Default.
struct IdexAttributeRecordT
{
    char attribute[IDEX_SHORT_NAME_SIZE];
    uint32_t dataType;
    uint32_t mandatory;
    int16_t codeNo;
    char code[IDEX_CODE_SIZE];
    int16_t listNo;
    double defaultNumber;
    double rangeLow;
    double rangeHigh;
    uint8_t flags;
    char defaultText[IDEX_DEFAULT_SIZE];
    uint32_t hidden;
    uint32_t hideAlways;
};
inline constexpr uint8_t IDEX_ATTR_NO_RANGE = 1;
inline constexpr uint8_t IDEX_ATTR_NO_DEFAULT = 2;

// Flags bit 0: neither East nor North, bit 1: no Elevation.
struct IdexPointRecordT
{
    uint32_t pointNo;
    char pointId[IDEX_POINT_ID_SIZE];
    uint8_t sys;
    uint32_t classId;
    double east;
    double north;
    double elevation;
    char code[IDEX_CODE_SIZE];
    IdexDateTimeT date;
    uint8_t flags;
};
inline constexpr uint8_t IDEX_POINT_NO_POSITION = 1;
inline constexpr uint8_t IDEX_POINT_NO_ELEVATION = 2;

// The size of the record the callback receives with the record type.
inline std::size_t idexRecordSize(short recordType)
{
    switch (recordType)
    {
    case IDEX_REC_HEADER:
        return sizeof(IdexHeaderRecordT);
    case IDEX_REC_UNITS:
        return sizeof(IdexUnitsRecordT);
    case IDEX_REC_OFFSETS:
        return sizeof(IdexOffsetsRecordT);
    case IDEX_REC_PROJECT:
        return sizeof(IdexProjectRecordT);
    case IDEX_REC_CODELIST:
        return sizeof(IdexCodeListRecordT);
    case IDEX_REC_CODE:
        return sizeof(IdexCodeRecordT);
    case IDEX_REC_ATTRIBUTE:
        return sizeof(IdexAttributeRecordT);
    case IDEX_REC_POINT:
        return sizeof(IdexPointRecordT);
    default:
        return sizeof(IdexIdListT);
    }
}

// recordType: IdexRecordTypeT; the record as listed there. 2574 refuses the
// record, anything else accepts it.
using IdexRecordCallbackT = short (*)(short recordType, const void* record);
