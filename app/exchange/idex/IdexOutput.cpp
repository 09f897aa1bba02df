/*
 * Formats the text of an IDEX file: the start lines of its blocks, the whole header and
 * DEFINITIONS section, and the small conversions for units, dates, numbers and quoted text. Each
 * line passes through idexLine, which fills the output channel's line buffer and sends it.
 * idexWriteSectionStart picks the start line by block number; for most blocks the caller writes
 * the rows and the matching END line. The header mode is shared state and must be set before the
 * header block is written.
 */
#include "app/exchange/idex/IdexOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexCodeListSourceC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short IDEX_TEXT_INSTRUMENT = 13;
const unsigned short IDEX_TEXT_JOB_IN_USE = 913;
const unsigned short IDEX_STATUS_TEMPERATURE_UNIT = 42;
const unsigned short IDEX_STATUS_PRESSURE_UNIT = 43;
const unsigned short IDEX_VALUE_ACTIVE_CODE_LIST = 427;
// Escaping needs room for twice the text; longer sizes are not asked for.
const std::size_t IDEX_ESCAPE_LIMIT = 49;
const char* const IDEX_VERSION = "VERSION 1.20";

// Only IDEX_HEADER_SHORT gives the short header; every other value gives the long one.
std::int16_t s_idexHeaderMode = 0;

void unitLine(char (&line)[IDEX_UNIT_LINE_SIZE], const char* text)
{
    std::snprintf(line, sizeof line, "%s", text);
}

void writeLongHeader(const char* instrument)
{
    IdexUnitsT units{};
    idexGetUnits(units);
    char jobName[18] = {};
    idexCurrentJob(jobName);
    FSRecordRefT ref;
    FSJobC job;
    // Both steps must succeed, finding the record and loading it; otherwise the PROJECT block is
    // written with an empty name and operator and no creation date.
    const bool loaded = findJobRecord(jobName, ref) && job.load(ref);
    idexLine("HEADER");
    idexLine("\t%s\t", IDEX_VERSION);
    idexLine("\tSYSTEM\t\"%s\"", instrument);
    idexLine("\tUNITS");
    idexLine("\t\t%s", units.angular);
    idexLine("\t\t%s", units.linear);
    idexLine("\t\t%s", units.temperature);
    idexLine("\t\t%s", units.pressure);
    idexLine("\t\t%s", "TIME    DMY");
    idexLine("\tEND UNITS");
    idexLine("\tPROJECT");
    if (loaded)
    {
        char text[IDEX_ESCAPED_SIZE];
        // One buffer serves both texts because idexLine has formatted the first before the second
        // is escaped.
        idexLine("\t\tNAME\t\"%s\"", idexEscaped(job.getName(), text));
        idexLine("\t\tOPERATOR\t\"%s\"", idexEscaped(job.getCreator(), text));
        if (job.getCreationTime().isValid())
        {
            char date[IDEX_DATE_SIZE] = {};
            idexFormatDate(job.getCreationTime(), date);
            idexLine("\t\tCREATION_DATE\t%s", date);
        }
    }
    else
    {
        idexLine("\t\tNAME\t\"\"");
        idexLine("\t\tOPERATOR\t\"\"");
    }
    idexLine("\tEND PROJECT");
    idexLine("END HEADER");
}

void writeCodeListStart()
{
    idexLine("\tCODELIST");
    FSItemIteratorC names;
    names.setWrapAround(false);
    bool named = false;
    // Records that cannot be loaded are passed over, and the first one that can gives the name;
    // the break then ends the walk.
    if (names.startOn(FS_CONTENT_CODELIST, nullptr, FS_ITEM_CODELIST_NAME, false, false))
    {
        do
        {
            FSRecordRefT ref;
            names.getCurrentRef(ref);
            FSCodelistNameC name;
            if (name.load(ref))
            {
                char text[IDEX_ESCAPED_SIZE];
                idexLine("\t\tNAME\t\t\"%s\"", idexEscaped(name.getName(), text));
                named = true;
                break;
            }
        } while (!names.isLast() && names.next());
    }
    if (!named)
        idexLine("\t\tNAME\t\"\"");
    // Number 0 means no active code list, and the TEMPLATE_ID line is then left out.
    if (const std::int16_t active = getActiveCodeListNo(); active != 0)
        idexLine("\t\tTEMPLATE_ID\t%d", active);
}
} // namespace

std::int16_t idexGetHeaderMode()
{
    return s_idexHeaderMode;
}

void idexSetHeaderMode(std::int16_t mode)
{
    s_idexHeaderMode = mode;
}

// The arguments must match the format, and none may point into the output line buffer, which is
// overwritten here. A line longer than OUTPUT_LINE_SIZE - 1 characters is cut. The result is the
// output status after the line, so a caller may use it to stop.
short idexLine(const char* format, ...)
{
    char* line = outputLineBuffer();
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line, OUTPUT_LINE_SIZE, format, args);
    va_end(args);
    writeOutputLineWithStatus();
    return getOutputStatus();
}

