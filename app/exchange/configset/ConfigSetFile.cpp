/*
 * Writes a fixed list of device statuses as "prefix/id/value" lines to a text file and turns such
 * lines back into status writes. For an export the calls run open, header, values, close, and all
 * of them work on the one output object the device services share. For an import the header check
 * comes first, then each value line is split at its semicolons, read item by item and applied. The
 * check that lists a line's ids uses the same item reader as the import, so both accept the same
 * syntax.
 */
#include "app/exchange/configset/ConfigSetFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/services/DateTimeTexts.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

// The order here is the order of the lines written, and the table also decides which ids an import
// may set, so adding an id opens it in both directions.
const unsigned short g_configSetStatuses[CONFIG_SET_COUNT] = {161, 204, 229, 205, 308, 120, 30, 34, 32,
                                                              95,  76,  138, 137, 135, 75,  37, 40, 41,
                                                              42,  43,  179, 171, 206, 178, 173};

namespace
{
const unsigned short TEXT_INSTRUMENT_TYPE = 13;
const char* const DEFAULT_TYPE = "TPS";
const char* const VALUE_PREFIX = "0:SET";
const char* const SEPARATOR = "//---------------------------------------------";
const std::size_t ID_DIGITS = 3;
const std::size_t VALUE_CHARACTERS = 6;

// Written whatever setting them answered.
const unsigned short UNCHECKED[] = {35, 36, 74, 127, 161};

bool isUnchecked(unsigned short id)
{
    for (unsigned short u : UNCHECKED)
        if (u == id)
            return true;
    return false;
}

bool isInSet(unsigned short id)
{
    for (unsigned short s : g_configSetStatuses)
        if (s == id)
            return true;
    return false;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool writeLine(GsiPrintfOutputHelperC* output, const char* text)
{
    return output != nullptr && output->WriteToFile(text, true);
}

// One item "prefix/id/value" read; false when it is not one.
bool readItem(const std::string& item, unsigned short& idOut, std::int16_t& valueOut)
{
    // The text before the first slash is not compared with the prefix; "0:SET/41/-2" gives id 41
    // and value -2.
    const std::size_t first = item.find('/');
    if (first == std::string::npos)
        return false;
    const std::size_t second = item.find('/', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string idText = item.substr(first + 1, second - first - 1);
    // Three digits keep the id at 999 or below, so the narrowing cast further down loses nothing.
    if (idText.empty() || idText.size() > ID_DIGITS)
        return false;
    unsigned id = 0;
    for (char c : idText)
    {
        if (!isDigit(c))
            return false;
        id = id * 10 + static_cast<unsigned>(c - '0');
    }
    // The value: an optional sign and its digits, read as written.
    std::size_t pos = second + 1;
    const bool negative = pos < item.size() && item[pos] == '-';
    if (negative || (pos < item.size() && item[pos] == '+'))
        ++pos;
    const std::size_t digitsFrom = pos;
    long value = 0;
    while (pos < item.size() && isDigit(item[pos]))
    {
        value = value * 10 + (item[pos] - '0');
        // The distance from the slash counts the sign too, so six characters pass ("-32768") and a
        // seventh that is a digit fails. This also keeps the sum far from overflowing before the
        // range check.
        if (pos - second > VALUE_CHARACTERS)
            return false;
        ++pos;
    }
    if (pos == digitsFrom)
        return false;
    if (negative)
        value = -value;
    if (value < INT16_MIN || value > INT16_MAX)
        return false;
    idOut = static_cast<unsigned short>(id);
    valueOut = static_cast<std::int16_t>(value);
    return true;
}

short parseItem(const std::string& item)
{
    unsigned short id = 0;
    std::int16_t value = 0;
    if (!readItem(item, id, value))
        return 1;
    // The meaning turns round here: applying answers 1 for written, while the parsers answer 0 for
    // success.
    return applyConfigSetValue(id, value) == 1 ? 0 : 1;
}
} // namespace

GsiPrintfOutputHelperC* openConfigSetOutput(const char16_t* fileName)
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output == nullptr)
        return nullptr;
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(fileName);
    // With a file already open the opening is skipped, and lines go on into that file.
    if (!output->IsFileOpen())
        output->OpenFile();
    return output;
}

