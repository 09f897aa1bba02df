/*
 * Turns rows of readable text into binary images, placing each record by its id or slot name, so
 * the order of rows does not matter. read() picks a builder by table; the builders get their split
 * rows from readRows, check the columns and encode into the caller's image. Faults from every
 * stage pass through fail() into m_faults, which grows over successive calls, and checking goes on
 * after a bad row so that one run reports as many as it can. sealImage comes last, because its CRC
 * covers the finished records.
 */
#include "tools/pooltool/PoolTablesC.h"

#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/SPLRecordT.h"
#include "devices/SPLMgr/SPLValueTableC.h"
#include "platform/CoreTypes.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace
{
// Whole image sizes with the tail included: a system image has 12800 - 32 = 12768 bytes ahead of
// its tail, a factory image 256 - 32 = 224.
constexpr std::size_t SYSTEM_IMAGE_SIZE = 12800;
constexpr std::size_t FACTORY_IMAGE_SIZE = 256;
constexpr std::size_t VALUES_TAIL_SIZE = 32;

// The texts of a new instrument's data flash: where each lies and how long
// it may be (what its reader takes).
struct FlashSlotT
{
    const char* name;
    uint32_t at;
    size_t most;
    bool digits; // the serial number: exactly `most` digits
};
// Each limit leaves room for the zero byte that buildDataFlash puts behind the text. For "block"
// the longest text places that zero at offset FACTORY_BLOCK_SIZE - 1, the last byte of the factory
// block.
const FlashSlotT FLASH_SLOTS[] = {
    {"serial", DataFlashMgr::FACTORY_BLOCK_OFFSET + DataFlashMgr::SERIAL_TEXT_AT, 7, true},
    {"type", DataFlashMgr::FACTORY_BLOCK_OFFSET + DataFlashMgr::TYPE_TEXT_AT, DataFlashMgr::TYPE_TEXT_SIZE - 1, false},
    {"block", DataFlashMgr::FACTORY_BLOCK_OFFSET + DataFlashMgr::BLOCK_TEXT_AT,
     DataFlashMgr::FACTORY_BLOCK_SIZE - 1 - DataFlashMgr::BLOCK_TEXT_AT, false},
    {"info", DataFlashMgr::FACTORY_DATA_OFFSET + DataFlashMgr::INFO_RECORD_AT, 60, false},
};
// The image ends directly behind the info record, which starts at INFO_RECORD_AT in the factory
// data.
constexpr size_t FLASH_IMAGE_SIZE =
    DataFlashMgr::FACTORY_DATA_OFFSET + DataFlashMgr::INFO_RECORD_AT + DataFlashMgr::INFO_RECORD_SIZE;
} // namespace

bool PoolTablesC::read(TableT table, std::istream& in, const std::string& file, std::vector<uint8_t>& image)
{
    // The builders write at offsets worked out from ids and slots, so the size must be right
    // beforehand. This refusal adds no line to the faults.
    if (image.size() != imageSize(table))
        return false;
    if (table == DATAFLASH)
        return buildDataFlash(in, file, image);
    return table == STATUS ? buildStatus(in, file, image) : buildValues(in, file, table == FACTORY, image);
}

std::size_t PoolTablesC::imageSize(TableT table)
{
    if (table == DATAFLASH)
        return FLASH_IMAGE_SIZE;
    return table == STATUS ? CPLMgr::IMAGE_SIZE : table == SYSTEM ? SYSTEM_IMAGE_SIZE : FACTORY_IMAGE_SIZE;
}

void PoolTablesC::sealImage(TableT table, std::vector<uint8_t>& image)
{
    // The data flash carries no pool tail.
    if (table == DATAFLASH)
        return;
    // The CRC goes into the first four bytes of the tail and the counter into the next four, both
    // outside the range summed. For a factory image the sum runs over bytes 0 to 223, with the CRC
    // at 224 and the counter at 228. Changing a record afterwards makes the CRC stale.
    const size_t data = image.size() - (table == STATUS ? CPLMgr::TAIL_SIZE : VALUES_TAIL_SIZE);
    putLe32(image.data() + data, poolCrc32(image.data(), data));
    putLe32(image.data() + data + 4, 0);
}

