/*
 * Turns received serial lines and pool changes into remote request codes. One table, built on
 * first use, holds the last known value of each watched word and a mark telling whether it was
 * newly received. The line hook and the pool hook bring new values into the table, either from a
 * PUT line or by reading the pools again. They then let selectRemoteRequest match the marked words
 * against the request groups. Marks outlive a call, so a group may be completed over several
 * lines. The mode status is checked at the end of both hooks and turns the outcome into the end
 * request when it is 0.
 */
#include "app/online/RemoteWords.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
// A value of 0 in this status means that remote mode is off.
const unsigned short REMOTE_STATUS_MODE = 250;
const unsigned short REMOTE_STATUS_ANGLE_UNIT = 40;
const unsigned short REMOTE_STATUS_DISTANCE_UNIT = 41;
const std::uint16_t REMOTE_RESET_ID = 251;
const std::int32_t REMOTE_POOL_SYSTEM = 1;
const std::int32_t REMOTE_POOL_TEMPORARY = 2;
// The precision flag of every value this table writes to the temporary pool.
const char REMOTE_POOL_FLAG = static_cast<char>(255);
// The kind that convertDisplayValue takes for a number still in display units; words of this kind
// in the template have no conversion.
const SPL_UNIT REMOTE_UNIT_PLAIN = static_cast<SPL_UNIT>(4);
const std::size_t REMOTE_LINE_SIZE = 1024;

// The fixed part of a table entry. remoteResetEntry copies it into the live entry and takes value
// and text from the pool.
struct PutWordTemplateT
{
    std::uint16_t wordIndex;
    std::uint8_t pool;
    SPL_UNIT unitKind;
    // Not 0 when a plain number found in the pool for this word must be converted to system units.
    std::uint8_t convert;
};

const std::uint8_t SYS = PutWordEntryT::POOL_SYSTEM;
const std::uint8_t TMP = PutWordEntryT::POOL_TEMPORARY;

// Row i fills table entry i. The word indexes are unique across both pools, which lets request
// groups name a word by its index alone. A row added here needs PUT_WORD_COUNT raised with it.
const PutWordTemplateT PUT_WORD_TEMPLATE[PUT_WORD_COUNT] = {
    {11, SYS, SPL_UNIT_TEXT, 0},         {16, SYS, SPL_UNIT_TEXT, 0},
    {21, TMP, SPL_UNIT_ANGLE, 0},        {24, TMP, SPL_UNIT_ANGLE, 1},
    {34, TMP, SPL_UNIT_DISTANCE, 1},     {81, TMP, SPL_UNIT_COORDINATE, 0},
    {82, TMP, SPL_UNIT_COORDINATE, 0},   {83, TMP, SPL_UNIT_COORDINATE, 0},
    {84, SYS, SPL_UNIT_COORDINATE, 0},   {85, SYS, SPL_UNIT_COORDINATE, 0},
    {86, SYS, SPL_UNIT_COORDINATE, 0},   {87, SYS, SPL_UNIT_DISTANCE, 0},
    {88, SYS, SPL_UNIT_DISTANCE, 0},     {200, TMP, SPL_UNIT_ANGLE, 1},
    {201, TMP, SPL_UNIT_DISTANCE, 1},    {202, TMP, SPL_UNIT_COORDINATE, 1},
    {203, TMP, REMOTE_UNIT_PLAIN, 0},    {204, TMP, SPL_UNIT_TEXT, 0},
    {205, TMP, SPL_UNIT_TEXT, 0},        {523, SYS, REMOTE_UNIT_PLAIN, 0},
    {524, SYS, REMOTE_UNIT_PLAIN, 0},
};

struct RemoteRequestGroupT
{
    // Tolerances fill all six places and have no closing 0, so a reader must stop at the array end
    // too.
    std::uint16_t words[6]; // a 0 ends the list
    // The number of received words that completes the group. With 1 and several words, as for the
    // station, one of them is enough.
    std::uint16_t minimum;
    std::int32_t request;
};