short exportConfigSetHeader(GsiPrintfOutputHelperC* output)
{
    char type[DEV_SYS_TEXT_SIZE] = {};
    // When the text cannot be fetched it is emptied, so the default type is written instead.
    if (devGetSysAscii(TEXT_INSTRUMENT_TYPE, type) != 0)
        type[0] = '\0';
    TimeStampT now;
    makeCurrentTimeStamp(now);
    const TimeStampFieldsT f = now.getFields();
    char line[64] = {};
    if (!writeLine(output, "@t:CONFIG"))
        return 1;
    std::snprintf(line, sizeof line, "@i:%s", type[0] != '\0' ? type : DEFAULT_TYPE);
    if (!writeLine(output, line))
        return 1;
    std::snprintf(line, sizeof line, "@d:%02d.%02d.%04d", f.day, f.month, f.year);
    if (!writeLine(output, line))
        return 1;
    return writeLine(output, SEPARATOR) ? 0 : 1;
}

short exportConfigSetValues(GsiPrintfOutputHelperC* output)
{
    for (unsigned short id : g_configSetStatuses)
    {
        short value = 0;
        devGetStatus(id, value);
        char line[32] = {};
        std::snprintf(line, sizeof line, "%s/%d/%d", VALUE_PREFIX, id, value);
        if (!writeLine(output, line))
            return 1;
    }
    // A null output does not get this far, as the first line would already have failed in
    // writeLine.
    return output->CloseFile() ? 0 : 1;
}

void closeConfigSetOutput()
{
    GsiPrintfOutputHelperC::CleanUp();
}

short checkConfigSetHeader(const char* text, std::uint16_t& lineCount)
{
    lineCount = 0;
    if (text == nullptr)
        return 1;
    const char* mark = std::strstr(text, "@t:");
    if (mark == nullptr)
        return 1;
    const char* type = mark + 3;
    const char* word = "CONFIG";
    for (int i = 0; i < 6; ++i)
    {
        // A text that ends early mismatches at its terminator, so nothing behind it is read. Six
        // letters are compared in either case, and what follows them is not looked at.
        char c = type[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return 1;
    }
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == '\n')
            ++lineCount;
    return 0;
}

short parseConfigSetLine(const char* line)
{
    if (line == nullptr)
        return 1;
    const std::string text(line);
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string::npos)
    {
        // The items to the right go first.
        if (parseConfigSetLine(text.c_str() + semicolon + 1) != 0)
            return 1;
        return parseItem(text.substr(0, semicolon));
    }
    return parseItem(text);
}

bool configSetLineIds(const char* line, std::vector<unsigned short>& ids)
{
    ids.clear();
    if (line == nullptr)
        return false;
    const std::string text(line);
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t semicolon = text.find(';', from);
        const std::string item = text.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
        unsigned short id = 0;
        std::int16_t value = 0;
        // The ids are collected from left to right, unlike the order of applying; after false the
        // list still holds those read before the bad item.
        if (!readItem(item, id, value) || (!isInSet(id) && !isUnchecked(id)))
            return false;
        ids.push_back(id);
        if (semicolon == std::string::npos)
            return true;
        from = semicolon + 1;
    }
}

short applyConfigSetValue(unsigned short id, std::int16_t value)
{
    if (!isInSet(id) && !isUnchecked(id))
        return 0;
    // An id outside both lists has returned before this point and leaves the device untouched.
    const short result = devSetStatus(id, value);
    if (isUnchecked(id))
        return 1;
    return result == 0 ? 1 : 0;
}