// Sets each unit's header text together with the code that idexToUnit takes, so the values in the
// rows agree with the unit the header declares. Change both or neither. The display settings are
// numbered differently from the codes: angle display unit 2 gives "ANGULAR DEGS" with code 1, and
// distance display unit 3 gives "LINEAR  INT_FEET" with code 2.
void idexGetUnits(IdexUnitsT& units)
{
    switch (getAngleDisplayUnit())
    {
    case 1:
        unitLine(units.angular, "ANGULAR DMS");
        units.angleCode = 2;
        break;
    case 2:
        unitLine(units.angular, "ANGULAR DEGS");
        units.angleCode = 1;
        break;
    case 4:
        unitLine(units.angular, "ANGULAR USER 16.000");
        units.angleCode = 3;
        break;
    default:
        unitLine(units.angular, "ANGULAR GRADS");
        units.angleCode = 0;
        break;
    }
    switch (getDistanceDisplayUnit())
    {
    case 2:
        unitLine(units.linear, "LINEAR  US_SURVEY_FEET");
        units.distanceCode = 1;
        break;
    case 3:
        unitLine(units.linear, "LINEAR  INT_FEET");
        units.distanceCode = 2;
        break;
    default:
        // Feet and inches are no unit of the format: metres.
        unitLine(units.linear, "LINEAR  METRE");
        units.distanceCode = 0;
        break;
    }
    const bool fahrenheit = devGetStatusOr(IDEX_STATUS_TEMPERATURE_UNIT, 0) == 1;
    unitLine(units.temperature, fahrenheit ? "TEMP    FAHRENHEIT" : "TEMP    CELSIUS");
    units.temperatureCode = fahrenheit ? 1 : 0;
    switch (devGetStatusOr(IDEX_STATUS_PRESSURE_UNIT, 0))
    {
    case 1:
        unitLine(units.pressure, "PRESS   MMHG");
        units.pressureCode = 1;
        break;
    case 4:
        unitLine(units.pressure, "PRESS   INHG");
        units.pressureCode = 4;
        break;
    default:
        // The format has no word for the other units: the file says hPa, so
        // the values are hPa.
        unitLine(units.pressure, "PRESS   HPA");
        units.pressureCode = 0;
        break;
    }
}

// Puts a backslash before each double quote, in place. The size is that of the whole buffer, not
// the length of the text. Above the limit the result is 2 and the text stays untouched; null, an
// empty buffer or a text without quotes gives 0 with nothing changed.
short idexEscapeQuotes(char* text, std::size_t size)
{
    if (size > IDEX_ESCAPE_LIMIT)
        return 2;
    if (text == nullptr || size == 0 || std::strchr(text, '"') == nullptr)
        return 0;
    // Holds 100 bytes, and a text of at most 48 characters grows to at most 96, so the escaped
    // form fits before it is cut back.
    char escaped[2 * IDEX_ESCAPE_LIMIT + 2] = {};
    std::size_t n = 0;
    for (const char* c = text; *c != '\0' && n + 2 < sizeof escaped; ++c)
    {
        if (*c == '"')
            escaped[n++] = '\\';
        escaped[n++] = *c;
    }
    // The text may have outgrown its buffer: with size 6, the five characters ab"cd become the six
    // characters ab\"cd, of which the first five are kept, followed by the terminator.
    const std::size_t keep = n < size - 1 ? n : size - 1;
    std::memcpy(text, escaped, keep);
    text[keep] = '\0';
    return 0;
}

// Copies the text with its quotes escaped, leaving the source alone, and returns out so that the
// call can stand directly among idexLine's arguments. Two texts in one line need two buffers. Null
// gives an empty text.
const char* idexEscaped(const char* text, char (&out)[IDEX_ESCAPED_SIZE])
{
    std::size_t n = 0;
    // The input is cut at half the buffer, so even a text made only of quotes, which doubles in
    // length, leaves room for the terminator.
    for (std::size_t i = 0; text != nullptr && text[i] != '\0' && i < (IDEX_ESCAPED_SIZE - 1) / 2; ++i)
    {
        if (text[i] == '"')
            out[n++] = '\\';
        out[n++] = text[i];
    }
    out[n] = '\0';
    return out;
}

void idexInstrumentName(char (&name)[IDEX_INSTRUMENT_SIZE])
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(IDEX_TEXT_INSTRUMENT, text);
    // The name is cut to its buffer before the quotes are escaped, so escaping may push further
    // characters off its end.
    std::snprintf(name, sizeof name, "%s", text);
    idexEscapeQuotes(name, sizeof name);
}

// Day, month and year in that order, as the header's "TIME    DMY" declares: 5 March 2024,
// 07:08:09 becomes 05-03-2024/07:08:09.0. An invalid stamp gives an empty text and so an empty
// field.
void idexFormatDate(const TimeStampT& stamp, char (&text)[IDEX_DATE_SIZE])
{
    text[0] = '\0';
    if (!stamp.isValid())
        return;
    const TimeStampFieldsT f = stamp.getFields();
    std::snprintf(text, sizeof text, "%02d-%02d-%04d/%02d:%02d:%02d.0", f.day, f.month, f.year, f.hour, f.minute,
                  f.second);
}