// The group with the most received words wins, and on a tie the earlier row. With 81, 82 and 83
// received, the row {81, 82} counts 2 and {81, 82, 83} counts 3, so the longer one is taken. With
// only 11 and 21 received both rows count 1 and the point id comes first.
const RemoteRequestGroupT REMOTE_REQUEST_GROUPS[] = {
    {{11}, 1, REMOTE_REQUEST_POINT_ID},
    {{81, 82}, 2, REMOTE_REQUEST_DESIGN_EN},
    {{24, 34}, 2, REMOTE_REQUEST_DESIGN_POLAR},
    {{83}, 1, REMOTE_REQUEST_DESIGN_HEIGHT},
    {{81, 82, 83}, 3, REMOTE_REQUEST_DESIGN_ENH},
    {{24, 34, 83}, 3, REMOTE_REQUEST_DESIGN_POLAR_HEIGHT},
    {{84, 85, 86, 88, 16}, 1, REMOTE_REQUEST_STATION},
    {{21}, 1, REMOTE_REQUEST_HZ},
    {{87}, 1, REMOTE_REQUEST_REFLECTOR_HEIGHT},
    {{523, 524}, 1, REMOTE_REQUEST_SCALE},
    {{200, 201, 202, 203, 204, 205}, 6, REMOTE_REQUEST_TOLERANCES},
};

// A temporary value and the partners taken over with it: a design point
// arrives as a whole, so a change of one of its words brings the others.
struct PutWordPartnerT
{
    std::uint16_t word;
    // Places not filled are 0 and are skipped.
    std::uint16_t partners[3];
};

// Word 83 has two rows because a height belongs to a polar design as well as to a coordinate
// design. A search must therefore go through all rows and not stop at the first match.
const PutWordPartnerT PUT_WORD_PARTNERS[] = {
    {24, {34, 83}}, {34, {24, 83}}, {83, {34, 24}}, {81, {82, 83}}, {82, {81, 83}}, {83, {82, 81}},
};

struct RemoteWordsStateT
{
    PutWordEntryT table[PUT_WORD_COUNT];
    std::int32_t request = REMOTE_REQUEST_NONE;
    bool filled = false;
};

void remoteResetTable(RemoteWordsStateT& state);

// The table is filled on first use and not at load time, since filling it reads and may write the
// device pools.
RemoteWordsStateT& remoteWords()
{
    static RemoteWordsStateT state;
    if (!state.filled)
    {
        state.filled = true;
        remoteResetTable(state);
    }
    return state;
}

bool remoteModeFoundOff()
{
    return devGetStatusOr(REMOTE_STATUS_MODE, 0) == 0;
}

// Null gives an empty text, and a longer text is cut to TEXT_SIZE - 1 characters, so the result is
// terminated in each case.
void remoteCopyText(char (&to)[PutWordEntryT::TEXT_SIZE], const char* from)
{
    const std::size_t n = from != nullptr ? strnlen(from, PutWordEntryT::TEXT_SIZE - 1) : 0;
    if (n > 0)
        std::memcpy(to, from, n);
    to[n] = '\0';
}

bool isTextKind(const PutWordEntryT& entry)
{
    return entry.unitKind == SPL_UNIT_TEXT;
}

// A text of the entry's pool; false when it cannot be read or the
// temporary entry holds a number.
bool readPoolText(const PutWordEntryT& entry, char (&out)[PutWordEntryT::TEXT_SIZE])
{
    if (entry.pool == PutWordEntryT::POOL_SYSTEM)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(entry.wordIndex, text) != 0)
            return false;
        remoteCopyText(out, text);
        return true;
    }
    char* text = nullptr;
    double display = 0.0;
    double stored = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    if (devGetTempPoolData(entry.wordIndex, text, display, stored, kind, precision) != 0 || kind != SPL_UNIT_TEXT)
        return false;
    remoteCopyText(out, text);
    return true;
}

