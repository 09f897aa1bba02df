/*
 * Moves road records of one kind between a job and a comma-separated text file. Going out, the
 * record references are collected first, each record becomes one line, and the finished part file
 * is renamed onto the target. Coming in, the stream is cut into blank-separated words, each word
 * of five fields is stored as one record, and a single write transaction spans the deletion and
 * the stores. The store knows two layouts, principal points and fixed points.
 */
#include "app/programs/iproad/RodRoadFileC.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSCssPTC.h"
#include "app/storage/FSCssPTIteratorC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSStoResultIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"
#include "platform/FileSystem.h"

namespace
{
// Cap for the point name and code taken from a file; longer text is cut, not refused.
constexpr std::size_t RODFILE_TEXT_MAX = 16;

// A fixed ASCII set, so the split does not depend on the C locale as isspace does.
bool rodFileIsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Bytes from 0x80 up fail, so accented text or a byte order mark makes the file damaged.
bool rodFileIsPrint(int c)
{
    return c >= 0x20 && c < 0x7F;
}

// 1 a word, 0 the end of the file, -1 a damaged file.
int rodFileReadWord(std::FILE* in, char* word, std::size_t& length)
{
    // Skips leading blanks, then gathers bytes up to the next blank, which is consumed. A file
    // without a final newline still yields its last word; the next call returns 0. getc_unlocked
    // takes no lock, so no other thread may use the stream meanwhile.
    int c = 0;
    do
    {
        c = getc_unlocked(in);
        if (c == EOF)
            return std::ferror(in) != 0 ? -1 : 0;
        if (!rodFileIsSpace(c) && !rodFileIsPrint(c))
            return -1;
    } while (rodFileIsSpace(c));
    length = 0;
    while (c != EOF && !rodFileIsSpace(c))
    {
        // Tested before the byte goes in: a word of exactly 127 bytes passes and the buffer keeps
        // room for the terminator.
        if (!rodFileIsPrint(c) || length == RodRoadFileC::ROD_WORD_MAX)
            return -1;
        word[length++] = static_cast<char>(c);
        c = getc_unlocked(in);
    }
    // EOF stands for the end and for a read error alike; a word cut short by an error must not
    // pass as whole.
    if (c == EOF && std::ferror(in) != 0)
        return -1;
    word[length] = '\0';
    return 1;
}

std::string rodFileCut(std::string_view text)
{
    return std::string(text.substr(0, RODFILE_TEXT_MAX));
}

const char* rodFileExtension(RodRoadFileC::KindT kind)
{
    switch (kind)
    {
    case RodRoadFileC::ROD_FILE_FIXED_POINTS:
        return "FPT";
    case RodRoadFileC::ROD_FILE_STAKE_RESULTS:
        return "STR";
    case RodRoadFileC::ROD_FILE_CROSS_SECTIONS:
        return "CSS";
    default:
        return "HLN";
    }
}

std::u16string rodFileWide(const std::string& text)
{
    // Widens byte by byte, which is right for ASCII only; downloadName passes digits, dashes and
    // an extension.
    return std::u16string(text.begin(), text.end());
}

// The records of the kind of the job, in record order.
template <class IteratorT>
bool rodFileRefs(IteratorT& it, bool on, std::vector<FSRecordRefT>& refs)
{
    // The walk ends at the count or at the first next() that fails, whichever comes first.
    const int count = on ? it.getCount() : 0;
    for (int i = 0; i < count && on; ++i)
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        refs.push_back(ref);
        on = it.next();
    }
    return true;
}

// Gathers the references before a record is loaded or deleted, so deleteAll does not remove rows
// under an iterator still walking them.
void rodFileCollect(RodRoadFileC::KindT kind, const char* job, std::vector<FSRecordRefT>& refs)
{
    switch (kind)
    {
    case RodRoadFileC::ROD_FILE_FIXED_POINTS:
    {
        FSFixedPointIteratorC it;
        it.setWrapAround(false);
        rodFileRefs(it, it.open(job), refs);
        return;
    }
    case RodRoadFileC::ROD_FILE_STAKE_RESULTS:
    {
        FSStoResultIteratorC it;
        it.setWrapAround(false);
        rodFileRefs(it, it.open(job), refs);
        return;
    }
    case RodRoadFileC::ROD_FILE_CROSS_SECTIONS:
    {
        FSCssPTIteratorC it;
        it.setWrapAround(false);
        rodFileRefs(it, it.open(job), refs);
        return;
    }
    default:
    {
        FSPrincipalPtIteratorC it;
        it.setWrapAround(false);
        rodFileRefs(it, it.open(job), refs);
        return;
    }
    }
}