// The result is constantly false, so a caller can record a fault and fail in one statement, as in
// "return fail(...)" or "ok = fail(...)".
bool PoolTablesC::fail(const RowT& row, const std::string& reason)
{
    m_faults += row.file + ":" + std::to_string(row.line) + ": " + reason + "\n";
    return false;
}

// Splits a row into its first `count` fields and the comment. A field may be
// a double-quoted text (no escapes; it may not hold a quote).
bool PoolTablesC::splitRow(const std::string& text, size_t count, RowT& row)
{
    // With count 5, the row: 12 0 0 RW "two words" Greeting gives the fields 12, 0, 0, RW and two
    // words, sets quoted, and leaves Greeting as the comment.
    size_t i = 0;
    for (size_t f = 0; f < count; ++f)
    {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size())
            return fail(row, "expected " + std::to_string(count) + " columns and a comment");
        if (text[i] == '"')
        {
            size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                return fail(row, "unterminated quoted text");
            row.fields.push_back(text.substr(i + 1, end - i - 1));
            // Only the last field's quoting is kept, since that is where the default or the flash
            // text stands; an earlier quoted field leaves the flag false.
            row.quoted = f + 1 == count;
            i = end + 1;
            // A closing quote must end its column; otherwise "AB"C would quietly become two
            // columns.
            if (i < text.size() && text[i] != ' ' && text[i] != '\t')
                return fail(row, "text after a closing quote");
        }
        else
        {
            size_t end = text.find_first_of(" \t", i);
            if (end == std::string::npos)
                end = text.size();
            row.fields.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Everything after the last field is the comment, inner blanks included. The loop below drops
    // the carriage return that a file with CRLF line ends leaves behind, so such a return alone
    // does not count as a comment.
    row.comment = text.substr(i);
    while (!row.comment.empty() && (row.comment.back() == '\r' || row.comment.back() == ' '))
        row.comment.pop_back();
    if (row.comment.empty())
        return fail(row, "missing comment (say what the value means)");
    return true;
}

bool PoolTablesC::readRows(std::istream& in, const std::string& file, size_t count, std::vector<RowT>& rows)
{
    std::string text;
    int line = 0;
    bool ok = true;
    while (std::getline(in, text))
    {
        // Counted before blank and # lines are skipped, so faults name the line an editor shows. A
        // # starts a remark only as the first visible character; further along it is ordinary
        // text.
        ++line;
        size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        RowT row;
        row.file = file;
        row.line = line;
        // A row that cannot be split is left out, but the reading goes on and the good rows still
        // reach the builder for their own checks.
        if (splitRow(text, count, row))
            rows.push_back(row);
        else
            ok = false;
    }
    return ok;
}

bool PoolTablesC::parseInt(const RowT& row, const std::string& text, long low, long high, const char* what, long& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise condemn a
    // good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer catches leftovers such as the x in "12x". Empty text needs its own test,
    // because there the end pointer already stands on the terminator. Base 10 reads "010" as ten.
    if (text.empty() || *end != '\0' || errno != 0)
        return fail(row, std::string(what) + " is not a whole number: \"" + text + "\"");
    if (v < low || v > high)
        return fail(row, std::string(what) + " " + text + " is outside " + std::to_string(low) + " to " +
                             std::to_string(high));
    out = v;
    return true;
}

bool PoolTablesC::parseFlags(const RowT& row, const std::string& text, const char* allowed, std::string& out)
{
    // A lone dash stands for no flags, which keeps the column present for splitRow.
    if (text == "-")
    {
        out.clear();
        return true;
    }
    std::set<char> seen;
    for (char c : text)
    {
        if (std::strchr(allowed, c) == nullptr)
            return fail(row, std::string("unknown flag '") + c + "' (allowed: " + allowed + " or -)");
        // insert reports false for a letter already seen, so "RWR" is refused at its second R.
        if (!seen.insert(c).second)
            return fail(row, std::string("flag '") + c + "' given twice");
    }
    out = text;
    return true;
}


bool PoolTablesC::buildStatus(std::istream& in, const std::string& file, std::vector<uint8_t>& image)
{
    std::vector<RowT> rows;
    bool ok = readRows(in, file, 4, rows);
    std::set<long> ids;
    for (const RowT& row : rows)
    {
        long id = 0, value = 0, maximum = 0;
        std::string flags;
        // The conditions stop at the first failure, so a row reports one bad column at a time. The
        // limits also make the later narrowing exact: ids stay inside the status table and both
        // values fit in 16 bits.
        if (!parseInt(row, row.fields[0], 0, CPLMgr::STATUS_COUNT - 1, "id", id) ||
            !parseInt(row, row.fields[1], -32768, 32767, "default", value) ||
            !parseInt(row, row.fields[2], -32768, 32767, "maximum", maximum) ||
            !parseFlags(row, row.fields[3], "RWF", flags))
        {
            ok = false;
            continue;
        }
        // A default equal to its maximum is accepted: 5 with maximum 5 passes, 6 does not.
        if (!ids.insert(id).second)
            ok = fail(row, "status " + std::to_string(id) + " given twice");
        else if (value > maximum)
            ok = fail(row, "default " + std::to_string(value) + " is above the maximum " + std::to_string(maximum));
        CPLMgr::StatusRecordT rec;
        rec.readable = flags.find('R') != std::string::npos;
        rec.writable = flags.find('W') != std::string::npos;
        rec.fixed = flags.find('F') != std::string::npos;
        rec.value = int16_t(value);
        rec.maximum = int16_t(maximum);
        // The id alone fixes the position: status 3 starts at 3 * RECORD_SIZE. A status without a
        // row keeps the bytes the image came with.
        CPLMgr::encodeRecord(rec, image.data() + size_t(id) * CPLMgr::RECORD_SIZE);
    }
    return ok;
}

// Rows of system or factory values: id unit precision flags default comment.
bool PoolTablesC::buildValues(std::istream& in, const std::string& file, bool factory, std::vector<uint8_t>& image)
{
    std::vector<RowT> rows;
    bool ok = readRows(in, file, 5, rows);
    std::set<long> ids;
    for (const RowT& row : rows)
    {
        long id = 0, unit = 0, precision = 0;
        std::string flags;
        // Ids fit the 16-bit record field and precision fits a signed byte, so the casts below
        // lose nothing.
        if (!parseInt(row, row.fields[0], 1, 65535, "id", id) || !parseInt(row, row.fields[1], 0, 7, "unit", unit) ||
            !parseInt(row, row.fields[2], -128, 127, "precision", precision) ||
            !parseFlags(row, row.fields[3], "RWMP", flags))
        {
            ok = false;
            continue;
        }
        const SPLValueTableC::RegistrationT* reg = SPLValueTableC::find(uint16_t(id));
        bool isFactoryId = id >= SPLValueTableC::FACTORY_FIRST &&
                           id < SPLValueTableC::FACTORY_FIRST + SPLValueTableC::FACTORY_COUNT;
        // Has to come before the unit check, which reads through reg.
        if (reg == nullptr)
        {
            ok = fail(row, "value " + std::to_string(id) + " is not registered");
            continue;
        }
        // One builder serves both tables, and this keeps their ids apart. It also guarantees that
        // the subtraction of FACTORY_FIRST further down cannot go negative for a factory row.
        if (isFactoryId != factory)
        {
            ok = fail(row, factory ? "only the factory values 4000 to 4006 belong here"
                                   : "factory values 4000 to 4006 belong in factory.txt");
            continue;
        }
        // Compares two truths: unit 0 in the row and a text in the registration must both hold or
        // both fail. A mismatch either way is refused, since the unit decides how the default is
        // read.
        if ((unit == 0) != (reg->unit == SPL_UNIT_TEXT))
        {
            ok = fail(row, reg->unit == SPL_UNIT_TEXT ? "value is registered as a text: unit must be 0"
                                                      : "value is registered as a number: unit must not be 0");
            continue;
        }
        SPLRecordT rec;
        rec.unit = uint32_t(unit);
        rec.id = uint16_t(id);
        rec.readable = flags.find('R') != std::string::npos;
        rec.writable = flags.find('W') != std::string::npos;
        rec.measured = flags.find('M') != std::string::npos;
        rec.persistent = flags.find('P') != std::string::npos;
        rec.precision = int8_t(precision);
        const std::string& def = row.fields[4];
        if (unit == 0)
        {
            // The length is checked ahead of the copy into the record's value field. Quotes are
            // required even for a single word, so a text cannot be confused with the bare word
            // none, which stands for a missing number.
            if (!row.quoted || def.size() > 17)
            {
                ok = fail(row, !row.quoted ? "a text default must be quoted" : "text default longer than 17 characters");
                continue;
            }
            std::memcpy(rec.value, def.data(), def.size());
        }
        else if (def == "none" && !row.quoted)
        {
            // No value: the pools' missing-value marker, read back as itself.
            SPLRecordT::formatNumber(INVALID_DOUBLE, rec.value);
        }
        else
        {
            // Plain decimal numbers only: no "nan", "inf" or hexadecimal,
            // and nothing beyond the range of a double.
            char* end = nullptr;
            errno = 0;
            // A character outside the list skips strtod and leaves end null, which the next test
            // refuses: "0x10" fails on its x. "1.5e3" is read as 1500, while "1.5.2" passes the
            // list but stops strtod at the second point.
            double v = def.find_first_not_of("0123456789+-.eE") == std::string::npos
                           ? std::strtod(def.c_str(), &end)
                           : 0.0;
            if (row.quoted || def.empty() || end == nullptr || *end != '\0')
            {
                ok = fail(row, "number default expected: \"" + def + "\"");
                continue;
            }
            // Catches well-formed numbers too large for a double, such as 1e999, which strtod
            // returns as infinity with ERANGE.
            if (errno == ERANGE || !std::isfinite(v))
            {
                ok = fail(row, "number default out of range: \"" + def + "\"");
                continue;
            }
            SPLRecordT::formatNumber(v, rec.value);
        }
        // Checked last, so a row's own faults are named first.
        if (!ids.insert(id).second)
        {
            ok = fail(row, "value " + std::to_string(id) + " given twice");
            continue;
        }
        // Factory records are packed from the first factory id, so 4003 becomes index 4003 - 4000
        // = 3. System ids get their index from the registration table's own mapping.
        size_t index = factory ? size_t(id - SPLValueTableC::FACTORY_FIRST) : SPLValueTableC::recordIndex(uint16_t(id));
        rec.encode(image.data() + index * SPLRecordT::SIZE);
    }
    return ok;
}

// Rows of the data flash: slot text comment; the image starts erased.
bool PoolTablesC::buildDataFlash(std::istream& in, const std::string& file, std::vector<uint8_t>& image)
{
    std::vector<RowT> rows;
    bool ok = readRows(in, file, 2, rows);
    std::set<std::string> given;
    for (const RowT& row : rows)
    {
        const FlashSlotT* slot = nullptr;
        // The name must match exactly, case included; with no match slot stays null and the row is
        // refused before slot is used.
        for (const FlashSlotT& s : FLASH_SLOTS)
            if (row.fields[0] == s.name)
                slot = &s;
        const std::string& text = row.fields[1];
        if (slot == nullptr)
        {
            ok = fail(row, "unknown slot \"" + row.fields[0] + "\" (serial, type, block or info)");
            continue;
        }
        if (!row.quoted)
        {
            ok = fail(row, "the text must be quoted");
            continue;
        }
        // Too short is as wrong as too long here: "123456" fails and "1234567" passes. The other
        // slots have only the upper limit below.
        if (slot->digits && (text.size() != slot->most || text.find_first_not_of("0123456789") != std::string::npos))
        {
            ok = fail(row, "the serial number must be " + std::to_string(slot->most) + " digits");
            continue;
        }
        if (text.size() > slot->most)
        {
            ok = fail(row, "text longer than " + std::to_string(slot->most) + " characters");
            continue;
        }
        // Bytes above 0x7F are refused whether char is signed or not: as signed they are negative
        // and fall below 0x20, as unsigned they exceed 0x7E.
        if (std::any_of(text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
        {
            ok = fail(row, "text holds a character outside printable ASCII");
            continue;
        }
        // Reached only by rows that passed the other checks, so a refused row does not use up its
        // slot.
        if (!given.insert(slot->name).second)
        {
            ok = fail(row, std::string("slot ") + slot->name + " given twice");
            continue;
        }
        // The zero overwrites one erased byte and ends the text for its reader; a serial number
        // fills seven bytes and has its zero in the eighth. What follows in the slot stays as it
        // was.
        std::memcpy(image.data() + slot->at, text.data(), text.size());
        image[slot->at + text.size()] = 0;
    }
    return ok;
}