// A number of the entry's pool in system units as stored; kind gives what
// the temporary pool reports. A temporary entry that holds a text has no
// number (a cleared pool holds empty texts): false.
bool readPoolNumber(const PutWordEntryT& entry, double& value, SPL_UNIT& kind)
{
    // The system pool reports no kind, so the entry's own kind stands for it.
    kind = entry.unitKind;
    if (entry.pool == PutWordEntryT::POOL_SYSTEM)
    {
        double display = 0.0;
        return devGetSysValue(entry.wordIndex, VALUE_CURRENT, display, value) == 0;
    }
    char* text = nullptr;
    double display = 0.0;
    char precision = 0;
    return devGetTempPoolData(entry.wordIndex, text, display, value, kind, precision) == 0 &&
           kind != SPL_UNIT_TEXT;
}

// A temporary value reported as a plain number is in display units: it is
// converted and written back with the entry's kind.
void convertDisplayValue(const PutWordEntryT& entry, SPL_UNIT reported, double& value)
{
    // A value that already has a proper kind is in system units. The write-back below gives the
    // value such a kind, which keeps the next read from converting it a second time.
    if (entry.convert == 0 || reported != REMOTE_UNIT_PLAIN)
        return;
    const bool angle = entry.unitKind == SPL_UNIT_ANGLE;
    // Every convertible word that is not an angle uses the distance unit, the coordinate word 202
    // included.
    const short unit = devGetStatusOr(angle ? REMOTE_STATUS_ANGLE_UNIT : REMOTE_STATUS_DISTANCE_UNIT, 0);
    double converted = INVALID_DOUBLE;
    // A failed conversion still goes on: the missing value replaces the display number both in the
    // pool and for the caller.
    if (devConvertUnitToSystem(value, angle ? SPL_UNIT_ANGLE : SPL_UNIT_DISTANCE, unit, converted) != 0)
        converted = INVALID_DOUBLE;
    value = converted;
    devSetTempPoolData(entry.wordIndex, nullptr, value, angle ? SPL_UNIT_ANGLE : entry.unitKind, REMOTE_POOL_FLAG,
                       false);
}

void normalizeEntryText(const PutWordEntryT& entry)
{
    normalizePointIdText(entry.wordIndex, entry.pool == PutWordEntryT::POOL_SYSTEM);
}

// Takes what the pool holds now as the known state without marking it received, so values from
// before the reset raise no request by themselves.
void remoteResetEntry(PutWordEntryT& entry, const PutWordTemplateT& row)
{
    entry.wordIndex = row.wordIndex;
    entry.pool = row.pool;
    entry.unitKind = row.unitKind;
    entry.convert = row.convert;
    entry.value = INVALID_DOUBLE;
    entry.text[0] = '\0';
    entry.received = 0;
    const bool temporary = entry.pool == PutWordEntryT::POOL_TEMPORARY;
    if (!isTextKind(entry))
    {
        double value = INVALID_DOUBLE;
        // System values are only read here. One that cannot be read leaves the entry at
        // INVALID_DOUBLE.
        if (!temporary)
        {
            double display = 0.0;
            if (devGetSysValue(entry.wordIndex, VALUE_CURRENT, display, value) == 0)
                entry.value = value;
            return;
        }
        char* text = nullptr;
        double display = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        if (devGetTempPoolData(entry.wordIndex, text, display, value, kind, precision) != 0)
            // Unreadable: the pool is given the missing value so that the
            // next refresh finds no change.
            devSetTempPoolData(entry.wordIndex, nullptr, INVALID_DOUBLE, entry.unitKind, REMOTE_POOL_FLAG, false);
        else if (kind != SPL_UNIT_TEXT)
            entry.value = value;
        return;
    }
    char text[PutWordEntryT::TEXT_SIZE] = {};
    if (!readPoolText(entry, text))
    {
        if (temporary)
        {
            char* held = nullptr;
            double display = 0.0;
            double stored = 0.0;
            SPL_UNIT kind = SPL_UNIT_TEXT;
            char precision = 0;
            // A number in the place of the text leaves the text empty.
            if (devGetTempPoolData(entry.wordIndex, held, display, stored, kind, precision) != 0)
                devSetTempPoolData(entry.wordIndex, "", 0.0, SPL_UNIT_TEXT, REMOTE_POOL_FLAG, false);
        }
        return;
    }
    // Normalizing works on the pool and hands nothing back, so the text has to be read again
    // before it is kept.
    normalizeEntryText(entry);
    if (readPoolText(entry, text))
        remoteCopyText(entry.text, text);
}