// The line of one record; false when it does not load.
bool rodFileLine(RodRoadFileC::KindT kind, const FSRecordRefT& ref, std::string& line)
{
    line.clear();
    switch (kind)
    {
    case RodRoadFileC::ROD_FILE_FIXED_POINTS:
    {
        FSUgtFixedPointC ugt;
        FSFixedPointC plain;
        // The record's type picks the object; loading and reading then go through the base
        // reference.
        FSFixedPointC& point = ref.type == FS_ITEM_UGT_FIXED_POINT ? static_cast<FSFixedPointC&>(ugt) : plain;
        if (!point.load(ref))
            return false;
        line += point.getPointId();
        // appendValue puts a comma before each value, so a missing height keeps its place:
        // P1,10.000,20.000,,A. Northing before easting is the order rodFileStore reads back.
        RodRoadFileC::appendValue(line, point.getNorthing());
        RodRoadFileC::appendValue(line, point.getEasting());
        RodRoadFileC::appendValue(line, point.getHeight());
        line += ',';
        line += point.getCode();
        break;
    }
    case RodRoadFileC::ROD_FILE_STAKE_RESULTS:
    {
        FSStoResultC result;
        if (!result.load(ref))
            return false;
        double chainage = 0.0, offset = 0.0;
        // The id is not written as text but as the chainage and offset unpacked from it.
        RodDataC::unpackRodPointId(result.getPointId(), chainage, offset);
        RodRoadFileC::appendValue(line, chainage);
        RodRoadFileC::appendValue(line, offset);
        // The record keeps the easting first; the file the northing.
        RodRoadFileC::appendValue(line, result.getValue2());
        RodRoadFileC::appendValue(line, result.getValue1());
        RodRoadFileC::appendValue(line, result.getValue3());
        line += ',';
        line += result.getRemark();
        // No name stands before the first value, so its comma is dropped: ",12.000,1.500" becomes
        // "12.000,1.500".
        line.erase(0, 1);
        break;
    }
    case RodRoadFileC::ROD_FILE_CROSS_SECTIONS:
    {
        FSCssPTC point;
        if (!point.load(ref))
            return false;
        double chainage = 0.0, offset = 0.0;
        RodDataC::unpackRodPointId(point.getPointId(), chainage, offset);
        RodRoadFileC::appendValue(line, chainage);
        RodRoadFileC::appendValue(line, offset);
        // With no commas in the text this line has four fields, and a stake result six; an upload
        // takes neither, as it wants five.
        RodRoadFileC::appendValue(line, point.getValue());
        line += ',';
        line += point.getSecondText();
        line.erase(0, 1);
        break;
    }
    default:
    {
        FSPrincipalPTC point;
        if (!point.load(ref))
            return false;
        char kindText[16];
        // A comma, a sign, ten digits and the terminator fit into the 16 bytes.
        std::snprintf(kindText, sizeof kindText, ",%d", static_cast<int>(point.getElementKind()));
        line += point.getPointId();
        line += kindText;
        // With the id and the kind these make the five fields an upload needs; keep their order in
        // step with rodFileStore.
        RodRoadFileC::appendValue(line, point.getValue3());
        RodRoadFileC::appendValue(line, point.getValue2());
        RodRoadFileC::appendValue(line, point.getValue1());
        break;
    }
    }
    line += '\n';
    return true;
}