// Six decimals, so 1.5 becomes 1.500000. An invalid value gives an empty text, which leaves the
// field in the row empty instead of showing a false number.
const char* idexReal(double value, char (&text)[40])
{
    text[0] = '\0';
    if (isValidDouble(value))
        std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void idexCurrentJob(char (&name)[18])
{
    // Emptied first, so the caller holds a terminated text even if the read stores nothing.
    name[0] = '\0';
    devGetSysAscii(IDEX_TEXT_JOB_IN_USE, name);
}

std::int16_t getActiveCodeListNo()
{
    return static_cast<std::int16_t>(devGetSysValueOr(IDEX_VALUE_ACTIVE_CODE_LIST, 0.0));
}

// HEADER and LAYERS are written whole, END line included; the other blocks get their opening only.
// A number without a case writes nothing.
void idexWriteSectionStart(std::int32_t block)
{
    switch (block)
    {
    case IDEX_W_HEADER:
    {
        char name[IDEX_INSTRUMENT_SIZE] = {};
        idexInstrumentName(name);
        if (s_idexHeaderMode != IDEX_HEADER_SHORT)
        {
            writeLongHeader(name);
            break;
        }
        idexLine("HEADER");
        idexLine("\t%s", IDEX_VERSION);
        idexLine("\tSYSTEM\t\"%s\"", name);
        idexLine("END HEADER");
        break;
    }
    case IDEX_W_DEFINITIONS:
        idexLine("DEFINITIONS");
        break;
    case IDEX_W_LAYERS:
        idexLine("\t%s", "LAYERS (LayerNo, Name)");
        idexLine("\t  1,\t\"Default\";");
        idexLine("\tEND LAYERS");
        break;
    case IDEX_W_CODELIST:
        writeCodeListStart();
        break;
    case IDEX_W_CODES:
        idexLine("\t\t%s", "CODES (Code, Name, OBJTYPE, LayerNo, Shortcut)");
        break;
    case IDEX_W_ATTRIBUTES:
        idexLine("\t\t%s", "ATTRIBUTES (Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)");
        break;
    case IDEX_W_DATABASE:
        idexLine("DATABASE");
        break;
    case IDEX_W_POINTS:
        idexLine("\t%s", "POINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)");
        break;
    case IDEX_W_THEMINFO:
        idexLine("\t\t%s", "THEMINFO (PointNo, PointID, Attribute, Value)");
        break;
    case IDEX_W_ANNOTATIONS:
        idexLine("\t\t%s", "ANNOTATIONS (PointNo, PointID, Annotation)");
        break;
    case IDEX_W_METEO:
        idexLine("METEO");
        break;
    case IDEX_W_ELEMENTS:
        idexLine("\t%s", "ELEMENTS (StnNo, StnID, Date, DryTemp, AtmPress, RefCoeff)");
        break;
    case IDEX_W_THEODOLITE:
        idexLine("THEODOLITE");
        break;
    case IDEX_W_INSTRUMENTS:
        idexLine("\t%s", "INSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)");
        break;
    case IDEX_W_CONFIGS:
        idexLine("\t%s", "CONFIGS (CfgNo, InstrName, Date, AddConst)");
        break;
    case IDEX_W_SETUP:
        idexLine("\tSETUP");
        break;
    case IDEX_W_SLOPE:
        idexLine("\t%s", "SLOPE (TgtNo, TgtID, CfgNo, Hz, Vz, SDist, RefHt, Date, Ppm, ApplType, Flags)");
        break;
    default:
        break;
    }
}

void idexWriteDefinitions()
{
    idexWriteSectionStart(IDEX_W_DEFINITIONS);
    idexWriteSectionStart(IDEX_W_LAYERS);
    idexWriteSectionStart(IDEX_W_CODELIST);
    // Codes and attributes are separate tables, so the code list is walked twice, each time with a
    // fresh source. The pass number also serves as the block number for the start line, the fetch
    // and the row.
    for (const std::int32_t pass : {IdexCodeListSourceC::PASS_CODES, IdexCodeListSourceC::PASS_ATTRIBUTES})
    {
        idexWriteSectionStart(pass);
        IdexCodeListSourceC source(pass);
        while (source.hasRecords() && getOutputStatus() == OUTPUT_STATUS_OK)
        {
            // A record that does not belong in this pass or cannot be fetched gives no row, but
            // the walk goes on.
            if (source.fetch(pass) == 0)
                source.writeRow(pass);
            if (source.isLast() || !source.next())
                break;
        }
        // Written even when the table has no rows or the output status ended the loop, so every
        // start line gets its END line.
        idexLine(pass == IdexCodeListSourceC::PASS_CODES ? "\t\tEND CODES" : "\t\tEND ATTRIBUTES");
    }
    idexLine("\tEND CODELIST");
    idexLine("END DEFINITIONS");
}