void remoteResetTable(RemoteWordsStateT& state)
{
    for (std::size_t i = 0; i < PUT_WORD_COUNT; ++i)
        remoteResetEntry(state.table[i], PUT_WORD_TEMPLATE[i]);
}

// Null when the word is not watched or is watched in the other pool only.
PutWordEntryT* findEntry(std::uint16_t wordIndex, std::uint8_t pool)
{
    for (PutWordEntryT& entry : remoteWords().table)
        if (entry.wordIndex == wordIndex && entry.pool == pool)
            return &entry;
    return nullptr;
}

// The end mark is tested before the match, so word 0 is never found in a row.
bool rowHolds(const RemoteRequestGroupT& row, std::uint16_t word)
{
    for (std::uint16_t w : row.words)
    {
        if (w == 0)
            return false;
        if (w == word)
            return true;
    }
    return false;
}

// The word index of a GSI word: its leading digits (two, or three from 100 on).
std::uint16_t gsiWordIndex(const char* word)
{
    // "21.324+..." stops at the point and gives 21, and "200..." uses all three digits. A word
    // without leading digits gives 0, which no table entry has.
    unsigned index = 0;
    for (int i = 0; i < 3 && word[i] >= '0' && word[i] <= '9'; ++i)
        index = index * 10 + unsigned(word[i] - '0');
    return static_cast<std::uint16_t>(index);
}

// The letter must be given as a capital and has to be the whole line: for 'X' both "X" and "x"
// match, but "X1" does not.
bool isControlLine(const char* line, char letter)
{
    return (line[0] == letter || line[0] == letter - 'A' + 'a') && line[1] == '\0';
}

// The pool is written first and the entry only after that succeeded, so a failure leaves the entry
// as it was. With both holding the same value, the next table refresh sees no change. It writes to
// the temporary pool, so the entry must belong to that pool.
bool storePutWord(PutWordEntryT& entry, const char* word)
{
    if (isTextKind(entry))
    {
        unsigned short index = 0;
        char data[DEV_GSI_DATA_SIZE] = {};
        double ignored = 0.0;
        SPL_UNIT unit = SPL_UNIT_TEXT;
        if (devGSIWordToSystem(word, index, data, ignored, unit) != 0)
            return false;
        // Cut before the pool is written, so that the pool and the entry get the same text and
        // later compare equal.
        data[PutWordEntryT::TEXT_SIZE - 1] = '\0';
        if (devSetTempPoolData(entry.wordIndex, data, 0.0, SPL_UNIT_TEXT, REMOTE_POOL_FLAG, false) != 0)
            return false;
        remoteCopyText(entry.text, data);
        entry.received = 1;
        return true;
    }
    double value = INVALID_DOUBLE;
    if (entry.unitKind == SPL_UNIT_ANGLE)
    {
        if (!remoteAngleWordToSystem(word, value))
            return false;
    }
    else
    {
        // Distances, coordinates and numbers scale by their unit digit; a
        // digit the conversion does not know leaves no value to store.
        unsigned short index = 0;
        char data[DEV_GSI_DATA_SIZE] = {};
        SPL_UNIT unit = SPL_UNIT_TEXT;
        if (devGSIWordToSystem(word, index, data, value, unit) != 0 || !isValidDouble(value))
            return false;
    }
    if (devSetTempPoolData(entry.wordIndex, nullptr, value, entry.unitKind, REMOTE_POOL_FLAG, false) != 0)
        return false;
    entry.value = value;
    entry.received = 1;
    return true;
}