// The word's fields split at its commas; false when one is too long.
bool rodFileSplit(std::string_view word, std::vector<std::string_view>& fields)
{
    // Empty fields count, so there is one field more than commas: "P1,,5" gives three. The views
    // point into the caller's buffer and hold only until the next word is read.
    fields.clear();
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t comma = word.find(',', at);
        const std::string_view field = word.substr(at, comma == std::string_view::npos ? word.npos : comma - at);
        if (field.size() > RodRoadFileC::ROD_FIELD_MAX)
            return false;
        fields.push_back(field);
        if (comma == std::string_view::npos)
            return true;
        // After a final comma this equals the word's length, which find and substr accept; the
        // last field is then empty.
        at = comma + 1;
    }
}

RodRoadFileC::ResultT rodFileStore(RodRoadFileC::KindT kind, const std::vector<std::string_view>& fields,
                                   const FixStringT& job)
{
    // Five fields are taken for granted here; the caller has to count them first.
    const std::string name = rodFileCut(fields[0]);
    if (kind == RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS)
    {
        std::int32_t type = 0;
        double radius = 0.0, first = 0.0, second = 0.0;
        // A view has no terminator of its own, hence the string copies. An empty or wordy field
        // reads as 0; only a number out of range damages the file.
        if (!RodRoadFileC::readIntegerPrefix(std::string(fields[1]).c_str(), type) ||
            !RodRoadFileC::readNumberPrefix(std::string(fields[2]).c_str(), radius) ||
            !RodRoadFileC::readNumberPrefix(std::string(fields[3]).c_str(), first) ||
            !RodRoadFileC::readNumberPrefix(std::string(fields[4]).c_str(), second))
            return RodRoadFileC::ROD_FILE_DAMAGED;
        FixStringT id;
        id.format("%s", name.c_str());
        FSRecordRefT ref;
        ::storePrincipalPoint(ref, id, job, type, radius, first, second, 0);
        return ref.isValid() ? RodRoadFileC::ROD_FILE_OK : RodRoadFileC::ROD_FILE_REFUSED;
    }
    // A value stays missing unless its field passes isNumericText: "" and "abc" store none, while
    // "1.2.3" passes and is read as 1.2.
    double values[3] = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    for (int i = 0; i < 3; ++i)
    {
        const std::string text(fields[static_cast<std::size_t>(i) + 1]);
        if (RodRoadFileC::isNumericText(text.c_str()) && !RodRoadFileC::readNumberPrefix(text.c_str(), values[i]))
            return RodRoadFileC::ROD_FILE_DAMAGED;
    }
    const std::string code = rodFileCut(fields[4]);
    const std::string jobName = rodNarrow(job);
    // The file's order is northing, easting, height; the call gets the second value before the
    // first.
    const FSRecordRefT ref = recordFixedPoint(name.c_str(), jobName.c_str(), values[1], values[0], values[2],
                                              code.c_str());
    return ref.isValid() ? RodRoadFileC::ROD_FILE_OK : RodRoadFileC::ROD_FILE_REFUSED;
}
} // namespace

std::u16string RodRoadFileC::folderPath()
{
    // A null path counts as an empty root, which gives "\Road".
    const char16_t* root = devGetRemovableMemoryPath();
    return std::u16string(root != nullptr ? root : u"") + u"\\Road";
}

std::u16string RodRoadFileC::downloadName(KindT kind, int hour, int minute, int second)
{
    // Exactly enough for three ints of 11 characters, two dashes, the point with its extension and
    // the terminator. 9:05:07 gives 9-5-7.FPT.
    char name[40];
    std::snprintf(name, sizeof name, "%d-%d-%d.%s", hour, minute, second, rodFileExtension(kind));
    return rodFileWide(name);
}

std::u16string RodRoadFileC::uploadName(KindT kind)
{
    if (kind == ROD_FILE_FIXED_POINTS)
        return u"Road.FPT";
    if (kind == ROD_FILE_PRINCIPAL_POINTS)
        return u"Road.HLN";
    return std::u16string();
}

void RodRoadFileC::appendValue(std::string& line, double value)
{
    // Added before the test, so a missing value still takes up its field.
    line += ',';
    if (!isValidDouble(value) || !std::isfinite(value))
        return;
    // Room for the largest double with its three decimals.
    char text[400];
    // Rounds, so 12.3456 goes out as 12.346. snprintf returns the length it needed; one that
    // reaches the buffer size means cut text, and nothing is added.
    const int n = std::snprintf(text, sizeof text, "%.3lf", value);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof text)
        line.append(text, static_cast<std::size_t>(n));
}