// The packed ddd.mmsss form (tenths of seconds) as decimal degrees.
bool packedDmsToDegrees(double packed, double& degrees)
{
    // 12.34567 becomes 1234567 tenths: 12 degrees, 34 minutes and 567 tenths of a second, or 12 +
    // 34/60 + 567/36000 = 12.582417 degrees. The sign is put back at the end so that the digits
    // split alike for both signs.
    const double magnitude = std::fabs(packed);
    // Adding 0.5 rounds to the nearest tenth. Without it a binary value just below 12.34567 would
    // lose its last digit.
    const long long tenths = static_cast<long long>(std::floor(magnitude * 100000.0 + 0.5));
    const long long whole = tenths / 100000;
    const long long minutes = (tenths / 1000) % 100;
    const long long secondTenths = tenths % 1000;
    // 60 minutes or 60.0 seconds and more are no valid packed angle; degrees is then left
    // untouched.
    if (minutes >= 60 || secondTenths >= 600)
        return false;
    degrees = double(whole) + double(minutes) / 60.0 + double(secondTenths) / 36000.0;
    if (packed < 0.0)
        degrees = -degrees;
    return true;
}
} // namespace

bool remoteAngleWordToSystem(const char* word, double& radians)
{
    // Eight characters are the least that hold the five before the unit digit, the digit itself, a
    // sign and one data digit.
    if (word == nullptr || std::strlen(word) < 8)
        return false;
    const char unitDigit = word[5];
    if (unitDigit < '2' || unitDigit > '5')
        return false;
    const char* p = word + 6;
    const bool minus = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    double raw = 0.0;
    int digits = 0;
    // Reading ends at the first character that is not a digit, such as a closing blank. In
    // "21.324+01234567" the data gives 1234567, and the scale of 100,000 makes it 12.34567.
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        raw = raw * 10.0 + double(*p - '0');
    if (digits == 0)
        return false;
    if (minus)
        raw = -raw;
    // Eight digits carry mil with four decimals; sixteen carry five in every unit.
    const double scale = unitDigit == '5' && digits <= 8 ? 10000.0 : 100000.0;
    double value = raw / scale;
    // Digits 2 to 5 become units 0 to 3. Packed angles are turned into decimal degrees first and
    // then go on as unit 1.
    short unit = static_cast<short>(unitDigit - '2');
    if (unitDigit == '4')
    {
        // The tenths of a second would be cut by the packed-unit conversion.
        if (!packedDmsToDegrees(value, value))
            return false;
        unit = 1;
    }
    double out = INVALID_DOUBLE;
    if (devConvertUnitToSystem(value, SPL_UNIT_ANGLE, unit, out) != 0 || !isValidDouble(out))
        return false;
    radians = out;
    return true;
}

bool isRemoteModeOn()
{
    return !remoteModeFoundOff();
}

std::int32_t getRemoteRequest()
{
    return remoteWords().request;
}

const PutWordEntryT* getPutWordTable()
{
    return remoteWords().table;
}

void resetPutWordTable()
{
    remoteResetTable(remoteWords());
}

bool handlePutRequest(const char* line)
{
    if (line == nullptr)
        return false;
    if (*line == '*')
        ++line;
    if (std::strncmp(line, "PUT/", 4) != 0)
        return false;
    // A copy: the line stays as it came.
    char word[REMOTE_LINE_SIZE] = {};
    // The last byte of the zeroed buffer is never written, so a line that is too long is cut and
    // still terminated.
    std::strncpy(word, line + 4, sizeof word - 1);
    PutWordEntryT* entry = findEntry(gsiWordIndex(word), PutWordEntryT::POOL_TEMPORARY);
    // False sends the line hook on to its refresh path, so a PUT that is unknown or cannot be
    // stored is not answered.
    if (entry == nullptr || !storePutWord(*entry, word))
        return false;
    // The horizontal angle goes on through the refresh path unanswered.
    return entry->wordIndex != 21;
}

// Words collect until a group is complete. Of the six tolerance words the first five leave the
// request at none, and the sixth completes it. Only the marks of the chosen group are cleared, so
// other received words still count in the next call.
bool selectRemoteRequest()
{
    RemoteWordsStateT& state = remoteWords();
    state.request = REMOTE_REQUEST_NONE;
    const RemoteRequestGroupT* best = nullptr;
    int bestCount = 0;
    for (const RemoteRequestGroupT& row : REMOTE_REQUEST_GROUPS)
    {
        int count = 0;
        for (const PutWordEntryT& entry : state.table)
            if (entry.received != 0 && rowHolds(row, entry.wordIndex))
                ++count;
        // The strict comparison gives a tie to the earlier row.
        if (count >= row.minimum && count > bestCount)
        {
            best = &row;
            bestCount = count;
        }
    }
    if (best == nullptr)
        return false;
    state.request = best->request;
    for (PutWordEntryT& entry : state.table)
        if (rowHolds(*best, entry.wordIndex))
            entry.received = 0;
    return true;
}

// Marks the entry received even when its value did not change. refreshPutWordTable relies on this
// to bring in the unchanged partners of a design word.
bool refreshPutWordEntry(std::int32_t pool, std::uint16_t id)
{
    std::uint8_t tablePool = 0;
    if (pool == REMOTE_POOL_SYSTEM)
        tablePool = PutWordEntryT::POOL_SYSTEM;
    else if (pool == REMOTE_POOL_TEMPORARY)
        tablePool = PutWordEntryT::POOL_TEMPORARY;
    else
        return false;
    PutWordEntryT* entry = findEntry(id, tablePool);
    if (entry == nullptr)
        return false;
    if (isTextKind(*entry))
    {
        normalizeEntryText(*entry);
        char text[PutWordEntryT::TEXT_SIZE] = {};
        if (!readPoolText(*entry, text))
            return false;
        remoteCopyText(entry->text, text);
    }
    else
    {
        double value = INVALID_DOUBLE;
        SPL_UNIT kind = entry->unitKind;
        if (!readPoolNumber(*entry, value, kind))
            return false;
        if (tablePool == PutWordEntryT::POOL_TEMPORARY)
            convertDisplayValue(*entry, kind, value);
        entry->value = value;
    }
    entry->received = 1;
    return true;
}

bool refreshPutWordTable()
{
    bool changed = false;
    for (PutWordEntryT& entry : remoteWords().table)
    {
        if (isTextKind(entry))
        {
            char text[PutWordEntryT::TEXT_SIZE] = {};
            if (!readPoolText(entry, text) || std::strcmp(text, entry.text) == 0)
                continue;
            // The raw text differs from the known one, so it is normalized and read back, and the
            // normalized form is what the entry keeps.
            normalizeEntryText(entry);
            if (!readPoolText(entry, text))
                continue;
            remoteCopyText(entry.text, text);
            entry.received = 1;
            changed = true;
            continue;
        }
        double value = INVALID_DOUBLE;
        SPL_UNIT kind = entry.unitKind;
        if (!readPoolNumber(entry, value, kind) || value == entry.value)
            continue;
        if (entry.pool == PutWordEntryT::POOL_TEMPORARY)
        {
            convertDisplayValue(entry, kind, value);
            // Partners are refreshed at once, whether the outer loop has passed them or not. If
            // only 81 changes, 82 and 83 are marked too when they hold numbers, and the request
            // becomes the full design point.
            for (const PutWordPartnerT& row : PUT_WORD_PARTNERS)
                if (row.word == entry.wordIndex)
                    for (std::uint16_t partner : row.partners)
                        if (partner != 0)
                            refreshPutWordEntry(REMOTE_POOL_TEMPORARY, partner);
        }
        entry.value = value;
        entry.received = 1;
        changed = true;
    }
    return changed;
}