bool RodRoadFileC::isNumericText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    const std::size_t length = std::strlen(text);
    // For rodFileStore a coordinate of 32 characters is thus a missing value, not damage.
    if (length > ROD_NUMERIC_MAX)
        return false;
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    bool digit = false;
    for (; i < length; ++i)
    {
        if (text[i] >= '0' && text[i] <= '9')
            digit = true;
        else if (text[i] != '.')
            return false;
    }
    // "5." and ".5" pass; "." does not.
    return digit;
}

bool RodRoadFileC::readNumberPrefix(const char* text, double& value)
{
    value = 0.0;
    // The prefix that reads as a decimal number: sign, digits, point,
    // digits, exponent (no "inf", "nan" or hexadecimal as strtod would take).
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (text[i] == '.')
    {
        ++i;
        while (text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    // Having no digits is no error: "" and "-" give true with 0.
    if (digits == 0)
        return true;
    // The end moves past an exponent only if a digit follows it: "2e3m" reads as 2000, "2em" as 2.
    std::size_t end = i;
    if (text[i] == 'e' || text[i] == 'E')
    {
        std::size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        if (text[j] >= '0' && text[j] <= '9')
        {
            while (text[j] >= '0' && text[j] <= '9')
                ++j;
            end = j;
        }
    }
    const std::string prefix(text, end);
    errno = 0;
    const double read = std::strtod(prefix.c_str(), nullptr);
    // strtod answers an overflow with infinity. The bound also refuses large finite numbers: 9e299
    // passes, 1e300 fails, and value stays 0.
    if (!std::isfinite(read) || std::fabs(read) >= 1.0e300)
        return false;
    value = read;
    return true;
}

bool RodRoadFileC::readIntegerPrefix(const char* text, std::int32_t& value)
{
    value = 0;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        ++i;
    long long read = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i)
    {
        read = read * 10 + (text[i] - '0');
        // Checked after each digit, so read cannot overflow however long the text is. One above
        // the maximum is let through because -2147483648 needs it; the check after the sign
        // refuses +2147483648.
        if (read > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    read = negative ? -read : read;
    if (read > std::numeric_limits<std::int32_t>::max() || read < std::numeric_limits<std::int32_t>::min())
        return false;
    value = static_cast<std::int32_t>(read);
    return true;
}

int RodRoadFileC::countRecords(KindT kind, const FixStringT& job)
{
    const std::string name = rodNarrow(job);
    FSReadTransactionC reading;
    std::vector<FSRecordRefT> refs;
    // Collects the references just to count them, so the cost grows with the number of records.
    rodFileCollect(kind, name.c_str(), refs);
    return static_cast<int>(refs.size());
}

bool RodRoadFileC::deleteAll(KindT kind, const FixStringT& job)
{
    const std::string name = rodNarrow(job);
    std::vector<FSRecordRefT> refs;
    rodFileCollect(kind, name.c_str(), refs);
    FSStorageC* storage = FSStorageC::getInstance();
    // Stops at the first failure; the rows deleted before it come back only if the caller rolls
    // back.
    for (const FSRecordRefT& ref : refs)
        if (!storage->deleteRow(ref, ref.type))
            return false;
    return true;
}

RodRoadFileC::ResultT RodRoadFileC::download(KindT kind, const std::u16string& path, const FixStringT& job,
                                             int& lines)
{
    lines = 0;
    // Beside the file under a hidden name, renamed into place when whole.
    const std::size_t slash = path.rfind(u'\\');
    // "\Road\9-5-7.FPT" is written as "\Road\.9-5-7.FPT.part". Without a backslash rfind gives
    // npos, npos + 1 wraps to 0, and the whole path is taken as the name.
    const std::u16string part = path.substr(0, slash + 1) + u"." + path.substr(slash + 1) + u".part";
    std::FILE* out = plat::openWriteStream(part);
    if (out == nullptr)
        return ROD_FILE_UNWRITABLE;
    ResultT result = ROD_FILE_OK;
    {
        // The block ends the read transaction before the file is flushed, closed and renamed.
        const std::string name = rodNarrow(job);
        FSReadTransactionC reading;
        std::vector<FSRecordRefT> refs;
        rodFileCollect(kind, name.c_str(), refs);
        std::string line;
        for (const FSRecordRefT& ref : refs)
        {
            if (!rodFileLine(kind, ref, line))
            {
                // The loop goes on, and a later write error replaces this result; either way the
                // part file is deleted below.
                result = ROD_FILE_UNREADABLE;
                continue;
            }
            if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
            {
                result = ROD_FILE_UNWRITABLE;
                break;
            }
            ++lines;
        }
    }
    // fwrite may only have filled the buffer, so a full stick can show first at the flush or the
    // close. An earlier failure is kept.
    if (std::fflush(out) != 0 || std::ferror(out) != 0)
        result = result == ROD_FILE_OK ? ROD_FILE_UNWRITABLE : result;
    // fclose must stand first in the condition: behind the test of result it would be skipped
    // after a failure and the stream would leak.
    if (std::fclose(out) != 0 && result == ROD_FILE_OK)
        result = ROD_FILE_UNWRITABLE;
    // The first step that touches the target, so a download that failed earlier leaves an existing
    // file alone.
    if (result == ROD_FILE_OK && plat::moveFile(part, path, true) != plat::Rc::Ok)
        result = ROD_FILE_UNWRITABLE;
    if (result != ROD_FILE_OK)
    {
        plat::deleteFile(part);
        lines = 0;
    }
    return result;
}

RodRoadFileC::ResultT RodRoadFileC::upload(KindT kind, const std::u16string& path, const FixStringT& job,
                                           bool replace, int& stored)
{
    stored = 0;
    // On some systems a directory opens as a stream, so it is turned away beforehand.
    if (!plat::fileExists(path) || plat::isDirectory(path))
        return ROD_FILE_MISSING;
    std::FILE* in = plat::openReadStream(path);
    if (in == nullptr)
        return ROD_FILE_MISSING;
    const ResultT result = uploadStream(kind, in, job, replace, stored);
    std::fclose(in);
    return result;
}

RodRoadFileC::ResultT RodRoadFileC::uploadStream(KindT kind, std::FILE* in, const FixStringT& job, bool replace,
                                                 int& stored)
{
    stored = 0;
    // The upload is in the job only once its commit holds: the success box
    // and the count follow it.
    FSWriteTransactionC whole(nullptr, {});
    // The transaction is already open, so these deletions are undone too when a later word turns
    // out damaged.
    ResultT result = replace && !deleteAll(kind, job) ? ROD_FILE_REFUSED : ROD_FILE_OK;
    char word[ROD_WORD_MAX + 1];
    std::vector<std::string_view> fields;
    int count = 0;
    while (result == ROD_FILE_OK)
    {
        std::size_t length = 0;
        const int read = rodFileReadWord(in, word, length);
        if (read < 0)
            result = ROD_FILE_DAMAGED;
        // The end of the file leaves the result OK, even with no record read: an empty file with
        // replace set commits the deletion alone.
        if (read <= 0)
            break;
        // A word starting with ">>" ends the data: the records before it are committed, what
        // follows is not examined.
        if (length >= 2 && word[0] == '>' && word[1] == '>')
            break;
        // Words end at blanks, not only at line ends: "P 1,1,2,3,A" gives "P", skipped for its one
        // field, and "1,1,2,3,A", stored under the name 1.
        if (!rodFileSplit(std::string_view(word, length), fields))
        {
            result = ROD_FILE_DAMAGED;
            break;
        }
        // Only words of exactly five fields are records; others are skipped.
        if (fields.size() != 5)
            continue;
        result = rodFileStore(kind, fields, job);
        if (result == ROD_FILE_OK)
            ++count;
    }
    if (result != ROD_FILE_OK)
        whole.rollback();
    else if (!whole.commit())
        result = ROD_FILE_REFUSED;
    stored = result == ROD_FILE_OK ? count : 0;
    return result;
}