// A start of remote mode goes before the control letters, then come PUT lines, and anything else
// counts as a hint that the pools may have changed. Only that last path sets noAnswer.
std::int32_t onRemoteSerialLine(const char* line, std::uint8_t& noAnswer, std::int32_t normal)
{
    RemoteWordsStateT& state = remoteWords();
    noAnswer = 0;
    if (line == nullptr)
        line = "";
    std::int32_t result = REMOTE_RESULT_NOTHING;
    if (normal == 0)
    {
        state.request = REMOTE_REQUEST_RESET;
        resetPutWordTable();
    }
    else if (isControlLine(line, 'X'))
    {
        devCleanTempPool();
        state.request = REMOTE_REQUEST_END;
        result = 0;
    }
    else if (isControlLine(line, 'C'))
    {
        // The pool must be emptied before the reset, because the reset takes the pool's contents
        // as the known state.
        devCleanTempPool();
        resetPutWordTable();
        state.request = REMOTE_REQUEST_RESET;
        result = 0;
    }
    else if (handlePutRequest(line))
    {
        result = selectRemoteRequest() ? 0 : REMOTE_RESULT_STORED;
    }
    else
    {
        noAnswer = 1;
        const bool changed = refreshPutWordTable();
        // Can succeed without a change in the pools: a PUT of word 21 was already stored and
        // marked, and is picked up here.
        if (selectRemoteRequest())
        {
            result = 0;
            // Emptying the pool and the table lets the same angle sent again count as new. It also
            // drops the marks of words still waiting for their group.
            if (state.request == REMOTE_REQUEST_STATION || state.request == REMOTE_REQUEST_HZ)
            {
                devCleanTempPool();
                resetPutWordTable();
            }
        }
        else
        {
            result = changed ? REMOTE_RESULT_STORED : REMOTE_RESULT_NOTHING;
        }
    }
    // Checked last so that a mode switched off meanwhile overrides whatever request was found
    // above.
    if (remoteModeFoundOff())
    {
        state.request = REMOTE_REQUEST_END;
        result = 0;
    }
    return result;
}

std::int32_t onRemotePoolMessage(std::int32_t pool, std::uint16_t id, std::int32_t normal)
{
    RemoteWordsStateT& state = remoteWords();
    if (normal == 0)
    {
        state.request = REMOTE_REQUEST_RESET;
        resetPutWordTable();
        if (remoteModeFoundOff())
            state.request = REMOTE_REQUEST_END;
        return 0;
    }
    // The reset word is reported at once; the table and the pending messages are left alone.
    if (!remoteModeFoundOff() && id == REMOTE_RESET_ID)
    {
        state.request = REMOTE_REQUEST_RESET;
        return 0;
    }
    std::int32_t result = REMOTE_RESULT_NOTHING;
    SPL_POOL_SELECT nextPool = static_cast<SPL_POOL_SELECT>(pool);
    unsigned short nextId = id;
    // The first message is already in hand, so it is handled before the next is fetched. Each
    // fetch replaces nextPool and nextId.
    do
    {
        if (nextId != REMOTE_STATUS_MODE && refreshPutWordEntry(nextPool, nextId))
            result = REMOTE_RESULT_STORED;
    } while (devGetPoolMessage(nextPool, nextId) == 0);
    // Selection waits until the queue is empty. If it ran after each message, 81 and 82 would be
    // reported as a design without height before 83 was read.
    if (selectRemoteRequest())
        result = 0;
    if (remoteModeFoundOff())
    {
        devCleanTempPool();
        state.request = REMOTE_REQUEST_END;
        result = 0;
    }
    return result;
}
